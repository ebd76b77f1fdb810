#pragma once

#include <QString>

#include <optional>

// The text a dragged row carries between browsers: "XMLplist", the item's name and its submenu flag, each
// line ending in a carriage return, then the item's XML fragment.
class DragPayload
{
public:
    // The fragment of a dropped text, or nullopt when the text does not have the payload's form. Only the
    // first line is checked ("XMLplist", any letter case); the name and flag lines are skipped unread.
    static std::optional<QString> fragmentOf(const QString& text);
};
