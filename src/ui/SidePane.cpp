/*
 * Builds one side of the window: a macro tree, a notice line, detail fields for name, shortcut and
 * content, and Delete, Save and Create buttons. It keeps the fields and the file in step. Showing
 * a row fills the fields under FieldGuard, so the program's own filling is never an edit. A later
 * edit sets m_typed and records in m_typedItem which item, as of which file state, the typing is
 * for. When the tree reports an outside change, followTyping finds that item again, asks when both
 * sides changed it, and binds the typing to the new state. Changes to the file go to the owned
 * PaneChanges.
 */
#include "ui/SidePane.h"

#include "browser/MacroItemTree.h"
#include "browser/MacroTree.h"
#include "model/MacroFileState.h"
#include "model/MacroItem.h"
#include "platform/AppBundle.h"
#include "platform/Dialogs.h"
#include "platform/Platform.h"
#include "platform/SpecialFolders.h"
#include "ui/Controls.h"
#include "ui/FieldGuard.h"
#include "ui/MacroFileTypes.h"
#include "ui/PaneChanges.h"
#include "ui/ShortcutField.h"
#include "ui/SourceLocator.h"

#include <QBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>

#include <algorithm>

SidePane::SidePane(const Setup& setup, FieldGuard& guard, const PlisterTool& plister,
                   const SpecialFolders& folders, QWidget* parent)
    : QWidget(parent), m_setup(setup), m_guard(guard), m_plister(plister), m_folders(folders),
      m_changes(std::make_unique<PaneChanges>(*this))
{
    setObjectName(setup.name + QStringLiteral("Pane"));
    setAccessibleName(setup.title);
    // Each control's object name is the side's name plus a part, so a side named left has leftTree
    // and leftSaveButton.
    const auto name = [&setup](const char* part) { return setup.name + QString::fromLatin1(part); };
    m_tree = Controls::make<MacroTree>(name("Tree"));
    m_nameLabel = Controls::label(name("NameLabel"), QStringLiteral("Name"));
    m_title = Controls::label(name("TitleLabel"), setup.title, true);
    m_notice = Controls::label(name("NoticeLabel"), QString());
    m_notice->setAccessibleName(setup.title + QStringLiteral(" notice"));
    m_notice->setWordWrap(true);
    m_notice->setVisible(false);
    m_nameField = Controls::textField(name("NameField"));
    m_shortcutField = Controls::make<ShortcutField>(name("ShortcutField"));
    // Stays disabled until showItem shows an item that is neither a submenu nor a separator.
    m_shortcutField->setEnabled(false);
    m_shortcutField->clearButton()->setObjectName(name("ShortcutClearButton"));
    m_contentLabel = Controls::label(name("ContentLabel"), QStringLiteral("Content"));
    m_contentField = Controls::textArea(name("ContentField"));
    m_deleteButton = Controls::button(name("DeleteButton"), QStringLiteral("&Delete selected"),
                                      QStringLiteral("Delete selected items from list"), false);
    m_saveButton = Controls::button(name("SaveButton"), QStringLiteral("&Save"),
                                    QStringLiteral("Save modified name/content to disk"), false);
    m_createButton = Controls::button(name("CreateButton"), QStringLiteral("C&reate..."),
                                      QStringLiteral("Create new item, submenu or separator"), true);
    // The layout has to exist first, because the two calls below insert into its name row.
    m_rows = SidePaneLayout::arrange(*this, setup.sizes);
    m_shortcutField->setFixedSize(SidePaneLayout::shortcutFieldWidth, SidePaneLayout::fieldHeight);
    addBesideNameLabel(m_shortcutField);
    // Inserted at index 1 after the shortcut field was put there, so the spacing comes just before
    // the field in the row.
    m_rows.nameRow->insertSpacing(1, SidePaneLayout::shortcutFieldGap);

    // textChanged also fires while the program fills the field; nameChanged is emitted either way,
    // and onFieldEdited ignores it while the guard is active.
    connect(m_nameField, &QLineEdit::textChanged, this, [this] {
        emit nameChanged();
        onFieldEdited();
    });
    // Return in the name field or the shortcut field does what Save does, when Save is there to do it.
    connect(m_nameField, &QLineEdit::returnPressed, this, &SidePane::saveIfEdited);
    connect(m_shortcutField, &ShortcutField::returnPressed, this, [this] {
        saveIfEdited();
        // As in the name field, the keys stay in the field they were typed in.
        if (m_shortcutField->isEnabled())
            m_shortcutField->setFocus(Qt::OtherFocusReason);
    });
    connect(m_contentField, &QPlainTextEdit::textChanged, this, &SidePane::onFieldEdited);
    connect(m_shortcutField, &ShortcutField::edited, this, &SidePane::onFieldEdited);
    // A refused key press shows its reason in the notice line.
    connect(m_shortcutField, &ShortcutField::refused, this, &SidePane::showNotice);
    connect(m_deleteButton, &QPushButton::clicked, this, &SidePane::onDeleteClicked);
    connect(m_saveButton, &QPushButton::clicked, this, &SidePane::onSaveClicked);
    connect(m_createButton, &QPushButton::clicked, this, &SidePane::createRequested);
    connect(m_tree, &MacroTree::rearrangeRequested, this, &SidePane::onRearrangeRequested);
    connect(m_tree, &MacroTree::rearrangeIntoRequested, this,
            [this](int row) { m_changes->rearrangeInto(row); });
    connect(m_tree, &MacroTree::selectionChanged, this, &SidePane::updateActions);
    connect(m_tree, &MacroTree::detailShown, this, &SidePane::showItem);
    connect(m_tree, &MacroTree::problemFound, this,
            [](const QString& message) { Platform::dialogs().message(message); });
    // After every reload there is no edit left to judge, the guard is released and the notice is
    // cleared. The vanished state ends unless the reload still finds the file known to be missing,
    // and a state not known ends it too.
    connect(m_tree, &MacroTree::loaded, this, [this] {
        m_editPending = false;
        m_guard.setActive(false);
        showNotice(QString());
        const MacroFileState& state = m_tree->fileState();
        if (m_vanished && !(state.isKnown() && !state.exists()))
            setVanished(false);
    });
    connect(m_tree, &MacroTree::changedOutside, this, &SidePane::onChangedOutside);
    // Read-only until the window knows the side's file takes changes: no field takes typing or keys before.
    setEditable(false);
}

