/*
 * Collects plister commands as string lists, each starting with a verb ("insert", "set" or
 * "remove") and naming m_file before the target path. insert and insertEmptySubmenu first add a
 * dict through newDict and then fill it; fill recurses over a MacroItemTree's children, so one
 * call turns a whole subtree into an ordered run of commands. Each later command names a path that
 * an earlier one created, so the list must run in order. Commands only accumulate until
 * takeCommands() empties the list.
 */
#include "browser/ItemInsertCommands.h"

#include "browser/TreeRow.h"

#include <algorithm>

namespace
{

const QString insertVerb = QStringLiteral("insert");
const QString stringType = QStringLiteral("string");

} // namespace

QString ItemInsertCommands::arrayPath(const QString& folder)
{
    // The top level is the array at "/submenu"; a folder row's array is its tool path plus
    // "/submenu".
    return folder.isEmpty() ? QStringLiteral("/submenu")
                            : TreeRow::toolPath(folder) + QStringLiteral("/submenu");
}

QString ItemInsertCommands::newDict(const QString& array, int index, int size)
{
    // The empty key appends: plister then need not count a long array to find its end.
    m_commands.append({insertVerb, index >= size ? QString() : QString::number(index), QStringLiteral("dict"),
                       m_file, array});
    // The returned path is where the dict lands: index 1 of size 3 inserts at key "1" and gives
    // "array/1", while index 7 of size 3 appends and gives "array/3".
    return array + QLatin1Char('/') + QString::number(std::min(index, size));
}

void ItemInsertCommands::addString(const QString& key, const QString& value, const QString& dict)
{
    m_commands.append({insertVerb, key, stringType, value, m_file, dict});
}

void ItemInsertCommands::insert(const MacroItemTree& tree, int node, const QString& folder, int index,
                                int size)
{
    fill(tree, node, newDict(arrayPath(folder), index, size));
}

void ItemInsertCommands::insertEmptySubmenu(const QString& name, const QString& folder, int index, int size)
{
    const QString dict = newDict(arrayPath(folder), index, size);
    addString(QStringLiteral("name"), name, dict);
    m_commands.append({insertVerb, QStringLiteral("submenu"), QStringLiteral("array"), m_file, dict});
}

void ItemInsertCommands::setContent(const QString& rowPath, const QString& content)
{
    m_commands.append({QStringLiteral("set"), stringType, content, m_file,
                       TreeRow::toolPath(rowPath) + QStringLiteral("/content")});
}

void ItemInsertCommands::setShortcut(const QString& rowPath, bool hasKey, const QString& stored)
{
    const QString item = TreeRow::toolPath(rowPath);
    // A blank or whitespace-only shortcut removes the "key" pair whatever hasKey says.
    if (stored.trimmed().isEmpty())
        m_commands.append({QStringLiteral("remove"), m_file, item + QStringLiteral("/key")});
    else if (hasKey)
        m_commands.append({QStringLiteral("set"), stringType, stored, m_file, item + QStringLiteral("/key")});
    else
        addString(QStringLiteral("key"), stored, item);
}

void ItemInsertCommands::fill(const MacroItemTree& tree, int node, const QString& dict)
{
    const MacroItem& item = tree.node(node).item;
    addString(QStringLiteral("name"), item.name, dict);
    if (item.isFolder) {
        m_commands.append({insertVerb, QStringLiteral("submenu"), QStringLiteral("array"), m_file, dict});
        const QString array = dict + QStringLiteral("/submenu");
        int count = 0;
        for (int child : tree.children(node)) {
            // Index and size are both count, so each child is appended and its dict path is
            // "array/0", "array/1" and so on. This holds only because each child's fill finishes
            // before the next dict is added.
            fill(tree, child, newDict(array, count, count));
            ++count;
        }
        return;
    }
    // A separator is its name alone, as TeXShop writes it.
    if (item.isSeparator())
        return;
    addString(QStringLiteral("content"), item.content, dict);
    // As the drag payload does, a blank shortcut is no shortcut.
    if (!item.shortcut.trimmed().isEmpty())
        addString(QStringLiteral("key"), item.shortcut, dict);
}
