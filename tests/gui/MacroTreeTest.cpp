#include "WindowHarness.h"

#include "app/AppContext.h"
#include "browser/MacroTree.h"
#include "model/MacroDocument.h"
#include "support/MacroFileCase.h"
#include "support/PlistReference.h"
#include "ui/MainWindow.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTreeWidgetItem>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace
{

using Value = PlistReference::Value;

QString text(const Value& dict, const char* key)
{
    const Value* v = dict.find(QString::fromLatin1(key));
    return v ? v->text : QString();
}

// The item dict at a row path, or nullptr.
const Value* itemAt(const Value& root, const QString& path)
{
    const Value* node = &root;
    for (const QString& part : path.split(QLatin1Char(','))) {
        const Value* array = node->find(QStringLiteral("submenu"));
        const int i = part.toInt();
        if (!array || i < 0 || i >= array->items.size())
            return nullptr;
        node = &array->items.at(i);
    }
    return node;
}

// Every row path of the file, depth first: the rows of a fully opened browser in list order.
QStringList allPaths(const Value& node, const QString& prefix = {})
{
    QStringList paths;
    const Value* array = node.find(QStringLiteral("submenu"));
    if (!array || array->type != PlistReference::Type::Array)
        return paths;
    for (int i = 0; i < array->items.size(); ++i) {
        const QString p =
            prefix.isEmpty() ? QString::number(i) : prefix + QLatin1Char(',') + QString::number(i);
        paths << p << allPaths(array->items.at(i), p);
    }
    return paths;
}

QStringList rowPaths(const MacroTree& b)
{
    QStringList paths;
    for (int i = 0; i < b.rowCount(); ++i)
        paths << b.treeRow(i).path;
    return paths;
}

// The item table holds exactly the rows' paths, and each row shows and holds the item at its path.
void expectRowsMirrorFile(const MacroTree& b, const Value& root)
{
    QStringList keys = b.rows().items().keys();
    QStringList paths = rowPaths(b);
    std::sort(keys.begin(), keys.end());
    std::sort(paths.begin(), paths.end());
    ASSERT_EQ(keys, paths);
    for (int i = 0; i < b.rowCount(); ++i) {
        const TreeRow tag = b.treeRow(i);
        SCOPED_TRACE(tag.path.toStdString());
        const Value* dict = itemAt(root, tag.path);
        ASSERT_NE(dict, nullptr);
        const bool folder = dict->find(QStringLiteral("submenu")) != nullptr;
        const MacroItem item = b.rows().items().value(tag.path);
        EXPECT_EQ(item.name, text(*dict, "name"));
        EXPECT_EQ(item.isFolder, folder);
        EXPECT_EQ(tag.isFolder, folder);
        if (!folder) {
            EXPECT_EQ(item.content, text(*dict, "content"));
        }
        const bool separator =
            !folder && item.name.compare(QLatin1String("separator"), Qt::CaseInsensitive) == 0;
        EXPECT_EQ(b.rowText(i), separator ? QStringLiteral("=============") : item.name);
    }
}

class MacroTreeOnMacroFiles : public ::testing::TestWithParam<MacroFileCase>
{
};

} // namespace

