/*
 * Drives the find field and the Show Differences toggle across the left and right trees. When
 * either is on, apply snapshots each tree's view and refresh reads each side's items. CombinedView
 * then gives rows, counts, verdicts and counterparts, which are shown, tinted and labelled.
 * Turning both off reloads each tree and restores its snapshot. m_busy marks selection changes
 * this class makes itself, so selectCounterpart ignores them. Side objects are heap-held and
 * captured by reference in the tree connections.
 */
#include "ui/ViewFilters.h"

#include "browser/MacroItemTree.h"
#include "browser/MacroTree.h"
#include "browser/RowPaths.h"
#include "browser/TreeViewMemo.h"
#include "ui/CommandKeys.h"
#include "ui/Controls.h"
#include "ui/MenuBar.h"
#include "ui/SidePane.h"

#include <QAction>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>

#include <optional>

namespace
{

// Width and height of the find field; the height is also given to each count label.
constexpr int findFieldSize[] = {100, 20};

// The tint of a differing row of verdict; none for the others.
QBrush tintOf(MacroDifferences::Verdict verdict)
{
    switch (verdict) {
    case MacroDifferences::Verdict::OnlyHere:
        return QColor(0xd6, 0xf2, 0xd6);
    case MacroDifferences::Verdict::Changed:
        return QColor(0xfc, 0xe6, 0xb6);
    default:
        return QBrush();
    }
}

} // namespace

struct ViewFilters::Side {
    int index; // 0 left, 1 right
    SidePane& pane;
    QLabel* count;
    // The items of the file the tree last loaded, read when first needed; they point into its document.
    std::unique_ptr<MacroItemTree> items;
    QString itemsFile; // the path of the file they were read from
    std::unique_ptr<MacroFind> find;
    // Lets a shown row, known by its path, find its node index into items, verdicts and
    // counterparts.
    QHash<QString, int> nodeOf; // node by row path
    // One verdict per node of items, as CombinedView gave it; cleared when the filters go off.
    QList<MacroDifferences::Verdict> verdicts;
    // For each node, the index of its matching node in the other side's items; negative when there
    // is none.
    QList<int> counterparts;
    std::optional<TreeViewMemo> before; // the view before the filters went on

    MacroTree& tree() const { return *pane.tree(); }
};

ViewFilters::ViewFilters(SidePane& left, SidePane& right, MenuBar& menus, const CommandKeys& keys,
                         QObject* parent)
    : QObject(parent), m_differences(menus.ViewShowDifferences)
{
    setObjectName(QStringLiteral("viewFilters"));
    m_findField = Controls::make<QLineEdit>(QStringLiteral("findField"));
    m_findField->setFixedSize(findFieldSize[0], findFieldSize[1]);
    m_findField->setAccessibleName(QStringLiteral("Find macros"));
    m_findField->setPlaceholderText(QStringLiteral("Find"));
    // Esc anywhere in the window, not only in the field: the keys of a focused field that has a use for
    // them (the shortcut field records them) stay its own.
    m_clearFind = new QAction(QStringLiteral("Clear Find"), m_findField);
    m_clearFind->setObjectName(QStringLiteral("clearFindAction"));
    m_clearFind->setShortcuts(keys.of(CommandKeys::Command::ClearFind));
    m_clearFind->setShortcutContext(Qt::WindowShortcut);
    m_clearFind->setEnabled(false);
    m_findField->addAction(m_clearFind);
    // Clearing empties the field, whose textChanged then runs apply and disables this action
    // again.
    connect(m_clearFind, &QAction::triggered, m_findField, &QLineEdit::clear);
    connect(m_findField, &QLineEdit::textChanged, m_clearFind,
            [this](const QString& text) { m_clearFind->setEnabled(!text.isEmpty()); });
    int index = 0;
    for (SidePane* pane : {&left, &right}) {
        // The label's object name comes from the pane's, with "Pane" replaced by "CountLabel".
        QLabel* count = Controls::label(
            pane->objectName().replace(QStringLiteral("Pane"), QStringLiteral("CountLabel")), QString());
        count->setFixedHeight(findFieldSize[1]);
        pane->addUnderTree(count);
        count->setAccessibleName(pane->titleLabel()->text() + QStringLiteral(" count"));
        count->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        count->setVisible(false);
        // Items, find and the rest start empty and are filled by the first refresh.
        m_sides[index] = std::make_unique<Side>(Side{index, *pane, count, {}, {}, {}, {}, {}, {}, {}});
        Side& side = *m_sides[index++];
        MacroTree* tree = pane->tree();
        // side lives in a unique_ptr, so the reference captured here stays valid while m_sides
        // holds it.
        connect(tree, &MacroTree::loaded, this, [this, &side] {
            // The rows of the file read now: the old items point into a document that is gone.
            side.find.reset();
            side.items.reset();
            // Passing this side tells refresh it alone has new rows, so the other side can be left
            // as it is.
            if (isOn())
                refresh(&side);
        });
        // Reapplies tints and descriptions to the rows the tree shows now.
        connect(tree, &MacroTree::rowOpened, this, [this, &side] { markRows(side); });
        connect(tree, &MacroTree::detailShown, this,
                [this, &side](const QString& path) { selectCounterpart(side, path); });
        // The notice is set only when a different one is shown, so repeated refusals do not show
        // it again.
        connect(tree, &MacroTree::rearrangeRefused, pane, [pane] {
            if (pane->noticeLabel()->text() != rearrangeRefusal())
                pane->showNotice(rearrangeRefusal());
        });
    }
    // Each edit of the text refilters both trees.
    connect(m_findField, &QLineEdit::textChanged, this, &ViewFilters::apply);
    // The clear button shows only while there is text: it is made with the first, since its icon costs the
    // window's first showing more than any other control.
    connect(m_findField, &QLineEdit::textChanged, m_findField, [field = m_findField](const QString& text) {
        if (!text.isEmpty() && !field->isClearButtonEnabled())
            field->setClearButtonEnabled(true);
    });
    connect(m_differences, &QAction::toggled, this, &ViewFilters::apply);
    // The field gets focus with its text selected, so typing replaces the old search.
    connect(menus.EditFind, &QAction::triggered, m_findField, [this] {
        m_findField->setFocus(Qt::ShortcutFocusReason);
        m_findField->selectAll();
    });
}

