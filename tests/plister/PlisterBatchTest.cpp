/*
 * Checks the plister batch verb against running the same commands one at a time. A Scene holds two
 * plist files and a symbolic link in a scratch folder. randomLists builds random trees, layouts
 * and commands through PlistModel and RandomCommands. expectBatchMatchesSeparateRuns writes those
 * commands as JSON lines, runs them both ways and compares the bytes, the models and the folder
 * listings. The failure tests place a bad command at every position of a list, then require an
 * exact two-line report and unchanged files. Further tests cover escapes and awkward names,
 * standard input, an empty batch and the version line.
 */
#include "PlisterBatch.h"
#include "PlistModel.h"
#include "PlisterRun.h"
#include "RandomCommands.h"

#include "editing/PlisterCommands.h"
#include "support/TestSandbox.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QTemporaryDir>

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <random>

namespace
{

using Value = PlistModel::Value;

// Memory-backed storage when there is some: the model tests start over a thousand runs, each flushing.
QString scratchParent()
{
    // The folder is used only when it is both a directory and writable; otherwise the system
    // temporary path is used. QTemporaryDir fills in the XXXXXX part of the template.
    const QString shm = QStringLiteral("/dev/shm");
    const bool useShm = QFileInfo(shm).isDir() && QFileInfo(shm).isWritable();
    return (useShm ? shm : QDir::tempPath()) + QStringLiteral("/plister-batch-XXXXXX");
}

// Two plist files a.plist and b.plist in a folder, and alias.plist, a symbolic link to a.plist.
class Scene
{
public:
    // mkpath must run before the writes so that the files have a folder. The link is made after
    // a.plist exists, which gives commands two paths to the same file ({A} and {A2}).
    Scene(const QString& folder, const QByteArray& a, const QByteArray& b) : m_folder(folder)
    {
        QDir().mkpath(folder);
        TestSandbox::writeFile(file("a.plist"), a);
        TestSandbox::writeFile(file("b.plist"), b);
        QFile::link(file("a.plist"), file("alias.plist"));
    }

    QString file(const QString& name) const { return m_folder + QLatin1Char('/') + name; }

    // command with its file placeholders replaced by this scene's paths.
    QStringList resolved(QStringList command) const
    {
        // Only an argument that equals a whole placeholder is replaced; a placeholder inside a
        // longer string stays as written. {MISSING} names a file that is never created.
        for (QString& arg : command) {
            if (arg == QLatin1String("{A}"))
                arg = file("a.plist");
            else if (arg == QLatin1String("{A2}"))
                arg = file("alias.plist");
            else if (arg == QLatin1String("{B}"))
                arg = file("b.plist");
            else if (arg == QLatin1String("{MISSING}"))
                arg = file("missing.plist");
        }
        return command;
    }

