#pragma once

#include "platform/FileRef.h"

#include <QMainWindow>

#include <functional>

class AnchorLayout;
class MenuBar;
class MacroTree;
class CreateItemDialog;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// The main window: the installed macro file on the left, a source file on the
// right, each with its name and content fields and its buttons. Exists once.
class MainWindow : public QMainWindow
{
    Q_OBJECT
public:
    // The design size of the content area; controls are placed in it and follow its edges.
    static const QSize contentSize;

    // Builds the controls, runs their open handlers and then fillInstalledChooser.
    explicit MainWindow(QWidget* parent = nullptr);
    ~MainWindow() override;

    // The one main window; nullptr before it is made.
    static MainWindow* instance();

    // State shared by the browsers and the handlers.
    bool activated = false;     // the first activation has run
    QString separatorText;      // text shown for separator rows
    bool sourceEdited = false;  // a right detail field changed since the right Save was judged
    bool fillingFields = false; // the program, not the user, is changing fields and choosers
    int dragSourceSide = 0;     // side where the current drag started; 0 none
    int dropTargetSide = 0;     // side of the last drop
    QString installedName;      // base name of the installed file shown on the left
    int createSide = 0;         // side the Create dialog works on

    MacroTree* leftTree;
    QLabel* leftNameLabel;
    QLabel* leftTitleLabel;
    QLabel* rightTitleLabel;
    QLineEdit* leftNameField;
    QLabel* leftContentLabel;
    QPlainTextEdit* leftContentField;
    MacroTree* rightTree;
    QLabel* rightNameLabel;
    QLineEdit* rightNameField;
    QPlainTextEdit* rightContentField;
    QLabel* rightContentLabel;
    QComboBox* sourceChooser;
    QLabel* sourceLabel;
    QLabel* instructionsLabel;
    QPushButton* revertButton;
    QLineEdit* sourcePathField;
    QPushButton* compareButton;
    QPushButton* rightDeleteButton;
    QPushButton* leftDeleteButton;
    QPushButton* leftSaveButton;
    QPushButton* rightSaveButton;
    QPushButton* leftCreateButton;
    QPushButton* rightCreateButton;
    QComboBox* installedChooser;
    QLabel* installedLabel;
    MenuBar* menus;

    // The file the source path field names, or none.
    FileRef sourceFile() const;

    // The instructions text shown at the bottom.
    static QString instructions();

    // Sets the window's state and fills the left chooser.
    void fillInstalledChooser();
    // First activation: fills the right chooser, refreshes the backup and loads both browsers.
    void onFirstActivation();
    void initContentLabel();
    void initSourcePathField();

    // Points the left browser at the installed file and refreshes its backup.
    void refreshBackup();
    // Revert: restores the installed file from its backup.
    void onRevertClicked();
    // Compare: shows the two contents in the diff viewer.
    void onCompareClicked();
    // Delete selected, right and left.
    void onRightDeleteClicked();
    void onLeftDeleteClicked();
    // Save the edited name and content, left and right.
    void onLeftSaveClicked();
    void onRightSaveClicked();
    // Create..., left and right: the Create dialog for that side.
    void onLeftCreateClicked();
    void onRightCreateClicked();

    // Shows the Create dialog modally; tests replace it to answer the dialog themselves.
    std::function<void(CreateItemDialog&)> runCreateDialog;

    void updateCompareButton();
    void updateRightDeleteAndCreate();
    void updateRightSave();

    void onLeftNameEdited();
    void onLeftContentEdited();
    void onRightNameEdited();
    void onRightContentEdited();
    void onSourcePathChanged();
    void onInstalledChosen();
    void onSourceChosen();

protected:
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void showCreateDialog(int side);
    // A private folder for the comparison files, made on first use.
    QString compareFolder();

    QString m_compareFolder;
};
