/*
 * Checks that the window refuses to show one plist on both sides, however its path is spelled and
 * however it is chosen. Each case pairs a Variant, which builds another path to the installed
 * Macros_LaTeX.plist, with a Way, which chooses that path where it must be refused. sameFileCases
 * crosses the four ways with the four variants, making sixteen cases. After the way runs, the test
 * expects the refusal as the only message, the installed file unchanged on disk, and both sides
 * still on what they showed. A separate test replays a reported sequence that reaches the same
 * refusal from the left side's chooser.
 */
#include "TreeGestures.h"
#include "WindowHarness.h"

#include "browser/MacroTree.h"
#include "ui/MainWindow.h"
#include "ui/SidePane.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>

#include <gtest/gtest.h>

#include <functional>

namespace
{

using W = WindowHarness;

// Row indices in the window's source chooser, passed to pick() below.
enum Source { Bundle = 0, New = 1, TeXShopMacros = 2, Empty = 3, Other = 4 };

// Compared whole: every refusal case expects exactly this text as its only message.
const QString alreadyOpen = QStringLiteral("That plist is already open. Please select again.");

// Another way to write the path of the installed Macros_LaTeX.plist; empty when the file system has none.
struct Variant {
    const char* name;
    // Returns an empty string when the variant cannot be made here, and the test then skips the
    // case.
    std::function<QString(const WindowHarness& h)> path;
};

// A way to choose a file for a side while the other side shows it.
struct Way {
    // Also half of the test name built in PrintTo and the suite's name generator.
    const char* name;
    // Chooses path where it is refused; the harness's left side shows Macros_LaTeX.
    std::function<void(WindowHarness& h, const QString& path)> choose;
};

struct SameFileCase {
    Variant variant;
    Way way;
};

void PrintTo(const SameFileCase& c, std::ostream* os)
{
    *os << c.way.name << "_" << c.variant.name;
}

// The file every variant below leads back to, and the one whose bytes must stay unchanged.
QString installedPath(const WindowHarness& h)
{
    return h.macrosFolder() + QStringLiteral("/Macros_LaTeX.plist");
}

const Variant variants[] = {
    {"SamePath", installedPath},
    {"Link",
     [](const WindowHarness& h) {
         // mkpath makes the Documents folder first so the link can be created; a failed link gives
         // an empty path, so the case is skipped.
         const QString link = h.path(QStringLiteral("Documents/Linked.plist"));
         QDir().mkpath(QFileInfo(link).path());
         return QFile::link(installedPath(h), link) ? link : QString();
     }},
    {"ExtraComponents",
     [](const WindowHarness& h) {
         // The ".." and "." components lead back to the same file only because the macros folder's
         // last component is Macros.
         return h.macrosFolder() + QStringLiteral("/../Macros/./Macros_LaTeX.plist");
     }},
    {"LetterCase",
     [](const WindowHarness& h) {
         // The file answers to this differently cased name only on a case-insensitive file system;
         // elsewhere the empty path skips the case.
         const QString variant = h.macrosFolder() + QStringLiteral("/macros_LATEX.plist");
         return QFileInfo::exists(variant) ? variant : QString();
     }},
};

void pick(WindowHarness& h, int row)
{
    // The source chooser loads the right side; the InstalledChooser way asserts that its path ends
    // up there.
    WindowHarness::pick(h.window->sourceChooser(), row);
}

const Way ways[] = {
    {"OtherPlist",
     [](WindowHarness& h, const QString& path) {
         // The queued answer goes to the open dialog that choosing Other raises.
         h.sandbox.dialogs.openAnswers << path;
         pick(h, Other);
     }},
    {"TeXShopMacros",
     [](WindowHarness& h, const QString& path) {
         h.sandbox.dialogs.openAnswers << path;
         pick(h, TeXShopMacros);
     }},
    {"NewFileForADrop",
     [](WindowHarness& h, const QString& path) {
         // Empty leaves the right side without a file, so dropping the left's row 0 onto it asks
         // for a new file through the save dialog, which gets path.
         pick(h, Empty);
         h.sandbox.dialogs.saveAnswers << path;
         TreeGestures::select(h.window->leftPane().tree(), {0});
         TreeGestures::dragAndDrop(h.window->leftPane().tree(), h.window->rightPane().tree());
     }},
    {"InstalledChooser",
     [](WindowHarness& h, const QString& path) {
         QComboBox* installed = h.window->installedChooser();
         // Moving the left side off Macros_LaTeX first lets the installed LaTeX file open on the
         // right through Other without a refusal.
         WindowHarness::pick(installed, installed->findText(QStringLiteral("Macros_Context")));
         h.sandbox.dialogs.openAnswers << path;
         pick(h, Other);
         // This ASSERT returns only from the lambda; it stops the way before the refused step if
         // the right side did not take the file.
         ASSERT_EQ(h.window->rightPane().tree()->file().path(), path);
         // The refused step: asking the left side for the file the right side now shows.
         WindowHarness::pick(installed, installed->findText(QStringLiteral("Macros_LaTeX")));
     }},
};

// Ways form the outer loop, so cases with the same way come out together.
std::vector<SameFileCase> sameFileCases()
{
    std::vector<SameFileCase> cases;
    for (const Way& way : ways)
        for (const Variant& variant : variants)
            cases.push_back({variant, way});
    return cases;
}

class SameFile : public ::testing::TestWithParam<SameFileCase>
{
};

} // namespace

