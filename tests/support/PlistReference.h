#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <optional>

// An independent reading of an XML property list with Qt's stream reader. Tests
// compare what Branwick's own reader, writers and plister tool do against it.
class PlistReference
{
public:
    enum class Type { String, Integer, Real, True, False, Date, Data, Array, Dict };

    struct Value {
        Type type = Type::String;
        QString text;                       // scalar text (string, integer, real, date, data)
        QList<Value> items;                 // array elements
        QList<QPair<QString, Value>> pairs; // dict pairs, in file order

        // The value of key in a dict, or nullptr.
        const Value* find(const QString& key) const;
        bool operator==(const Value& other) const;
        bool operator!=(const Value& other) const { return !(*this == other); }
    };

    // Counts of a macro tree: every item below the root's submenu array, at any depth.
    struct Counts {
        int items = 0;
        int submenus = 0;
        int separators = 0;
        int topLevel = 0;
    };

    // Reads the plist at path; nullopt and a readable message in error when it is not a plist.
    static std::optional<Value> read(const QString& path, QString* error = nullptr);
    // The names of the top-level items of the macro file at path; "(no macro file)" alone when it is none.
    static QStringList topLevelNames(const QString& path);
    // Reads plist text.
    static std::optional<Value> parse(const QByteArray& text, QString* error = nullptr);
    // Counts the macro items below root's "submenu" array (separators: name "Separator" in any case, no
    // submenu).
    static Counts count(const Value& root);
    // A readable one-line-per-value dump, for failure messages.
    static QString dump(const Value& value, int depth = 0);
};
