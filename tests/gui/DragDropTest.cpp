#include "WindowHarness.h"

#include "app/AppContext.h"
#include "browser/DragMimeData.h"
#include "browser/MacroTree.h"
#include "model/PlistSaver.h"
#include "support/MacroFileCase.h"
#include "support/PlistReference.h"
#include "ui/MainWindow.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDropEvent>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <memory>

namespace
{

const QChar cr(13);

using Value = PlistReference::Value;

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

QString textOf(const Value& dict, const char* key)
{
    const Value* v = dict.find(QString::fromLatin1(key));
    return v ? v->text : QString();
}

QList<Item> itemsOf(const Value& array)
{
    QList<Item> items;
    for (const Value& dict : array.items) {
        Item item;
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

QList<Item> topLevel(const QString& path)
{
    QString error;
    const auto root = PlistReference::read(path, &error);
    EXPECT_TRUE(root) << path.toStdString() << ": " << error.toStdString();
    if (!root)
        return {};
    const Value* array = root->find(QStringLiteral("submenu"));
    return array ? itemsOf(*array) : QList<Item>();
}

std::string describe(const QList<Item>& items, int depth = 0)
{
    std::string out;
    for (const Item& i : items) {
        out += std::string(depth * 2, ' ') + i.name.toStdString() + (i.submenu ? " [submenu]" : "") + "\n";
        out += describe(i.children, depth + 1);
    }
    return out;
}

// The two browsers showing files of our own: left an installed file, right a source file.
class DragDrop : public ::testing::Test
{
protected:
    void SetUp() override
    {
        h = std::make_unique<WindowHarness>();
        w = h->window.get();
        leftPath = h->macrosFolder() + QStringLiteral("/Macros_LaTeX.plist");
        rightPath = h->path(QStringLiteral("Documents/Source.plist"));
    }

    void showFiles(const QByteArray& left, const QByteArray& right)
    {
        TestSandbox::writeFile(leftPath, left);
        TestSandbox::writeFile(rightPath, right);
        w->leftPane().tree()->setFile(FileRef(leftPath));
        w->leftPane().tree()->load();
        w->rightPane().tree()->setFile(FileRef(rightPath));
        w->rightPane().tree()->load();
    }

    static void select(MacroTree* browser, const QList<int>& rows)
    {
        browser->clearSelection();
        QTreeWidgetItemIterator it(browser);
        for (int i = 0; *it; ++it, ++i)
            (*it)->setSelected(rows.contains(i));
    }

    // Drags the selected rows of from and drops them on to through its drop event, as Qt delivers it.
    void dragAndDrop(MacroTree* from, MacroTree* to)
    {
        std::unique_ptr<QMimeData> data(from->selectionMimeData());
        drop(to, data.get());
    }

    // Enter, then drop: Qt hands a drop only to the widget that accepted the drag's entry.
    static void drop(MacroTree* to, const QMimeData* data)
    {
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(to->viewport(), &enter);
        ASSERT_TRUE(enter.isAccepted());
        QDropEvent event(QPointF(5, 5), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(to->viewport(), &event);
        EXPECT_TRUE(event.isAccepted());
    }

    static std::unique_ptr<QMimeData> plainText(const QString& text)
    {
        auto data = std::make_unique<QMimeData>();
        data->setText(text);
        return data;
    }

    std::unique_ptr<WindowHarness> h;
    MainWindow* w = nullptr;
    QString leftPath, rightPath;
};

const QByteArray smallLeft =
    WindowHarness::plist({WindowHarness::macro(QStringLiteral("Mine"), QStringLiteral("m"))});
const QByteArray smallRight = WindowHarness::plist({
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

} // namespace

TEST_F(DragDrop, RowsArriveAtTheEndOfTheTopLevelInDragOrder)
{
    showFiles(smallLeft, smallRight);
    select(w->rightPane().tree(), {0, 3, 4});
    dragAndDrop(w->rightPane().tree(), w->leftPane().tree());

    const QList<Item> right = topLevel(rightPath);
    const QList<Item> left = topLevel(leftPath);
    ASSERT_EQ(left.size(), 4) << describe(left);
    EXPECT_EQ(left.at(1), right.at(0));
    EXPECT_EQ(left.at(2), right.at(3)); // the whole nested submenu, empty one included
    EXPECT_EQ(left.at(3), right.at(4));
    EXPECT_EQ(w->leftPane().tree()->rowCount(), 4);
    EXPECT_EQ(w->leftPane().tree()->rowText(3), QStringLiteral("C"));
    EXPECT_EQ(w->dragSourceSide(), 0);
    EXPECT_EQ(w->dropTargetSide(), 1);
    EXPECT_EQ(w->leftPane().tree()->lastTopIndex(), 3);
    EXPECT_TRUE(h->sandbox.dialogs.messages.isEmpty()) << h->sandbox.dialogs.messages.join('|').toStdString();
    // Copying never changes the source file.
    EXPECT_EQ(TestSandbox::readFile(rightPath), smallRight);
}

TEST_F(DragDrop, DragCarriesOnePayloadPerSelectedRowAndPlainText)
{
    showFiles(smallLeft, smallRight);
    select(w->rightPane().tree(), {2, 3});
    std::unique_ptr<QMimeData> data(w->rightPane().tree()->selectionMimeData());
    EXPECT_EQ(w->dragSourceSide(), 2);
    ASSERT_TRUE(data->hasFormat(DragMimeData::payloadMimeType));
    ASSERT_TRUE(data->hasText());
    const QString text = data->text();
    EXPECT_TRUE(text.startsWith(QStringLiteral("XMLplist") + cr + QStringLiteral("Separator") + cr +
                                QStringLiteral("0") + cr +
                                QStringLiteral("<dict><key>name</key><string>Separator")))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("XMLplist") + cr + QStringLiteral("Outer") + cr +
                              QStringLiteral("1") + cr))
        << text.toStdString();
}

TEST_F(DragDrop, SeparatorArrivesAsASeparator)
{
    showFiles(smallLeft, smallRight);
    select(w->rightPane().tree(), {2});
    dragAndDrop(w->rightPane().tree(), w->leftPane().tree());
    const QList<Item> left = topLevel(leftPath);
    ASSERT_EQ(left.size(), 2);
    EXPECT_EQ(left.at(1).name, QStringLiteral("Separator"));
    EXPECT_EQ(w->leftPane().tree()->rowText(1), w->separatorText());
}

TEST_F(DragDrop, DropOnItsOwnBrowserChangesNothing)
{
    showFiles(smallLeft, smallRight);
    select(w->leftPane().tree(), {0});
    std::unique_ptr<QMimeData> data(w->leftPane().tree()->selectionMimeData());
    w->leftPane().tree()->dropPayloads(data.get());
    EXPECT_EQ(TestSandbox::readFile(leftPath), smallLeft);
    EXPECT_EQ(w->dragSourceSide(), 1);
    EXPECT_EQ(w->dropTargetSide(), 1);
}

// A drag that ends without a drop on the other tree (here: let go on the offscreen platform, which takes
// no drops) leaves no side behind, so text dragged in from elsewhere later is still taken.
TEST(DragEnd, NoSideStaysRecordedAfterADragWithoutADrop)
{
    WindowHarness h(WindowHarness::Options(), WindowHarness::smallInstalled());
    MainWindow& w = *h.window;
    MacroTree* tree = w.leftPane().tree();
    const QString leftPath = tree->file().path();
    tree->setSelectionIndex(0);
    QSignalSpy started(tree, &MacroTree::dragStarted);
    QWidget* viewport = tree->viewport();
    const QPoint from = tree->visualItemRect(tree->topLevelItem(0)).center();
    const auto send = [viewport](QEvent::Type type, const QPoint& at, Qt::MouseButtons buttons) {
        QMouseEvent event(type, at, viewport->mapToGlobal(at),
                          type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons, Qt::NoModifier);
        QCoreApplication::sendEvent(viewport, &event);
    };
    send(QEvent::MouseButtonPress, from, Qt::LeftButton);
    for (int step = 1; step <= 3; ++step)
        send(QEvent::MouseMove, from + QPoint(0, 10 * step), Qt::LeftButton);
    send(QEvent::MouseButtonRelease, from + QPoint(0, 30), Qt::NoButton);
    ASSERT_EQ(started.count(), 1);
    EXPECT_EQ(w.dragSourceSide(), 0);

    const QByteArray before = TestSandbox::readFile(leftPath);
    auto data = std::make_unique<QMimeData>();
    data->setText(QStringLiteral("XMLplist") + cr + QStringLiteral("Outside") + cr + QStringLiteral("0") +
                  cr +
                  QStringLiteral("<dict><key>name</key><string>Outside</string><key>content</key>"
                                 "<string>o</string>\n</dict>"));
    tree->dropPayloads(data.get());
    EXPECT_NE(TestSandbox::readFile(leftPath), before);
    EXPECT_EQ(tree->rowText(tree->rowCount() - 1), QStringLiteral("Outside"));
}

TEST_F(DragDrop, PlainTextFromOutsideIsSavedOnlyInThePayloadsForm)
{
    showFiles(smallLeft, smallRight);
    const QString fragment = QStringLiteral("<dict><key>name</key><string>Outside</string><key>content</key>"
                                            "<string>o</string>\n</dict>");
    const QString refused[] = {
        QStringLiteral("just some text"),
        QStringLiteral("Notplist") + cr + QStringLiteral("n") + cr + QStringLiteral("0") + cr + fragment,
        QStringLiteral("XMLplist") + cr + QStringLiteral("n") + cr + QStringLiteral("0") + fragment,
    };
    for (const QString& text : refused) {
        SCOPED_TRACE(text.toStdString());
        drop(w->leftPane().tree(), plainText(text).get());
        EXPECT_EQ(TestSandbox::readFile(leftPath), smallLeft);
    }
    drop(w->leftPane().tree(), plainText(QStringLiteral("xmlplist") + cr + QStringLiteral("n") + cr +
                                         QStringLiteral("0") + cr + fragment)
                                   .get());
    const QList<Item> left = topLevel(leftPath);
    ASSERT_EQ(left.size(), 2);
    EXPECT_EQ(left.at(1).name, QStringLiteral("Outside"));
    EXPECT_TRUE(h->sandbox.dialogs.messages.isEmpty());
}

TEST_F(DragDrop, AMalformedFragmentIsRefusedAndTheFileKept)
{
    showFiles(smallLeft, smallRight);
    const QString texts[] = {
        QStringLiteral("<dict><key>name</key><string>Broken</string>"),
        QStringLiteral("<dict><key>name</key><string>A & B</string></dict>"),
        QStringLiteral("<dict/><dict/>"),
        QStringLiteral("</array></dict></plist><plist>"),
    };
    for (const QString& fragment : texts) {
        SCOPED_TRACE(fragment.toStdString());
        h->sandbox.dialogs.messages.clear();
        drop(w->leftPane().tree(), plainText(QStringLiteral("XMLplist") + cr + QStringLiteral("n") + cr +
                                             QStringLiteral("0") + cr + fragment)
                                       .get());
        EXPECT_EQ(TestSandbox::readFile(leftPath), smallLeft);
        EXPECT_EQ(h->sandbox.dialogs.messages.size(), 1);
    }
}

TEST_F(DragDrop, InsertionPointMustLieInTheLast100Characters)
{
    struct Case {
        const char* label;
        QByteArray text;
        bool accepted;
    };
    const QByteArray head = WindowHarness::plist({WindowHarness::macro(QStringLiteral("Mine"))});
    const Case cases[] = {
        // After the array's closing tag: "\n</dict>\n</plist>\n" (18 characters) and the comment.
        {"92 characters after the closing tag", head + "<!--" + QByteArray(67, 'x') + "-->", true},
        {"93 characters after the closing tag", head + "<!--" + QByteArray(68, 'x') + "-->", false},
        {"file shorter than 100 characters", "<plist><dict><key>submenu</key><array></array></dict></plist>",
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        showFiles(c.text, smallRight);
        h->sandbox.dialogs.messages.clear();
        select(w->rightPane().tree(), {1});
        dragAndDrop(w->rightPane().tree(), w->leftPane().tree());
        if (c.accepted) {
            const QList<Item> left = topLevel(leftPath);
            ASSERT_FALSE(left.isEmpty());
            EXPECT_EQ(left.last().name, QStringLiteral("B"));
            EXPECT_TRUE(h->sandbox.dialogs.messages.isEmpty());
            EXPECT_EQ(w->leftPane().tree()->rowText(w->leftPane().tree()->rowCount() - 1),
                      QStringLiteral("B"));
        } else {
            EXPECT_EQ(TestSandbox::readFile(leftPath), c.text);
            EXPECT_EQ(h->sandbox.dialogs.messages,
                      QStringList{QStringLiteral(
                          "No instance of </array> found in last 100 characters. cannot save plist.")});
        }
    }
}

TEST_F(DragDrop, AppendedTextIsTheFragmentAndALineFeedBeforeTheArraysEnd)
{
    showFiles(smallLeft, smallRight);
    select(w->rightPane().tree(), {1, 3});
    dragAndDrop(w->rightPane().tree(), w->leftPane().tree());
    const QByteArray text = TestSandbox::readFile(leftPath);
    const QByteArray macroB =
        "<dict><key>name</key><string>B</string><key>content</key><string>b</string>\n</dict>\n";
    const int at = text.indexOf(macroB);
    ASSERT_GE(at, 0) << text.toStdString();
    EXPECT_EQ(text.left(at), smallLeft.left(smallLeft.lastIndexOf("</array>")));
    // A submenu's fragment ends in a line feed of its own, so an empty line follows it.
    EXPECT_TRUE(text.endsWith("</array></dict>\n\n</array>\n</dict>\n</plist>\n")) << text.toStdString();
}

TEST_F(DragDrop, FirstDropOnAnEmptySourceCreatesTheFileThroughTheSaveDialog)
{
    showFiles(smallLeft, smallRight);
    w->sourceChooser()->setCurrentIndex(3); // "Empty plist"
    ASSERT_TRUE(w->rightPane().tree()->file().isNull());
    EXPECT_TRUE(w->sourcePathField()->text().isEmpty());
    select(w->leftPane().tree(), {0});

    h->sandbox.dialogs.saveAnswers << QString();
    dragAndDrop(w->leftPane().tree(), w->rightPane().tree());
    ASSERT_EQ(h->sandbox.dialogs.saveRequests.size(), 1);
    const auto& request = h->sandbox.dialogs.saveRequests.first();
    EXPECT_EQ(request.title, QStringLiteral("Save Macros plist"));
    EXPECT_EQ(request.prompt, QStringLiteral("Choose save location"));
    EXPECT_EQ(request.suggestedName, QStringLiteral("Macros_.plist"));
    EXPECT_EQ(request.startFolder, h->sandbox.folders().documents());
    EXPECT_EQ(request.filter.extension, QStringLiteral("plist"));
    EXPECT_TRUE(w->rightPane().tree()->file().isNull());
    EXPECT_EQ(w->rightPane().tree()->rowCount(), 0);

    const QString created = h->path(QStringLiteral("Documents/My new macros.plist"));
    h->sandbox.dialogs.saveAnswers << created;
    dragAndDrop(w->leftPane().tree(), w->rightPane().tree());
    const QByteArray expected =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<!DOCTYPE plist PUBLIC \"-//Apple Computer//DTD PLIST 1.0//EN\" "
        "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
        "<plist version=\"1.0\">\n<dict>\n<key>name</key>\n<string>ROOT</string>\n<key>submenu</key><array>\n"
        "<dict><key>name</key><string>Mine</string><key>content</key><string>m</string>\n</dict>\n"
        "</array></dict></plist>\n";
    EXPECT_EQ(TestSandbox::readFile(created), expected);
    EXPECT_EQ(w->sourcePathField()->text(), FileRef(created).shellPath());
    EXPECT_EQ(w->rightPane().contentLabel()->text(), QStringLiteral("Content--editable"));
    EXPECT_FALSE(w->rightPane().contentField()->isReadOnly());
    EXPECT_FALSE(w->rightPane().nameField()->isReadOnly());
    EXPECT_EQ(w->rightPane().tree()->rowCount(), 1);

    // Later drops append to the file just made.
    dragAndDrop(w->leftPane().tree(), w->rightPane().tree());
    EXPECT_EQ(h->sandbox.dialogs.saveRequests.size(), 2);
    EXPECT_EQ(topLevel(created).size(), 2);
}

TEST_F(DragDrop, AFileThatVanishedIsReportedAndNothingIsWritten)
{
    showFiles(smallLeft, smallRight);
    QFile::remove(leftPath);
    select(w->rightPane().tree(), {0});
    dragAndDrop(w->rightPane().tree(), w->leftPane().tree());
    EXPECT_FALSE(QFile::exists(leftPath));
    ASSERT_EQ(h->sandbox.dialogs.messages.size(), 1);
    EXPECT_TRUE(h->sandbox.dialogs.messages.first().contains(QStringLiteral("Nothing was saved")));
}

TEST_F(DragDrop, SpecialCharactersArriveUnchanged)
{
    const QString name = QStringLiteral("A & B <\"$\\\"> ]]> é≤“”&#13; two\rlines");
    const QString content = QStringLiteral("$x < y$ & \\frac{a}{b} ]]> `ls` \"q\"\r\nline\ttab\n• end");
    const auto escaped = [](QString s) {
        return s.replace('&', "&amp;").replace('<', "&lt;").replace('>', "&gt;").replace(cr, "&#13;");
    };
    const QByteArray right = WindowHarness::plist(
        {WindowHarness::macro(escaped(name), escaped(content), QStringLiteral("T+ControlKey")),
         WindowHarness::submenu(escaped(name), {WindowHarness::macro(escaped(name), escaped(content))})});
    showFiles(smallLeft, right);
    select(w->rightPane().tree(), {0, 1});
    dragAndDrop(w->rightPane().tree(), w->leftPane().tree());

    const QList<Item> left = topLevel(leftPath);
    ASSERT_EQ(left.size(), 3) << describe(left);
    EXPECT_EQ(left.at(1).name, name);
    EXPECT_EQ(left.at(1).content, content);
    EXPECT_EQ(left.at(1).key, QStringLiteral("T+ControlKey"));
    ASSERT_EQ(left.at(2).children.size(), 1);
    EXPECT_EQ(left.at(2).name, name);
    EXPECT_EQ(left.at(2).children.at(0).name, name);
    EXPECT_EQ(left.at(2).children.at(0).content, content);
    // Branwick's own reader agrees.
    EXPECT_EQ(w->leftPane().tree()->rows().items().value(QStringLiteral("1")).name, name);
    EXPECT_EQ(w->leftPane().tree()->rows().items().value(QStringLiteral("1")).content, content);
}

// The two browsers with a whole macro file on the left.
class DragDropWholeFile : public DragDrop, public ::testing::WithParamInterface<MacroFileCase>
{
};

// Every top-level item of a macro file, one drag at a time, into a new empty file.
TEST_P(DragDropWholeFile, EveryItemCopiesWholeIntoANewFile)
{
    SKIP_WITHOUT_MACRO_FILE(GetParam());
    const QString source = GetParam().path();
    const auto sourceRoot = PlistReference::read(source);
    ASSERT_TRUE(sourceRoot);
    const PlistReference::Counts sourceCounts = PlistReference::count(*sourceRoot);
    w->leftPane().tree()->setFile(FileRef(source));
    w->leftPane().tree()->load();
    w->sourceChooser()->setCurrentIndex(3);
    const QString created = h->path(QStringLiteral("Documents/Copy.plist"));
    h->sandbox.dialogs.saveAnswers << created;
    const int n = w->leftPane().tree()->rowCount();
    ASSERT_GT(n, 0);
    ASSERT_EQ(n, sourceCounts.topLevel);
    for (int i = 0; i < n; ++i) {
        w->leftPane().tree()->setSelectionIndex(i);
        dragAndDrop(w->leftPane().tree(), w->rightPane().tree());
    }
    EXPECT_TRUE(h->sandbox.dialogs.messages.isEmpty()) << h->sandbox.dialogs.messages.join('|').toStdString();
    const QList<Item> original = topLevel(source);
    const QList<Item> copy = topLevel(created);
    EXPECT_EQ(copy, original) << describe(copy);
    const auto createdRoot = PlistReference::read(created);
    ASSERT_TRUE(createdRoot);
    const auto counts = PlistReference::count(*createdRoot);
    EXPECT_EQ(counts.items, sourceCounts.items);
    EXPECT_EQ(counts.submenus, sourceCounts.submenus);
    EXPECT_EQ(counts.separators, sourceCounts.separators);

    // Read back by Branwick's own reader, row for row the same as the source.
    ASSERT_EQ(w->rightPane().tree()->rowCount(), n);
    for (int i = 0; i < n; ++i) {
        const QString key = QString::number(i);
        const MacroItem a = w->leftPane().tree()->rows().items().value(key),
                        b = w->rightPane().tree()->rows().items().value(key);
        EXPECT_EQ(a.name, b.name);
        EXPECT_EQ(a.isFolder, b.isFolder);
        EXPECT_EQ(a.isFolder ? QString() : a.content, b.content);
        EXPECT_EQ(a.shortcut.trimmed().isEmpty() ? QString() : a.shortcut, b.shortcut);
        EXPECT_TRUE(b.message.isEmpty());
    }
}

INSTANTIATE_TEST_SUITE_P(
    MacroFiles, DragDropWholeFile,
    ::testing::ValuesIn(MacroFileCase::withAllSamples({MacroFileCase::texshop("Macros_Latex.plist")})),
    [](const auto& info) { return info.param.label(); });
