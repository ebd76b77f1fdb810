/*
 * Tests MacroPlistCheck, which judges raw bytes either as a lone item dict (checkFragment) or as a
 * whole macro file (checkFile) and returns ok or a reason, a byte offset and a message. Each table
 * case pairs bytes with an expected verdict: nullptr for a pass, otherwise a substring the message
 * must contain. Cases are built by splicing text into one file template, rewriting a part of it,
 * or re-encoding it as UTF-16 or Latin-1, so most refusals differ from a passing layout in one
 * place. Further tests pin down how offsets count bytes and require every sample and fixture macro
 * file on disk to pass.
 */
#include "model/MacroPlistCheck.h"
#include "support/TestSandbox.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <cctype>
#include <string>

using namespace std::string_literals;

namespace
{

// A macro plist as TeXShop writes it, with one macro; @ marks where a case puts its text.
const std::string fileTemplate =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
    "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
    "<plist version=\"1.0\">\n<dict>\n\t<key>name</key>\n\t<string>ROOT</string>\n"
    "\t<key>submenu</key>\n\t<array>\n"
    "\t\t<dict><key>name</key><string>A</string><key>content</key><string>@</string>"
    "</dict>\n\t</array>\n</dict>\n</plist>\n";

// Replaces the template's single '@' marker with content, which lands inside the item's <string>.
std::string fileWith(const std::string& content)
{
    std::string text = fileTemplate;
    text.replace(text.find('@'), 1, content);
    return text;
}

// Edits only the first occurrence of from. If from is missing, EXPECT_NE fails the current test
// and the text comes back unchanged, so a mistyped edit shows up instead of quietly leaving a
// passing file.
std::string replaced(std::string text, const std::string& from, const std::string& to)
{
    const size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

// Gives n copies of text back to back; an n of zero or less gives an empty string.
std::string repeated(const std::string& text, int n)
{
    std::string out;
    for (int i = 0; i < n; ++i)
        out += text;
    return out;
}

// One input and its expected verdict. bytes is a std::string so that it can hold NUL bytes.
struct CheckCase {
    const char* label;
    std::string bytes;
    const char* reason; // a part of the reason the check must give; nullptr: the bytes must pass
};

// Prints the label in place of the bytes, which may be long or binary.
void PrintTo(const CheckCase& c, std::ostream* os)
{
    *os << c.label;
}

// Maps each non-alphanumeric character to '_', so "two dicts" gives "two_dicts" and "\"]]>\" in
// text" gives "______in_text". gtest refuses duplicate test names, so labels must stay distinct
// after this mapping.
std::string caseName(const testing::TestParamInfo<CheckCase>& info)
{
    std::string name;
    for (const char* c = info.param.label; *c; ++c)
        name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
    return name;
}

// A pass must set ok and also leave reason empty. A refusal is matched by a substring of
// message(), which ends in " at byte N" when the fault has a place, so a case can pin down the
// offset by including that tail.
void expectVerdict(const MacroPlistCheck::Result& result, const CheckCase& c)
{
    if (!c.reason) {
        EXPECT_TRUE(result.ok) << result.message();
        EXPECT_TRUE(result.reason.empty());
        return;
    }
    EXPECT_FALSE(result.ok);
    EXPECT_NE(result.message().find(c.reason), std::string::npos)
        << "reason given: " << result.message() << "\nexpected a part: " << c.reason;
}

} // namespace

// Dropped fragments: one item dict, no markup that other readers see differently.
class FragmentCheck : public testing::TestWithParam<CheckCase>
{
};

// Fragments go through checkFragment, which expects one bare dict with no declaration, DOCTYPE,
// comment or CDATA.
TEST_P(FragmentCheck, GivesTheVerdict)
{
    expectVerdict(MacroPlistCheck::checkFragment(GetParam().bytes), GetParam());
}

// Offsets in the expected reasons are zero-based byte indexes into the case's bytes. In "DOCTYPE
// inside a key", "<dict>" is 6 bytes, "<key>" is 5 and "a" is 1, so the DOCTYPE starts at byte 12;
// in "invalid UTF-8 byte", 26 bytes of markup and "a" come before the bad byte. Cases with a NUL
// use the s suffix so the literal is not cut off at the NUL. The nesting pair counts the dict as
// level one: 99 arrays make it 100 deep and it passes, while 100 arrays make it 101 deep and it
// fails.
INSTANTIATE_TEST_SUITE_P(
    MacroPlistCheck, FragmentCheck,
    testing::Values(
        // What the writers send.
        CheckCase{"macro",
                  "<dict><key>name</key><string>N</string><key>content</key><string>c</string>\n</dict>",
                  nullptr},
        CheckCase{
            "submenu",
            "<dict><key>name</key><string>S</string><key>submenu</key>\n<array><dict/></array></dict>\n",
            nullptr},
        CheckCase{"empty dict", "<dict/>", nullptr},
        CheckCase{
            "predefined entities and character references",
            "<dict><key>k</key><string>&lt;&gt;&amp;&quot;&apos;&#9;&#13;&#x10FFFF;&#xe9;</string></dict>",
            nullptr},
        CheckCase{"every value type",
                  "<dict><key>i</key><integer>-42</integer><key>r</key><real>1.5e-3</real><key>t</key><true/>"
                  "<key>f</key><false/><key>d</key><date>2024-02-29T13:05:00Z</date><key>b</key>"
                  "<data>\n\tAAEC\n\tAw==\n</data><key>a</key><array/><key>s</key><string/></dict>",
                  nullptr},
        CheckCase{"non-ASCII text", "<dict><key>k</key><string>\xe2\x89\xa5 \xf0\x9f\x98\x80</string></dict>",
                  nullptr},

        // The faults found by fuzzing: the file took them and no reader could read it afterwards.
        CheckCase{"DOCTYPE inside a key", "<dict><key>a<!DOCTYPE x>b</key><string>c</string></dict>",
                  "a DOCTYPE at byte 12"},
        CheckCase{"NUL after a bracket", "<dict><key>a]\0b</key><string>c</string></dict>"s,
                  "the character U+0000, which XML 1.0 forbids at byte 13"},
        CheckCase{"element that is no plist type", "<dict><key>a</key><foo/></dict>",
                  "<foo>, which is not a plist element"},

        // Markup that a dropped item never holds.
        CheckCase{"DOCTYPE in front", "<!DOCTYPE dict><dict/>", "a DOCTYPE"},
        CheckCase{"XML declaration", "<?xml version=\"1.0\"?><dict/>", "an XML declaration"},
        CheckCase{"processing instruction", "<dict><key>a</key><string>b<?php x?></string></dict>",
                  "a processing instruction"},
        CheckCase{"comment", "<dict><!-- note --></dict>", "a comment"},
        CheckCase{"CDATA section", "<dict><key>a</key><string><![CDATA[x]]></string></dict>",
                  "a CDATA section"},
        CheckCase{"entity declaration", "<!ENTITY e \"x\"><dict/>", "an entity declaration"},
        CheckCase{"declared entity", "<!DOCTYPE dict [<!ENTITY e \"x\">]><dict><key>&e;</key><true/></dict>",
                  "a DOCTYPE"},
        CheckCase{"undeclared entity", "<dict><key>a</key><string>&nbsp;</string></dict>",
                  "the undeclared entity &nbsp;"},
        CheckCase{"bare ampersand", "<dict><key>a</key><string>A & B</string></dict>", "a bare &"},
        CheckCase{"reference to NUL", "<dict><key>a</key><string>&#0;</string></dict>",
                  "a character XML 1.0 forbids (&#0;)"},
        CheckCase{"reference to a control character", "<dict><key>a</key><string>&#x1;</string></dict>",
                  "a character XML 1.0 forbids"},
        CheckCase{"reference to a surrogate", "<dict><key>a</key><string>&#xD800;</string></dict>",
                  "a character XML 1.0 forbids"},
        CheckCase{"reference beyond Unicode", "<dict><key>a</key><string>&#x110000;</string></dict>",
                  "a character XML 1.0 forbids"},
        CheckCase{"huge reference", "<dict><key>a</key><string>&#99999999999999999999;</string></dict>",
                  "a character XML 1.0 forbids"},
        // 4294967361 is 2^32 + 65: read into 32 bits without care it wraps to "A", a legal character.
        CheckCase{"reference that wraps 32 bits to a legal character",
                  "<dict><key>a</key><string>&#4294967361;</string></dict>", "a character XML 1.0 forbids"},
        CheckCase{"hex reference that wraps 32 bits to a legal character",
                  "<dict><key>a</key><string>&#x100000041;</string></dict>", "a character XML 1.0 forbids"},
        CheckCase{"malformed reference", "<dict><key>a</key><string>&#x;</string></dict>",
                  "a malformed character reference"},
        CheckCase{"NUL", "<dict><key>a</key><string>\0</string></dict>"s, "U+0000"},
        CheckCase{"control character", "<dict><key>a</key><string>\x01</string></dict>", "U+0001"},
        CheckCase{"escape character", "<dict><key>a</key><string>\x1b[0m</string></dict>", "U+001B"},
        CheckCase{"non-character U+FFFE", "<dict><key>a</key><string>\xef\xbf\xbe</string></dict>", "U+FFFE"},
        // Qt drops U+FEFF from the start of a text: Branwick would read the key "key" where others read
        // another.
        CheckCase{"byte order mark inside", "<dict><key>\xef\xbb\xbfkey</key><string/></dict>",
                  "the character U+FEFF (a byte order mark) inside the text at byte 11"},
        CheckCase{"reference to a byte order mark", "<dict><key>&#xFEFF;key</key><string/></dict>",
                  "a reference to U+FEFF"},
        CheckCase{"invalid UTF-8 byte", "<dict><key>a</key><string>\xff</string></dict>",
                  "not UTF-8 at byte 26"},
        CheckCase{"overlong UTF-8", "<dict><key>a</key><string>\xc0\xbc</string></dict>", "not UTF-8"},
        CheckCase{"UTF-8 surrogate", "<dict><key>a</key><string>\xed\xa0\x80</string></dict>", "not UTF-8"},
        CheckCase{"truncated UTF-8", "<dict><key>a</key><string>\xe2\x82", "not UTF-8"},
        CheckCase{"\"]]>\" in text", "<dict><key>a</key><string>]]></string></dict>", "\"]]>\" in text"},

        // Elements and values.
        CheckCase{"key without value", "<dict><key>a</key><string>b</string><key>c</key></dict>",
                  "the key \"c\" without a value"},
        CheckCase{"two keys in a row", "<dict><key>a</key><key>b</key><string/></dict>",
                  "the key \"a\" without a value"},
        CheckCase{"string where a key belongs", "<dict><string>x</string></dict>",
                  "<string> where a <key> belongs"},
        CheckCase{"key inside an array", "<dict><key>a</key><array><key>b</key></array></dict>",
                  "a <key> inside an <array>"},
        CheckCase{"element inside a string", "<dict><key>a</key><string><b>x</b></string></dict>",
                  "<b> inside <string>"},
        CheckCase{"text inside a dict", "<dict>x<key>a</key><true/></dict>", "text inside <dict>"},
        CheckCase{"attribute", "<dict id=\"1\"/>", "the attribute id on <dict>"},
        CheckCase{"< in an attribute", "<dict id=\"<\"/>", "a < inside an attribute value"},
        CheckCase{"duplicate attribute", "<dict a=\"1\" a=\"2\"/>", "the attribute a twice"},
        CheckCase{"plist inside a dict", "<dict><key>a</key><plist/></dict>", "a <plist> inside <dict>"},
        CheckCase{"upper-case element", "<dict><key>a</key><String>b</String></dict>",
                  "<String>, which is not"},
        CheckCase{"integer with letters", "<dict><key>a</key><integer>12a</integer></dict>",
                  "not of its type"},
        CheckCase{"integer beyond 64 bits",
                  "<dict><key>a</key><integer>18446744073709551616</integer></dict>", "not of its type"},
        CheckCase{"empty integer", "<dict><key>a</key><integer/></dict>", "not of its type"},
        CheckCase{"real without digits", "<dict><key>a</key><real>.e5</real></dict>", "not of its type"},
        CheckCase{"date of 30 February", "<dict><key>a</key><date>2023-02-30T00:00:00Z</date></dict>",
                  "not of its type"},
        CheckCase{"data that is not base64", "<dict><key>a</key><data>AB=C</data></dict>", "not of its type"},
        CheckCase{"true with text", "<dict><key>a</key><true>yes</true></dict>", "<true> that is not empty"},

        // Not one dict.
        CheckCase{"empty text", "", "no element"}, CheckCase{"blanks", "  \n", "no element"},
        CheckCase{"unclosed dict", "<dict><key>name</key><string>X</string>", "<dict> is not closed"},
        CheckCase{"two dicts", "<dict/><dict/>", "a second element after the top element"},
        CheckCase{"array", "<array/>", "its element is <array>, not <dict>"},
        CheckCase{"text in front", "text<dict/>", "text before the top element"},
        CheckCase{"text after", "<dict/>text", "text after the top element"},
        CheckCase{"mismatched end tag", "<dict><key>a</string></dict>", "</string> where </key> belongs"},
        CheckCase{"closing the file early", "</array></dict></plist><plist><dict><array><dict/>",
                  "with no element open"},
        CheckCase{"nesting 100 deep",
                  "<dict><key>a</key>" + repeated("<array>", 99) + repeated("</array>", 99) + "</dict>",
                  nullptr},
        CheckCase{"nesting 101 deep",
                  "<dict><key>a</key>" + repeated("<array>", 100) + repeated("</array>", 100) + "</dict>",
                  "elements nested more than 100 deep"},
        CheckCase{"bare <", "<dict><key>a</key><string>a < b</string></dict>", "a < that starts no tag"}),
    caseName);

// Whole files: TeXShop's layout with its declaration and DOCTYPE passes; whatever lets readers disagree
// does not.
class FileCheck : public testing::TestWithParam<CheckCase>
{
};

// Whole files go through checkFile, which also judges the declaration, DOCTYPE, encoding and the
// <plist> root around the items.
TEST_P(FileCheck, GivesTheVerdict)
{
    expectVerdict(MacroPlistCheck::checkFile(GetParam().bytes), GetParam());
}

namespace
{

// fileTemplate in UTF-16 with a byte order mark, holding text as the macro's content.
std::string utf16File(const std::u16string& content, bool bigEndian)
{
    // The template is ASCII, so each byte widens to one UTF-16 unit. The '@' is replaced by
    // content, whose characters beyond the BMP are already surrogate pairs in a u16string.
    std::u16string text;
    const std::string narrow = fileWith("@");
    for (char c : narrow) {
        if (c == '@')
            text += content;
        else
            text += char16_t(c);
    }
    // The byte order mark comes first, in the chosen order.
    std::string bytes = bigEndian ? "\xfe\xff" : "\xff\xfe";
    for (char16_t unit : text) {
        // Each unit is split into its high and low byte, which are written in the chosen order.
        const char high = char(unit >> 8), low = char(unit & 0xff);
        bytes += bigEndian ? std::string{high, low} : std::string{low, high};
    }
    // Rewrites the declared encoding name from UTF-8 to UTF-16 in its encoded form, so the file
    // declares what it really is. The patterns differ by byte order because the zero byte of each
    // ASCII unit falls on the other side.
    return replaced(bytes, bigEndian ? "\0U\0T\0F\0-\0\x38"s : "U\0T\0F\0-\0\x38\0"s,
                    bigEndian ? "\0U\0T\0F\0-\0\x31\0\x36"s : "U\0T\0F\0-\0\x31\0\x36\0"s);
}

// The content's last byte, 0xE9, is not valid UTF-8 where it stands, so the file reads correctly
// only under its ISO-8859-1 declaration.
const std::string latin1File = replaced(fileWith("caf\xe9"), "UTF-8", "ISO-8859-1");

} // namespace

// Passing cases come first and show the layouts and encodings the check must allow; the refusals
// follow. Most refusals are one edit to a passing file. For example, "UTF-16 without a byte order
// mark" drops the first two bytes, and "ISO-8859-1 declared behind a UTF-8 byte order mark" adds a
// mark that contradicts the declaration. A comment ending in three dashes is refused the same way
// as one holding "--".
INSTANTIATE_TEST_SUITE_P(
    MacroPlistCheck, FileCheck,
    testing::Values(
        CheckCase{"TeXShop layout", fileWith("x"), nullptr},
        CheckCase{"older DOCTYPE", replaced(fileWith("x"), "-//Apple//DTD", "-//Apple Computer//DTD"),
                  nullptr},
        CheckCase{"SYSTEM DOCTYPE",
                  replaced(fileWith("x"), "PUBLIC \"-//Apple//DTD PLIST 1.0//EN\"", "SYSTEM"), nullptr},
        CheckCase{"no declaration, no DOCTYPE", fileWith("x").substr(fileWith("x").find("<plist")), nullptr},
        CheckCase{"standalone declaration", replaced(fileWith("x"), "?>", " standalone=\"yes\"?>"), nullptr},
        CheckCase{"byte order mark", "\xef\xbb\xbf" + fileWith("x"), nullptr},
        CheckCase{"comments between elements",
                  replaced(replaced(fileWith("x"), "<plist", "<!-- made by hand --><plist"), "\t</array>",
                           "<!-- end of items -->\t</array>") +
                      "<!---->\n",
                  nullptr},
        CheckCase{"CDATA section as a string's text", fileWith("<![CDATA[<b> & ]]]]>"), nullptr},
        CheckCase{"character references", fileWith("&#13;&#x1F600;"), nullptr},
        CheckCase{"ISO-8859-1", latin1File, nullptr},
        CheckCase{"windows-1252", replaced(fileWith("caf\xe9 \x80 \x93q\x94"), "UTF-8", "windows-1252"),
                  nullptr},
        CheckCase{"UTF-16 little-endian", utf16File(u"caf\u00e9 \U0001F600", false), nullptr},
        CheckCase{"UTF-16 big-endian", utf16File(u"caf\u00e9", true), nullptr},
        CheckCase{"empty item array", replaced(fileWith("x"), "<array>", "<array/><key>x</key><array>"),
                  nullptr},

        CheckCase{"DOCTYPE with an internal subset",
                  replaced(fileWith("&e;"), "1.0.dtd\">", "1.0.dtd\" [<!ENTITY e \"x\">]>"),
                  "a DOCTYPE with declarations of its own"},
        CheckCase{"DOCTYPE inside a string", fileWith("<!DOCTYPE x>"), "a DOCTYPE inside <string>"},
        CheckCase{"DOCTYPE after the root", fileWith("x") + "<!DOCTYPE plist>",
                  "a DOCTYPE after the top element"},
        CheckCase{"two DOCTYPEs", replaced(fileWith("x"), "<plist", "<!DOCTYPE plist><plist"),
                  "a second DOCTYPE"},
        CheckCase{"ampersand in the system identifier",
                  replaced(fileWith("x"), "www.apple.com", "www.apple.com&amp;"),
                  "a malformed DOCTYPE identifier"},
        CheckCase{"DOCTYPE for another element", replaced(fileWith("x"), "DOCTYPE plist", "DOCTYPE html"),
                  "a DOCTYPE for <html>"},
        CheckCase{"processing instruction",
                  replaced(fileWith("x"), "<plist", "<?xml-stylesheet href=\"a\"?><plist"),
                  "a processing instruction"},
        CheckCase{"declaration not at the start", "\n" + fileWith("x"),
                  "an XML declaration not at the start"},
        CheckCase{"XML 1.1", replaced(fileWith("x"), "version=\"1.0\" encoding", "version=\"1.1\" encoding"),
                  "XML version 1.1, not 1.0"},
        CheckCase{"comment splitting a string", fileWith("a<!-- b -->c"), "a comment inside <string>"},
        CheckCase{"\"--\" in a comment", replaced(fileWith("x"), "<plist", "<!-- a -- b --><plist"),
                  "\"--\" inside a comment"},
        CheckCase{"comment ending in three dashes", replaced(fileWith("x"), "<plist", "<!-- a ---><plist"),
                  "\"--\" inside a comment"},
        CheckCase{"unclosed comment", fileWith("x") + "<!-- ", "a comment that is not closed"},
        CheckCase{"CDATA section beside text", fileWith("a<![CDATA[b]]>"),
                  "<string> holding more than one text"},
        CheckCase{"CDATA section inside an array",
                  replaced(fileWith("x"), "\t</array>", "<![CDATA[ ]]></array>"),
                  "a CDATA section inside <array>"},
        CheckCase{"undeclared entity", fileWith("&copy;"), "the undeclared entity &copy;"},
        CheckCase{"NUL", fileWith("a]\0b"s), "U+0000"},
        CheckCase{"encoding neither Branwick nor plister reads", replaced(fileWith("x"), "UTF-8", "KOI8-R"),
                  "the encoding KOI8-R, which Branwick and plister do not read"},
        CheckCase{"ISO-8859-1 declared behind a UTF-8 byte order mark", "\xef\xbb\xbf" + latin1File,
                  "the encoding ISO-8859-1"},
        CheckCase{"UTF-16 declared in 8-bit text", replaced(fileWith("x"), "UTF-8", "UTF-16"),
                  "the encoding UTF-16"},
        CheckCase{"UTF-8 declared in UTF-16 text",
                  replaced(utf16File(u"x", false), "U\0T\0F\0-\0\x31\0\x36\0"s, "U\0T\0F\0-\0\x38\0"s),
                  "UTF-16 text that declares the encoding UTF-8"},
        CheckCase{"UTF-16 without a byte order mark", utf16File(u"x", false).substr(2),
                  "UTF-16 text without a byte order mark"},
        CheckCase{"unpaired UTF-16 surrogate", utf16File(u"a\xd800z", false), "an unpaired UTF-16 surrogate"},
        CheckCase{"control character in UTF-16", utf16File(u"a\x0001", true), "U+0001"},
        CheckCase{"UTF-32", "\xff\xfe\0\0"s + "<\0\0\0"s, "UTF-32 text"},
        CheckCase{"US-ASCII with a byte above 127", replaced(fileWith("\xc3\xa9"), "UTF-8", "US-ASCII"),
                  "a byte above 127 in text declared US-ASCII"},
        CheckCase{"invalid UTF-8", fileWith("\xc3("), "bytes that are not UTF-8"},
        CheckCase{"root other than plist", "<dict><key>a</key><array/></dict>",
                  "the top element <dict>, not <plist>"},
        CheckCase{"plist holding an array", "<plist><array/></plist>", "<plist> holding <array>, not <dict>"},
        CheckCase{"plist holding two dicts", "<plist><dict/><dict/></plist>",
                  "<plist> holding more than one value"},
        CheckCase{"empty plist", "<plist version=\"1.0\"/>", "an empty <plist>"},
        CheckCase{"attribute other than version",
                  "<plist xmlns=\"x\"><dict><key>s</key><array/></dict></plist>",
                  "the attribute xmlns on <plist>"},
        CheckCase{"root dict without items",
                  "<plist><dict><key>name</key><string>ROOT</string></dict></plist>",
                  "a top <dict> without an <array> of items"},
        CheckCase{"text after the root", fileWith("x") + "x", "text after the top element"},
        CheckCase{"second root", fileWith("x") + "<plist/>", "a second element after the top element"},
        CheckCase{"non-plist element deep down", fileWith("<foo/>"), "<foo> inside <string>"}),
    caseName);

TEST(MacroPlistCheck, OffsetsCountBytesOfTheCheckedText)
{
    // A fault after non-ASCII text: offsets are bytes, not characters.
    const std::string fragment = "<dict><key>\xc3\xa9</key><string>&bogus;</string></dict>";
    // The two-byte UTF-8 character before the fault makes the offset one more than a count of
    // characters would give.
    const MacroPlistCheck::Result inFragment = MacroPlistCheck::checkFragment(fragment);
    EXPECT_EQ(inFragment.offset, static_cast<long long>(fragment.find("&bogus")));
    // The message is the reason, then " at byte ", then the offset.
    EXPECT_EQ(inFragment.message(), "a reference to the undeclared entity &bogus; at byte " +
                                        std::to_string(fragment.find("&bogus")));

    // In UTF-16 the offset is the one in the file's own bytes, not in the text converted to UTF-8.
    const std::string utf16 = utf16File(u"\u00e9&bogus;", false);
    // The offset counts the UTF-16 file's own bytes. The search pattern is "&" as a little-endian
    // unit, including its zero byte, followed by the first byte of "b".
    const MacroPlistCheck::Result inUtf16 = MacroPlistCheck::checkFile(utf16);
    EXPECT_EQ(inUtf16.offset, static_cast<long long>(utf16.find("&\0b"s)));

    // Each 0xE9 is one byte in the file but two after conversion to UTF-8, so an offset taken from
    // the converted text would land two bytes late.
    const std::string latin1 = replaced(latin1File, "caf\xe9", "\xe9\xe9<x/>");
    EXPECT_EQ(MacroPlistCheck::checkFile(latin1).offset, static_cast<long long>(latin1.find("<x/>")));

    // A fault of the whole text has no place.
    const MacroPlistCheck::Result whole =
        MacroPlistCheck::checkFile(replaced(fileWith("x"), "UTF-8", "KOI8-R"));
    // An encoding fault belongs to the whole text, so the offset is -1.
    EXPECT_EQ(whole.offset, -1);
    // With no place to name, the message carries no " at byte" tail.
    EXPECT_EQ(whole.message(), whole.reason);
}

// Every macro file Branwick ships as a sample and every file of TeXShop's own must pass: the check may
// refuse nothing that real macro files hold.
TEST(MacroPlistCheck, AcceptsTheSampleFiles)
{
    // The samples folder comes from a path fixed at build time, not from the test sandbox.
    const QDir samples(QStringLiteral(BRANWICK_SOURCE_DIR "/samples"));
    int checked = 0;
    // Only .plist files one level down, inside each subfolder of samples, are checked; files
    // placed directly in samples are not.
    for (const QString& folder : samples.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QDir dir(samples.filePath(folder));
        for (const QString& name : dir.entryList({QStringLiteral("*.plist")}, QDir::Files)) {
            SCOPED_TRACE(dir.filePath(name).toStdString());
            const QByteArray bytes = TestSandbox::readFile(dir.filePath(name));
            // The check runs a second time only to build the failure message.
            EXPECT_TRUE(MacroPlistCheck::checkFile(bytes.toStdString()).ok)
                << MacroPlistCheck::checkFile(bytes.toStdString()).message();
            ++checked;
        }
    }
    // Fails when the folders were not found or held too few files, so an empty scan cannot pass.
    EXPECT_GE(checked, 5);
}

TEST(MacroPlistCheck, AcceptsTeXShopsOwnFiles)
{
    // Skips when the fixture macro files are not installed.
    SKIP_WITHOUT_TEXSHOP_FILES();
    const QDir fixtures(TestSandbox::fixturesFolder());
    const QStringList names = fixtures.entryList({QStringLiteral("*.plist")}, QDir::Files);
    // Without this, an empty fixtures folder would pass with nothing checked.
    ASSERT_FALSE(names.isEmpty()) << "no plist in " << fixtures.path().toStdString();
    for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString());
        // Each file is read as raw bytes, so checkFile sees its declaration and encoding exactly
        // as stored.
        const MacroPlistCheck::Result result =
            MacroPlistCheck::checkFile(TestSandbox::readFile(fixtures.filePath(name)).toStdString());
        EXPECT_TRUE(result.ok) << result.message();
    }
}
