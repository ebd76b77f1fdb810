/*
 * Tests the Create dialog: its starting controls, how switching the kind changes the name, and
 * where each kind is inserted. The fixture writes a left file with the rows A, Menu (holding x and
 * y) and B, and copies this build's plister over the harness's own, so inserts really rewrite the
 * file. create() installs a runner that answers the dialog in place of the user and then clicks
 * the left Create button. The results are read back from the file with PlistReference and compared
 * with the tree's rows and selection.
 */
#include "WindowHarness.h"

#include "browser/MacroTree.h"
#include "support/PlistReference.h"
#include "ui/CreateItemDialog.h"
#include "ui/MainWindow.h"

#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace
{

using Value = PlistReference::Value;

// Walks from the root's submenu array through the item at each index in where, taking that item's
// submenu array. An empty where gives the top-level array and {1} gives Menu's array. Every index
// must name a submenu.
const Value* arrayAt(const Value& root, const QList<int>& where)
{
    const Value* array = root.find(QStringLiteral("submenu"));
    for (int i : where)
        array = array->items.at(i).find(QStringLiteral("submenu"));
    return array;
}

// The left browser on a small installed file, this build's plister installed; the dialog is
// answered by the test instead of the user.
class CreateDialog : public ::testing::Test
{
protected:
    // Also called again by a test to start each case on a fresh window and file.
    void SetUp() override
    {
        // One sandbox at a time: the old one must be gone before the new one installs its services.
        h.reset();
        h = std::make_unique<WindowHarness>();
        w = h->window.get();
        // QFile::copy does not overwrite an existing file, so the harness's plister is removed
        // first.
        QFile::remove(h->plisterPath());
        ASSERT_TRUE(QFile::copy(QStringLiteral(BRANWICK_PLISTER_TOOL), h->plisterPath()));
        leftPath = h->macrosFolder() + QStringLiteral("/Macros_LaTeX.plist");
        // Closed, these give the rows 0 A, 1 Menu and 2 B.
        TestSandbox::writeFile(
            leftPath,
            WindowHarness::plist({
                WindowHarness::macro(QStringLiteral("A")),
                WindowHarness::submenu(QStringLiteral("Menu"), {WindowHarness::macro(QStringLiteral("x")),
                                                                WindowHarness::macro(QStringLiteral("y"))}),
                WindowHarness::macro(QStringLiteral("B")),
            }));
        // Reloads the tree so it shows the file just written.
        w->leftPane().tree()->load();
    }

    // Presses the left Create button; answer fills the dialog and presses its buttons.
    void create(const std::function<void(CreateItemDialog&)>& answer)
    {
        // Runs while click() is still executing, so capturing answer by reference is enough; shown
        // lets a test check that the dialog appeared at all.
        w->setCreateDialogRunner([&](CreateItemDialog& dialog) {
            shown = true;
            answer(dialog);
        });
        w->leftPane().createButton()->click();
    }

    std::unique_ptr<WindowHarness> h;
    MainWindow* w = nullptr;
    QString leftPath;
    bool shown = false;
};

} // namespace

TEST_F(CreateDialog, OpensWithItsControls)
{
    // On the right side the target reads "External plist"; on the left it reads the Macros menu
    // text checked below.
    CreateItemDialog dialog(w->rightPane(), FileRef(), w);
    // Puts the fields back to their defaults, with the name focused and fully selected, so typing
    // replaces it.
    dialog.resetFields();
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Create new..."));
    EXPECT_EQ(dialog.size(), QSize(358, 228));
    EXPECT_TRUE(dialog.itemRadio->isChecked());
    EXPECT_EQ(dialog.nameField->text(), QStringLiteral("New item"));
    // The keys go to the name, whose text they replace.
    EXPECT_EQ(dialog.focusWidget(), dialog.nameField);
    EXPECT_EQ(dialog.nameField->selectedText(), QStringLiteral("New item"));
    EXPECT_EQ(dialog.targetField->text(), QStringLiteral("External plist"));
    EXPECT_TRUE(dialog.targetField->isReadOnly());
    EXPECT_EQ(dialog.nameField->geometry(), QRect(181, 8, 165, 24));
    EXPECT_EQ(dialog.separatorRadio->geometry(), QRect(8, 72, 100, 20));
    EXPECT_TRUE(dialog.okButton->isDefault());
    CreateItemDialog left(w->leftPane(), FileRef(), w);
    EXPECT_EQ(left.targetField->text(), QStringLiteral("TeXShop's Macros menu"));
}

