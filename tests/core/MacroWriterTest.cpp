/*
 * Tests MacroWriter, which turns a MacroItem into an escaped XML dict fragment and a drag payload
 * of "XMLplist", the unescaped name, 0 or 1 for a submenu and the fragment, with the parts
 * separated by carriage returns. Some cases pin the exact payload text for macros, separators,
 * padded and blank shortcuts and nested submenus, along with the escape rules. Round-trip tests
 * write fragments into a new file with PlistSaver::createFile and then appendToFile, passing
 * MacroFileState::read of the target on each append so that every append sees the file as the
 * previous write left it. The result is reread both by MacroDocument and by PlistReference, and
 * every name, content, shortcut and submenu is compared.
 */
#include "model/MacroWriter.h"
#include "browser/DragPayload.h"
#include "model/MacroDocument.h"
#include "model/MacroFileState.h"
#include "model/MacroItem.h"
#include "model/PlistSaver.h"
#include "support/MacroFileCase.h"
#include "support/PlistReference.h"
#include "support/TestSandbox.h"

#include <gtest/gtest.h>

namespace
{

// Builds a plain macro item; the default null shortcut means the item has no key entry.
MacroItem macro(const QString& name, const QString& content, const QString& shortcut = QString())
{
    MacroItem item;
    item.name = name;
    item.content = content;
    item.shortcut = shortcut;
    return item;
}

// The items of the top-level array of the plist at path.
struct Loaded {
    MacroDocument doc;
    std::vector<MacroItem> items;
};

// EXPECT is used rather than ASSERT because gtest's ASSERT macros only work in void functions.
// When loading fails, the returned items list is empty.
std::unique_ptr<Loaded> load(const QString& path)
{
    auto loaded = std::make_unique<Loaded>();
    QString error;
    EXPECT_TRUE(loaded->doc.loadFile(path, &error)) << error.toStdString();
    // Only element children become items; whitespace text between the dicts is skipped.
    for (pugi::xml_node dict : loaded->doc.rootNode().children()) {
        if (dict.type() == pugi::node_element)
            loaded->items.emplace_back(dict);
    }
    return loaded;
}

} // namespace

TEST(MacroWriter, WritesMacroAndSeparatorPayloadsExactly)
{
    struct Case {
        const char* label;
        MacroItem item;
        QString payload;
    };
    // The header carries the raw name ("A & B"), while the fragment escapes it. A macro's header
    // flag is 0. A shortcut is written as it stands unless it is only blanks, in which case the
    // key entry is left out. A separator still gets an empty content string. The fragment always
    // ends with "\n</dict>".
    const Case cases[] = {
        {"macro", macro(QStringLiteral("Bold"), QStringLiteral("\\textbf{#SEL#}")),
         QStringLiteral("XMLplist\rBold\r0\r<dict><key>name</key><string>Bold</string><key>content</key>"
                        "<string>\\textbf{#SEL#}</string>\n</dict>")},
        {"shortcut with a leading blank is written whole",
         macro(QStringLiteral("Bold"), QStringLiteral("b"), QStringLiteral(" B")),
         QStringLiteral("XMLplist\rBold\r0\r<dict><key>name</key><string>Bold</string><key>content</key>"
                        "<string>b</string><key>key</key><string> B</string>\n</dict>")},
        {"blank shortcut is left out",
         macro(QStringLiteral("Bold"), QStringLiteral("b"), QStringLiteral(" ")),
         QStringLiteral("XMLplist\rBold\r0\r<dict><key>name</key><string>Bold</string><key>content</key>"
                        "<string>b</string>\n</dict>")},
        {"separator", macro(QStringLiteral("Separator"), QString()),
         QStringLiteral(
             "XMLplist\rSeparator\r0\r<dict><key>name</key><string>Separator</string><key>content</key>"
             "<string></string>\n</dict>")},
        {"escaping", macro(QStringLiteral("A & B"), QStringLiteral("x < y && z > \"w\" 'v' &lt;\n")),
         QStringLiteral(
             "XMLplist\rA & B\r0\r<dict><key>name</key><string>A &amp; B</string><key>content</key>"
             "<string>x &lt; y &amp;&amp; z &gt; \"w\" 'v' &amp;lt;\n</string>\n</dict>")},
    };
    for (const Case& c : cases) {
        // SCOPED_TRACE labels any failure with the case that produced it.
        SCOPED_TRACE(c.label);
        EXPECT_EQ(MacroWriter::payloadOf(c.item), c.payload);
    }
}

