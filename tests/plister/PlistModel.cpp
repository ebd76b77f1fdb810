/*
 * Test helpers built around an in-memory plist value. They build random menu trees of dicts with
 * name, submenu, content and key entries, and a writer serializes such a tree as XML with random
 * indentation, key order, empty-element forms and CDATA. Items are addressed by Path, a list of
 * submenu indices from the root, or by a slash-separated tool path. items lists them depth-first
 * with each parent before its children, and item and at follow a path back to a value. readTree
 * and at report problems as non-fatal test failures and return an empty value instead of stopping.
 */
#include "PlistModel.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace
{

using Value = PlistModel::Value;
using Type = PlistReference::Type;

// Declared ahead because randomItem and randomItems call each other.
Value randomItems(std::mt19937& random, int depth);

// kind is uniform over 0 to 9. 0 gives a separator with a name only; 1 and 2 give a submenu while
// depth < 3 and otherwise fall through to a content item; 3 adds a key. So one item in ten is a
// separator.
Value randomItem(std::mt19937& random, int depth)
{
    Value item = PlistModel::container(Type::Dict);
    const int kind = std::uniform_int_distribution<int>(0, 9)(random);
    if (kind == 0) {
        PlistModel::setKey(item, "name", PlistModel::string("Separator"));
        return item;
    }
    // randomText may itself return "Separator" or an empty string, so content items can carry
    // those names too.
    PlistModel::setKey(item, "name", PlistModel::string(PlistModel::randomText(random)));
    if (kind <= 2 && depth < 3) {
        PlistModel::setKey(item, "submenu", randomItems(random, depth + 1));
        return item;
    }
    PlistModel::setKey(item, "content", PlistModel::string(PlistModel::randomText(random)));
    if (kind == 3)
        PlistModel::setKey(item, "key", PlistModel::string("R+ShiftKey"));
    return item;
}

Value randomItems(std::mt19937& random, int depth)
{
    Value array = PlistModel::container(Type::Array);
    // Up to 8 items at the top level and up to 4 below; zero is possible, so empty submenus occur.
    const int count = std::uniform_int_distribution<int>(0, depth == 0 ? 8 : 4)(random);
    for (int i = 0; i < count; ++i)
        array.items.append(randomItem(random, depth));
    return array;
}

// Works on UTF-8 bytes. Multi-byte sequences pass through unchanged, since none of their bytes is
// '&', '<', '>' or CR. A carriage return becomes a character reference because XML parsers turn
// literal carriage returns into line feeds; for example, "a\r\nb" is written as "a&#13;\nb".
QByteArray escaped(const QString& text)
{
    QByteArray out;
    for (const char c : text.toUtf8()) {
        if (c == '&')
            out += "&amp;";
        else if (c == '<')
            out += "&lt;";
        else if (c == '>')
            out += "&gt;";
        else if (c == '\r')
            out += "&#13;";
        else
            out += c;
    }
    return out;
}

// Appends to m_out. Every choice draws from the caller's engine, so the same seed and tree always
// give the same bytes.
class LayoutWriter
{
public:
    explicit LayoutWriter(std::mt19937& random) : m_random(random) {}

    void value(const Value& value, int depth)
    {
        switch (value.type) {
        case Type::Dict: {
            QList<int> order;
            for (int i = 0; i < value.pairs.size(); ++i)
                order.append(i);
            // Keys are written in shuffled order, so a reader must not depend on it; sortedKeys
            // gives a form that does not.
            std::shuffle(order.begin(), order.end(), m_random);
            open("dict", depth, order.isEmpty());
            for (int i : order) {
                indent(depth + 1);
                m_out += "<key>" + escaped(value.pairs[i].first) + "</key>";
                this->value(value.pairs[i].second, depth + 1);
            }
            close("dict", depth, order.isEmpty());
            return;
        }
        case Type::Array:
            open("array", depth, value.items.isEmpty());
            for (const Value& item : value.items)
                this->value(item, depth + 1);
            close("array", depth, value.items.isEmpty());
            return;
        default:
            indent(depth);
            // A CDATA section keeps its text as written; a carriage return would come back as a line feed.
            if (chance(4) && !value.text.contains("]]>") && !value.text.contains('\r'))
                m_out += "<string><![CDATA[" + value.text.toUtf8() + "]]></string>";
            else if (value.text.isEmpty() && chance(2))
                m_out += "<string/>";
            else
                m_out += "<string>" + escaped(value.text) + "</string>";
        }
    }

    QByteArray m_out;

private:
    // Uniform over 1 to oneIn, so the chance is 1/oneIn; chance(1) is always true.
    bool chance(int oneIn) { return std::uniform_int_distribution<int>(1, oneIn)(m_random) == 1; }

    void indent(int depth)
    {
        // One time in three no whitespace is added and elements run together. Otherwise a newline
        // follows, then depth copies of either a space or a tab.
        if (chance(3))
            return;
        m_out += '\n';
        m_out += QByteArray(depth, chance(2) ? ' ' : '\t');
    }

    void open(const char* name, int depth, bool empty)
    {
        indent(depth);
        // Only an empty container may be written self-closing, half the time.
        if (empty && chance(2))
            m_out += QByteArray("<") + name + "/>";
        else
            m_out += QByteArray("<") + name + ">";
    }

    void close(const char* name, int depth, bool empty)
    {
        // Nothing is appended between open and close for an empty container, so ending in "/>"
        // means open wrote the self-closing form and no closing tag may follow.
        if (empty && m_out.endsWith("/>"))
            return;
        indent(depth);
        m_out += QByteArray("</") + name + ">";
    }

    std::mt19937& m_random;
};

} // namespace

Value PlistModel::string(const QString& text)
{
    Value value;
    value.type = Type::String;
    value.text = text;
    return value;
}

