#include "PlistModel.h"

#include <algorithm>

namespace
{

using Value = PlistModel::Value;
using Type = PlistReference::Type;

Value randomItems(std::mt19937& random, int depth);

Value randomItem(std::mt19937& random, int depth)
{
    Value item = PlistModel::container(Type::Dict);
    const int kind = std::uniform_int_distribution<int>(0, 9)(random);
    if (kind == 0) {
        PlistModel::setKey(item, "name", PlistModel::string("Separator"));
        return item;
    }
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
    const int count = std::uniform_int_distribution<int>(0, depth == 0 ? 8 : 4)(random);
    for (int i = 0; i < count; ++i)
        array.items.append(randomItem(random, depth));
    return array;
}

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
    bool chance(int oneIn) { return std::uniform_int_distribution<int>(1, oneIn)(m_random) == 1; }

    void indent(int depth)
    {
        if (chance(3))
            return;
        m_out += '\n';
        m_out += QByteArray(depth, chance(2) ? ' ' : '\t');
    }

    void open(const char* name, int depth, bool empty)
    {
        indent(depth);
        if (empty && chance(2))
            m_out += QByteArray("<") + name + "/>";
        else
            m_out += QByteArray("<") + name + ">";
    }

    void close(const char* name, int depth, bool empty)
    {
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
    if (Value* existing = find(dict, key)) {
        *existing = value;
        return;
    }
    dict.pairs.append({key, value});
}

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
    const int count = std::uniform_int_distribution<int>(0, 3)(random);
    for (int i = 0; i < count; ++i)
        text += pieces[std::uniform_int_distribution<int>(0, pieces.size() - 1)(random)];
    return text;
}

QString PlistModel::toolPath(const Path& path)
{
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
    Value copy = root;
    collect(copy, path, out);
    return out;
}

Value& PlistModel::item(Value& root, const Path& path)
{
    Value* value = &root;
    for (int index : path)
        value = &find(*value, "submenu")->items[index];
    return *value;
}

Value* PlistModel::find(Value& dict, const QString& key)
{
    for (auto& pair : dict.pairs) {
        if (pair.first == key)
            return &pair.second;
    }
    return nullptr;
}

RandomCommands::RandomCommands(Value& a, Value& b, std::mt19937& random) : m_a(a), m_b(b), m_random(random) {}

int RandomCommands::pick(int count)
{
    return std::uniform_int_distribution<int>(0, count - 1)(m_random);
}

bool RandomCommands::pickItem(int file, PlistModel::Path& path)
{
    const auto all = PlistModel::items(model(file));
    if (all.empty())
        return false;
    path = all[static_cast<std::size_t>(pick(static_cast<int>(all.size())))];
    return true;
}

QString RandomCommands::name(int file)
{
    if (file == 1)
        return QStringLiteral("{B}");
    return pick(3) == 0 ? QStringLiteral("{A2}") : QStringLiteral("{A}");
}

QStringList RandomCommands::next()
{
    for (;;) {
        const int file = pick(3) == 0 ? 1 : 0;
        QStringList command;
        switch (pick(7)) {
        case 0:
            command = removal(file);
            break;
        case 1:
            command = setString(file);
            break;
        case 2:
            command = insertDict(file);
            break;
        case 3:
            command = insertKey(file);
            break;
        case 4:
            command = insertSubmenu(file);
            break;
        default:
            command = copy(pick(2), pick(3) == 0 ? 1 : 0);
            break;
        }
        if (!command.isEmpty())
            return command;
    }
}

QStringList RandomCommands::removal(int file)
{
    PlistModel::Path path;
    if (!pickItem(file, path))
        return {};
    const int index = path.back();
    path.pop_back();
    PlistModel::find(PlistModel::item(model(file), path), "submenu")->items.removeAt(index);
    path.push_back(index);
    return {pick(2) ? "remove" : "delete", name(file), PlistModel::toolPath(path)};
}

QStringList RandomCommands::setString(int file)
{
    PlistModel::Path path;
    if (!pickItem(file, path))
        return {};
    const QString key = pick(2) ? QStringLiteral("name") : QStringLiteral("content");
    Value& item = PlistModel::item(model(file), path);
    if (Value* existing = PlistModel::find(item, key); existing && existing->type != Type::String)
        return {};
    const QString text = PlistModel::randomText(m_random);
    PlistModel::setKey(item, key, PlistModel::string(text));
    return {"set", "string", text, name(file), PlistModel::toolPath(path) + "/" + key};
}

namespace
{

// A container array: the top level or an item's submenu, its path and the array.
struct Container {
    QString path;
    Value* array = nullptr;
    PlistModel::Path item; // the item holding it; empty for the top level
    bool top = true;
};

std::vector<Container> containers(Value& root)
{
    std::vector<Container> out{{"/submenu", PlistModel::find(root, "submenu"), {}, true}};
    for (const auto& path : PlistModel::items(root)) {
        if (Value* submenu = PlistModel::find(PlistModel::item(root, path), "submenu"))
            out.push_back({PlistModel::toolPath(path) + "/submenu", submenu, path, false});
    }
    return out;
}

} // namespace

QStringList RandomCommands::insertDict(int file)
{
    auto all = containers(model(file));
    Container& into = all[pick(static_cast<int>(all.size()))];
    const int size = into.array->items.size();
    const int index = pick(size + 2) - 1; // -1: the empty index key, at the end
    into.array->items.insert(index < 0 ? size : index, PlistModel::container(Type::Dict));
    return {"insert", index < 0 ? QString() : QString::number(index), "dict", name(file),
            into.path + (pick(2) ? "/" : "")};
}

QStringList RandomCommands::insertKey(int file)
{
    PlistModel::Path path;
    if (!pickItem(file, path))
        return {};
    static const QStringList keys = {"name", "content", "key", "a \"quoted\" key", "ключ\twith tab"};
    const QString key = keys[pick(keys.size())];
    Value& item = PlistModel::item(model(file), path);
    if (PlistModel::find(item, key))
        return {};
    const QString text = PlistModel::randomText(m_random);
    item.pairs.append({key, PlistModel::string(text)});
    return {"insert", key, "string", text, name(file), PlistModel::toolPath(path)};
}

QStringList RandomCommands::insertSubmenu(int file)
{
    PlistModel::Path path;
    if (!pickItem(file, path))
        return {};
    Value& item = PlistModel::item(model(file), path);
    if (PlistModel::find(item, "submenu"))
        return {};
    item.pairs.append({"submenu", PlistModel::container(Type::Array)});
    return {"insert", "submenu", "array", name(file), PlistModel::toolPath(path)};
}

QStringList RandomCommands::copy(int from, int to)
{
    PlistModel::Path source;
    if (!pickItem(from, source))
        return {};
    const Value copied = PlistModel::item(model(from), source);
    auto all = containers(model(to));
    Container& into = all[pick(static_cast<int>(all.size()))];
    // Within one file the source may not hold the destination.
    if (from == to && !into.top && into.item.size() >= source.size() &&
        std::equal(source.begin(), source.end(), into.item.begin()))
        return {};
    const int size = into.array->items.size();
    const int index = pick(size + 2) - 1;
    into.array->items.insert(index < 0 ? size : index, copied);
    return {"insert",
            index < 0 ? QString() : QString::number(index),
            "copy",
            name(from),
            PlistModel::toolPath(source),
            name(to),
            into.path + "/"};
}
