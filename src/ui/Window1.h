#pragma once

#include "platform/FileRef.h"

#include <QMainWindow>

#include <functional>

class AnchorLayout;
class MenuBar1;
class plistBrowser;
class Window2;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// The main window: the installed macro file on the left, a source file on the
// right, each with its name and content fields and its buttons. Exists once.
class Window1 : public QMainWindow
{
    Q_OBJECT
public:
    // The design size of the content area; controls are placed in it and follow its edges.
    static const QSize contentSize;

    // Builds the controls, runs their open handlers and then Event_Open.
    explicit Window1(QWidget* parent = nullptr);
    ~Window1() override;

    // The one main window; nullptr before it is made.
    static Window1* instance();

    // State shared by the browsers and the handlers.
    bool activated = false;      // the first activation has run
    QString separator;           // text shown for separator rows
    bool source_changed = false; // a right detail field changed since the right Save was judged
    bool ignore = false;         // the program, not the user, is changing fields and choosers
    int dragsource = 0;          // side where the current drag started; 0 none
    int droptarget = 0;          // side of the last drop
    QString cfile;               // base name of the installed file shown on the left
    int desc = 0;                // side the Create dialog works on

    plistBrowser* Listbox1;
    QLabel* StaticText1;
    QLabel* StaticText2;
    QLabel* StaticText3;
    QLineEdit* TextField1;
    QLabel* StaticText4;
    QPlainTextEdit* TextArea1;
    plistBrowser* Listbox2;
    QLabel* StaticText5;
    QLineEdit* TextField2;
    QPlainTextEdit* TextArea2;
    QLabel* StaticText6;
    QComboBox* PopupMenu1;
    QLabel* StaticText8;
    QLabel* StaticText9;
    QPushButton* PushButton1;
    QLineEdit* StaticText10;
    QPushButton* PushButton2;
    QPushButton* PushButton3;
    QPushButton* PushButton4;
    QPushButton* PushButton5;
    QPushButton* PushButton6;
    QPushButton* PushButton7;
    QPushButton* PushButton8;
    QComboBox* PopupMenu2;
    QLabel* StaticText81;
    MenuBar1* menuBar1;

    // The file the source path field names, or none.
    FileRef sourceFile() const;

    // The instructions text shown at the bottom.
    static QString instructions();

    // Sets the window's state and fills the left chooser.
    void Event_Open();
    // First activation: fills the right chooser, refreshes the backup and loads both browsers.
    void Event_Activate();
    void StaticText4_Open();
    void StaticText10_Open();

    // Points the left browser at the installed file and refreshes its backup.
    void changecurrent();
    // Revert: restores the installed file from its backup.
    void PushButton1_Action();
    // Compare: shows the two contents in the diff viewer.
    void PushButton2_Action();
    // Delete selected, right and left.
    void PushButton3_Action();
    void PushButton4_Action();
    // Save the edited name and content, left and right.
    void PushButton5_Action();
    void PushButton6_Action();
    // Create..., left and right: the Create dialog for that side.
    void PushButton7_Action();
    void PushButton8_Action();

    // Shows the Create dialog modally; tests replace it to answer the dialog themselves.
    std::function<void(Window2&)> runCreateDialog;

    void checkcompare();
    void checkdelete();
    void checksave();

    void TextField1_TextChange();
    void TextArea1_TextChange();
    void TextField2_TextChange();
    void TextArea2_TextChange();
    void StaticText10_TextChange();
    void PopupMenu2_Change();
    void PopupMenu1_Change();

protected:
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void showCreateDialog(int side);
    // A private folder for the comparison files, made on first use.
    QString compareFolder();

    QString m_compareFolder;
};
