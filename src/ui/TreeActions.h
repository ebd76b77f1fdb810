#pragma once

#include "editing/EditOperations.h"

#include <QObject>
#include <QPoint>
#include <QPointer>

class MainWindow;
class MenuBar;
class QAction;
class QMenu;
class SidePane;

// The commands on the rows of the two trees, from the Edit menu, the keys and each tree's context menu:
// Cut, Copy, Paste, Duplicate, Delete, Move Up and Move Down, Rename…, Select All. The Edit menu's text
// commands stay with the focused text field; otherwise they act on the tree with focus, or the last one that
// had it. Every change goes through the side's PaneChanges as one undo step.
class TreeActions : public QObject
{
    Q_OBJECT
public:
    // What the commands can do on one side now.
    struct Enabled {
        bool copy = false, cut = false, paste = false, duplicate = false, remove = false, moveUp = false,
             moveDown = false, rename = false, selectAll = false;
    };

    // Adds Duplicate, Move Up and Move Down to window's Edit menu, gives the trees their keys and context
    // menus, and takes the Edit commands whenever no text control has them.
    explicit TreeActions(MainWindow& window);

    QAction* duplicateAction() const { return m_duplicate; }
    QAction* moveUpAction() const { return m_moveUp; }
    QAction* moveDownAction() const { return m_moveDown; }
    // Rename… of the Edit menu, and the keys that rename on a tree with the focus (Return).
    QAction* renameAction() const { return m_rename; }
    QAction* renameKeyAction() const { return m_renameKey; }

    // The side the Edit commands act on: the tree with focus, else the last one that had it (the left at
    // first).
    SidePane& target() const;
    // What the commands can do on pane now: the one place that decides it.
    Enabled enabledFor(const SidePane& pane) const;
    // Enables the Edit menu's tree commands for target(), leaving the text commands to the text control.
    void updateEnabled();

    // Copy: puts the selected items on the clipboard (DragMimeData::forClipboard).
    void copy(SidePane& pane);
    // Cut: Copy, then Delete as one undo step named "Cut".
    void cut(SidePane& pane);
    // Paste: adds the clipboard's items to the end of the file, as dropping them does; nothing on a side
    // whose file takes no changes.
    void paste(SidePane& pane);
    // Rename…: the name field, showing the one selected row, takes the keys with its text selected.
    void rename(SidePane& pane);
    // The Create dialog for pane, preset to kind.
    void create(SidePane& pane, EditOperations::NewKind kind);
    // Compare: the window's Compare button.
    void compare();
    // True when Compare is offered (the names of the two shown items match), and when it can run.
    bool offersCompare() const;
    bool canCompare() const;

    // The context menu for pos in pane's tree viewport: a row under pos that is not selected is selected
    // alone, and empty space clears the selection. The caller owns the menu.
    QMenu* contextMenuAt(SidePane& pane, const QPoint& pos);

private:
    // An Edit menu command was chosen while no text control has it.
    void perform(QAction* action);
    void trackFocus(QWidget* now);

    MainWindow& m_window;
    MenuBar& m_menus;
    SidePane* m_target;
    QAction* m_duplicate;
    QAction* m_moveUp;
    QAction* m_moveDown;
    QAction* m_rename;
    QAction* m_renameKey;
};
