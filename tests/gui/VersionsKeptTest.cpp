#include "LockedFile.h"
#include "TreeCommandsFixture.h"

#include "browser/MacroTree.h"
#include "editing/UndoHistory.h"
#include "editing/VersionKeeper.h"
#include "platform/FileWatch.h"
#include "ui/CreateItemDialog.h"
#include "ui/MainWindow.h"
#include "ui/MenuBar.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

namespace
{

using W = WindowHarness;

// One kind of change Branwick writes: what the user does, and whether it changes the installed file (whose
// versions are kept) or the source file on the right (whose versions are not).
struct KeptCase {
    const char* name;
    bool installed;
    std::function<void(TreeCommands&)> act;
};

void PrintTo(const KeptCase& c, std::ostream* os)
{
    *os << c.name;
}

// The UndoRedo files, with the history of the installed one at hand.
class VersionsKept : public TreeCommands
{
protected:
    VersionKeeper* keeper() const { return w->findChild<VersionKeeper*>(QStringLiteral("versionKeeper")); }
    QString historyFolder() const
    {
        return h->path(QStringLiteral("Library/Application Support/Branwick/History/Macros_LaTeX.plist"));
    }

    // The contents of the kept versions of the installed file, newest first, once the queue is worked off.
    QList<QByteArray> kept() const
    {
        keeper()->keepQueued();
        QList<QByteArray> contents;
        for (const MacroHistory::Version& version : keeper()->historyOf(leftPath).list().versions)
            contents << TestSandbox::readFile(version.path);
        return contents;
    }
};

class VersionsKeptByChange : public VersionsKept, public ::testing::WithParamInterface<KeptCase>
{
};

const KeptCase keptCases[] = {
    {"Drop", true,
     [](TreeCommands& t) {
         t.select(t.tree(2), {0, 1});
         t.dragAndDrop(t.tree(2), t.tree(1));
     }},
    {"Paste", true,
     [](TreeCommands& t) {
         t.pick(2, {}, {0});
         t.press(2, QKeySequence::Copy);
         t.press(1, QKeySequence::Paste);
     }},
    {"Delete", true, [](TreeCommands& t) { t.deleteRows(t.pane(1), {1}); }},
    {"Rearrange", true,
     [](TreeCommands& t) {
         t.select(t.tree(1), {4});
         emit t.tree(1)->rearrangeRequested(0);
     }},
    {"Save", true,
     [](TreeCommands& t) {
         SidePane& pane = t.pane(1);
         t.select(pane.tree(), {0});
         pane.tree()->showDetails(0);
         pane.nameField()->setText(QStringLiteral("Ay"));
         pane.saveButton()->click();
     }},
    {"Create", true,
     [](TreeCommands& t) {
         t.select(t.tree(1), {0});
         t.w->setCreateDialogRunner([](CreateItemDialog& dialog) {
             dialog.nameField->setText(QStringLiteral("Fresh"));
             dialog.okButton->click();
         });
         t.pane(1).createButton()->click();
     }},
    {"Revert", true,
     [](TreeCommands& t) {
         TestSandbox::writeFile(t.h->macrosFolder() + QStringLiteral("/Macros_latex_orig.plist"),
                                W::plist({W::macro(QStringLiteral("Old"), QStringLiteral("o"))}));
         t.w->revertButton()->click();
         t.takeMessages();
     }},
    {"DeleteOnTheRight", false, [](TreeCommands& t) { t.deleteRows(t.pane(2), {1}); }},
    {"DropOnTheRight", false,
     [](TreeCommands& t) {
         t.select(t.tree(1), {0});
         t.dragAndDrop(t.tree(1), t.tree(2));
     }},
};

INSTANTIATE_TEST_SUITE_P(Changes, VersionsKeptByChange, ::testing::ValuesIn(keptCases),
                         [](const ::testing::TestParamInfo<KeptCase>& info) {
                             return std::string(info.param.name);
                         });

} // namespace

// The installed file's first showing is kept; each change Branwick writes to it keeps the bytes it left,
// and so do its undo and redo; the bytes before were kept already and are not kept twice. A change of
// another file keeps nothing.
TEST_P(VersionsKeptByChange, EachChangeOfTheInstalledFileAndItsUndoAndRedoIsKept)
{
    const KeptCase& c = GetParam();
    ASSERT_NE(keeper(), nullptr);
    const QByteArray start = UndoRedo::startText();
    ASSERT_EQ(kept(), QList<QByteArray>{start});

    c.act(*this);
    const QString changed = c.installed ? leftPath : rightPath;
    const QByteArray after = TestSandbox::readFile(changed);
    ASSERT_NE(after, start);
    ASSERT_TRUE(w->history().canUndo());
    if (!c.installed) {
        ASSERT_TRUE(w->history().undo());
        ASSERT_TRUE(w->history().redo());
        EXPECT_EQ(kept(), QList<QByteArray>{start});
        EXPECT_EQ(QDir(QFileInfo(historyFolder()).path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot),
                  QStringList{QStringLiteral("Macros_LaTeX.plist")});
        return;
    }
    EXPECT_EQ(kept(), (QList<QByteArray>{after, start}));
    ASSERT_TRUE(w->history().undo());
    EXPECT_EQ(kept(), (QList<QByteArray>{start, after, start}));
    ASSERT_TRUE(w->history().redo());
    EXPECT_EQ(kept(), (QList<QByteArray>{after, start, after, start}));
    EXPECT_TRUE(w->leftPane().noticeLabel()->isHidden());
}

// Another program's change, seen by the file watch, is kept as well.
TEST_F(VersionsKept, AnOutsideChangeIsKept)
{
    const QByteArray outside = W::plist({W::macro(QStringLiteral("Elsewhere"))});
    ASSERT_EQ(kept(), QList<QByteArray>{UndoRedo::startText()});
    // What start-up did to the folder (the backup) is over first.
    QTest::qWait(int(3 * FileWatch::defaultSettleTime.count()));
    TestSandbox::writeFile(leftPath, outside);
    ASSERT_TRUE(QTest::qWaitFor([&] { return tree(1)->rowCount() == 1; }, 5000));
    EXPECT_EQ(kept(), (QList<QByteArray>{outside, UndoRedo::startText()}));
}

// A history that cannot be written leaves the edits working and says so once in the notice line.
TEST_F(VersionsKept, AHistoryThatCannotBeWrittenIsToldOnce)
{
    ASSERT_EQ(kept().size(), 1);
    const LockedFile locked(historyFolder());
    if (!locked.locked())
        GTEST_SKIP() << locked.reason().toStdString();
    deleteRows(pane(1), {0});
    keeper()->keepQueued();
    const QString notice = pane(1).noticeLabel()->text();
    EXPECT_TRUE(
        notice.startsWith(QStringLiteral("Could not keep a copy of Macros_LaTeX.plist in its history: ")))
        << notice.toStdString();
    EXPECT_EQ(W::namesAt(leftPath), (QStringList{"B", "Menu", "C", "D"}));

    pane(1).showNotice(QString());
    deleteRows(pane(1), {0});
    keeper()->keepQueued();
    EXPECT_TRUE(pane(1).noticeLabel()->isHidden());
    EXPECT_EQ(W::namesAt(leftPath), (QStringList{"Menu", "C", "D"}));
}
