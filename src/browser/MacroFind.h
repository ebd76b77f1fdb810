#pragma once

#include "browser/MacroItemTree.h"
#include "browser/ViewRows.h"

#include <QList>
#include <QString>

// Find over one tree: the items whose name or content contains a text, ignoring letter case and accents,
// with the submenus on their paths open. Every name and content is folded once, when made, so that each
// keystroke only searches.
class MacroFind
{
public:
    struct Result {
        bool active = false;        // false for an empty text: nothing is filtered
        QList<ViewRows::Show> show; // per node
        QList<ViewRows::Row> rows;  // the rows to show, in list order
        int macrosFound = 0;        // macros that match or lie in a submenu whose own text matches
        int macros = 0;             // every macro of the tree
    };

    // Folds the names and contents of tree, which must outlive this object.
    explicit MacroFind(const MacroItemTree& tree);

    // The view for text: an item shows when it matches or an item below it does; a submenu with a match
    // below it shows open, one that matches only by its own name or content shows closed. Separators never
    // match. An empty text shows every top-level item closed and counts every macro.
    Result apply(const QString& text) const;
    // True when node i's own name or content contains text.
    bool matches(int i, const QString& text) const;

    // text decomposed (compatibility forms too), without combining marks, case folded, with ß, ø, ł, đ, æ
    // and œ written as ss, o, l, d, ae and oe: the form in which find compares texts.
    static QString fold(const QString& text);
    // The count a tree shows: "12 of 111 macros".
    static QString countText(int found, int total);

private:
    const MacroItemTree& m_tree;
    QList<QString> m_folded; // per node: name, a NUL, content (no search text holds a NUL)
};
