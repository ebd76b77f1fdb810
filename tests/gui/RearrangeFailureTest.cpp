/*
 * Checks that when plister fails at any single command, in either run mode, the file keeps its
 * exact bytes and the user gets exactly one error message. Each test loops over runModes and over
 * k, scripting the runner with a fresh FailingCommand{k} so the k-th command, counted across the
 * whole sequence, fails while the real tool does all else. It covers a many-command drag
 * rearrangement, Save from the detail pane, and Create for three kinds of item, then checks what
 * the window keeps: the tree's rows, the typed text, the open dialog.
 */
#include "RearrangeFixture.h"

#include "browser/MacroTree.h"
#include "browser/RearrangePlan.h"
#include "editing/PlisterCommands.h"
#include "ui/CreateItemDialog.h"
#include "ui/MainWindow.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

#include <memory>

namespace
{

// A rearrangement of several groups; each run fails once at every position of its command sequence.
TEST_F(Rearrange, AFailingCommandAnywhereLeavesTheFileByteIdentical)
{
    MacroTree* tree = show(1, longFile());
    tree->setRowExpanded(3, true); // S opens: A B C S x y z D E F G H
    const QList<int> selection = {0, 4, 6, 9, 10};
    select(tree, selection);
    // Composed from the same rows and gap 8 that dragWithin uses below; its commands give both how
    // many failure positions to try and, at k - 1, the command the error message must name.
    const RearrangePlan plan = RearrangePlan::compose(tree->planRows(), leftPath, 8);
    ASSERT_FALSE(plan.isRefused());
    const int count = static_cast<int>(plan.commands().size());
    // A long enough sequence puts failures at the start, in the middle and at the end; with 10
    // commands the loops make 20 attempts.
    ASSERT_GE(count, 8);
    const QByteArray before = TestSandbox::readFile(leftPath);
    const QStringList rows = rowTexts(tree);

    for (const bool batch : runModes)
        for (int k = 1; k <= count; ++k) {
            SCOPED_TRACE(modeName(batch) + ", failing command " + std::to_string(k));
            h->setPlisterBatch(batch);
            h->sandbox.dialogs.messages.clear();
            // A new FailingCommand each time, so its running count of commands starts again at 0
            // for this attempt.
            h->sandbox.runner.script(h->plisterPath(), FailingCommand{k});
            // Selected again before each drag, so every attempt moves the same five rows.
            select(tree, selection);
            dragWithin(tree, 8);
            EXPECT_EQ(TestSandbox::readFile(leftPath), before);
            ASSERT_EQ(h->sandbox.dialogs.messages.size(), 1);
            // Both modes must yield this same message, although in batch mode FailingCommand's
            // output is worded differently and names the failing command by its position.
            EXPECT_EQ(h->sandbox.dialogs.messages.first(),
                      QStringLiteral("Error with cmd: ") +
                          PlisterCommands::displayForm(h->plisterPath(), plan.commands().at(k - 1)) +
                          QStringLiteral("\nplister: injected failure\n") + unchangedLine(leftPath));
            // The failed drop leaves the tree showing the rows in their order from before.
            EXPECT_EQ(rowTexts(tree), rows);
        }
}

// Save and Create: one change each, whichever of their commands fails.
TEST_F(Rearrange, SaveThatFailsKeepsTheFileAndWhatTheUserTyped)
{
    MacroTree* tree = show(2, flatFile());
    const QByteArray before = TestSandbox::readFile(rightPath);
    for (const bool batch : runModes)
        for (int k = 1; k <= 2; ++k) {
            SCOPED_TRACE(modeName(batch) + ", failing command " + std::to_string(k));
            h->setPlisterBatch(batch);
            h->sandbox.dialogs.messages.clear();
            h->sandbox.runner.script(h->plisterPath(), FailingCommand{k});
            select(tree, {1});
            tree->showDetails(1);
            w->rightPane().contentField()->setPlainText(QStringLiteral("typed content"));
            w->rightPane().nameField()->setText(QStringLiteral("typed name"));
            ASSERT_FALSE(w->rightPane().saveButton()->isHidden());
            w->rightPane().saveButton()->click();

            EXPECT_EQ(TestSandbox::readFile(rightPath), before);
            // Save sends two commands, content first and then name, so k == 1 fails the content
            // change and k == 2 the name change.
            const QString what = k == 1 ? QStringLiteral("content") : QStringLiteral("name");
            EXPECT_EQ(h->sandbox.dialogs.messages,
                      QStringList{QStringLiteral("Error trying to change ") + what +
                                  QStringLiteral(" of 1\nPlister returned plister: injected failure\n") +
                                  unchangedLine(rightPath)});
            // After the failure the fields still hold what was typed and Save stays shown, so
            // nothing has to be typed again.
            EXPECT_EQ(w->rightPane().contentField()->toPlainText(), QStringLiteral("typed content"));
            EXPECT_EQ(w->rightPane().nameField()->text(), QStringLiteral("typed name"));
            EXPECT_FALSE(w->rightPane().saveButton()->isHidden());
            EXPECT_TRUE(tree->isRowSelected(1));
        }
    // Pressed again, Save writes the text it kept.
    h->sandbox.dialogs.messages.clear();
    // With failAt 0, at = 0 - commands is never in 1..count, so no command fails and the real tool
    // runs every call.
    h->sandbox.runner.script(h->plisterPath(), FailingCommand{0});
    w->rightPane().saveButton()->click();
    // The kept name was written, at the row Save was pressed for.
    EXPECT_EQ(WindowHarness::namesAt(rightPath), (QStringList{"0", "typed name", "2", "3"}));
    EXPECT_TRUE(h->sandbox.dialogs.messages.isEmpty()) << h->sandbox.dialogs.messages.join('|').toStdString();
}

// One kind of item to create: the radio button that chooses it in the dialog and how many commands
// Create sends for it, 3 for an item or submenu and 2 for a separator.
struct CreateFaultCase {
    const char* name;
    // A pointer to a member of the dialog, so one test body can click whichever radio button the
    // case names.
    QRadioButton* CreateItemDialog::*radio;
    int commands;
};

void PrintTo(const CreateFaultCase& c, std::ostream* os)
{
    *os << c.name;
}

class RearrangeCreate : public Rearrange, public ::testing::WithParamInterface<CreateFaultCase>
{
};

TEST_P(RearrangeCreate, CreateThatFailsAnywhereLeavesTheFileAndTheDialogOpen)
{
    const CreateFaultCase& c = GetParam();
    MacroTree* tree = show(1, flatFile());
    select(tree, {1});
    const QByteArray before = TestSandbox::readFile(leftPath);
    for (const bool batch : runModes)
        for (int k = 1; k <= c.commands; ++k) {
            SCOPED_TRACE(modeName(batch) + ", failing command " + std::to_string(k));
            h->setPlisterBatch(batch);
            h->sandbox.dialogs.messages.clear();
            h->sandbox.runner.script(h->plisterPath(), FailingCommand{k});
            bool open = false;
            w->setCreateDialogRunner([&](CreateItemDialog& dialog) {
                (dialog.*c.radio)->click();
                dialog.nameField->setText(QStringLiteral("New one"));
                dialog.okButton->click();
                // OK did not end the dialog with Accepted, which the test reads as the dialog
                // staying open.
                open = dialog.result() != QDialog::Accepted;
            });
            w->leftPane().createButton()->click();
            EXPECT_TRUE(open);
            EXPECT_EQ(TestSandbox::readFile(leftPath), before);
            ASSERT_EQ(h->sandbox.dialogs.messages.size(), 1);
            const QString message = h->sandbox.dialogs.messages.first();
            // Only the message's start and end are compared; the command text between them is not.
            EXPECT_TRUE(message.startsWith(QStringLiteral("Error executing: ") +
                                           FileRef(h->plisterPath()).shellPath() +
                                           QStringLiteral(" insert ")))
                << message.toStdString();
            EXPECT_TRUE(
                message.endsWith(QStringLiteral("\nplister: injected failure\n") + unchangedLine(leftPath)))
                << message.toStdString();
        }
}

INSTANTIATE_TEST_SUITE_P(Rearrange, RearrangeCreate,
                         ::testing::Values(CreateFaultCase{"Item", &CreateItemDialog::itemRadio, 3},
                                           CreateFaultCase{"Submenu", &CreateItemDialog::submenuRadio, 3},
                                           CreateFaultCase{"Separator", &CreateItemDialog::separatorRadio,
                                                           2}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
