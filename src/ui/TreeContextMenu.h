#pragma once

class QMenu;
class QWidget;
class SidePane;
class TreeActions;

// The menu a tree shows at a right-click. On a row: Copy, Paste, Duplicate, Delete, "Rename…", New Macro,
// New Submenu, New Separator, and Compare while the names of the two shown items match. On empty space:
// Paste and the three New commands. Each command is enabled as TreeActions::enabledFor says.
class TreeContextMenu
{
public:
    // The menu for pane's tree, onRow when a row is under the pointer; parented to parent.
    static QMenu* build(TreeActions& actions, SidePane& pane, bool onRow, QWidget* parent);
};
