#pragma once

#include "browser/TreeRow.h"
#include "editing/KeyChange.h"
#include "editing/PlisterTool.h"
#include "model/MacroFileState.h"
#include "platform/FileRef.h"

#include <QString>
#include <QStringList>

#include <optional>

// What an editing operation did: the items it changed (as plister's paths, /submenu/3/submenu/0), and for
// every failed command the text the user is told, word for word, with the tool's output in it; or that it
// changed nothing because the file was no longer the one shown. Showing the texts is the caller's part.
struct EditResult {
    QStringList changedPaths;
    QStringList errors;
    // The file differed from the state the edit was made for: nothing was written.
    bool changedSince = false;

    // True when every command succeeded.
    bool ok() const { return errors.isEmpty() && !changedSince; }
};

// The editing operations on a macro file, each run as plister commands: deleting items, writing an
// item's name and content, creating an item, submenu or separator, and rearranging items. Each is one
// change of the file, all or nothing, made only while the file is still the one shown (its state as the
// tree read it); when a command fails, the file is left or put back as it was and the message says so.
// Widget-free.
class EditOperations
{
public:
    enum class NewKind { Item, Submenu, Separator };

    // Operations run by tool, which outlives them; a file that cannot be put back after a failure is kept
    // in a rescue copy beside it or, when its folder refuses it, in spareFolder (the temporary folder).
    EditOperations(const PlisterTool& tool, const QString& spareFolder)
        : m_tool(tool), m_spareFolder(spareFolder)
    {
    }

    // Removes the items at rowPaths (given in list order) from file, last first, so that removing one
    // never moves one still to be removed; all of them or, when one cannot go, none.
    EditResult deleteItems(const FileRef& file, const MacroFileState& shown,
                           const QStringList& rowPaths) const;
    // Sets the content and then the name of the item at rowPath, then makes key's change of its "key" pair:
    // all or none.
    EditResult saveItem(const FileRef& file, const MacroFileState& shown, const QString& rowPath,
                        const QString& content, const QString& name, const KeyChange& key = {}) const;
    // Creates a new item of kind named name after the row anchor (inside it, first, when it is a folder),
    // or at the end of the top level, whose last index is lastTopIndex, when there is no anchor; the new
    // dict and its keys are made together or not at all.
    EditResult createItem(const FileRef& file, const MacroFileState& shown, NewKind kind, const QString& name,
                          const std::optional<TreeRow>& anchor, int lastTopIndex) const;
    // Copies the items at rowPaths (given in list order) each right after itself, last first, so that no
    // copy moves an item still to be copied; rows inside a copied submenu go with it. All or none.
    EditResult duplicateItems(const FileRef& file, const MacroFileState& shown,
                              const QStringList& rowPaths) const;
    // Runs the copies and deletes of a rearrangement of file's items (RearrangePlan::commands), all or
    // none.
    EditResult rearrange(const FileRef& file, const MacroFileState& shown,
                         const QList<QStringList>& commands) const;

private:
    const PlisterTool& m_tool;
    QString m_spareFolder;
};
