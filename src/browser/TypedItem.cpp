#include "browser/TypedItem.h"

namespace
{

// The node with row path in items, -1 when none has it.
int nodeAt(const MacroItemTree& items, const QString& path)
{
    for (int i = 0; i < items.size(); ++i) {
        if (items.node(i).path == path)
            return i;
    }
    return -1;
}

} // namespace

TypedItem::Look TypedItem::Look::of(const MacroItem& item)
{
    return {item.name, item.content, item.shortcut, item.hasKey, item.isFolder};
}

bool TypedItem::Look::operator==(const Look& other) const
{
    return name == other.name && content == other.content && shortcut == other.shortcut &&
           hasKey == other.hasKey && isFolder == other.isFolder;
}

TypedItem::TypedItem(const MacroItem& shown, const QString& path, const MacroFileState& state)
    : m_state(state), m_path(path), m_look(Look::of(shown))
{
}

TypedItem TypedItem::in(const MacroItemTree& items, const QString& path, const MacroFileState& state)
{
    const int at = nodeAt(items, path);
    if (at < 0)
        return {};
    TypedItem typed(items.node(at).item, path, state);
    typed.m_hasSurroundings = true;
    int alike = 0;
    for (int i = 0; i < items.size(); ++i)
        alike += Look::of(items.node(i).item) == typed.m_look ? 1 : 0;
    typed.m_unique = alike == 1;
    typed.m_submenus = items.namePath(at);
    typed.m_submenus.removeLast();
    const QList<int> siblings = items.children(items.node(at).parent);
    for (int i : siblings)
        typed.m_siblings << Look::of(items.node(i).item);
    typed.m_index = int(siblings.indexOf(at));
    return typed;
}

bool TypedItem::sameSurroundings(const MacroItemTree& items, int at) const
{
    QStringList submenus = items.namePath(at);
    submenus.removeLast();
    if (submenus != m_submenus)
        return false;
    const QList<int> siblings = items.children(items.node(at).parent);
    if (siblings.size() != m_siblings.size() || siblings.indexOf(at) != m_index)
        return false;
    for (int k = 0; k < siblings.size(); ++k) {
        if (k != m_index && !(Look::of(items.node(siblings.at(k)).item) == m_siblings.at(k)))
            return false;
    }
    return true;
}

TypedItem::Finding TypedItem::findIn(const MacroItemTree& items, const MacroFileState& state) const
{
    const int at = nodeAt(items, m_path);
    const auto found = [&items](Place place, int i) {
        return Finding{place, items.node(i).path, items.node(i).item};
    };
    // The same bytes hold the same item at the same place.
    if (state == m_state)
        return at >= 0 ? found(Place::Found, at) : Finding{};
    QList<int> alike;
    for (int i = 0; i < items.size(); ++i) {
        if (Look::of(items.node(i).item) == m_look)
            alike << i;
    }
    // An item that was the only one of its look, and still is, is the same item wherever it went.
    if (m_unique && alike.size() == 1)
        return found(Place::Found, alike.first());
    // Everything around its place as it was: what stands there is the item, changed or not.
    if (m_hasSurroundings && at >= 0 && sameSurroundings(items, at))
        return found(Look::of(items.node(at).item) == m_look ? Place::Found : Place::Changed, at);
    return Finding{alike.isEmpty() ? Place::Gone : Place::Unsure, {}, {}};
}