void SidePane::addToTopRow(QWidget* control)
{
    m_rows.top->addWidget(control, 0, Qt::AlignTop);
}

void SidePane::addUnderNameField(QWidget* row)
{
    // underNameField is advanced after each insert, so rows added later sit below the earlier
    // ones, in the order of the calls.
    m_rows.column->insertWidget(m_rows.underNameField++, row);
}

void SidePane::addBesideNameLabel(QWidget* control)
{
    m_rows.nameRow->insertWidget(1, control, 0, Qt::AlignBottom);
}

void SidePane::addUnderTree(QWidget* control)
{
    m_rows.treeColumn->addWidget(control);
}

void SidePane::saveIfEdited()
{
    // Save shows only for an edit the file can take, so Return with nothing edited writes nothing.
    if (!m_saveButton->isHidden())
        saveShownItem();
}

void SidePane::showNotice(const QString& text)
{
    // The tree's whole place, the notice's share included while it shows.
    const int place = m_tree->height() + (m_notice->isHidden() ? 0 : m_notice->height() + 4);
    m_notice->setText(text);
    m_notice->setVisible(!text.isEmpty());
    // The tree keeps at least half its place, however long the notice.
    m_notice->setMaximumHeight(text.isEmpty() ? QWIDGETSIZE_MAX : std::max(place / 2, 1));
    // Placed now, not at the next layout pass, so that the change shows at once.
    layout()->activate();
}

void SidePane::onChangedOutside(const MacroFileState& was)
{
    // was is the state before the change. A file known to be missing now makes the side vanish,
    // one that was missing before is back, and any other change is a plain change.
    const QString name = m_tree->file().name();
    const MacroFileState& now = m_tree->fileState();
    QString notice;
    if (now.isKnown() && !now.exists()) {
        setVanished(true);
        notice = name + QStringLiteral(" is no longer there; another program moved or deleted it.");
    } else if (was.isKnown() && !was.exists()) {
        notice = name + QStringLiteral(" is back; it is shown as it is now.");
    } else {
        notice = name + QStringLiteral(" was changed by another program; it is shown as it is now.");
    }
    // The note about unsaved typing, if there is any, follows the notice in the same line.
    const QString note = followShownItem();
    showNotice(note.isEmpty() ? notice : notice + QLatin1Char(' ') + note);
    updateActions();
}