Value PlistModel::container(Type type)
{
    Value value;
    value.type = type;
    return value;
}

void PlistModel::setKey(Value& dict, const QString& key, const Value& value)
{
    // An existing key keeps its position and gets the new value; a new key goes last, so the order
    // of pairs is insertion order.
    if (Value* existing = find(dict, key)) {
        *existing = value;
        return;
    }
    dict.pairs.append({key, value});
}

// Takes a copy and sorts pairs by key at every level, recursing into items and values first. The
// stable sort keeps equal keys in their original order.
Value PlistModel::sortedKeys(Value value)
{
    for (Value& item : value.items)
        item = sortedKeys(item);
    for (auto& pair : value.pairs)
        pair.second = sortedKeys(pair.second);
    std::stable_sort(value.pairs.begin(), value.pairs.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    return value;
}

Value PlistModel::randomTree(std::mt19937& random)
{
    Value root = PlistModel::container(Type::Dict);
    PlistModel::setKey(root, "name", PlistModel::string("ROOT"));
    PlistModel::setKey(root, "submenu", randomItems(random, 0));
    return root;
}

// Wraps the writer's output in an XML declaration, a DOCTYPE and the plist element.
QByteArray PlistModel::randomLayout(const Value& root, std::mt19937& random)
{
    LayoutWriter writer(random);
    writer.value(root, 0);
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
           "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
           "<plist version=\"1.0\">" +
           writer.m_out + "\n</plist>\n";
}

QString PlistModel::randomText(std::mt19937& random)
{
    // The pieces cover XML-special characters, a CDATA terminator, mixed CR and LF, non-ASCII text
    // including a character outside the Basic Multilingual Plane, backslashes, quotes and
    // shell-like text.
    static const QStringList pieces = {"",
                                       " ",
                                       "\t",
                                       "\n",
                                       "Program",
                                       "say \"hi\"",
                                       "C:\\path\\ \\\\",
                                       "$x^2$ ${A}",
                                       "`ls` $(pwd)",
                                       "& &amp; < > ]]>",
                                       "cr\r\nlf\r",
                                       "≠ é 漢字 😀",
                                       "\\begin{itemize}\n\t\\item #INS#",
                                       "'single'",
                                       "#SEL#",
                                       "Separator"};
    QString text;
    // Zero to three pieces, so empty text is common.
    const int count = std::uniform_int_distribution<int>(0, 3)(random);
    for (int i = 0; i < count; ++i)
        text += pieces[std::uniform_int_distribution<int>(0, pieces.size() - 1)(random)];
    return text;
}

QString PlistModel::toolPath(const Path& path)
{
    // For example, {2, 0} gives "/submenu/2/submenu/0", and an empty path gives an empty string.
    QString text;
    for (int index : path)
        text += QStringLiteral("/submenu/") + QString::number(index);
    return text;
}

namespace
{

void collect(Value& dict, PlistModel::Path& path, std::vector<PlistModel::Path>& out)
{
    Value* submenu = PlistModel::find(dict, "submenu");
    if (!submenu || submenu->type != Type::Array)
        return;
    for (int i = 0; i < submenu->items.size(); ++i) {
        // The path is recorded before descending and popped after, so a parent always precedes its
        // children. A value with no submenu array ends the descent.
        path.push_back(i);
        out.push_back(path);
        collect(submenu->items[i], path, out);
        path.pop_back();
    }
}

} // namespace

std::vector<PlistModel::Path> PlistModel::items(const Value& root)
{
    std::vector<Path> out;
    Path path;
    // Copied because collect goes through the non-const find; the copy is discarded once the paths
    // are built. For example, root submenu [A, B with submenu [C]] gives {0}, {1}, {1, 0}.
    Value copy = root;
    collect(copy, path, out);
    return out;
}

Value& PlistModel::item(Value& root, const Path& path)
{
    Value* value = &root;
    // There are no checks at any step, so the path must come from items of the same tree.
    for (int index : path)
        value = &find(*value, "submenu")->items[index];
    return *value;
}

Value* PlistModel::find(Value& dict, const QString& key)
{
    // Linear search returning the first pair with that key.
    for (auto& pair : dict.pairs) {
        if (pair.first == key)
            return &pair.second;
    }
    return nullptr;
}

Value& PlistModel::at(Value& root, const QString& toolPath)
{
    static Value missing;
    Value* value = &root;
    // Empty parts are skipped, so a leading or doubled slash is harmless. Array steps must be
    // integer indices in range; any other value is searched by key, so a step below a string
    // always reports "no key".
    for (const QString& step : toolPath.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        if (value->type == Type::Array) {
            bool isIndex = false;
            const int index = step.toInt(&isIndex);
            if (!isIndex || index < 0 || index >= value->items.size()) {
                ADD_FAILURE() << "no item " << step.toStdString() << " on the way to "
                              << toolPath.toStdString();
                // The static value is reset to empty on each failure, and every caller of a
                // failing lookup gets a reference to that one shared value.
                return missing = Value{};
            }
            value = &value->items[index];
            continue;
        }
        auto pair = std::find_if(value->pairs.begin(), value->pairs.end(),
                                 [&](const auto& p) { return p.first == step; });
        if (pair == value->pairs.end()) {
            ADD_FAILURE() << "no key " << step.toStdString() << " on the way to " << toolPath.toStdString();
            return missing = Value{};
        }
        value = &pair->second;
    }
    return *value;
}

PlistModel::Value PlistModel::readTree(const QString& path)
{
    QString error;
    const auto tree = PlistReference::read(path, &error);
    // Non-fatal, so the test goes on with an empty Value when reading fails.
    EXPECT_TRUE(tree.has_value()) << path.toStdString() << ": " << error.toStdString();
    return tree.value_or(Value{});
}
