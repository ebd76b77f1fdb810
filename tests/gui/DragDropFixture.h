#pragma once

#include "TreeGestures.h"
#include "WindowHarness.h"

#include <QByteArray>
#include <QChar>
#include <QList>
#include <QString>

#include <gtest/gtest.h>

#include <memory>
#include <string>

class MacroTree;
class MainWindow;
class QMimeData;

// The two browsers showing files of our own: left an installed file, right a source file.
class DragDrop : public TreeGestures
{
public:
    // The carriage return that separates the fields of a drag's plain text.
    static constexpr QChar cr{13};

    // A macro item as a user sees it, read independently of Branwick's reader.
    struct Item {
        QString name, content, key;
        bool submenu = false;
        QList<Item> children;
        bool operator==(const Item& o) const
        {
            return name == o.name && content == o.content && key == o.key && submenu == o.submenu &&
                   children == o.children;
        }
    };

    // The top-level items of the macro file at path.
    static QList<Item> topLevel(const QString& path);
    // The items' names as an indented outline, for failure messages.
    static std::string describe(const QList<Item>& items, int depth = 0);

    // One item on the left; on the right items, a separator and nested submenus (one of them empty).
    static const QByteArray smallLeft;
    static const QByteArray smallRight;

protected:
    void SetUp() override;

    void showFiles(const QByteArray& left, const QByteArray& right);
    static std::unique_ptr<QMimeData> plainText(const QString& text);

    std::unique_ptr<WindowHarness> h;
    MainWindow* w = nullptr;
    QString leftPath, rightPath;
};
