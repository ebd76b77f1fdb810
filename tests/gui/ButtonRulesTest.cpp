/*
 * Tests when MainWindow shows, hides or enables its Save, Create, Delete and Compare buttons on
 * the left pane, which holds the installed file, and the right pane, which holds a source file.
 * Right-side tests open a copy of the bundle's file from Documents as "Other plist", so the
 * bundle's file is never written. The cases vary whether plister is present, whether a diff viewer
 * is found, whether the file is locked with LockedFile or missing, and what the name and content
 * fields hold. SidePane::editPending records a user edit that could not be judged while the source
 * path was empty; the next change settles it.
 */
#include "LockedFile.h"
#include "WindowHarness.h"

#include "browser/MacroTree.h"
#include "ui/CreateItemDialog.h"
#include "ui/MainWindow.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include <gtest/gtest.h>

#include <functional>
#include <optional>

namespace
{

using Options = WindowHarness::Options;

QString bundleFile(const WindowHarness& h)
{
    return h.bundleFolder() + QStringLiteral("/Macros_latex.plist");
}

// A copy of the bundle's file in Documents, the user's own: the bundle's file itself is never changed.
QString ownRightFile(const WindowHarness& h)
{
    // The Documents path is the one returned.
    return TestSandbox::writeFile(h.path(QStringLiteral("Documents/Source.plist")),
                                  TestSandbox::readFile(bundleFile(h)));
}

// Shows path on the right as "Other plist".
void showOnTheRight(WindowHarness& h, const QString& path)
{
    // Queues the path as the answer to the file dialog that choosing entry 4 opens.
    h.sandbox.dialogs.openAnswers << path;
    WindowHarness::pick(h.window->sourceChooser(), 4);
    // Stops the test if the right tree did not load the chosen file.
    ASSERT_EQ(h.window->rightPane().tree()->file().path(), path);
}

// An action after which the program has emptied or refilled a side's fields by itself.
struct ProgramFieldChange {
    const char* title;
    bool right; // the side acted on
    std::function<void(MainWindow& w, SidePane& pane)> act;
};

// Selects and shows row 0 so that the side's fields are filled.
void selectFirstRow(SidePane& pane)
{
    pane.tree()->setSelectionIndex(0);
    pane.tree()->showDetails(0);
}

// Delete, Create and Save are tried on each side they apply to; Save is first made visible by
// typing.
const ProgramFieldChange programFieldChanges[] = {
    {"OtherLeftFile", false,
     [](MainWindow& w, SidePane&) {
         WindowHarness::pick(w.installedChooser(),
                             w.installedChooser()->findText(QStringLiteral("Macros_Context")));
     }},
    {"LeftDelete", false,
     [](MainWindow&, SidePane& pane) {
         selectFirstRow(pane);
         pane.deleteButton()->click();
     }},
    {"RightDelete", true,
     [](MainWindow&, SidePane& pane) {
         selectFirstRow(pane);
         pane.deleteButton()->click();
     }},
    {"LeftCreate", false, [](MainWindow&, SidePane& pane) { pane.createButton()->click(); }},
    {"RightCreate", true, [](MainWindow&, SidePane& pane) { pane.createButton()->click(); }},
    {"LeftSave", false,
     [](MainWindow&, SidePane& pane) {
         selectFirstRow(pane);
         pane.contentField()->setPlainText(QStringLiteral("typed"));
         ASSERT_FALSE(pane.saveButton()->isHidden());
         pane.saveButton()->click();
     }},
    // Save with no row to write to has nothing to do, and says so by going away.
    {"LeftSaveWithoutSelection", false,
     [](MainWindow&, SidePane& pane) {
         pane.contentField()->setPlainText(QStringLiteral("typed"));
         ASSERT_FALSE(pane.saveButton()->isHidden());
         pane.saveButton()->click();
     }},
};

void PrintTo(const ProgramFieldChange& c, std::ostream* os)
{
    *os << c.title;
}

class SaveAfterProgramFieldChange : public ::testing::TestWithParam<ProgramFieldChange>
{
};

} // namespace