TEST_P(MacroTreeOnMacroFiles, EverySubmenuOpensAndClosesWithTheTableFollowingTheRows)
{
    SKIP_WITHOUT_MACRO_FILE(GetParam());
    const QString file = GetParam().path();
    QMap<QString, QByteArray> installed;
    installed.insert(QStringLiteral("Macros_LaTeX.plist"), TestSandbox::readFile(file));
    WindowHarness h(WindowHarness::Options(), installed);
    MacroTree& b = *h.window->leftPane().tree();
    const auto root = PlistReference::read(file);
    ASSERT_TRUE(root);
    const PlistReference::Counts counts = PlistReference::count(*root);
    ASSERT_GT(counts.submenus, 0);

    EXPECT_EQ(b.rowCount(), counts.topLevel);
    EXPECT_EQ(b.lastTopIndex(), counts.topLevel - 1);
    expectRowsMirrorFile(b, *root);

    int opened = 0;
    for (int i = 0; i < b.rowCount(); ++i) {
        if (!b.treeRow(i).isFolder)
            continue;
        b.setRowExpanded(i, true);
        ++opened;
        ASSERT_TRUE(b.treeRow(i).isOpen);
        ASSERT_NO_FATAL_FAILURE(expectRowsMirrorFile(b, *root));
    }
    EXPECT_EQ(opened, counts.submenus);
    EXPECT_EQ(rowPaths(b), allPaths(*root));
    EXPECT_EQ(b.rows().items().size(), counts.items);

    for (int i = b.rowCount() - 1; i >= 0; --i) {
        if (!b.treeRow(i).isOpen)
            continue;
        b.setRowExpanded(i, false);
        ASSERT_FALSE(b.treeRow(i).isOpen);
        ASSERT_NO_FATAL_FAILURE(expectRowsMirrorFile(b, *root));
    }
    EXPECT_EQ(b.rowCount(), counts.topLevel);
    EXPECT_TRUE(h.sandbox.dialogs.messages.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    MacroFiles, MacroTreeOnMacroFiles,
    ::testing::ValuesIn(MacroFileCase::withAllSamples({MacroFileCase::texshop("Macros_Latex.plist"),
                                                       MacroFileCase::texshop("Macros_Context.plist"),
                                                       MacroFileCase::texshop("Macros_Latex-2.10.plist")})),
    [](const auto& info) { return info.param.label(); });

namespace
{

// Thirteen top-level items: 1 holds the folder 1,0 (two items) and an item; 12 holds four items.
QByteArray nestedFile()
{
    using W = WindowHarness;
    QStringList items;
    for (int i = 0; i < 13; ++i) {
        const QString n = QString::number(i);
        if (i == 1)
            items << W::submenu(n, {W::submenu(QStringLiteral("1,0"), {W::macro(QStringLiteral("a")),
                                                                       W::macro(QStringLiteral("b"))}),
                                    W::macro(QStringLiteral("1,1"))});
        else if (i == 12)
            items << W::submenu(n, {W::macro(QStringLiteral("w")), W::macro(QStringLiteral("x")),
                                    W::macro(QStringLiteral("y")), W::macro(QStringLiteral("z"))});
        else
            items << W::macro(n);
    }
    return W::plist(items);
}

int indexOfPath(const MacroTree& b, const QString& path)
{
    return rowPaths(b).indexOf(path);
}

} // namespace

TEST(MacroTreeExpand, ClosingAFolderDropsOnlyTheKeysBelowItAndReopensChildrenClosed)
{
    QMap<QString, QByteArray> installed;
    installed.insert(QStringLiteral("Macros_LaTeX.plist"), nestedFile());
    WindowHarness h(WindowHarness::Options(), installed);
    MacroTree& b = *h.window->leftPane().tree();

    b.setRowExpanded(12, true);
    b.setRowExpanded(1, true);
    // Opening a folder places its children directly below it.
    EXPECT_EQ(rowPaths(b).mid(1, 4), (QStringList{"1", "1,0", "1,1", "2"}));
    b.setRowExpanded(indexOfPath(b, QStringLiteral("1,0")), true);
    EXPECT_EQ(rowPaths(b).mid(1, 6), (QStringList{"1", "1,0", "1,0,0", "1,0,1", "1,1", "2"}));
    EXPECT_EQ(indexOfPath(b, QStringLiteral("12,3")), 12 + 4 + 4);

    b.setRowExpanded(1, false);
    QStringList keys = b.rows().items().keys();
    std::sort(keys.begin(), keys.end());
    for (const QString& k : keys)
        EXPECT_FALSE(k.startsWith(QStringLiteral("1,"))) << k.toStdString();
    EXPECT_TRUE(b.rows().items().contains(QStringLiteral("1")));
    EXPECT_TRUE(b.rows().items().contains(QStringLiteral("10")));
    EXPECT_TRUE(b.rows().items().contains(QStringLiteral("12,3")));
    EXPECT_EQ(b.rows().items().size(), 13 + 4);
    EXPECT_EQ(b.rowCount(), 13 + 4);

    b.setRowExpanded(1, true);
    const int child = indexOfPath(b, QStringLiteral("1,0"));
    ASSERT_EQ(child, 2);
    EXPECT_FALSE(b.treeRow(child).isOpen);
    EXPECT_TRUE(b.treeRow(child).isFolder);
    EXPECT_FALSE(b.topLevelItem(1)->child(0)->isExpanded());
    EXPECT_FALSE(b.rows().items().contains(QStringLiteral("1,0,0")));
    EXPECT_EQ(b.rowCount(), 13 + 2 + 4);
}

TEST(MacroTreeRows, SeparatorsShowTheSeparatorTextAndFoldersTheirName)
{
    using W = WindowHarness;
    QMap<QString, QByteArray> installed;
    installed.insert(
        QStringLiteral("Macros_LaTeX.plist"),
        W::plist({W::macro(QStringLiteral("separator")),
                  W::submenu(QStringLiteral("Separator"), {W::macro(QStringLiteral("SEPARATOR")),
                                                           W::submenu(QStringLiteral("Empty"), {})}),
                  W::macro(QStringLiteral("Separators"))}));
    WindowHarness h(W::Options(), installed);
    MacroTree& b = *h.window->leftPane().tree();
    b.setRowExpanded(1, true);
    b.setRowExpanded(3, true);

    const struct {
        const char* path;
        const char* text;
        bool folder;
    } rows[] = {{"0", "=============", false},
                {"1", "Separator", true},
                {"1,0", "=============", false},
                {"1,1", "Empty", true},
                {"2", "Separators", false}};
    ASSERT_EQ(b.rowCount(), 5);
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(b.treeRow(i).path, QString::fromLatin1(rows[i].path));
        EXPECT_EQ(b.rowText(i), QString::fromLatin1(rows[i].text));
        EXPECT_EQ(b.treeRow(i).isFolder, rows[i].folder);
    }
    // An empty submenu opens to no rows but is marked open.
    EXPECT_TRUE(b.treeRow(3).isOpen);
}

