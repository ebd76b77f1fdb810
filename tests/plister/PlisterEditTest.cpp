/*
 * Runs plister edits on copies of macro sample files and checks each result against the tree read
 * before the edit, changed by hand in the same way. Each EditCase pairs a function that builds the
 * commands for the edited copy and a source copy with a function that applies the expected change
 * to the tree. The test compares both trees after sortedKeys, requires every dict in the written
 * file to have ascending keys, and requires the source to stay byte-identical. A second suite sets
 * an item's name to its current value and requires the file's bytes to be unchanged.
 */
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

void removeAt(Value& root, const QString& arrayPath, int index)
{
    PlistModel::at(root, arrayPath).items.removeAt(index);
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
    // Keys are compared with QString's ordering. For example, "content" then "name" passes, but
    // "name" then "content" fails at i = 1. The check recurses through array items and dict
    // values; scalars have neither, so they end the recursion.
    for (int i = 1; i < value.pairs.size(); ++i) {
        if (value.pairs[i - 1].first > value.pairs[i].first)
            return false;
    }
    return std::all_of(value.items.begin(), value.items.end(), keysSorted) &&
           std::all_of(value.pairs.begin(), value.pairs.end(),
                       [](const auto& p) { return keysSorted(p.second); });
}

// A writable copy of original in dir, named as.
QString copyFile(const QTemporaryDir& dir, const QString& original, const QString& as)
{
    const QString path = dir.filePath(as);
    // QFile::copy fails when the target already exists. The owner read and write permission makes
    // a copy of a read-only sample editable.
    EXPECT_TRUE(QFile::copy(original, path)) << original.toStdString();
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    return path;
}

// One edit of a macro file: the commands (file is the edited copy of the case's file, source a copy of
// samples/bundle/Macros_latex.plist) and the change they must make to the tree, nothing else changing.
struct EditCase {
    const char* name;
    const char* file; // a sample below samples/, or nullptr for TestSandbox::sparseMacros()
    // Receives the edited copy's path and the source copy's path, in that order.
    std::function<QList<QStringList>(const QString& file, const QString& source)> commands;
    // Changes root, the tree read before the edit, into what the file must hold after it; source
    // is the source file's tree.
    std::function<void(Value& root, const Value& source)> expect;
};

// Lets GoogleTest print a case by its name instead of the raw bytes of its std::function members.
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
    // For a null file, the sparse macros are written instead; writeFile returns the path it wrote.
    const QString file = edit.file ? copyFile(dir, TestSandbox::sample(QString::fromLatin1(edit.file)),
                                              QStringLiteral("edited.plist"))
                                   : TestSandbox::writeFile(dir.filePath(QStringLiteral("edited.plist")),
                                                            TestSandbox::sparseMacros());
    const QString source = copyFile(dir, TestSandbox::sample(QStringLiteral("bundle/Macros_latex.plist")),
                                    QStringLiteral("source.plist"));
    // The source bytes are taken before any command runs, so the final check covers every command
    // in the case.
    const QByteArray sourceBytes = TestSandbox::readFile(source);
    // Read before the commands run, then changed by the case's expect function once they have
    // finished.
    Value expected = PlistModel::readTree(file);
    const Value sourceTree = PlistModel::readTree(source);

    PlisterRun::processAll(edit.commands(file, source));
    edit.expect(expected, sourceTree);

    const Value actual = PlistModel::readTree(file);
    // Both trees are dumped on a mismatch, because a plain equality failure would not show where
    // they differ.
    EXPECT_TRUE(sortedKeys(expected) == sortedKeys(actual))
        << "expected:\n"
        << PlistReference::dump(expected).toStdString() << "actual:\n"
        << PlistReference::dump(actual).toStdString();
    // Checked on the tree as read, without sorting, so this tests the key order the tool writes.
    EXPECT_TRUE(keysSorted(actual));
    EXPECT_EQ(TestSandbox::readFile(source), sourceBytes) << "the source file must not be written";
}