TEST_P(SaveAfterProgramFieldChange, SaveStaysHiddenWithoutAnEditByTheUser)
{
    const ProgramFieldChange& c = GetParam();
    WindowHarness h(Options(), WindowHarness::smallInstalled());
    MainWindow& w = *h.window;
    // plister answers every command with success, changing nothing.
    h.sandbox.runner.script(h.plisterPath(), 0);
    // Clicks OK at once in place of a real dialog, so Create goes through without any user input.
    w.setCreateDialogRunner([](CreateItemDialog& dialog) { dialog.okButton->click(); });
    if (c.right)
        showOnTheRight(h, ownRightFile(h));
    SidePane& pane = c.right ? w.rightPane() : w.leftPane();
    // Nothing is shown on the left yet, so a filled field afterwards can only come from the
    // action.
    ASSERT_TRUE(w.leftPane().contentField()->toPlainText().isEmpty());
    c.act(w, pane);
    EXPECT_TRUE(w.leftPane().saveButton()->isHidden());
    EXPECT_TRUE(w.rightPane().saveButton()->isHidden());
    // Any unexpected messages are joined with '|' into the failure text.
    EXPECT_TRUE(h.sandbox.dialogs.messages.isEmpty()) << h.sandbox.dialogs.messages.join('|').toStdString();
}

INSTANTIATE_TEST_SUITE_P(ButtonRules, SaveAfterProgramFieldChange, ::testing::ValuesIn(programFieldChanges),
                         [](const auto& info) { return std::string(info.param.title); });

TEST(ButtonRules, RightCreateNeedsAFile)
{
    WindowHarness h(Options(), WindowHarness::smallInstalled());
    MainWindow& w = *h.window;
    showOnTheRight(h, ownRightFile(h));
    ASSERT_FALSE(w.rightPane().createButton()->isHidden());
    // "Empty plist" leaves no file on the right, so Create is hidden.
    WindowHarness::pick(w.sourceChooser(), 3); // "Empty plist"
    EXPECT_TRUE(w.rightPane().createButton()->isHidden());

    // Reached all the same, Create says what is missing and runs nothing.
    bool shown = false;
    w.setCreateDialogRunner([&shown](CreateItemDialog&) { shown = true; });
    const qsizetype runs = h.sandbox.runner.calls.size();
    // Emitting the signal reaches Create even though its button is hidden.
    emit w.rightPane().createRequested();
    EXPECT_FALSE(shown);
    // The number of runner calls is unchanged, so plister was not run.
    EXPECT_EQ(h.sandbox.runner.calls.size(), runs);
    EXPECT_EQ(
        h.sandbox.dialogs.messages,
        QStringList{QStringLiteral("There is no source file to create the item in. Choose a source plist "
                                   "first.")});
}

// Compare shows only when both names are non-empty and equal, case included: "Same" and "same" do
// not match.
TEST(ButtonRules, CompareNeedsADiffViewerAndEqualNonEmptyNames)
{
    const struct {
        bool bbedit;
        const char* left;
        const char* right;
        bool shown;
    } cases[] = {
        {true, "Same", "Same", true}, {true, "Same", "same", false}, {true, "", "", false},
        {true, "Same", "", false},    {true, "", "Same", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.bbedit << " '" << c.left << "' '" << c.right << "'");
        WindowHarness h(Options{true, c.bbedit, true, true});
        MainWindow& w = *h.window;
        w.leftPane().nameField()->setText(QString::fromLatin1(c.left));
        w.rightPane().nameField()->setText(QString::fromLatin1(c.right));
        // Only the visible state is checked for every case; enabled is checked only where the
        // button is shown.
        EXPECT_EQ(!w.compareButton()->isHidden(), c.shown);
        if (c.shown) {
            EXPECT_TRUE(w.compareButton()->isEnabled());
        }
        // Either field's change judges again.
        w.leftPane().nameField()->setText(QStringLiteral("x"));
        EXPECT_TRUE(w.compareButton()->isHidden());
    }
}