TEST(MacroTreeLoad, FileContentsTable)
{
    using W = WindowHarness;
    struct Case {
        const char* title;
        QByteArray file;
        QStringList rows;
        int rootcnt;
        QString message; // the start of the one message shown; empty for none
    };
    WindowHarness h(W::Options(), W::smallInstalled());
    MainWindow& w = *h.window;
    const QByteArray notXml = "<plist><dict><array></dict>";
    pugi::xml_document reference;
    const QString notXmlPath =
        TestSandbox::writeFile(h.path(QStringLiteral("Documents/notxml.plist")), notXml);
    const QString parserMessage = QString::fromUtf8(
        reference.load_file(QFile::encodeName(notXmlPath).constData(), MacroDocument::parseOptions)
            .description());

    const QByteArray malformed =
        W::plist({W::macro(QStringLiteral("before")),
                  QStringLiteral(
                      "<dict><key>name</key><string>odd</string><key>comment</key><string>x</string></dict>"),
                  W::macro(QStringLiteral("after"))});
    const QByteArray arrayRoot = "<?xml version=\"1.0\"?><plist><array><dict/></array></plist>";
    const QByteArray notPlist = "<dict><key>submenu</key><array><dict/></array></dict>";
    const QByteArray noItems = "<plist><dict><key>name</key><string>ROOT</string></dict></plist>";
    const Case cases[] = {
        {"EmptyArray", W::plist({}), {}, -1, {}},
        {"NotXml", notXml, {}, -1, QStringLiteral("XML error: ") + parserMessage},
        {"MalformedDict",
         malformed,
         {"before", "odd", "after"},
         2,
         QStringLiteral("1 item in case.plist is malformed; its row shows what could be read:\n"
                        "Item 1: Unrecognized key: comment")},
        {"NoRootDict",
         arrayRoot,
         {},
         -1,
         QStringLiteral("case.plist is not a macro plist (its <plist> holds <array>, not <dict>). "
                        "Nothing is shown.")},
        {"NoPlist",
         notPlist,
         {},
         -1,
         QStringLiteral("case.plist is not a macro plist (its root element is <dict>, not <plist>). "
                        "Nothing is shown.")},
        {"NoItems",
         noItems,
         {},
         -1,
         QStringLiteral("case.plist is not a macro plist (its <dict> holds no <array> of items). "
                        "Nothing is shown.")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        h.sandbox.dialogs.messages.clear();
        const QString path = TestSandbox::writeFile(h.path(QStringLiteral("Documents/case.plist")), c.file);
        w.rightPane().tree()->setFile(FileRef(path));
        w.rightPane().tree()->load();
        QStringList texts;
        for (int i = 0; i < w.rightPane().tree()->rowCount(); ++i)
            texts << w.rightPane().tree()->rowText(i);
        EXPECT_EQ(texts, c.rows);
        EXPECT_EQ(w.rightPane().tree()->rows().items().size(), c.rows.size());
        EXPECT_EQ(w.rightPane().tree()->lastTopIndex(), c.rootcnt);
        ASSERT_EQ(h.sandbox.dialogs.messages.size(), c.message.isEmpty() ? 0 : 1);
        if (!c.message.isEmpty()) {
            EXPECT_TRUE(h.sandbox.dialogs.messages.at(0).startsWith(c.message))
                << h.sandbox.dialogs.messages.at(0).toStdString();
        }
    }
}

namespace
{

class MalformedItems : public ::testing::TestWithParam<int>
{
};

// The one message expected for count malformed items below parentPath ("" for the top level), item k
// refused for the key "comment<k>".
QString malformedMessage(int count, const QString& parentPath)
{
    QString text =
        count == 1 ? QStringLiteral("1 item in case.plist is malformed; its row shows what could be read:")
                   : QStringLiteral("%1 items in case.plist are malformed; their rows show what could be "
                                    "read:")
                         .arg(count);
    for (int k = 0; k < std::min(count, 10); ++k)
        text += QStringLiteral("\nItem %1: Unrecognized key: comment%2")
                    .arg(TreeRows::childPath(parentPath, k))
                    .arg(k);
    if (count > 10)
        text += QStringLiteral("\nand %1 more.").arg(count - 10);
    return text;
}

} // namespace

// However many items are malformed, a load, and the opening of a submenu, each tell of them once.
TEST_P(MalformedItems, OneMessagePerLoadWithTheFirstTenAndTheCount)
{
    using W = WindowHarness;
    const int count = GetParam();
    QStringList malformed;
    for (int k = 0; k < count; ++k)
        malformed << QStringLiteral("<dict><key>name</key><string>odd %1</string><key>comment%1</key>"
                                    "<string>x</string></dict>")
                         .arg(k);
    W h(W::Options(), W::smallInstalled());
    MacroTree& tree = *h.window->rightPane().tree();
    h.sandbox.dialogs.messages.clear();
    tree.setFile(FileRef(TestSandbox::writeFile(
        h.path(QStringLiteral("Documents/case.plist")),
        W::plist(QStringList(malformed) << W::submenu(QStringLiteral("Menu"), malformed)))));
    tree.load();
    ASSERT_EQ(tree.rowCount(), count + 1);
    EXPECT_EQ(tree.rowText(count - 1), QStringLiteral("odd %1").arg(count - 1));
    EXPECT_EQ(h.sandbox.dialogs.messages, QStringList{malformedMessage(count, QString())});

    h.sandbox.dialogs.messages.clear();
    tree.setRowExpanded(count, true);
    ASSERT_EQ(tree.rowCount(), 2 * count + 1);
    EXPECT_EQ(h.sandbox.dialogs.messages, QStringList{malformedMessage(count, QString::number(count))});
}

INSTANTIATE_TEST_SUITE_P(MacroTreeLoad, MalformedItems, ::testing::Values(1, 10, 11, 500));

TEST(MacroTreeLoad, RightLoadClearsPendingEditLeftDoesNotBothEndFilling)
{
    WindowHarness h;
    MainWindow& w = *h.window;
    // An edit made while no source path is named stays pending.
    const QString path = w.sourcePathField()->text();
    w.sourcePathField()->setText(QString());
    w.rightPane().contentField()->setPlainText(QStringLiteral("typed"));
    w.sourcePathField()->setText(path);
    ASSERT_TRUE(w.rightPane().editPending());
    w.fieldGuard().setActive(true);
    w.leftPane().tree()->load();
    EXPECT_TRUE(w.rightPane().editPending());
    EXPECT_FALSE(w.fieldGuard().isActive());
    w.fieldGuard().setActive(true);
    w.rightPane().tree()->load();
    EXPECT_FALSE(w.rightPane().editPending());
    EXPECT_FALSE(w.fieldGuard().isActive());
}
