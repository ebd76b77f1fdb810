/*
 * Checks three ways plister guards what it writes. One suite takes each byte string of a table and
 * writes it as a set value, an inserted value or an inserted key, run in process, as the tool or
 * in a batch, 180 combinations; ones an XML 1.0 file cannot hold must be refused with the file
 * untouched and no file left behind, the others read back unchanged. A second suite runs the
 * shared encoded macro file table and expects each file either refused with the table's reason or
 * rewritten as UTF-8 with the same item name. A third gives files plister reads but must not
 * rewrite and expects a refusal both alone and in a batch, with neither file changed.
 */
#include "PlistModel.h"
#include "PlisterBatch.h"
#include "PlisterCommand.h"
#include "PlisterRun.h"

#include "model/MacroPlistCheck.h"
#include "model/PlistTextDecoder.h"
#include "support/EncodedMacroFile.h"
#include "support/TestSandbox.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace
{

using Value = PlistModel::Value;

// One item, an empty dict at /submenu/0, which the value tests write into.
const QByteArray smallPlist = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                              "<plist version=\"1.0\">\n<dict>\n\t<key>name</key>\n\t<string>old</string>\n"
                              "\t<key>submenu</key>\n\t<array>\n\t\t<dict/>\n\t</array>\n</dict>\n</plist>\n";

// Returns nullopt after recording a test failure that carries the reader's error text.
std::optional<Value> readTree(const QString& path)
{
    QString error;
    auto tree = PlistReference::read(path, &error);
    EXPECT_TRUE(tree.has_value()) << path.toStdString() << ": " << error.toStdString();
    return tree;
}

QStringList entries(const QTemporaryDir& dir)
{
    // Hidden entries are counted so leftover dot-prefixed files show up.
    return QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
}

// A key or value in bytes, and whether an XML 1.0 file can hold it.
struct ValueCase {
    const char* name;
    // Raw bytes in a std::string, since many cases are not valid UTF-8 and a QString could not
    // hold them as they are.
    std::string bytes;
    // Whether plister must accept the bytes.
    bool valid;
};

// The literals are split after a hex escape because C++ would otherwise read the following letters
// as hex digits of the same escape: "\x01b" is one character, not two.
const ValueCase valueCases[] = {
    {"ControlCharacters",
     "a\x01"
     "b\x0c"
     "c",
     false},
    {"Escape", "\x1b[0m", false},
    {"InvalidByte",
     "a\xff"
     "b",
     false},
    {"LoneContinuationByte", "a\x80", false},
    {"TruncatedSequence", "caf\xc3", false},
    {"OverlongSlash", "\xc0\xaf", false},
    {"OverlongThreeBytes", "\xe0\x80\xaf", false},
    {"HighSurrogate", "\xed\xa0\x80", false},
    {"LowSurrogate", "x\xed\xbf\xbf", false},
    {"Ufffe", "\xef\xbf\xbe", false},
    {"Uffff", "\xef\xbf\xbf", false},
    {"BeyondUnicode", "\xf4\x90\x80\x80", false},
    {"TabLineFeedReturn", "\t\n\r", true},
    {"Delete", "\x7f", true},
    {"NextLine", "\xc2\x85", true},
    {"ReplacementCharacter", "\xef\xbf\xbd", true},
    {"LastBeforeSurrogates", "\xed\x9f\xbf", true},
    {"FirstAfterSurrogates", "\xee\x80\x80", true},
    {"Emoji", "\xf0\x9f\x98\x80", true},
    {"LastCodePoint", "\xf4\x8f\xbf\xbd", true},
};

// What the bytes become: a string value replacing a name, a new name value, or a new key holding
// x.
enum class Written { SetValue, InsertValue, InsertKey };
// How the command reaches plister: a direct PlisterCommand call, the tool, or the tool's batch
// reading a command file.
enum class Run { InProcess, Process, Batch };

class PlisterValueValidityTest : public ::testing::TestWithParam<std::tuple<ValueCase, Written, Run>>
{
};

TEST_P(PlisterValueValidityTest, RefusesWhatXmlCannotHold)
{
    const auto& [value, written, run] = GetParam();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = TestSandbox::writeFile(dir.filePath("values.plist"), smallPlist);
    const std::string path = file.toStdString();
    std::vector<std::string> args;
    switch (written) {
    case Written::SetValue:
        args = {"set", "string", value.bytes, path, "/submenu/0/name"};
        break;
    case Written::InsertValue:
        args = {"insert", "name", "string", value.bytes, path, "/submenu/0"};
        break;
    case Written::InsertKey:
        // Here the bytes are the key and the value is the plain x.
        args = {"insert", value.bytes, "string", "x", path, "/submenu/0"};
        break;
    }
    PlisterRun::Outcome outcome;
    if (run == Run::InProcess) {
        const PlisterCommand::Result result = PlisterCommand::run(args);
        // status is left at its default; only ok and the error text are compared.
        outcome = {result.ok, QString::fromStdString(result.error)};
    } else if (run == Run::Process) {
        // The raw-bytes overload, because QProcess would have to pass the bytes through QString.
        outcome = PlisterRun::process(args);
    } else {
        // The command file sits in the same folder, so a refused batch leaves two entries there
        // instead of one.
        const QString list = dir.filePath("commands.txt");
        TestSandbox::writeFile(list, QByteArray::fromStdString(PlisterBatch::formatLine(args)));
        outcome = PlisterRun::process(QStringList{"batch", list});
    }

    if (!value.valid) {
        EXPECT_FALSE(outcome.ok);
        EXPECT_TRUE(
            outcome.output.contains(written == Written::InsertKey ? "the key holds" : "the value holds"))
            << outcome.output.toStdString();
        // Either word is enough, so the reason may be given in terms of XML or of UTF-8.
        EXPECT_TRUE(outcome.output.contains("XML") || outcome.output.contains("UTF-8"))
            << outcome.output.toStdString();
        EXPECT_EQ(TestSandbox::readFile(file), smallPlist);
        // One entry for the plist, plus the command file for a batch; any temporary file left by
        // an aborted write would raise the count.
        EXPECT_EQ(entries(dir).size(), run == Run::Batch ? 2 : 1) << "no file is left behind";
        return;
    }
    ASSERT_TRUE(outcome.ok) << outcome.output.toStdString();
    const auto tree = readTree(file);
    ASSERT_TRUE(tree.has_value());
    Value root = *tree;
    Value& item = PlistModel::item(root, {0});
    // Every valid case is valid UTF-8, so this decoding is the text plister should have stored.
    const QString text = QString::fromStdString(value.bytes);
    const Value* stored =
        PlistModel::find(item, written == Written::InsertKey ? text : QStringLiteral("name"));
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->text, written == Written::InsertKey ? QStringLiteral("x") : text);
}

