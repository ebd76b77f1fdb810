/*
 * Builds the File, Edit and View menus with shortcuts from CommandKeys and carries out the seven
 * text commands of Edit. trackFocus follows the focused QLineEdit or QPlainTextEdit into
 * m_tracked, connects its change signals and filters its key events. Each such signal, a clipboard
 * change, a history change or the Edit menu opening runs updateEditActions, which enables the
 * commands and sets the Undo and Redo captions. perform refreshes that state, then calls the
 * tracked control's own command, or travel on the UndoHistory for Undo and Redo when the control
 * has no edit to take back. eventFilter hands the undo and redo keys to the menu when the control
 * cannot use them.
 */
#include "ui/MenuBar.h"

#include "editing/UndoHistory.h"
#include "platform/Dialogs.h"
#include "platform/Platform.h"
#include "ui/CommandKeys.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>

namespace
{

QAction* addItem(QMenu* menu, const QString& name, const QString& caption, const QList<QKeySequence>& keys)
{
    QAction* action = menu->addAction(caption);
    action->setObjectName(name);
    action->setShortcuts(keys);
    return action;
}

// Judged from the formats offered: fetching a large clipboard's text at every change would stall the window.
bool clipboardHasText()
{
    // mimeData can be null, which counts as no text.
    const QMimeData* data = QApplication::clipboard()->mimeData();
    return data && data->hasText();
}

// The caption of Undo or Redo: the command alone, or followed by the name of the file step it takes.
QString travelCaption(const QString& command, const QString& step)
{
    if (step.isEmpty())
        return command;
    // An item's name may hold "&", which a caption would read as a mnemonic.
    return command + QLatin1Char(' ') + QString(step).replace(QLatin1Char('&'), QStringLiteral("&&"));
}

} // namespace

MenuBar::MenuBar(const CommandKeys& keys, QWidget* parent) : QMenuBar(parent)
{
    using Command = CommandKeys::Command;
    setObjectName(QStringLiteral("MenuBar"));
    FileMenu = addMenu(QStringLiteral("&File"));
    FileMenu->setObjectName(QStringLiteral("FileMenu"));
    FileSave = addItem(FileMenu, QStringLiteral("FileSave"), QStringLiteral("&Save"), keys.of(Command::Save));
    FileMenu->addSeparator()->setObjectName(QStringLiteral("UntitledMenu2"));
    FileQuit = addItem(FileMenu, QStringLiteral("FileQuit"), QStringLiteral("&Quit"), keys.of(Command::Quit));
    // With QuitRole, Qt on macOS moves the item into the application menu.
    FileQuit->setMenuRole(QAction::QuitRole);
    // Queued, so quit runs from the event loop after the action's trigger has returned rather than
    // inside it.
    connect(FileQuit, &QAction::triggered, qApp, &QApplication::quit, Qt::QueuedConnection);

    EditMenu = addMenu(QStringLiteral("&Edit"));
    EditMenu->setObjectName(QStringLiteral("EditMenu"));
    EditUndo = addItem(EditMenu, QStringLiteral("EditUndo"), QStringLiteral("&Undo"), keys.of(Command::Undo));
    EditRedo = addItem(EditMenu, QStringLiteral("EditRedo"), QStringLiteral("&Redo"), keys.of(Command::Redo));
    EditMenu->addSeparator()->setObjectName(QStringLiteral("UntitledMenu1"));
    EditCut = addItem(EditMenu, QStringLiteral("EditCut"), QStringLiteral("Cu&t"), keys.of(Command::Cut));
    EditCopy = addItem(EditMenu, QStringLiteral("EditCopy"), QStringLiteral("&Copy"), keys.of(Command::Copy));
    EditPaste =
        addItem(EditMenu, QStringLiteral("EditPaste"), QStringLiteral("&Paste"), keys.of(Command::Paste));
    EditClear =
        addItem(EditMenu, QStringLiteral("EditClear"), QStringLiteral("&Delete"), keys.of(Command::Delete));
    EditMenu->addSeparator()->setObjectName(QStringLiteral("UntitledMenu0"));
    EditSelectAll = addItem(EditMenu, QStringLiteral("EditSelectAll"), QStringLiteral("Select &All"),
                            keys.of(Command::SelectAll));
    EditMenu->addSeparator()->setObjectName(QStringLiteral("UntitledMenu3"));
    EditFind = addItem(EditMenu, QStringLiteral("EditFind"), QStringLiteral("&Find"), keys.of(Command::Find));

    ViewMenu = addMenu(QStringLiteral("&View"));
    ViewMenu->setObjectName(QStringLiteral("ViewMenu"));
    ViewShowDifferences = addItem(ViewMenu, QStringLiteral("ViewShowDifferences"),
                                  QStringLiteral("Show Differences"), keys.of(Command::ShowDifferences));
    ViewShowDifferences->setCheckable(true);

    // Only these seven go through perform; Save, Find and Show Differences are not connected here.
    for (QAction* action : {EditUndo, EditRedo, EditCut, EditCopy, EditPaste, EditClear, EditSelectAll})
        connect(action, &QAction::triggered, this, [this, action] { perform(action); });
    connect(qApp, &QApplication::focusChanged, this, &MenuBar::trackFocus);
    connect(QApplication::clipboard(), &QClipboard::dataChanged, this, &MenuBar::updateEditActions);
    // Menus are also enabled right before they open, so that every state change is caught.
    connect(EditMenu, &QMenu::aboutToShow, this, &MenuBar::updateEditActions);
    // With nothing tracked and no history yet, this starts every one of the seven commands
    // disabled.
    updateEditActions();
}

