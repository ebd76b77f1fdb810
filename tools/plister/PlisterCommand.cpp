/*
 * Carries out plister's editing commands on documents held by a PlistWorkspace. apply checks the
 * verb and argument count and refuses keys and values that an XML file cannot hold. It then
 * dispatches to removeItem, setString, insertNew or insertCopy. Each of these opens its file
 * through the workspace, resolves the path with PlistPath, edits the pugixml tree, tells the
 * document's array cursor about index changes and marks the document changed. run serves one
 * command line: it handles leading --if-sha256 checks, applies the command and saves; the batch
 * runner calls apply directly. displayForm renders arguments as a shell-like line for messages.
 */
#include "PlisterCommand.h"

#include "PlistPath.h"
#include "PlistTree.h"
#include "PlistWorkspace.h"
#include "XmlText.h"

#include <cstring>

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
    // The usage text is appended so that a wrong count also shows the accepted forms.
    return failure(what + " takes " + std::to_string(expected) + " arguments, not " + std::to_string(given) +
                   "; " + usage);
}

// A key or value that would be written into the file: refused unless an XML file can hold it.
Result writable(const char* what, const std::string& text)
{
    // An empty problem string means the text is acceptable.
    const std::string problem = XmlText::problem(text);
    if (problem.empty())
        return {true, {}};
    return failure(std::string(what) + " holds " + problem + "; an XML file cannot hold it");
}

Result opened(PlistWorkspace& workspace, const std::string& file, PlistDocument*& doc)
{
    auto result = workspace.open(file, doc);
    return {result.ok, result.error};
}

