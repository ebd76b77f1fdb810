/*
 * Drives the two macro browsers of Window1 through deleting and saving items, then reads the
 * written plists back with PlistReference to check what reached the disk. SetUp builds a fresh
 * WindowHarness for each test and installs the plister tool. It writes the same five-item file (A,
 * B, a submenu Menu holding x and y, C, D) to the left and right paths, loads the left browser and
 * opens the right one through the popup with a queued dialog answer. Tests then select rows, click
 * buttons, and compare names, field contents and the harness's recorded messages.
 */
#include "LockedFile.h"
#include "WindowHarness.h"

#include "app/Module1.h"
#include "browser/plistBrowser.h"
#include "support/PlistReference.h"
#include "ui/Window1.h"

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include <gtest/gtest.h>

#include <memory>

namespace
{

using Value = PlistReference::Value;

// Lists the item names of the root's submenu array, or of a nested one reached by following each
// index in where through successive submenu arrays. For where {2} on the shared file that gives
// Menu's children, x and y. A failed read records a failure and yields an empty list.
QStringList namesAt(const QString& path, const QList<int>& where = {})
{
    const auto root = PlistReference::read(path);
    EXPECT_TRUE(root);
    if (!root)
        return {};
    // The root dict keeps its items under the same key that nested folders use, so one loop walks
    // any depth.
    const Value* array = root->find(QStringLiteral("submenu"));
    for (int i : where)
        array = array->items.at(i).find(QStringLiteral("submenu"));
    QStringList names;
    for (const Value& item : array->items)
        names << item.find(QStringLiteral("name"))->text;
    return names;
}

// Both browsers on small files of our own, with this build's real plister installed.
class ItemEditing : public ::testing::Test
{
protected:
    void SetUp() override
    {
        h = std::make_unique<WindowHarness>();
        w = h->window.get();
        // QFile::copy does not overwrite an existing file, so a plister left by an earlier run is
        // removed first.
        QFile::remove(Module1::plister);
        ASSERT_TRUE(QFile::copy(QStringLiteral(BRANWICK_PLISTER_TOOL), Module1::plister));
        leftPath = h->macrosFolder() + QStringLiteral("/Macros_LaTeX.plist");
        rightPath = h->path(QStringLiteral("Documents/Source.plist"));
        // Both files get identical content so that a row number means the same item in either
        // browser.
        const QByteArray text = WindowHarness::plist({
            WindowHarness::macro(QStringLiteral("A"), QStringLiteral("a")),
            WindowHarness::macro(QStringLiteral("B"), QStringLiteral("b")),
            WindowHarness::submenu(QStringLiteral("Menu"),
                                   {WindowHarness::macro(QStringLiteral("x"), QStringLiteral("1")),
                                    WindowHarness::macro(QStringLiteral("y"), QStringLiteral("2"))}),
            WindowHarness::macro(QStringLiteral("C"), QStringLiteral("c")),
            WindowHarness::macro(QStringLiteral("D"), QStringLiteral("d")),
        });
        TestSandbox::writeFile(leftPath, text);
        TestSandbox::writeFile(rightPath, text);
        w->Listbox1->load();
        // The answer is queued before the popup changes because that entry asks for a file through
        // the sandboxed dialog; the assertion then proves the right browser took that path.
        h->sandbox.dialogs.openAnswers << rightPath;
        w->PopupMenu1->setCurrentIndex(4); // "Other plist"
        ASSERT_EQ(w->Listbox2->plfile.path(), rightPath);
    }

    // Selects every item whose position in the iterator's depth-first order appears in rows,
    // keeping earlier selections. Each requested row costs one full pass over the tree.
    static void select(plistBrowser* browser, const QList<int>& rows)
    {
        browser->clearSelection();
        for (int r : rows) {
            QTreeWidgetItemIterator it(browser);
            for (int i = 0; *it; ++it, ++i)
                (*it)->setSelected((*it)->isSelected() || i == r);
        }
    }

    std::unique_ptr<WindowHarness> h;
    Window1* w = nullptr;
    QString leftPath, rightPath;
};

} // namespace

TEST_F(ItemEditing, DeleteRemovesSelectedRowsFromTheBottomUp)
{
    // Rows 1 and 3 are B and C, so deleting them leaves A, Menu and D, and the delete button is
    // expected to be hidden afterwards.
    select(w->Listbox1, {1, 3});
    ASSERT_FALSE(w->PushButton4->isHidden());
    w->PushButton4->click();
    EXPECT_EQ(namesAt(leftPath), (QStringList{"A", "Menu", "D"}));
    EXPECT_TRUE(w->PushButton4->isHidden());
    EXPECT_EQ(w->Listbox1->rowCount(), 3);
    EXPECT_TRUE(h->sandbox.dialogs.messages.isEmpty()) << h->sandbox.dialogs.messages.join('|').toStdString();
}

