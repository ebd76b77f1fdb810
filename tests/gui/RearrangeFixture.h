#pragma once

#include "TreeGestures.h"
#include "WindowHarness.h"

#include "support/ScriptedProcessRunner.h"

#include <QByteArray>
#include <QList>
#include <QPoint>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <memory>
#include <string>

class MacroTree;
class MainWindow;

// Both sides on files of our own (no TeXShop files needed), with this build's real plister installed.
class Rearrange : public TreeGestures
{
public:
    // Top level "0" to "3", no submenus.
    static QByteArray flatFile();
    // Top level: submenu "S" holding "a" and "b", then "1", "2", "3".
    static QByteArray nestedFile();
    // Eight items and a submenu of three, enough for a rearrangement of many commands.
    static QByteArray longFile();

    // The two ways Branwick runs a sequence: one plister run per command, or one batch.
    static constexpr bool runModes[] = {false, true};
    static std::string modeName(bool batch);

    // A plister that fails one command, the failAt-th counted from 1 across runs or within a batch, as
    // the real tool fails: the failing run prints why and changes nothing. Everything else the real tool
    // does.
    struct FailingCommand {
        int failAt;
        int commands = 0;

        ProcessRunner::Result operator()(const ScriptedProcessRunner::Call& call);
    };

protected:
    void SetUp() override;

    // Shows text in the side's tree: the installed file on the left, an "Other plist" on the right.
    MacroTree* show(int side, const QByteArray& text);

    // The point of the viewport that stands for the gap above list row gap (the end for rowCount()).
    static QPoint pointOfGap(MacroTree* tree, int gap);
    // Drags the tree's selected rows and lets go over the gap, as Qt delivers it to the tree.
    static void dragWithin(MacroTree* tree, int gap);

    // Every command sent to plister, alone or in a batch.
    QList<QStringList> plisterCalls() const;

    QString pathOf(int side) const { return side == 1 ? leftPath : rightPath; }
    QStringList rowTexts(MacroTree* tree) const;
    QString unchangedLine(const QString& path) const;

    std::unique_ptr<WindowHarness> h;
    MainWindow* w = nullptr;
    QString leftPath, rightPath;
};
