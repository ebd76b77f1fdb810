#include "editing/EditOperations.h"

#include "browser/MacroTree.h"
#include "editing/PlisterCommands.h"
#include "platform/Dialogs.h"
#include "platform/Platform.h"
#include "ui/MainWindow.h"

#include <QLineEdit>
#include <QList>
#include <QPlainTextEdit>
#include <QPushButton>

namespace
{

struct Side {
    MacroTree* browser;
    QLineEdit* name;
    QPlainTextEdit* content;
};

Side sideOf(MainWindow& window, int side)
{
    if (side == 1)
        return {window.leftTree, window.leftNameField, window.leftContentField};
    return {window.rightTree, window.rightNameField, window.rightContentField};
}

} // namespace

void EditOperations::deleteSelected(MainWindow& window, int side)
{
    const Side s = sideOf(window, side);
    if (s.browser->selectionIndex() < 0)
        return;
    FileRef file = s.browser->file;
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
    QList<int> selection;
    const int rows = s.browser->rowCount();
    for (int i = 0; i < rows; ++i) {
        if (s.browser->isRowSelected(i))
            selection << i;
    }
    // From the last selected row up: removing a row never moves one that is still to be removed.
    for (auto it = selection.crbegin(); it != selection.crend(); ++it)
        PlisterCommands::removeItem(file, s.browser->treeRow(*it).path);
    s.content->setPlainText(QString());
    s.name->setText(QString());
    (side == 1 ? window.leftDeleteButton : window.rightDeleteButton)->setVisible(false);
    s.browser->load();
}

void EditOperations::saveEdits(MainWindow& window, int side)
{
    const Side s = sideOf(window, side);
    FileRef file = s.browser->file;
    if (side == 2) {
        file = window.sourceFile();
        if (file.isNull() || !file.exists())
            return;
    }
    // Without a selected row there is no item to write to.
    const int selected = s.browser->selectionIndex();
    if (selected < 0)
        return;
    PlisterCommands::changeItem(file, s.browser->treeRow(selected).path, s.content->toPlainText(),
                                s.name->text());
    s.content->setPlainText(QString());
    s.name->setText(QString());
    (side == 1 ? window.leftSaveButton : window.rightSaveButton)->setVisible(false);

    s.browser->reloadKeepingView(side);
    window.update();
}
