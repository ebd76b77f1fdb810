/*
 * Deletes or saves the selected items of one of the window's two plist panes, numbered 1 and 2,
 * through PlisterCommands, then empties the pane's name and content fields, hides one of its
 * buttons and reloads its browser. sideOf turns the side number into that pane's browser, name
 * field and content area. Pane 1 works on its browser's own plfile, while pane 2 works on the
 * window's source file, which must exist. Either method returns without a change when no row is
 * selected.
 */
#include "editing/ItemEditing.h"

#include "browser/plistBrowser.h"
#include "editing/PlisterCommands.h"
#include "platform/Dialogs.h"
#include "platform/Platform.h"
#include "ui/Window1.h"

#include <QLineEdit>
#include <QList>
#include <QPlainTextEdit>
#include <QPushButton>

namespace
{

// The three widgets of one pane, which both editing methods read and then clear.
struct Side {
    plistBrowser* browser;
    QLineEdit* name;
    QPlainTextEdit* content;
};

// Side 1 gives the first pane; every other value, not only 2, gives the second pane.
Side sideOf(Window1& window, int side)
{
    if (side == 1)
        return {window.Listbox1, window.TextField1, window.TextArea1};
    return {window.Listbox2, window.TextField2, window.TextArea2};
}

} // namespace

void ItemEditing::deleteSelected(Window1& window, int side)
{
    const Side s = sideOf(window, side);
    // A selectionIndex() below zero means no row is selected, so nothing is removed or cleared.
    if (s.browser->selectionIndex() < 0)
        return;
    FileRef file = s.browser->plfile;
    // Pane 2 edits the window's source file instead of the browser's plfile. A missing file ends
    // the call quietly, and a read-only one ends it with a message.
    if (side == 2) {
        file = window.sourceFile();
        if (file.isNull() || !file.exists())
            return;
        if (!file.isWriteable()) {
            Platform::dialogs().message(QStringLiteral("Target file: ") + file.shellPath() +
                                        QStringLiteral(" is not writeable. Bailing."));
            return;
        }
    }
    // Rows are gathered in ascending order, so the reverse walk below starts at the highest
    // selected row.
    QList<int> selection;
    const int rows = s.browser->rowCount();
    for (int i = 0; i < rows; ++i) {
        if (s.browser->isRowSelected(i))
            selection << i;
    }
    // From the last selected row up: removing a row never moves one that is still to be removed.
    for (auto it = selection.crbegin(); it != selection.crend(); ++it)
        PlisterCommands::removeitem(file, s.browser->rowTag(*it).path);
    // The fields showed rows that are now gone, so they are emptied before load() rereads the
    // file.
    s.content->setPlainText(QString());
    s.name->setText(QString());
    (side == 1 ? window.PushButton4 : window.PushButton3)->setVisible(false);
    s.browser->load();
}

void ItemEditing::saveEdits(Window1& window, int side)
{
    const Side s = sideOf(window, side);
    FileRef file = s.browser->plfile;
    if (side == 2) {
        file = window.sourceFile();
        if (file.isNull() || !file.exists())
            return;
    }
    // Without a selected row there is no item to write to.
    const int selected = s.browser->selectionIndex();
    if (selected < 0)
        return;
    // The item at the selected row's path receives both the content area's text and the name
    // field's text.
    PlisterCommands::changecontent(file, s.browser->rowTag(selected).path, s.content->toPlainText(),
                                   s.name->text());
    s.content->setPlainText(QString());
    s.name->setText(QString());
    (side == 1 ? window.PushButton5 : window.PushButton6)->setVisible(false);

    s.browser->reloadKeepingView(side);
    window.update();
}
