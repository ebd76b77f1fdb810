/*
 * Packs macro payloads for drags and for the clipboard: the list is streamed into a private MIME
 * type, with a plain-text copy for other programs. Drags also carry an origin tag, so a drop can
 * tell whether it came from the same tree. Reading prefers the private type and falls back to the
 * plain text as a single payload.
 */
#include "browser/DragMimeData.h"

#include "browser/DragPayload.h"

#include <QCoreApplication>
#include <QDataStream>
#include <QIODevice>
#include <QMimeData>

const QString DragMimeData::payloadMimeType = QStringLiteral("application/x-branwick-macro-payloads");

namespace
{

const QString originMimeType = QStringLiteral("application/x-branwick-drag-origin");

} // namespace

QByteArray DragMimeData::newOrigin()
{
    // Counts per process, and the pid prefix keeps tags apart across running copies; for example,
    // 4121/2 for the second tree.
    static int trees = 0;
    return QByteArray::number(QCoreApplication::applicationPid()) + '/' + QByteArray::number(++trees);
}

namespace
{

QByteArray streamed(const QStringList& payloads)
{
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    stream << payloads;
    return bytes;
}

} // namespace

QMimeData* DragMimeData::make(const QStringList& payloads, const QByteArray& origin)
{
    auto* data = new QMimeData;
    data->setData(payloadMimeType, streamed(payloads));
    data->setData(originMimeType, origin);
    data->setText(payloads.join(QLatin1Char('\n')));
    return data;
}

QMimeData* DragMimeData::forClipboard(const QStringList& payloads, const QStringList& fragments)
{
    // No origin: a paste copies, on either side.
    auto* data = new QMimeData;
    data->setData(payloadMimeType, streamed(payloads));
    QString text;
    for (const QString& fragment : fragments)
        text += fragment.endsWith(QLatin1Char('\n')) ? fragment : fragment + QLatin1Char('\n');
    data->setText(text);
    return data;
}

QStringList DragMimeData::fragmentsOf(const QMimeData* data)
{
    QStringList fragments;
    if (!data)
        return fragments;
    for (const QString& text : payloadsOf(data)) {
        if (const std::optional<QString> fragment = DragPayload::fragmentOf(text))
            fragments << *fragment;
    }
    return fragments;
}

QStringList DragMimeData::payloadsOf(const QMimeData* data)
{
    // data must not be null here; fragmentsOf checks this before calling.
    if (data->hasFormat(payloadMimeType))
        return payloadsIn(data->data(payloadMimeType));
    if (data->hasText())
        return {data->text()};
    return {};
}

QStringList DragMimeData::payloadsIn(const QByteArray& bytes)
{
    QStringList payloads;
    QDataStream stream(bytes);
    stream >> payloads;
    // A truncated or foreign stream yields no payloads rather than a partial list.
    return stream.status() == QDataStream::Ok ? payloads : QStringList();
}

bool DragMimeData::comesFrom(const QMimeData* data, const QByteArray& origin)
{
    // Data without the origin type gives an empty array, which never equals a tag from newOrigin.
    return data->data(originMimeType) == origin;
}
