/*
 * GUI tests for how the window picks the right-hand browser's source: the left file's bundle twin,
 * the user's TeXShop "New/Macros" folder, open dialogs, an empty side, and the left chooser. Each
 * test builds a WindowHarness sandbox, queues dialog answers or changes folders, picks a chooser
 * row, then reads the right tree, fields and recorded messages. The SourceSelection fixture clears
 * earlier messages before each pick and fills the right fields beforehand, so that a pick that
 * empties them can be seen. Table-driven tests loop over cases under SCOPED_TRACE, and the
 * editability test runs once per named parameter.
 */
#include "LockedFile.h"
#include "WindowHarness.h"

#include "browser/MacroTree.h"
#include "support/PlistReference.h"
#include "ui/MacroFileTypes.h"
#include "ui/MainWindow.h"

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include <gtest/gtest.h>

#include <functional>
#include <optional>

namespace
{

using W = WindowHarness;

// Values are used as rows of the source chooser and compared with its current index, so their
// order must match the chooser's rows.
enum Source { Bundle = 0, New = 1, TeXShopMacros = 2, Empty = 3, Other = 4 };

// A macro plist with n items, named after tag.
QByteArray items(const QString& tag, int n)
{
    // Names run from tag0 to tag(n-1), each with the body "body"; for example items("ctx", 3)
    // gives ctx0, ctx1 and ctx2, and n of 0 gives a plist with no macros.
    QStringList list;
    for (int i = 0; i < n; ++i)
        list << W::macro(tag + QString::number(i), QStringLiteral("body"));
    return W::plist(list);
}

class SourceSelection : public ::testing::Test
{
protected:
    // The default argument lets gtest build the fixture with no arguments, giving each test a
    // fresh harness with default options.
    explicit SourceSelection(const W::Options& options = {}) : h(options) {}

    // Picks a row of the right chooser as the user does, after forgetting the messages said before.
    void choose(int row)
    {
        // Clearing first means later expectations see only the messages raised by this pick.
        h.sandbox.dialogs.messages.clear();
        WindowHarness::pick(w().sourceChooser(), row);
    }

    // Fills the right fields as a click would, so that emptying them can be seen.
    void fillRightFields()
    {
        // The guard is on only for the two writes and off again before the test goes on.
        w().fieldGuard().setActive(true);
        w().rightPane().nameField()->setText(QStringLiteral("shown"));
        w().rightPane().contentField()->setPlainText(QStringLiteral("shown"));
        w().fieldGuard().setActive(false);
    }

    // Row texts in display order, or an empty list when the tree shows no rows.
    QStringList rightRows()
    {
        QStringList rows;
        for (int i = 0; i < w().rightPane().tree()->rowCount(); ++i)
            rows << w().rightPane().tree()->rowText(i);
        return rows;
    }

    // Shared check for failed, cancelled and Empty picks: no rows shown or held, no path, blank
    // fields and no Delete button.
    void expectRightEmptyWithoutFile()
    {
        EXPECT_EQ(w().rightPane().tree()->rowCount(), 0);
        EXPECT_TRUE(w().rightPane().tree()->rows().items().isEmpty());
        EXPECT_TRUE(w().sourcePathField()->text().isEmpty());
        EXPECT_TRUE(w().rightPane().nameField()->text().isEmpty());
        EXPECT_TRUE(w().rightPane().contentField()->toPlainText().isEmpty());
        EXPECT_TRUE(w().rightPane().deleteButton()->isHidden());
    }

    QString library(const QString& relative) const
    {
        return h.sandbox.folders().library() + QLatin1Char('/') + relative;
    }

    // Valid only while h lives, which is the whole test.
    MainWindow& w() { return *h.window; }

    WindowHarness h;
};

} // namespace

TEST_F(SourceSelection, BundleFollowsTheLeftFileAndStaysWhenTheLeftChanges)
{
    // The bundle file is written with a lowercase "context" while the left chooser lists
    // "Macros_Context", and the right side is still expected to load it, so the name match ignores
    // letter case.
    const QString context = TestSandbox::writeFile(h.bundleFolder() + QStringLiteral("/Macros_context.plist"),
                                                   items(QStringLiteral("ctx"), 3));
    WindowHarness::pick(w().installedChooser(),
                        w().installedChooser()->findText(QStringLiteral("Macros_Context")));
    choose(Bundle);
    EXPECT_TRUE(h.sandbox.dialogs.messages.isEmpty());
    EXPECT_EQ(rightRows(), (QStringList{"ctx0", "ctx1", "ctx2"}));
    // The path field shows the shell form of the path, not the raw path.
    EXPECT_EQ(w().sourcePathField()->text(), FileRef(context).shellPath());

    WindowHarness::pick(w().installedChooser(),
                        w().installedChooser()->findText(QStringLiteral("Macros_LaTeX")));
    // Changing the left file afterwards leaves the right rows and file as they were.
    EXPECT_EQ(rightRows(), (QStringList{"ctx0", "ctx1", "ctx2"}));
    EXPECT_EQ(w().rightPane().tree()->file().path(), context);
}

