#pragma once

#include "browser/MacroItemTree.h"
#include "model/MacroDocument.h"

#include <QString>
#include <QStringList>

// A small macro file written inline, for table tests of views over item trees: items are given as XML
// text made by macro(), menu() and separator(), and the file is read into a tree.
class SmallMacroFile
{
public:
    // A macro item; no "key" pair when key is empty.
    static QString macro(const QString& name, const QString& content = QString(),
                         const QString& key = QString());
    // A submenu item holding items.
    static QString menu(const QString& name, const QStringList& items);
    // A separator item, as TeXShop writes it.
    static QString separator();

    // Reads a file whose top level holds items; fails the running test when it does not load.
    explicit SmallMacroFile(const QStringList& items);
    SmallMacroFile(const SmallMacroFile&) = delete;
    SmallMacroFile& operator=(const SmallMacroFile&) = delete;

    const MacroItemTree& tree() const { return m_tree; }
    // The file's top-level array.
    pugi::xml_node topLevel() const { return m_document.rootNode(); }
    // The node whose names from the top are namePath joined by '/', e.g. "Greek/alpha"; -1 when none.
    int at(const QString& namePath) const;
    // Names of nodes, each indented two blanks per level and followed by marks: the rows of a view.
    template <typename Rows, typename Mark> QStringList describe(const Rows& rows, Mark mark) const
    {
        QStringList lines;
        for (const auto& row : rows) {
            const MacroItemTree::Node& node = m_tree.node(row.node);
            lines << QString(2 * node.path.count(QLatin1Char(',')), QLatin1Char(' ')) + node.item.name +
                         mark(row);
        }
        return lines;
    }

private:
    MacroDocument m_document;
    MacroItemTree m_tree;
};
