#pragma once

#include <QDialog>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

// The "Create new..." dialog: adds a new item, an empty submenu or a separator to the file of
// the side named by the main window's desc, after the first selected row or at the end.
class Window2 : public QDialog
{
    Q_OBJECT
public:
    enum class Kind { Item, Submenu, Separator };

    explicit Window2(QWidget* parent = nullptr);

    QLabel* Label1;
    QGroupBox* GroupBox1;
    QRadioButton* RadioButton1;
    QRadioButton* RadioButton2;
    QRadioButton* RadioButton3;
    QLineEdit* TextField1;
    QLabel* Label2;
    QLineEdit* TextField2;
    QLabel* Label3;
    QPushButton* PushButton1;
    QPushButton* PushButton2;

    // Sets the dialog up for the main window's side.
    void Event_Open();
    // Adapts the name field to the chosen kind.
    void checkradio();
    // OK: checks the name, runs the plister commands, refreshes the side and closes.
    void PushButton1_Action();
    // Cancel: closes without changing anything.
    void PushButton2_Action();

    // The kind the radio buttons choose.
    Kind kind() const;
};
