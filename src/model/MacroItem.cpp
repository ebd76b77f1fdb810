#include "model/MacroItem.h"

#include <QByteArray>

#include <cstring>

namespace
{

// The element name without a namespace prefix.
const char* localName(pugi::xml_node node)
{
    const char* name = node.name();
    const char* colon = std::strrchr(name, ':');
    return colon ? colon + 1 : name;
}

bool same(const QString& text, const char* expected)
{
    return text.compare(QLatin1String(expected), Qt::CaseInsensitive) == 0;
}

// Compares UTF-8 text with an ASCII word ignoring letter case, without making a QString for
// the common all-ASCII case (this runs for every pair of every row the browsers show).
bool same(const char* text, const char* expected)
{
    for (const char* p = text; *p; ++p) {
        if (static_cast<unsigned char>(*p) >= 0x80)
            return same(QString::fromUtf8(text), expected);
    }
    return qstricmp(text, expected) == 0;
}

// The text of node's first child; empty when it has none.
QString firstChildText(pugi::xml_node node)
{
    return QString::fromUtf8(MacroItem::firstText(node));
}

} // namespace

const char* MacroItem::firstText(pugi::xml_node element)
{
    const char* kept = element.value();
    return *kept ? kept : element.first_child().value();
}

MacroItem::MacroItem(pugi::xml_node dict)
{
    // Text the parser kept in the dict itself stands where it was: first, where no key may be.
    const bool textFirst = *dict.value();
    int n = textFirst ? 1 : 0;
    for (pugi::xml_node child = dict.first_child(); child; child = child.next_sibling())
        ++n;
    const int count = n / 2;
    if (count > 0 && textFirst) {
        message = QStringLiteral("Expected <key>..</key>, got <>..</>");
        return;
    }

    pugi::xml_node k = dict.first_child();
    for (int i = 0; i < count; ++i) {
        const char* kName = localName(k);
        if (!same(kName, "key")) {
            const QString shown = QString::fromUtf8(kName);
            message = QStringLiteral("Expected <key>..</key>, got <") + shown + QStringLiteral(">..</") +
                      shown + QStringLiteral(">");
            return;
        }
        const char* t = firstText(k);
        const pugi::xml_node v = k.next_sibling();
        if (same(t, "submenu")) {
            isFolder = true;
            submenu = v;
        } else {
            // Any later pair undoes the submenu mark: a submenu's pair must come last.
            isFolder = false;
            const char* vName = localName(v);
            if (!same(vName, "string")) {
                message = QStringLiteral("Unexpected value following <key>..</key>: <") +
                          QString::fromUtf8(vName) + QStringLiteral(">");
                return;
            }
            const QString value = firstChildText(v);
            if (same(t, "name")) {
                name = value;
            } else if (same(t, "key")) {
                shortcut = value;
                hasKey = true;
            } else if (same(t, "content")) {
                content = value;
            } else {
                message = QStringLiteral("Unrecognized key: ") + QString::fromUtf8(t);
                return;
            }
        }
        k = v.next_sibling();
    }
}

bool MacroItem::isSeparator() const
{
    return !isFolder && same(name, "Separator");
}
