#include "LockedFile.h"
#include "OutsideChangeFixture.h"

#include "browser/MacroTree.h"
#include "editing/UndoHistory.h"
#include "model/PlistSaver.h"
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

// A drop the system refuses still shows the file as it is: here with an item another program put at
// the top just before, which the reload takes in, so that the watch then has nothing left to tell.
TEST_P(RefusedDrops, StillReloadTheTree)
{
    const LockCase& c = GetParam();
    QStringList items = startItems();
    items.prepend(WindowHarness::macro(QStringLiteral("New"), QStringLiteral("\\new")));
    writeOutside(path, WindowHarness::plist(items), Write::InPlace);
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
    EXPECT_EQ(tree->rowText(0), QStringLiteral("New"));
    EXPECT_EQ(tree->fileState(), MacroFileState::read(path));
    settle();
    EXPECT_EQ(changed.count(), 0);
}

INSTANTIATE_TEST_SUITE_P(Locks, RefusedDrops,
                         ::testing::Values(LockCase{"File", false}, LockCase{"Folder", true}),
                         [](const ::testing::TestParamInfo<LockCase>& info) {
                             return std::string(info.param.label);
                         });
