/*
 * Builds the fixed-size modal dialog from absolute rectangles and turns its choices into one
 * undoable edit of a side's file. The constructor places the controls and wires the radio buttons
 * to onKindChosen and the buttons to OK and Cancel. Then resetFields sets the starting state, and
 * preset may choose another kind before the dialog shows. onOkClicked reads the kind and name and
 * records the edit through UndoStep. On success it reloads the tree with the new row selected,
 * then accepts.
 */
#include "ui/CreateItemDialog.h"

#include "browser/MacroTree.h"
#include "browser/TreeReload.h"
#include "browser/TreeViewMemo.h"
#include "editing/EditOperations.h"
#include "platform/Dialogs.h"
#include "platform/Platform.h"
#include "platform/SpecialFolders.h"
#include "ui/SidePane.h"
#include "ui/UndoStep.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

namespace
{

// Creates a child of parent with an object name, at a fixed rectangle in parent's coordinates; the
// dialog's size never changes, so no layout is needed.
template <typename W> W* place(QWidget* parent, const char* name, const QRect& rect)
{
    auto* widget = new W(parent);
    widget->setObjectName(QString::fromLatin1(name));
    widget->setGeometry(rect);
    return widget;
}

} // namespace

CreateItemDialog::CreateItemDialog(SidePane& pane, const FileRef& target, QWidget* parent)
    : QDialog(parent), m_pane(pane), m_target(target)
{
    setObjectName(QStringLiteral("CreateItemDialog"));
    setWindowTitle(QStringLiteral("Create new..."));
    // A title bar without a close button: the dialog ends through OK, Cancel or Escape.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(358, 228);
    setModal(true);

    nameLabel = place<QLabel>(this, "nameLabel", {125, 11, 48, 17});
    nameLabel->setText(QStringLiteral("named:"));
    kindGroup = place<QGroupBox>(this, "kindGroup", {0, 0, 116, 99});
    // The radio buttons share kindGroup as their parent, which makes them one exclusive set; their
    // rectangles are in the group's coordinates.
    itemRadio = place<QRadioButton>(kindGroup, "itemRadio", {8, 8, 100, 20});
    itemRadio->setText(QStringLiteral("Item"));
    submenuRadio = place<QRadioButton>(kindGroup, "submenuRadio", {8, 40, 100, 20});
    submenuRadio->setText(QStringLiteral("Submenu"));
    separatorRadio = place<QRadioButton>(kindGroup, "separatorRadio", {8, 72, 100, 20});
    separatorRadio->setText(QStringLiteral("Separator"));
    nameField = place<QLineEdit>(this, "nameField", {181, 8, 165, 24});
    targetLabel = place<QLabel>(this, "targetLabel", {125, 40, 48, 17});
    targetLabel->setText(QStringLiteral("in:"));
    targetField = place<QLineEdit>(this, "targetField", {128, 69, 217, 22});
    placementLabel = place<QLabel>(this, "placementLabel", {10, 103, 335, 73});
    placementLabel->setWordWrap(true);
    placementLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    placementLabel->setText(
        QStringLiteral("If at least one line is selected, the new item/submenu/separator will be inserted "
                       "after the first selected line, otherwise it will be inserted at the end of the "
                       "list."));
    cancelButton = place<QPushButton>(this, "cancelButton", {166, 196, 80, 20});
    cancelButton->setText(QStringLiteral("Cancel"));
    cancelButton->setAutoDefault(false);
    okButton = place<QPushButton>(this, "okButton", {258, 196, 80, 20});
    okButton->setText(QStringLiteral("OK"));
    // As the only default button, OK is what Return in the name field presses.
    okButton->setDefault(true);
    // The focus runs from the radio buttons through the name and target fields to OK, then Cancel.
    setTabOrder(separatorRadio, nameField);
    setTabOrder(nameField, targetField);
    setTabOrder(targetField, okButton);
    setTabOrder(okButton, cancelButton);

    for (QRadioButton* radio : {itemRadio, submenuRadio, separatorRadio})
        connect(radio, &QRadioButton::clicked, this, &CreateItemDialog::onKindChosen);
    connect(okButton, &QPushButton::clicked, this, &CreateItemDialog::onOkClicked);
    connect(cancelButton, &QPushButton::clicked, this, &CreateItemDialog::onCancelClicked);
    resetFields();
}