TEST_P(SameFile, OneFileIsNeverOnBothSides)
{
    const SameFileCase& c = GetParam();
    WindowHarness h(WindowHarness::Options(), WindowHarness::smallInstalled());
    const QString path = c.variant.path(h);
    // Variants that cannot be made on this file system are skipped rather than failed.
    if (path.isEmpty())
        GTEST_SKIP() << "no " << c.variant.name << " variant of a path on this file system";
    // A snapshot of the bytes, so the test can show the refusal wrote nothing to the file.
    const QByteArray before = TestSandbox::readFile(installedPath(h));
    // This way ends with the left side refused rather than the right, so its checks differ below.
    const bool installedWay = QString(c.way.name) == QStringLiteral("InstalledChooser");
    // Drops messages from setup, so only what the choice raised is compared.
    h.sandbox.dialogs.messages.clear();

    c.way.choose(h, path);

    EXPECT_EQ(h.sandbox.dialogs.messages, QStringList{alreadyOpen});
    EXPECT_EQ(TestSandbox::readFile(installedPath(h)), before);
    const MacroTree* left = h.window->leftPane().tree();
    const MacroTree* right = h.window->rightPane().tree();
    if (installedWay) {
        // The left side and its chooser stay on the file they showed.
        EXPECT_EQ(h.window->installedChooser()->currentText(), QStringLiteral("Macros_Context"));
        EXPECT_EQ(h.window->installedName(), QStringLiteral("Macros_Context"));
        EXPECT_EQ(left->file().name(), QStringLiteral("Macros_Context.plist"));
        EXPECT_EQ(left->rowText(0), QStringLiteral("Context macro"));
    } else {
        // For the other three ways the right side is left with no file and no rows.
        EXPECT_TRUE(right->file().isNull()) << right->file().path().toStdString();
        EXPECT_EQ(right->rowCount(), 0);
        EXPECT_EQ(left->file().path(), installedPath(h));
    }
}

INSTANTIATE_TEST_SUITE_P(Ways, SameFile, ::testing::ValuesIn(sameFileCases()), [](const auto& info) {
    return std::string(info.param.way.name) + "_" + info.param.variant.name;
});

// The report: ConTeXt on the left, "Other plist" the installed LaTeX file, then LaTeX on the left.
TEST(SameFileReport, ChoosingTheRightSidesFileOnTheLeftIsRefused)
{
    WindowHarness h;
    QComboBox* installed = h.window->installedChooser();
    WindowHarness::pick(installed, installed->findText(QStringLiteral("Macros_Context")));
    h.sandbox.dialogs.openAnswers << installedPath(h);
    pick(h, Other);
    // The first opening must pass silently, or the refusal checked later would prove nothing.
    ASSERT_TRUE(h.sandbox.dialogs.messages.isEmpty()) << h.sandbox.dialogs.messages.join('|').toStdString();
    // The right side's first two rows, kept to show that the refused choice did not reload it.
    const QStringList rightRows = {h.window->rightPane().tree()->rowText(0),
                                   h.window->rightPane().tree()->rowText(1)};

    // Choosing Macros_LaTeX on the left, while the right side shows that same file, is the step
    // that must be refused.
    WindowHarness::pick(installed, installed->findText(QStringLiteral("Macros_LaTeX")));

    EXPECT_EQ(h.sandbox.dialogs.messages, QStringList{alreadyOpen});
    EXPECT_EQ(installed->currentText(), QStringLiteral("Macros_Context"));
    EXPECT_EQ(h.window->leftPane().tree()->file().name(), QStringLiteral("Macros_Context.plist"));
    EXPECT_EQ(h.window->rightPane().tree()->file().path(), installedPath(h));
    EXPECT_EQ(
        (QStringList{h.window->rightPane().tree()->rowText(0), h.window->rightPane().tree()->rowText(1)}),
        rightRows);
}