TEST(MacroWriter, WritesSubmenusWithTheirArrayWhole)
{
    // Source layout and the nested items' own key order and letter case are kept; layout between elements is
    // not.
    MacroDocument doc;
    // Holds an empty submenu and a submenu that contains a macro with a capitalised "Content" key
    // and a nested submenu.
    ASSERT_TRUE(doc.loadText(
        QStringLiteral("<plist><dict><array>\n"
                       "<dict><key>name</key><string>Empty</string><key>submenu</key><array/></dict>\n"
                       "<dict>\n\t<key>name</key>\n\t<string>Greek &amp; more</string>\n"
                       "\t<key>submenu</key>\n\t<array>\n"
                       "\t\t<dict><key>Content</key><string>\\alpha</string>"
                       "<key>name</key><string>alpha</string></dict>\n"
                       "\t\t<dict><key>name</key><string>Inner</string><key>submenu</key>"
                       "<array><dict><key>name</key><string>Separator</string></dict></array>"
                       "</dict>\n\t</array>\n</dict>\n"
                       "</array></dict></plist>")));
    const pugi::xml_node first = doc.rootNode().first_child();
    // A submenu's header flag is 1. The writer adds a newline after the submenu key and after the
    // closing dict, and it writes the empty array as "<array/>".
    EXPECT_EQ(
        MacroWriter::payloadOf(MacroItem(first)),
        QStringLiteral("XMLplist\rEmpty\r1\r<dict><key>name</key><string>Empty</string><key>submenu</key>\n"
                       "<array/></dict>\n"));
    // The nested array is copied with its keys in the source's order and case, but the tabs and
    // newlines between its elements are dropped.
    EXPECT_EQ(MacroWriter::payloadOf(MacroItem(first.next_sibling())),
              QStringLiteral(
                  "XMLplist\rGreek & more\r1\r<dict><key>name</key><string>Greek &amp; more</string>"
                  "<key>submenu</key>\n<array><dict><key>Content</key><string>\\alpha</string>"
                  "<key>name</key><string>alpha</string></dict><dict><key>name</key><string>Inner</string>"
                  "<key>submenu</key><array><dict><key>name</key><string>Separator</string></dict>"
                  "</array></dict></array></dict>\n"));
}

TEST(MacroWriter, Escapes)
{
    // Only &, < and > are escaped, and a text that already looks like an entity is escaped again
    // so that it reads back literally. Quotes, tabs, newlines and multi-byte characters pass
    // through unchanged. A carriage return becomes &#13;, because XML parsers turn a raw one into
    // a line feed.
    const std::pair<QString, QString> cases[] = {
        {QStringLiteral("A & B"), QStringLiteral("A &amp; B")},
        {QStringLiteral("x < y"), QStringLiteral("x &lt; y")},
        {QStringLiteral("&lt;"), QStringLiteral("&amp;lt;")},
        {QStringLiteral("a>b<c"), QStringLiteral("a&gt;b&lt;c")},
        {QString::fromUtf8("\"q\" 'a' \t\n\xe2\x89\xa5"), QString::fromUtf8("\"q\" 'a' \t\n\xe2\x89\xa5")},
        {QStringLiteral("a\rb"), QStringLiteral("a&#13;b")},
    };
    for (const auto& [text, escaped] : cases) {
        SCOPED_TRACE(text.toStdString());
        EXPECT_EQ(MacroWriter::escape(text), escaped);
    }
}

// The payload's lines end in carriage returns: one inside the name must not shift the fragment.
TEST(MacroWriter, CarriageReturnInNameStaysOutOfTheHeaderLines)
{
    // The payload header is made of carriage-return-separated lines, so a carriage return in the
    // name would push the fragment down a line.
    const MacroItem item = macro(QStringLiteral("Two\rLines"), QStringLiteral("c"));
    const QString payload = MacroWriter::payloadOf(item);
    // The header drops the carriage return ("TwoLines"), while the fragment keeps it as &#13;.
    EXPECT_TRUE(payload.startsWith(QStringLiteral("XMLplist\rTwoLines\r0\r<dict>")));
    EXPECT_TRUE(MacroWriter::fragment(item).contains(QStringLiteral("<string>Two&#13;Lines</string>")));
    // DragPayload must find exactly the writer's fragment after the three header lines.
    EXPECT_EQ(DragPayload::fragmentOf(payload), MacroWriter::fragment(item));
}

