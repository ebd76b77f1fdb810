/*
 * Shows each Dialogs question as a modal QMessageBox or QFileDialog over the active window,
 * blocking until the user answers, then maps the button clicked or the path chosen to the return
 * value. Object and accessible names on boxes and buttons let them be found by name. filterOf
 * turns a FileType into the filter text both file dialogs take.
 */
#include "platform/QtDialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>

#include <algorithm>

namespace
{

// Gives "name (*.ext)"; for example name "Text", extension "txt" gives "Text (*.txt)". An empty
// extension gives an empty filter string.
QString filterOf(const FileType& type)
{
    if (type.extension.isEmpty())
        return {};
    return QStringLiteral("%1 (*.%2)").arg(type.name, type.extension);
}

} // namespace

void QtDialogs::message(const QString& text)
{
    QMessageBox box(QMessageBox::NoIcon, QString(), text, QMessageBox::Ok, QApplication::activeWindow());
    box.exec();
}

bool QtDialogs::askYesNo(const QString& text)
{
    // Yes is the default for Return; any other outcome, including closing the box, returns false.
    QMessageBox box(QMessageBox::Question, QString(), text, QMessageBox::Yes | QMessageBox::No,
                    QApplication::activeWindow());
    box.setDefaultButton(QMessageBox::Yes);
    return box.exec() == QMessageBox::Yes;
}

// Only a click on the action button returns true; Escape triggers Cancel, so it returns false.
bool QtDialogs::confirm(const QString& text, const QString& action)
{
    QMessageBox box(QMessageBox::Warning, QString(), text, QMessageBox::NoButton,
                    QApplication::activeWindow());
    box.setObjectName(QStringLiteral("confirmBox"));
    box.setAccessibleName(text);
    QPushButton* go = box.addButton(action, QMessageBox::AcceptRole);
    go->setObjectName(QStringLiteral("confirmActionButton"));
    go->setAccessibleName(action);
    QPushButton* cancel = box.addButton(QMessageBox::Cancel);
    cancel->setObjectName(QStringLiteral("confirmCancelButton"));
    box.setDefaultButton(go);
    box.setEscapeButton(cancel);
    box.exec();
    return box.clickedButton() == go;
}

Dialogs::SaveChoice QtDialogs::askSaveChanges(const QString& text)
{
    QMessageBox box(QMessageBox::Warning, QString(), text,
                    QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel,
                    QApplication::activeWindow());
    box.setObjectName(QStringLiteral("saveChangesBox"));
    box.setAccessibleName(text);
    // The Mac's words, on every system.
    box.button(QMessageBox::Discard)->setText(QStringLiteral("Don't Save"));
    box.setDefaultButton(QMessageBox::Save);
    box.setEscapeButton(QMessageBox::Cancel);
    // exec returns the standard button pressed; anything but Save or Discard, such as Cancel by
    // Escape, counts as Cancel.
    switch (box.exec()) {
    case QMessageBox::Save:
        return SaveChoice::Save;
    case QMessageBox::Discard:
        return SaveChoice::DontSave;
    default:
        return SaveChoice::Cancel;
    }
}

int QtDialogs::askChoice(const QString& text, const QStringList& answers)
{
    QMessageBox box(QMessageBox::Warning, QString(), text, QMessageBox::NoButton,
                    QApplication::activeWindow());
    box.setObjectName(QStringLiteral("choiceBox"));
    box.setAccessibleName(text);
    QList<QAbstractButton*> buttons;
    // One button per answer, in order, so a button's place in buttons is its answer's index.
    for (const QString& answer : answers) {
        QPushButton* button = box.addButton(answer, QMessageBox::ActionRole);
        button->setAccessibleName(answer);
        buttons << button;
    }
    if (!buttons.isEmpty()) {
        box.setDefaultButton(static_cast<QPushButton*>(buttons.first()));
        // Escape picks the first answer, the same as Return.
        box.setEscapeButton(buttons.first());
    }
    box.exec();
    // indexOf gives -1 when the clicked button is not one of the answers, clamped to 0; answers
    // {"A","B","C"} with "C" clicked gives 2.
    return std::max(0, int(buttons.indexOf(box.clickedButton())));
}

QString QtDialogs::openFile(const FileRequest& request)
{
    return QFileDialog::getOpenFileName(QApplication::activeWindow(), request.title, request.startFolder,
                                        filterOf(request.filter));
}

// A dialog object rather than the static helper, so the prompt label, suggested name and default
// suffix can be set.
QString QtDialogs::saveFile(const FileRequest& request)
{
    QFileDialog dialog(QApplication::activeWindow(), request.title, request.startFolder,
                       filterOf(request.filter));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    if (!request.prompt.isEmpty())
        dialog.setLabelText(QFileDialog::FileName, request.prompt);
    dialog.selectFile(request.suggestedName);
    // The suffix is appended when the typed name has none: "notes" with extension "txt" becomes
    // "notes.txt".
    if (!request.filter.extension.isEmpty())
        dialog.setDefaultSuffix(request.filter.extension);
    // Cancelling, or accepting with nothing selected, gives an empty path.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}
