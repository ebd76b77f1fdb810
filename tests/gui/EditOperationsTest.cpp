/*
 * Drives Delete and Save on both browsers against one five-item file (A, B, Menu holding x and y,
 * C, D) written to both sides. The built plister tool is copied into the harness so that writes go
 * through it. The right side is opened by queuing an answer for the open dialog and then picking
 * "Other plist". Each test checks the resulting file by names, and then the selection, the fields,
 * the button visibility and the dialog messages.
 */
#include "LockedFile.h"
#include "WindowHarness.h"

#include "browser/MacroTree.h"
#include "support/PlistReference.h"
#include "ui/MainWindow.h"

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

// Both browsers on small files of our own, with this build's real plister installed.
class EditOperations : public ::testing::Test
{
protected:
    void SetUp() override
    {
        h = std::make_unique<WindowHarness>();
        w = h->window.get();
        // QFile::copy does not overwrite an existing file, so any file at the tool path is removed
        // first.
        QFile::remove(h->plisterPath());
        ASSERT_TRUE(QFile::copy(QStringLiteral(BRANWICK_PLISTER_TOOL), h->plisterPath()));
        leftPath = h->macrosFolder() + QStringLiteral("/Macros_LaTeX.plist");
        rightPath = h->path(QStringLiteral("Documents/Source.plist"));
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
        w->leftPane().tree()->load();
        // The answer is queued before the pick, because picking "Other plist" asks for a file.
        h->sandbox.dialogs.openAnswers << rightPath;
        WindowHarness::pick(w->sourceChooser(), 4); // "Other plist"
        ASSERT_EQ(w->rightPane().tree()->file().path(), rightPath);
    }

    // The outer loop ORs one index in at a time, so indices chosen earlier stay selected. r counts
    // items in iterator order, including children the tree holds. In the tests, with Menu open
    // index 4 is its child y, and with Menu closed index 3 is C.
    static void select(MacroTree* browser, const QList<int>& rows)
    {
        browser->clearSelection();
        for (int r : rows) {
            QTreeWidgetItemIterator it(browser);
            for (int i = 0; *it; ++it, ++i)
                (*it)->setSelected((*it)->isSelected() || i == r);
        }
    }

    std::unique_ptr<WindowHarness> h;
    MainWindow* w = nullptr;
    QString leftPath, rightPath;
};

} // namespace

TEST_F(EditOperations, DeleteRemovesSelectedRowsFromTheBottomUp)
{
    // Rows 1 and 3 are B and C. After the delete the left file is A, Menu, D, and row 2 (D) is
    // selected.
    select(w->leftPane().tree(), {1, 3});
    ASSERT_FALSE(w->leftPane().deleteButton()->isHidden());
    w->leftPane().deleteButton()->click();
    EXPECT_EQ(WindowHarness::namesAt(leftPath), (QStringList{"A", "Menu", "D"}));
    // The row after the deleted ones is selected, so Delete stays for it.
    EXPECT_EQ(w->leftPane().tree()->rows().selectedRows(), QList<int>{2});
    EXPECT_FALSE(w->leftPane().deleteButton()->isHidden());
    EXPECT_EQ(w->leftPane().tree()->rowCount(), 3);
    EXPECT_TRUE(h->sandbox.dialogs.messages.isEmpty()) << h->sandbox.dialogs.messages.join('|').toStdString();
}

TEST_F(EditOperations, DeletingAnOpenSubmenuWithOneOfItsChildrenNeedsNoMessage)
{
    // Menu is opened first, so row 4 is its child y.
    w->rightPane().tree()->setRowExpanded(2, true);
    select(w->rightPane().tree(), {2, 4}); // the submenu and its child y
    w->rightPane().deleteButton()->click();
    EXPECT_EQ(WindowHarness::namesAt(rightPath), (QStringList{"A", "B", "C", "D"}));
    EXPECT_TRUE(h->sandbox.dialogs.messages.isEmpty()) << h->sandbox.dialogs.messages.join('|').toStdString();
    // The fields show the row after the deleted ones.
    EXPECT_EQ(w->rightPane().nameField()->text(), QStringLiteral("C"));
}

