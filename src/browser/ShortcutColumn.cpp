/*
 * setUp shapes the tree's header once, text renders a stored shortcut in native notation, and read
 * rebuilds the per-row-path notes that clashNote looks up.
 */
#include "browser/ShortcutColumn.h"

#include "browser/MacroItemTree.h"
#include "browser/ShortcutClashes.h"
#include "model/MacroShortcut.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QTreeWidget>

void ShortcutColumn::setUp(QTreeWidget& tree)
{
    tree.setColumnCount(2);
    tree.setHeaderLabels({QStringLiteral("Name"), QStringLiteral("Shortcut")});
    tree.setHeaderHidden(false);
    QHeaderView* header = tree.header();
    header->setSectionsClickable(false);
    // Header clicks do nothing, and the Name section takes the spare width, leaving the Shortcut
    // section sized to its contents.
    header->setStretchLastSection(false);
    header->setSectionResizeMode(0, QHeaderView::Stretch);
    // As wide as the shortcuts shown need, so that a narrow tree leaves the names their room.
    header->setSectionResizeMode(index, QHeaderView::ResizeToContents);
    // The current cell stays in the Name column, where type-ahead searches, wherever a click lands.
    QItemSelectionModel* selection = tree.selectionModel();
    // The tree is the context object, so the connection ends with it; NoUpdate moves the current
    // index without changing the selection.
    QObject::connect(selection, &QItemSelectionModel::currentColumnChanged, &tree,
                     [selection](const QModelIndex& current) {
                         if (current.column() != 0)
                             selection->setCurrentIndex(current.siblingAtColumn(0),
                                                        QItemSelectionModel::NoUpdate);
                     });
}

QString ShortcutColumn::text(const QString& stored)
{
    return MacroShortcut::display(stored, MacroShortcut::nativeNotation());
}

void ShortcutColumn::read(pugi::xml_node array)
{
    // Cleared first, so a file without clashes keeps no notes from the last one; the XML test
    // spares building a MacroItemTree.
    m_notes.clear();
    if (!ShortcutClashes::mayHaveClashes(array))
        return;
    const MacroItemTree tree = MacroItemTree::read(array);
    const QHash<int, QList<int>> clashes = ShortcutClashes::find(tree);
    for (auto it = clashes.cbegin(); it != clashes.cend(); ++it)
        m_notes.insert(tree.node(it.key()).path, ShortcutClashes::note(tree, it.value()));
}
