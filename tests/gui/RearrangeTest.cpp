#include "RearrangeFixture.h"

#include "browser/MacroTree.h"
#include "browser/RearrangePlan.h"
#include "ui/MainWindow.h"

#include <QCoreApplication>
#include <QDropEvent>
#include <QImage>
#include <QMimeData>
#include <QRegularExpression>
#include <QTreeWidgetItemIterator>

#include <gtest/gtest.h>

#include <memory>

namespace
{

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
        h->setPlisterBatch(batch);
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
                 Rearrange::flatFile,
                 {},
                 {1},
                 3,
                 {{"insert", "3", "copy", F, "/submenu/1", F, "/submenu/"}, {"delete", F, "/submenu/1"}},
                 {"0", "2", "1", "3"},
                 {},
                 {}},
        DropCase{"ItemUpBetweenTheFirstTwo",
                 1,
                 Rearrange::flatFile,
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
            Rearrange::nestedFile,
            {0},
            {5},
            1,
            {{"insert", "0", "copy", F, "/submenu/3", F, "/submenu/0/submenu/"}, {"delete", F, "/submenu/3"}},
            {"S", "1", "2"},
            {0},
            {"3", "a", "b"}},
        DropCase{"RightSideWorksOnTheSourcePathsFile",
                 2,
                 Rearrange::flatFile,
                 {},
                 {2},
                 1,
                 {{"insert", "1", "copy", F, "/submenu/2", F, "/submenu/"}, {"delete", F, "/submenu/3"}},
                 {"0", "2", "1", "3"},
                 {},
                 {}},
        DropCase{"AfterAClosedSubmenuAtItsLevel",
                 1,
                 Rearrange::nestedFile,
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
        // Inside the dragged submenu (below its row, between its children) is refused; right above it
        // and right after its last child the rows stay at its level.
        if (gap == 1 || gap == 2) {
            EXPECT_FALSE(move.isAccepted());
        } else {
            EXPECT_TRUE(move.isAccepted());
        }
    }
}

// The leftmost point of the drop line drawn across viewport height y, -1 when no line is drawn there.
int dropLineStart(MacroTree* tree, int y)
{
    const QImage image = tree->viewport()->grab().toImage();
    const QRgb line = tree->palette().color(QPalette::Highlight).rgb();
    for (int x = 0; x < image.width(); ++x)
        for (int at = std::max(0, y - 1); at <= std::min(image.height() - 1, y + 1); ++at)
            if (image.pixel(x, at) == line)
                return x;
    return -1;
}

TEST_F(Rearrange, TheDropLineStartsAtTheLevelTheRowsGoTo)
{
    MacroTree* tree = show(1, nestedFile());
    tree->setRowExpanded(0, true); // S a b 1 2 3
    select(tree, {4});
    std::unique_ptr<QMimeData> data(tree->selectionMimeData());
    // Where each gap's line starts, from the start of the top level's line.
    const struct {
        int gap;
        int indent;
    } cases[] = {
        {0, 0},                   // above S, at the top level
        {2, tree->indentation()}, // between a and b, inside S
        {6, 0},                   // the end, at the top level
    };
    int topLevel = -1;
    for (const auto& c : cases) {
        SCOPED_TRACE("gap " + std::to_string(c.gap));
        ASSERT_TRUE(RearrangePlan::destinationFor(tree->planRows(), c.gap).accepted());
        QDragEnterEvent enter(pointOfGap(tree, c.gap), Qt::CopyAction, data.get(), Qt::LeftButton,
                              Qt::NoModifier);
        QCoreApplication::sendEvent(tree->viewport(), &enter);
        QDragMoveEvent move(pointOfGap(tree, c.gap), Qt::CopyAction, data.get(), Qt::LeftButton,
                            Qt::NoModifier);
        QCoreApplication::sendEvent(tree->viewport(), &move);
        ASSERT_TRUE(move.isAccepted());
        QList<QTreeWidgetItem*> items;
        for (QTreeWidgetItemIterator it(tree); *it; ++it)
            items << *it;
        const int lineY = c.gap < items.size() ? tree->visualItemRect(items.at(c.gap)).top()
                                               : tree->visualItemRect(items.last()).bottom() + 1;
        const int start = dropLineStart(tree, lineY);
        ASSERT_GE(start, 0) << "no line drawn";
        if (topLevel < 0)
            topLevel = start;
        EXPECT_EQ(start - topLevel, c.indent);
        QDragLeaveEvent leave;
        QCoreApplication::sendEvent(tree->viewport(), &leave);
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

} // namespace
