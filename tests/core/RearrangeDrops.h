#pragma once

#include "browser/RearrangePlan.h"
#include "support/PlistReference.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>
#include <memory>
#include <optional>

// Drops on a browser's rows, worked out on macro trees in memory, for the tests of the rearrange planner:
// trees built and written as plist files, the rows a browser shows, the arrangement a drop must give, and
// a check that runs a plan with plister and compares the file with that arrangement.
class RearrangeDrops
{
public:
    using Value = PlistReference::Value;
    using Path = QList<int>;

    // A row of a browser: its item's path of indices from the top, and its state.
    struct VisibleRow {
        Path path;
        bool folder = false;
        bool open = false;
        bool selected = false;
        int items = 0; // for a folder: the items of its submenu
    };

    // The arrangement a drop must give.
    struct Expectation {
        Value root;
        QStringList destinationOrder; // by row paths before the move
        int moved = 0;
        int groups = 0; // how many of the four groups hold rows
    };

    // A macro item called name, with a content of its own.
    static Value macro(const QString& name);
    // A submenu item called name holding items.
    static Value submenu(const QString& name, const QList<Value>& items = {});
    // The root dict of a macro file holding items.
    static Value rootWith(const QList<Value>& items);
    // Writes root as the macro plist file at path and returns path.
    static QString writePlist(const QString& path, const Value& root);
    // A folder for the files of one test, in memory when the system offers one: plister syncs every file
    // it writes, which on a disk costs more than running it.
    static std::unique_ptr<QTemporaryDir> scratchFolder();

    // Appends the rows a browser shows below dict at path, depth first, with the submenus that isOpen
    // chooses open.
    static void appendRows(const Value& dict, const Path& path,
                           const std::function<bool(const Path&)>& isOpen, QList<VisibleRow>& rows);
    // Rows written as "1,0O*": the row path, then F for a closed or O for an open folder, * when selected.
    static QList<VisibleRow> parseRows(const QStringList& tokens);
    // The rows as the planner takes them.
    static QList<RearrangePlan::Row> planRows(const QList<VisibleRow>& rows);
    // The tree whose visible rows are rows; a closed folder holds two items of its own.
    static Value treeOf(const QList<VisibleRow>& rows);

    // A plister command written shortly, "copy SOURCE INDEX CONTAINER" or "delete PATH", its file
    // arguments checked against file.
    static QString shortForm(const QStringList& command, const QString& file);
    // The submenu array of the item dict.
    static Value* submenuOf(Value& dict);
    // The item at path; the root dict for the empty path.
    static Value& itemAt(Value& root, const Path& path);
    // A path written as a row path, "1,0".
    static QString text(const Path& path);
    // Whether path is prefix or lies below it.
    static bool startsWith(const Path& path, const Path& prefix);

    // Plans the drop on file, which holds root, runs the plan with plister and compares the file with the
    // expected arrangement.
    static void checkDrop(const QString& file, const Value& root, const QList<VisibleRow>& rows, int gap);
    // The same for a drop onto the submenu row folderRow.
    static void checkDropInto(const QString& file, const Value& root, const QList<VisibleRow>& rows,
                              int folderRow);

private:
    // Runs plan on file and compares the file with expected.
    static void checkPlan(const QString& file, const Value& root, const QList<VisibleRow>& rows,
                          const RearrangePlan& plan, const std::optional<Expectation>& expected);
};
