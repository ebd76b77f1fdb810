/*
 * Runs three fuzzing checks, each taking raw input bytes and returning a description of the first
 * broken invariant, or an empty string when all held. macroCheck feeds the bytes to the whole-file
 * check and, when they pass, compares Branwick's loader, plister's output check and Qt's reference
 * parser against one another; a passing fragment is also made into a new file and rechecked. drop
 * and plisterCommand write files into the given folder, run the saver or plister on them, then
 * compare the bytes left behind with those written. The helpers convert between string views, byte
 * arrays and files, and build the value tree compared with the reference.
 */
#include "FuzzEntries.h"

#include "PlistDocument.h"
#include "PlisterCommand.h"
#include "browser/DragPayload.h"
#include "model/MacroDocument.h"
#include "model/MacroFileState.h"
#include "model/MacroItem.h"
#include "model/MacroPlistCheck.h"
#include "model/PlistSaver.h"
#include "support/PlistReference.h"

#include <QFile>

#include <cstring>
#include <utility>
#include <vector>

namespace
{

using Value = PlistReference::Value;
using Type = PlistReference::Type;

QByteArray bytesOf(std::string_view data)
{
    // The size is passed explicitly, so NUL bytes inside fuzz input are kept rather than ending
    // the array at the first zero.
    return QByteArray(data.data(), qsizetype(data.size()));
}

QByteArray readAll(const QString& path)
{
    QFile file(path);
    // A file that cannot be opened reads as empty, which callers cannot tell apart from an empty
    // file.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool writeAll(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    // Succeeds only when the open worked and every byte was written; Truncate drops any longer
    // content left from before.
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

pugi::xml_node firstElement(pugi::xml_node parent)
{
    // Skips text, comments and declarations, returning the first element child, or a null node
    // when there is none.
    for (pugi::xml_node child : parent.children()) {
        if (child.type() == pugi::node_element)
            return child;
    }
    return {};
}

// The value as Branwick's reader sees it: a text is read as the item reader reads it (MacroItem::firstText:
// the leading text the document keeps in the element, else its first child's). Recursive: only called on
// files that passed the check, which bounds their depth.
Value branwickView(pugi::xml_node element)
{
    // An element name missing from this table leaves value.type as Value constructs it.
    static const std::pair<const char*, Type> kinds[] = {
        {"string", Type::String}, {"integer", Type::Integer}, {"real", Type::Real},
        {"date", Type::Date},     {"data", Type::Data},       {"true", Type::True},
        {"false", Type::False},   {"array", Type::Array},     {"dict", Type::Dict},
    };
    Value value;
    for (const auto& kind : kinds) {
        if (std::strcmp(element.name(), kind.first) == 0)
            value.type = kind.second;
    }
    QString key;
    // Dict children alternate key then value: key, string, key, integer gives two pairs, and a
    // trailing key with no value is dropped because pairs are appended only on the value.
    bool keyNext = true;
    for (pugi::xml_node child : element.children()) {
        if (child.type() != pugi::node_element)
            continue;
        if (value.type == Type::Array) {
            value.items.append(branwickView(child));
        } else if (keyNext) {
            key = QString::fromUtf8(MacroItem::firstText(child));
            keyNext = false;
        } else {
            value.pairs.append({key, branwickView(child)});
            keyNext = true;
        }
    }
    // Scalars carry their text and containers only their children, so text lying between container
    // children is never compared.
    if (value.type != Type::Array && value.type != Type::Dict)
        value.text = QString::fromUtf8(MacroItem::firstText(element));
    return value;
}

int itemCount(const QString& path, QString* error)
{
    MacroDocument doc;
    // Loads through the checked path; -1 on failure, with the error left to loadCheckedFile.
    if (!doc.loadCheckedFile(path, error))
        return -1;
    int n = 0;
    for (pugi::xml_node item : doc.rootNode().children())
        n += item.type() == pugi::node_element;
    return n;
}

std::vector<std::string> split(std::string_view line)
{
    std::vector<std::string> parts;
    for (size_t start = 0;;) {
        const size_t tab = line.find('\t', start);
        // With no tab left, npos as the length takes the rest of the line; "a\t\tb" gives a,
        // empty, b, and an empty line gives one empty field, so words is never empty when
        // isCommand reads words[0].
        parts.emplace_back(line.substr(start, tab == std::string_view::npos ? tab : tab - start));
        if (tab == std::string_view::npos)
            return parts;
        start = tab + 1;
    }
}

// Words that name plister's own arguments in the counts it takes, so that every file argument is the
// harness's own file; nothing that could name another file.
bool isCommand(const std::vector<std::string>& words, size_t paths)
{
    // A slash or NUL in any word refuses the command before the verb is looked at.
    for (const std::string& word : words) {
        if (word.find('/') != std::string::npos || word.find('\0') != std::string::npos)
            return false;
    }
    const std::string& verb = words[0];
    if (verb == "remove" || verb == "delete")
        return words.size() == 1 && paths == 1;
    if (verb == "set")
        return words.size() == 3 && paths == 1;
    // Only insert with copy as its third word takes two paths, e.g. insert X copy; other inserts
    // take three or four words and one path.
    if (verb == "insert" && words.size() >= 3 && words[2] == "copy")
        return words.size() == 3 && paths == 2;
    if (verb == "insert")
        return (words.size() == 3 || words.size() == 4) && paths == 1;
    return false;
}

std::string text(const QString& message)
{
    return message.toStdString();
}

} // namespace

std::string FuzzEntries::macroCheck(std::string_view data)
{
    // Only a passing file is compared across readers; the fragment check below runs either way.
    const MacroPlistCheck::Result file = MacroPlistCheck::checkFile(data);
    if (file) {
        MacroDocument doc;
        QString error;
        if (!doc.loadCheckedBytes(std::string(data), &error))
            return "passed the check, but Branwick cannot load it: " + text(error);
        if (!doc.rootNode())
            return "passed the check, but has no items where Branwick looks for them";
        // plister words its refusals by its own reading only after the check refused.
        if (const PlistDocument::Result own = PlistDocument::verifyOutput(std::string(data)); !own)
            return "passed the check, but plister's own reading refuses it: " + own.error;
        const auto reference = PlistReference::parse(bytesOf(data), &error);
        if (!reference)
            return "passed the check, but Qt's reader refuses it: " + text(error);
        // Starts at the first element inside the document element, so the plist wrapper is skipped
        // and the top-level value is what is compared with Qt's parse.
        const Value branwick = branwickView(firstElement(doc.document().document_element()));
        if (branwick != *reference)
            return "passed the check, but Branwick reads\n" + text(PlistReference::dump(branwick)) +
                   "where Qt's reader reads\n" + text(PlistReference::dump(*reference));
    }
    const MacroPlistCheck::Result fragment = MacroPlistCheck::checkFragment(data);
    if (fragment) {
        // newFileText turns the fragment into a complete file text, which must then pass the
        // whole-file check itself.
        const QByteArray made = PlistSaver::newFileText(QString::fromUtf8(bytesOf(data))).toUtf8();
        const MacroPlistCheck::Result check =
            MacroPlistCheck::checkFile({made.constData(), size_t(made.size())});
        if (!check)
            return "a fragment that passed makes a new file that does not: " + check.message();
    }
    return {};
}

std::string FuzzEntries::drop(std::string_view data, const std::string& folder)
{
    const std::optional<QString> fragment = DragPayload::fragmentOf(QString::fromUtf8(bytesOf(data)));
    // Input that DragPayload does not turn into a fragment is not a finding.
    if (!fragment)
        return {};
    // Static, so the sample is read and counted once per process and each run restores the working
    // copy from these bytes.
    static const QByteArray sample = readAll(QStringLiteral(BRANWICK_SAMPLE_FILE));
    static const int sampleItems = itemCount(QStringLiteral(BRANWICK_SAMPLE_FILE), nullptr);
    if (sample.isEmpty() || sampleItems < 0)
        return "the sample file " BRANWICK_SAMPLE_FILE " cannot be read";

    // Every run overwrites the same working file with the sample, so runs never see one another's
    // changes.
    const QString path = QString::fromStdString(folder) + QStringLiteral("/Macros_x.plist");
    if (!writeAll(path, sample))
        return "cannot write " + text(path);
    const PlistSaver::Result appended = PlistSaver::appendToFile(path, *fragment, MacroFileState::read(path));
    QString error;
    if (appended.ok()) {
        // A sample holding 3 items must hold 4 after a successful append.
        const int items = itemCount(path, &error);
        if (items < 0)
            return "an append that succeeded left a file that does not pass: " + text(error);
        if (items != sampleItems + 1)
            return "an append that succeeded left " + std::to_string(items) + " items, not " +
                   std::to_string(sampleItems + 1);
    } else if (readAll(path) != sample) {
        return "a refused append changed the file (" + text(appended.message) + ")";
    }

    const QString created = QString::fromStdString(folder) + QStringLiteral("/Macros_new.plist");
    // Removed first so that, after a refusal, the file's existence alone shows a write happened.
    QFile::remove(created);
    const PlistSaver::Result made = PlistSaver::createFile(created, *fragment);
    if (made.ok()) {
        const int items = itemCount(created, &error);
        if (items != 1)
            return "a new file that was written does not pass with one item: " + text(error);
    } else if (QFile::exists(created)) {
        return "a refused new file was written (" + text(made.message) + ")";
    }
    // Both writes receive the same fragment, so their outcomes must agree.
    if (appended.ok() != made.ok())
        return "the append and the new file disagree on the fragment: " + text(appended.message) +
               text(made.message);
    return {};
}

std::string FuzzEntries::plisterCommand(std::string_view data, const std::string& folder)
{
    const size_t first = data.find('\n');
    const size_t second = first == std::string_view::npos ? first : data.find('\n', first + 1);
    // Without a second line feed there are no paths and no file text, so the input is skipped:
    // "remove\nP\nTEXT" gives words remove, paths P and file text TEXT.
    if (second == std::string_view::npos)
        return {};
    const std::vector<std::string> words = split(data.substr(0, first));
    const std::vector<std::string> paths = split(data.substr(first + 1, second - first - 1));
    if (!isCommand(words, paths.size()))
        return {};
    for (const std::string& path : paths) {
        // isCommand checks only the words for NUL, so paths are checked here.
        if (path.find('\0') != std::string::npos)
            return {};
    }
    const QByteArray before = bytesOf(data.substr(second + 1));
    const std::string file = folder + "/plister.plist";
    if (!writeAll(QString::fromStdString(file), before))
        return "cannot write " + file;

    std::vector<std::string> args = words;
    // Each path field follows its own copy of the file path: two fields p1 and p2 give file, p1,
    // file, p2 after the words.
    for (const std::string& path : paths) {
        args.push_back(file);
        args.push_back(path);
    }
    const PlisterCommand::Result result = PlisterCommand::run(args);
    const QByteArray after = readAll(QString::fromStdString(file));
    // A failed run must leave the bytes untouched; a successful one may also leave them unchanged,
    // and only changed bytes are rechecked.
    if (!result && after != before)
        return "plister failed (" + result.error + ") but changed the file";
    if (result && after != before) {
        const MacroPlistCheck::Result check = MacroPlistCheck::checkFile(after.toStdString());
        if (!check)
            return "plister wrote a file that does not pass the check: " + check.message();
    }
    return {};
}
