/*
 * Checks how MacroItem reads one plist dict node into its name, content, shortcut, folder flag,
 * submenu node and fault message. A parameterized suite walks every item of real macro files, at
 * every depth, beside an independent reader of the same file, and compares each field and the
 * counts of items, submenus and separators. A table of small dict snippets pins down the
 * pair-by-pair reading, including where reading stops at the first fault and what message it
 * leaves. Two loops check the separator rule and whether a "key" pair is present. Each case parses
 * its own MacroDocument and builds every MacroItem from a node of that document.
 */
#include "model/MacroItem.h"
#include "model/MacroDocument.h"
#include "support/MacroFileCase.h"
#include "support/PlistReference.h"
#include "support/TestSandbox.h"

#include <gtest/gtest.h>

#include <cctype>

namespace
{

// Walks an array as a browser does (child elements) beside the reference reading of the same array.
void compareArray(pugi::xml_node array, const PlistReference::Value& reference,
                  PlistReference::Counts& counts, const QString& path)
{
    // i counts only element children, so it stays the index into reference.items; text and comment
    // nodes between dicts are skipped and do not shift it.
    int i = 0;
    for (pugi::xml_node dict = array.first_child(); dict; dict = dict.next_sibling()) {
        if (dict.type() != pugi::node_element)
            continue;
        // Paths join indexes with commas, so the first item of the second top item is "1,0" and a
        // failure names the item's place at every depth.
        const QString here =
            path.isEmpty() ? QString::number(i) : path + QLatin1Char(',') + QString::number(i);
        SCOPED_TRACE(here.toStdString());
        // Stops this walk before at() would run past the reference's items when the document holds
        // more dicts than the reference; the ASSERT returns from this call only, and the outer
        // walk goes on.
        ASSERT_LT(i, reference.items.size());
        const PlistReference::Value& expected = reference.items.at(i++);
        const MacroItem item(dict);
        // An empty message means the dict was read to its end without a fault.
        EXPECT_EQ(item.message, QString());

        // A pair the reference lacks gives an empty string, which matches the empty field
        // MacroItem leaves for a pair it never read.
        const auto text = [&](const char* key) {
            const PlistReference::Value* value = expected.find(QLatin1String(key));
            return value ? value->text : QString();
        };
        EXPECT_EQ(item.name, text("name"));
        EXPECT_EQ(item.content, text("content"));
        // The plist's "key" pair is what MacroItem holds as shortcut.
        EXPECT_EQ(item.shortcut, text("key"));

        ++counts.items;
        const PlistReference::Value* submenu = expected.find(QStringLiteral("submenu"));
        // An item must be a folder exactly when the reference has a submenu pair for it.
        EXPECT_EQ(item.isFolder, submenu != nullptr);
        // Both conditions are needed so that a folder mismatch, already reported above, never
        // recurses with a null submenu node or a missing reference.
        if (item.isFolder && submenu) {
            ++counts.submenus;
            compareArray(item.submenu, *submenu, counts, here);
        } else if (item.isSeparator()) {
            ++counts.separators;
        }
    }
    // Catches the case the ASSERT above cannot: fewer dicts in the document than items in the
    // reference.
    EXPECT_EQ(i, reference.items.size());
}

} // namespace

// Each parameter names one macro file; a test skips when its file is absent.
class MacroItemOnMacroFiles : public ::testing::TestWithParam<MacroFileCase>
{
};

// Every item of TeXShop's own files and of the samples, at every depth, reads cleanly and agrees with an
// independent reader.
TEST_P(MacroItemOnMacroFiles, ReadsEveryItemLikeTheReference)
{
    SKIP_WITHOUT_MACRO_FILE(GetParam());
    const QString path = GetParam().path();
    QString error;
    const auto reference = PlistReference::read(path, &error);
    ASSERT_TRUE(reference) << error.toStdString();
    // The reference's top dict holds the item list as its submenu array, and the walk starts from
    // that array.
    const PlistReference::Value* top = reference->find(QStringLiteral("submenu"));
    ASSERT_NE(top, nullptr);

    MacroDocument doc;
    ASSERT_TRUE(doc.loadFile(path, &error)) << error.toStdString();
    // rootNode is the item array whose element children compareArray walks.
    ASSERT_TRUE(doc.rootNode());

    PlistReference::Counts counts;
    compareArray(doc.rootNode(), *top, counts, QString());
    // The walk's own tallies must match the reference's independent count over the whole tree.
    const PlistReference::Counts expected = PlistReference::count(*reference);
    // Guards against a pass in which both readers found nothing.
    EXPECT_GT(counts.items, 0);
    EXPECT_EQ(counts.items, expected.items);
    EXPECT_EQ(counts.submenus, expected.submenus);
    EXPECT_EQ(counts.separators, expected.separators);
}

