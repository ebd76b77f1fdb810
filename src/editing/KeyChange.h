#pragma once

#include <QString>

// What saving an item does to its "key" pair, the macro's shortcut: nothing, set the pair's text, add the
// pair, or remove it.
struct KeyChange {
    enum class Kind { Keep, Set, Add, Remove };
    Kind kind = Kind::Keep;
    QString stored; // the new "key" text, for Set and Add

    // The change that takes an item's "key" text from was to now, hasKey telling whether the item holds the
    // pair at all: Keep when both mean the same shortcut, Remove when now is blank, else Set or Add.
    static KeyChange between(bool hasKey, const QString& was, const QString& now);
};
