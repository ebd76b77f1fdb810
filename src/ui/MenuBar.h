#pragma once

#include <QMenuBar>

class QAction;
class QMenu;

// The File and Edit menus. The Edit commands act on the focused text field or
// text area and are enabled only when they apply there.
class MenuBar : public QMenuBar
{
    Q_OBJECT
public:
    explicit MenuBar(QWidget* parent = nullptr);

    QMenu* FileMenu;
    QMenu* EditMenu;
    QAction* FileQuit;
    QAction* EditUndo;
    QAction* EditCut;
    QAction* EditCopy;
    QAction* EditPaste;
    QAction* EditClear;
    QAction* EditSelectAll;

    // Enables each Edit command by what the focused text control allows now.
    void updateEditActions();

private:
    void trackFocus(QWidget* old, QWidget* now);
    void perform(QAction* action);

    QWidget* m_tracked = nullptr;
};
