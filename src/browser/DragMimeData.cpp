#include "browser/DragMimeData.h"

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
    static int trees = 0;
    return QByteArray::number(QCoreApplication::applicationPid()) + '/' + QByteArray::number(++trees);
}

QMimeData* DragMimeData::make(const QStringList& payloads, const QByteArray& origin)
{
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    stream << payloads;
    auto* data = new QMimeData;
    data->setData(payloadMimeType, bytes);
    data->setData(originMimeType, origin);
    data->setText(payloads.join(QLatin1Char('\n')));
    return data;
}

QStringList DragMimeData::payloadsOf(const QMimeData* data)
{
    if (data->hasFormat(payloadMimeType)) {
        QStringList payloads;
        QDataStream stream(data->data(payloadMimeType));
        stream >> payloads;
        return stream.status() == QDataStream::Ok ? payloads : QStringList();
    }
    if (data->hasText())
        return {data->text()};
    return {};
}

bool DragMimeData::comesFrom(const QMimeData* data, const QByteArray& origin)
{
    return data->data(originMimeType) == origin;
}
