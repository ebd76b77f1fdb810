#include "ui/MenuBar.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>

namespace
{

QAction* addItem(QMenu* menu, const QString& name, const QString& caption, const QKeySequence& shortcut)
{
    QAction* action = menu->addAction(caption);
    action->setObjectName(name);
    action->setShortcut(shortcut);
    return action;
}

bool clipboardHasText()
{
    return !QApplication::clipboard()->text().isEmpty();
}

} // namespace

MenuBar::MenuBar(QWidget* parent) : QMenuBar(parent)
{
    setObjectName(QStringLiteral("MenuBar"));
    FileMenu = addMenu(QStringLiteral("&File"));
    FileMenu->setObjectName(QStringLiteral("FileMenu"));
    FileQuit = addItem(FileMenu, QStringLiteral("FileQuit"), QStringLiteral("&Quit"), QKeySequence::Quit);
    FileQuit->setMenuRole(QAction::QuitRole);
    connect(FileQuit, &QAction::triggered, qApp, &QApplication::quit, Qt::QueuedConnection);

    EditMenu = addMenu(QStringLiteral("&Edit"));
    EditMenu->setObjectName(QStringLiteral("EditMenu"));
    EditUndo = addItem(EditMenu, QStringLiteral("EditUndo"), QStringLiteral("&Undo"), QKeySequence::Undo);
    EditMenu->addSeparator()->setObjectName(QStringLiteral("UntitledMenu1"));
    EditCut = addItem(EditMenu, QStringLiteral("EditCut"), QStringLiteral("Cu&t"), QKeySequence::Cut);
    EditCopy = addItem(EditMenu, QStringLiteral("EditCopy"), QStringLiteral("&Copy"), QKeySequence::Copy);
    EditPaste = addItem(EditMenu, QStringLiteral("EditPaste"), QStringLiteral("&Paste"), QKeySequence::Paste);
    EditClear = addItem(EditMenu, QStringLiteral("EditClear"), QStringLiteral("&Delete"), QKeySequence());
    EditMenu->addSeparator()->setObjectName(QStringLiteral("UntitledMenu0"));
    EditSelectAll = addItem(EditMenu, QStringLiteral("EditSelectAll"), QStringLiteral("Select &All"),
                            QKeySequence::SelectAll);

    for (QAction* action : {EditUndo, EditCut, EditCopy, EditPaste, EditClear, EditSelectAll})
        connect(action, &QAction::triggered, this, [this, action] { perform(action); });
    connect(qApp, &QApplication::focusChanged, this, &MenuBar::trackFocus);
    connect(QApplication::clipboard(), &QClipboard::dataChanged, this, &MenuBar::updateEditActions);
    // Menus are also enabled right before they open, so that every state change is caught.
    connect(EditMenu, &QMenu::aboutToShow, this, &MenuBar::updateEditActions);
    updateEditActions();
}

void MenuBar::trackFocus(QWidget*, QWidget* now)
{
    if (!qobject_cast<QLineEdit*>(now) && !qobject_cast<QPlainTextEdit*>(now)) {
        // Focus moving to the menu itself keeps the text control the commands act on.
        if (now && (now == this || qobject_cast<QMenu*>(now)))
            return;
        now = nullptr;
    }
    if (m_tracked)
        disconnect(m_tracked, nullptr, this, nullptr);
    m_tracked = now;
    if (auto* line = qobject_cast<QLineEdit*>(now)) {
        connect(line, &QLineEdit::selectionChanged, this, &MenuBar::updateEditActions);
        connect(line, &QLineEdit::textChanged, this, &MenuBar::updateEditActions);
    } else if (auto* area = qobject_cast<QPlainTextEdit*>(now)) {
        connect(area, &QPlainTextEdit::selectionChanged, this, &MenuBar::updateEditActions);
        connect(area, &QPlainTextEdit::undoAvailable, this, &MenuBar::updateEditActions);
        connect(area, &QPlainTextEdit::textChanged, this, &MenuBar::updateEditActions);
    }
    if (now)
        connect(now, &QObject::destroyed, this, [this] {
            m_tracked = nullptr;
            updateEditActions();
        });
    updateEditActions();
}

void MenuBar::updateEditActions()
{
    bool undo = false, selection = false, writable = false, hasText = false;
    if (auto* line = qobject_cast<QLineEdit*>(m_tracked)) {
        writable = !line->isReadOnly();
        undo = writable && line->isUndoAvailable();
        selection = line->hasSelectedText();
        hasText = !line->text().isEmpty();
    } else if (auto* area = qobject_cast<QPlainTextEdit*>(m_tracked)) {
        writable = !area->isReadOnly();
        undo = writable && area->document()->isUndoAvailable();
        selection = area->textCursor().hasSelection();
        hasText = !area->document()->isEmpty();
    }
    EditUndo->setEnabled(undo);
    EditCut->setEnabled(writable && selection);
    EditCopy->setEnabled(selection);
    EditPaste->setEnabled(writable && clipboardHasText());
    EditClear->setEnabled(writable && selection);
    EditSelectAll->setEnabled(hasText);
}

void MenuBar::perform(QAction* action)
{
    updateEditActions();
    if (!action->isEnabled())
        return;
    if (auto* line = qobject_cast<QLineEdit*>(m_tracked)) {
        if (action == EditUndo)
            line->undo();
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
        if (action == EditUndo)
            area->undo();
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
    updateEditActions();
}
