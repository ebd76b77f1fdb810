#include "WindowHarness.h"

#include "app/AppContext.h"
#include "browser/MacroTree.h"
#include "editing/PlisterCommands.h"
#include "browser/RearrangePlan.h"
#include "platform/QtProcessRunner.h"
#include "support/PlistReference.h"
#include "ui/CreateItemDialog.h"
#include "ui/MainWindow.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDropEvent>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <memory>

namespace
{

using Value = PlistReference::Value;

QString macro(const char* name)
{
    return WindowHarness::macro(QString::fromLatin1(name),
                                QStringLiteral("content of ") + QLatin1String(name));
}

// Top level "0" to "3", no submenus.
QByteArray flatFile()
{
    return WindowHarness::plist({macro("0"), macro("1"), macro("2"), macro("3")});
}

// Top level: submenu "S" holding "a" and "b", then "1", "2", "3".
QByteArray nestedFile()
{
    return WindowHarness::plist({WindowHarness::submenu(QStringLiteral("S"), {macro("a"), macro("b")}),
                                 macro("1"), macro("2"), macro("3")});
}

// Eight items and a submenu of three, enough for a rearrangement of many commands.
QByteArray longFile()
{
    return WindowHarness::plist(
        {macro("A"), macro("B"), macro("C"),
         WindowHarness::submenu(QStringLiteral("S"), {macro("x"), macro("y"), macro("z")}), macro("D"),
         macro("E"), macro("F"), macro("G"), macro("H")});
}

// The commands a batch run read, one JSON array per line.
QList<QStringList> commandsOf(const QByteArray& input)
{
    QList<QStringList> commands;
    for (const QByteArray& line : input.split('\n')) {
        if (line.isEmpty())
            continue;
        QStringList args;
        for (const QJsonValue& arg : QJsonDocument::fromJson(line).array())
            args << arg.toString();
        commands << args;
    }
    return commands;
}

bool isBatch(const ScriptedProcessRunner::Call& call)
{
    return call.args == QStringList{QStringLiteral("batch"), QStringLiteral("-")};
}

// A plister that fails one command, the failAt-th counted from 1 across runs or within a batch, as the
// real tool fails: the failing run prints why and changes nothing. Everything else the real tool does.
struct FailingCommand {
    int failAt;
    int commands = 0;

    ProcessRunner::Result operator()(const ScriptedProcessRunner::Call& call)
    {
        const int count = isBatch(call) ? static_cast<int>(commandsOf(call.input).size()) : 1;
        const int at = failAt - commands;
        commands += count;
        if (at >= 1 && at <= count) {
            ProcessRunner::Result failed;
            failed.started = true;
            failed.exitStatus = 1;
            failed.output = isBatch(call)
                                ? QStringLiteral("plister: command %1 failed: injected failure\n%2\n")
                                      .arg(at)
                                      .arg(PlisterCommands::displayForm(commandsOf(call.input).at(at - 1)))
                                : QStringLiteral("plister: injected failure\n");
            return failed;
        }
        QtProcessRunner real;
        return isBatch(call) ? real.runWithInput(call.program, call.args, call.input)
                             : real.run(call.program, call.args);
    }
};

// The two ways Branwick runs a sequence: one plister run per command, or one batch.
const bool runModes[] = {false, true};

std::string modeName(bool batch)
{
    return batch ? "batch" : "one run per command";
}

// Both sides on files of our own (no TeXShop files needed), with this build's real plister installed.
class Rearrange : public ::testing::Test
{
protected:
    void SetUp() override
    {
        h = std::make_unique<WindowHarness>(
            WindowHarness::Options(),
            QMap<QString, QByteArray>{{QStringLiteral("Macros_LaTeX.plist"), flatFile()}});
        w = h->window.get();
        QFile::remove(AppContext::plisterPath);
        ASSERT_TRUE(QFile::copy(QStringLiteral(BRANWICK_PLISTER_TOOL), AppContext::plisterPath));
        leftPath = h->macrosFolder() + QStringLiteral("/Macros_LaTeX.plist");
        rightPath = h->path(QStringLiteral("Documents/Source.plist"));
    }

    // Shows text in the side's tree: the installed file on the left, an "Other plist" on the right.
    MacroTree* show(int side, const QByteArray& text)
    {
        if (side == 1) {
            TestSandbox::writeFile(leftPath, text);
            w->leftPane().tree()->load();
            return w->leftPane().tree();
        }
        TestSandbox::writeFile(rightPath, text);
        h->sandbox.dialogs.openAnswers << rightPath;
        w->sourceChooser()->setCurrentIndex(4); // "Other plist"
        EXPECT_EQ(w->sourcePathField()->text(), FileRef(rightPath).shellPath());
        return w->rightPane().tree();
    }

