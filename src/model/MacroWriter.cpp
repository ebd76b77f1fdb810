#include "model/MacroWriter.h"

#include "model/MenuItemClass.h"

#include <cstring>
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

// pugixml writes a carriage return inside CDATA as it is, and a reader turns it into a line feed; as plain
// text it can be written as a character reference instead.
void cdataWithCrToText(pugi::xml_node node)
{
    for (pugi::xml_node child = node.first_child(); child;) {
        const pugi::xml_node next = child.next_sibling();
        if (child.type() == pugi::node_cdata && std::strchr(child.value(), '\r')) {
            node.insert_child_before(pugi::node_pcdata, child).set_value(child.value());
            node.remove_child(child);
        } else {
            cdataWithCrToText(child);
        }
        child = next;
    }
}

// The array with all its descendants as XML text, with no layout added.
QString arrayText(pugi::xml_node array)
{
    if (!array)
        return {};
    pugi::xml_document scratch;
    const pugi::xml_node copy = scratch.append_copy(array);
    cdataWithCrToText(copy);
    StringWriter writer;
    copy.print(writer, "", pugi::format_raw, pugi::encoding_utf8);
    // pugixml leaves carriage returns in text raw; only their references survive a reader.
    return QString::fromUtf8(writer.text.data(), qsizetype(writer.text.size()))
        .replace(cr, QStringLiteral("&#13;"));
}

} // namespace

QString MacroWriter::MItoString(const MenuItemClass& item)
{
    QString name = item.name;
    name.remove(cr);
    return QStringLiteral("XMLplist") + cr + name + cr +
           (item.isFolder ? QStringLiteral("1") : QStringLiteral("0")) + cr + fragment(item);
}

QString MacroWriter::fragment(const MenuItemClass& item)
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