TEST_F(ItemEditing, DeletingAnOpenSubmenuWithOneOfItsChildrenNeedsNoMessage)
{
    // With Menu open the rows run A, B, Menu, x, y, C, D, so row 4 is y; deleting a submenu
    // together with one of its children must raise no message and must clear the name field.
    w->Listbox2->setRowExpanded(2, true);
    select(w->Listbox2, {2, 4}); // the submenu and its child y
    w->PushButton3->click();
    EXPECT_EQ(namesAt(rightPath), (QStringList{"A", "B", "C", "D"}));
    EXPECT_TRUE(h->sandbox.dialogs.messages.isEmpty()) << h->sandbox.dialogs.messages.join('|').toStdString();
    EXPECT_TRUE(w->TextField2->text().isEmpty());
}

TEST_F(ItemEditing, DeleteOnAReadOnlyRightFileSaysSoAndKeepsTheFile)
{
    const QByteArray before = TestSandbox::readFile(rightPath);
    // As root without immutable-flag support the lock cannot be had, so the test skips with the
    // reason instead of failing.
    LockedFile lock(rightPath);
    if (!lock.locked())
        GTEST_SKIP() << lock.reason().toStdString();
    select(w->Listbox2, {0});
    w->PushButton3_Action();
    EXPECT_EQ(h->sandbox.dialogs.messages,
              QStringList{QStringLiteral("Target file: ") + FileRef(rightPath).shellPath() +
                          QStringLiteral(" is not writeable. Bailing.")});
    EXPECT_EQ(TestSandbox::readFile(rightPath), before);
}

TEST_F(ItemEditing, SaveWritesNameAndContentAndRestoresTheView)
{
    // Opening Menu makes row 4 the child y, and the click on it must load its name before any
    // edit.
    w->Listbox2->setRowExpanded(2, true);
    select(w->Listbox2, {4});
    w->Listbox2->click(4, 2);
    ASSERT_EQ(w->TextField2->text(), QStringLiteral("y"));
    // Quotes, a backslash, an ampersand and backticks check that name and content survive escaping
    // on the way to the file and back.
    w->TextField2->setText(QStringLiteral("Why \"y\""));
    w->TextArea2->setPlainText(QStringLiteral("$\\alpha$ & `b`\nline"));
    ASSERT_FALSE(w->PushButton6->isHidden());
    w->PushButton6->click();

    // The file must hold the new name under Menu, and the browser must return with Menu open, row
    // 4 selected, the edited text still shown and source_changed cleared.
    EXPECT_EQ(namesAt(rightPath, {2}), (QStringList{"x", "Why \"y\""}));
    EXPECT_TRUE(w->PushButton6->isHidden());
    EXPECT_TRUE(w->Listbox2->rowTag(2).isExpanded);
    EXPECT_EQ(w->Listbox2->selectionIndex(), 4);
    EXPECT_EQ(w->TextField2->text(), QStringLiteral("Why \"y\""));
    EXPECT_EQ(w->TextArea2->toPlainText(), QStringLiteral("$\\alpha$ & `b`\nline"));
    EXPECT_FALSE(w->source_changed);
    EXPECT_TRUE(h->sandbox.dialogs.messages.isEmpty()) << h->sandbox.dialogs.messages.join('|').toStdString();
}

TEST_F(ItemEditing, SavingTheLeftFirstRowChangesOnlyIt)
{
    select(w->Listbox1, {0});
    // Only xdict entry "0" may take the new content; entry "1" must keep b and the names in the
    // file stay as they were.
    w->Listbox1->click(0, 1);
    w->TextArea1->setPlainText(QStringLiteral("new a"));
    w->PushButton5->click();
    EXPECT_EQ(namesAt(leftPath), (QStringList{"A", "B", "Menu", "C", "D"}));
    EXPECT_EQ(w->Listbox1->xdict.value(QStringLiteral("0")).content, QStringLiteral("new a"));
    EXPECT_EQ(w->Listbox1->xdict.value(QStringLiteral("1")).content, QStringLiteral("b"));
}

TEST_F(ItemEditing, SaveWithoutASelectedRowDoesNothing)
{
    // With no row selected the save action must leave the left file byte for byte unchanged.
    const QByteArray before = TestSandbox::readFile(leftPath);
    w->TextArea1->setPlainText(QStringLiteral("typed"));
    w->PushButton5_Action();
    EXPECT_EQ(TestSandbox::readFile(leftPath), before);
}