// With no diff viewer found, macOS hides Compare, while other systems show it disabled with a
// tooltip that names Meld among the programs that would enable it.
TEST(ButtonRules, WithoutADiffViewerCompareSaysWhichProgramsWouldEnableIt)
{
    WindowHarness h(Options{true, false, true, true});
    MainWindow& w = *h.window;
    w.leftPane().nameField()->setText(QStringLiteral("Same"));
    w.rightPane().nameField()->setText(QStringLiteral("Same"));
#ifdef Q_OS_MACOS
    EXPECT_TRUE(w.compareButton()->isHidden());
#else
    EXPECT_FALSE(w.compareButton()->isHidden());
    EXPECT_FALSE(w.compareButton()->isEnabled());
    EXPECT_TRUE(w.compareButton()->toolTip().contains(QStringLiteral("Meld")))
        << w.compareButton()->toolTip().toStdString();
    w.leftPane().nameField()->setText(QStringLiteral("x"));
    EXPECT_TRUE(w.compareButton()->isHidden());
#endif
}

namespace
{

// Whether the right side has plister and a locked file, and what Create and Delete then show.
struct RightDeleteCase {
    const char* name;
    bool plister;
    bool locked;
    bool createShown;
    bool deleteWhenSelected;
};

void PrintTo(const RightDeleteCase& c, std::ostream* os)
{
    *os << c.name;
}

class RightDeleteAndCreate : public ::testing::TestWithParam<RightDeleteCase>
{
};

// The lock is taken before activation and held in the optional until the test ends. Delete shows
// only with a row selected and only where Create does; an emptied source path hides Delete but
// leaves Create as it was.
TEST_P(RightDeleteAndCreate, FollowPlisterWritePermissionAndSelection)
{
    const RightDeleteCase& c = GetParam();
    WindowHarness h(Options{c.plister, false, true, false});
    const QString own = ownRightFile(h);
    std::optional<LockedFile> lock;
    if (c.locked) {
        lock.emplace(own);
        if (!lock->locked())
            GTEST_SKIP() << lock->reason().toStdString();
    }
    MainWindow& w = *h.window;
    w.onFirstActivation();
    showOnTheRight(h, own);
    EXPECT_EQ(!w.rightPane().createButton()->isHidden(), c.createShown);
    EXPECT_TRUE(w.rightPane().deleteButton()->isHidden());
    w.rightPane().tree()->setSelectionIndex(0);
    EXPECT_EQ(!w.rightPane().deleteButton()->isHidden(), c.deleteWhenSelected);
    w.rightPane().tree()->setSelectionIndex(-1);
    EXPECT_TRUE(w.rightPane().deleteButton()->isHidden());

    // An emptied source path hides Delete and leaves Create as it was.
    w.rightPane().tree()->setSelectionIndex(0);
    w.sourcePathField()->setText(QString());
    EXPECT_TRUE(w.rightPane().deleteButton()->isHidden());
    EXPECT_EQ(!w.rightPane().createButton()->isHidden(), c.createShown);
}

// A locked file hides both buttons even with plister; without plister, both are hidden too.
INSTANTIATE_TEST_SUITE_P(ButtonRules, RightDeleteAndCreate,
                         ::testing::Values(RightDeleteCase{"WriteableWithPlister", true, false, true, true},
                                           RightDeleteCase{"LockedWithPlister", true, true, false, false},
                                           RightDeleteCase{"WithoutPlister", false, false, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace

// With the source path emptied, typing does not show Save but sets editPending; once the path is
// back, the next change shows Save and clears the flag.
TEST(ButtonRules, RightSaveIsJudgedOnlyWithASourcePath)
{
    WindowHarness h;
    MainWindow& w = *h.window;
    showOnTheRight(h, ownRightFile(h));
    const QString path = w.sourcePathField()->text();
    w.sourcePathField()->setText(QString());
    w.rightPane().contentField()->setPlainText(QStringLiteral("typed"));
    EXPECT_TRUE(w.rightPane().saveButton()->isHidden());
    EXPECT_TRUE(w.rightPane().editPending());

    // The next change, with a writeable file named, shows Save and settles the flag.
    w.sourcePathField()->setText(path);
    w.rightPane().nameField()->setText(QStringLiteral("typed name"));
    EXPECT_FALSE(w.rightPane().saveButton()->isHidden());
    EXPECT_FALSE(w.rightPane().editPending());
}

namespace
{

// Whether the right side has plister, a locked file or none at all, and whether typing then shows Save.
struct RightSaveCase {
    const char* name;
    bool plister;
    bool locked;
    bool missing;
    bool shown;
};

void PrintTo(const RightSaveCase& c, std::ostream* os)
{
    *os << c.name;
}

class RightSaveShown : public ::testing::TestWithParam<RightSaveCase>
{
};

// The lock and the removal come after the file is shown, so the right pane already holds rows.
// Save shows only for a file that is there, unlocked and has plister, and since a source path is
// named in every case, editPending stays false.
TEST_P(RightSaveShown, OnlyForAFileThatCanBeWritten)
{
    const RightSaveCase& c = GetParam();
    WindowHarness h(Options{c.plister, false, true, true});
    const QString own = ownRightFile(h);
    showOnTheRight(h, own);
    std::optional<LockedFile> lock;
    if (c.locked) {
        lock.emplace(own);
        if (!lock->locked())
            GTEST_SKIP() << lock->reason().toStdString();
    }
    if (c.missing)
        QFile::remove(own);
    MainWindow& w = *h.window;
    w.rightPane().contentField()->setPlainText(QStringLiteral("typed"));
    EXPECT_EQ(!w.rightPane().saveButton()->isHidden(), c.shown);
    EXPECT_FALSE(w.rightPane().editPending());
}

INSTANTIATE_TEST_SUITE_P(ButtonRules, RightSaveShown,
                         ::testing::Values(RightSaveCase{"WriteableWithPlister", true, false, false, true},
                                           RightSaveCase{"WithoutPlister", false, false, false, false},
                                           RightSaveCase{"LockedWithPlister", true, true, false, false},
                                           RightSaveCase{"MissingWithPlister", true, false, true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

class LeftDelete : public ::testing::TestWithParam<bool>
{
};

// The installed file is locked, yet Delete follows only plister and the selection, so the lock
// does not count on the left.
TEST_P(LeftDelete, FollowsPlisterAndSelectionOnly)
{
    const bool plister = GetParam();
    WindowHarness h(Options{plister, false, true, true});
    LockedFile lock(h.macrosFolder() + QStringLiteral("/Macros_LaTeX.plist"));
    if (!lock.locked())
        GTEST_SKIP() << lock.reason().toStdString();
    MainWindow& w = *h.window;
    w.leftPane().tree()->setSelectionIndex(2);
    EXPECT_EQ(!w.leftPane().deleteButton()->isHidden(), plister);
    w.leftPane().tree()->setSelectionIndex(-1);
    EXPECT_TRUE(w.leftPane().deleteButton()->isHidden());
}

INSTANTIATE_TEST_SUITE_P(ButtonRules, LeftDelete, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "WithPlister" : "WithoutPlister"; });

} // namespace

TEST(ButtonRules, ClearingAFilledLeftFieldShowsLeftSaveWithPlister)
{
    for (bool plister : {true, false}) {
        for (bool clearName : {true, false}) {
            SCOPED_TRACE(::testing::Message() << "plister " << plister << " name " << clearName);
            WindowHarness h(Options{plister, false, true, true});
            MainWindow& w = *h.window;
            int row = 0;
            // Finds the first row whose item has non-empty content. If none has, row ends at
            // rowCount and the assertion below fails.
            while (row < w.leftPane().tree()->rowCount() && w.leftPane()
                                                                .tree()
                                                                ->rows()
                                                                .items()
                                                                .value(w.leftPane().tree()->treeRow(row).path)
                                                                .content.isEmpty())
                ++row;
            w.leftPane().tree()->showDetails(row);
            ASSERT_FALSE(w.leftPane().contentField()->toPlainText().isEmpty());
            EXPECT_TRUE(w.leftPane().saveButton()->isHidden());
            if (clearName)
                w.leftPane().nameField()->clear();
            else
                w.leftPane().contentField()->clear();
            // Clearing either filled field counts as a user edit, so Save shows, but only with
            // plister.
            EXPECT_EQ(!w.leftPane().saveButton()->isHidden(), plister);
        }
    }
}
