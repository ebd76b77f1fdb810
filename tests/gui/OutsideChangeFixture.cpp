/*
 * Provides the set-up and helpers for tests in which another program rewrites the macros file
 * shown on the left. SetUp builds the harness with `options` and installs this build's plister
 * tool. It then overwrites the installed file with startItems(), reloads the tree and waits out
 * the watch, so that no test sees start-up's own writes. arrangeView then puts the tree into a
 * known open, selected and scrolled state. The static helpers read rows back as text, so
 * expectations hold wherever the items have moved.
 */
#include "OutsideChangeFixture.h"

#include "browser/MacroTree.h"
#include "platform/FileWatch.h"
#include "ui/MainWindow.h"

#include <QFile>
#include <QTest>

#include <cstdio>

QStringList OutsideChange::startItems()
{
    using W = WindowHarness;
    QStringList items{W::macro(QStringLiteral("Root"), QStringLiteral("\\root")),
                      W::macro(QStringLiteral("Numbering"), QStringLiteral("\\numbering"))};
    // Indices 2 to 59 plus the two above give 60 top-level entries, with the submenu at 25.
    // Opened, its rows are 26, 27 and 28, so "Inner 1" is row 27.
    for (int i = 2; i < 60; ++i) {
        if (i == 25)
            items << W::submenu(QStringLiteral("Menu"),
                                {W::macro(QStringLiteral("Inner 0"), QStringLiteral("0")),
                                 W::macro(QStringLiteral("Inner 1"), QStringLiteral("1")),
                                 W::macro(QStringLiteral("Inner 2"), QStringLiteral("2"))});
        else
            items << W::macro(QStringLiteral("Item %1").arg(i), QString::number(i));
    }
    return items;
}

void OutsideChange::writeOutside(const QString& path, const QByteArray& text, Write how)
{
    if (how == Write::ByRename) {
        // The new text is written to a sibling file and then renamed over the path, so the file is
        // replaced in one step. std::rename returns 0 on success.
        const QString fresh = TestSandbox::writeFile(path + QStringLiteral(".sb-tmp"), text);
        ASSERT_EQ(std::rename(QFile::encodeName(fresh).constData(), QFile::encodeName(path).constData()), 0);
        return;
    }
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // For a 7-byte text, the first write has 3 bytes and the second 4. The flush between them
    // makes the two reach the file separately.
    file.write(text.left(text.size() / 2));
    file.flush();
    file.write(text.mid(text.size() / 2));
}

QString OutsideChange::topRowText(const MacroTree& tree)
{
    // itemAt(0, 0) is the item at the viewport's top-left pixel, that is, the first visible row.
    return tree.rowText(tree.rowOf(tree.itemAt(0, 0)));
}

QStringList OutsideChange::selectedTexts(const MacroTree& tree)
{
    QStringList texts;
    for (int i : tree.rows().selectedRows())
        texts << tree.rowText(i);
    return texts;
}

QStringList OutsideChange::openTexts(const MacroTree& tree)
{
    QStringList texts;
    for (int i : tree.rows().openFolders())
        texts << tree.rowText(i);
    return texts;
}

void OutsideChange::SetUp()
{
    h = std::make_unique<WindowHarness>(options, WindowHarness::smallInstalled());
    w = h->window.get();
    // The old tool is removed first because QFile::copy does not overwrite an existing file.
    QFile::remove(h->plisterPath());
    ASSERT_TRUE(QFile::copy(QStringLiteral(BRANWICK_PLISTER_TOOL), h->plisterPath()));
    path = h->macrosFolder() + QStringLiteral("/Macros_LaTeX.plist");
    tree = w->leftPane().tree();
    ASSERT_EQ(tree->file().path(), path);
    TestSandbox::writeFile(path, WindowHarness::plist(startItems()));
    // Reloads so the tree shows startItems() instead of the file that was installed.
    tree->load();
    // What start-up did to the folder (the backup) is over before a test begins.
    settle();
}

void OutsideChange::arrangeView()
{
    tree->setRowExpanded(25, true);
    ASSERT_EQ(tree->rowText(27), QStringLiteral("Inner 1"));
    select(tree, {1, 27});
    // The fields follow the current row, as after a click on it.
    tree->setCurrentItem(tree->widgetRow(1), 0, QItemSelectionModel::NoUpdate);
    tree->scrollToItem(tree->widgetRow(20), QAbstractItemView::PositionAtTop);
    ASSERT_EQ(topRowText(*tree), QStringLiteral("Item 20"));
}

void OutsideChange::settle()
{
    // Three times the watch's settle time, so that a burst of changes has been reported and has
    // finished.
    QTest::qWait(int(3 * FileWatch::defaultSettleTime.count()));
}

SidePane& OutsideChange::pane() const
{
    return w->leftPane();
}
