#include "PlisterCommand.h"

#include "PlistDocument.h"
#include "PlistPath.h"
#include "PlistTree.h"

#include <sys/stat.h>

#include <cstring>
#include <memory>

namespace
{

using Result = PlisterCommand::Result;

const char* const usage =
    "usage: plister remove|delete FILE PATH; plister set string VALUE FILE PATH; "
    "plister insert KEY string VALUE FILE PATH; plister insert KEY dict|array FILE PATH; "
    "plister insert KEY copy SRCFILE SRCPATH DSTFILE DSTPATH";

Result failure(std::string text)
{
    return {false, std::move(text)};
}

Result inFile(const std::string& file, const std::string& text)
{
    return failure(file + ": " + text);
}

Result wrongCount(const std::string& what, std::size_t expected, std::size_t given)
{
    return failure(what + " takes " + std::to_string(expected) + " arguments, not " + std::to_string(given) +
                   "; " + usage);
}

bool sameFile(const std::string& a, const std::string& b)
{
    struct stat sa {
    }, sb{};
    return ::stat(a.c_str(), &sa) == 0 && ::stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev &&
           sa.st_ino == sb.st_ino;
}

void setText(pugi::xml_node node, const std::string& text)
{
    while (node.first_child())
        node.remove_child(node.first_child());
    node.text().set(text.c_str());
}

// The element at path and the container holding it; the path must name something below the top.
struct Member {
    pugi::xml_node container;
    PlistPath::Found found;
    std::string step;  // the last step of the path
    std::string where; // the whole path, for messages
};

Result locate(const PlistDocument& doc, const std::string& file, const std::string& path, Member& member,
              bool allowMissingKey)
{
    std::vector<std::string> steps;
    std::string error;
    if (!PlistPath::split(path, steps, error))
        return failure(error);
    if (steps.empty())
        return inFile(file, "the path / names the top element, which has no container");
    const PlistPath::Found parent = PlistPath::resolve(doc.top(), steps, steps.size() - 1);
    if (!parent)
        return inFile(file, parent.error);
    member.container = parent.value;
    member.step = steps.back();
    member.where = PlistPath::join(steps, steps.size());
    member.found = PlistPath::step(parent.value, member.step, PlistPath::join(steps, steps.size() - 1));
    if (!member.found && !(allowMissingKey && std::strcmp(parent.value.name(), "dict") == 0))
        return inFile(file, member.found.error);
    return {true, {}};
}

Result removeItem(const std::string& file, const std::string& path)
{
    PlistDocument doc;
    if (auto loaded = doc.load(file); !loaded)
        return failure(loaded.error);
    Member member;
    if (auto located = locate(doc, file, path, member, false); !located)
        return located;
    if (member.found.key)
        member.container.remove_child(member.found.key);
    member.container.remove_child(member.found.value);
    auto saved = doc.save(file);
    return {saved.ok, saved.error};
}

Result setString(const std::string& value, const std::string& file, const std::string& path)
{
    PlistDocument doc;
    if (auto loaded = doc.load(file); !loaded)
        return failure(loaded.error);
    Member member;
    if (auto located = locate(doc, file, path, member, true); !located)
        return located;
    pugi::xml_node target = member.found.value;
    if (!target) {
        // A key the dict lacks is added: a submenu has no content key, yet saving it sets one.
        setText(member.container.append_child("key"), member.step);
        target = member.container.append_child("string");
    } else if (std::strcmp(target.name(), "string") != 0) {
        return inFile(file, member.where + " is a " + target.name() + ", not a string");
    }
    setText(target, value);
    auto saved = doc.save(file);
    return {saved.ok, saved.error};
}

// Places a new element made by make into the container at path, under key (dict) or at index key (array).
template <typename Make>
Result insertInto(PlistDocument& doc, const std::string& file, const std::string& key,
                  const std::string& path, Make make)
{
    std::vector<std::string> steps;
    std::string error;
    if (!PlistPath::split(path, steps, error))
        return failure(error);
    const PlistPath::Found container = PlistPath::resolve(doc.top(), steps, steps.size());
    if (!container)
        return inFile(file, container.error);
    const std::string where = PlistPath::join(steps, steps.size());
    pugi::xml_node node = container.value;
    if (std::strcmp(node.name(), "array") == 0) {
        const std::size_t size = PlistTree::count(node);
        std::size_t index = size;
        if (!key.empty() && !PlistPath::parseIndex(key, index))
            return inFile(file, "\"" + key + "\" is not an index of the array at " + where);
        if (index > size)
            return inFile(file, "index " + key + " is out of range for inserting into the array at " + where +
                                    " (" + std::to_string(size) + " elements)");
        return make(node, PlistTree::at(node, index));
    }
    if (std::strcmp(node.name(), "dict") == 0) {
        if (key.empty())
            return inFile(file, "an empty key cannot be inserted into the dict at " + where);
        if (PlistTree::findKey(node, key))
            return inFile(file, "the dict at " + where + " already has the key \"" + key + "\"");
        setText(node.append_child("key"), key);
        return make(node, pugi::xml_node());
    }
    return inFile(file, where + " is a " + node.name() + ", not a dict or array");
}

Result insertNew(const std::string& key, const std::string& type, const std::string* value,
                 const std::string& file, const std::string& path)
{
    PlistDocument doc;
    if (auto loaded = doc.load(file); !loaded)
        return failure(loaded.error);
    auto inserted = insertInto(doc, file, key, path, [&](pugi::xml_node parent, pugi::xml_node before) {
        pugi::xml_node node =
            before ? parent.insert_child_before(type.c_str(), before) : parent.append_child(type.c_str());
        if (value)
            setText(node, *value);
        return Result{true, {}};
    });
    if (!inserted)
        return inserted;
    auto saved = doc.save(file);
    return {saved.ok, saved.error};
}

Result insertCopy(const std::string& key, const std::string& sourceFile, const std::string& sourcePath,
                  const std::string& file, const std::string& path)
{
    PlistDocument source;
    if (auto loaded = source.load(sourceFile); !loaded)
        return failure(loaded.error);
    std::vector<std::string> steps;
    std::string error;
    if (!PlistPath::split(sourcePath, steps, error))
        return failure(error);
    const PlistPath::Found item = PlistPath::resolve(source.top(), steps, steps.size());
    if (!item)
        return inFile(sourceFile, item.error);

    // One file named twice (by any spelling) is one document, so the copy sees its own earlier state.
    std::unique_ptr<PlistDocument> other;
    PlistDocument* destination = &source;
    if (!sameFile(sourceFile, file)) {
        other = std::make_unique<PlistDocument>();
        if (auto loaded = other->load(file); !loaded)
            return failure(loaded.error);
        destination = other.get();
    }
    auto inserted =
        insertInto(*destination, file, key, path, [&](pugi::xml_node parent, pugi::xml_node before) {
            if (destination == &source && PlistTree::contains(item.value, parent))
                return inFile(file, "cannot copy " + sourcePath + " into itself (" + path + ")");
            if (before)
                parent.insert_copy_before(item.value, before);
            else
                parent.append_copy(item.value);
            return Result{true, {}};
        });
    if (!inserted)
        return inserted;
    auto saved = destination->save(file);
    return {saved.ok, saved.error};
}

} // namespace

