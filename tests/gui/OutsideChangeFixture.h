#pragma once

#include "TreeGestures.h"
#include "WindowHarness.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <memory>

class MacroTree;
class MainWindow;
class SidePane;

// The left side on an installed file of our own, long enough to scroll, with this build's plister. The
// file: "Root", "Numbering", "Item 2" ... "Item 59", with the submenu "Menu" ("Inner 0", "Inner 1",
// "Inner 2") at 25. arrangeView opens Menu, selects Numbering and Inner 1 and scrolls Item 20 to the top.
class OutsideChange : public TreeGestures
{
public:
    // How another program writes the file.
    enum class Write { InPlace, ByRename };

    // The file's item dicts as the fixture starts.
    static QStringList startItems();
    // Writes text to path as another program would; in place it is truncated, then written in two
    // parts, so that either way the watch sees a burst of changes.
    static void writeOutside(const QString& path, const QByteArray& text, Write how);
    // The text shown by the row at the top of the tree's view.
    static QString topRowText(const MacroTree& tree);
    // The texts of the selected rows, in list order.
    static QStringList selectedTexts(const MacroTree& tree);
    // The texts of the rows of open folders, in list order.
    static QStringList openTexts(const MacroTree& tree);

protected:
    void SetUp() override;

    // Opens Menu, selects Numbering and Inner 1, shows Numbering in the fields, scrolls Item 20 to the top.
    void arrangeView();
    // Runs the event loop until the watch has had time to tell of any change, and then some.
    static void settle();

    SidePane& pane() const;

    // What the window finds as it starts; set before SetUp.
    WindowHarness::Options options;
    std::unique_ptr<WindowHarness> h;
    MainWindow* w = nullptr;
    MacroTree* tree = nullptr;
    QString path;
};