// Holds TeX commands, quotes, XML markup characters, a CDATA end marker, a tab, a newline and
// non-ASCII text, all of which must come back unchanged.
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
         // Asserting five items proves that index 4 is the last one.
         ASSERT_EQ(PlistModel::at(root, "/submenu/9/submenu").items.size(), 5);
         removeAt(root, "/submenu/9/submenu", 4);
     }},
    {"SetContentNested", latex,
     [](const QString& f, const QString&) {
         return QList<QStringList>{{"set", "string", tex, f, "/submenu/6/submenu/3/submenu/1/content"}};
     },
     [](Value& root, const Value&) {
         PlistModel::at(root, "/submenu/6/submenu/3/submenu/1/content") = string(tex);
     }},
    {"SetName", context,
     [](const QString& f, const QString&) {
         return QList<QStringList>{{"set", "string", "Metapost \"mp\"", f, "/submenu/3/name"}};
     },
     [](Value& root, const Value&) { PlistModel::at(root, "/submenu/3/name") = string("Metapost \"mp\""); }},
    {"SetAddsMissingKey", nullptr,
     [](const QString& f, const QString&) {
         // The item starts without content, so the first set adds the key at the end of the dict.
         // The second set replaces an existing value in place.
         return QList<QStringList>{{"set", "string", "", f, "/submenu/2/content"},
                                   {"set", "string", "Encodings", f, "/submenu/2/name"}};
     },
     [](Value& root, const Value&) {
         ASSERT_EQ(PlistModel::at(root, "/submenu/2").find("content"), nullptr);
         setKey(PlistModel::at(root, "/submenu/2"), "content", string(""));
         PlistModel::at(root, "/submenu/2/name") = string("Encodings");
     }},
    {"InsertDictAppendsForEmptyIndex", context,
     [](const QString& f, const QString&) {
         return QList<QStringList>{{"insert", "", "dict", f, "/submenu"}};
     },
     [](Value& root, const Value&) { PlistModel::at(root, "/submenu").items.append(container(Type::Dict)); }},
    {"InsertDictAtSizeOfNestedArray", nullptr,
     [](const QString& f, const QString&) {
         // Index 3 equals the array's size, so the insert appends. The trailing slash on the array
         // path is accepted.
         return QList<QStringList>{{"insert", "3", "dict", f, "/submenu/0/submenu/"}};
     },
     [](Value& root, const Value&) {
         ASSERT_EQ(PlistModel::at(root, "/submenu/0/submenu").items.size(), 3);
         PlistModel::at(root, "/submenu/0/submenu").items.append(container(Type::Dict));
     }},
    {"InsertDictAtFront", latex,
     [](const QString& f, const QString&) {
         return QList<QStringList>{{"insert", "0", "dict", f, "/submenu/7/submenu"}};
     },
     [](Value& root, const Value&) {
         PlistModel::at(root, "/submenu/7/submenu").items.prepend(container(Type::Dict));
     }},
    {"InsertStringIntoDict", nullptr,
     [](const QString& f, const QString&) {
         // With a dict as the target, the first argument is taken as a key rather than an index.
         return QList<QStringList>{{"insert", "key", "string", "A+ShiftKey", f, "/submenu/0/submenu/1"}};
     },
     [](Value& root, const Value&) {
         setKey(PlistModel::at(root, "/submenu/0/submenu/1"), "key", string("A+ShiftKey"));
     }},
    {"InsertEmptyArrayIntoDict", nullptr,
     [](const QString& f, const QString&) {
         return QList<QStringList>{{"insert", "submenu", "array", f, "/submenu/1"}};
     },
     [](Value& root, const Value&) {
         setKey(PlistModel::at(root, "/submenu/1"), "submenu", container(Type::Array));
     }},
    {"CreateSubmenuSequence", latex,
     [](const QString& f, const QString&) {
         return QList<QStringList>{{"insert", "3", "dict", f, "/submenu/6/submenu/"},
                                   {"insert", "name", "string", "New submenu", f, "/submenu/6/submenu/3"},
                                   {"insert", "submenu", "array", f, "/submenu/6/submenu/3"}};
     },
     [](Value& root, const Value&) {
         // The three commands are modelled as one finished dict inserted at 3, with keys in
         // command order: name, then submenu.
         Value item = container(Type::Dict);
         setKey(item, "name", string("New submenu"));
         setKey(item, "submenu", container(Type::Array));
         PlistModel::at(root, "/submenu/6/submenu").items.insert(3, item);
     }},
    {"CopyWithinFileToFront", latex,
     [](const QString& f, const QString&) {
         return QList<QStringList>{{"insert", "0", "copy", f, "/submenu/7", f, "/submenu/"}};
     },
     [](Value& root, const Value&) {
         // The item is copied before the prepend, so the model inserts item 7 as it was before the
         // change.
         const Value item = PlistModel::at(root, "/submenu/7");
         PlistModel::at(root, "/submenu").items.prepend(item);
     }},
    {"CopyWithinFileIntoSiblingSubmenu", latex,
     [](const QString& f, const QString&) {
         return QList<QStringList>{{"insert", "1", "copy", f, "/submenu/8", f, "/submenu/7/submenu/"}};
     },
     [](Value& root, const Value&) {
         const Value item = PlistModel::at(root, "/submenu/8");
         PlistModel::at(root, "/submenu/7/submenu").items.insert(1, item);
     }},
    {"CopyBetweenFiles", nullptr,
     [](const QString& f, const QString& s) {
         return QList<QStringList>{{"insert", "2", "copy", s, "/submenu/6", f, "/submenu/0/submenu/"}};
     },
     [](Value& root, const Value& source) {
         // source is const; the copy lets at(), which takes a non-const reference, reach into it.
         Value from = source;
         PlistModel::at(root, "/submenu/0/submenu").items.insert(2, PlistModel::at(from, "/submenu/6"));
     }},
    {"MoveDownByCopyThenDelete", latex,
     [](const QString& f, const QString&) {
         // The copy of item 1 goes in at index 5, and then the original at 1 is deleted. For
         // example, a b c d e f becomes a b c d e b f, then a c d e b f, which is move(1, 4).
         return QList<QStringList>{{"insert", "5", "copy", f, "/submenu/1", f, "/submenu/"},
                                   {"delete", f, "/submenu/1"}};
     },
     [](Value& root, const Value&) { PlistModel::at(root, "/submenu").items.move(1, 4); }},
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
    Value tree = PlistModel::readTree(file);
    // The assert makes sure that /submenu/0 exists before its name is read.
    ASSERT_FALSE(PlistModel::at(tree, "/submenu").items.isEmpty());
    // Setting the name to its current text makes the tool read and rewrite the file without
    // changing any value.
    PlisterRun::processAll(
        {{"set", "string", PlistModel::at(tree, "/submenu/0/name").text, file, "/submenu/0/name"}});
    EXPECT_EQ(TestSandbox::readFile(file), TestSandbox::readFile(original.path()));
}

// Runs over both TeXShop files and every sample; label() gives each instance its name.
INSTANTIATE_TEST_SUITE_P(
    MacroFiles, PlisterRewriteTest,
    ::testing::ValuesIn(MacroFileCase::withAllSamples({MacroFileCase::texshop("Macros_Latex.plist"),
                                                       MacroFileCase::texshop("Macros_Context.plist")})),
    [](const auto& info) { return info.param.label(); });

} // namespace
