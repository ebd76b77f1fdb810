#include "LockedFile.h"
#include "WindowHarness.h"

#include "app/AppContext.h"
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

QStringList namesAt(const QString& path, const QList<int>& where = {})
{
    const auto root = PlistReference::read(path);
    EXPECT_TRUE(root);
    if (!root)
        return {};
    const Value* array = root->find(QStringLiteral("submenu"));
    for (int i : where)
        array = array->items.at(i).find(QStringLiteral("submenu"));
    QStringList names;
    for (const Value& item : array->items)
        names << item.find(QStringLiteral("name"))->text;
    return names;
}

// Both browsers on small files of our own, with this build's real plister installed.
class EditOperations : public ::testing::Test
{
protected:
    void SetUp() override
    {
        h = std::make_unique<WindowHarness>();
        w = h->window.get();
        QFile::remove(AppContext::plisterPath);
        ASSERT_TRUE(QFile::copy(QStringLiteral(BRANWICK_PLISTER_TOOL), AppContext::plisterPath));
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
        w->leftTree->load();
        h->sandbox.dialogs.openAnswers << rightPath;
        w->sourceChooser->setCurrentIndex(4); // "Other plist"
        ASSERT_EQ(w->rightTree->file.path(), rightPath);
    }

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
    select(w->leftTree, {1, 3});
    ASSERT_FALSE(w->leftDeleteButton->isHidden());
    w->leftDeleteButton->click();
    EXPECT_EQ(namesAt(leftPath), (QStringList{"A", "Menu", "D"}));
    EXPECT_TRUE(w->leftDeleteButton->isHidden());
    EXPECT_EQ(w->leftTree->rowCount(), 3);
    EXPECT_TRUE(h->sandbox.dialogs.messages.isEmpty()) << h->sandbox.dialogs.messages.join('|').toStdString();
}

TEST_F(EditOperations, DeletingAnOpenSubmenuWithOneOfItsChildrenNeedsNoMessage)
{
    w->rightTree->setRowExpanded(2, true);
    select(w->rightTree, {2, 4}); // the submenu and its child y
    w->rightDeleteButton->click();
    EXPECT_EQ(namesAt(rightPath), (QStringList{"A", "B", "C", "D"}));
    EXPECT_TRUE(h->sandbox.dialogs.messages.isEmpty()) << h->sandbox.dialogs.messages.join('|').toStdString();
    EXPECT_TRUE(w->rightNameField->text().isEmpty());
}

TEST_F(EditOperations, DeleteOnAReadOnlyRightFileSaysSoAndKeepsTheFile)
{
    const QByteArray before = TestSandbox::readFile(rightPath);
    LockedFile lock(rightPath);
    if (!lock.locked())
        GTEST_SKIP() << lock.reason().toStdString();
    select(w->rightTree, {0});
    w->onRightDeleteClicked();
    EXPECT_EQ(h->sandbox.dialogs.messages,
              QStringList{QStringLiteral("Target file: ") + FileRef(rightPath).shellPath() +
                          QStringLiteral(" is not writeable. Bailing.")});
    EXPECT_EQ(TestSandbox::readFile(rightPath), before);
}

TEST_F(EditOperations, SaveWritesNameAndContentAndRestoresTheView)
{
    w->rightTree->setRowExpanded(2, true);
    select(w->rightTree, {4});
    w->rightTree->showDetails(4, 2);
    ASSERT_EQ(w->rightNameField->text(), QStringLiteral("y"));
    w->rightNameField->setText(QStringLiteral("Why \"y\""));
    w->rightContentField->setPlainText(QStringLiteral("$\\alpha$ & `b`\nline"));
    ASSERT_FALSE(w->rightSaveButton->isHidden());
    w->rightSaveButton->click();

    EXPECT_EQ(namesAt(rightPath, {2}), (QStringList{"x", "Why \"y\""}));
    EXPECT_TRUE(w->rightSaveButton->isHidden());
    EXPECT_TRUE(w->rightTree->treeRow(2).isOpen);
    EXPECT_EQ(w->rightTree->selectionIndex(), 4);
    EXPECT_EQ(w->rightNameField->text(), QStringLiteral("Why \"y\""));
    EXPECT_EQ(w->rightContentField->toPlainText(), QStringLiteral("$\\alpha$ & `b`\nline"));
    EXPECT_FALSE(w->sourceEdited);
    EXPECT_TRUE(h->sandbox.dialogs.messages.isEmpty()) << h->sandbox.dialogs.messages.join('|').toStdString();
}

TEST_F(EditOperations, SavingTheLeftFirstRowChangesOnlyIt)
{
    select(w->leftTree, {0});
    w->leftTree->showDetails(0, 1);
    w->leftContentField->setPlainText(QStringLiteral("new a"));
    w->leftSaveButton->click();
    EXPECT_EQ(namesAt(leftPath), (QStringList{"A", "B", "Menu", "C", "D"}));
    EXPECT_EQ(w->leftTree->itemsByPath.value(QStringLiteral("0")).content, QStringLiteral("new a"));
    EXPECT_EQ(w->leftTree->itemsByPath.value(QStringLiteral("1")).content, QStringLiteral("b"));
}

TEST_F(EditOperations, SaveWithoutASelectedRowDoesNothing)
{
    const QByteArray before = TestSandbox::readFile(leftPath);
    w->leftContentField->setPlainText(QStringLiteral("typed"));
    w->onLeftSaveClicked();
    EXPECT_EQ(TestSandbox::readFile(leftPath), before);
}