PlisterCommand::Result PlisterCommand::run(const std::vector<std::string>& args)
{
    if (args.empty())
        return failure(std::string("no command given; ") + usage);
    const std::string& verb = args[0];
    const std::size_t given = args.size() - 1;
    if (verb == "remove" || verb == "delete") {
        if (given != 2)
            return wrongCount(verb, 2, given);
        return removeItem(args[1], args[2]);
    }
    if (verb == "set") {
        if (given != 4)
            return wrongCount(verb, 4, given);
        if (args[1] != "string")
            return failure("set takes the type string, not \"" + args[1] + "\"");
        return setString(args[2], args[3], args[4]);
    }
    if (verb == "insert") {
        if (given < 2)
            return wrongCount(verb, 4, given);
        const std::string& type = args[2];
        if (type == "string") {
            if (given != 5)
                return wrongCount("insert with string", 5, given);
            return insertNew(args[1], type, &args[3], args[4], args[5]);
        }
        if (type == "dict" || type == "array") {
            if (given != 4)
                return wrongCount("insert with " + type, 4, given);
            return insertNew(args[1], type, nullptr, args[3], args[4]);
        }
        if (type == "copy") {
            if (given != 6)
                return wrongCount("insert with copy", 6, given);
            return insertCopy(args[1], args[3], args[4], args[5], args[6]);
        }
        return failure("insert takes the type string, dict, array or copy, not \"" + type + "\"");
    }
    return failure("unknown command \"" + verb + "\"; " + usage);
}
