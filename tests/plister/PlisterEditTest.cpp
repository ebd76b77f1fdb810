#include "PlistModel.h"
#include "PlisterRun.h"

#include "support/MacroFileCase.h"
#include "support/PlistReference.h"
#include "support/TestSandbox.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace
{

using Value = PlistReference::Value;
using Type = PlistReference::Type;

Value string(const QString& text)
{
    return PlistModel::string(text);
}

Value container(Type type)
{
    return PlistModel::container(type);
}

// The value at a tool path such as /submenu/3/name; a failure and an empty value when there is none.
Value& at(Value& root, const QString& path)
{
    static Value missing;
    Value* value = &root;
    for (const QString& step : path.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        if (value->type == Type::Array) {
            bool isIndex = false;
            const int index = step.toInt(&isIndex);
            if (!isIndex || index < 0 || index >= value->items.size()) {
                ADD_FAILURE() << "no item " << step.toStdString() << " on the way to " << path.toStdString();
                return missing = Value{};
            }
            value = &value->items[index];
            continue;
        }
        auto pair = std::find_if(value->pairs.begin(), value->pairs.end(),
                                 [&](const auto& p) { return p.first == step; });
        if (pair == value->pairs.end()) {
            ADD_FAILURE() << "no key " << step.toStdString() << " on the way to " << path.toStdString();
            return missing = Value{};
        }
        value = &pair->second;
    }
    return *value;
}

void removeAt(Value& root, const QString& arrayPath, int index)
{
    at(root, arrayPath).items.removeAt(index);
}

void setKey(Value& dict, const QString& key, const Value& value)
{
    PlistModel::setKey(dict, key, value);
}

Value sortedKeys(const Value& value)
{
    return PlistModel::sortedKeys(value);
}

bool keysSorted(const Value& value)
{
    for (int i = 1; i < value.pairs.size(); ++i) {
        if (value.pairs[i - 1].first > value.pairs[i].first)
            return false;
    }
    return std::all_of(value.items.begin(), value.items.end(), keysSorted) &&
           std::all_of(value.pairs.begin(), value.pairs.end(),
                       [](const auto& p) { return keysSorted(p.second); });
}

Value readTree(const QString& path)
{
    QString error;
    const auto tree = PlistReference::read(path, &error);
    EXPECT_TRUE(tree.has_value()) << path.toStdString() << ": " << error.toStdString();
    return tree.value_or(Value{});
}

// A writable copy of original in dir, named as.
QString copyFile(const QTemporaryDir& dir, const QString& original, const QString& as)
{
    const QString path = dir.filePath(as);
    EXPECT_TRUE(QFile::copy(original, path)) << original.toStdString();
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    return path;
}

void runAll(const QList<QStringList>& commands)
{
    for (const QStringList& command : commands) {
        const PlisterRun::Outcome outcome = PlisterRun::process(command);
        EXPECT_TRUE(outcome.ok) << command.join(QLatin1Char(' ')).toStdString();
        EXPECT_EQ(outcome.output, QString()) << command.join(QLatin1Char(' ')).toStdString();
    }
}

// One edit of a macro file: the commands (file is the edited copy of the case's file, source a copy of
// samples/bundle/Macros_latex.plist) and the change they must make to the tree, nothing else changing.
struct EditCase {
    const char* name;
    const char* file; // a sample below samples/, or nullptr for TestSandbox::sparseMacros()
    std::function<QList<QStringList>(const QString& file, const QString& source)> commands;
    std::function<void(Value& root, const Value& source)> expect;
};

void PrintTo(const EditCase& edit, std::ostream* os)
{
    *os << edit.name;
}

class PlisterEditTest : public ::testing::TestWithParam<EditCase>
{
};

TEST_P(PlisterEditTest, ChangesOnlyWhatTheCommandSays)
{
    const EditCase& edit = GetParam();
    QTemporaryDir dir;
    const QString file = edit.file ? copyFile(dir, TestSandbox::sample(QString::fromLatin1(edit.file)),
                                              QStringLiteral("edited.plist"))
                                   : TestSandbox::writeFile(dir.filePath(QStringLiteral("edited.plist")),
                                                            TestSandbox::sparseMacros());
    const QString source = copyFile(dir, TestSandbox::sample(QStringLiteral("bundle/Macros_latex.plist")),
                                    QStringLiteral("source.plist"));
    const QByteArray sourceBytes = TestSandbox::readFile(source);
    Value expected = readTree(file);
    const Value sourceTree = readTree(source);

    runAll(edit.commands(file, source));
    edit.expect(expected, sourceTree);

    const Value actual = readTree(file);
    EXPECT_TRUE(sortedKeys(expected) == sortedKeys(actual))
        << "expected:\n"
        << PlistReference::dump(expected).toStdString() << "actual:\n"
        << PlistReference::dump(actual).toStdString();
    EXPECT_TRUE(keysSorted(actual));
    EXPECT_EQ(TestSandbox::readFile(source), sourceBytes) << "the source file must not be written";
}

const QString tex = QStringLiteral("$\\frac{a}{b}$ \"q\" `cmd` & <x> ]]> \\\\ \t end\nnext line ≠ é");
const char* const latex = "installed/Macros_LaTeX.plist";
const char* const context = "bundle/Macros_ConTeXt.plist";

const EditCase editCases[] = {
    {"RemoveTopLevel", latex,
     [](const QString& f, const QString&) {
         return QList<QStringList>{{"remove", f, "/submenu/0"}};
     },
     [](Value& root, const Value&) { removeAt(root, "/submenu", 0); }},
    {"DeleteLastOfSubmenu", latex,
     [](const QString& f, const QString&) {
         return QList<QStringList>{{"delete", f, "/submenu/9/submenu/4"}};
     },
     [](Value& root, const Value&) {
         ASSERT_EQ(at(root, "/submenu/9/submenu").items.size(), 5);
         removeAt(root, "/submenu/9/submenu", 4);
     }},
    {"SetContentNested", latex,
     [](const QString& f, const QString&) {
         return QList<QStringList>{{"set", "string", tex, f, "/submenu/6/submenu/3/submenu/1/content"}};
     },
     [](Value& root, const Value&) { at(root, "/submenu/6/submenu/3/submenu/1/content") = string(tex); }},
    {"SetName", context,
     [](const QString& f, const QString&) {
         return QList<QStringList>{{"set", "string", "Metapost \"mp\"", f, "/submenu/3/name"}};
     },
     [](Value& root, const Value&) { at(root, "/submenu/3/name") = string("Metapost \"mp\""); }},
    {"SetAddsMissingKey", nullptr,
     [](const QString& f, const QString&) {
         return QList<QStringList>{{"set", "string", "", f, "/submenu/2/content"},
                                   {"set", "string", "Encodings", f, "/submenu/2/name"}};
     },
     [](Value& root, const Value&) {
         ASSERT_EQ(at(root, "/submenu/2").find("content"), nullptr);
         setKey(at(root, "/submenu/2"), "content", string(""));
         at(root, "/submenu/2/name") = string("Encodings");
     }},
    {"InsertDictAppendsForEmptyIndex", context,
     [](const QString& f, const QString&) {
         return QList<QStringList>{{"insert", "", "dict", f, "/submenu"}};
     },
     [](Value& root, const Value&) { at(root, "/submenu").items.append(container(Type::Dict)); }},
    {"InsertDictAtSizeOfNestedArray", nullptr,
     [](const QString& f, const QString&) {
         return QList<QStringList>{{"insert", "3", "dict", f, "/submenu/0/submenu/"}};
     },
     [](Value& root, const Value&) {
         ASSERT_EQ(at(root, "/submenu/0/submenu").items.size(), 3);
         at(root, "/submenu/0/submenu").items.append(container(Type::Dict));
     }},
    {"InsertDictAtFront", latex,
     [](const QString& f, const QString&) {
         return QList<QStringList>{{"insert", "0", "dict", f, "/submenu/7/submenu"}};
     },
     [](Value& root, const Value&) { at(root, "/submenu/7/submenu").items.prepend(container(Type::Dict)); }},
    {"InsertStringIntoDict", nullptr,
     [](const QString& f, const QString&) {
         return QList<QStringList>{{"insert", "key", "string", "A+ShiftKey", f, "/submenu/0/submenu/1"}};
     },
     [](Value& root, const Value&) {
         setKey(at(root, "/submenu/0/submenu/1"), "key", string("A+ShiftKey"));
     }},
    {"InsertEmptyArrayIntoDict", nullptr,
     [](const QString& f, const QString&) {
         return QList<QStringList>{{"insert", "submenu", "array", f, "/submenu/1"}};
     },
     [](Value& root, const Value&) { setKey(at(root, "/submenu/1"), "submenu", container(Type::Array)); }},
    {"CreateSubmenuSequence", latex,
     [](const QString& f, const QString&) {
         return QList<QStringList>{{"insert", "3", "dict", f, "/submenu/6/submenu/"},
                                   {"insert", "name", "string", "New submenu", f, "/submenu/6/submenu/3"},
                                   {"insert", "submenu", "array", f, "/submenu/6/submenu/3"}};
     },
     [](Value& root, const Value&) {
         Value item = container(Type::Dict);
         setKey(item, "name", string("New submenu"));
         setKey(item, "submenu", container(Type::Array));
         at(root, "/submenu/6/submenu").items.insert(3, item);
     }},
    {"CopyWithinFileToFront", latex,
     [](const QString& f, const QString&) {
         return QList<QStringList>{{"insert", "0", "copy", f, "/submenu/7", f, "/submenu/"}};
     },
     [](Value& root, const Value&) {
         const Value item = at(root, "/submenu/7");
         at(root, "/submenu").items.prepend(item);
     }},
    {"CopyWithinFileIntoSiblingSubmenu", latex,
     [](const QString& f, const QString&) {
         return QList<QStringList>{{"insert", "1", "copy", f, "/submenu/8", f, "/submenu/7/submenu/"}};
     },
     [](Value& root, const Value&) {
         const Value item = at(root, "/submenu/8");
         at(root, "/submenu/7/submenu").items.insert(1, item);
     }},
    {"CopyBetweenFiles", nullptr,
     [](const QString& f, const QString& s) {
         return QList<QStringList>{{"insert", "2", "copy", s, "/submenu/6", f, "/submenu/0/submenu/"}};
     },
     [](Value& root, const Value& source) {
         Value from = source;
         at(root, "/submenu/0/submenu").items.insert(2, at(from, "/submenu/6"));
     }},
    {"MoveDownByCopyThenDelete", latex,
     [](const QString& f, const QString&) {
         return QList<QStringList>{{"insert", "5", "copy", f, "/submenu/1", f, "/submenu/"},
                                   {"delete", f, "/submenu/1"}};
     },
     [](Value& root, const Value&) { at(root, "/submenu").items.move(1, 4); }},
};

INSTANTIATE_TEST_SUITE_P(MacroFiles, PlisterEditTest, ::testing::ValuesIn(editCases),
                         [](const auto& info) { return std::string(info.param.name); });

// TeXShop writes its files in the layout plister writes, and so do the samples: an edit that changes
// nothing rewrites the same bytes.
class PlisterRewriteTest : public ::testing::TestWithParam<MacroFileCase>
{
};

TEST_P(PlisterRewriteTest, UnchangedValueRewritesTheFileByteForByte)
{
    const MacroFileCase& original = GetParam();
    SKIP_WITHOUT_MACRO_FILE(original);
    QTemporaryDir dir;
    const QString file = copyFile(dir, original.path(), QStringLiteral("rewritten.plist"));
    Value tree = readTree(file);
    ASSERT_FALSE(at(tree, "/submenu").items.isEmpty());
    runAll({{"set", "string", at(tree, "/submenu/0/name").text, file, "/submenu/0/name"}});
    EXPECT_EQ(TestSandbox::readFile(file), TestSandbox::readFile(original.path()));
}

INSTANTIATE_TEST_SUITE_P(
    MacroFiles, PlisterRewriteTest,
    ::testing::ValuesIn(MacroFileCase::withAllSamples({MacroFileCase::texshop("Macros_Latex.plist"),
                                                       MacroFileCase::texshop("Macros_Context.plist")})),
    [](const auto& info) { return info.param.label(); });

// A file in TeXShop's layout with the keys TeXShop's ConTeXt set leaves out stays so too.
TEST(PlisterLayoutTest, UnchangedValueRewritesASparseFileByteForByte)
{
    QTemporaryDir dir;
    const QString file =
        TestSandbox::writeFile(dir.filePath(QStringLiteral("sparse.plist")), TestSandbox::sparseMacros());
    runAll({{"set", "string", "Scripts", file, "/submenu/0/name"}});
    EXPECT_EQ(TestSandbox::readFile(file).toStdString(), TestSandbox::sparseMacros().toStdString());
}

TEST(PlisterLayoutTest, WritesSortedKeysTabsEmptyElementsAndEscapes)
{
    QTemporaryDir dir;
    const QString file = TestSandbox::writeFile(
        dir.filePath("layout.plist"),
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<!DOCTYPE plist PUBLIC \"-//Apple Computer//DTD PLIST 1.0//EN\" "
        "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
        "<plist version=\"1.0\"><dict><key>submenu</key><array>\n"
        "  <dict><key>name</key><string>b &amp; "
        "c</string><key>content</key><string><![CDATA[<x>]]></string></dict>\n"
        "  <dict><key>submenu</key><array></array><key>name</key><string>Sub</string></dict>\n"
        "  <dict/>\n"
        " </array><key>name</key><string>ROOT</string><key>Zed</key><string> </string>"
        "<key>\xC3\xA9</key><true/><key>a</key><integer>1</integer></dict></plist>");
    runAll({{"set", "string", "line1\r\nline2", file, "/submenu/0/content"}});
    EXPECT_EQ(TestSandbox::readFile(file).toStdString(),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
              "<!DOCTYPE plist PUBLIC \"-//Apple Computer//DTD PLIST 1.0//EN\" "
              "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
              "<plist version=\"1.0\">\n"
              "<dict>\n"
              "\t<key>Zed</key>\n"
              "\t<string> </string>\n"
              "\t<key>a</key>\n"
              "\t<integer>1</integer>\n"
              "\t<key>name</key>\n"
              "\t<string>ROOT</string>\n"
              "\t<key>submenu</key>\n"
              "\t<array>\n"
              "\t\t<dict>\n"
              "\t\t\t<key>content</key>\n"
              "\t\t\t<string>line1&#13;\nline2</string>\n"
              "\t\t\t<key>name</key>\n"
              "\t\t\t<string>b &amp; c</string>\n"
              "\t\t</dict>\n"
              "\t\t<dict>\n"
              "\t\t\t<key>name</key>\n"
              "\t\t\t<string>Sub</string>\n"
              "\t\t\t<key>submenu</key>\n"
              "\t\t\t<array/>\n"
              "\t\t</dict>\n"
              "\t\t<dict/>\n"
              "\t</array>\n"
              "\t<key>\xC3\xA9</key>\n"
              "\t<true/>\n"
              "</dict>\n"
              "</plist>\n");
}

// Every property-list type and the prolog, whatever its public identifier, survive an edit elsewhere.
TEST(PlisterLayoutTest, KeepsEveryTypeAndTheProlog)
{
    const QByteArray prolog = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
                              "<!DOCTYPE plist PUBLIC \"-//Example//DTD Other 1.0//EN\" \"other.dtd\">\n";
    QTemporaryDir dir;
    const QString file = TestSandbox::writeFile(
        dir.filePath("types.plist"),
        prolog +
            "<plist version=\"1.0\">\n<dict>\n"
            "<key>count</key><integer>-42</integer>\n"
            "<key>ratio</key><real>3.25e-2</real>\n"
            "<key>on</key><true/>\n<key>off</key><false/>\n"
            "<key>when</key><date>2024-02-29T12:00:00Z</date>\n"
            "<key>blob</key><data>\n\tAAECAwQFBgcI\n\tCQo=\n\t</data>\n"
            "<key>blank</key><string> </string>\n"
            "<key>spaces</key><string>\n\t \n</string>\n"
            "<key>mixed</key><string> <![CDATA[a]]> </string>\n"
            "<key>nested</key><array><array/><dict/><dict><key>x</key><integer>0</integer></dict></array>\n"
            "<key>name</key><string>old</string>\n"
            "</dict>\n</plist>\n");
    Value expected = readTree(file);
    runAll({{"set", "string", "new", file, "/name"}, {"remove", file, "/nested/2/x"}});
    at(expected, "/name") = string("new");
    at(expected, "/nested/2").pairs.clear();

    const QByteArray written = TestSandbox::readFile(file);
    EXPECT_TRUE(written.startsWith(prolog)) << written.toStdString();
    EXPECT_TRUE(sortedKeys(expected) == sortedKeys(readTree(file))) << written.toStdString();
}

// Blanks beside a comment or a processing instruction are text of the string too; the file is written with
// the string's whole text and without them, as every macro file must be.
TEST(PlisterLayoutTest, KeepsBlanksBesideCommentsAndProcessingInstructions)
{
    QTemporaryDir dir;
    const QString file = TestSandbox::writeFile(
        dir.filePath("comments.plist"), "<plist version=\"1.0\"><dict><key>a</key><string> <!-- note --> "
                                        "<?marker x?> x </string><key>name</key><string>old</string>"
                                        "<key>submenu</key><array/></dict></plist>\n");
    Value expected = readTree(file);
    ASSERT_EQ(at(expected, "/a").text, QStringLiteral("   x "));
    runAll({{"set", "string", "new", file, "/name"}});
    at(expected, "/name") = string("new");
    EXPECT_TRUE(expected == readTree(file)) << TestSandbox::readFile(file).toStdString();
}

// Values reach the file exactly as sent and stay so through a later rewrite.
class PlisterValueTest : public ::testing::TestWithParam<QString>
{
};

TEST_P(PlisterValueTest, RoundTripsThroughTheFile)
{
    const QString value = GetParam();
    QTemporaryDir dir;
    const QString file =
        TestSandbox::writeFile(dir.filePath(QStringLiteral("values.plist")), TestSandbox::sparseMacros());
    runAll({{"set", "string", value, file, "/submenu/0/submenu/0/content"},
            {"insert", "key", "string", value, file, "/submenu/0/submenu/0"}});
    Value tree = readTree(file);
    EXPECT_EQ(at(tree, "/submenu/0/submenu/0/content").text, value);
    EXPECT_EQ(at(tree, "/submenu/0/submenu/0/key").text, value);

    runAll({{"set", "string", "other", file, "/submenu/0/submenu/1/name"}});
    tree = readTree(file);
    EXPECT_EQ(at(tree, "/submenu/0/submenu/0/content").text, value);
    EXPECT_EQ(at(tree, "/submenu/0/submenu/0/key").text, value);
}

INSTANTIATE_TEST_SUITE_P(
    Awkward, PlisterValueTest,
    ::testing::Values(QString(), QStringLiteral(" "), QStringLiteral("\t"), QStringLiteral("\n \n"),
                      QStringLiteral("  padded  "), QStringLiteral("say \"hi\" and 'bye'"),
                      QStringLiteral("C:\\path\\ and \\\\ and \\"),
                      QStringLiteral("$x^2$ and $$ and ${HOME}"), QStringLiteral("`ls` and $(pwd)"),
                      QStringLiteral("&amp; & &lt; < > &#13;"), QStringLiteral("]]> and <![CDATA[ x ]]>"),
                      QStringLiteral("<!-- not a comment -->"), QStringLiteral("cr\ronly"),
                      QStringLiteral("crlf\r\nend\r"), QStringLiteral("lf\nend\n"),
                      QStringLiteral("tab\tinside\t"), QStringLiteral("≠ ≤ ≥ “quotes” é ü ß 漢字 😀"),
                      QStringLiteral("\\begin{itemize}\n\t\\item #INS#\n\\end{itemize}")));

TEST(PlisterLayoutTest, WritesThroughASymbolicLink)
{
    QTemporaryDir dir;
    const QString file =
        TestSandbox::writeFile(dir.filePath(QStringLiteral("real.plist")), TestSandbox::sparseMacros());
    const QString link = dir.filePath(QStringLiteral("link.plist"));
    ASSERT_TRUE(QFile::link(file, link));
    runAll({{"set", "string", "Linked", link, "/submenu/0/name"}});
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    Value tree = readTree(file);
    EXPECT_EQ(at(tree, "/submenu/0/name").text, QStringLiteral("Linked"));
}

} // namespace
