/*
 * Checks the window after start-up for the four combinations of the plister and bundle options. It
 * covers the content labels and read-only flags, the source path naming the bundle's macros file,
 * the row counts of both trees, and the fixed list of right-side sources. Further tests check that
 * the installed-file chooser lists files sorted and picks the LaTeX set whatever its case. They
 * also check that activations after the first reload nothing, that programmatic field changes
 * before activation trigger no handler work, and that filesAboutToBeRead fires once before either
 * side reads. The activation tests call onFirstActivation and send a WindowActivate event
 * themselves.
 */
#include "WindowHarness.h"

#include "browser/MacroTree.h"
#include "support/PlistReference.h"
#include "ui/MainWindow.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include <gtest/gtest.h>

namespace
{

// Returns -1 when the plist cannot be read, a value no tree's row count matches, so a read failure
// shows up as a mismatch.
int topLevelCount(const QString& path)
{
    const auto root = PlistReference::read(path);
    return root ? PlistReference::count(*root).topLevel : -1;
}

// label is the expected text of the left content label. rightRows is the expected row count of the
// right tree.
struct StartCase {
    const char* title;
    bool plister;
    bool bundle;
    const char* label;
    bool leftContentEditable;
    int rightRows;
};

// In the table, plister alone decides the left label and whether the left side is editable, and
// bundle alone decides the right row count, 2 or 0.
const StartCase startCases[] = {
    {"PlisterAndBundle", true, true, "Content--editable", true, 2},
    {"PlisterNoBundle", true, false, "Content--editable", true, 0},
    {"NoPlisterBundle", false, true, "Content", false, 2},
    {"NoPlisterNoBundle", false, false, "Content", false, 0},
};

class WindowStartup : public ::testing::TestWithParam<StartCase>
{
};

} // namespace

