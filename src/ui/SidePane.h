#pragma once

#include "browser/TypedItem.h"
#include "model/MacroFileState.h"
#include "platform/Dialogs.h"
#include "platform/FileRef.h"
#include "ui/SidePaneLayout.h"

#include <QString>
#include <QWidget>

#include <functional>
#include <memory>

class FieldGuard;
class MacroItem;
class MacroTree;
class PaneChanges;
class PlisterTool;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class ShortcutField;
class SpecialFolders;
class UndoHistory;

// One side of the main window: its title, the tree of its file with a notice line above it, the name,
// shortcut and content fields of the shown item and its Delete, Save and Create buttons. The window makes
// two; what differs between the sides is given in Setup. The window shows the two side by side in a splitter.
class SidePane : public QWidget
{
    Q_OBJECT
public:
    struct Setup {
        QString name;  // object name prefix of the controls: "left" or "right"
        QString title; // the side's caption
        SidePaneLayout::Sizes sizes;
        bool usesTargetPath;  // edits go to the file of setTargetPath, checked before use
        bool asksForNewFile;  // a drop on an empty side asks where to save a new file
        QString createTarget; // how the Create dialog names this side's file
    };

    // The item the fields were filled from, as it was then: Save writes to it and to nothing else. A
    // reload that finds the item at another row path points path there.
    struct ShownItem {
        QString path; // the row path; empty while the fields show no item
        QString name;
        QString shortcut;    // its "key" text
        bool hasKey = false; // it holds a "key" pair
        QString content;
        bool isFolder = false;
    };

    // What became of unsaved typing when the file changed underneath it.
    enum class TypingPlace {
        Kept,    // it belongs to its item, found again (or kept over another program's change of it)
        Dropped, // the user took another program's version of the item instead
        Gone,    // its item is no longer in the file
        Unsure,  // its item cannot be told for certain from the others
    };

    // A side laid out by setup, its typing watched by guard, its file changed by plister, its file dialogs
    // started in folders (both outlive it).
    SidePane(const Setup& setup, FieldGuard& guard, const PlisterTool& plister, const SpecialFolders& folders,
             QWidget* parent = nullptr);
    ~SidePane() override;

    // Adds control at the end of the top row, after the room left free there.
    void addToTopRow(QWidget* control);
    // Adds a row (a control, or a widget holding several) under the name field, above the content caption.
    void addUnderNameField(QWidget* row);
    // Adds control right after the Name caption, in the room before the Create button.
    void addBesideNameLabel(QWidget* control);
    // Adds control under the tree, which gives it the room while it is shown.
    void addUnderTree(QWidget* control);

    MacroTree* tree() const { return m_tree; }
    QLabel* titleLabel() const { return m_title; }
    QLabel* noticeLabel() const { return m_notice; }
    QLabel* nameLabel() const { return m_nameLabel; }
    QLineEdit* nameField() const { return m_nameField; }
    QLabel* contentLabel() const { return m_contentLabel; }
    QPlainTextEdit* contentField() const { return m_contentField; }
    ShortcutField* shortcutField() const { return m_shortcutField; }
    QPushButton* deleteButton() const { return m_deleteButton; }
    QPushButton* saveButton() const { return m_saveButton; }
    QPushButton* createButton() const { return m_createButton; }
    // The changes the side makes to its file.
    PaneChanges& changes() const { return *m_changes; }
    // How the Create dialog names this side's file.
    const QString& createTarget() const { return m_setup.createTarget; }

    // The shell path of the file edits go to, when the side uses one (the right side's path field);
    // the buttons follow at the next updateActions.
    void setTargetPath(const QString& shellPath);
    // The file Delete and Save change.
    FileRef targetFile() const;
    // True after an edit of the fields that the Save button could not be judged for yet.
    bool editPending() const { return m_editPending; }
    // The item the fields show.
    ShownItem& shownItem() { return m_shown; }
    // True when the user typed into the fields of the shown item and did not save it.
    bool hasUnsavedTyping() const { return m_typed && !m_shown.path.isEmpty(); }
    // Before the fields leave the shown item: with unsaved typing, asks whether to save it. True when the
    // side may go on (saved, dropped at the user's word, or nothing typed); false keeps all as it is.
    bool mayLeaveShownItem();
    // True when the side's file may be changed: plister is there and the file exists, is writeable and
    // belongs to no application.
    bool canChangeFile() const;
    // True, after saying so, when file belongs to an application and so is never changed.
    static bool refusesApplicationFile(const FileRef& file);
    // The side that shows the other file of the window, which this side must never show too.
    void setPartner(const SidePane* partner) { m_partner = partner; }
    // The window's undo history, where every change of the side's file becomes one step.
    void setHistory(UndoHistory* history) { m_history = history; }
    UndoHistory* history() const { return m_history; }

    // Shows text in the notice line above the tree, which takes the top of the tree's place; empty text
    // hides it. Every load of the tree empties it, so a notice about a reload is shown after it.
    void showNotice(const QString& text);

    // Shows Delete and Create as the file and the selection allow; none of them, nor Save, on a file that
    // cannot be changed (canChangeFile).
    void updateActions();
    // Shows Save after an edit, as the file allows.
    void updateSaveButton();
    // The plister that changes this side's file.
    const PlisterTool& plister() const { return m_plister; }
    const SpecialFolders& folders() const { return m_folders; }
    // Marks the fields editable (content caption, read-only flags) or not.
    void setEditable(bool editable);
    // Shows item, found at rowPath, in the fields as the program's doing; a folder's content field is
    // disabled. With unsaved typing on another row it asks first, and afterwards makes current the row
    // the answer leaves shown.
    void showItem(const QString& rowPath, const MacroItem& item);
    // Empties the name and content fields as the program's doing: no edit for Save.
    void clearFields();
    // Adds the dropped items' XML fragments to the end of the file, in order, as one undoable step,
    // asking for a new file where the side does, and reloads; a file of an application is left alone.
    void appendFragments(const QStringList& fragments);
    // Shows the file again after it changed underneath (an undo or redo): empties the fields as the
    // program's doing and reloads the tree keeping its open submenus, scroll position and selection, by
    // item (RowIdentity); a selection whose items are gone stays at its place. The fields show it.
    void reloadKeepingView();

