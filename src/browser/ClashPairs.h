#pragma once

#include <QHash>
#include <QString>

#include <pugixml.hpp>

// The pairs of macros of one file that share a shortcut, named by their menu paths, so that a change can
// tell which pairs it made.
class ClashPairs
{
public:
    ClashPairs() = default;
    // The pairs of the file whose top level is array (a null node has none).
    static ClashPairs of(pugi::xml_node array);

    // What the pairs of this that before lacks say, one sentence each: "“Footnote” and “Tables › Note”
    // now have the same shortcut, ⇧⌘F.", or for two of one name "Footnote (top level) and Footnote (in
    // Tables) now have …"; empty when there are none. Pairs are told apart by the two names
    // and the shortcut, so that a copy beside a pair that clashed already is still told.
    QString noticeOfNew(const ClashPairs& before) const;

private:
    QHash<QString, int> m_pairs; // the sentence telling each pair, and how many pairs it tells of
};
