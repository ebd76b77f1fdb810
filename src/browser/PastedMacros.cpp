#include "browser/PastedMacros.h"

#include "browser/DragMimeData.h"
#include "browser/DragPayload.h"
#include "model/MacroDocument.h"
#include "model/MacroItem.h"

#include <QLocale>
#include <QMimeData>

#include <algorithm>
#include <cmath>
#include <string_view>

namespace
{

const QLocale english(QLocale::English, QLocale::UnitedStates);

// The length in characters of the longest name among the dicts below root; walked without recursion, so
// that no nesting is too deep for it.
qsizetype longestName(pugi::xml_node root)
{
    qsizetype longest = 0;
    pugi::xml_node node = root.first_child();
    while (node) {
        if (node.type() == pugi::node_element && std::string_view(node.name()) == "dict")
            longest = std::max(longest, MacroItem(node).name.toUcs4().size());
        if (node.first_child()) {
            node = node.first_child();
            continue;
        }
        while (node && node != root && !node.next_sibling())
            node = node.parent();
        node = node && node != root ? node.next_sibling() : pugi::xml_node();
    }
    return longest;
}

} // namespace

bool PastedMacros::offered(const QMimeData* data)
{
    return data && (data->hasFormat(DragMimeData::payloadMimeType) || data->hasText());
}

PastedMacros::Read PastedMacros::read(const QMimeData* data)
{
    if (!offered(data))
        return {};
    // Measured as the UTF-8 text the macros are, whatever form the clipboard holds them in.
    QStringList payloads;
    qint64 bytes = 0;
    if (data->hasFormat(DragMimeData::payloadMimeType)) {
        payloads = DragMimeData::payloadsIn(data->data(DragMimeData::payloadMimeType));
        for (const QString& payload : std::as_const(payloads))
            bytes += payload.toUtf8().size();
    } else {
        payloads << data->text();
        bytes = payloads.first().toUtf8().size();
    }
    if (bytes > maxBytes)
        return {{}, tooLarge(bytes)};
    Read read;
    for (const QString& payload : std::as_const(payloads)) {
        if (const std::optional<QString> fragment = DragPayload::fragmentOf(payload))
            read.fragments << *fragment;
    }
    read.refusal = refusalOf(read.fragments);
    if (!read.refusal.isEmpty())
        read.fragments.clear();
    return read;
}

QString PastedMacros::refusalOf(const QStringList& fragments)
{
    for (const QString& fragment : fragments) {
        MacroDocument document;
        // A fragment that does not parse is refused, with its reason, where it is added.
        if (!document.loadText(fragment))
            continue;
        const qsizetype longest = longestName(document.document());
        if (longest > maxNameLength)
            return QStringLiteral("A macro\u2019s name has %1 characters; Branwick takes names of at most %2 "
                                  "characters. Nothing was added.")
                .arg(english.toString(qint64(longest)), english.toString(maxNameLength));
    }
    return {};
}

QString PastedMacros::tooLarge(qint64 bytes)
{
    const double megabytes = double(bytes) / 1e6;
    const double limit = double(maxBytes) / 1e6;
    // Just past the limit, a whole number would read as the limit itself.
    const QString size = std::round(megabytes) > limit
                             ? english.toString(qint64(std::round(megabytes)))
                             : english.toString(std::ceil(megabytes * 10) / 10, 'f', 1);
    return QStringLiteral("The clipboard holds %1 MB; Branwick pastes at most %2 MB of macros.")
        .arg(size, english.toString(qint64(limit)));
}
