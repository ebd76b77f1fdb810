#pragma once

#include "editing/EditOperations.h"
#include "platform/FileRef.h"

#include <QDialog>

class SidePane;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

// The "Create new..." dialog: adds a new item, an empty submenu or a separator to one side's file,
// after the first selected row of its tree or at the end.
class CreateItemDialog : public QDialog
{
    Q_OBJECT
public:
    using Kind = EditOperations::NewKind;

    // A dialog creating in target, the file of pane's side.
    CreateItemDialog(SidePane& pane, const FileRef& target, QWidget* parent = nullptr);

    QLabel* nameLabel;
    QGroupBox* kindGroup;
    QRadioButton* itemRadio;
    QRadioButton* submenuRadio;
    QRadioButton* separatorRadio;
    QLineEdit* nameField;
    QLabel* targetLabel;
    QLineEdit* targetField;
    QLabel* placementLabel;
    QPushButton* okButton;
    QPushButton* cancelButton;

    // Sets the fields as the dialog opens: an item named "New item", in the side's file.
    void resetFields();
    // Chooses kind as if its radio button were clicked, the name field keeping the keys.
    void preset(Kind kind);
    // Adapts the name field to the chosen kind.
    void onKindChosen();
    // OK: checks the name, runs the plister commands, refreshes the side and closes.
    void onOkClicked();
    // Cancel: closes without changing anything.
    void onCancelClicked();

    // The kind the radio buttons choose.
    Kind kind() const;

private:
    SidePane& m_pane;
    FileRef m_target;
};
