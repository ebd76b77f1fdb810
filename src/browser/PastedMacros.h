#pragma once

#include <QString>
#include <QStringList>

class QMimeData;

// The macros a paste brings from the clipboard. Whether it may bring any is judged from the formats the
// clipboard offers, which costs nothing whatever it holds; its data is read and parsed only when pasted,
// and refused past the limits below, so that a huge clipboard can neither freeze the window nor swell a
// file.
class PastedMacros
{
public:
    // The most a paste takes, in bytes of the macros' text as UTF-8 (10 MB).
    static constexpr qint64 maxBytes = 10'000'000;
    // The longest name an added item may have, in characters.
    static constexpr int maxNameLength = 1000;

    struct Read {
        QStringList fragments; // the XML fragments of the items, in order
        QString refusal;       // why nothing is to be added, word for word; empty when the items may be
    };

    // True when data offers a format a paste takes (the rows' own payloads, or text); none of its data is
    // read.
    static bool offered(const QMimeData* data);
    // The items data holds, read now from one format, the rows' own payloads before text; a refusal and no
    // items when their text is larger than maxBytes or an item's name is longer than maxNameLength.
    static Read read(const QMimeData* data);
    // Why fragments may not be added (an item, or one inside a submenu, named with more than maxNameLength
    // characters); empty when they may.
    static QString refusalOf(const QStringList& fragments);
    // What a clipboard of bytes (more than maxBytes) is told: its size in MB, rounded, but never shown as
    // the limit or less.
    static QString tooLarge(qint64 bytes);
};