    QByteArray a() const { return TestSandbox::readFile(file("a.plist")); }
    QByteArray b() const { return TestSandbox::readFile(file("b.plist")); }
    QStringList entries() const
    {
        // Hidden and system entries are listed too, so a leftover temporary file of any name
        // changes the list.
        return QDir(m_folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot |
                                        QDir::System);
    }

private:
    QString m_folder;
};

ino_t inodeOf(const QString& path)
{
    struct stat info {
    };
    // When stat fails, the failure is recorded and the zero-initialised st_ino is returned. An
    // unchanged inode shows that a file was not replaced.
    EXPECT_EQ(::stat(QFile::encodeName(path).constData(), &info), 0) << path.toStdString();
    return info.st_ino;
}

// The batch line of command, made by Qt's own JSON writer as Branwick would make it.
QByteArray jsonLine(const QStringList& command)
{
    // The trailing newline lets lines be appended one after another, one command per line.
    return QJsonDocument(QJsonArray::fromStringList(command)).toJson(QJsonDocument::Compact) + '\n';
}

PlisterRun::Outcome runBatch(const QString& listFile, const QByteArray& text)
{
    // Each call overwrites the list file left by the previous call.
    TestSandbox::writeFile(listFile, text);
    return PlisterRun::process({QStringLiteral("batch"), listFile});
}

Value readTree(const QString& path)
{
    QString error;
    const auto tree = PlistReference::read(path, &error);
    // When the file cannot be read, the reason is reported and an empty Value is returned, so
    // later comparisons fail instead of crashing.
    EXPECT_TRUE(tree.has_value()) << path.toStdString() << ": " << error.toStdString();
    return tree.value_or(Value{});
}

// Runs commands in one batch in one scene and one by one as separate runs in another, from the same files;
// the files must end byte-identical, and as the models say.
void expectBatchMatchesSeparateRuns(const QString& parent, const QByteArray& a, const QByteArray& b,
                                    const QList<QStringList>& commands, const Value& modelA,
                                    const Value& modelB)
{
    // Both scenes start from the same bytes in sibling folders. Each scene resolves placeholders
    // to its own paths, so the two runs never touch each other's files.
    const Scene batch(parent + "/batch", a, b);
    const Scene separate(parent + "/separate", a, b);
    QByteArray list;
    for (const QStringList& command : commands)
        list += jsonLine(batch.resolved(command));
    const PlisterRun::Outcome batched = runBatch(parent + "/commands.txt", list);
    ASSERT_TRUE(batched.ok) << batched.output.toStdString() << list.toStdString();
    // A successful batch must print nothing.
    ASSERT_EQ(batched.output, QString());
    for (const QStringList& command : commands) {
        const PlisterRun::Outcome outcome = PlisterRun::process(separate.resolved(command));
        ASSERT_TRUE(outcome.ok) << outcome.output.toStdString();
    }
    // Compared as booleans: the files are long, the command list says what happened.
    EXPECT_TRUE(batch.a() == separate.a()) << list.toStdString();
    EXPECT_TRUE(batch.b() == separate.b()) << list.toStdString();
    // Bytes are compared between the two runs, but trees are compared with the model only after
    // sortedKeys, so key order in the written file does not matter.
    EXPECT_TRUE(PlistModel::sortedKeys(readTree(batch.file("a.plist"))) == PlistModel::sortedKeys(modelA))
        << list.toStdString();
    EXPECT_TRUE(PlistModel::sortedKeys(readTree(batch.file("b.plist"))) == PlistModel::sortedKeys(modelB))
        << list.toStdString();
    EXPECT_EQ(batch.entries(), separate.entries()) << "no temporary file is left behind";
}

// Two files and count random commands over them, each file's tree as the commands leave it.
struct RandomLists {
    Value modelA;
    Value modelB;
    QByteArray a;
    QByteArray b;
    QList<QStringList> commands;
};

// Random files, or TeXShop's file at fixedA as the first one, and count commands over them.
RandomLists randomLists(std::mt19937& random, int count, const QString& fixedA = QString())
{
    RandomLists lists;
    // With fixedA, the first tree and its bytes come from that file as it stands. Otherwise a
    // random tree is written in a random layout. The engine is drawn from in a fixed order, so
    // reordering these lines changes every seeded case.
    lists.modelA = fixedA.isEmpty() ? PlistModel::randomTree(random) : readTree(fixedA);
    lists.modelB = PlistModel::randomTree(random);
    lists.a =
        fixedA.isEmpty() ? PlistModel::randomLayout(lists.modelA, random) : TestSandbox::readFile(fixedA);
    lists.b = PlistModel::randomLayout(lists.modelB, random);
    RandomCommands generator(lists.modelA, lists.modelB, random);
    for (int i = 0; i < count; ++i)
        lists.commands.append(generator.next());
    return lists;
}

void expectBatchMatchesSeparateRuns(const RandomLists& lists)
{
    // The directory and both scenes in it are removed when parent goes out of scope at the end of
    // each seed.
    QTemporaryDir parent(scratchParent());
    ASSERT_TRUE(parent.isValid());
    expectBatchMatchesSeparateRuns(parent.path(), lists.a, lists.b, lists.commands, lists.modelA,
                                   lists.modelB);
}

TEST(PlisterBatchModelTest, RandomListsOnGeneratedFilesMatchSeparateRuns)
{
    // Before randomLists runs, the command count (1 to 10) is drawn from the same engine. The loop
    // stops at the first failing seed, so the output shows only that seed's trace.
    for (unsigned seed = 1; seed <= 200; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        std::mt19937 random(seed);
        expectBatchMatchesSeparateRuns(
            randomLists(random, std::uniform_int_distribution<int>(1, 10)(random)));
        if (::testing::Test::HasFatalFailure() || ::testing::Test::HasNonfatalFailure())
            return;
    }
}

TEST(PlisterBatchModelTest, RandomListsOnTeXShopsFileMatchSeparateRuns)
{
    // Seeds 1001 to 1020 are used, so these lists differ from the generated-file test. Each list
    // holds 12 commands with TeXShop's file as a.plist.
    SKIP_WITHOUT_TEXSHOP_FILES();
    const QString fixture = TestSandbox::fixture(QStringLiteral("Macros_Latex.plist"));
    for (unsigned seed = 1; seed <= 20; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        std::mt19937 random(1000 + seed);
        expectBatchMatchesSeparateRuns(randomLists(random, 12, fixture));
        if (::testing::Test::HasFatalFailure() || ::testing::Test::HasNonfatalFailure())
            return;
    }
}

// A command that fails wherever it stands in a list; raw lines are sent as written, not as JSON.
struct FailingCommand {
    const char* name;
    QStringList args;
    // When not null, this is sent as written in place of args, which are then ignored.
    const char* rawLine;
};

// Each entry fails on its own: an index past the end, a string set over an array, the top level
// copied into itself through the alias, a missing source file, an unknown verb, too few arguments,
// an unclosed array and an empty line.
const FailingCommand failingCommands[] = {
    {"IndexOutOfRange", {"remove", "{A}", "/submenu/999"}, nullptr},
    {"SetOverArray", {"set", "string", "x y", "{B}", "/submenu"}, nullptr},
    {"CopyTopIntoItself", {"insert", "", "copy", "{A}", "/", "{A2}", "/submenu/"}, nullptr},
    {"MissingFile", {"insert", "0", "copy", "{A}", "/submenu/0", "{MISSING}", "/submenu/"}, nullptr},
    {"UnknownVerb", {"rename", "{A}", "/submenu/0"}, nullptr},
    {"WrongArgumentCount", {"remove", "{A}"}, nullptr},
    {"MalformedLine", {}, "[\"remove\", \"/x.plist\""},
    {"EmptyLine", {}, ""},
};

class PlisterBatchFailureTest : public ::testing::TestWithParam<FailingCommand>
{
};

// The commands before the failing one change both files; none of it reaches the disk.
TEST_P(PlisterBatchFailureTest, FailureAtAnyPositionLeavesEveryFileAlone)
{
    const FailingCommand& failing = GetParam();
    const QString tool = QStringLiteral(BRANWICK_PLISTER_TOOL);
    std::mt19937 random(7);
    // The fixed seed gives the same six commands for every failing entry, so only the failing
    // command differs between the instances.
    const RandomLists lists = randomLists(random, 6);
    const QList<QStringList>& commands = lists.commands;

    QTemporaryDir parent(scratchParent());
    ASSERT_TRUE(parent.isValid());
    const Scene scene(parent.path() + "/files", lists.a, lists.b);
    const QStringList entries = scene.entries();
    // position runs from 0 to 6, so the failing line goes before each of the six commands and once
    // after the last: seven lists, each of seven lines. At i equal to position the failing line is
    // emitted before command i. At i equal to six only the failing line can be emitted.
    for (int position = 0; position <= commands.size(); ++position) {
        SCOPED_TRACE("failing command at position " + std::to_string(position + 1));
        QByteArray list;
        // This is the expected second line of the report: the raw line as written, or, for JSON
        // entries, the resolved command in plister's display form.
        QString display = QString::fromUtf8(failing.rawLine ? failing.rawLine : "");
        for (int i = 0; i <= commands.size(); ++i) {
            if (i == position && failing.rawLine) {
                list += QByteArray(failing.rawLine) + '\n';
            } else if (i == position) {
                list += jsonLine(scene.resolved(failing.args));
                display = PlisterCommands::displayForm(tool, scene.resolved(failing.args));
            }
            if (i < commands.size())
                list += jsonLine(scene.resolved(commands[i]));
        }
        const PlisterRun::Outcome outcome = runBatch(parent.path() + "/commands.txt", list);

        EXPECT_FALSE(outcome.ok);
        // The report's first line is this head followed by a reason, with a 1-based command
        // number. For example, position 0 gives "command 1 failed: ". lineEnd beyond the head
        // proves that the reason is not empty. Everything after the first newline must be exactly
        // the display line.
        const QString head = QStringLiteral("plister: command %1 failed: ").arg(position + 1);
        EXPECT_TRUE(outcome.output.startsWith(head)) << outcome.output.toStdString();
        const int lineEnd = outcome.output.indexOf(QLatin1Char('\n'));
        EXPECT_GT(lineEnd, head.size()) << "a reason follows: " << outcome.output.toStdString();
        EXPECT_EQ(outcome.output.mid(lineEnd + 1), display + QLatin1Char('\n'));
        // The commands before the failing one change both files, yet the bytes and the folder
        // entries must match the start.
        EXPECT_TRUE(scene.a() == lists.a);
        EXPECT_TRUE(scene.b() == lists.b);
        EXPECT_EQ(scene.entries(), entries);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, PlisterBatchFailureTest, ::testing::ValuesIn(failingCommands),
                         [](const auto& info) { return std::string(info.param.name); });

// Lines written by hand with every JSON escape, beside raw UTF-8, in files whose names need quoting.
TEST(PlisterBatchTest, QuotedNamesContentsAndPathsArriveExactly)
{
    QTemporaryDir parent;
    ASSERT_TRUE(parent.isValid());
    // The folder name holds double quotes, a backslash, spaces, apostrophes and a non-ASCII
    // letter; the file name adds a space and a dollar sign.
    const QString folder = parent.filePath(QStringLiteral("a \"quoted\" folder\\ with 'spaces' é"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString file = folder + QStringLiteral("/Macros $x.plist");
    ASSERT_TRUE(QFile::copy(TestSandbox::sample("installed/Macros_LaTeX.plist"), file));
    const int topLevel = PlistReference::count(readTree(file)).topLevel;
    // The copy may keep the sample's read-only mode; owner read and write makes it editable.
    QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner);
    // Compact JSON of a one-element array is ["..."]. Dropping the first and last bytes leaves the
    // escaped path with its quotes, ready to splice into hand-written lines. The third line strips
    // the quotes too and supplies its own.
    QByteArray jsonFile = QJsonDocument(QJsonArray{file}).toJson(QJsonDocument::Compact);
    jsonFile = jsonFile.mid(1, jsonFile.size() - 2);

    const QByteArray list =
        "[\"set\", \"string\", \"tab\\there \\\"q\\\" back\\\\slash\\nnext\\r\\nline \\u00e9\\u00E9 "
        "\\ud83d\\ude00 \\/ end\", " +
        jsonFile +
        ", \"/submenu/6/submenu/0/content\"]\n"
        "  [ \"set\" , \"string\" , \"  name with  spaces, 'quotes' \\\"and\\\" ≠ 漢字 \\\\\\\\ \" , " +
        jsonFile +
        " , \"/submenu/6/submenu/0/name\" ]  \r\n"
        "[\"insert\",\"a \\\"key\\\"\\twith\\\\ tab\",\"string\",\"\",\"" +
        jsonFile.mid(1, jsonFile.size() - 2) + "\",\"/submenu/6/submenu/0\"]";
    const PlisterRun::Outcome outcome = runBatch(parent.filePath("commands.txt"), list);
    ASSERT_TRUE(outcome.ok) << outcome.output.toStdString();

    Value tree = readTree(file);
    // An unchanged top-level count shows that the edits stayed inside the item.
    ASSERT_EQ(PlistReference::count(tree).topLevel, topLevel);
    // Item {6, 0} is /submenu/6/submenu/0, the target of all three lines.
    Value& item = PlistModel::item(tree, {6, 0});
    ASSERT_NE(PlistModel::find(item, "content"), nullptr);
    EXPECT_EQ(PlistModel::find(item, "content")->text,
              QStringLiteral("tab\there \"q\" back\\slash\nnext\r\nline éé 😀 / end"));
    EXPECT_EQ(PlistModel::find(item, "name")->text,
              QStringLiteral("  name with  spaces, 'quotes' \"and\" ≠ 漢字 \\\\ "));
    ASSERT_NE(PlistModel::find(item, "a \"key\"\twith\\ tab"), nullptr);
}

TEST(PlisterBatchTest, ReadsStandardInput)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const Scene scene(dir.path(),
                      TestSandbox::readFile(TestSandbox::sample("installed/Macros_ConTeXt.plist")),
                      TestSandbox::readFile(TestSandbox::sample("installed/Macros_LaTeX.plist")));
    const ino_t untouched = inodeOf(scene.file("b.plist"));
    QProcess tool;
    // Merged channels make readAll return standard error as well, so the empty check below means
    // no output at all.
    tool.setProcessChannelMode(QProcess::MergedChannels);
    // The list file "-" makes the batch read its commands from standard input.
    tool.start(QStringLiteral(BRANWICK_PLISTER_TOOL), {QStringLiteral("batch"), QStringLiteral("-")});
    tool.write(jsonLine(scene.resolved({"insert", "0", "copy", "{B}", "/submenu/1", "{A}", "/submenu/"})) +
               jsonLine(scene.resolved({"set", "string", "Copied", "{A2}", "/submenu/0/name"})) +
               jsonLine({"end"}));
    tool.closeWriteChannel();
    ASSERT_TRUE(tool.waitForFinished(-1));
    EXPECT_EQ(tool.exitCode(), 0);
    EXPECT_EQ(tool.readAll(), QByteArray());

    Value a = readTree(scene.file("a.plist"));
    Value b = readTree(scene.file("b.plist"));
    // The expected item is b's item 1 with its name replaced, because the second command renamed
    // a's new item 0 through alias.plist.
    Value copied = PlistModel::item(b, {1});
    PlistModel::setKey(copied, "name", PlistModel::string("Copied"));
    EXPECT_TRUE(PlistModel::item(a, {0}) == copied);
    // b.plist served only as a copy source.
    EXPECT_EQ(inodeOf(scene.file("b.plist")), untouched) << "a file only read is not rewritten";
    // Writing through the alias must leave the link a link, not replace it with a regular file.
    EXPECT_TRUE(QFileInfo(scene.file("alias.plist")).isSymLink());
}

TEST(PlisterBatchTest, EmptyBatchChangesNothing)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // An empty list file must succeed and print nothing.
    const PlisterRun::Outcome outcome = runBatch(dir.filePath("commands.txt"), QByteArray());
    EXPECT_TRUE(outcome.ok);
    EXPECT_EQ(outcome.output, QString());
}

TEST(PlisterBatchTest, VersionLineNamesBatching)
{
    QProcess tool;
    tool.start(QStringLiteral(BRANWICK_PLISTER_TOOL), {QStringLiteral("--version")});
    ASSERT_TRUE(tool.waitForFinished(-1));
    EXPECT_EQ(tool.exitCode(), 0);
    // The exact feature list after the version is checked, so any change to the tool's feature
    // words must be made here too.
    EXPECT_EQ(tool.readAllStandardOutput(), QByteArray("plister (Branwick) 0.3 batch if-sha256 end lock\n"));
    EXPECT_EQ(tool.readAllStandardError(), QByteArray());
}

} // namespace