// Whatever an item holds, its fragment written into a file reads back as the same item, both with
// Branwick's reader and with an independent one.
TEST(MacroWriter, FragmentsReadBackUnchangedFromAFile)
{
    // Contains every character that needs escaping, a CDATA end marker and a CDATA start marker,
    // text that looks like an entity, multi-byte characters, each kind of line ending, tabs, and
    // trailing blanks.
    const QString hard =
        QString::fromUtf8("& < > \" ' $ \\ ]]> <![CDATA[ &amp; \xc3\xa9\xe2\x89\xa5\xf0\x9f\x98\x80 "
                          "cr\r lf\n crlf\r\n tab\t  ");
    // A hard name and content with a shortcut, lone carriage returns, blank-only text, and a
    // separator with empty content.
    const MacroItem items[] = {
        macro(hard, hard, QStringLiteral("A+ControlKey")),
        macro(QStringLiteral("\r"), QStringLiteral("\r\n\r")),
        macro(QStringLiteral("  "), QStringLiteral(" \t ")),
        macro(QStringLiteral("Separator"), QString()),
    };
    TestSandbox sandbox;
    const QString path = sandbox.root() + QStringLiteral("/Macros_Copy.plist");
    // The first fragment creates the file and each later one is appended, with the file state
    // reread before every append.
    ASSERT_TRUE(PlistSaver::createFile(path, MacroWriter::fragment(items[0])).ok());
    for (size_t i = 1; i < std::size(items); ++i)
        ASSERT_TRUE(
            PlistSaver::appendToFile(path, MacroWriter::fragment(items[i]), MacroFileState::read(path)).ok());

    const auto loaded = load(path);
    ASSERT_EQ(loaded->items.size(), std::size(items));
    QString error;
    const auto reference = PlistReference::read(path, &error);
    ASSERT_TRUE(reference) << error.toStdString();
    // PlistReference finds the file's top-level items under the "submenu" key.
    const auto& referenceItems = reference->find(QStringLiteral("submenu"))->items;
    for (size_t i = 0; i < std::size(items); ++i) {
        SCOPED_TRACE(i);
        const MacroItem& back = loaded->items[i];
        // Each item read back must have an empty message, the same three strings, and no folder
        // flag.
        EXPECT_EQ(back.message, QString());
        EXPECT_EQ(back.name, items[i].name);
        EXPECT_EQ(back.content, items[i].content);
        EXPECT_EQ(back.shortcut, items[i].shortcut);
        EXPECT_FALSE(back.isFolder);
        // The independent reader must agree on name and content, which rules out a fault shared by
        // the writer and Branwick's own reader.
        EXPECT_EQ(referenceItems.at(int(i)).find(QStringLiteral("name"))->text, items[i].name);
        EXPECT_EQ(referenceItems.at(int(i)).find(QStringLiteral("content"))->text, items[i].content);
    }
}

// A submenu copied from a source file keeps every nested value, even carriage returns that the source
// holds as references, next to CDATA sections.
TEST(MacroWriter, SubmenuWithCarriageReturnsReadsBackUnchanged)
{
    TestSandbox sandbox;
    // The source stores carriage returns as &#13; references, one of them right after a CDATA
    // section, inside a submenu named S.
    const QString source = TestSandbox::writeFile(
        sandbox.root() + QStringLiteral("/source.plist"),
        "<plist><dict><key>submenu</key><array><dict><key>name</key><string>S</string><key>submenu</"
        "key><array>"
        "<dict><key>name</key><string>a&#13;b</string><key>content</key><string><![CDATA[c < "
        "d]]>&#13;</string>"
        "</dict><dict><key>name</key><string>x</string><key>content</key><string>&amp;&#13;&lt;</string></"
        "dict>"
        "</array></dict></array></dict></plist>");
    const auto from = load(source);
    // The source's single top-level item is the submenu S.
    ASSERT_EQ(from->items.size(), 1u);
    const QString target = sandbox.root() + QStringLiteral("/Macros_Target.plist");
    ASSERT_TRUE(PlistSaver::createFile(target, MacroWriter::fragment(from->items[0])).ok());

    QString error;
    const auto before = PlistReference::read(source, &error);
    const auto after = PlistReference::read(target, &error);
    ASSERT_TRUE(before && after) << error.toStdString();
    const auto* beforeItems = before->find(QStringLiteral("submenu"));
    const auto* afterItems = after->find(QStringLiteral("submenu"));
    ASSERT_TRUE(beforeItems && afterItems);
    // The whole nested array must compare equal under the independent reader; on failure the
    // copied array is dumped.
    EXPECT_EQ(*afterItems, *beforeItems) << PlistReference::dump(*afterItems).toStdString();
    // The source's &#13; must read as a real carriage return, so the equality above would catch
    // one that was lost in the copy.
    EXPECT_EQ(beforeItems->items.at(0)
                  .find(QStringLiteral("submenu"))
                  ->items.at(0)
                  .find(QStringLiteral("name"))
                  ->text,
              QStringLiteral("a\rb"));
}