// Runs the suite over the five named files plus every sample file; each test takes its case's
// label as its name.
INSTANTIATE_TEST_SUITE_P(
    MacroFiles, MacroItemOnMacroFiles,
    ::testing::ValuesIn(MacroFileCase::withAllSamples(
        {MacroFileCase::texshop("Macros_Latex.plist"), MacroFileCase::texshop("Macros_Context.plist"),
         MacroFileCase::texshop("Macros_Latex-2.10.plist"), MacroFileCase::texshop("AppleScriptMacros.plist"),
         MacroFileCase::texshop("XML-Macros.plist")})),
    [](const auto& info) { return info.param.label(); });

namespace
{

// One dict snippet and the fields MacroItem must read from it. message is the exact fault text and
// is empty when the dict reads without a fault.
struct DictCase {
    const char* label;
    const char* xml;
    const char* name;
    const char* content;
    const char* shortcut;
    bool isFolder;
    // hasSubmenu records whether a submenu node was kept, separately from isFolder. The table
    // expects a submenu pair met before the name pair to keep the node but leave isFolder false.
    bool hasSubmenu;
    const char* message;
};

// The cases spell out the reading rules. Children are taken as key/value pairs from the first
// child on. Key and element names match in any case. A repeated key overwrites the earlier value,
// and an odd last child is dropped. The first fault stops reading but keeps the pairs already
// read; for example, the "comment" key stops reading before "content" is reached, so content stays
// empty.
const DictCase dictCases[] = {
    {"macro with all pairs",
     "<dict><key>name</key><string>Bold</string><key>content</key><string>\\textbf{#SEL#}</string>"
     "<key>key</key><string>B</string></dict>",
     "Bold", "\\textbf{#SEL#}", "B", false, false, ""},
    {"submenu", "<dict><key>name</key><string>Greek</string><key>submenu</key><array><dict/></array></dict>",
     "Greek", "", "", true, true, ""},
    {"submenu pair before name",
     "<dict><key>submenu</key><array/><key>name</key><string>Greek</string></dict>", "Greek", "", "", false,
     true, ""},
    {"odd child count ignores the last child",
     "<dict><key>name</key><string>X</string><key>content</key></dict>", "X", "", "", false, false, ""},
    {"unrecognized key stops after earlier pairs",
     "<dict><key>name</key><string>X</string><key>comment</key><string>c</string>"
     "<key>content</key><string>never read</string></dict>",
     "X", "", "", false, false, "Unrecognized key: comment"},
    {"empty key text", "<dict><key/><string>v</string></dict>", "", "", "", false, false,
     "Unrecognized key: "},
    {"first child a string", "<dict><string>X</string><key>name</key></dict>", "", "", "", false, false,
     "Expected <key>..</key>, got <string>..</string>"},
    {"value not a string",
     "<dict><key>name</key><string>X</string><key>content</key><integer>3</integer></dict>", "X", "", "",
     false, false, "Unexpected value following <key>..</key>: <integer>"},
    {"value test comes before key test", "<dict><key>comment</key><data>AA==</data></dict>", "", "", "",
     false, false, "Unexpected value following <key>..</key>: <data>"},
    {"empty string element is empty, not the previous value",
     "<dict><key>name</key><string>N</string><key>content</key><string/><key>key</key><string></string></"
     "dict>",
     "N", "", "", false, false, ""},
    {"empty dict", "<dict/>", "", "", "", false, false, ""},
    {"dict holding only layout", "<dict>\n\t\t</dict>", "", "", "", false, false, ""},
    {"upper-case keys and element names",
     "<dict><KEY>NAME</KEY><STRING>X</STRING><Key>Content</Key><String>c</String><key>Key</key><string>K</"
     "string>"
     "<key>SubMenu</key><ARRAY/></dict>",
     "X", "c", "K", true, true, ""},
    {"namespace prefixes are ignored",
     "<dict xmlns:p=\"urn:x\"><p:key>name</p:key><p:string>X</p:string></dict>", "X", "", "", false, false,
     ""},
    {"whitespace-only content is kept",
     "<dict><key>name</key><string>W</string><key>content</key><string> \n\t</string></dict>", "W", " \n\t",
     "", false, false, ""},
    {"layout between elements is no node",
     "<dict>\n\t<key>content</key>\n\t<string>c</string>\n\t<key>name</key>\n\t<string>N</string>\n</dict>",
     "N", "c", "", false, false, ""},
    {"repeated key overwrites",
     "<dict><key>name</key><string>A</string><key>name</key><string>B</string></dict>", "B", "", "", false,
     false, ""},
    {"entities and CDATA are undone",
     "<dict><key>name</key><string>a &amp; &lt;b&gt; &#233;</string><key>content</key><string><![CDATA[x < "
     "y]]>"
     "</string></dict>",
     "a & <b> \xc3\xa9", "x < y", "", false, false, ""},
    // The parser keeps an element's leading text in the element: read as the first child it is.
    {"text before the first key", "<dict>x<key>name</key><string>N</string></dict>", "", "", "", false, false,
     "Expected <key>..</key>, got <>..</>"},
    {"text alone in a dict", "<dict>x</dict>", "", "", "", false, false, ""},
    {"only the first part of a split text",
     "<dict><key>name</key><string>a<![CDATA[b]]>c</string><key>content</key><string><b/>t</string></dict>",
     "a", "", "", false, false, ""},
};

// Lets gtest print a failing parameter by its label instead of its raw bytes.
void PrintTo(const DictCase& c, std::ostream* os)
{
    *os << c.label;
}

class MacroItemDicts : public ::testing::TestWithParam<DictCase>
{
};

} // namespace