QString SidePane::followShownItem()
{
    // Typed text stays for Save, which writes it to the item it was typed for, found again; otherwise the
    // fields show the current row as it now is.
    if (hasUnsavedTyping())
        return typingNote(followTyping());
    // When m_typed is set but hasUnsavedTyping is false, the fields are left as they are.
    if (m_typed)
        return {};
    // With no current row, the fields are emptied instead of showing an item.
    const int current = m_tree->currentRowIndex();
    if (current >= 0)
        m_tree->showDetails(current);
    else
        clearFields();
    return {};
}

SidePane::TypingPlace SidePane::followTyping()
{
    // Typing that is not yet tied to an item is tied now, to what the fields were filled from.
    if (m_typedItem.isNull())
        m_typedItem = typedItemFromShown();
    const MacroFileState& now = m_tree->fileState();
    // The file is still in the state the typing was tied to, so the typing still fits as it is.
    if (m_typedItem.state() == now)
        return TypingPlace::Kept;
    const MacroItemTree items = MacroItemTree::read(m_tree->rootNode());
    const TypedItem::Finding found = m_typedItem.findIn(items, now);
    switch (found.place) {
    case TypedItem::Place::Gone:
        return TypingPlace::Gone;
    case TypedItem::Place::Unsure:
        return TypingPlace::Unsure;
    case TypedItem::Place::Changed:
        // When both the user and the other program changed the item, the user chooses. Using the
        // other version drops the typing and the fields show the file's item.
        if (!keepsMyVersion(found)) {
            useOtherVersion(found);
            return TypingPlace::Dropped;
        }
        break;
    case TypedItem::Place::Found:
        break;
    }
    // From now on the typing is for the item as this file has it: Save writes it against this state.
    m_typedItem = TypedItem::in(items, found.path, now);
    // m_shown takes the file's current item, so later comparisons start from what the file now
    // holds.
    m_shown = {found.path,        found.item.name,    found.item.shortcut,
               found.item.hasKey, found.item.content, found.item.isFolder};
    m_shownState = now;
    // The fields show the selected item: the row the typing belongs to, where the view shows it.
    const int row = m_tree->rows().indexOfPath(found.path);
    // The row is only selected when the view shows it and it is not already current.
    if (row >= 0 && row != m_tree->currentRowIndex())
        m_tree->setSelectionIndex(row);
    return TypingPlace::Kept;
}

bool SidePane::keepsMyVersion(const TypedItem::Finding& found)
{
    // The other program wrote what the fields hold: there is nothing to choose between.
    if (m_nameField->text() == found.item.name && m_shortcutField->stored() == found.item.shortcut &&
        (found.item.isFolder || m_contentField->toPlainText() == found.item.content))
        return false;
    const QString question =
        QStringLiteral("\u201C") + m_typedItem.name() +
        QStringLiteral("\u201D was changed by another program while you were editing it.");
    const QStringList answers{QStringLiteral("Keep My Version"), QStringLiteral("Use the Other Version"),
                              QStringLiteral("Compare")};
    // Compare (answer 2) emits comparisonRequested and asks again; Use the Other Version (answer
    // 1) returns false, and any other answer keeps the user's version.
    for (;;) {
        const int answer = Platform::dialogs().askChoice(question, answers);
        if (answer != 2)
            return answer != 1;
        emit comparisonRequested(m_typedItem.name(), m_contentField->toPlainText(), found.item.content);
    }
}

void SidePane::useOtherVersion(const TypedItem::Finding& found)
{
    // The typing is dropped and Save hidden before the item is shown, so the fields end up holding
    // the file's version with nothing to save.
    m_typed = false;
    m_typedItem = {};
    m_saveButton->setVisible(false);
    selectRow(found.path);
    // Shown also when the view hides its row.
    showItem(found.path, found.item);
}

QString SidePane::typingNote(TypingPlace place) const
{
    const QString name = QStringLiteral("\u201C") + m_typedItem.name() + QStringLiteral("\u201D");
    switch (place) {
    case TypingPlace::Kept:
        return QStringLiteral("Your unsaved changes to ") + name + QStringLiteral(" are kept.");
    case TypingPlace::Gone:
        return name + QStringLiteral(" is no longer where it was in the file; your text is kept.");
    case TypingPlace::Unsure:
        return name +
               QStringLiteral(" changed or moved in the file since you started typing; your text is kept.");
    case TypingPlace::Dropped:
        // Dropped gives an empty note, so only the plain notice is shown.
        break;
    }
    return {};
}

