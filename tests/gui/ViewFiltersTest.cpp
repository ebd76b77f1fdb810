#include "TreeGestures.h"
#include "WindowHarness.h"

#include "browser/MacroTree.h"
#include "model/MacroDocument.h"
#include "support/PlistReference.h"
#include "ui/MainWindow.h"
#include "ui/MenuBar.h"
#include "ui/ViewFilters.h"

#include <QApplication>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>

namespace
{

using W = WindowHarness;

// The rows of a tree as the user sees them: two blanks of indent per level, " [open]" after an open
// submenu.
QStringList shownRows(const MacroTree* tree)
{
    QStringList rows;
    for (int i = 0; i < tree->rowCount(); ++i) {
        const TreeRow row = tree->treeRow(i);
        rows << QString(2 * row.path.count(QLatin1Char(',')), QLatin1Char(' ')) + tree->rowText(i) +
                    (row.isOpen ? QStringLiteral(" [open]") : QString());
    }
    return rows;
}

// The text of the row at the top of the view.
QString topRow(const MacroTree* tree)
{
    return tree->rowText(tree->rowOf(tree->itemAt(0, 0)));
}

// The kinds the differing rows are marked with, as the tooltip and the accessible description give them.
QStringList rowKinds(const MacroTree* tree)
{
    QStringList kinds;
    for (int i = 0; i < tree->rowCount(); ++i) {
        const QTreeWidgetItem* row = tree->widgetRow(i);
        const QString kind = row->data(0, Qt::AccessibleDescriptionRole).toString();
        const QString tip = row->data(0, Qt::ToolTipRole).toString();
        EXPECT_EQ(tip,
                  kind.isEmpty() ? tree->rowText(i) : tree->rowText(i) + QStringLiteral(" \u2014 ") + kind);
        kinds << tree->rowText(i) + QStringLiteral(": ") + kind;
    }
    return kinds;
}

QString item(const QString& name, const QString& content = {})
{
    return W::macro(name, content);
}

// Left (the installed file): Section, the submenu Sectioning (Part, Chapter), the submenu Greek (alpha,
// Subsection), Other and fillers enough to scroll. Right (a plain file chosen as the source): Section with
// other content, Greek (alpha) and Only right. Both sides with this build's plister.
class ViewFiltersTest : public TreeGestures
{
protected:
    static QStringList leftItems()
    {
        QStringList left{
            item("Section", "\\section{}"),
            W::submenu("Sectioning", {item("Part", "\\part{}"), item("Chapter", "\\chapter{}")}),
            W::submenu("Greek", {item("alpha", "\\alpha"), item("Subsection", "\\subsection{}")}),
            item("Other", "o")};
        for (int k = 0; k < fillers; ++k)
            left << item(QStringLiteral("Filler %1").arg(k), QStringLiteral("f"));
        return left;
    }

    void SetUp() override
    {
        h = std::make_unique<W>(W::Options(),
                                QMap<QString, QByteArray>{{"Macros_LaTeX.plist", W::plist(leftItems())}});
        QFile::remove(h->plisterPath());
        ASSERT_TRUE(QFile::copy(QStringLiteral(BRANWICK_PLISTER_TOOL), h->plisterPath()));
        leftPath = h->macrosFolder() + QStringLiteral("/Macros_LaTeX.plist");
        rightPath = h->path(QStringLiteral("Documents/Source.plist"));
        TestSandbox::writeFile(
            rightPath, W::plist({item("Section", "\\section*{}"),
                                 W::submenu("Greek", {item("alpha", "\\alpha")}), item("Only right", "r")}));
        h->sandbox.dialogs.openAnswers << rightPath;
        W::pick(w().sourceChooser(), 4); // "Other plist"
        ASSERT_EQ(right()->file().path(), rightPath);
    }

    MainWindow& w() { return *h->window; }
    MacroTree* left() { return w().leftPane().tree(); }
    MacroTree* right() { return w().rightPane().tree(); }
    QLineEdit* field() { return w().filters().findField(); }
    QAction* differences() { return w().menus()->ViewShowDifferences; }
    void find(const QString& text)
    {
        field()->clear();
        QTest::keyClicks(field(), text);
    }

