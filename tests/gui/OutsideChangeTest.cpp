#include "OutsideChangeFixture.h"

#include "browser/MacroTree.h"
#include "support/PlistReference.h"
#include "ui/MainWindow.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <cctype>
#include <string>

namespace
{

constexpr int waitMs = 5000;

QString changedNotice(const QString& name)
{
    return name + QStringLiteral(" was changed by another program; it is shown as it is now.");
}

// The content of the top-level item named name in the file at path, read independently.
QString contentOf(const QString& path, const QString& name)
{
    const auto root = PlistReference::read(path);
    if (!root)
        return QStringLiteral("(not a plist)");
    for (const PlistReference::Value& item : root->find(QStringLiteral("submenu"))->items) {
        if (item.find(QStringLiteral("name"))->text == name)
            return item.find(QStringLiteral("content"))->text;
    }
    return QStringLiteral("(no item)");
}

struct OutsideCase {
    const char* label;
    QByteArray (*text)(); // the file as the other program leaves it
    OutsideChange::Write how;
    const char* numberingContent; // what the fields show of the selected Numbering afterwards
};

QStringList insertedAtTop()
{
    QStringList items = OutsideChange::startItems();
    items.prepend(WindowHarness::macro(QStringLiteral("New"), QStringLiteral("\\new")));
    return items;
}

const OutsideCase outsideCases[] = {
    {"one inserted at the top, replaced by rename", [] { return WindowHarness::plist(insertedAtTop()); },
     OutsideChange::Write::ByRename, "\\numbering"},
    {"one inserted at the top, written in place", [] { return WindowHarness::plist(insertedAtTop()); },
     OutsideChange::Write::InPlace, "\\numbering"},
    {"an item above the view deleted",
     [] {
         QStringList items = OutsideChange::startItems();
         items.removeAt(5);
         return WindowHarness::plist(items);
     },
     OutsideChange::Write::InPlace, "\\numbering"},
    {"reordered",
     [] {
         QStringList items = OutsideChange::startItems();
         items.swapItemsAt(0, 1);
         items.move(25, 3);
         return WindowHarness::plist(items);
     },
     OutsideChange::Write::ByRename, "\\numbering"},
    {"the same items in another layout",
     [] {
         return WindowHarness::plist(OutsideChange::startItems())
             .replace("<dict>", "\n\t\t<dict>\n\t\t\t")
             .replace("</string>", "</string>\n\t\t\t");
     },
     OutsideChange::Write::InPlace, "\\numbering"},
    {"the selected item's content changed",
     [] {
         QStringList items = OutsideChange::startItems();
         items[1] = WindowHarness::macro(QStringLiteral("Numbering"), QStringLiteral("\\changed"));
         return WindowHarness::plist(items);
     },
     OutsideChange::Write::ByRename, "\\changed"},
};

class OutsideChanges : public OutsideChange, public ::testing::WithParamInterface<OutsideCase>
{
};

// After the burst the tree is reloaded once, says so above itself, and the user's open submenu,
// selection, current row and scroll position are where they were, by item, wherever the items moved.
TEST_P(OutsideChanges, AreShownOnceKeepingTheViewByItem)
{
    const OutsideCase& c = GetParam();
    arrangeView();
    QSignalSpy loaded(tree, &MacroTree::loaded);
    QSignalSpy changed(tree, &MacroTree::changedOutside);

    writeOutside(path, c.text(), c.how);
    ASSERT_TRUE(changed.wait(waitMs));
    settle();
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(loaded.count(), 1);
    EXPECT_EQ(tree->fileState(), MacroFileState::read(path));

    EXPECT_FALSE(pane().noticeLabel()->isHidden());
    EXPECT_EQ(pane().noticeLabel()->text(), changedNotice(QStringLiteral("Macros_LaTeX.plist")));
    EXPECT_EQ(openTexts(*tree), QStringList{QStringLiteral("Menu")});
    EXPECT_EQ(selectedTexts(*tree), (QStringList{"Numbering", "Inner 1"}));
    EXPECT_EQ(tree->rowText(tree->rowOf(tree->currentItem())), QStringLiteral("Numbering"));
    EXPECT_EQ(topRowText(*tree), QStringLiteral("Item 20"));
    EXPECT_EQ(pane().nameField()->text(), QStringLiteral("Numbering"));
    EXPECT_EQ(pane().contentField()->toPlainText(), QString::fromLatin1(c.numberingContent));
    EXPECT_TRUE(h->sandbox.dialogs.messages.isEmpty()) << h->sandbox.dialogs.messages.join('|').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Changes, OutsideChanges, ::testing::ValuesIn(outsideCases),
                         [](const ::testing::TestParamInfo<OutsideCase>& info) {
                             std::string name = info.param.label;
                             for (char& ch : name) {
                                 if (!std::isalnum(static_cast<unsigned char>(ch)))
                                     ch = '_';
                             }
                             return name;
                         });

// The case: with an item inserted at the top from outside, Delete removes the item the user
// selected, not the one that took its index.
TEST_F(OutsideChange, DeleteAfterAnInsertAtTheTopRemovesTheSelectedItem)
{
    select(tree, {1});
    QSignalSpy changed(tree, &MacroTree::changedOutside);
    writeOutside(path, WindowHarness::plist(insertedAtTop()), Write::ByRename);
    ASSERT_TRUE(changed.wait(waitMs));
    ASSERT_EQ(selectedTexts(*tree), QStringList{QStringLiteral("Numbering")});
    pane().deleteButton()->click();
    const QStringList names = WindowHarness::namesAt(path);
    EXPECT_EQ(names.mid(0, 3), (QStringList{"New", "Root", "Item 2"}));
    EXPECT_FALSE(names.contains(QStringLiteral("Numbering")));
    EXPECT_TRUE(h->sandbox.dialogs.messages.isEmpty()) << h->sandbox.dialogs.messages.join('|').toStdString();
}

// What the user typed stays in the fields and Save writes it to the item they showed, found again.
TEST_F(OutsideChange, TypedTextIsKeptAndSavedToTheItemFoundAgain)
{
    select(tree, {1});
    tree->setCurrentItem(tree->widgetRow(1), 0, QItemSelectionModel::NoUpdate);
    pane().contentField()->setPlainText(QStringLiteral("\\typed"));
    pane().nameField()->setText(QStringLiteral("Numbering"));
    ASSERT_FALSE(pane().saveButton()->isHidden());

    QSignalSpy changed(tree, &MacroTree::changedOutside);
    writeOutside(path, WindowHarness::plist(insertedAtTop()), Write::ByRename);
    ASSERT_TRUE(changed.wait(waitMs));
    EXPECT_EQ(pane().contentField()->toPlainText(), QStringLiteral("\\typed"));
    EXPECT_FALSE(pane().saveButton()->isHidden());
    EXPECT_EQ(tree->selectionIndex(), 2);

    pane().saveButton()->click();
    EXPECT_EQ(contentOf(path, QStringLiteral("Numbering")), QStringLiteral("\\typed"));
    EXPECT_EQ(contentOf(path, QStringLiteral("Root")), QStringLiteral("\\root"));
    EXPECT_EQ(contentOf(path, QStringLiteral("New")), QStringLiteral("\\new"));
    EXPECT_TRUE(h->sandbox.dialogs.messages.isEmpty()) << h->sandbox.dialogs.messages.join('|').toStdString();
}

// A file that vanishes empties its tree and stops editing on its side; made again, it is shown again
// and editing comes back. The notice takes the top of the tree's place while it is shown.
TEST_F(OutsideChange, AVanishedFileEmptiesItsSideUntilItIsBack)
{
    arrangeView();
    const QRect treePlace = tree->geometry();
    ASSERT_FALSE(pane().createButton()->isHidden());
    ASSERT_FALSE(pane().deleteButton()->isHidden());
    QSignalSpy changed(tree, &MacroTree::changedOutside);

    ASSERT_TRUE(QFile::remove(path));
    ASSERT_TRUE(changed.wait(waitMs));
    EXPECT_EQ(pane().noticeLabel()->text(),
              QStringLiteral("Macros_LaTeX.plist is no longer there; another program moved or deleted it."));
    EXPECT_EQ(pane().noticeLabel()->accessibleName(), QStringLiteral("Inst macros notice"));
    EXPECT_FALSE(pane().noticeLabel()->isHidden());
    EXPECT_EQ(pane().noticeLabel()->geometry().top(), treePlace.top());
    EXPECT_GT(tree->geometry().top(), pane().noticeLabel()->geometry().bottom());
    EXPECT_EQ(tree->geometry().bottom(), treePlace.bottom());
    EXPECT_EQ(tree->rowCount(), 0);
    EXPECT_EQ(tree->fileState(), MacroFileState::missing());
    EXPECT_TRUE(pane().contentField()->isReadOnly());
    EXPECT_EQ(pane().contentLabel()->text(), QStringLiteral("Content"));
    EXPECT_TRUE(pane().createButton()->isHidden());
    EXPECT_TRUE(pane().deleteButton()->isHidden());
    EXPECT_TRUE(pane().saveButton()->isHidden());
    EXPECT_TRUE(pane().contentField()->toPlainText().isEmpty());

    writeOutside(path, WindowHarness::plist(OutsideChange::startItems()), Write::ByRename);
    ASSERT_TRUE(changed.wait(waitMs));
    EXPECT_EQ(pane().noticeLabel()->text(),
              QStringLiteral("Macros_LaTeX.plist is back; it is shown as it is now."));
    EXPECT_EQ(tree->rowCount(), 60);
    EXPECT_FALSE(pane().contentField()->isReadOnly());
    EXPECT_EQ(pane().contentLabel()->text(), QStringLiteral("Content--editable"));
    EXPECT_FALSE(pane().createButton()->isHidden());
    EXPECT_TRUE(h->sandbox.dialogs.messages.isEmpty()) << h->sandbox.dialogs.messages.join('|').toStdString();

    // The next load of the program's own doing takes the notice away and gives the tree its place back.
    tree->load();
    EXPECT_TRUE(pane().noticeLabel()->isHidden());
    EXPECT_EQ(tree->geometry(), treePlace);
}

// The right side follows its file the same way.
TEST_F(OutsideChange, TheSourceSideFollowsItsFileToo)
{
    const QString source = TestSandbox::writeFile(h->path(QStringLiteral("Documents/Source.plist")),
                                                  WindowHarness::plist(OutsideChange::startItems()));
    h->sandbox.dialogs.openAnswers << source;
    WindowHarness::pick(w->sourceChooser(), 4); // "Other plist"
    MacroTree* right = w->rightPane().tree();
    ASSERT_EQ(right->rowCount(), 60);
    QSignalSpy changed(right, &MacroTree::changedOutside);
    writeOutside(source, WindowHarness::plist(insertedAtTop()), Write::InPlace);
    ASSERT_TRUE(changed.wait(waitMs));
    EXPECT_EQ(right->rowCount(), 61);
    EXPECT_EQ(w->rightPane().noticeLabel()->text(), changedNotice(QStringLiteral("Source.plist")));
    // The other side's file did not change: nothing is said there.
    EXPECT_TRUE(pane().noticeLabel()->isHidden());
}

} // namespace