TEST_P(MacroItemDicts, ReadsPairsAndStopsAtTheFirstFault)
{
    const DictCase& c = GetParam();
    MacroDocument doc;
    QString error;
    ASSERT_TRUE(doc.loadText(QString::fromUtf8(c.xml), &error)) << error.toStdString();
    // The document's first child is the snippet's dict itself.
    const MacroItem item(doc.document().first_child());
    EXPECT_EQ(item.name, QString::fromUtf8(c.name));
    EXPECT_EQ(item.content, QString::fromUtf8(c.content));
    EXPECT_EQ(item.shortcut, QString::fromUtf8(c.shortcut));
    EXPECT_EQ(item.isFolder, c.isFolder);
    // bool() of a pugi node is true only for a non-null node.
    EXPECT_EQ(bool(item.submenu), c.hasSubmenu);
    if (c.hasSubmenu) {
        // The comparison ignores case, because the upper-case case holds an <ARRAY/>.
        EXPECT_STRCASEEQ(item.submenu.name(), "array");
    }
    EXPECT_EQ(item.message, QString::fromUtf8(c.message));
}

INSTANTIATE_TEST_SUITE_P(Table, MacroItemDicts, ::testing::ValuesIn(dictCases),
                         [](const ::testing::TestParamInfo<DictCase>& info) {
                             // gtest names may hold only letters, digits and underscores, so every
                             // other character becomes '_', e.g. "empty dict" gives "empty_dict".
                             // Labels must stay distinct after this mapping.
                             std::string name;
                             for (const char* p = info.param.label; *p; ++p)
                                 name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                             return name;
                         });

TEST(MacroItem, SeparatorIsANonFolderNamedSeparatorInAnyCase)
{
    struct Case {
        const char* xml;
        bool separator;
    };
    // A separator is a non-folder whose name equals "separator" in any case. A trailing space or a
    // submenu makes it an ordinary item, and an empty content pair does not matter.
    const Case cases[] = {
        {"<dict><key>name</key><string>Separator</string></dict>", true},
        {"<dict><key>name</key><string>separator</string><key>content</key><string></string></dict>", true},
        {"<dict><key>name</key><string>Separator </string></dict>", false},
        {"<dict><key>name</key><string>Separator</string><key>submenu</key><array/></dict>", false},
        {"<dict><key>name</key><string>Bold</string></dict>", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xml);
        MacroDocument doc;
        ASSERT_TRUE(doc.loadText(QString::fromUtf8(c.xml)));
        EXPECT_EQ(MacroItem(doc.document().first_child()).isSeparator(), c.separator);
    }
}

// Save sets a "key" pair that is there and adds one that is not, so a blank pair must count as there.
TEST(MacroItem, KnowsWhetherTheDictHoldsAKeyPair)
{
    struct Case {
        const char* xml;
        bool hasKey;
    };
    // An empty <string/> or <string></string> value still counts as a present key pair, wherever
    // that pair stands among the others.
    const Case cases[] = {
        {"<dict><key>name</key><string>Bold</string><key>key</key><string>B+ShiftKey</string></dict>", true},
        {"<dict><key>name</key><string>Bold</string><key>key</key><string/></dict>", true},
        {"<dict><key>content</key><string/><key>key</key><string></string><key>name</key><string>N</string>"
         "</dict>",
         true},
        {"<dict><key>name</key><string>Bold</string><key>content</key><string>b</string></dict>", false},
        {"<dict/>", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xml);
        MacroDocument doc;
        ASSERT_TRUE(doc.loadText(QString::fromUtf8(c.xml)));
        EXPECT_EQ(MacroItem(doc.document().first_child()).hasKey, c.hasKey);
    }
}
