#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

class QMimeData;

// What a drag of macro rows carries: the drag payloads of the rows, the same as plain text for other
// programs, and the name of the tree it started in, so that a drop can tell a tree's own rows from
// copies.
class DragMimeData
{
public:
    // MIME type of the payloads of the dragged rows, one text each.
    static const QString payloadMimeType;

    // A name for a tree of this process that no other tree or process shares.
    static QByteArray newOrigin();
    // The data of a drag of payloads from the tree named origin.
    static QMimeData* make(const QStringList& payloads, const QByteArray& origin);
    // What Copy puts on the clipboard: the payloads in the drag's own format, so that pasting them is
    // dropping them, and as plain text the items' XML fragments one after another, for other programs.
    static QMimeData* forClipboard(const QStringList& payloads, const QStringList& fragments);
    // The payloads in bytes of the payload format; none when they do not read as such.
    static QStringList payloadsIn(const QByteArray& bytes);
    // The payloads data carries: those of a tree's drag, else its plain text as one payload.
    static QStringList payloadsOf(const QMimeData* data);
    // The XML fragments of the payloads data carries that have the payload's form, in order; none for no
    // data (an empty clipboard).
    static QStringList fragmentsOf(const QMimeData* data);
    // True when data is a drag from the tree named origin.
    static bool comesFrom(const QMimeData* data, const QByteArray& origin);
};
