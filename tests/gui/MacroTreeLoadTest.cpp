/*
 * Checks how MacroTree loads files that are empty, not XML, not macro plists, or that hold
 * malformed items, by counting rows and comparing the single message the sandboxed dialogs record.
 * A table test runs each case through the right pane's tree in turn. A parameterized test checks
 * that malformed-item messages list at most ten items and count the rest, both on load and when a
 * submenu opens. A last test checks that only a right-tree load clears the right pane's pending
 * edit, and that either load leaves the field guard inactive.
 */
#include "WindowHarness.h"

#include "browser/MacroTree.h"
#include "model/MacroDocument.h"
#include "ui/MainWindow.h"

#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>

#include <gtest/gtest.h>

#include <algorithm>

TEST(MacroTreeLoad, FileContentsTable)
{
    using W = WindowHarness;
    struct Case {
        const char* title;
        QByteArray file;
        QStringList rows;
        // Expected lastTopIndex: -1 when no rows load, 2 when three top-level rows do.
        int rootcnt;
        QString message; // the start of the one message shown; empty for none
    };
    WindowHarness h(W::Options(), W::smallInstalled());
    MainWindow& w = *h.window;
    // The unclosed array makes this text fail to parse. The expected wording is taken from pugixml
    // itself with the loader's parse options, so it is not hard-coded here.
    const QByteArray notXml = "<plist><dict><array></dict>";
    pugi::xml_document reference;
    const QString notXmlPath =
        TestSandbox::writeFile(h.path(QStringLiteral("Documents/notxml.plist")), notXml);
    const QString parserMessage = QString::fromUtf8(
        reference.load_file(QFile::encodeName(notXmlPath).constData(), MacroDocument::parseOptions)
            .description());

    // The middle dict carries a comment key, which the loader reports as unrecognized while still
    // showing the item as a row named odd.
    const QByteArray malformed =
        W::plist({W::macro(QStringLiteral("before")),
                  QStringLiteral(
                      "<dict><key>name</key><string>odd</string><key>comment</key><string>x</string></dict>"),
                  W::macro(QStringLiteral("after"))});
    const QByteArray arrayRoot = "<?xml version=\"1.0\"?><plist><array><dict/></array></plist>";
    const QByteArray notPlist = "<dict><key>submenu</key><array><dict/></array></dict>";
    const QByteArray noItems = "<plist><dict><key>name</key><string>ROOT</string></dict></plist>";
    // Each case gives the rows shown, the last top-level index and the start of the expected
    // message; startsWith lets the real message run on past the checked part.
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
        // Messages are cleared per case and the same path is rewritten, so each case's count
        // covers only its own load.
        h.sandbox.dialogs.messages.clear();
        const QString path = TestSandbox::writeFile(h.path(QStringLiteral("Documents/case.plist")), c.file);
        w.rightPane().tree()->setFile(FileRef(path));
        w.rightPane().tree()->load();
        QStringList texts;
        for (int i = 0; i < w.rightPane().tree()->rowCount(); ++i)
            texts << w.rightPane().tree()->rowText(i);
        EXPECT_EQ(texts, c.rows);
        // The item table must hold exactly one entry per shown row.
        EXPECT_EQ(w.rightPane().tree()->rows().items().size(), c.rows.size());
        EXPECT_EQ(w.rightPane().tree()->lastTopIndex(), c.rootcnt);
        // ASSERT ends this case before at(0) could be read with no message present.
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
    // The file holds count malformed items at the top level followed by a submenu holding the same
    // count, so the top level shows count + 1 rows and the submenu row sits at index count.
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
    // Opening the submenu loads its children, which must add count rows and exactly one new
    // message whose item paths are children of path count.
    tree.setRowExpanded(count, true);
    ASSERT_EQ(tree.rowCount(), 2 * count + 1);
    EXPECT_EQ(h.sandbox.dialogs.messages, QStringList{malformedMessage(count, QString::number(count))});
}

// 10 and 11 sit on either side of the ten-item listing limit; 500 checks that a large count still
// gives a single message.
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
    // The guard is switched on before each load so that the test can see the load turn it off.
    w.fieldGuard().setActive(true);
    w.leftPane().tree()->load();
    // A left-tree load keeps the right pane's pending edit, while a right-tree load discards it.
    EXPECT_TRUE(w.rightPane().editPending());
    EXPECT_FALSE(w.fieldGuard().isActive());
    w.fieldGuard().setActive(true);
    w.rightPane().tree()->load();
    EXPECT_FALSE(w.rightPane().editPending());
    EXPECT_FALSE(w.fieldGuard().isActive());
}