void SidePane::followOwnAppend(const MacroFileState& before, const MacroFileState& after)
{
    // Runs only when the typing was tied to the state before this side's own append and the tree
    // now holds the state after it. It then ties the same path to the new state, so followTyping
    // later finds the typing current; a path not found leaves the old tie.
    if (!hasUnsavedTyping() || m_typedItem.state() != before || m_tree->fileState() != after)
        return;
    const TypedItem typed = TypedItem::in(MacroItemTree::read(m_tree->rootNode()), m_typedItem.path(), after);
    if (!typed.isNull()) {
        m_typedItem = typed;
        m_shownState = after;
    }
}

TypedItem SidePane::typedItemFromShown() const
{
    // When the tree still holds the state the fields were filled from, the item is read from the
    // tree at the shown path. Otherwise, or when that path finds nothing, it is built from the
    // copy kept in m_shown.
    if (m_tree->fileState() == m_shownState) {
        const TypedItem typed =
            TypedItem::in(MacroItemTree::read(m_tree->rootNode()), m_shown.path, m_shownState);
        if (!typed.isNull())
            return typed;
    }
    MacroItem shown;
    shown.name = m_shown.name;
    shown.shortcut = m_shown.shortcut;
    shown.hasKey = m_shown.hasKey;
    shown.content = m_shown.content;
    shown.isFolder = m_shown.isFolder;
    return TypedItem(shown, m_shown.path, m_shownState);
}

void SidePane::showChangedSince()
{
    // Reloads first, so followShownItem looks for the typed item in the file as it now is.
    m_tree->reloadFollowingItems();
    const QString note = followShownItem();
    const QString notice =
        m_tree->file().name() + QStringLiteral(" was changed by another program since it was shown. "
                                               "Nothing was changed; it is shown as it is now.");
    showNotice(note.isEmpty() ? notice : notice + QLatin1Char(' ') + note);
}

void SidePane::keepTyping(const ShownItem& item, const TypedItem& typed, const QString& name,
                          const QString& content, const QString& shortcut)
{
    // The fields are set under the guard so they count as no edit, and only then is the typing
    // marked, tied to typed, with Save shown.
    const FieldGuard::Scope programChange(m_guard);
    m_contentField->setPlainText(content);
    m_nameField->setText(name);
    m_shortcutField->setStored(shortcut);
    m_shown = item;
    m_shownState = typed.state();
    m_typedItem = typed;
    m_typed = true;
    m_saveButton->setVisible(true);
}

void SidePane::setVanished(bool vanished)
{
    // Setting the same state again does nothing, which also keeps the remembered Create visibility
    // from being overwritten.
    if (vanished == m_vanished)
        return;
    m_vanished = vanished;
    if (vanished) {
        // Create's visibility is remembered here and restored when the file is back; Delete and
        // Save stay hidden until updateActions or the next edit judges them.
        m_createShown = !m_createButton->isHidden();
        m_createButton->setVisible(false);
        m_deleteButton->setVisible(false);
        m_saveButton->setVisible(false);
    } else {
        m_createButton->setVisible(m_createShown);
    }
    // Applies the window's wish again, now with the new vanished state.
    setEditable(m_editable);
}

void SidePane::setTargetPath(const QString& shellPath)
{
    m_targetPath = shellPath;
}

FileRef SidePane::targetFile() const
{
    // A side with a target path works on that path; any other side works on the tree's own file.
    return m_setup.usesTargetPath ? FileRef::fromShellPath(m_targetPath) : m_tree->file();
}

bool SidePane::refusesApplicationFile(const FileRef& file)
{
    if (!AppBundle::holds(file.path()))
        return false;
    Platform::dialogs().message(file.path() +
                                QStringLiteral(" belongs to the TeXShop application and is not changed. To "
                                               "collect macros in a new file, choose \u201CEmpty plist\u201D "
                                               "first."));
    return true;
}