void MenuBar::trackFocus(QWidget*, QWidget* now)
{
    // Any other focus target clears m_tracked, so actsOnText turns false and the Edit commands
    // have no text control.
    if (!qobject_cast<QLineEdit*>(now) && !qobject_cast<QPlainTextEdit*>(now)) {
        // Focus moving to the menu itself keeps the text control the commands act on.
        if (now && (now == this || qobject_cast<QMenu*>(now)))
            return;
        now = nullptr;
    }
    // Drops every connection from the old control to this menu bar, the destroyed handler
    // included, so focusing the same control again does not connect it twice.
    if (m_tracked) {
        disconnect(m_tracked, nullptr, this, nullptr);
        m_tracked->removeEventFilter(this);
    }
    m_tracked = now;
    if (now)
        now->installEventFilter(this);
    if (auto* line = qobject_cast<QLineEdit*>(now)) {
        connect(line, &QLineEdit::selectionChanged, this, &MenuBar::updateEditActions);
        connect(line, &QLineEdit::textChanged, this, &MenuBar::updateEditActions);
    } else if (auto* area = qobject_cast<QPlainTextEdit*>(now)) {
        connect(area, &QPlainTextEdit::selectionChanged, this, &MenuBar::updateEditActions);
        // QPlainTextEdit reports undo and redo availability directly; for QLineEdit only
        // textChanged catches those changes.
        connect(area, &QPlainTextEdit::undoAvailable, this, &MenuBar::updateEditActions);
        connect(area, &QPlainTextEdit::redoAvailable, this, &MenuBar::updateEditActions);
        connect(area, &QPlainTextEdit::textChanged, this, &MenuBar::updateEditActions);
    }
    if (now)
        connect(now, &QObject::destroyed, this, [this] {
            m_tracked = nullptr;
            updateEditActions();
        });
    updateEditActions();
}

void MenuBar::setHistory(UndoHistory* history)
{
    // A null history is allowed: then Undo and Redo act only on text controls.
    if (m_history)
        disconnect(m_history, nullptr, this, nullptr);
    m_history = history;
    if (history) {
        connect(history, &UndoHistory::canUndoChanged, this, &MenuBar::updateEditActions);
        connect(history, &UndoHistory::canRedoChanged, this, &MenuBar::updateEditActions);
        connect(history, &UndoHistory::undoTextChanged, this, &MenuBar::updateEditActions);
        connect(history, &UndoHistory::redoTextChanged, this, &MenuBar::updateEditActions);
    }
    updateEditActions();
}

