/*
 * Parses XML property lists into a Value tree using QXmlStreamReader, as a reference reading.
 * readValue and readChildren recurse into each other, and either one stops at the first error
 * through the reader's raised error. count walks the macro tree under the root's "submenu" array.
 * dump renders a tree as text for failure messages.
 */
#include "support/PlistReference.h"

#include <QFile>
#include <QXmlStreamReader>

namespace
{

using Value = PlistReference::Value;
using Type = PlistReference::Type;

// The forward declaration is needed because readValue and readChildren call each other.
bool readValue(QXmlStreamReader& xml, Value& out);

// A key waits in pendingKey until the next value arrives. Two keys in a row keep only the second,
// and in an array a <key> element reaches readValue and fails as an unknown element.
bool readChildren(QXmlStreamReader& xml, Value& out)
{
    QString pendingKey;
    bool haveKey = false;
    // readNextStartElement returns false at the container's end tag or on an error, so this loop
    // ends at </dict> or </array>.
    while (xml.readNextStartElement()) {
        if (out.type == Type::Dict && xml.name() == QLatin1String("key")) {
            pendingKey = xml.readElementText();
            haveKey = true;
            continue;
        }
        Value child;
        if (!readValue(xml, child))
            return false;
        if (out.type == Type::Dict) {
            if (!haveKey) {
                xml.raiseError(QStringLiteral("dict value without key"));
                return false;
            }
            out.pairs.append({pendingKey, child});
            haveKey = false;
        } else {
            out.items.append(child);
        }
    }
    // Errors raised deeper down, or by the reader itself, surface here as a false result.
    return !xml.hasError();
}

bool readValue(QXmlStreamReader& xml, Value& out)
{
    const auto name = xml.name();
    if (name == QLatin1String("dict") || name == QLatin1String("array")) {
        out.type = name == QLatin1String("dict") ? Type::Dict : Type::Array;
        return readChildren(xml, out);
    }
    if (name == QLatin1String("true") || name == QLatin1String("false")) {
        out.type = name == QLatin1String("true") ? Type::True : Type::False;
        // true and false carry no text, so the element is skipped past its end tag.
        xml.skipCurrentElement();
        return true;
    }
    static const QList<QPair<QString, Type>> scalars = {
        {QStringLiteral("string"), Type::String}, {QStringLiteral("integer"), Type::Integer},
        {QStringLiteral("real"), Type::Real},     {QStringLiteral("date"), Type::Date},
        {QStringLiteral("data"), Type::Data},
    };
    for (const auto& scalar : scalars) {
        if (name == scalar.first) {
            out.type = scalar.second;
            // readElementText raises an error when a scalar element has child elements, so such a
            // scalar fails here.
            out.text = xml.readElementText();
            return !xml.hasError();
        }
    }
    xml.raiseError(QStringLiteral("unknown element <%1>").arg(name.toString()));
    return false;
}

// An item with a submenu counts as an item and as a submenu, and its children are counted by
// recursion. Only items without a submenu can count as separators.
void countItems(const Value& array, PlistReference::Counts& counts)
{
    for (const Value& item : array.items) {
        ++counts.items;
        // A non-dict array element has no pairs, so find returns nullptr and the element counts
        // only as an item.
        const Value* submenu = item.find(QStringLiteral("submenu"));
        if (submenu) {
            ++counts.submenus;
            countItems(*submenu, counts);
            continue;
        }
        const Value* name = item.find(QStringLiteral("name"));
        if (name && name->text.compare(QLatin1String("Separator"), Qt::CaseInsensitive) == 0)
            ++counts.separators;
    }
}

} // namespace

// The search is linear, and with duplicate keys the first pair in file order wins.
const Value* PlistReference::Value::find(const QString& key) const
{
    for (const auto& pair : pairs) {
        if (pair.first == key)
            return &pair.second;
    }
    return nullptr;
}

bool PlistReference::Value::operator==(const Value& other) const
{
    // Every field is compared whatever the type, which works because the unused fields stay empty.
    return type == other.type && text == other.text && items == other.items && pairs == other.pairs;
}

std::optional<Value> PlistReference::read(const QString& path, QString* error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = file.errorString();
        return std::nullopt;
    }
    return parse(file.readAll(), error);
}

std::optional<Value> PlistReference::parse(const QByteArray& text, QString* error)
{
    QXmlStreamReader xml(text);
    Value root;
    // The document must be a plist element holding one value. The rest of the input is read
    // afterwards so that malformed trailing content still raises an error.
    if (xml.readNextStartElement() && xml.name() == QLatin1String("plist") && xml.readNextStartElement() &&
        readValue(xml, root)) {
        while (!xml.atEnd())
            xml.readNext();
    }
    if (xml.hasError() || xml.tokenType() == QXmlStreamReader::Invalid) {
        if (error)
            *error = xml.errorString();
        return std::nullopt;
    }
    return root;
}

// topLevel is the size of the top array alone, while items counts every depth. A root without
// "submenu" gives all zeros.
PlistReference::Counts PlistReference::count(const Value& root)
{
    Counts counts;
    const Value* top = root.find(QStringLiteral("submenu"));
    if (top) {
        counts.topLevel = top->items.size();
        countItems(*top, counts);
    }
    return counts;
}

QString PlistReference::dump(const Value& value, int depth)
{
    const QString indent(depth * 2, QLatin1Char(' '));
    switch (value.type) {
    // Keys are indented one level below their dict and their values two levels. Array items are
    // indented one level.
    case Type::Dict: {
        QString out = indent + QStringLiteral("dict\n");
        for (const auto& pair : value.pairs)
            out += indent + QStringLiteral("  key ") + pair.first + QLatin1Char('\n') +
                   dump(pair.second, depth + 2);
        return out;
    }
    case Type::Array: {
        QString out = indent + QStringLiteral("array\n");
        for (const Value& item : value.items)
            out += dump(item, depth + 1);
        return out;
    }
    default:
        // The scalar's type is printed as its enum number. Example: a String holding "x" at depth
        // 0 prints "scalar 0: x".
        return indent + QStringLiteral("scalar %1: %2\n").arg(int(value.type)).arg(value.text);
    }
}

// An item without a name adds an empty string, which keeps each name at its item's position.
QStringList PlistReference::topLevelNames(const QString& path)
{
    QStringList names;
    const std::optional<Value> root = read(path);
    const Value* items = root ? root->find(QStringLiteral("submenu")) : nullptr;
    if (!items)
        return {QStringLiteral("(no macro file)")};
    for (const Value& item : items->items) {
        const Value* name = item.find(QStringLiteral("name"));
        names << (name ? name->text : QString());
    }
    return names;
}
