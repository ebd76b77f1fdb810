/*
 * Converts macro trees between the tests' short notation, hand-built plist XML and item lists, so
 * a planner's result can be checked without the application's own reader. parse turns text into
 * Items, fileText and write lay them out as a file, the real plister changes that file through
 * runBatch, and read brings it back through PlistReference for render to compare with the expected
 * text. nodesAt maps row paths to the node indices the planner takes, and LoadedTree gives the
 * tree the application builds from the same file.
 */
#include "PlacementTrees.h"

#include "editing/PlisterTool.h"
#include "platform/QtProcessRunner.h"
#include "support/PlistReference.h"
#include "support/TestSandbox.h"

#include <gtest/gtest.h>

namespace
{

using Item = PlacementTrees::Item;

// Escapes markup characters, so a name or content holding "&" or "<" still makes a well-formed
// file.
QByteArray escaped(const QString& text)
{
    return text.toHtmlEscaped().toUtf8();
}

// Only the value is escaped; the key is written as given, and every caller passes a fixed name.
QByteArray pair(const char* key, const QString& value)
{
    return QByteArray("<key>") + key + "</key><string>" + escaped(value) + "</string>";
}

// A submenu writes its name and a submenu array, recursively; a separator writes only its name; a
// macro always writes its content and writes its key only when hasKey is set, so "A=c^" writes an
// empty key.
QByteArray xmlOf(const Item& item)
{
    QByteArray xml = "<dict>" + pair("name", item.name);
    if (item.folder) {
        xml += "<key>submenu</key><array>";
        for (const Item& child : item.items)
            xml += xmlOf(child);
        return xml + "</array></dict>\n";
    }
    if (!item.separator) {
        xml += pair("content", item.content);
        if (item.hasKey)
            xml += pair("key", item.key);
    }
    return xml + "</dict>\n";
}

// The inverse of xmlOf: a dict with a submenu key becomes a folder whatever else it holds, and a
// missing name reads as empty.
Item fromValue(const PlistReference::Value& dict)
{
    Item item;
    const PlistReference::Value* name = dict.find(QStringLiteral("name"));
    item.name = name ? name->text : QString();
    if (const PlistReference::Value* submenu = dict.find(QStringLiteral("submenu"))) {
        item.folder = true;
        for (const PlistReference::Value& child : submenu->items)
            item.items.push_back(fromValue(child));
        return item;
    }
    const PlistReference::Value* content = dict.find(QStringLiteral("content"));
    // Only a dict with no content and a name equal to "Separator", in any letter case, is a
    // separator; a macro of that name that has content stays a macro.
    item.separator = !content && item.name.compare(QLatin1String("Separator"), Qt::CaseInsensitive) == 0;
    item.content = content ? content->text : QString();
    // An empty key string still sets hasKey, so it renders as "^" with nothing after it, unlike a
    // dict with no key at all.
    if (const PlistReference::Value* key = dict.find(QStringLiteral("key"))) {
        item.hasKey = true;
        item.key = key->text;
    }
    return item;
}

QString shown(const QString& text)
{
    // Blanks would end a token; the tests' texts are otherwise shown as they are.
    QString out = text;
    return out.replace(QLatin1Char(' '), QStringLiteral("\\s"))
        .replace(QLatin1Char('\n'), QStringLiteral("\\n"));
}

} // namespace

PlacementTrees::Items PlacementTrees::parse(const QString& shortly)
{
    Items top;
    // open is a stack of the lists being filled, innermost last; a pointer into a parent list
    // stays valid because that list gets no new item until the submenu is closed and popped.
    std::vector<Items*> open = {&top};
    std::vector<Item> folders;
    // SkipEmptyParts keeps repeated blanks from making empty tokens.
    for (const QString& token : shortly.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        if (token.startsWith(QLatin1Char('['))) {
            Item folder;
            folder.folder = true;
            folder.name = token.mid(1);
            open.back()->push_back(folder);
            open.push_back(&open.back()->back().items);
        } else if (token == QLatin1String("]")) {
            open.pop_back();
        } else if (token == QLatin1String("-")) {
            Item separator;
            separator.separator = true;
            separator.name = QStringLiteral("Separator");
            open.back()->push_back(separator);
        } else {
            Item macro;
            // For "A=x^k" the first "=" splits off the name A, then the first "^" in the rest
            // splits content x from key k; a bare "A" gets content "c", and "P=p^" gets hasKey
            // with an empty key.
            const int equals = int(token.indexOf(QLatin1Char('=')));
            macro.name = equals < 0 ? token : token.left(equals);
            QString rest = equals < 0 ? QStringLiteral("c") : token.mid(equals + 1);
            const int caret = int(rest.indexOf(QLatin1Char('^')));
            if (caret >= 0) {
                macro.hasKey = true;
                macro.key = rest.mid(caret + 1);
                rest = rest.left(caret);
            }
            macro.content = rest;
            open.back()->push_back(macro);
        }
    }
    return top;
}

