#include "model/MacroWriter.h"

#include "model/MacroItem.h"

#include <string>
#include <vector>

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

// The array with all its descendants as XML text, with no layout added. CDATA sections are written as
// escaped text: a dropped item may hold none, and a text that a CDATA section splits in parts is written
// whole, as every reader but pugixml sees it.
QString arrayText(pugi::xml_node array)
{
    if (!array)
        return {};
    pugi::xml_document copy;
    const pugi::xml_node top = copy.append_copy(array);
    std::vector<pugi::xml_node> todo{top};
    while (!todo.empty()) {
        pugi::xml_node element = todo.back();
        todo.pop_back();
        for (pugi::xml_node child = element.first_child(); child;) {
            const pugi::xml_node next = child.next_sibling();
            if (child.type() == pugi::node_cdata) {
                element.insert_child_before(pugi::node_pcdata, child).set_value(child.value());
                element.remove_child(child);
            } else if (child.type() == pugi::node_element) {
                todo.push_back(child);
            }
            child = next;
        }
    }
    StringWriter writer;
    top.print(writer, "", pugi::format_raw, pugi::encoding_utf8);
    // pugixml writes a carriage return in text as it is, and a reader would turn it into a line feed.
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
