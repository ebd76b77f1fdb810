/*
 * Selects tree rows and delivers a drop to a tree through real Qt drag events, as a fixture base
 * for the GUI tests.
 */
#include "TreeGestures.h"

#include "browser/MacroTree.h"

#include <QCoreApplication>
#include <QDropEvent>
#include <QMimeData>

#include <memory>

void TreeGestures::select(MacroTree* tree, const QList<int>& rows)
{
    tree->clearSelection();
    QTreeWidgetItemIterator it(tree);
    // Each item the iterator visits is set selected or not, so rows not in the list end up
    // unselected.
    for (int i = 0; *it; ++it, ++i)
        (*it)->setSelected(rows.contains(i));
}

void TreeGestures::dragAndDrop(MacroTree* from, MacroTree* to)
{
    std::unique_ptr<QMimeData> data(from->selectionMimeData());
    drop(to, data.get());
}

void TreeGestures::drop(MacroTree* to, const QMimeData* data)
{
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    // Both events go to the viewport at point (5, 5), where the item view receives drag events.
    QCoreApplication::sendEvent(to->viewport(), &enter);
    ASSERT_TRUE(enter.isAccepted());
    QDropEvent event(QPointF(5, 5), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(to->viewport(), &event);
    EXPECT_TRUE(event.isAccepted());
}
