// The batch file's lines: JSON arrays of strings, written and read back byte for byte.
#include "PlisterBatch.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QStringList>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

// Builds one argument holding every byte value from 1 to 255 and puts it beside an empty argument,
// a quote with a backslash, whitespace controls and multibyte UTF-8. The formatted line must
// contain no newline, because a batch file holds one command per line, and parsing it must give
// back the same strings.
TEST(PlisterBatchLineTest, EveryByteSurvivesFormatAndParse)
{
    std::string all;
    for (int c = 1; c < 256; ++c)
        all += static_cast<char>(c);
    const std::vector<std::string> args = {"set", all, "", "\"\\", "a b\tc\nd\re", "≠ 😀"};
    const std::string line = PlisterBatch::formatLine(args);
    EXPECT_EQ(line.find('\n'), std::string::npos);
    std::vector<std::string> parsed;
    std::string error;
    ASSERT_TRUE(PlisterBatch::parseLine(line, parsed, error)) << error;
    EXPECT_EQ(parsed, args);
}

// Qt's compact JSON writer escapes control characters and may escape the slash. The size is
// asserted before the loop so that parsed is never indexed past its end.
TEST(PlisterBatchLineTest, ReadsWhatQtsJsonWriterWrites)
{
    const QStringList args = {"set", "string", "\x01\x1f\x7f ≠ \"\\/\n\t\b\f", "/a b/c.plist", "/x"};
    const QByteArray line = QJsonDocument(QJsonArray::fromStringList(args)).toJson(QJsonDocument::Compact);
    std::vector<std::string> parsed;
    std::string error;
    ASSERT_TRUE(PlisterBatch::parseLine(line.toStdString(), parsed, error)) << error;
    ASSERT_EQ(parsed.size(), 5u);
    for (int i = 0; i < args.size(); ++i)
        EXPECT_EQ(parsed[i], args[i].toStdString());
}

// A line and the arguments it holds, or none when it must be refused.
struct LineCase {
    const char* name;
    const char* line;
    // Whether parseLine must return true; args is compared only when it does.
    bool accepted;
    std::vector<std::string> args;
};

// The refused lines cover blanks only, input that is not an array, elements that are not strings,
// broken punctuation, text after the array, unknown or short escapes, unpaired surrogates, an
// escaped NUL and a raw tab. The accepted lines show that blanks around tokens and a trailing
// carriage return are allowed, and that a surrogate pair becomes one four-byte UTF-8 sequence.
const LineCase lineCases[] = {
    {"Empty", "", false, {}},
    {"BlanksOnly", "  \t", false, {}},
    {"EmptyArray", "[]", true, {}},
    {"BlanksAround", " [ \"a\" ,\t\"b\" ] \r", true, {"a", "b"}},
    {"EmptyString", "[\"\"]", true, {""}},
    {"NotAnArray", "\"remove\"", false, {}},
    {"BareWords", "[remove]", false, {}},
    {"Number", "[\"a\", 1]", false, {}},
    {"MissingComma", "[\"a\" \"b\"]", false, {}},
    {"TrailingComma", "[\"a\",]", false, {}},
    {"Unclosed", "[\"a\"", false, {}},
    {"UnclosedString", "[\"a]", false, {}},
    {"TextAfter", "[\"a\"] x", false, {}},
    {"UnknownEscape", "[\"\\x\"]", false, {}},
    {"ShortUnicodeEscape", "[\"\\u12\"]", false, {}},
    {"LoneHighSurrogate", "[\"\\ud800x\"]", false, {}},
    {"HighSurrogateThenOther", "[\"\\ud800\\u0041\"]", false, {}},
    {"LoneLowSurrogate", "[\"\\udc00\"]", false, {}},
    {"EscapedNul", "[\"a\\u0000b\"]", false, {}},
    {"RawTab", "[\"a\tb\"]", false, {}},
    {"SurrogatePair", "[\"\\uD834\\uDD1E\"]", true, {"\xF0\x9D\x84\x9E"}},
    {"SimpleEscapes", "[\"\\\"\\\\\\/\\b\\f\\n\\r\\t\"]", true, {"\"\\/\b\f\n\r\t"}},
};

class PlisterBatchLineTableTest : public ::testing::TestWithParam<LineCase>
{
};

// A refused line must also leave a non-empty error, so that callers always have a reason to
// report.
TEST_P(PlisterBatchLineTableTest, ParsesOrRefuses)
{
    const LineCase& line = GetParam();
    std::vector<std::string> args;
    std::string error;
    const bool accepted = PlisterBatch::parseLine(line.line, args, error);
    EXPECT_EQ(accepted, line.accepted) << error;
    if (accepted)
        EXPECT_EQ(args, line.args);
    else
        EXPECT_FALSE(error.empty());
}

// Each case's name becomes the test's suffix, so the names must be unique and made only of
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Table, PlisterBatchLineTableTest, ::testing::ValuesIn(lineCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
