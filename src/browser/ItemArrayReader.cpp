#include "browser/ItemArrayReader.h"

#include "browser/TreeRows.h"

namespace
{

// How many malformed items one message lists; a file with hundreds still gives one readable box.
constexpr int listedProblems = 10;

// The one message for count malformed items of fileName, the first of them listed as lines.
QString malformedItemsMessage(const QString& fileName, int count, const QStringList& listed)
{
    QString text =
        count == 1
            ? QStringLiteral("1 item in %1 is malformed; its row shows what could be read:").arg(fileName)
            : QStringLiteral("%1 items in %2 are malformed; their rows show what could be read:")
                  .arg(count)
                  .arg(fileName);
    for (const QString& line : listed)
        text += QLatin1Char('\n') + line;
    if (count > listed.size())
        text += QStringLiteral("\nand %1 more.").arg(count - listed.size());
    return text;
}

} // namespace

ItemArrayReader::Items ItemArrayReader::read(pugi::xml_node array, const QString& parentPath,
                                             const QString& fileName)
{
    Items read;
    int malformed = 0;
    QStringList listed;
    for (pugi::xml_node child = array.first_child(); child; child = child.next_sibling()) {
        if (child.type() != pugi::node_element)
            continue;
        MacroItem item(child);
        if (!item.message.isEmpty() && ++malformed <= listedProblems)
            listed << QStringLiteral("Item ") + TreeRows::childPath(parentPath, int(read.items.size())) +
                          QStringLiteral(": ") + item.message;
        read.items.append(std::move(item));
    }
    if (malformed > 0)
        read.problem = malformedItemsMessage(fileName, malformed, listed);
    return read;
}