    static void select(MacroTree* tree, const QList<int>& rows)
    {
        tree->clearSelection();
        QTreeWidgetItemIterator it(tree);
        for (int i = 0; *it; ++it, ++i)
            (*it)->setSelected(rows.contains(i));
    }

    // The point of the viewport that stands for the gap above list row gap (the end for rowCount()).
    static QPoint pointOfGap(MacroTree* tree, int gap)
    {
        QList<QTreeWidgetItem*> items;
        for (QTreeWidgetItemIterator it(tree); *it; ++it)
            items << *it;
        const QRect rect = tree->visualItemRect(items.at(gap < items.size() ? gap : items.size() - 1));
        return gap < items.size() ? QPoint(rect.center().x(), rect.top() + 1)
                                  : QPoint(rect.center().x(), rect.bottom() + 3);
    }

    // Drags the tree's selected rows and lets go over the gap, as Qt delivers it to the tree.
    static void dragWithin(MacroTree* tree, int gap)
    {
        std::unique_ptr<QMimeData> data(tree->selectionMimeData());
        const QPoint at = pointOfGap(tree, gap);
        ASSERT_EQ(tree->gapAt(at), gap);
        QDragEnterEvent enter(at, Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(tree->viewport(), &enter);
        QDropEvent drop(at, Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(tree->viewport(), &drop);
    }

    // Every command sent to plister, alone or in a batch.
    QList<QStringList> plisterCalls() const
    {
        QList<QStringList> calls;
        for (const auto& call : h->sandbox.runner.calls) {
            if (call.program != AppContext::plisterPath ||
                call.args == QStringList{QStringLiteral("--version")})
                continue;
            if (isBatch(call))
                calls << commandsOf(call.input);
            else
                calls << call.args;
        }
        return calls;
    }

    QString pathOf(int side) const { return side == 1 ? leftPath : rightPath; }

    QStringList rowTexts(MacroTree* tree) const
    {
        QStringList texts;
        for (int i = 0; i < tree->rowCount(); ++i)
            texts << tree->rowText(i);
        return texts;
    }

    QString unchangedLine(const QString& path) const
    {
        return QStringLiteral("Nothing was changed: ") + path + QStringLiteral(" is as it was.");
    }

    std::unique_ptr<WindowHarness> h;
    MainWindow* w = nullptr;
    QString leftPath, rightPath;
};

// A drop of a tree's own rows, and what the file and the tree hold afterwards.
struct DropCase {
    const char* name;
    int side;
    QByteArray (*file)();
    QList<int> openRows; // folder rows opened before the drag, top down
    QList<int> selected;
    int gap;
    QList<QStringList> commands; // with F for the file's path
    QStringList topLevel;
    QList<int> where; // a submenu to check as well
    QStringList inside;
};

void PrintTo(const DropCase& c, std::ostream* os)
{
    *os << c.name;
}

class RearrangeDrops : public Rearrange, public ::testing::WithParamInterface<DropCase>
{
};

const QString F = QStringLiteral("F");

TEST_P(RearrangeDrops, MovesTheItemsAndShowsTheFileAgain)
{
    const DropCase& c = GetParam();
    QByteArray perCommandResult;
    for (const bool batch : runModes) {
        SCOPED_TRACE(modeName(batch));
        AppContext::plisterBatch = batch;
        h->sandbox.dialogs.messages.clear();
        MacroTree* tree = show(c.side, c.file());
        for (int r : c.openRows)
            tree->setRowExpanded(r, true);
        select(tree, c.selected);
        const int runsBefore = plisterCalls().size();

        dragWithin(tree, c.gap);

        EXPECT_TRUE(h->sandbox.dialogs.messages.isEmpty())
            << h->sandbox.dialogs.messages.join('|').toStdString();
        QList<QStringList> expected = c.commands;
        for (QStringList& args : expected)
            args.replaceInStrings(QRegularExpression(QStringLiteral("^F$")), pathOf(c.side));
        EXPECT_EQ(plisterCalls().mid(runsBefore), expected);
        EXPECT_EQ(WindowHarness::namesAt(pathOf(c.side)), c.topLevel);
        if (!c.where.isEmpty()) {
            EXPECT_EQ(WindowHarness::namesAt(pathOf(c.side), c.where), c.inside);
        }
        // The tree shows the file as it now is, with the same submenus open.
        QStringList shown = c.topLevel;
        for (int r : c.openRows)
            shown = shown.mid(0, r + 1) + WindowHarness::namesAt(pathOf(c.side), {r}) + shown.mid(r + 1);
        EXPECT_EQ(rowTexts(tree), shown);
        // Both ways write the very same bytes.
        if (batch)
            EXPECT_EQ(TestSandbox::readFile(pathOf(c.side)), perCommandResult);
        else
            perCommandResult = TestSandbox::readFile(pathOf(c.side));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Rearrange, RearrangeDrops,
    ::testing::Values(
        DropCase{"ItemDownBetweenTheNextTwo",
                 1,
                 flatFile,
                 {},
                 {1},
                 3,
                 {{"insert", "3", "copy", F, "/submenu/1", F, "/submenu/"}, {"delete", F, "/submenu/1"}},
                 {"0", "2", "1", "3"},
                 {},
                 {}},
        DropCase{"ItemUpBetweenTheFirstTwo",
                 1,
                 flatFile,
                 {},
                 {2},
                 1,
                 {{"insert", "1", "copy", F, "/submenu/2", F, "/submenu/"}, {"delete", F, "/submenu/3"}},
                 {"0", "2", "1", "3"},
                 {},
                 {}},
        DropCase{
            "ItemIntoAnOpenSubmenuBelowItsRow",
            1,
            nestedFile,
            {0},
            {5},
            1,
            {{"insert", "0", "copy", F, "/submenu/3", F, "/submenu/0/submenu/"}, {"delete", F, "/submenu/3"}},
            {"S", "1", "2"},
            {0},
            {"3", "a", "b"}},
        DropCase{"RightSideWorksOnTheSourcePathsFile",
                 2,
                 flatFile,
                 {},
                 {2},
                 1,
                 {{"insert", "1", "copy", F, "/submenu/2", F, "/submenu/"}, {"delete", F, "/submenu/3"}},
                 {"0", "2", "1", "3"},
                 {},
                 {}},
        DropCase{"AfterAClosedSubmenuAtItsLevel",
                 1,
                 nestedFile,
                 {},
                 {3},
                 1,
                 {{"insert", "1", "copy", F, "/submenu/3", F, "/submenu/"}, {"delete", F, "/submenu/4"}},
                 {"S", "3", "1", "2"},
                 {0},
                 {"a", "b"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Rearrange, ARefusedDropRunsNothingAndSaysNothing)
{
    MacroTree* tree = show(1, nestedFile());
    tree->setRowExpanded(0, true);
    const QByteArray before = TestSandbox::readFile(leftPath);
    const QStringList rows = rowTexts(tree);
    // An open submenu into the gap between its own children.
    select(tree, {0});
    EXPECT_FALSE(RearrangePlan::destinationFor(tree->planRows(), 2).accepted());
    const int runsBefore = plisterCalls().size();

    dragWithin(tree, 2);

    EXPECT_EQ(TestSandbox::readFile(leftPath), before);
    EXPECT_TRUE(h->sandbox.dialogs.messages.isEmpty()) << h->sandbox.dialogs.messages.join('|').toStdString();
    EXPECT_EQ(plisterCalls().size(), runsBefore);
    EXPECT_EQ(rowTexts(tree), rows);
    EXPECT_TRUE(tree->isRowSelected(0));
}

TEST_F(Rearrange, TheDragIsAcceptedOnlyOverGapsTheRowsCanGoTo)
{
    MacroTree* tree = show(1, nestedFile());
    tree->setRowExpanded(0, true); // S a b 1 2 3
    select(tree, {0});
    std::unique_ptr<QMimeData> data(tree->selectionMimeData());
    for (int gap = 0; gap <= tree->rowCount(); ++gap) {
        SCOPED_TRACE("gap " + std::to_string(gap));
        const QPoint at = pointOfGap(tree, gap);
        // Qt hands moves only to a widget that accepted the drag's entry.
        QDragEnterEvent enter(pointOfGap(tree, tree->rowCount()), Qt::CopyAction, data.get(), Qt::LeftButton,
                              Qt::NoModifier);
        QCoreApplication::sendEvent(tree->viewport(), &enter);
        ASSERT_TRUE(enter.isAccepted());
        QDragMoveEvent move(at, Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(tree->viewport(), &move);
        // The pointer shows what a drop there would do.
        EXPECT_EQ(move.isAccepted(), RearrangePlan::destinationFor(tree->planRows(), gap).accepted());
        // Inside the dragged submenu (below its row, between or after its children) is refused.
        if (gap >= 1 && gap <= 3) {
            EXPECT_FALSE(move.isAccepted());
        }
        if (gap > 3) {
            EXPECT_TRUE(move.isAccepted());
        }
    }
}

TEST_F(Rearrange, OwnRowsAreNeverCopiedOntoTheirTree)
{
    MacroTree* tree = show(1, flatFile());
    select(tree, {0});
    dragWithin(tree, 4);
    // Moved to the end, not appended as a copy.
    EXPECT_EQ(WindowHarness::namesAt(leftPath), (QStringList{"1", "2", "3", "0"}));
}

// A rearrangement of several groups; each run fails once at every position of its command sequence.
TEST_F(Rearrange, AFailingCommandAnywhereLeavesTheFileByteIdentical)
{
    MacroTree* tree = show(1, longFile());
    tree->setRowExpanded(3, true); // S opens: A B C S x y z D E F G H
    const QList<int> selection = {0, 4, 6, 9, 10};
    select(tree, selection);
    const RearrangePlan plan = RearrangePlan::compose(tree->planRows(), leftPath, 8);
    ASSERT_FALSE(plan.isRefused());
    const int count = static_cast<int>(plan.commands().size());
    ASSERT_GE(count, 8);
    const QByteArray before = TestSandbox::readFile(leftPath);
    const QStringList rows = rowTexts(tree);

    for (const bool batch : runModes)
        for (int k = 1; k <= count; ++k) {
            SCOPED_TRACE(modeName(batch) + ", failing command " + std::to_string(k));
            AppContext::plisterBatch = batch;
            h->sandbox.dialogs.messages.clear();
            h->sandbox.runner.script(AppContext::plisterPath, FailingCommand{k});
            select(tree, selection);
            dragWithin(tree, 8);
            EXPECT_EQ(TestSandbox::readFile(leftPath), before);
            ASSERT_EQ(h->sandbox.dialogs.messages.size(), 1);
            EXPECT_EQ(h->sandbox.dialogs.messages.first(),
                      QStringLiteral("Error with cmd: ") +
                          PlisterCommands::displayForm(plan.commands().at(k - 1)) +
                          QStringLiteral("\nplister: injected failure\n") + unchangedLine(leftPath));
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
            AppContext::plisterBatch = batch;
            h->sandbox.dialogs.messages.clear();
            h->sandbox.runner.script(AppContext::plisterPath, FailingCommand{k});
            select(tree, {1});
            tree->showDetails(1);
            w->rightPane().contentField()->setPlainText(QStringLiteral("typed content"));
            w->rightPane().nameField()->setText(QStringLiteral("typed name"));
            ASSERT_FALSE(w->rightPane().saveButton()->isHidden());
            w->rightPane().saveButton()->click();

            EXPECT_EQ(TestSandbox::readFile(rightPath), before);
            const QString what = k == 1 ? QStringLiteral("content") : QStringLiteral("name");
            EXPECT_EQ(h->sandbox.dialogs.messages,
                      QStringList{QStringLiteral("Error trying to change ") + what +
                                  QStringLiteral(" of 1\nPlister returned plister: injected failure\n") +
                                  unchangedLine(rightPath)});
            EXPECT_EQ(w->rightPane().contentField()->toPlainText(), QStringLiteral("typed content"));
            EXPECT_EQ(w->rightPane().nameField()->text(), QStringLiteral("typed name"));
            EXPECT_FALSE(w->rightPane().saveButton()->isHidden());
            EXPECT_TRUE(tree->isRowSelected(1));
        }
    // Pressed again, Save writes the text it kept.
    h->sandbox.dialogs.messages.clear();
    h->sandbox.runner.script(AppContext::plisterPath, FailingCommand{0});
    w->rightPane().saveButton()->click();
    EXPECT_EQ(WindowHarness::namesAt(rightPath), (QStringList{"0", "typed name", "2", "3"}));
    EXPECT_TRUE(h->sandbox.dialogs.messages.isEmpty()) << h->sandbox.dialogs.messages.join('|').toStdString();
}

struct CreateFaultCase {
    const char* name;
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
            AppContext::plisterBatch = batch;
            h->sandbox.dialogs.messages.clear();
            h->sandbox.runner.script(AppContext::plisterPath, FailingCommand{k});
            bool open = false;
            w->setCreateDialogRunner([&](CreateItemDialog& dialog) {
                (dialog.*c.radio)->click();
                dialog.nameField->setText(QStringLiteral("New one"));
                dialog.okButton->click();
                open = dialog.result() != QDialog::Accepted;
            });
            w->leftPane().createButton()->click();
            EXPECT_TRUE(open);
            EXPECT_EQ(TestSandbox::readFile(leftPath), before);
            ASSERT_EQ(h->sandbox.dialogs.messages.size(), 1);
            const QString message = h->sandbox.dialogs.messages.first();
            EXPECT_TRUE(message.startsWith(QStringLiteral("Error executing: ") +
                                           FileRef(AppContext::plisterPath).shellPath() +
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
