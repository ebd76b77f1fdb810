#pragma once

#include <QMenuBar>
#include <QPointer>

#include <functional>

class QAction;
class QMenu;
class UndoHistory;
class CommandKeys;

// The File, Edit and View menus. The Edit commands act on the focused text field or
// text area and are enabled only when they apply there; Find and the View menu are the window's. Undo and
// Redo act on the field while it has a text edit of its own to take back, and otherwise on the window's
// history of changes to macro files.
class MenuBar : public QMenuBar
{
    Q_OBJECT
public:
    // The menus, their commands answering to keys.
    explicit MenuBar(const CommandKeys& keys, QWidget* parent = nullptr);

    QMenu* FileMenu;
    QMenu* EditMenu;
    QAction* FileSave; // saves the fields of the side with the focus; the window connects it
    QAction* FileQuit;
    QAction* EditUndo;
    QAction* EditRedo;
    QAction* EditCut;
    QAction* EditCopy;
    QAction* EditPaste;
    QAction* EditClear;
    QAction* EditSelectAll;
    QAction* EditFind;
    QMenu* ViewMenu;
    QAction* ViewShowDifferences;

    // The history Undo and Redo take back and make again when no text edit is theirs.
    void setHistory(UndoHistory* history);
    // Asked before Undo or Redo changes the file at path: false leaves the history as it is.
    void setTravelCheck(std::function<bool(const QString& path)> mayChangeFile)
    {
        m_mayChangeFile = std::move(mayChangeFile);
    }
    // Enables each Edit command by what the focused text control and the history allow now, and names
    // the file step Undo and Redo would take.
    void updateEditActions();
    // True while the Edit commands act on a text field or text area; otherwise they are the trees' to take.
    bool actsOnText() const { return m_tracked != nullptr; }

signals:
    // updateEditActions has set the commands for the text controls, which others may now set anew.
    void editActionsUpdated();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void trackFocus(QWidget* old, QWidget* now);
    void perform(QAction* action);
    // Undoes (back) or redoes the history's next step; a refusal is shown and changes nothing.
    void travel(bool back);

    QWidget* m_tracked = nullptr;
    // Goes before the window's fields when the window closes, which still moves the focus.
    QPointer<UndoHistory> m_history;
    std::function<bool(const QString&)> m_mayChangeFile;
    // Whether Undo and Redo act on the tracked text control rather than on the history.
    bool m_textUndo = false;
    bool m_textRedo = false;
};