void setText(pugi::xml_node node, const std::string& text)
{
    // Removing every child first replaces mixed character-data and CDATA children whole;
    // text().set then leaves a single text child. For a freshly appended element, the loop does
    // nothing.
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

Result locate(PlistDocument& doc, const std::string& file, const std::string& path, Member& member,
              bool allowMissingKey)
{
    std::vector<std::string> steps;
    std::string error;
    if (!PlistPath::split(path, steps, error))
        return failure(error);
    // "/" splits into no steps, so nothing holds the top element.
    if (steps.empty())
        return inFile(file, "the path / names the top element, which has no container");
    const PlistPath::Found parent = PlistPath::resolve(doc.top(), doc.cursor(), steps, steps.size() - 1);
    if (!parent)
        return inFile(file, parent.error);
    member.container = parent.value;
    member.step = steps.back();
    member.where = PlistPath::join(steps, steps.size());
    member.found =
        PlistPath::step(parent.value, doc.cursor(), member.step, PlistPath::join(steps, steps.size() - 1));
    if (!member.found && !(allowMissingKey && std::strcmp(parent.value.name(), "dict") == 0))
        return inFile(file, member.found.error);
    return {true, {}};
}

Result removeItem(PlistWorkspace& workspace, const std::string& file, const std::string& path)
{
    PlistDocument* doc = nullptr;
    if (auto loaded = opened(workspace, file, doc); !loaded)
        return loaded;
    Member member;
    if (auto located = locate(*doc, file, path, member, false); !located)
        return located;
    std::size_t index = 0;
    // The step is parsed as an index for the cursor. Its result is not checked, so index stays 0
    // when the step is a dict key that is not digits.
    PlistPath::parseIndex(member.step, index);
    doc->cursor().removing(member.container, member.found.value, index);
    // A dict member loses its <key> as well, so the dict keeps alternating key and value as
    // findKey expects.
    if (member.found.key)
        member.container.remove_child(member.found.key);
    member.container.remove_child(member.found.value);
    workspace.markChanged(doc);
    return {true, {}};
}

Result setString(PlistWorkspace& workspace, const std::string& value, const std::string& file,
                 const std::string& path)
{
    PlistDocument* doc = nullptr;
    if (auto loaded = opened(workspace, file, doc); !loaded)
        return loaded;
    Member member;
    if (auto located = locate(*doc, file, path, member, true); !located)
        return located;
    pugi::xml_node target = member.found.value;
    // target is null only when locate allowed a missing key, so the container is a dict. The new
    // key and string go at its end.
    if (!target) {
        // A key the dict lacks is added: a submenu has no content key, yet saving it sets one.
        setText(member.container.append_child("key"), member.step);
        target = member.container.append_child("string");
    } else if (std::strcmp(target.name(), "string") != 0) {
        return inFile(file, member.where + " is a " + target.name() + ", not a string");
    }
    setText(target, value);
    workspace.markChanged(doc);
    return {true, {}};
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
    // Unlike locate, this resolves every step: the path names the container itself.
    const PlistPath::Found container = PlistPath::resolve(doc.top(), doc.cursor(), steps, steps.size());
    if (!container)
        return inFile(file, container.error);
    const std::string where = PlistPath::join(steps, steps.size());
    pugi::xml_node node = container.value;
    if (std::strcmp(node.name(), "array") == 0) {
        // An empty key on an array appends the new element at the end.
        if (key.empty())
            return make(node, pugi::xml_node());
        std::size_t index = 0;
        if (!PlistPath::parseIndex(key, index))
            return inFile(file, "\"" + key + "\" is not an index of the array at " + where);
        // Walks only as far as the index: a long array is counted only when the index lies past its end.
        const pugi::xml_node before = doc.cursor().at(node, index);
        // A null before means index is at or past the end. With 3 elements, index 3 appends and
        // index 4 fails.
        if (!before) {
            const std::size_t size = PlistTree::count(node);
            if (index > size)
                return inFile(file, "index " + key + " is out of range for inserting into the array at " +
                                        where + " (" + std::to_string(size) + " elements)");
            // Appending moves no existing element, and the cursor is not told.
            return make(node, before);
        }
        Result made = make(node, before);
        // The cursor is told only after make succeeds, because make can refuse; insertCopy does so
        // when copying into itself.
        if (made)
            doc.cursor().inserted(node, index);
        return made;
    }
    if (std::strcmp(node.name(), "dict") == 0) {
        if (key.empty())
            return inFile(file, "an empty key cannot be inserted into the dict at " + where);
        // Duplicate keys are refused.
        if (PlistTree::findKey(node, key))
            return inFile(file, "the dict at " + where + " already has the key \"" + key + "\"");
        // The key is appended first, so the value that make appends lands right after it at the
        // end of the dict.
        setText(node.append_child("key"), key);
        return make(node, pugi::xml_node());
    }
    return inFile(file, where + " is a " + node.name() + ", not a dict or array");
}

Result insertNew(PlistWorkspace& workspace, const std::string& key, const std::string& type,
                 const std::string* value, const std::string& file, const std::string& path)
{
    PlistDocument* doc = nullptr;
    if (auto loaded = opened(workspace, file, doc); !loaded)
        return loaded;
    // type is used as the element name. Only a string receives text; dict and array are created
    // empty.
    auto inserted = insertInto(*doc, file, key, path, [&](pugi::xml_node parent, pugi::xml_node before) {
        pugi::xml_node node =
            before ? parent.insert_child_before(type.c_str(), before) : parent.append_child(type.c_str());
        if (value)
            setText(node, *value);
        return Result{true, {}};
    });
    if (inserted)
        workspace.markChanged(doc);
    return inserted;
}

Result insertCopy(PlistWorkspace& workspace, const std::string& key, const std::string& sourceFile,
                  const std::string& sourcePath, const std::string& file, const std::string& path)
{
    // The source path is resolved before the destination is opened.
    PlistDocument* source = nullptr;
    if (auto loaded = opened(workspace, sourceFile, source); !loaded)
        return loaded;
    std::vector<std::string> steps;
    std::string error;
    if (!PlistPath::split(sourcePath, steps, error))
        return failure(error);
    const PlistPath::Found item = PlistPath::resolve(source->top(), source->cursor(), steps, steps.size());
    if (!item)
        return inFile(sourceFile, item.error);

    // One file named twice (by any spelling) is one document, so the copy sees its own earlier state.
    PlistDocument* destination = nullptr;
    if (auto loaded = opened(workspace, file, destination); !loaded)
        return loaded;
    auto inserted =
        insertInto(*destination, file, key, path, [&](pugi::xml_node parent, pugi::xml_node before) {
            // contains is true when parent is the copied element or lies below it. Copying
            // /submenu into /submenu/0 is refused here.
            if (destination == source && PlistTree::contains(item.value, parent))
                return inFile(file, "cannot copy " + sourcePath + " into itself (" + path + ")");
            if (before)
                parent.insert_copy_before(item.value, before);
            else
                parent.append_copy(item.value);
            return Result{true, {}};
        });
    if (inserted)
        workspace.markChanged(destination);
    return inserted;
}

// How each argument of a command is shown.
enum class Shown { Bare, File, Quoted, Key };

// The layout gives one entry per argument position. Positions past its end, and every argument of
// an unknown verb, are shown Bare.
std::vector<Shown> layoutOf(const std::vector<std::string>& args)
{
    const std::string verb = args.empty() ? std::string() : args[0];
    const std::string type = args.size() > 2 ? args[2] : std::string();
    if (verb == "remove" || verb == "delete" || verb == "if-sha256")
        return {Shown::Bare, Shown::File, Shown::Bare};
    if (verb == "set")
        return {Shown::Bare, Shown::Bare, Shown::Quoted, Shown::File, Shown::Bare};
    if (verb == "insert") {
        if (type == "string")
            return {Shown::Bare, Shown::Key, Shown::Bare, Shown::Quoted, Shown::File, Shown::Bare};
        if (type == "copy")
            return {Shown::Bare, Shown::Key, Shown::Bare, Shown::File, Shown::Bare, Shown::File, Shown::Bare};
        return {Shown::Bare, Shown::Key, Shown::Bare, Shown::File, Shown::Bare};
    }
    return {};
}

// Characters that a shell takes literally everywhere in a word; bytes of non-ASCII characters among them.
bool isShellSafe(unsigned char c)
{
    // Bytes of 0x80 and above are kept, so UTF-8 names appear unescaped. The '\0' test is needed
    // because strchr would find the string's terminator.
    return c >= 0x80 || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
           (c != '\0' && std::strchr("/._-+,:@", c) != nullptr);
}

std::string shellEscaped(const std::string& text)
{
    std::string out;
    for (const char c : text) {
        if (!isShellSafe(static_cast<unsigned char>(c)))
            out += '\\';
        out += c;
    }
    return out;
}

} // namespace