void MenuBar::updateEditActions()
{
    bool undo = false, redo = false, selection = false, writable = false, hasText = false;
    if (auto* line = qobject_cast<QLineEdit*>(m_tracked)) {
        writable = !line->isReadOnly();
        // A read-only control never offers its own undo or redo, which leaves them to the history.
        undo = writable && line->isUndoAvailable();
        redo = writable && line->isRedoAvailable();
        selection = line->hasSelectedText();
        hasText = !line->text().isEmpty();
    } else if (auto* area = qobject_cast<QPlainTextEdit*>(m_tracked)) {
        writable = !area->isReadOnly();
        undo = writable && area->document()->isUndoAvailable();
        redo = writable && area->document()->isRedoAvailable();
        selection = area->textCursor().hasSelection();
        hasText = !area->document()->isEmpty();
    }
    m_textUndo = undo;
    m_textRedo = redo;
    // The text control goes first. If a field has a typed change and the history has a step, Undo
    // shows plain "&Undo" and acts on the field; once the field has nothing left to undo, it shows
    // "&Undo" followed by the step's name.
    const bool fileUndo = !undo && m_history && m_history->canUndo();
    const bool fileRedo = !redo && m_history && m_history->canRedo();
    EditUndo->setEnabled(undo || fileUndo);
    EditUndo->setText(travelCaption(QStringLiteral("&Undo"), fileUndo ? m_history->undoText() : QString()));
    EditRedo->setEnabled(redo || fileRedo);
    EditRedo->setText(travelCaption(QStringLiteral("&Redo"), fileRedo ? m_history->redoText() : QString()));
    EditCut->setEnabled(writable && selection);
    EditCopy->setEnabled(selection);
    EditPaste->setEnabled(writable && clipboardHasText());
    EditClear->setEnabled(writable && selection);
    // Select All needs only text, so it stays available in a read-only control.
    EditSelectAll->setEnabled(hasText);
    emit editActionsUpdated();
}

bool MenuBar::eventFilter(QObject* watched, QEvent* event)
{
    // An editable text control claims the undo and redo keys even with nothing of its own to take back;
    // then they are left to the menu, which takes back a change to a file.
    if (watched == m_tracked && event->type() == QEvent::ShortcutOverride) {
        auto* key = static_cast<QKeyEvent*>(event);
        const bool undo = key->matches(QKeySequence::Undo), redo = key->matches(QKeySequence::Redo);
        // Recomputes m_textUndo and m_textRedo so the choice below uses the control's state at
        // this key press, not the last signal's.
        if (undo || redo)
            updateEditActions();
        // For example, Ctrl+Z in a field with nothing to undo: the override is ignored and
        // filtered out, the field does not claim the key, and the menu's Undo shortcut fires
        // perform, which calls travel.
        if ((undo && !m_textUndo) || (redo && !m_textRedo)) {
            event->ignore();
            return true;
        }
    }
    return QMenuBar::eventFilter(watched, event);
}

void MenuBar::travel(bool back)
{
    // perform calls travel only when Undo or Redo was enabled without a text edit, which requires
    // fileUndo or fileRedo, so m_history is set here.
    if (m_mayChangeFile && !m_mayChangeFile(back ? m_history->undoPath() : m_history->redoPath()))
        return;
    const UndoHistory::Result result = back ? m_history->undo() : m_history->redo();
    // A failed Result is shown as a message and the history's step is left untaken.
    if (!result)
        Platform::dialogs().message(result.message);
}

void MenuBar::perform(QAction* action)
{
    // A shortcut can fire with stale enabled states, so they are recomputed before the check
    // below.
    updateEditActions();
    if (!action->isEnabled())
        return;
    if ((action == EditUndo && !m_textUndo) || (action == EditRedo && !m_textRedo))
        travel(action == EditUndo);
    else if (auto* line = qobject_cast<QLineEdit*>(m_tracked)) {
        // Delete is enabled only with a selection, so del removes the selected text.
        if (action == EditUndo)
            line->undo();
        else if (action == EditRedo)
            line->redo();
        else if (action == EditCut)
            line->cut();
        else if (action == EditCopy)
            line->copy();
        else if (action == EditPaste)
            line->paste();
        else if (action == EditClear)
            line->del();
        else if (action == EditSelectAll)
            line->selectAll();
    } else if (auto* area = qobject_cast<QPlainTextEdit*>(m_tracked)) {
        // Delete removes the selection through the text cursor, since QPlainTextEdit has no del.
        if (action == EditUndo)
            area->undo();
        else if (action == EditRedo)
            area->redo();
        else if (action == EditCut)
            area->cut();
        else if (action == EditCopy)
            area->copy();
        else if (action == EditPaste)
            area->paste();
        else if (action == EditClear)
            area->textCursor().removeSelectedText();
        else if (action == EditSelectAll)
            area->selectAll();
    }
    // The command has changed text, selection or undo state, so the commands are enabled anew.
    updateEditActions();
}
