#pragma once

#include <QDialog>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

// The "Create new..." dialog: adds a new item, an empty submenu or a separator to the file of
// the side named by the main window's desc, after the first selected row or at the end.
class CreateItemDialog : public QDialog
{
    Q_OBJECT
public:
    enum class Kind { Item, Submenu, Separator };

    explicit CreateItemDialog(QWidget* parent = nullptr);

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

    // Sets the dialog up for the main window's side.
    void resetFields();
    // Adapts the name field to the chosen kind.
    void onKindChosen();
    // OK: checks the name, runs the plister commands, refreshes the side and closes.
    void onOkClicked();
    // Cancel: closes without changing anything.
    void onCancelClicked();

    // The kind the radio buttons choose.
    Kind kind() const;
};