QString PlacementTrees::render(const Items& items)
{
    QStringList tokens;
    for (const Item& item : items) {
        if (item.folder) {
            const QString inside = render(item.items);
            // A submenu yields "[S", its contents, then "]" as separate tokens, so an empty one
            // renders as "[S ]", just as parse reads it.
            tokens << QLatin1Char('[') + shown(item.name) +
                          (inside.isEmpty() ? QString() : QLatin1Char(' ') + inside)
                   << QStringLiteral("]");
        } else if (item.separator) {
            tokens << QStringLiteral("-");
        } else {
            // The content is always written, so "A" renders as "A=c", and tests that compare
            // rendered forms treat both spellings alike.
            tokens << shown(item.name) + QLatin1Char('=') + shown(item.content) +
                          (item.hasKey ? QLatin1Char('^') + shown(item.key) : QString());
        }
    }
    return tokens.join(QLatin1Char(' '));
}

QByteArray PlacementTrees::fileText(const Items& items)
{
    // The root is a dict named ROOT whose submenu array holds the items, one per line.
    QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>" +
                     pair("name", QStringLiteral("ROOT")) + "<key>submenu</key><array>\n";
    for (const Item& item : items)
        xml += xmlOf(item);
    return xml + "</array></dict>\n</plist>\n";
}

QString PlacementTrees::write(const QString& path, const Items& items)
{
    return TestSandbox::writeFile(path, fileText(items));
}

PlacementTrees::Items PlacementTrees::read(const QString& path)
{
    QString error;
    const std::optional<PlistReference::Value> root = PlistReference::read(path, &error);
    // A file that cannot be read fails an expectation and yields no items, so the case goes on to
    // a mismatch instead of stopping.
    EXPECT_TRUE(root.has_value()) << error.toStdString();
    Items items;
    if (!root)
        return items;
    if (const PlistReference::Value* submenu = root->find(QStringLiteral("submenu"))) {
        for (const PlistReference::Value& child : submenu->items)
            items.push_back(fromValue(child));
    }
    return items;
}

QString PlacementTrees::runBatch(const QList<QStringList>& commands)
{
    // An empty batch returns success without starting the plister, so a plan with no commands
    // leaves the file untouched.
    if (commands.isEmpty())
        return {};
    QtProcessRunner runner;
    // The plister's path is fixed at build time by BRANWICK_PLISTER_TOOL.
    const PlisterTool tool(QStringLiteral(BRANWICK_PLISTER_TOOL), runner);
    const PlisterTool::Outcome outcome = tool.runBatch(commands);
    // On failure the tool's output is returned together with the index of the command that failed.
    return outcome.ok() ? QString()
                        : outcome.output + QStringLiteral(" (command %1)").arg(outcome.failedCommand);
}

QList<int> PlacementTrees::nodesAt(const MacroItemTree& tree, const QStringList& paths)
{
    QList<int> nodes;
    for (const QString& path : paths) {
        int found = -1;
        // Takes the first node whose path matches and stops there; if none matches, -1 is added so
        // the result stays aligned with paths.
        for (int i = 0; i < tree.size() && found < 0; ++i)
            found = tree.node(i).path == path ? i : -1;
        EXPECT_GE(found, 0) << "no item at " << path.toStdString();
        nodes << found;
    }
    return nodes;
}

LoadedTree::LoadedTree(const QString& path)
{
    QString error;
    // A load failure only fails an expectation; the tree is then read from whatever root the
    // document holds.
    EXPECT_TRUE(m_document.loadFile(path, &error)) << error.toStdString();
    m_tree = MacroItemTree::read(m_document.rootNode());
}
