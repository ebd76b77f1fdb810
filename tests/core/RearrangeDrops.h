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

    // The tree after dropping the selected rows into the gap above list row gap, or nullopt when the drop
    // must be refused. The moved rows follow the row above the gap; they enter an open submenu as its
    // first items and otherwise follow that row at its level. The gap directly above the first selected
    // row leaves them at that row's place and level; the gap right after the last row of an open
    // selected submenu puts them after that submenu. They stand in list order.
    static std::optional<Expectation> expectedAfterDrop(const Value& root, const QList<VisibleRow>& rows,
                                                        int gap);
    // The tree after dropping the selected rows onto the row of the submenu at list index folderRow:
    // after the last item of that submenu, in list order; nullopt when the drop must be refused.
    static std::optional<Expectation> expectedAfterDropInto(const Value& root, const QList<VisibleRow>& rows,
                                                            int folderRow);
    // Plans the drop on file, which holds root, runs the plan with plister and compares the file with the
    // expected arrangement.
    static void checkDrop(const QString& file, const Value& root, const QList<VisibleRow>& rows, int gap);
    // The same for a drop onto the submenu row folderRow.
    static void checkDropInto(const QString& file, const Value& root, const QList<VisibleRow>& rows,
                              int folderRow);

private:
    // The tree after moving the selected rows to position in folder; groups are counted around gap.
    static std::optional<Expectation> expectedAfterMove(const Value& root, const QList<VisibleRow>& rows,
                                                        const Path& folder, int position, int gap);
    // Runs plan on file and compares the file with expected.
    static void checkPlan(const QString& file, const Value& root, const QList<VisibleRow>& rows,
                          const RearrangePlan& plan, const std::optional<Expectation>& expected);
};
