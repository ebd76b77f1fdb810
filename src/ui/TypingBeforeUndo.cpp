/*
 * Settles unsaved typing before Undo or Redo rewrites a file. It walks each side that shows that
 * file with typing pending. Typing that matches the shown item is dropped silently; otherwise the
 * side's usual leave-row question runs. The file's SHA-256 is compared across that question to
 * tell whether the user saved.
 */
#include "ui/TypingBeforeUndo.h"

#include "browser/MacroTree.h"
#include "model/MacroFileState.h"
#include "ui/ShortcutField.h"
#include "ui/SidePane.h"

#include <QFileInfo>
#include <QLineEdit>
#include <QPlainTextEdit>

bool TypingBeforeUndo::mayChange(const QString& path, const QList<SidePane*>& sides)
{
    const QString changed = QFileInfo(path).absoluteFilePath();
    for (SidePane* pane : sides) {
        const QString shown = pane->tree()->file().path();
        // Paths are made absolute so two spellings of one file match; sides with no file, another
        // file, or no typing are passed over.
        if (shown.isEmpty() || QFileInfo(shown).absoluteFilePath() != changed || !pane->hasUnsavedTyping())
            continue;
        if (showsItemAsIs(*pane)) {
            pane->forgetTyping();
            continue;
        }
        // Hash taken before the question: a different hash afterwards means Save wrote the file,
        // so the undo must stop.
        const QString before = pane->tree()->fileState().sha256();
        if (!pane->mayLeaveShownItem() || pane->tree()->fileState().sha256() != before)
            return false;
    }
    return true;
}

bool TypingBeforeUndo::showsItemAsIs(SidePane& pane)
{
    const SidePane::ShownItem& shown = pane.shownItem();
    // When no row exists at the shown path, the fields count as typed-in, so the question is
    // asked.
    const auto row = pane.tree()->rows().items().find(shown.path);
    if (row == pane.tree()->rows().items().end())
        return false;
    // A submenu's or separator's content field shows nothing.
    const QString content = row->isFolder || row->isSeparator() ? QString() : row->content;
    return pane.nameField()->text() == shown.name && pane.shortcutField()->stored() == shown.shortcut &&
           pane.contentField()->toPlainText() == content;
}