bool SidePane::canChangeFile() const
{
    const FileRef file = targetFile();
    if (m_vanished)
        return false;
    // A side without a target path needs only plister and a file outside the application bundle.
    if (!m_setup.usesTargetPath)
        return m_plister.isInstalled() && !AppBundle::holds(file.path());
    // A side with a target path also needs a named file that exists and can be written.
    return m_plister.isInstalled() && !file.isNull() && file.exists() && file.isWriteable() &&
           !AppBundle::holds(file.path());
}

void SidePane::updateActions()
{
    const bool selection = m_tree->selectionIndex() >= 0 && !m_vanished;
    const bool changeable = canChangeFile();
    m_deleteButton->setVisible(changeable && selection);
    // Save is hidden here when the file cannot change, but it is only shown again by
    // updateSaveButton at an edit.
    if (!changeable)
        m_saveButton->setVisible(false);
    // The left side's Create follows plister alone, an empty right side's is hidden by the window.
    if (m_setup.usesTargetPath && !m_targetPath.isEmpty())
        m_createButton->setVisible(changeable);
}

void SidePane::updateSaveButton()
{
    if (!m_editPending)
        return;
    // Judged again at the next edit, once a file is named.
    if (m_setup.usesTargetPath && m_targetPath.isEmpty()) {
        m_saveButton->setVisible(false);
        return;
    }
    m_saveButton->setVisible(canChangeFile());
    // m_editPending is cleared only once a file was there to judge against; the early return above
    // leaves it set.
    m_editPending = false;
}

void SidePane::onFieldEdited()
{
    // While the guard is active the change is the program's own, so nothing is marked as typed.
    if (m_guard.isActive())
        return;
    // The typing belongs to the item shown, as the file was when it began.
    if (!m_typed && !m_shown.path.isEmpty())
        m_typedItem = typedItemFromShown();
    m_typed = true;
    m_editPending = true;
    updateSaveButton();
}

void SidePane::setEditable(bool editable)
{
    m_editable = editable;
    // A vanished file makes every field read-only without touching m_editable, so the wish returns
    // when the file does.
    editable = editable && !m_vanished;
    m_nameField->setReadOnly(!editable);
    m_contentField->setReadOnly(!editable);
    m_shortcutField->setReadOnly(!editable);
    m_contentLabel->setText(editable ? QStringLiteral("Content--editable") : QStringLiteral("Content"));
}

void SidePane::showItem(const QString& rowPath, const MacroItem& item)
{
    if (hasUnsavedTyping()) {
        // The typed text stays while its own row is shown again.
        if (rowPath == m_shown.path)
            return;
        // Another row went current: the question comes now, and the rows are put right once the click or
        // key that moved them is over. Until then the fields keep the typed text.
        const Dialogs::SaveChoice choice = askAboutTyping();
        // Don't Save goes on to fill the fields with the new row. Save or Cancel waits: the queued
        // settle runs after the current event, selecting the new row when Save wrote the item, and
        // otherwise going back to the typed item's row.
        if (choice != Dialogs::SaveChoice::DontSave) {
            const auto settle = [this, rowPath, choice] {
                const bool saved = choice == Dialogs::SaveChoice::Save && saveShownItem();
                selectRow(saved ? rowPath : m_shown.path);
            };
            QMetaObject::invokeMethod(this, settle, Qt::QueuedConnection);
            return;
        }
    }
    // The guard is held while the fields are filled, so these changes are not taken for typing.
    m_guard.setActive(true);
    m_nameField->setText(item.name);
    // Content is emptied first, so a submenu or separator shows no content instead of the previous
    // item's.
    m_contentField->setPlainText(QString());
    if (!item.isFolder && !item.isSeparator())
        m_contentField->setPlainText(item.content);
    m_shortcutField->setStored(item.shortcut);
    m_guard.setActive(false);
    m_shown = {rowPath, item.name, item.shortcut, item.hasKey, item.content, item.isFolder};
    m_shownState = m_tree->fileState();
    m_typedItem = {};
    m_typed = false;
    // A submenu has no content, so its content label and field are disabled, and the shortcut
    // field takes a shortcut only for a plain item.
    m_contentLabel->setEnabled(!item.isFolder);
    m_contentField->setEnabled(!item.isFolder);
    m_shortcutField->setEnabled(!item.isFolder && !item.isSeparator());
}

