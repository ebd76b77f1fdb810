/*
 * Builds the right-click menu for one side's tree. It asks TreeActions once for what each command
 * may do, then wires each entry either to TreeActions or to the side's PaneChanges. Row commands
 * appear only when onRow is true, while Paste and the three New entries always appear. Compare
 * appears only on a row while TreeActions offers it. The lambdas hold plain pointers to pane and
 * actions, so both must outlive the returned menu.
 */
#include "ui/TreeContextMenu.h"

#include "ui/PaneChanges.h"
#include "ui/SidePane.h"
#include "ui/TreeActions.h"

#include <QAction>
#include <QMenu>
#include <QPushButton>

#include <functional>

namespace
{

// Each entry gets name as its object name and its enabled state at creation. run is connected with
// the menu as context, so the connection goes when the menu is destroyed.
void add(QMenu* menu, const char* name, const QString& caption, bool enabled,
         const std::function<void()>& run)
{
    QAction* action = menu->addAction(caption);
    action->setObjectName(QString::fromLatin1(name));
    action->setEnabled(enabled);
    QObject::connect(action, &QAction::triggered, menu, run);
}

} // namespace

QMenu* TreeContextMenu::build(TreeActions& actions, SidePane& pane, bool onRow, QWidget* parent)
{
    using Kind = EditOperations::NewKind;
    auto* menu = new QMenu(parent);
    menu->setObjectName(QStringLiteral("treeContextMenu"));
    menu->setAccessibleName(QStringLiteral("Commands on the list"));
    // A snapshot taken when the menu is built: enabled states are not checked again when an entry
    // is chosen.
    const TreeActions::Enabled can = actions.enabledFor(pane);
    SidePane* side = &pane;
    TreeActions* on = &actions;
    if (onRow) {
        add(menu, "treeMenuCopy", QStringLiteral("Copy"), can.copy, [on, side] { on->copy(*side); });
    }
    add(menu, "treeMenuPaste", QStringLiteral("Paste"), can.paste, [on, side] { on->paste(*side); });
    if (onRow) {
        add(menu, "treeMenuDuplicate", QStringLiteral("Duplicate"), can.duplicate,
            [side] { side->changes().duplicateSelected(); });
        add(menu, "treeMenuDelete", QStringLiteral("Delete"), can.remove,
            [side] { side->changes().deleteSelected(); });
        add(menu, "treeMenuRename", QStringLiteral("Rename\u2026"), can.rename,
            [on, side] { on->rename(*side); });
    }
    menu->addSeparator();
    // Creating needs what Create... needs: its button shown.
    const bool creates = !pane.createButton()->isHidden();
    add(menu, "treeMenuNewMacro", QStringLiteral("New Macro"), creates,
        [on, side] { on->create(*side, Kind::Item); });
    add(menu, "treeMenuNewSubmenu", QStringLiteral("New Submenu"), creates,
        [on, side] { on->create(*side, Kind::Submenu); });
    add(menu, "treeMenuNewSeparator", QStringLiteral("New Separator"), creates,
        [on, side] { on->create(*side, Kind::Separator); });
    // Compare is added only when offered; its enabled state comes from canCompare, separately from
    // whether it is offered.
    if (onRow && actions.offersCompare()) {
        menu->addSeparator();
        add(menu, "treeMenuCompare", QStringLiteral("Compare"), actions.canCompare(),
            [on] { on->compare(); });
    }
    return menu;
}
