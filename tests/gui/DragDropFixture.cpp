/*
 * Reads macro plist files with a reference reader into plain Item trees, so the drag tests can
 * compare what landed in a file with its source without relying on the program's own parser. It
 * also defines the two small fixture files. SetUp creates the window harness and fixes the two
 * paths. showFiles writes the bytes to those paths and then points each pane's tree at its file
 * and loads it, so SetUp must run first.
 */
#include "DragDropFixture.h"

#include "browser/MacroTree.h"
#include "support/PlistReference.h"
#include "ui/MainWindow.h"

#include <QMimeData>

namespace
{

using Value = PlistReference::Value;

// A missing key gives a null QString, which QString comparison treats as equal to an empty value,
// so an absent field and an empty one match.
QString textOf(const Value& dict, const char* key)
{
    const Value* v = dict.find(QString::fromLatin1(key));
    return v ? v->text : QString();
}

// A dict holding a "submenu" key counts as a submenu, and its array is read recursively. Its
// content and key stay empty, so only names and children are compared for submenus. Every other
// dict, separators included, is read as a plain macro.
QList<DragDrop::Item> itemsOf(const Value& array)
{
    QList<DragDrop::Item> items;
    for (const Value& dict : array.items) {
        DragDrop::Item item;
        item.name = textOf(dict, "name");
        if (const Value* sub = dict.find(QStringLiteral("submenu"))) {
            item.submenu = true;
            item.children = itemsOf(*sub);
        } else {
            item.content = textOf(dict, "content");
            // A blank shortcut is no shortcut: the copy writer leaves it out.
            item.key = textOf(dict, "key").trimmed().isEmpty() ? QString() : textOf(dict, "key");
        }
        items << item;
    }
    return items;
}

} // namespace

const QByteArray DragDrop::smallLeft =
    WindowHarness::plist({WindowHarness::macro(QStringLiteral("Mine"), QStringLiteral("m"))});
// Top-level positions 0 to 4 are A, B, Separator, Outer and C. The tests select and compare items
// by these positions. Only A has a shortcut.
const QByteArray DragDrop::smallRight = WindowHarness::plist({
    WindowHarness::macro(QStringLiteral("A"), QStringLiteral("a"), QStringLiteral("A+ShiftKey")),
    WindowHarness::macro(QStringLiteral("B"), QStringLiteral("b")),
    WindowHarness::macro(QStringLiteral("Separator")),
    WindowHarness::submenu(
        QStringLiteral("Outer"),
        {WindowHarness::macro(QStringLiteral("x")),
         WindowHarness::submenu(QStringLiteral("Inner"),
                                {WindowHarness::macro(QStringLiteral("deep"), QStringLiteral("$d$")),
                                 WindowHarness::submenu(QStringLiteral("Empty"), {})})}),
    WindowHarness::macro(QStringLiteral("C"), QStringLiteral("c")),
});

// If the read fails, a non-fatal failure is recorded with the reader's error and an empty list is
// returned, so the caller's size assertions then fail with that context. The root's "submenu"
// array holds the top-level items.
QList<DragDrop::Item> DragDrop::topLevel(const QString& path)
{
    QString error;
    const auto root = PlistReference::read(path, &error);
    EXPECT_TRUE(root) << path.toStdString() << ": " << error.toStdString();
    if (!root)
        return {};
    const Value* array = root->find(QStringLiteral("submenu"));
    return array ? itemsOf(*array) : QList<Item>();
}

// Each level is indented by two spaces. For smallRight, "Outer [submenu]" sits at column 0, "Inner
// [submenu]" at 2 and "deep" at 4.
std::string DragDrop::describe(const QList<Item>& items, int depth)
{
    std::string out;
    for (const Item& i : items) {
        out += std::string(depth * 2, ' ') + i.name.toStdString() + (i.submenu ? " [submenu]" : "") + "\n";
        out += describe(i.children, depth + 1);
    }
    return out;
}

void DragDrop::SetUp()
{
    h = std::make_unique<WindowHarness>();
    // w does not own the window; it stays valid only while h lives.
    w = h->window.get();
    leftPath = h->macrosFolder() + QStringLiteral("/Macros_LaTeX.plist");
    rightPath = h->path(QStringLiteral("Documents/Source.plist"));
}

// The files are written before setFile and load, so each tree shows the new bytes rather than
// whatever was there before.
void DragDrop::showFiles(const QByteArray& left, const QByteArray& right)
{
    TestSandbox::writeFile(leftPath, left);
    TestSandbox::writeFile(rightPath, right);
    w->leftPane().tree()->setFile(FileRef(leftPath));
    w->leftPane().tree()->load();
    w->rightPane().tree()->setFile(FileRef(rightPath));
    w->rightPane().tree()->load();
}

std::unique_ptr<QMimeData> DragDrop::plainText(const QString& text)
{
    auto data = std::make_unique<QMimeData>();
    data->setText(text);
    return data;
}