    // Delete selected: removes every selected item from the file, then reloads.
    void onDeleteClicked();
    // Save: writes the fields into the shown item, then reloads keeping the view. When the file is left
    // unchanged, the fields keep what the user typed and Save stays, so that it can be pressed again.
    void onSaveClicked() { saveShownItem(); }
    // Saves as Save does when Save is shown (the user typed into the fields and the file takes changes);
    // otherwise does nothing. The Save key and Return in the name field.
    void saveIfEdited();
    // The tree's own rows were dropped into gap: moves their items there in the file, all or nothing, and
    // reloads keeping the view; a drop that cannot be made beeps and changes nothing.
    void onRearrangeRequested(int gap);

    // Saves the fields into the shown item as onSaveClicked does; true when the file took them.
    bool saveShownItem();
    // Asks where to save a new file and makes the side show it; false when the user cancels.
    bool chooseNewFile();
    // Whether edits go to the file of setTargetPath, and whether a drop on an empty side asks for a new file.
    bool usesTargetPath() const { return m_setup.usesTargetPath; }
    bool asksForNewFile() const { return m_setup.asksForNewFile; }
    // After a reload that kept the view by item: typed text stays with its item (followTyping); without
    // typing the fields show the current row. What the notice line should add about the typing, if anything.
    QString followShownItem();
    // With unsaved typing, finds its item again in the file as the tree now shows it (TypedItem) and binds
    // the typing to it there; when another program changed the item itself, asks whether to keep the typing
    // or take the other version. Typing whose item is gone or uncertain stays, bound to the file as it was.
    TypingPlace followTyping();
    // After the side's own change that left every item where it was (items added at the end), made to the
    // file in state before: the typing goes with the file as the tree now shows it, when that is the file
    // the change left.
    void followOwnAppend(const MacroFileState& before, const MacroFileState& after);
    // The item the unsaved typing belongs to; none without typing.
    const TypedItem& typedItem() const { return m_typedItem; }
    // An edit was refused because the file changed since it was shown: shows it as it now is, keeping the
    // view and any typed text, and says so in the notice line.
    void showChangedSince();
    // Puts text the user typed for item, bound to typed, back into the fields after a reload, for another
    // Save; shortcut is the "key" text the shortcut field held.
    void keepTyping(const ShownItem& item, const TypedItem& typed, const QString& name,
                    const QString& content, const QString& shortcut);
    // The fields are to be taken as the program's doing from now on.
    void forgetTyping() { m_typed = false; }

signals:
    // The name field changed, by the user or the program.
    void nameChanged();
    // Create... was clicked.
    void createRequested();
    // A drop made the side show a new file, chosen by the user.
    void newFileChosen(const FileRef& file);
    // The user asked to compare mine, the typed content of the macro called name, with other, the content
    // another program gave it meanwhile.
    void comparisonRequested(const QString& name, const QString& mine, const QString& other);

private:
    void onFieldEdited();
    // Asks "Save changes to “name”?" about the shown item; Don't Save drops the typing at once.
    Dialogs::SaveChoice askAboutTyping();
    // Makes the row at path current and selected alone, opening the submenus above it.
    void selectRow(const QString& path);
    // Another program changed the side's file and the tree shows it anew: says so in the notice line, and
    // shows the item found again in the fields unless they hold the user's typing.
    void onChangedOutside(const MacroFileState& was);
    // The item the fields show, bound to the file as the tree showed it when they were filled.
    TypedItem typedItemFromShown() const;
    // Asks what to do about found, the typed item as another program changed it; true to keep the typing.
    bool keepsMyVersion(const TypedItem::Finding& found);
    // Drops the typing and shows found, the typed item as another program changed it.
    void useOtherVersion(const TypedItem::Finding& found);
    // What the notice line adds about typing that ended up at place.
    QString typingNote(TypingPlace place) const;
    // A side whose file vanished takes no edits (read-only fields, no Delete, Save or Create) until it
    // is back.
    void setVanished(bool vanished);

    Setup m_setup;
    SidePaneLayout::Rows m_rows;
    FieldGuard& m_guard;
    const PlisterTool& m_plister;
    const SpecialFolders& m_folders;
    QString m_targetPath;
    UndoHistory* m_history = nullptr;
    const SidePane* m_partner = nullptr;
    bool m_editPending = false;
    ShownItem m_shown;
    MacroFileState m_shownState; // the state of the file the tree showed when the fields were filled
    TypedItem m_typedItem;       // the item the typing belongs to, from the moment typing began
    bool m_typed = false;        // the fields hold what the user typed since the program last set them
    bool m_editable = false;     // the fields are to be editable while the file is there
    bool m_vanished = false;
    bool m_createShown = false; // Create was shown when the file vanished

    MacroTree* m_tree;
    QLabel* m_title;
    QLabel* m_notice;
    QLabel* m_nameLabel;
    QLineEdit* m_nameField;
    QLabel* m_contentLabel;
    QPlainTextEdit* m_contentField;
    ShortcutField* m_shortcutField;
    QPushButton* m_deleteButton;
    QPushButton* m_saveButton;
    QPushButton* m_createButton;
    std::unique_ptr<PaneChanges> m_changes;
};
