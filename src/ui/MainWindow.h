#pragma once

#include "platform/FileRef.h"
#include "ui/CommandKeys.h"
#include "ui/FieldGuard.h"
#include "ui/MacroComparison.h"
#include "ui/WindowInstructions.h"

#include <QMainWindow>

#include <functional>

struct AppContext;
class CreateItemDialog;
class TreeActions;
class MenuBar;
class SidePane;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSplitter;
class SaveCommand;
class UndoHistory;
class ViewFilters;
class WindowSettings;

// The main window: the installed macro file on the left, a source file on the right, each a SidePane,
// with the window's own controls around them: the installed and source choosers, the source path,
// Revert, Compare and the instructions.
class MainWindow : public QMainWindow
{
    Q_OBJECT
public:
    // The content area's size when the window opens for the first time.
    static const QSize contentSize;

    // Builds the controls and fills the installed chooser with what start-up found (context, which outlives
    // the window); the rest waits for the first activation.
    explicit MainWindow(const AppContext& context, QWidget* parent = nullptr);
    ~MainWindow() override;

    // The instructions text shown at the bottom.
    static QString instructions() { return WindowInstructions::text(); }

    SidePane& leftPane() const { return *m_left; }
    SidePane& rightPane() const { return *m_right; }
    QComboBox* sourceChooser() const { return m_sourceChooser; }
    QComboBox* installedChooser() const { return m_installedChooser; }
    QLineEdit* sourcePathField() const { return m_sourcePathField; }
    QPushButton* revertButton() const { return m_revertButton; }
    QPushButton* compareButton() const { return m_compareButton; }
    QLabel* sourceLabel() const { return m_sourceLabel; }
    QLabel* installedLabel() const { return m_installedLabel; }
    QLabel* instructionsLabel() const { return m_instructionsLabel; }
    QSplitter* sideSplitter() const { return m_splitter; }
    MenuBar* menus() const { return m_menus; }
    // The find field and Show Differences, which pick the rows both trees show.
    ViewFilters& filters() const { return *m_filters; }
    // The commands on the trees' rows (Edit menu, keys, context menus).
    TreeActions& treeActions() const { return *m_treeActions; }
    // The changes made to macro files in this window, for Edit > Undo and Redo.
    UndoHistory& history() const { return *m_history; }
    // The keys of the window's commands.
    const CommandKeys& keys() const { return m_keys; }

    // Whether the program, not the user, is changing the fields and choosers now.
    FieldGuard& fieldGuard() { return m_guard; }
    bool isActivated() const { return m_activated; }
    // Base name of the installed file shown on the left.
    const QString& installedName() const { return m_installedName; }
    const QString& separatorText() const { return m_separatorText; }
    // Side (1 left, 2 right) where the current drag started, 0 none; side of the last drop.
    int dragSourceSide() const { return m_dragSource; }
    int dropTargetSide() const { return m_dropTarget; }
    // The file the source path field names, or none.
    FileRef sourceFile() const;

    // Where the window's size, place and splitter are kept between runs: put back now, kept when the window
    // closes. Without settings (tests, unless they hand some in) nothing is kept.
    void setWindowSettings(WindowSettings* settings);
    // The File > Save command and its key.
    SaveCommand& saveCommand() const { return *m_saveCommand; }

    // Shows the Create dialog modally; tests replace it to answer the dialog themselves.
    void setCreateDialogRunner(std::function<void(CreateItemDialog&)> run)
    {
        m_runCreateDialog = std::move(run);
    }

    // First activation: reports filesAboutToBeRead, fills the right chooser, refreshes the backup and loads
    // both trees.
    void onFirstActivation();
    // Revert: restores the installed file from its backup.
    void onRevertClicked();
    // Compare: starts the diff viewer on the two contents, without waiting for it to end.
    void onCompareClicked();
    // Compares mine, the typed content of the macro called name, with other, another program's version.
    void compareVersions(const QString& name, const QString& mine, const QString& other);
    // Shows the Create dialog for pane's file, made ready by prepare before it opens.
    void showCreateDialog(SidePane& pane, const std::function<void(CreateItemDialog&)>& prepare = {});

signals:
    // The first activation has begun and neither side has read its file yet.
    void filesAboutToBeRead();

protected:
    bool event(QEvent* event) override;
    // Closing asks about unsaved typing on either side; cancelled, the window stays.
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void fillInstalledChooser();
    void updateCompareButton();
    void onInstalledChosen();
    void onSourceChosen();
    void onDropped(int side, const QStringList& fragments);
    // An undo or redo changed the file at path: each side showing it shows it again.
    void onFileChangedBack(const QString& path);

    const AppContext& m_context;
    const CommandKeys m_keys;
    FieldGuard m_guard;
    UndoHistory* m_history;
    SidePane* m_left;
    SidePane* m_right;
    QComboBox* m_sourceChooser;
    QLabel* m_sourceLabel;
    QLabel* m_instructionsLabel;
    QPushButton* m_revertButton;
    QLineEdit* m_sourcePathField;
    QPushButton* m_compareButton;
    QComboBox* m_installedChooser;
    QLabel* m_installedLabel;
    QSplitter* m_splitter;
    SaveCommand* m_saveCommand;
    WindowSettings* m_settings = nullptr;
    MenuBar* m_menus;
    ViewFilters* m_filters;
    TreeActions* m_treeActions;

    bool m_activated = false;
    QString m_separatorText;
    QString m_installedName;
    int m_installedRow = -1; // the chooser rows of the files shown, for a choice taken back
    int m_sourceRow = -1;
    int m_dragSource = 0;
    int m_dropTarget = 0;
    MacroComparison m_comparison;
    std::function<void(CreateItemDialog&)> m_runCreateDialog;
};