std::string valueCaseName(const ::testing::TestParamInfo<std::tuple<ValueCase, Written, Run>>& info)
{
    // Indexed by enum value, so these arrays must follow the order of Written and Run.
    static const char* const writtenNames[] = {"SetValue", "InsertValue", "InsertKey"};
    static const char* const runNames[] = {"InProcess", "Process", "Batch"};
    return std::string(std::get<0>(info.param).name) + "_" +
           writtenNames[static_cast<int>(std::get<1>(info.param))] + "_" +
           runNames[static_cast<int>(std::get<2>(info.param))];
}

// Combine gives the cross product: 20 value cases, 3 ways of writing and 3 ways of running.
INSTANTIATE_TEST_SUITE_P(Table, PlisterValueValidityTest,
                         ::testing::Combine(::testing::ValuesIn(valueCases),
                                            ::testing::Values(Written::SetValue, Written::InsertValue,
                                                              Written::InsertKey),
                                            ::testing::Values(Run::InProcess, Run::Process, Run::Batch)),
                         valueCaseName);

QByteArray withText(const QByteArray& declaration, const QByteArray& text)
{
    // The declaration comes first, then a minimal plist whose name string holds text's raw bytes;
    // withText("<?xml version=\"1.0\"?>", "x") gives a name of x and an empty submenu.
    return declaration + "\n<plist version=\"1.0\"><dict><key>name</key><string>" + text +
           "</string><key>submenu</key><array/></dict></plist>\n";
}