TEST_P(WindowStartup, StateFieldsAndBrowsersAfterFirstActivation)
{
    const StartCase& c = GetParam();
    WindowHarness h(WindowHarness::Options{c.plister, false, c.bundle, true});
    MainWindow& w = *h.window;

    EXPECT_TRUE(w.isActivated());
    // The guard is inactive once the window has activated; the test before activation expects it
    // active.
    EXPECT_FALSE(w.fieldGuard().isActive());
    EXPECT_FALSE(w.rightPane().editPending());
    EXPECT_EQ(w.separatorText(), QStringLiteral("============="));
    // The name is lower-case even though the installed file checked below is Macros_LaTeX.plist.
    EXPECT_EQ(w.installedName(), QStringLiteral("Macros_latex"));

    EXPECT_EQ(w.leftPane().contentLabel()->text(), QString::fromLatin1(c.label));
    EXPECT_EQ(w.leftPane().contentField()->isReadOnly(), !c.leftContentEditable);
    // With plister the installed file's items can be renamed as their content is edited.
    EXPECT_EQ(w.leftPane().nameField()->isReadOnly(), !c.leftContentEditable);
    // The create button is hidden exactly when plister is off.
    EXPECT_EQ(w.leftPane().createButton()->isHidden(), !c.plister);
    // The right side stays read-only until a source is picked.
    EXPECT_TRUE(w.rightPane().nameField()->isReadOnly());
    EXPECT_TRUE(w.rightPane().contentField()->isReadOnly());
    EXPECT_EQ(w.rightPane().contentLabel()->text(), QStringLiteral("Content"));

    // The source path names the bundle's file whether or not it is there, and a missing one is no error.
    const QString bundleFile = h.bundleFolder() + QStringLiteral("/Macros_latex.plist");
    // Converting to a shell path and back must give the same file path, so the conversion
    // round-trips for the harness's folder.
    EXPECT_EQ(w.sourcePathField()->text(), FileRef(bundleFile).shellPath());
    EXPECT_EQ(FileRef::fromShellPath(w.sourcePathField()->text()).path(), bundleFile);
    EXPECT_EQ(w.rightPane().tree()->rowCount(), c.rightRows);
    // The join puts every message into the failure output, separated by '|'.
    EXPECT_TRUE(h.sandbox.dialogs.messages.isEmpty())
        << h.sandbox.dialogs.messages.join(QLatin1Char('|')).toStdString();

    // Compared with an independent read of the installed file, so the tree shows one row per
    // top-level item.
    EXPECT_EQ(w.leftPane().tree()->rowCount(),
              topLevelCount(h.macrosFolder() + QStringLiteral("/Macros_LaTeX.plist")));
    // The five sources in their fixed order, with the first one selected.
    const QStringList sources{QStringLiteral("TeXShop bundle"), QStringLiteral("'New' in TeXShop"),
                              QStringLiteral("TeXShop Macros"), QStringLiteral("Empty plist"),
                              QStringLiteral("Other plist")};
    QStringList rows;
    for (int i = 0; i < w.sourceChooser()->count(); ++i)
        rows << w.sourceChooser()->itemText(i);
    EXPECT_EQ(rows, sources);
    EXPECT_EQ(w.sourceChooser()->currentIndex(), 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, WindowStartup, ::testing::ValuesIn(startCases),
                         [](const auto& info) { return std::string(info.param.title); });

TEST(WindowStartupChooser, ListsInstalledFilesInOrderAndSelectsLatexWhateverItsCase)
{
    struct Case {
        QStringList files;
        int selected;
        const char* installedName;
    };
    // File i gets i + 1 items, so the left tree's row count tells which file it shows. In the
    // third case, code-point sorting gives Macros_Beta, Macros_LATEX, Macros_LaTeX_x, because 'A'
    // sorts before 'a'. Index 1 is then the exact-name match with its case ignored, and the name
    // with a suffix is passed over.
    const Case cases[] = {
        {{"Macros_Alpha", "Macros_LaTeX", "Macros_Zeta"}, 1, "Macros_latex"},
        {{"Macros_Alpha", "Macros_latex"}, 1, "Macros_latex"},
        {{"Macros_LaTeX_x", "Macros_Beta", "Macros_LATEX"}, 1, "Macros_latex"},
        // Without a LaTeX set the left side works on the first file, the one the chooser shows.
        {{"Macros_Beta", "Macros_Context"}, 0, "Macros_Beta"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.files.join(QLatin1Char(',')).toStdString());
        QMap<QString, QByteArray> installed;
        for (int i = 0; i < c.files.size(); ++i) {
            QStringList items;
            // k runs from 0 to i, giving i + 1 items. Each item's name joins the file name with k,
            // so the names are distinct.
            for (int k = 0; k <= i; ++k)
                items << WindowHarness::macro(c.files.at(i) + QString::number(k));
            installed.insert(c.files.at(i) + QStringLiteral(".plist"), WindowHarness::plist(items));
        }
        WindowHarness h(WindowHarness::Options(), installed);
        MainWindow& w = *h.window;
        QStringList rows;
        for (int i = 0; i < w.installedChooser()->count(); ++i)
            rows << w.installedChooser()->itemText(i);
        EXPECT_EQ(rows, h.context.installedFiles);
        QStringList sorted = c.files;
        std::sort(sorted.begin(), sorted.end());
        // std::sort on QStrings compares code points, so upper-case letters sort before lower-case
        // ones.
        EXPECT_EQ(rows, sorted);
        EXPECT_EQ(w.installedChooser()->currentIndex(), c.selected);
        EXPECT_EQ(w.installedName(), QString::fromLatin1(c.installedName));
        // The left browser shows the file the chooser shows (each file has a different item count).
        const QString shown = w.installedChooser()->currentText();
        // indexOf looks in the unsorted list, where position i holds a file with i + 1 items. For
        // example, Macros_LaTeX in the first case is at 1 and shows 2 rows.
        EXPECT_EQ(w.leftPane().tree()->rowCount(), c.files.indexOf(shown) + 1);
        EXPECT_EQ(w.leftPane().tree()->file().name(), shown + QStringLiteral(".plist"));
    }
}

TEST(WindowStartupActivation, LaterActivationsReloadNothing)
{
    WindowHarness h;
    MainWindow& w = *h.window;
    const QString installed = h.macrosFolder() + QStringLiteral("/Macros_LaTeX.plist");
    const QByteArray backup =
        TestSandbox::readFile(h.macrosFolder() + QStringLiteral("/Macros_latex_orig.plist"));
    const int leftRows = w.leftPane().tree()->rowCount();
    const int rightRows = w.rightPane().tree()->rowCount();
    ASSERT_GT(leftRows, 1);

    // After start-up, the installed file is cut to one item and the bundle's file is emptied. Any
    // reload would bring the left tree down to 1 row, which the earlier check rules out as a
    // coincidence.
    TestSandbox::writeFile(installed, WindowHarness::plist({WindowHarness::macro(QStringLiteral("Only"))}));
    TestSandbox::writeFile(h.bundleFolder() + QStringLiteral("/Macros_latex.plist"),
                           WindowHarness::plist({}));
    // Both routes to activation are taken, the direct call and the event, to show that neither
    // reloads.
    w.onFirstActivation();
    QEvent activate(QEvent::WindowActivate);
    QCoreApplication::sendEvent(&w, &activate);
    QCoreApplication::processEvents();

    // A second fill would append another five sources to the chooser.
    EXPECT_EQ(w.sourceChooser()->count(), 5);
    EXPECT_EQ(w.leftPane().tree()->rowCount(), leftRows);
    EXPECT_EQ(w.rightPane().tree()->rowCount(), rightRows);
    // The backup must be byte-for-byte unchanged, that is, not rewritten.
    EXPECT_EQ(TestSandbox::readFile(h.macrosFolder() + QStringLiteral("/Macros_latex_orig.plist")), backup);
}

TEST(WindowStartupActivation, BeforeActivationProgramChangesRunNoHandlerWork)
{
    WindowHarness h(WindowHarness::Options{true, true, true, false});
    MainWindow& w = *h.window;
    ASSERT_FALSE(w.isActivated());
    // Before activation the guard is active and the source chooser is still empty.
    EXPECT_TRUE(w.fieldGuard().isActive());
    EXPECT_EQ(w.sourceChooser()->count(), 0);

    // Each change below would, after activation, trigger handlers: a name or content edit would
    // show a save button or mark an edit pending, and the pick would switch the installed file.
    w.leftPane().nameField()->setText(QStringLiteral("Same"));
    w.leftPane().contentField()->setPlainText(QStringLiteral("typed"));
    w.rightPane().nameField()->setText(QStringLiteral("Other"));
    w.rightPane().contentField()->setPlainText(QStringLiteral("typed"));
    WindowHarness::pick(w.installedChooser(),
                        w.installedChooser()->findText(QStringLiteral("Macros_Context")));

    EXPECT_TRUE(w.leftPane().saveButton()->isHidden());
    EXPECT_TRUE(w.rightPane().saveButton()->isHidden());
    EXPECT_FALSE(w.rightPane().editPending());
    EXPECT_EQ(w.installedName(), QStringLiteral("Macros_latex"));
    // Nothing has been read yet: the tree is empty and holds a null file.
    EXPECT_EQ(w.leftPane().tree()->rowCount(), 0);
    EXPECT_TRUE(w.leftPane().tree()->file().isNull());
    // The text stays as set, so no handler overwrote it.
    EXPECT_EQ(w.leftPane().nameField()->text(), QStringLiteral("Same"));
}

// What waits for the window (the warning about a running TeXShop) runs once, at the first activation, while
// neither side has read its file and the backup is as it was.
TEST(WindowStartupActivation, FilesAboutToBeReadComesOnceBeforeAnyRead)
{
    WindowHarness h(WindowHarness::Options{true, false, true, false});
    MainWindow& w = *h.window;
    const QString backup = h.macrosFolder() + QStringLiteral("/Macros_latex_orig.plist");
    // The backup is made stale, so a later rewrite can be told apart from the original.
    TestSandbox::writeFile(backup, "stale");
    struct Seen {
        bool leftRead;
        bool rightRead;
        QByteArray backup;
    };
    QList<Seen> seen;
    // Each emission records whether each tree's file state is already known and the backup's bytes
    // at that moment.
    QObject::connect(&w, &MainWindow::filesAboutToBeRead, [&] {
        seen.append({w.leftPane().tree()->fileState().isKnown(), w.rightPane().tree()->fileState().isKnown(),
                     TestSandbox::readFile(backup)});
    });

    w.onFirstActivation();
    QEvent activate(QEvent::WindowActivate);
    QCoreApplication::sendEvent(&w, &activate);

    // Exactly one record across the direct call and the event, so the signal fires only once.
    ASSERT_EQ(seen.size(), 1);
    EXPECT_FALSE(seen.first().leftRead);
    EXPECT_FALSE(seen.first().rightRead);
    // The backup is still stale when the signal fires and is replaced afterwards, so the backup
    // write comes after the signal, and both files are read after it as well.
    EXPECT_EQ(seen.first().backup, QByteArray("stale"));
    EXPECT_TRUE(w.leftPane().tree()->fileState().isKnown());
    EXPECT_TRUE(w.rightPane().tree()->fileState().isKnown());
    EXPECT_NE(TestSandbox::readFile(backup), QByteArray("stale"));
}