TEST_F(EditOperations, DeleteOnAReadOnlyRightFileSaysSoAndKeepsTheFile)
{
    const QByteArray before = TestSandbox::readFile(rightPath);
    // The file is made read-only for the scope of the lock. The test is skipped where that is not
    // possible.
    LockedFile lock(rightPath);
    if (!lock.locked())
        GTEST_SKIP() << lock.reason().toStdString();
    select(w->rightPane().tree(), {0});
    // The handler is called directly, and the exact message naming the file's shell path is
    // expected, with the bytes left untouched.
    w->rightPane().onDeleteClicked();
    EXPECT_EQ(h->sandbox.dialogs.messages,
              QStringList{QStringLiteral("Target file: ") + FileRef(rightPath).shellPath() +
                          QStringLiteral(" is not writeable. Bailing.")});
    EXPECT_EQ(TestSandbox::readFile(rightPath), before);
}

TEST_F(EditOperations, SaveWritesNameAndContentAndRestoresTheView)
{
    w->rightPane().tree()->setRowExpanded(2, true);
    select(w->rightPane().tree(), {4});
    // With Menu open, row 4 is y. The test then checks that the save keeps Menu open and the
    // selection at 4.
    w->rightPane().tree()->showDetails(4);
    ASSERT_EQ(w->rightPane().nameField()->text(), QStringLiteral("y"));
    w->rightPane().nameField()->setText(QStringLiteral("Why \"y\""));
    w->rightPane().contentField()->setPlainText(QStringLiteral("$\\alpha$ & `b`\nline"));
    ASSERT_FALSE(w->rightPane().saveButton()->isHidden());
    w->rightPane().saveButton()->click();

    // namesAt with {2} lists the names inside the submenu at top-level index 2.
    EXPECT_EQ(WindowHarness::namesAt(rightPath, {2}), (QStringList{"x", "Why \"y\""}));
    EXPECT_TRUE(w->rightPane().saveButton()->isHidden());
    EXPECT_TRUE(w->rightPane().tree()->treeRow(2).isOpen);
    EXPECT_EQ(w->rightPane().tree()->selectionIndex(), 4);
    EXPECT_EQ(w->rightPane().nameField()->text(), QStringLiteral("Why \"y\""));
    EXPECT_EQ(w->rightPane().contentField()->toPlainText(), QStringLiteral("$\\alpha$ & `b`\nline"));
    EXPECT_FALSE(w->rightPane().editPending());
    EXPECT_TRUE(h->sandbox.dialogs.messages.isEmpty()) << h->sandbox.dialogs.messages.join('|').toStdString();
}

TEST_F(EditOperations, SavingTheLeftFirstRowChangesOnlyIt)
{
    select(w->leftPane().tree(), {0});
    w->leftPane().tree()->showDetails(0);
    w->leftPane().contentField()->setPlainText(QStringLiteral("new a"));
    w->leftPane().saveButton()->click();
    EXPECT_EQ(WindowHarness::namesAt(leftPath), (QStringList{"A", "B", "Menu", "C", "D"}));
    // Only row 0's content changes. Row 1 keeps "b", so the save wrote a single item.
    EXPECT_EQ(w->leftPane().tree()->rows().items().value(QStringLiteral("0")).content,
              QStringLiteral("new a"));
    EXPECT_EQ(w->leftPane().tree()->rows().items().value(QStringLiteral("1")).content, QStringLiteral("b"));
}

TEST_F(EditOperations, SaveWithoutASelectedRowDoesNothing)
{
    const QByteArray before = TestSandbox::readFile(leftPath);
    w->leftPane().contentField()->setPlainText(QStringLiteral("typed"));
    // No row has been selected, so the typed text has no item to go to, and the file bytes must
    // not change.
    w->leftPane().onSaveClicked();
    EXPECT_EQ(TestSandbox::readFile(leftPath), before);
}
