#pragma once

#include <QString>

#include <functional>

class UndoHistory;

// Runs one user action on a macro file as one step of the window's undo history, and words the
// steps' names as the Edit menu shows them ("Delete “Sections”", "Copy 2 items to Macros_Latex").
class UndoStep
{
public:
    // Runs change, which may write the file at path, then records what it did to that file in history as
    // one step named label. A change that left the file as it was records nothing; without a history, or
    // when the file cannot be read beforehand, the change only runs.
    static void record(UndoHistory* history, const QString& path, const QString& label,
                       const std::function<void()>& change);

    // verb and the item's name in curly quotes when count is 1, otherwise verb and the number of items.
    static QString itemsLabel(const QString& verb, int count, const QString& name);
    // verb and name in curly quotes.
    static QString namedLabel(const QString& verb, const QString& name);
    // A copy of count items into the file at path, named by its base name.
    static QString copyLabel(int count, const QString& path);
};
