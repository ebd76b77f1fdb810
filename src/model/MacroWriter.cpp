#include "model/MacroWriter.h"

#include "model/MacroItem.h"

#include <string>

namespace
{

const QChar cr(13);
const QChar lf(10);

class StringWriter : public pugi::xml_writer
{
public:
    void write(const void* data, size_t size) override { text.append(static_cast<const char*>(data), size); }
    std::string text;
};

// The array with all its descendants as XML text, with no layout added.
QString arrayText(pugi::xml_node array)
{
    if (!array)
        return {};
    StringWriter writer;
    array.print(writer, "", pugi::format_raw, pugi::encoding_utf8);
    // pugixml writes a carriage return in text as it is, and a reader would turn it into a line feed. Parsed
    // CDATA never holds one (line ends are normalised there), so every raw one in the output is text.
    return QString::fromUtf8(writer.text.data(), qsizetype(writer.text.size()))
        .replace(cr, QStringLiteral("&#13;"));
}

} // namespace

QString MacroWriter::payloadOf(const MacroItem& item)
{
    QString name = item.name;
    name.remove(cr);
    return QStringLiteral("XMLplist") + cr + name + cr +
           (item.isFolder ? QStringLiteral("1") : QStringLiteral("0")) + cr + fragment(item);
}

QString MacroWriter::fragment(const MacroItem& item)
{
    QString out = QStringLiteral("<dict><key>name</key><string>") + escape(item.name);
    if (item.isFolder)
        return out + QStringLiteral("</string><key>submenu</key>") + lf + arrayText(item.submenu) +
               QStringLiteral("</dict>") + lf;
    out += QStringLiteral("</string><key>content</key><string>") + escape(item.content) +
           QStringLiteral("</string>");
    if (!item.shortcut.trimmed().isEmpty())
        out += QStringLiteral("<key>key</key><string>") + escape(item.shortcut) + QStringLiteral("</string>");
    return out + lf + QStringLiteral("</dict>");
}

QString MacroWriter::escape(const QString& text)
{
    QString out = text;
    out.replace(QLatin1Char('&'), QStringLiteral("&amp;"));
    out.replace(QLatin1Char('>'), QStringLiteral("&gt;"));
    out.replace(QLatin1Char('<'), QStringLiteral("&lt;"));
    out.replace(cr, QStringLiteral("&#13;"));
    return out;
}
