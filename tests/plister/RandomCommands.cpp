/*
 * Generates random plister commands for two in-memory plist models and applies each change to its
 * model as it is generated, so each command's words are paired with the model state it should
 * produce. next picks a file and a kind of edit. Each generator either returns an empty list when
 * its edit does not apply, or changes the model and returns the command. Items come from
 * PlistModel::items and arrays from containers, so every path a command names exists in the model
 * when it is made.
 */
#include "RandomCommands.h"

using Value = PlistModel::Value;
using Type = PlistReference::Type;

RandomCommands::RandomCommands(Value& a, Value& b, std::mt19937& random) : m_a(a), m_b(b), m_random(random) {}

int RandomCommands::pick(int count)
{
    // Draws uniformly from 0 to count - 1, so count must be at least 1.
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
    // File 0 is named {A2} one time in three and {A} otherwise, so commands use both names of the
    // same file.
    return pick(3) == 0 ? QStringLiteral("{A2}") : QStringLiteral("{A}");
}

QStringList RandomCommands::next()
{
    for (;;) {
        // File 1 ({B}) is picked one time in three and file 0 otherwise.
        const int file = pick(3) == 0 ? 1 : 0;
        QStringList command;
        // Draws 5 and 6 both reach the default case, so copies are two draws in seven.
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
        // An empty list means the drawn edit does not fit the current model, and the loop draws
        // again.
        if (!command.isEmpty())
            return command;
    }
}

QStringList RandomCommands::removal(int file)
{
    PlistModel::Path path;
    if (!pickItem(file, path))
        return {};
    // The last index is the item's place in its parent's submenu. Popping it gives the parent's
    // path, and pushing it back lets toolPath name the removed item.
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
    // A key that already holds a value of another type is left alone, so no command sets a string
    // over a non-string value.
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

// The top-level submenu comes first with an empty holder path, followed by the submenu of each
// item that has one, in the order PlistModel::items gives.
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
    // For size 3, pick(5) gives 0 to 4, so index runs from -1 to 3. Both -1 and 3 append at the
    // end, but -1 is written as an empty index field.
    const int index = pick(size + 2) - 1; // -1: the empty index key, at the end
    into.array->items.insert(index < 0 ? size : index, PlistModel::container(Type::Dict));
    // The trailing slash is added half the time, so commands use both forms of the container path.
    return {"insert", index < 0 ? QString() : QString::number(index), "dict", name(file),
            into.path + (pick(2) ? "/" : "")};
}

QStringList RandomCommands::insertKey(int file)
{
    PlistModel::Path path;
    if (!pickItem(file, path))
        return {};
    // The keys include quotes, a tab and non-ASCII text. A key the item already has makes the
    // command empty.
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
    // The source item is copied by value before the destination array is changed, so the inserted
    // value is the source as it was, even when both are in the same array.
    const Value copied = PlistModel::item(model(from), source);
    auto all = containers(model(to));
    // Within one file, a holder path that begins with the source path lies inside the source. For
    // source [1] and holder [1, 0] the command is dropped. The top level has an empty holder path,
    // so it never lies inside an item.
    Container& into = all[pick(static_cast<int>(all.size()))];
    // Within one file the source may not hold the destination.
    if (from == to && !into.top && into.item.size() >= source.size() &&
        std::equal(source.begin(), source.end(), into.item.begin()))
        return {};
    const int size = into.array->items.size();
    const int index = pick(size + 2) - 1;
    into.array->items.insert(index < 0 ? size : index, copied);
    // The destination always ends with a slash, unlike in insertDict, where the slash is added
    // half the time.
    return {"insert",
            index < 0 ? QString() : QString::number(index),
            "copy",
            name(from),
            PlistModel::toolPath(source),
            name(to),
            into.path + "/"};
}