ViewFilters::~ViewFilters() = default;

QLabel* ViewFilters::countLabel(int side) const
{
    return m_sides.at(side == 1 ? 0 : 1)->count;
}

bool ViewFilters::isOn() const
{
    // On while the field holds text or Show Differences is checked.
    return !m_findField->text().isEmpty() || m_differences->isChecked();
}

QString ViewFilters::rearrangeRefusal()
{
    return QStringLiteral("Rows cannot be rearranged while the list is filtered. Clear the search or turn "
                          "off Show Differences first.");
}

ViewFilters::Side& ViewFilters::other(const Side& side)
{
    // Indices are 0 and 1, so 1 minus one gives the other.
    return *m_sides.at(1 - side.index);
}

void ViewFilters::apply()
{
    if (isOn()) {
        for (const auto& side : m_sides) {
            // Only the first switch-on stores a view; later changes to the search keep the view
            // from before any filter.
            if (!side->before)
                side->before = TreeViewMemo::of(side->tree());
        }
        refresh(nullptr);
        return;
    }
    for (const auto& side : m_sides) {
        side->count->setVisible(false);
        side->verdicts.clear();
        side->counterparts.clear();
        if (!side->before)
            continue;
        // Taken first: the load below must find no view to go back to.
        const TreeViewMemo before = *std::exchange(side->before, std::nullopt);
        // Marks the reload and restore as the class's own, so their selection changes do not move
        // the other tree.
        const bool busy = std::exchange(m_busy, true);
        side->tree().load();
        before.restoreTo(side->tree());
        m_busy = busy;
    }
}

void ViewFilters::readItems(Side& side)
{
    const MacroTree& tree = side.tree();
    // A side given another file without loading it (an empty plist chosen) shows none of the old one.
    if (side.items && side.itemsFile == tree.file().path())
        return;
    side.itemsFile = tree.file().path();
    side.items = std::make_unique<MacroItemTree>(
        MacroItemTree::read(tree.file().isNull() ? pugi::xml_node() : tree.rootNode()));
    side.find = std::make_unique<MacroFind>(*side.items);
    side.nodeOf.clear();
    side.nodeOf.reserve(side.items->size());
    for (int i = 0; i < side.items->size(); ++i)
        side.nodeOf.insert(side.items->node(i).path, i);
}