void CreateItemDialog::resetFields()
{
    itemRadio->setChecked(true);
    nameField->setText(QStringLiteral("New item"));
    // Shows the pane's target for reference; it cannot be edited.
    targetField->setText(m_pane.createTarget());
    targetField->setReadOnly(true);
    // Typing a name and Return makes the item: the name field takes the keys, its text selected for them.
    nameField->setFocus();
    nameField->selectAll();
    update();
}

void CreateItemDialog::preset(Kind kind)
{
    (kind == Kind::Submenu     ? submenuRadio
     : kind == Kind::Separator ? separatorRadio
                               : itemRadio)
        ->setChecked(true);
    onKindChosen();
    nameField->setFocus();
    nameField->selectAll();
}

CreateItemDialog::Kind CreateItemDialog::kind() const
{
    if (submenuRadio->isChecked())
        return Kind::Submenu;
    if (separatorRadio->isChecked())
        return Kind::Separator;
    return Kind::Item;
}

void CreateItemDialog::onKindChosen()
{
    const Kind k = kind();
    // A separator takes no name, so the field and its label are disabled.
    nameField->setEnabled(k != Kind::Separator);
    nameLabel->setEnabled(k != Kind::Separator);
    const QString text = nameField->text().trimmed();
    const auto is = [&text](const char* word) {
        return text.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
    };
    // Only an empty name or the other kind's default is replaced, so a typed name survives
    // switching. "new item" turns into "submenu", but "My macro" stays.
    if (k == Kind::Submenu && (text.isEmpty() || is("New item")))
        nameField->setText(QStringLiteral("submenu"));
    else if (k == Kind::Item && (text.isEmpty() || is("submenu")))
        nameField->setText(QStringLiteral("New item"));
}

void CreateItemDialog::onOkClicked()
{
    const QString name = nameField->text().trimmed();
    const Kind k = kind();
    // A separator needs no name; an item or submenu needs one that is not blank after trimming.
    if (k != Kind::Separator && name.isEmpty()) {
        Platform::dialogs().message(QStringLiteral("You must name the item/submenu."));
        return;
    }
    MacroTree* tree = m_pane.tree();
    // A negative index means nothing is selected, so there is no anchor and the entry goes at the
    // end of the list.
    const int selected = tree->selectionIndex();
    const std::optional<TreeRow> anchor =
        selected < 0 ? std::nullopt : std::optional<TreeRow>(tree->treeRow(selected));
    // A separator is written with the name "Separator", whatever the field says.
    const QString label = UndoStep::namedLabel(QStringLiteral("Create"),
                                               k == Kind::Separator ? QStringLiteral("Separator") : name);
    // Taken before the edit, while the tree still shows the old file, and handed to showRows
    // afterwards.
    const TreeViewMemo view = TreeViewMemo::of(*tree);
    EditResult result;
    // The edit runs as the lambda given to UndoStep::record, together with the pane's history, the
    // target's path and the label; result is read after record returns.
    UndoStep::record(m_pane.history(), m_target.path(), label, [&] {
        result = EditOperations(m_pane.plister(), m_pane.folders().temporary())
                     .createItem(m_target, tree->fileState(), k, name, anchor, tree->lastTopIndex());
    });
    if (result.changedSince) {
        // Made for the file as it was shown, the item would land in the wrong place: nothing was made.
        for (const QString& error : result.errors)
            Platform::dialogs().message(error);
        // Unlike the other failures, this closes the dialog, because its tree no longer matches
        // the file.
        m_pane.showChangedSince();
        reject();
        return;
    }
    // Other failures leave the dialog open with its fields, so the user can change the name and
    // press OK again.
    if (!result.ok()) {
        for (const QString& error : result.errors)
            Platform::dialogs().message(error);
        return;
    }
    m_pane.clearFields();
    // The new row is selected and shown: "/submenu/3/submenu/0" is row 3,0.
    QString row = result.changedPaths.value(0).mid(QStringLiteral("/submenu/").size());
    // For "/submenu/3/submenu/0", mid leaves "3/submenu/0", and the replace turns it into "3,0".
    TreeReload::showRows(*tree, view, {row.replace(QStringLiteral("/submenu/"), QStringLiteral(","))});
    accept();
}

void CreateItemDialog::onCancelClicked()
{
    // Closes without running any edit, so nothing is recorded in the history.
    reject();
}
