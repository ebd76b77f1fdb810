#pragma once

#include "WindowHarness.h"

#include <QList>
#include <QString>

#include <gtest/gtest.h>

#include <memory>

class MacroTree;
class MainWindow;
class SidePane;

// Both sides on small files of our own, with this build's real plister installed: the installed
// Macros_LaTeX.plist on the left, Documents/Source.plist chosen as "Other plist" on the right. Each holds
// A, B, the submenu Menu (x, y), C; every macro's content is its name in lower case.
class TypingFixture : public ::testing::Test
{
public:
    // The file both sides start from.
    static QByteArray file();

protected:
    void SetUp() override;

    SidePane& pane(bool right) const;
    MacroTree* tree(bool right) const;
    QString pathOf(bool right) const { return right ? rightPath : leftPath; }
    // Makes list row r of the side current and selected, as a click does, and types content into the
    // side's content field.
    void typeInto(bool right, int r, const QString& content);
    // Lets the events queued by the last gesture run.
    static void settle();
    // The content of the item at where (indices from the top) in the side's file, read independently.
    QString contentAt(bool right, const QList<int>& where) const;
    // How often plister ran.
    int plisterRuns() const;

    std::unique_ptr<WindowHarness> h;
    MainWindow* w = nullptr;
    QString leftPath, rightPath;
};