void SidePane::clearFields()
{
    // Emptying is the program's doing, never an edit to save.
    const FieldGuard::Scope programChange(m_guard);
    // Every field is emptied and the typing dropped, so no Save can target the item that was
    // shown.
    m_contentField->setPlainText(QString());
    m_nameField->setText(QString());
    m_shortcutField->setStored(QString());
    m_shortcutField->setEnabled(false);
    m_shown = {};
    m_shownState = {};
    m_typedItem = {};
    m_typed = false;
}

Dialogs::SaveChoice SidePane::askAboutTyping()
{
    const Dialogs::SaveChoice choice = Platform::dialogs().askSaveChanges(
        QStringLiteral("Save changes to \u201C") + m_shown.name + QStringLiteral("\u201D?"));
    // Don't Save drops the typing and hides Save; Save and Cancel leave both for the caller.
    if (choice == Dialogs::SaveChoice::DontSave) {
        m_typed = false;
        m_saveButton->setVisible(false);
    }
    return choice;
}

bool SidePane::mayLeaveShownItem()
{
    if (!hasUnsavedTyping())
        return true;
    const Dialogs::SaveChoice choice = askAboutTyping();
    // True with nothing unsaved, with Don't Save, or with a Save the file took; Cancel or a save
    // that failed keeps the user on the item.
    return choice == Dialogs::SaveChoice::DontSave ||
           (choice == Dialogs::SaveChoice::Save && saveShownItem());
}

void SidePane::selectRow(const QString& path)
{
    // A row inside a closed submenu exists once the submenus above it open.
    for (int comma = path.indexOf(QLatin1Char(',')); comma >= 0;
         comma = path.indexOf(QLatin1Char(','), comma + 1))
        m_tree->setRowExpanded(m_tree->rows().indexOfPath(path.left(comma)), true);
    // A row the view hides leaves the selection as it is.
    if (const int row = m_tree->rows().indexOfPath(path); row >= 0)
        m_tree->setSelectionIndex(row);
}

bool SidePane::chooseNewFile()
{
    Dialogs::FileRequest request;
    request.title = QStringLiteral("Save Macros plist");
    request.prompt = QStringLiteral("Choose save location");
    request.suggestedName = QStringLiteral("Macros_.plist");
    request.startFolder = m_folders.documents();
    request.filter = MacroFileTypes::plistType();
    const QString chosen = Platform::dialogs().saveFile(request);
    // An empty answer is taken as a cancelled dialog, and nothing changes.
    if (chosen.isEmpty())
        return false;
    const FileRef file(chosen);
    // A file the other side already has open is refused, and the tree keeps its file.
    if (m_partner && SourceLocator::isAlreadyOpen(file, m_partner->tree()->file()))
        return false;
    m_tree->setFile(file);
    emit newFileChosen(file);
    // The side becomes editable only once a file it can write is named.
    setEditable(true);
    return true;
}

void SidePane::reloadKeepingView()
{
    // The fields are emptied and Save hidden before the reload, so the showDetails below fills
    // them fresh with no old typing left.
    clearFields();
    m_saveButton->setVisible(false);
    const int held = m_tree->selectionIndex();
    m_tree->reloadFollowingItems();
    // Selected items the change took away leave the selection at their place.
    if (m_tree->selectionIndex() < 0 && held >= 0)
        m_tree->setSelectionIndex(std::min(held, m_tree->rowCount() - 1));
    // The fields show the current row, or else the first selected one.
    const int current = m_tree->currentRowIndex();
    m_tree->showDetails(current >= 0 ? current : m_tree->selectionIndex());
}

// Defaulted here, where PaneChanges.h is included, so that the unique_ptr can destroy its
// PaneChanges.
SidePane::~SidePane() = default;

// This method and the two below only pass the work on to m_changes.
void SidePane::appendFragments(const QStringList& fragments)
{
    m_changes->appendFragments(fragments);
}

void SidePane::onDeleteClicked()
{
    m_changes->deleteSelected();
}

bool SidePane::saveShownItem()
{
    return m_changes->saveShownItem();
}

void SidePane::onRearrangeRequested(int gap)
{
    // A filtered tree shows only some rows: gaps between them are no places in the file.
    if (m_tree->isFiltered()) {
        // The refusal goes out as the tree's own rearrangeRefused signal, and the file is not
        // touched.
        emit m_tree->rearrangeRefused();
        return;
    }
    m_changes->rearrange(gap);
}
