#pragma once

#include "browser/TreeRow.h"
#include "platform/FileRef.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// What an editing operation did: the items it changed (as plister's paths, /submenu/3/submenu/0), and for
// every failed command the text the user is told, word for word, with the tool's output in it. Showing the
// texts is the caller's part.
struct EditResult {
    QStringList changedPaths;
    QStringList errors;

    // True when every command succeeded.
    bool ok() const { return errors.isEmpty(); }
};

// The editing operations on a macro file, each run as plister commands: deleting items, writing an
// item's name and content, and creating an item, submenu or separator. Widget-free.
class EditOperations
{
public:
    // Runs one plister command and answers its output: empty on success.
    using Runner = std::function<QString(const QStringList& args)>;

    enum class NewKind { Item, Submenu, Separator };

    // Removes the items at rowPaths (given in list order) from file, last first, so that removing one
    // never moves one still to be removed; a failure is reported and the others are still removed.
    static EditResult deleteItems(const FileRef& file, const QStringList& rowPaths,
                                  const Runner& run = defaultRunner());
    // Sets the content and then the name of the item at rowPath; a failed content change skips the name.
    static EditResult saveItem(const FileRef& file, const QString& rowPath, const QString& content,
                               const QString& name, const Runner& run = defaultRunner());
    // Creates a new item of kind named name after the row anchor (inside it, first, when it is a folder),
    // or at the end of the top level, whose last index is lastTopIndex, when there is no anchor. Stops at
    // the first failed command.
    static EditResult createItem(const FileRef& file, NewKind kind, const QString& name,
                                 const std::optional<TreeRow>& anchor, int lastTopIndex,
                                 const Runner& run = defaultRunner());

    // Runs the installed plister.
    static Runner defaultRunner();
};
