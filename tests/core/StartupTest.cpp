/*
 * Tests start-up. Startup::run takes a plister download source, a folder layout and a command
 * runner, and returns an AppContext with the macros folder, the installed macro names, the plister
 * and the diff viewer. It returns nothing when the macros folder is missing. A TestSandbox
 * supplies the folders, records dialog messages and questions, queues yes/no answers and records
 * runner calls, so each test checks both the context and what the user was told. The listing
 * filters of InstalledMacroFiles are tested over many folder contents, and warnWhenTeXShopRuns is
 * tested as a separate call that reads program names from a process folder.
 */
#include "app/Startup.h"
#include "app/InstalledMacroFiles.h"
#include "app/PlisterDownload.h"

#include "support/QtPrinters.h"
#include "support/TestSandbox.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace
{

// Expected texts are compared exactly, so any change of wording in start-up must be made here too.
const QString noPlisterQuestion = QStringLiteral("Program plister not found. Download and install?");
// Expected whenever the listing ends with no macro files, an empty folder included, and not only
// when the folder cannot be read.
const QString listingFailure = QStringLiteral("Bailing out! Shell failure 'ls Macros'");

// Puts a plister in place so that init asks nothing about it.
void installFakePlister(const TestSandbox& sandbox)
{
    // Any file at this path counts as installed; the stub is never run, since the tests that check
    // find no runner calls.
    TestSandbox::writeFile(sandbox.folders().applicationData() + QStringLiteral("/Branwick/plister"),
                           "#!/bin/sh\n");
}

struct ListingCase {
    const char* label;
    QStringList files;
    QStringList folders;
    QStringList expected;
};

// In the first case only Macros_A and Macros_E survive: B ends in a tilde, C holds copy, D holds
// _orig and f starts in lower case. In the prefix case only Macros_ survives: an upper-case
// .PLIST, an upper-case MACROS_, a .bak ending and a missing prefix all fail, while an empty
// middle is accepted.
const ListingCase listingCases[] = {
    {"filters_backups_copies_and_letter_case",
     {QStringLiteral("Macros_A.plist"), QStringLiteral("Macros_B~.plist"),
      QStringLiteral("Macros_C copy.plist"), QStringLiteral("Macros_D_orig.plist"),
      QStringLiteral("Macros_E.plist"), QStringLiteral("macros_f.plist")},
     {},
     {QStringLiteral("Macros_A"), QStringLiteral("Macros_E")}},
    {"removes_every_plist_in_any_case",
     {QStringLiteral("Macros_x.Plist.plist"), QStringLiteral("Macros_y.PLIST.plist")},
     {},
     {QStringLiteral("Macros_x"), QStringLiteral("Macros_y")}},
    // The filters' dots stand for any one character, and they match anywhere in the name.
    {"filter_dots_match_any_character",
     {QStringLiteral("Macros_a~Xplist.plist"), QStringLiteral("Macros_copy-plist.plist"),
      QStringLiteral("Macros_x_orig_plist_y.plist"), QStringLiteral("Macros_~.plist"),
      QStringLiteral("Macros_~b.plist"), QStringLiteral("Macros_Copy.plist"),
      QStringLiteral("Macros__ORIG.plist")},
     {},
     {QStringLiteral("Macros_Copy"), QStringLiteral("Macros__ORIG"), QStringLiteral("Macros_~b")}},
    {"prefix_and_suffix_count_letter_case",
     {QStringLiteral("Macros_Latex.PLIST"), QStringLiteral("MACROS_x.plist"), QStringLiteral("Macros_.plist"),
      QStringLiteral("Macros_z.plist.bak"), QStringLiteral("Other.plist")},
     {},
     {QStringLiteral("Macros_")}},
    {"byte_order_and_blanks",
     {QStringLiteral("Macros_b.plist"), QStringLiteral("Macros_B.plist"), QStringLiteral("Macros_a b.plist"),
      QStringLiteral("Macros_Ä.plist"), QStringLiteral("Macros_Z.plist")},
     {},
     {QStringLiteral("Macros_B"), QStringLiteral("Macros_Z"), QStringLiteral("Macros_a b"),
      QStringLiteral("Macros_b"), QStringLiteral("Macros_Ä")}},
    {"folders_are_not_macro_files",
     {QStringLiteral("Macros_file.plist")},
     {QStringLiteral("Macros_folder.plist")},
     {QStringLiteral("Macros_file")}},
    {"names_with_line_feeds_are_skipped",
     {QStringLiteral("Macros_two\nlines.plist"), QStringLiteral("Macros_one.plist")},
     {},
     {QStringLiteral("Macros_one")}},
    {"empty_folder", {}, {}, {}},
    {"nothing_survives_the_filters",
     {QStringLiteral("Macros_B~.plist"), QStringLiteral("Macros_D_orig.plist"),
      QStringLiteral("macros_f.plist")},
     {QStringLiteral("Macros_dir.plist")},
     {}},
};

class InstalledMacroFilesCases : public ::testing::TestWithParam<ListingCase>
{
};

TEST_P(InstalledMacroFilesCases, ListsTheInstalledMacroFiles)
{
    // Each case gets a fresh sandbox, so files from one case never show in another.
    TestSandbox sandbox;
    const ListingCase& c = GetParam();
    const QString macros = sandbox.macrosFolder();
    for (const QString& name : c.files)
        TestSandbox::writeFile(macros + QStringLiteral("/") + name, "<plist/>");
    for (const QString& name : c.folders)
        ASSERT_TRUE(QDir().mkpath(macros + QStringLiteral("/") + name + QStringLiteral("/inner")));
    // Installing the plister first keeps the download question out of the dialogs, so only the
    // listing outcome shows up there.
    installFakePlister(sandbox);

    const std::optional<AppContext> context =
        Startup::run(PlisterDownload::builtIn(), sandbox.folders(), sandbox.runner);
    ASSERT_TRUE(context);

    // The order is by code unit: in byte_order_and_blanks, B and Z come before a b and b, and Ä
    // comes last.
    EXPECT_EQ(context->installedFiles, c.expected);
    EXPECT_EQ(context->macrosFolder.path(), macros);
    // An empty result also reports the listing failure, so empty_folder and
    // nothing_survives_the_filters both expect that message.
    EXPECT_EQ(sandbox.dialogs.messages, c.expected.isEmpty() ? QStringList{listingFailure} : QStringList{});
    // Listed in-process, and TeXShop looked for in the process folder: no outside program runs.
    EXPECT_TRUE(sandbox.runner.calls.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Listings, InstalledMacroFilesCases, ::testing::ValuesIn(listingCases),
                         [](const ::testing::TestParamInfo<ListingCase>& info) { return info.param.label; });

TEST(Startup, UnreadableMacrosFolderReportsTheListingFailure)
{
    TestSandbox sandbox;
    TestSandbox::writeFile(sandbox.macrosFolder() + QStringLiteral("/Macros_A.plist"), "<plist/>");

    // list is called directly on a folder that does not exist, so the Macros_A file in the real
    // macros folder is not reached. The failure still reaches sandbox.dialogs even though the
    // sandbox is not passed in.
    EXPECT_TRUE(InstalledMacroFiles::list(FileRef(sandbox.root() + QStringLiteral("/nowhere"))).isEmpty());
    EXPECT_EQ(sandbox.dialogs.messages, QStringList{listingFailure});
}

TEST(Startup, FindsTheFoldersAndThePlister)
{
    TestSandbox sandbox;
    TestSandbox::writeFile(sandbox.macrosFolder() + QStringLiteral("/Macros_Latex.plist"), "<plist/>");
    installFakePlister(sandbox);

    const std::optional<AppContext> context =
        Startup::run(PlisterDownload::builtIn(), sandbox.folders(), sandbox.runner);
    ASSERT_TRUE(context);

    EXPECT_TRUE(context->plister.isInstalled());
    // Expected in the Branwick folder under Application Support, the same place installFakePlister
    // writes to.
    EXPECT_EQ(context->plister.path(),
              sandbox.folders().applicationData() + QStringLiteral("/Branwick/plister"));
    EXPECT_TRUE(sandbox.dialogs.questions.isEmpty());
    EXPECT_TRUE(sandbox.dialogs.messages.isEmpty());
    EXPECT_EQ(context->installedFiles, QStringList{QStringLiteral("Macros_Latex")});
}

TEST(Startup, DetectsTheDiffViewerByItsApplicationBundle)
{
    struct Case {
        bool bbedit;
        bool textWrangler;
        QString helper; // below the Applications folder; empty for none
    };
    // Each case creates only the bundle's Contents folder, and the helper file itself is never
    // made. BBEdit is chosen when both bundles exist.
    const Case cases[] = {
        {true, true, QStringLiteral("/BBEdit.app/Contents/Helpers/bbdiff")},
        {true, false, QStringLiteral("/BBEdit.app/Contents/Helpers/bbdiff")},
        {false, true, QStringLiteral("/TextWrangler.app/Contents/Helpers/twdiff")},
        {false, false, QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "BBEdit " << c.bbedit << ", TextWrangler " << c.textWrangler);
        TestSandbox sandbox;
        // Called for its effect of making the macros folder: without one, run returns nothing, as
        // MissingMacrosFolderEndsStartUp shows.
        sandbox.macrosFolder();
        installFakePlister(sandbox);
        const QString apps = sandbox.folders().applications();
        if (c.bbedit)
            QDir().mkpath(apps + QStringLiteral("/BBEdit.app/Contents"));
        if (c.textWrangler)
            QDir().mkpath(apps + QStringLiteral("/TextWrangler.app/Contents"));

        const std::optional<AppContext> context =
            Startup::run(PlisterDownload::builtIn(), sandbox.folders(), sandbox.runner);
        ASSERT_TRUE(context);
        EXPECT_EQ(context->diffViewer.isValid(), !c.helper.isEmpty());
        if (!c.helper.isEmpty()) {
            EXPECT_EQ(context->diffViewer.program(), apps + c.helper);
        }
    }
}

TEST(Startup, DeclinedDownloadShowsNothingMore)
{
    TestSandbox sandbox;
    TestSandbox::writeFile(sandbox.macrosFolder() + QStringLiteral("/Macros_A.plist"), "<plist/>");
    // The one queued answer declines the download question, yet the Branwick folder is still
    // expected to exist afterwards.
    sandbox.dialogs.yesNoAnswers = {false};

    const std::optional<AppContext> context =
        Startup::run(PlisterDownload::builtIn(), sandbox.folders(), sandbox.runner);
    ASSERT_TRUE(context);

    EXPECT_EQ(sandbox.dialogs.questions, QStringList{noPlisterQuestion});
    EXPECT_TRUE(sandbox.dialogs.messages.isEmpty());
    EXPECT_FALSE(context->plister.isInstalled());
    EXPECT_TRUE(context->plister.path().isEmpty());
    EXPECT_TRUE(QFileInfo(sandbox.folders().applicationData() + QStringLiteral("/Branwick")).isDir());
    EXPECT_EQ(context->installedFiles, QStringList{QStringLiteral("Macros_A")});
}

TEST(Startup, WarnsWhenTeXShopRunsWithoutStartingAProgram)
{
    TestSandbox sandbox;
    TestSandbox::writeFile(sandbox.macrosFolder() + QStringLiteral("/Macros_A.plist"), "<plist/>");
    installFakePlister(sandbox);
    const QString processes = sandbox.folders().processes();
    // Each process is a numbered folder holding a comm file whose line is the program name; 4711
    // names TeXShop exactly.
    TestSandbox::writeFile(processes + QStringLiteral("/1/comm"), "init\n");
    TestSandbox::writeFile(processes + QStringLiteral("/4711/comm"), "TeXShop\n");

    // Start-up up to the window does not look: the window asks once it is shown.
    const std::optional<AppContext> context =
        Startup::run(PlisterDownload::builtIn(), sandbox.folders(), sandbox.runner);
    ASSERT_TRUE(context);
    EXPECT_TRUE(sandbox.dialogs.messages.isEmpty());
    EXPECT_EQ(context->installedFiles, QStringList{QStringLiteral("Macros_A")});

    // The warning comes only from this separate call after run, and it only reads the process
    // folder, so the runner stays unused.
    Startup::warnWhenTeXShopRuns(sandbox.folders());
    EXPECT_EQ(sandbox.dialogs.messages,
              QStringList{QStringLiteral("You should quit TeXShop now and restart it after running Branwick\n"
                                         "Press OK after you quit TeXShop")});
    EXPECT_TRUE(sandbox.runner.calls.isEmpty());
}

TEST(Startup, NoTeXShopInTheProcessFolderIsNoWarning)
{
    // A longer name, a lower-case name and a shorter prefix must all fail to match, so only an
    // exact TeXShop name warns.
    for (const char* other : {"TeXShopHelper", "texshop", "TeXSho"}) {
        SCOPED_TRACE(other);
        TestSandbox sandbox;
        TestSandbox::writeFile(sandbox.macrosFolder() + QStringLiteral("/Macros_A.plist"), "<plist/>");
        installFakePlister(sandbox);
        TestSandbox::writeFile(sandbox.folders().processes() + QStringLiteral("/4711/comm"),
                               QByteArray(other) + '\n');

        EXPECT_TRUE(Startup::run(PlisterDownload::builtIn(), sandbox.folders(), sandbox.runner));
        Startup::warnWhenTeXShopRuns(sandbox.folders());
        EXPECT_TRUE(sandbox.dialogs.messages.isEmpty());
    }
}

TEST(Startup, MissingMacrosFolderEndsStartUp)
{
    struct Case {
        const char* label;
        bool fileInItsPlace;
    };
    for (const Case c : {Case{"missing", false}, Case{"a file in its place", true}}) {
        SCOPED_TRACE(c.label);
        TestSandbox sandbox;
        installFakePlister(sandbox);
        if (c.fileInItsPlace)
            TestSandbox::writeFile(sandbox.folders().library() + QStringLiteral("/TeXShop/Macros"),
                                   "not a folder");

        EXPECT_FALSE(Startup::run(PlisterDownload::builtIn(), sandbox.folders(), sandbox.runner));

        // The message gives the folder in its ~/ form rather than the sandbox path, in both cases.
        EXPECT_EQ(sandbox.dialogs.messages,
                  QStringList{QStringLiteral(
                      "Bailing out! Unable to find Macros folder in ~/Library/TeXShop/Macros")});
    }
}

TEST(Startup, ResolvesFolderNamesIgnoringCaseAsTheMacDoes)
{
    TestSandbox sandbox;
    // The folders are written in lower case; run must still find them and report their actual
    // spelling as the macros folder path.
    const QString macros = sandbox.folders().library() + QStringLiteral("/texshop/macros");
    TestSandbox::writeFile(macros + QStringLiteral("/Macros_A.plist"), "<plist/>");
    installFakePlister(sandbox);

    const std::optional<AppContext> context =
        Startup::run(PlisterDownload::builtIn(), sandbox.folders(), sandbox.runner);
    ASSERT_TRUE(context);
    EXPECT_EQ(context->macrosFolder.path(), macros);
    EXPECT_EQ(context->installedFiles, QStringList{QStringLiteral("Macros_A")});
}

TEST(Startup, UncreatableSupportFolderIsReportedAndStartUpGoesOn)
{
    struct Case {
        const char* label;
        QString blocker; // made a plain file, relative to Application Support's parent
    };
    // A file named Application Support, or a file named Branwick inside it, keeps the Branwick
    // folder from being made.
    const Case cases[] = {
        {"Application Support is a file", QStringLiteral("/Application Support")},
        {"Branwick is a file", QStringLiteral("/Application Support/Branwick")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        TestSandbox sandbox;
        TestSandbox::writeFile(sandbox.macrosFolder() + QStringLiteral("/Macros_A.plist"), "<plist/>");
        // The sandbox's Application Support folder is removed first, so each blocker is the only
        // thing at its path.
        QDir(sandbox.folders().applicationData()).removeRecursively();
        TestSandbox::writeFile(sandbox.folders().library() + c.blocker, "in the way");
        sandbox.dialogs.yesNoAnswers = {false};

        const std::optional<AppContext> context =
            Startup::run(PlisterDownload::builtIn(), sandbox.folders(), sandbox.runner);
        ASSERT_TRUE(context);

        // The failure is reported as a message, yet run still asks about the download, returns a
        // context and lists the macros.
        EXPECT_EQ(sandbox.dialogs.messages,
                  QStringList{QStringLiteral(
                      "Unable to create folder Branwick in ~/Library/Application Support. Bailing out!")});
        EXPECT_EQ(sandbox.dialogs.questions, QStringList{noPlisterQuestion});
        EXPECT_FALSE(context->plister.isInstalled());
        EXPECT_EQ(context->installedFiles, QStringList{QStringLiteral("Macros_A")});
    }
}

} // namespace