std::string PlisterCommand::displayForm(const std::string& program, const std::vector<std::string>& args)
{
    const std::vector<Shown> layout = layoutOf(args);
    std::string text = shellEscaped(program);
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        text += ' ';
        // Key shows digits-only keys bare, as array indexes, and quotes all others: insert 3 …
        // against insert "name" ….
        switch (i < layout.size() ? layout[i] : Shown::Bare) {
        case Shown::Bare:
            text += arg;
            break;
        case Shown::File:
            text += shellEscaped(arg);
            break;
        case Shown::Quoted:
            text += '"' + arg + '"';
            break;
        case Shown::Key: {
            const bool isIndex = !arg.empty() && arg.find_first_not_of("0123456789") == std::string::npos;
            text += isIndex ? arg : '"' + arg + '"';
            break;
        }
        }
    }
    return text;
}

PlisterCommand::Result PlisterCommand::run(const std::vector<std::string>& args, int lockTimeoutMs,
                                           const AtomicFile::Steps& steps)
{
    PlistWorkspace workspace(lockTimeoutMs, steps);
    std::size_t verb = 0;
    // Each --if-sha256 takes the two following arguments. With one such group, the verb is at
    // index 3.
    for (; verb < args.size() && args[verb] == "--if-sha256"; verb += 3) {
        if (verb + 2 >= args.size())
            return failure("--if-sha256 takes a file and its SHA-256 digest, then the command");
        // The check locks and reads the file before the command runs, so the command edits exactly
        // the bytes that were checked.
        if (auto expected = workspace.expect(args[verb + 1], args[verb + 2]); !expected)
            return {false, expected.error, expected.stale};
    }
    // An empty remainder reaches apply, which reports that no command was given.
    const std::vector<std::string> command(args.begin() + static_cast<std::ptrdiff_t>(verb), args.end());
    if (auto applied = apply(workspace, command); !applied)
        return applied;
    // Reached only when apply succeeded. On an earlier return, the workspace goes out of scope
    // without writing anything.
    auto saved = workspace.saveChanged();
    return {saved.ok, saved.error, saved.stale};
}

PlisterCommand::Result PlisterCommand::apply(PlistWorkspace& workspace, const std::vector<std::string>& args)
{
    if (args.empty())
        return failure(std::string("no command given; ") + usage);
    const std::string& verb = args[0];
    // given counts the arguments after the verb.
    const std::size_t given = args.size() - 1;
    if (verb == "remove" || verb == "delete") {
        if (given != 2)
            return wrongCount(verb, 2, given);
        return removeItem(workspace, args[1], args[2]);
    }
    if (verb == "set") {
        if (given != 4)
            return wrongCount(verb, 4, given);
        if (args[1] != "string")
            return failure("set takes the type string, not \"" + args[1] + "\"");
        if (auto checked = writable("the value", args[2]); !checked)
            return checked;
        return setString(workspace, args[2], args[3], args[4]);
    }
    if (verb == "insert") {
        // Fewer than two leaves no type to read. The message names 4, the count of the dict and
        // array forms.
        if (given < 2)
            return wrongCount(verb, 4, given);
        const std::string& type = args[2];
        // The key is checked for every type, copy included, before the type is examined further.
        if (auto checked = writable("the key", args[1]); !checked)
            return checked;
        if (type == "string") {
            if (given != 5)
                return wrongCount("insert with string", 5, given);
            if (auto checked = writable("the value", args[3]); !checked)
                return checked;
            return insertNew(workspace, args[1], type, &args[3], args[4], args[5]);
        }
        if (type == "dict" || type == "array") {
            if (given != 4)
                return wrongCount("insert with " + type, 4, given);
            return insertNew(workspace, args[1], type, nullptr, args[3], args[4]);
        }
        if (type == "copy") {
            if (given != 6)
                return wrongCount("insert with copy", 6, given);
            return insertCopy(workspace, args[1], args[3], args[4], args[5], args[6]);
        }
        return failure("insert takes the type string, dict, array or copy, not \"" + type + "\"");
    }
    // Any other verb, "end" included, is unknown here; the batch runner handles "end" and
    // "if-sha256" before calling apply.
    return failure("unknown command \"" + verb + "\"; " + usage);
}
