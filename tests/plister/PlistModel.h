#pragma once

#include "support/PlistReference.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <random>
#include <vector>

// A macro plist held as a PlistReference tree that tests change beside plister: random files, random
// valid commands of every verb, and the change each makes to the tree.
class PlistModel
{
public:
    using Value = PlistReference::Value;
    using Path = std::vector<int>; // item indices from the top level down

    // A string value.
    static Value string(const QString& text);
    // An empty dict or array.
    static Value container(PlistReference::Type type);
    // Sets key of dict to value, adding the pair at the end when the dict lacks it.
    static void setKey(Value& dict, const QString& key, const Value& value);
    // Dict pairs in key order, so that trees compare whatever order a writer chose.
    static Value sortedKeys(Value value);
    // A random macro tree: a root dict with a submenu array of items, submenus and separators.
    static Value randomTree(std::mt19937& random);
    // The tree as a plist file in a valid but unusual layout picked at random (indentation, key order,
    // CDATA sections, empty elements): plister rewrites it in its own layout.
    static QByteArray randomLayout(const Value& root, std::mt19937& random);
    // A string value of the kinds macros hold, awkward characters included.
    static QString randomText(std::mt19937& random);

    // The tool path of an item ("/submenu/3/submenu/0").
    static QString toolPath(const Path& path);
    // Every item of root in tree order.
    static std::vector<Path> items(const Value& root);
    // The item at path.
    static Value& item(Value& root, const Path& path);
    // The value at a tool path such as /submenu/3/name; a test failure and an empty value when there is
    // none.
    static Value& at(Value& root, const QString& toolPath);
    // The tree of the plist file at path; a test failure and an empty value when it cannot be read.
    static Value readTree(const QString& path);
    // The value of key in dict, or nullptr.
    static Value* find(Value& dict, const QString& key);
};