    static constexpr int fillers = 40;
    std::unique_ptr<W> h;
    QString leftPath, rightPath;
};

TEST_F(ViewFiltersTest, FindFieldIsNamedAndTakenByEditFind)
{
    EXPECT_EQ(field()->objectName(), QStringLiteral("findField"));
    EXPECT_EQ(field()->accessibleName(), QStringLiteral("Find macros"));
    EXPECT_EQ(field()->placeholderText(), QStringLiteral("Find"));
    EXPECT_EQ(w().findChild<QLineEdit*>(QStringLiteral("findField")), field());
    for (int side : {1, 2}) {
        QLabel* count = w().filters().countLabel(side);
        EXPECT_EQ(count->objectName(),
                  side == 1 ? QStringLiteral("leftCountLabel") : QStringLiteral("rightCountLabel"));
        EXPECT_EQ(count->accessibleName(),
                  side == 1 ? QStringLiteral("Inst macros count") : QStringLiteral("New macros count"));
        EXPECT_TRUE(count->isHidden());
    }
    field()->setText(QStringLiteral("old"));
    left()->setFocus();
    w().menus()->EditFind->trigger();
    EXPECT_EQ(w().focusWidget(), field());
    EXPECT_EQ(field()->selectedText(), QStringLiteral("old"));
}

// Typing filters both trees at once: a submenu matching by its own name closed, one with a match inside
// open with only its matches; letter case and accents do not count.
TEST_F(ViewFiltersTest, FindFiltersBothTreesWithOpenAndClosedSubmenusAndCounts)
{
    for (const char* typed : {"section", "SÉCTION"}) {
        SCOPED_TRACE(typed);
        find(QString::fromUtf8(typed));
        EXPECT_EQ(shownRows(left()), (QStringList{"Section", "Sectioning", "Greek [open]", "  Subsection"}));
        EXPECT_EQ(shownRows(right()), QStringList{"Section"});
        EXPECT_TRUE(left()->isFiltered());
        EXPECT_EQ(w().filters().countLabel(1)->text(), QStringLiteral("4 of 46 macros"));
        EXPECT_EQ(w().filters().countLabel(2)->text(), QStringLiteral("1 of 3 macros"));
        EXPECT_FALSE(w().filters().countLabel(1)->isHidden());
    }
    // A submenu shown closed has all its content there to open, under the file's own paths.
    left()->setRowExpanded(1, true);
    EXPECT_EQ(shownRows(left()), (QStringList{"Section", "Sectioning [open]", "  Part", "  Chapter",
                                              "Greek [open]", "  Subsection"}));
    EXPECT_EQ(left()->treeRow(5).path, QStringLiteral("2,1"));
    find(QStringLiteral("nothing like it"));
    EXPECT_TRUE(shownRows(left()).isEmpty());
    EXPECT_EQ(w().filters().countLabel(1)->text(), QStringLiteral("0 of 46 macros"));
}

// Esc, emptying the field or its clear button puts each tree back as it was before the search.
TEST_F(ViewFiltersTest, EscRestoresOpenSubmenusSelectionCurrentRowAndScroll)
{
    for (const std::string way : {"Esc", "emptied", "clear button"}) {
        SCOPED_TRACE(way);
        left()->load();
        left()->setRowExpanded(2, true); // Greek
        select(left(), {3});             // alpha
        left()->setCurrentItem(left()->widgetRow(3), 0, QItemSelectionModel::NoUpdate);
        left()->scrollToItem(left()->widgetRow(16), QAbstractItemView::PositionAtTop);
        ASSERT_EQ(topRow(left()), QStringLiteral("Filler 10"));
        const QStringList before = shownRows(left());

        find(QStringLiteral("part"));
        ASSERT_EQ(shownRows(left()), (QStringList{"Sectioning [open]", "  Part"}));
        left()->setSelectionIndex(1);
        if (way == "Esc") {
            // Esc is the window's key, taken while the window is the active one.
            QApplication::setActiveWindow(&w());
            QTest::keyClick(field(), Qt::Key_Escape);
        } else if (way == "emptied") {
            field()->clear();
        } else {
            // The field's own clear button, there once the field holds text.
            auto* clear = field()->findChild<QToolButton*>();
            ASSERT_NE(clear, nullptr);
            clear->click();
        }

        EXPECT_TRUE(field()->text().isEmpty());
        EXPECT_FALSE(left()->isFiltered());
        EXPECT_EQ(shownRows(left()), before);
        EXPECT_EQ(left()->rows().selectedRows(), QList<int>{3});
        EXPECT_EQ(left()->currentRowIndex(), 3);
        EXPECT_EQ(topRow(left()), QStringLiteral("Filler 10"));
        EXPECT_TRUE(w().filters().countLabel(1)->isHidden());
        EXPECT_EQ(shownRows(right()), (QStringList{"Section", "Greek", "Only right"}));
    }
}

// Save and Delete on a filtered row change the item the row shows, at its place in the file, and the tree
// stays filtered after its reload.
TEST_F(ViewFiltersTest, SaveAndDeleteOnAFilteredRowChangeTheRightItem)
{
    find(QStringLiteral("subsection"));
    ASSERT_EQ(shownRows(left()), (QStringList{"Greek [open]", "  Subsection"}));
    left()->setSelectionIndex(1);
    ASSERT_EQ(w().leftPane().nameField()->text(), QStringLiteral("Subsection"));
    w().leftPane().contentField()->setPlainText(QStringLiteral("\\subsection*{}"));
    ASSERT_TRUE(w().leftPane().saveButton()->isVisible());
    w().leftPane().saveButton()->click();

    EXPECT_TRUE(h->sandbox.dialogs.messages.isEmpty()) << h->sandbox.dialogs.messages.join('|').toStdString();
    QString problem;
    EXPECT_TRUE(MacroDocument().loadCheckedFile(leftPath, &problem)) << problem.toStdString();
    const auto root = PlistReference::read(leftPath);
    ASSERT_TRUE(root);
    const PlistReference::Value& greek = root->find(QStringLiteral("submenu"))->items.at(2);
    EXPECT_EQ(greek.find(QStringLiteral("submenu"))->items.at(1).find(QStringLiteral("content"))->text,
              QStringLiteral("\\subsection*{}"));
    EXPECT_EQ(greek.find(QStringLiteral("submenu"))->items.at(0).find(QStringLiteral("content"))->text,
              QStringLiteral("\\alpha"));
    EXPECT_TRUE(left()->isFiltered());
    EXPECT_EQ(shownRows(left()), (QStringList{"Greek [open]", "  Subsection"}));

    select(left(), {1});
    ASSERT_TRUE(w().leftPane().deleteButton()->isVisible());
    w().leftPane().deleteButton()->click();
    EXPECT_TRUE(MacroDocument().loadCheckedFile(leftPath, &problem)) << problem.toStdString();
    EXPECT_EQ(W::namesAt(leftPath, {2}), QStringList{"alpha"});
    EXPECT_EQ(W::namesAt(leftPath).size(), 4 + fillers);
    EXPECT_TRUE(left()->isFiltered());
    EXPECT_TRUE(shownRows(left()).isEmpty());
    EXPECT_EQ(w().filters().countLabel(1)->text(), QStringLiteral("0 of 45 macros"));
}

// Another program's change is filtered again, the selected row found again by its names where it now is.
TEST_F(ViewFiltersTest, AnOutsideChangeIsFilteredAgainKeepingTheSelectedRow)
{
    find(QStringLiteral("section"));
    left()->setSelectionIndex(3);
    ASSERT_EQ(left()->treeRow(3).path, QStringLiteral("2,1"));
    QStringList changed = leftItems();
    changed.prepend(item("Subsubsection", "\\subsubsection{}"));
    TestSandbox::writeFile(leftPath, W::plist(changed));

    left()->reloadFollowingItems();

    EXPECT_TRUE(left()->isFiltered());
    EXPECT_EQ(shownRows(left()),
              (QStringList{"Subsubsection", "Section", "Sectioning", "Greek [open]", "  Subsection"}));
    EXPECT_EQ(left()->rows().selectedRows(), QList<int>{4});
    EXPECT_EQ(left()->treeRow(4).path, QStringLiteral("3,1"));
    EXPECT_EQ(w().filters().countLabel(1)->text(), QStringLiteral("5 of 47 macros"));
}

// Rows of a filtered tree cannot be rearranged: the drag is refused over its own tree, and the window
// says why; the file stays as it was.
TEST_F(ViewFiltersTest, RearrangingIsRefusedWhileFiltered)
{
    const QByteArray bytes = TestSandbox::readFile(leftPath);
    for (const bool byDifferences : {false, true}) {
        SCOPED_TRACE(byDifferences ? "differences" : "find");
        if (byDifferences)
            differences()->setChecked(true);
        else
            find(QStringLiteral("section"));
        select(left(), {0});
        const std::unique_ptr<QMimeData> data(left()->selectionMimeData());
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(left()->viewport(), &enter);
        EXPECT_FALSE(enter.isAccepted());
        EXPECT_FALSE(w().leftPane().noticeLabel()->isHidden());
        EXPECT_EQ(w().leftPane().noticeLabel()->text(), ViewFilters::rearrangeRefusal());
        w().leftPane().showNotice(QString());

        emit left()->rearrangeRequested(2);
        EXPECT_EQ(w().leftPane().noticeLabel()->text(), ViewFilters::rearrangeRefusal());
        EXPECT_EQ(TestSandbox::readFile(leftPath), bytes);
        field()->clear();
        differences()->setChecked(false);
        EXPECT_FALSE(left()->isFiltered());
    }
    EXPECT_EQ(ViewFilters::rearrangeRefusal(),
              QStringLiteral("Rows cannot be rearranged while the list is filtered. Clear the search or turn "
                             "off Show Differences first."));
}

// Each tree shows only what differs, marked by kind, with its count.
TEST_F(ViewFiltersTest, ShowDifferencesShowsOnlyWhatDiffersMarkedByKind)
{
    differences()->trigger();
    ASSERT_TRUE(differences()->isChecked());
    QStringList leftRows{"Section", "Sectioning", "Greek [open]", "  Subsection", "Other"};
    QStringList leftKinds{"Section: Changed", "Sectioning: Only in this file", "Greek: Holds differences",
                          "Subsection: Only in this file", "Other: Only in this file"};
    for (int k = 0; k < fillers; ++k) {
        leftRows << QStringLiteral("Filler %1").arg(k);
        leftKinds << QStringLiteral("Filler %1: Only in this file").arg(k);
    }
    EXPECT_EQ(shownRows(left()), leftRows);
    EXPECT_EQ(rowKinds(left()), leftKinds);
    EXPECT_EQ(shownRows(right()), (QStringList{"Section", "Only right"}));
    EXPECT_EQ(rowKinds(right()), (QStringList{"Section: Changed", "Only right: Only in this file"}));
    EXPECT_EQ(w().filters().countLabel(1)->text(), QStringLiteral("%1 items differ").arg(7 + fillers));
    EXPECT_EQ(w().filters().countLabel(2)->text(), QStringLiteral("2 items differ"));
    // A new submenu shows closed: all of it is new there, and so marked when opened.
    left()->setRowExpanded(1, true);
    EXPECT_EQ(rowKinds(left()).mid(1, 3),
              (QStringList{"Sectioning: Only in this file", "Part: Only in this file",
                           "Chapter: Only in this file"}));

    differences()->trigger();
    EXPECT_EQ(shownRows(right()), (QStringList{"Section", "Greek", "Only right"}));
    EXPECT_EQ(rowKinds(right()), (QStringList{"Section: ", "Greek: ", "Only right: "}));
}

// Making a changed macro current selects its counterpart on the other side, so that Compare is one
// click away; a macro only on one side selects nothing there.
TEST_F(ViewFiltersTest, ChangedMacroSelectsItsCounterpart)
{
    differences()->setChecked(true);
    right()->setSelectionIndex(1); // Only right
    left()->setSelectionIndex(0);  // Section
    EXPECT_EQ(right()->rows().selectedRows(), QList<int>{0});
    EXPECT_EQ(right()->currentRowIndex(), 0);
    EXPECT_EQ(w().rightPane().nameField()->text(), QStringLiteral("Section"));
    EXPECT_TRUE(w().compareButton()->isVisible());

    right()->setSelectionIndex(1);
    left()->setSelectionIndex(4); // Other, only on the left
    EXPECT_EQ(right()->rows().selectedRows(), QList<int>{1});

    // Without the differences view nothing follows.
    differences()->setChecked(false);
    right()->setSelectionIndex(2);
    left()->setSelectionIndex(0);
    EXPECT_EQ(right()->rows().selectedRows(), QList<int>{2});
}

// Find narrows the differences view to the differing items it finds.
TEST_F(ViewFiltersTest, DifferencesCombineWithFind)
{
    differences()->setChecked(true);
    find(QStringLiteral("section"));
    EXPECT_EQ(shownRows(left()), (QStringList{"Section", "Sectioning", "Greek [open]", "  Subsection"}));
    EXPECT_EQ(shownRows(right()), QStringList{"Section"});
    EXPECT_EQ(w().filters().countLabel(1)->text(),
              QStringLiteral("6 of %1 differing items").arg(7 + fillers));
    EXPECT_EQ(w().filters().countLabel(2)->text(), QStringLiteral("1 of 2 differing items"));
    QApplication::setActiveWindow(&w());
    QTest::keyClick(field(), Qt::Key_Escape);
    EXPECT_EQ(shownRows(right()), (QStringList{"Section", "Only right"}));
    EXPECT_TRUE(left()->isFiltered());
}

// The views follow the files: a differing macro copied to the other side differs no more, on either side.
TEST_F(ViewFiltersTest, CopyingADifferingMacroMakesItVanishFromBothViews)
{
    differences()->setChecked(true);
    find(QStringLiteral("only"));
    ASSERT_EQ(shownRows(right()), QStringList{"Only right"});
    ASSERT_TRUE(shownRows(left()).isEmpty());
    select(right(), {0});
    dragAndDrop(right(), left());

    EXPECT_EQ(W::namesAt(leftPath).last(), QStringLiteral("Only right"));
    EXPECT_TRUE(left()->isFiltered());
    EXPECT_TRUE(right()->isFiltered());
    EXPECT_FALSE(shownRows(left()).contains(QStringLiteral("Only right")));
    EXPECT_TRUE(shownRows(right()).isEmpty());
    EXPECT_EQ(w().filters().countLabel(2)->text(), QStringLiteral("0 of 1 differing items"));
}

} // namespace
