#pragma once

#include "browser/MacroItemTree.h"
#include "model/MacroDocument.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

// Macro trees for the tests of the placement planner: written shortly, written as files, read back with
// an independent plist reader, and changed by the real plister.
class PlacementTrees
{
public:
    struct Item {
        QString name;
        QString content;
        QString key;
        bool hasKey = false;
        bool folder = false;
        bool separator = false;
        std::vector<Item> items;
        int id = 0; // for the tests' own bookkeeping; never written
    };
    using Items = std::vector<Item>;

    // Items written shortly: "A" a macro A with content "c"; "A=x" with content x; "A=x^k" with shortcut k
    // too; "[S" opens a submenu S and "]" closes it; "-" a separator. Tokens are separated by blanks.
    static Items parse(const QString& shortly);
    // The items written as parse() reads them, every content and shortcut shown.
    static QString render(const Items& items);
    // The whole text of a macro plist holding items.
    static QByteArray fileText(const Items& items);
    // Writes items as the macro plist at path; returns path.
    static QString write(const QString& path, const Items& items);
    // The items of the macro plist at path, read with the tests' own plist reader.
    static Items read(const QString& path);
    // Runs commands as one batch of the real plister; what it printed, empty on success.
    static QString runBatch(const QList<QStringList>& commands);
    // The nodes of tree at the row paths paths.
    static QList<int> nodesAt(const MacroItemTree& tree, const QStringList& paths);
};

// A macro plist read into a document and an item tree, as the browsers read it.
class LoadedTree
{
public:
    explicit LoadedTree(const QString& path);
    const MacroItemTree& tree() const { return m_tree; }

private:
    MacroDocument m_document;
    MacroItemTree m_tree;
};
