#include "LockedFile.h"
#include "OutsideChangeFixture.h"

#include "browser/MacroTree.h"
#include "editing/UndoHistory.h"
#include "model/PlistSaver.h"
#include "support/PlistReference.h"
#include "ui/MainWindow.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <string>

// The program's own changes reload the tree themselves; the watch that sees them afterwards finds the
// file as shown and says nothing of another program.
class OwnChanges : public OutsideChange, public ::testing::WithParamInterface<const char*>
{
protected:
    // What comes before the change: for an undo, the change it takes back.
    void prepare(const std::string& which)
    {
        if (which == "Undo") {
            select(tree, {3});
            pane().deleteButton()->click();
        }
    }

    void change(const std::string& which)
    {
        if (which == "Delete") {
            select(tree, {3});
            pane().deleteButton()->click();
        } else if (which == "Save") {
            select(tree, {3});
            tree->showDetails(3);
            pane().contentField()->setPlainText(QStringLiteral("\\mine"));
            pane().saveButton()->click();
        } else if (which == "Drop") {
            select(w->rightPane().tree(), {0});
            dragAndDrop(w->rightPane().tree(), tree);
        } else if (which == "Undo") {
            ASSERT_TRUE(w->history().undo());
        } else if (which == "Revert") {
            w->onRevertClicked();
        }
    }
};

TEST_P(OwnChanges, AreNotToldAsAnotherProgramsChanges)
{
    const std::string which = GetParam();
    prepare(which);
    settle();
    const QByteArray before = TestSandbox::readFile(path);
    QSignalSpy loaded(tree, &MacroTree::loaded);
    QSignalSpy changed(tree, &MacroTree::changedOutside);
    change(which);
    ASSERT_NE(TestSandbox::readFile(path), before) << which;
    ASSERT_GE(loaded.count(), 1);
    settle();
    EXPECT_EQ(changed.count(), 0);
    EXPECT_TRUE(pane().noticeLabel()->isHidden());
    EXPECT_EQ(tree->fileState(), MacroFileState::read(path));
}

INSTANTIATE_TEST_SUITE_P(Changes, OwnChanges, ::testing::Values("Delete", "Save", "Drop", "Undo", "Revert"));

struct LockCase {
    const char* label;
    bool folder; // the folder is locked, else the file
};

class RefusedDrops : public OutsideChange, public ::testing::WithParamInterface<LockCase>
{
};

// A drop the system refuses still shows the file as it is. (A file changed by another program before the
// drop is refused before the system is asked, and shown anew with a notice.)
TEST_P(RefusedDrops, StillReloadTheTree)
{
    const LockCase& c = GetParam();
    const QByteArray changedText = TestSandbox::readFile(path);
    LockedFile lock(c.folder ? h->macrosFolder() : path);
    if (!lock.locked())
        GTEST_SKIP() << lock.reason().toStdString();

    QSignalSpy loaded(tree, &MacroTree::loaded);
    QSignalSpy changed(tree, &MacroTree::changedOutside);
    select(w->rightPane().tree(), {0});
    dragAndDrop(w->rightPane().tree(), tree);
    EXPECT_EQ(TestSandbox::readFile(path), changedText);
    ASSERT_EQ(h->sandbox.dialogs.messages.size(), 1);
    if (!c.folder) {
        EXPECT_EQ(h->sandbox.dialogs.messages.first(), PlistSaver::permissionMessage);
    }
    EXPECT_EQ(loaded.count(), 1);
    EXPECT_EQ(tree->fileState(), MacroFileState::read(path));
    settle();
    EXPECT_EQ(changed.count(), 0);
}

INSTANTIATE_TEST_SUITE_P(Locks, RefusedDrops,
                         ::testing::Values(LockCase{"File", false}, LockCase{"Folder", true}),
                         [](const ::testing::TestParamInfo<LockCase>& info) {
                             return std::string(info.param.label);
                         });

// An edit made before the watch has told of another program's change addresses the file as it was shown:
// it is refused whole, the tree shows the file as it now is, the notice says why, and typed text stays.
TEST_F(OutsideChange, AnEditBeforeTheWatchToldIsRefusedAndTheTypingKept)
{
    select(tree, {1});
    tree->setCurrentItem(tree->widgetRow(1), 0, QItemSelectionModel::NoUpdate);
    pane().contentField()->setPlainText(QStringLiteral("\\typed"));
    QStringList items = startItems();
    items.prepend(WindowHarness::macro(QStringLiteral("New"), QStringLiteral("\\new")));
    const QByteArray outside = WindowHarness::plist(items);
    writeOutside(path, outside, Write::InPlace);

    pane().saveButton()->click();

    EXPECT_EQ(TestSandbox::readFile(path), outside);
    EXPECT_EQ(
        pane().noticeLabel()->text(),
        QStringLiteral("Macros_LaTeX.plist was changed by another program since it was shown. Nothing was "
                       "changed; it is shown as it is now. Your unsaved changes to \u201CNumbering\u201D are "
                       "kept."));
    EXPECT_EQ(tree->rowText(0), QStringLiteral("New"));
    EXPECT_EQ(pane().contentField()->toPlainText(), QStringLiteral("\\typed"));
    EXPECT_TRUE(h->sandbox.dialogs.messages.isEmpty()) << h->sandbox.dialogs.messages.join('|').toStdString();

    // Saved again, the text goes to the item it was typed for, wherever the change put it.
    pane().saveButton()->click();
    EXPECT_EQ(WindowHarness::namesAt(path).mid(0, 3), (QStringList{"New", "Root", "Numbering"}));
    const auto root = PlistReference::read(path);
    ASSERT_TRUE(root);
    const QList<PlistReference::Value>& saved = root->find(QStringLiteral("submenu"))->items;
    EXPECT_EQ(saved.at(2).find(QStringLiteral("content"))->text, QStringLiteral("\\typed"));
    EXPECT_EQ(saved.at(0).find(QStringLiteral("content"))->text, QStringLiteral("\\new"));
}

// A Delete before the watch has told of another program's change is refused whole, and the user is told
// why: the file stays as the other program left it and the tree shows it so.
TEST_F(OutsideChange, ADeleteBeforeTheWatchToldIsRefusedWithTheNotice)
{
    select(tree, {1});
    QStringList items = startItems();
    items.prepend(WindowHarness::macro(QStringLiteral("New"), QStringLiteral("\\new")));
    const QByteArray outside = WindowHarness::plist(items);
    writeOutside(path, outside, Write::InPlace);

    pane().deleteButton()->click();

    EXPECT_EQ(TestSandbox::readFile(path), outside);
    EXPECT_FALSE(pane().noticeLabel()->isHidden());
    EXPECT_EQ(
        pane().noticeLabel()->text(),
        QStringLiteral("Macros_LaTeX.plist was changed by another program since it was shown. Nothing was "
                       "changed; it is shown as it is now."));
    EXPECT_EQ(tree->rowText(0), QStringLiteral("New"));
    EXPECT_TRUE(h->sandbox.dialogs.messages.isEmpty()) << h->sandbox.dialogs.messages.join('|').toStdString();
}