TEST_F(SourceSelection, BundleWithoutTeXShopShowsItsMessageAndNothing)
{
    // With the TeX applications folder gone, the bundle cannot be found; the expected message
    // keeps its trailing space.
    QDir(h.sandbox.folders().applications() + QStringLiteral("/TeX")).removeRecursively();
    // Filled beforehand, so expectRightEmptyWithoutFile proves the failed pick cleared them.
    fillRightFields();
    choose(Bundle);
    EXPECT_EQ(h.sandbox.dialogs.messages, QStringList{"Unable to locate TeXShop.app in /Applications/TeX. "});
    expectRightEmptyWithoutFile();
}

// A plain TEST, because each case needs its own harness whose folders are changed before New is
// picked.
TEST(SourceSelectionNew, FolderCases)
{
    using Setup = std::function<void(const QString& teXShop)>;
    struct Case {
        const char* title;
        Setup setup;
        QString message;
        const char* file; // the right browser's file below the TeXShop folder; nullptr for none
        int rows;
    };
    const Case cases[] = {
        {"NoTeXShopFolder", [](const QString& t) { QDir().rename(t, t + QStringLiteral("-away")); },
         QStringLiteral("You do not have a TeXShop folder in your user Library folder. Must quit."), "", 0},
        {"NoNewFolder", [](const QString&) {},
         QStringLiteral(
             "You do not have a 'New' folder inside your TeXShop folder.\nPlease update to version "
             "2.33 or later."),
         nullptr, 0},
        {"NoMacrosFolder", [](const QString& t) { QDir().mkpath(t + QStringLiteral("/New")); },
         QStringLiteral("You do not have a 'New/Macros' folder inside your TeXShop folder."), nullptr, 0},
        {"NoPlistInside",
         [](const QString& t) { TestSandbox::writeFile(t + QStringLiteral("/New/Macros/notes.txt"), "x"); },
         {},
         nullptr,
         0},
        {"FirstPlistInListingOrder",
         [](const QString& t) {
             TestSandbox::writeFile(t + QStringLiteral("/New/Macros/0notes.txt"), "x");
             TestSandbox::writeFile(t + QStringLiteral("/New/Macros/Macros_b.plist"),
                                    items(QStringLiteral("b"), 1));
             TestSandbox::writeFile(t + QStringLiteral("/New/Macros/Macros_a.PList"),
                                    items(QStringLiteral("a"), 2));
         },
         {},
         "/New/Macros/Macros_a.PList",
         2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        // A fresh harness per case keeps one case's renamed or created folders out of the next.
        WindowHarness h;
        MainWindow& w = *h.window;
        const QString teXShop = h.sandbox.folders().library() + QStringLiteral("/TeXShop");
        // Setup runs after the window is built but before New is picked, so the pick sees the
        // changed folders.
        c.setup(teXShop);
        h.sandbox.dialogs.messages.clear();
        WindowHarness::pick(w.sourceChooser(), New);
        // An empty message means no dialog is expected at all.
        EXPECT_EQ(h.sandbox.dialogs.messages, c.message.isEmpty() ? QStringList() : QStringList{c.message});
        // A non-null file, even the empty one of the first case, gives the TeXShop path plus that
        // suffix; nullptr gives an empty path.
        const QString file = c.file ? teXShop + QString::fromLatin1(c.file) : QString();
        // The tree's file is checked only when a file is expected or no message is shown, so cases
        // that end in a message with nullptr skip it.
        if (c.file || c.message.isEmpty()) {
            EXPECT_EQ(w.rightPane().tree()->file().path(), file);
        }
        EXPECT_EQ(w.sourcePathField()->text(), c.file ? FileRef(file).shellPath() : QString());
        // Only the last case loads anything: Macros_a.PList with its two rows. It is taken over
        // Macros_b.plist and the non-plist 0notes.txt, and its upper-case extension is still
        // accepted.
        EXPECT_EQ(w.rightPane().tree()->rowCount(), c.rows);
    }
}

TEST_F(SourceSelection, OpenDialogsRefuseTheLeftFileAndCancelLeavesNothing)
{
    const QString documents = h.sandbox.folders().documents();
    const QString macros = h.macrosFolder();
    const QString left = w().leftPane().tree()->file().path();
    // The refusal cases depend on the left side holding Macros_LaTeX.plist.
    ASSERT_TRUE(left.endsWith(QStringLiteral("/Macros_LaTeX.plist")));
    TestSandbox::writeFile(documents + QStringLiteral("/Other.plist"), items(QStringLiteral("other"), 2));
    // Same name as the left file with different letter case, but in Documents.
    TestSandbox::writeFile(documents + QStringLiteral("/MACROS_LATEX.plist"),
                           items(QStringLiteral("doc"), 1));
    const QString refused = QStringLiteral("That plist is already open. Please select again.");
    QString leftOtherCase = left;
    // The left file's own path with only the folder's letter case changed.
    leftOtherCase.replace(QStringLiteral("/Macros/"), QStringLiteral("/MACROS/"));
    const struct {
        int row;
        QString answer;
        QString message;
        QStringList rows;
    } cases[] = {
        {TeXShopMacros, documents + QStringLiteral("/Other.plist"), {}, {"other0", "other1"}},
        {TeXShopMacros, macros + QStringLiteral("/Macros_Context.plist"), {}, {}},
        // The installed-files dialog refuses any file of the left file's name, wherever it is.
        {TeXShopMacros, documents + QStringLiteral("/MACROS_LATEX.plist"), refused, {}},
        {TeXShopMacros, QString(), {}, {}},
        // The other-plist dialog compares whole paths, ignoring letter case.
        {Other, documents + QStringLiteral("/MACROS_LATEX.plist"), {}, {"doc0"}},
        {Other, leftOtherCase, refused, {}},
        {Other, left, refused, {}},
        {Other, QString(), {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.row << " " << c.answer.toStdString());
        // Refilled for every case, so each cancel or refusal must clear the fields itself.
        fillRightFields();
        h.sandbox.dialogs.openRequests.clear();
        // One queued answer per case; an empty answer plays the part of Cancel.
        h.sandbox.dialogs.openAnswers = QStringList{c.answer};
        choose(c.row);
        // Each pick must open exactly one dialog.
        ASSERT_EQ(h.sandbox.dialogs.openRequests.size(), 1);
        const auto& request = h.sandbox.dialogs.openRequests.at(0);
        EXPECT_EQ(request.title, QStringLiteral("Select a .plist file"));
        // The installed-files row starts in the user's TeXShop Macros folder, while the
        // other-plist row starts in Documents.
        EXPECT_EQ(request.startFolder,
                  c.row == TeXShopMacros ? h.path(QStringLiteral("Library/TeXShop/Macros")) : documents);
        EXPECT_EQ(request.filter.extension, MacroFileTypes::plistType().extension);
        EXPECT_EQ(h.sandbox.dialogs.messages, c.message.isEmpty() ? QStringList() : QStringList{c.message});
        // A file loads only when one was chosen and no refusal message was shown.
        const bool loaded = !c.answer.isEmpty() && c.message.isEmpty();
        if (loaded) {
            EXPECT_EQ(w().rightPane().tree()->file().path(), c.answer);
            EXPECT_EQ(w().sourcePathField()->text(), FileRef(c.answer).shellPath());
            // An empty expected row list means only that some rows were shown.
            if (!c.rows.isEmpty())
                EXPECT_EQ(rightRows(), c.rows);
            else
                EXPECT_GT(w().rightPane().tree()->rowCount(), 0);
        } else {
            EXPECT_TRUE(w().rightPane().tree()->file().isNull());
            expectRightEmptyWithoutFile();
        }
        // The chooser keeps the picked row even when nothing was loaded.
        EXPECT_EQ(w().sourceChooser()->currentIndex(), c.row);
    }
}

TEST_F(SourceSelection, EmptyPlistHasNoFileAndHidesRightDelete)
{
    // A file of the user's own, where Delete is offered.
    h.sandbox.dialogs.openAnswers << TestSandbox::writeFile(h.path(QStringLiteral("Documents/Own.plist")),
                                                            items(QStringLiteral("own"), 2));
    choose(Other);
    // Selecting a row of the user's own file makes Delete appear, asserted so that hiding it later
    // is a real change.
    w().rightPane().tree()->setSelectionIndex(0);
    ASSERT_FALSE(w().rightPane().deleteButton()->isHidden());
    fillRightFields();
    choose(Empty);
    EXPECT_TRUE(w().rightPane().tree()->file().isNull());
    expectRightEmptyWithoutFile();
    EXPECT_TRUE(h.sandbox.dialogs.messages.isEmpty());
}

namespace
{

// Whether the right side has plister and a locked file, and whether its fields are then editable.
struct RightEditableCase {
    const char* name;
    bool plister;
    bool locked;
    bool editable;
};

// gtest uses this to print a parameter by its name in failure output.
void PrintTo(const RightEditableCase& c, std::ostream* os)
{
    *os << c.name;
}

class RightFieldsEditable : public ::testing::TestWithParam<RightEditableCase>
{
};

TEST_P(RightFieldsEditable, ForAWriteableFileWithPlister)
{
    const RightEditableCase& c = GetParam();
    // Only the first option depends on the case; whether the plister is present decides
    // editability together with the lock.
    WindowHarness h(W::Options{c.plister, false, true, true});
    MainWindow& w = *h.window;
    const QString writeable =
        TestSandbox::writeFile(h.path(QStringLiteral("Documents/a.plist")), items(QStringLiteral("a"), 1));
    const QString file =
        TestSandbox::writeFile(h.path(QStringLiteral("Documents/b.plist")), items(QStringLiteral("b"), 1));
    // Created only for locked cases; the lock lasts until the test ends.
    std::optional<LockedFile> lock;
    if (c.locked) {
        lock.emplace(file);
        // Where the lock cannot be taken the case is skipped with the reason given, rather than
        // failed.
        if (!lock->locked())
            GTEST_SKIP() << lock->reason().toStdString();
    }
    // A writeable file first, so that what the second pick sets is seen.
    h.sandbox.dialogs.openAnswers = QStringList{writeable, file};
    WindowHarness::pick(w.sourceChooser(), Other);
    // After the first pick, the writeable file's content is read-only exactly when there is no
    // plister.
    EXPECT_EQ(w.rightPane().contentField()->isReadOnly(), !c.plister);
    WindowHarness::pick(w.sourceChooser(), Other);
    EXPECT_EQ(w.rightPane().contentLabel()->text(),
              c.editable ? QStringLiteral("Content--editable") : QStringLiteral("Content"));
    EXPECT_EQ(w.rightPane().contentField()->isReadOnly(), !c.editable);
    EXPECT_EQ(w.rightPane().nameField()->isReadOnly(), !c.editable);
    // The second file still loads with its one row, even when it is locked and not editable.
    EXPECT_EQ(w.rightPane().tree()->rowCount(), 1);
}

// Each instance is named after its case's name field.
INSTANTIATE_TEST_SUITE_P(SourceSelectionEditing, RightFieldsEditable,
                         ::testing::Values(RightEditableCase{"WriteableWithPlister", true, false, true},
                                           RightEditableCase{"LockedWithPlister", true, true, false},
                                           RightEditableCase{"WithoutPlister", false, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace

TEST_F(SourceSelection, LeftChooserShowsTheChosenFileAndTouchesNoBackup)
{
    const QString backup = h.macrosFolder() + QStringLiteral("/Macros_latex_orig.plist");
    // The backup's bytes are kept so that any write to it during the pick would show.
    const QByteArray backupBefore = TestSandbox::readFile(backup);
    ASSERT_FALSE(backupBefore.isEmpty());
    const FileRef rightFile = w().rightPane().tree()->file();
    const int rightRowsBefore = w().rightPane().tree()->rowCount();
    // Showing row 0's details fills the left name field, asserted so that its emptying can be
    // seen.
    w().leftPane().tree()->showDetails(0);
    ASSERT_FALSE(w().leftPane().nameField()->text().isEmpty());

    WindowHarness::pick(w().installedChooser(),
                        w().installedChooser()->findText(QStringLiteral("Macros_Context")));

    EXPECT_EQ(w().installedName(), QStringLiteral("Macros_Context"));
    EXPECT_TRUE(w().leftPane().nameField()->text().isEmpty());
    EXPECT_TRUE(w().leftPane().contentField()->toPlainText().isEmpty());
    const QString context = h.macrosFolder() + QStringLiteral("/Macros_Context.plist");
    EXPECT_EQ(w().leftPane().tree()->file().path(), context);
    // The left tree shows one row per top-level entry of the chosen file.
    EXPECT_EQ(w().leftPane().tree()->rowCount(),
              PlistReference::count(*PlistReference::read(context)).topLevel);
    // Picking a file on the left makes no backup copy of it.
    EXPECT_FALSE(QFile::exists(h.macrosFolder() + QStringLiteral("/Macros_Context_orig.plist")));
    EXPECT_EQ(TestSandbox::readFile(backup), backupBefore);
    // The right file and its row count must be untouched by a left-side pick.
    EXPECT_EQ(w().rightPane().tree()->file(), rightFile);
    EXPECT_EQ(w().rightPane().tree()->rowCount(), rightRowsBefore);
}