TEST_F(CreateDialog, KindSwitchAdaptsTheName)
{
    struct Step {
        QString before;
        int radio; // 1 Item, 2 Submenu, 3 Separator
        QString after;
        bool enabled;
    };
    // A default name in any letter case, or an empty or blank one, becomes the new kind's default:
    // "new item" to Submenu gives "submenu", and "  " to Item gives "New item". A name of the
    // user's own, such as Mine, is kept. Separator keeps the text but disables the name and its
    // label.
    const Step steps[] = {
        {"New item", 2, "submenu", true}, {"submenu", 1, "New item", true}, {"new item", 2, "submenu", true},
        {"", 2, "submenu", true},         {"SUBMENU", 1, "New item", true}, {"Mine", 2, "Mine", true},
        {"Mine", 3, "Mine", false},       {"  ", 1, "New item", true},
    };
    CreateItemDialog dialog(w->leftPane(), FileRef(), w);
    for (const Step& s : steps) {
        SCOPED_TRACE(s.before.toStdString() + " -> " + std::to_string(s.radio));
        dialog.nameField->setText(s.before);
        QRadioButton* radio = s.radio == 1   ? dialog.itemRadio
                              : s.radio == 2 ? dialog.submenuRadio
                                             : dialog.separatorRadio;
        radio->click();
        EXPECT_EQ(dialog.nameField->text(), s.after);
        EXPECT_EQ(dialog.nameField->isEnabled(), s.enabled);
        EXPECT_EQ(dialog.nameLabel->isEnabled(), s.enabled);
    }
}