// The table Branwick's reader is held to as well (EncodedMacroFileTest): plister reads exactly the files
// Branwick reads, as the same text, and refuses the others for the same reason.
class PlisterEncodingTest : public ::testing::TestWithParam<EncodedMacroFile>
{
};

TEST_P(PlisterEncodingTest, RewritesInUtf8WithTheSameTextOrRefuses)
{
    const EncodedMacroFile& encoded = GetParam();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = TestSandbox::writeFile(dir.filePath("encoded.plist"), encoded.bytes);

    // The new value is non-ASCII, so its bytes in the rewritten file show the encoding used.
    const PlisterRun::Outcome outcome = PlisterRun::process({"set", "string", "é", file, "/other"});
    // A table entry with a refusal text is one plister must refuse; without one, it must rewrite
    // the file.
    if (encoded.refusal) {
        EXPECT_FALSE(outcome.ok);
        EXPECT_TRUE(outcome.output.contains(QString::fromUtf8(encoded.refusal)))
            << outcome.output.toStdString();
        // A refused file keeps every byte.
        EXPECT_EQ(TestSandbox::readFile(file), encoded.bytes);
        return;
    }
    ASSERT_TRUE(outcome.ok) << outcome.output.toStdString();

    // Written as UTF-8, and saying so: a declaration, kept when the file had one, names UTF-8, the encoding
    // of the bytes, which TeXShop and Branwick read.
    const QByteArray written = TestSandbox::readFile(file);
    // Decoded in place so the test for a leading declaration sees text rather than bytes in
    // another encoding; the assertion requires the decoder to find nothing in a file plister
    // accepted.
    std::string original = encoded.bytes.toStdString();
    ASSERT_FALSE(PlistTextDecoder::decodeInPlace(original).found());
    // A declaration is written only when the file had one, and then it must name UTF-8.
    if (original.rfind("<?xml", 0) == 0)
        EXPECT_TRUE(written.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"))
            << written.toStdString();
    else
        EXPECT_FALSE(written.contains("<?xml")) << written.toStdString();
    // The rewritten bytes must pass the same macro plist check plister runs itself.
    const MacroPlistCheck::Result check = MacroPlistCheck::checkFile(written.toStdString());
    EXPECT_TRUE(check) << check.message();
    auto tree = readTree(file);
    ASSERT_TRUE(tree.has_value());
    // The item's name must survive the rewrite as the same text the table expects.
    EXPECT_EQ(PlistModel::at(*tree, QStringLiteral("/submenu/0/name")).text, encoded.itemName);
    ASSERT_NE(PlistModel::find(*tree, "other"), nullptr);
    EXPECT_EQ(PlistModel::find(*tree, "other")->text, QStringLiteral("é"));
}

INSTANTIATE_TEST_SUITE_P(Table, PlisterEncodingTest, ::testing::ValuesIn(EncodedMacroFile::table()),
                         [](const auto& info) { return EncodedMacroFile::label(info.param); });

// A file plister reads but must not rewrite, a part of the reason it gives, and the path of a string
// plister sets in it.
struct UnwritableCase {
    const char* name;
    QByteArray bytes;
    // A part of the output, checked with contains.
    const char* reason;
    // ArrayInsidePlist overrides this with /0 because its top element is an array.
    const char* path = "/other";
};

const UnwritableCase unwritableCases[] = {
    {"OtherEncoding", withText("<?xml version=\"1.0\" encoding=\"Shift_JIS\"?>", "\x82\xa0"), "Shift_JIS"},
    {"MacRoman", withText("<?xml version=\"1.0\" encoding=\"macintosh\"?>", "caf\x8e"), "macintosh"},
    {"AsciiWithHighByte", withText("<?xml version=\"1.0\" encoding=\"US-ASCII\"?>", "caf\xe9"), "US-ASCII"},
    {"DeclaredUtf16ButBytes", withText("<?xml version=\"1.0\" encoding=\"UTF-16\"?>", "x"), "UTF-16"},
    {"Utf32", QByteArray("\xFF\xFE\x00\x00<\x00\x00\x00", 8), "UTF-32"},
    {"Utf16LoneSurrogate",
     utf16(QStringLiteral("<plist><dict><key>a</key><string>") + QChar(0xD800) +
               QStringLiteral("</string></dict></plist>"),
           false, true),
     "surrogate"},
    {"Utf16OddLength", utf16(QStringLiteral("<plist><dict/></plist>"), true, true) + "x", "odd"},
    {"CharacterReferenceToControl", withText("<?xml version=\"1.0\"?>", "x&#1;y"), "U+0001"},
    {"CharacterReferenceToFffe", withText("<?xml version=\"1.0\"?>", "&#xFFFE;"), "U+FFFE"},
    {"CharacterReferenceToSurrogate", withText("<?xml version=\"1.0\"?>", "&#xD800;"), "surrogate"},
    {"InvalidUtf8", withText("<?xml version=\"1.0\" encoding=\"UTF-8\"?>", "caf\xe9"), "UTF-8"},
    {"RawControlCharacter", withText("<?xml version=\"1.0\"?>", "a\x0b"), "U+000B"},
    {"ArrayInsidePlist", "<plist version=\"1.0\"><array><string>x</string></array></plist>\n", "<array>",
     "/0"},
};

class PlisterUnwritableTest : public ::testing::TestWithParam<UnwritableCase>
{
};

TEST_P(PlisterUnwritableTest, LeavesTheFileAndSaysWhy)
{
    const UnwritableCase& unwritable = GetParam();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = TestSandbox::writeFile(dir.filePath("odd.plist"), unwritable.bytes);
    const QString other = TestSandbox::writeFile(dir.filePath("fine.plist"), smallPlist);

    // The single command must be refused with the reason.
    const PlisterRun::Outcome single = PlisterRun::process({"set", "string", "new", file, unwritable.path});
    EXPECT_FALSE(single.ok);
    EXPECT_TRUE(single.output.contains(QString::fromUtf8(unwritable.reason))) << single.output.toStdString();

    // In a batch, the good file's change is not written either.
    const QString list = dir.filePath("commands.txt");
    // The good file's change comes first, so a batch that wrote as it went would change
    // fine.plist.
    TestSandbox::writeFile(
        list,
        QByteArray::fromStdString(
            PlisterBatch::formatLine({"set", "string", "new", other.toStdString(), "/submenu/0/name"}) +
            "\n" + PlisterBatch::formatLine({"set", "string", "new", file.toStdString(), unwritable.path})));
    const PlisterRun::Outcome batch = PlisterRun::process({"batch", list});
    EXPECT_FALSE(batch.ok);
    EXPECT_TRUE(batch.output.contains(QString::fromUtf8(unwritable.reason))) << batch.output.toStdString();

    EXPECT_EQ(TestSandbox::readFile(file), unwritable.bytes);
    EXPECT_EQ(TestSandbox::readFile(other), smallPlist);
    // Three entries: the unwritable file, the good one and the command file.
    EXPECT_EQ(entries(dir).size(), 3) << "no file is left behind";
}

INSTANTIATE_TEST_SUITE_P(Table, PlisterUnwritableTest, ::testing::ValuesIn(unwritableCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