void ViewFilters::refresh(Side* reloaded)
{
    const bool differences = m_differences->isChecked();
    for (const auto& side : m_sides)
        readItems(*side);
    Side& left = *m_sides[0];
    Side& right = *m_sides[1];
    // Built from both sides even when one reloaded, since differences compare the two.
    const CombinedView view = CombinedView::make({*left.items, *left.find}, {*right.items, *right.find},
                                                 m_findField->text(), differences);
    const bool busy = std::exchange(m_busy, true);
    for (const auto& side : m_sides) {
        // Without the differences a side's rows depend on its own file alone.
        if (reloaded && side.get() != reloaded && !differences)
            continue;
        const CombinedView::Side& shown = side->index == 0 ? view.left() : view.right();
        side->verdicts = shown.verdicts;
        side->counterparts = shown.counterparts;
        // The reloaded tree's rows are new, so they are shown plainly; the others keep selection,
        // current row and scroll.
        if (side.get() == reloaded)
            side->tree().showRows(*side->items, shown.rows);
        else
            showKeepingSelection(*side, shown.rows);
        markRows(*side);
        side->count->setText(shown.count);
        side->count->setVisible(true);
    }
    m_busy = busy;
}

void ViewFilters::showKeepingSelection(Side& side, const QList<ViewRows::Row>& rows)
{
    MacroTree& tree = side.tree();
    QStringList selected;
    // Selection and current row are held by path, since showRows replaces the row widgets.
    for (int i : tree.rows().selectedRows())
        selected << tree.treeRow(i).path;
    const QString current = tree.treeRow(tree.currentRowIndex()).path;
    const int scrolled = tree.verticalScrollBar()->value();
    tree.showRows(*side.items, rows);
    RowPaths::select(tree, selected);
    // NoUpdate moves the current row without disturbing the selection just restored; nothing is
    // done when no row is returned for the old path.
    if (QTreeWidgetItem* row = tree.widgetRow(tree.rows().indexOfPath(current)))
        tree.setCurrentItem(row, 0, QItemSelectionModel::NoUpdate);
    // Scroll is restored last, after the rows are rebuilt.
    tree.verticalScrollBar()->setValue(scrolled);
}

void ViewFilters::markRows(Side& side)
{
    // Nothing to mark without verdicts or when the tree shows its unfiltered rows.
    if (side.verdicts.isEmpty() || !side.tree().isFiltered())
        return;
    const MacroTree& tree = side.tree();
    for (int i = 0; i < tree.rowCount(); ++i) {
        // A row whose path has no node counts as Same and gets no mark.
        const int node = side.nodeOf.value(tree.treeRow(i).path, -1);
        const MacroDifferences::Verdict verdict =
            node >= 0 ? side.verdicts.at(node) : MacroDifferences::Verdict::Same;
        QTreeWidgetItem* row = tree.widgetRow(i);
        if (const QString kind = CombinedView::kindText(verdict); !kind.isEmpty())
            row->setData(0, Qt::AccessibleDescriptionRole, kind);
        if (const QBrush tint = tintOf(verdict); tint.style() != Qt::NoBrush) {
            row->setBackground(0, tint);
            // Dark text is set together with the tint, so it stays readable against the coloured
            // background.
            row->setForeground(0, QColor(Qt::black));
        }
    }
}

void ViewFilters::selectCounterpart(Side& side, const QString& path)
{
    // Skips selections the class makes itself, including the one below, so the two trees do not
    // answer each other.
    if (m_busy || side.verdicts.isEmpty() || !side.items)
        return;
    const int node = side.nodeOf.value(path, -1);
    // Only a Changed node follows to the other side; OnlyHere has no counterpart to show.
    if (node < 0 || side.verdicts.at(node) != MacroDifferences::Verdict::Changed)
        return;
    Side& there = other(side);
    const int counterpart = side.counterparts.at(node);
    if (counterpart < 0 || !there.items)
        return;
    MacroTree& tree = there.tree();
    const int row = tree.rows().indexOfPath(there.items->node(counterpart).path);
    // Also nothing to do when the counterpart row is absent, or is already current and selected.
    if (row < 0 || (tree.currentRowIndex() == row && tree.isRowSelected(row)))
        return;
    const bool busy = std::exchange(m_busy, true);
    tree.setSelectionIndex(row);
    tree.scrollToItem(tree.widgetRow(row));
    m_busy = busy;
}