TEST_F(CreateDialog, CreatesEachKindAfterTheSelectionOrAtTheEnd)
{
    struct Case {
        const char* label;
        int selectedRow; // -1 none; rows: 0 A, 1 Menu (closed), 2 B
        int radio;
        QString name;
        QList<int> where; // the array that receives it
        int at;
        QString expectedName;
        bool submenu;
        int newRow; // the list row of the new item, selected afterwards
    };
    // "  Foo  " with nothing selected is trimmed and appended at top-level index 3. With A
    // selected, a submenu goes in after it at index 1. With the closed Menu selected, a separator
    // goes into Menu at index 0 and is named "Separator" whatever was typed; Menu opens, so it
    // shows as row 2. With B selected, the item goes in at index 3.
    const Case cases[] = {
        {"item at the end", -1, 1, "  Foo  ", {}, 3, "Foo", false, 3},
        {"submenu after an item", 0, 2, "Sub", {}, 1, "Sub", true, 1},
        {"separator into a closed submenu", 1, 3, "ignored", {1}, 0, "Separator", false, 2},
        {"item after the last top-level item", 2, 1, "Last", {}, 3, "Last", false, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Each case starts again from the three-row file and a new window.
        SetUp();
        w->leftPane().tree()->setSelectionIndex(c.selectedRow);
        create([&](CreateItemDialog& dialog) {
            // The left Create button opens the dialog on the left side's file.
            EXPECT_EQ(dialog.targetField->text(), QStringLiteral("TeXShop's Macros menu"));
            (c.radio == 1   ? dialog.itemRadio
             : c.radio == 2 ? dialog.submenuRadio
                            : dialog.separatorRadio)
                ->click();
            dialog.nameField->setText(c.name);
            dialog.okButton->click();
            EXPECT_EQ(dialog.result(), QDialog::Accepted);
        });
        EXPECT_TRUE(h->sandbox.dialogs.messages.isEmpty())
            << h->sandbox.dialogs.messages.join('|').toStdString();
        const auto root = PlistReference::read(leftPath);
        ASSERT_TRUE(root);
        const Value& made = arrayAt(*root, c.where)->items.at(c.at);
        EXPECT_EQ(made.find(QStringLiteral("name"))->text, c.expectedName);
        EXPECT_EQ(made.find(QStringLiteral("submenu")) != nullptr, c.submenu);
        if (c.radio == 1) {
            // A new item is written with empty content.
            EXPECT_EQ(made.find(QStringLiteral("content"))->text, QString());
        }
        // The new row is the selected one, shown: a closed submenu receiving it opens.
        EXPECT_EQ(w->leftPane().tree()->selectionIndex(), c.newRow);
        EXPECT_EQ(w->leftPane().tree()->rows().selectedRows().size(), 1);
        if (c.selectedRow == 1) {
            EXPECT_TRUE(w->leftPane().tree()->treeRow(1).isOpen);
        }
    }
}

TEST_F(CreateDialog, InsideAnOpenSubmenuTheViewComesBack)
{
    // With Menu open the rows are 0 A, 1 Menu, 2 x, 3 y, 4 B. The new item goes in after x, at
    // index 1 of Menu, which is row 3.
    w->leftPane().tree()->setRowExpanded(1, true);
    w->leftPane().tree()->setSelectionIndex(2); // x, row path 1,0
    create([](CreateItemDialog& dialog) {
        dialog.nameField->setText(QStringLiteral("Between"));
        dialog.okButton->click();
    });
    const auto root = PlistReference::read(leftPath);
    ASSERT_TRUE(root);
    const Value* menu = arrayAt(*root, {1});
    ASSERT_EQ(menu->items.size(), 3);
    EXPECT_EQ(menu->items.at(1).find(QStringLiteral("name"))->text, QStringLiteral("Between"));
    EXPECT_TRUE(w->leftPane().tree()->treeRow(1).isOpen);
    EXPECT_EQ(w->leftPane().tree()->rowText(3), QStringLiteral("Between"));
    // The new row is selected, and the fields show it.
    EXPECT_EQ(w->leftPane().tree()->selectionIndex(), 3);
    EXPECT_EQ(w->leftPane().nameField()->text(), QStringLiteral("Between"));
}

TEST_F(CreateDialog, AnEmptyNameOrAFailedCommandKeepsTheDialogOpen)
{
    const QByteArray before = TestSandbox::readFile(leftPath);
    create([&](CreateItemDialog& dialog) {
        // A blank name counts as empty: the dialog stays open with a message and the file is not
        // touched.
        dialog.nameField->setText(QStringLiteral("   "));
        dialog.okButton->click();
        EXPECT_NE(dialog.result(), QDialog::Accepted);
        EXPECT_EQ(h->sandbox.dialogs.messages,
                  QStringList{QStringLiteral("You must name the item/submenu.")});
        EXPECT_EQ(TestSandbox::readFile(leftPath), before);

        h->sandbox.dialogs.messages.clear();
        // With the plister scripted to answer this text, the insert fails. The message names the
        // command and its output and says the file is unchanged, and the dialog still stays open.
        h->sandbox.runner.script(h->plisterPath(), 0, QStringLiteral("plister: refused"));
        dialog.nameField->setText(QStringLiteral("Foo"));
        dialog.okButton->click();
        EXPECT_NE(dialog.result(), QDialog::Accepted);
        ASSERT_EQ(h->sandbox.dialogs.messages.size(), 1);
        const QString message = h->sandbox.dialogs.messages.first();
        EXPECT_TRUE(message.startsWith(QStringLiteral("Error executing: ") +
                                       FileRef(h->plisterPath()).shellPath() +
                                       QStringLiteral(" insert \"\" dict ")))
            << message.toStdString();
        EXPECT_TRUE(message.endsWith(QStringLiteral(" /submenu\nplister: refused\nNothing was changed: ") +
                                     leftPath + QStringLiteral(" is as it was.")))
            << message.toStdString();

        // Only Cancel closes the dialog after these failures; the file stays as it was.
        dialog.cancelButton->click();
        EXPECT_EQ(dialog.result(), QDialog::Rejected);
    });
    EXPECT_TRUE(shown);
    EXPECT_EQ(TestSandbox::readFile(leftPath), before);
}