class MacroWriterOnMacroFiles : public ::testing::TestWithParam<MacroFileCase>
{
};

// Copying every top-level item of a macro file one by one rebuilds the same menu.
TEST_P(MacroWriterOnMacroFiles, CopiesOfEveryItemReadBackTheSame)
{
    SKIP_WITHOUT_MACRO_FILE(GetParam());
    TestSandbox sandbox;
    const QString source = GetParam().path();
    const auto from = load(source);
    ASSERT_FALSE(from->items.empty());
    const QString target = sandbox.root() + QStringLiteral("/Macros_Copy.plist");
    // Rebuilds the menu in a new file from each top-level item's fragment, in the source's order.
    ASSERT_TRUE(PlistSaver::createFile(target, MacroWriter::fragment(from->items[0])).ok());
    for (size_t i = 1; i < from->items.size(); ++i)
        ASSERT_TRUE(PlistSaver::appendToFile(target, MacroWriter::fragment(from->items[i]),
                                             MacroFileState::read(target))
                        .ok())
            << i;

    QString error;
    const auto before = PlistReference::read(source, &error);
    const auto after = PlistReference::read(target, &error);
    ASSERT_TRUE(before && after) << error.toStdString();
    // The top-level count, item count, submenu count and separator count must all match the
    // source's.
    const auto counts = PlistReference::count(*after);
    const auto expected = PlistReference::count(*before);
    EXPECT_EQ(counts.topLevel, expected.topLevel);
    EXPECT_EQ(counts.items, expected.items);
    EXPECT_EQ(counts.submenus, expected.submenus);
    EXPECT_EQ(counts.separators, expected.separators);

    const auto& b = before->find(QStringLiteral("submenu"))->items;
    const auto& a = after->find(QStringLiteral("submenu"))->items;
    ASSERT_EQ(a.size(), b.size());
    for (int i = 0; i < b.size(); ++i) {
        SCOPED_TRACE(i);
        // Gives a key's text, or a null string when the item has no such key.
        const auto text = [](const PlistReference::Value& item, const char* key) {
            const auto* value = item.find(QLatin1String(key));
            return value ? value->text : QString();
        };
        EXPECT_EQ(text(a.at(i), "name"), text(b.at(i), "name"));
        const auto* submenu = b.at(i).find(QStringLiteral("submenu"));
        const auto* copiedSubmenu = a.at(i).find(QStringLiteral("submenu"));
        ASSERT_EQ(bool(copiedSubmenu), bool(submenu));
        // A submenu must match the source as a whole; any other item must keep its content.
        if (submenu)
            EXPECT_EQ(*copiedSubmenu, *submenu);
        else
            EXPECT_EQ(text(a.at(i), "content"), text(b.at(i), "content"));
        const auto* shortcut = b.at(i).find(QStringLiteral("key"));
        const auto* copied = a.at(i).find(QStringLiteral("key"));
        // A copy keeps the key entry only for a non-blank shortcut on an item that is not a
        // submenu; blank shortcuts and the key entries of submenus are dropped.
        if (shortcut && !shortcut->text.trimmed().isEmpty() && !b.at(i).find(QStringLiteral("submenu")))
            EXPECT_TRUE(copied && *copied == *shortcut);
        else
            EXPECT_EQ(copied, nullptr);
    }
}

// Runs the copy test on the LaTeX fixture and on every case that withAllSamples adds.
INSTANTIATE_TEST_SUITE_P(
    MacroFiles, MacroWriterOnMacroFiles,
    ::testing::ValuesIn(MacroFileCase::withAllSamples({MacroFileCase::texshop("Macros_Latex.plist")})),
    [](const auto& info) { return info.param.label(); });
