/*
 * Exercises dragging rows between the two browsers. Rows are selected in one tree and dropped on
 * the other, then the files are read back with the reference reader and compared as item trees,
 * together with row counts and the recorded source and target sides. Other tests check the
 * plain-text form of a drag, that a drop on the same browser leaves its file unchanged, and that
 * special characters survive the trip. A parameterized test copies every top-level item of each
 * sample macro file, one drag at a time, into a new file and expects an identical result.
 */
#include "DragDropFixture.h"

#include "browser/DragMimeData.h"
#include "browser/MacroTree.h"
#include "support/MacroFileCase.h"
#include "support/PlistReference.h"
#include "ui/MainWindow.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QMimeData>
#include <QMouseEvent>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <memory>

TEST_F(DragDrop, RowsArriveAtTheEndOfTheTopLevelInDragOrder)
{
    showFiles(smallLeft, smallRight);
    // Rows 0, 3 and 4 are A, Outer and C. They are appended after "Mine" in drag order, so the
    // left file becomes Mine, A, Outer, C, and the last top index is 3.
    select(w->rightPane().tree(), {0, 3, 4});
    dragAndDrop(w->rightPane().tree(), w->leftPane().tree());

    const QList<Item> right = topLevel(rightPath);
    const QList<Item> left = topLevel(leftPath);
    // On failure, the left file's outline is printed so the actual order can be seen.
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
    // Only the mime data is requested here and nothing is dropped, yet the test still expects the
    // source side to be recorded, as 2.
    std::unique_ptr<QMimeData> data(w->rightPane().tree()->selectionMimeData());
    EXPECT_EQ(w->dragSourceSide(), 2);
    ASSERT_TRUE(data->hasFormat(DragMimeData::payloadMimeType));
    ASSERT_TRUE(data->hasText());
    const QString text = data->text();
    // Each selected row gives a record of CR-separated fields: a format tag, the name, a flag and
    // then the item's dict XML. The test expects the flag to be 0 for the Separator and 1 for the
    // submenu Outer.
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
    // Row 2 is the Separator. Dropped alone it makes the left file Mine, Separator, and the tree
    // displays the window's separator text instead of the name.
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
    // The payload is dropped back on the tree that produced it, and the file bytes must stay
    // exactly as written.
    w->leftPane().tree()->dropPayloads(data.get());
    EXPECT_EQ(TestSandbox::readFile(leftPath), smallLeft);
    EXPECT_EQ(w->dragSourceSide(), 1);
    EXPECT_EQ(w->dropTargetSide(), 1);
}

// A drag that ends without a drop on the other tree (here: let go on the offscreen platform, which takes
// no drops) leaves no side behind, so text dragged in from elsewhere later is still taken.
TEST(DragEnd, NoSideStaysRecordedAfterADragWithoutADrop)
{
    // Uses a plain harness with its small installed file instead of the fixture, so the left
    // tree's file path is read from the tree itself.
    WindowHarness h(WindowHarness::Options(), WindowHarness::smallInstalled());
    MainWindow& w = *h.window;
    MacroTree* tree = w.leftPane().tree();
    const QString leftPath = tree->file().path();
    tree->setSelectionIndex(0);
    QSignalSpy started(tree, &MacroTree::dragStarted);
    QWidget* viewport = tree->viewport();
    const QPoint from = tree->visualItemRect(tree->topLevelItem(0)).center();
    // Press and release carry LeftButton as the acting button. Moves carry NoButton, with the held
    // button in buttons, as Qt mouse-move events do.
    const auto send = [viewport](QEvent::Type type, const QPoint& at, Qt::MouseButtons buttons) {
        QMouseEvent event(type, at, viewport->mapToGlobal(at),
                          type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons, Qt::NoModifier);
        QCoreApplication::sendEvent(viewport, &event);
    };
    send(QEvent::MouseButtonPress, from, Qt::LeftButton);
    // The pointer moves in three 10-pixel steps, 30 pixels in all, and the spy then confirms that
    // the tree started exactly one drag.
    for (int step = 1; step <= 3; ++step)
        send(QEvent::MouseMove, from + QPoint(0, 10 * step), Qt::LeftButton);
    send(QEvent::MouseButtonRelease, from + QPoint(0, 30), Qt::NoButton);
    ASSERT_EQ(started.count(), 1);
    EXPECT_EQ(w.dragSourceSide(), 0);

    const QByteArray before = TestSandbox::readFile(leftPath);
    auto data = std::make_unique<QMimeData>();
    // A hand-built record in the same four-field form, as if text came from another program. It
    // must be accepted because the ended drag left no side recorded.
    data->setText(QStringLiteral("XMLplist") + DragDrop::cr + QStringLiteral("Outside") + DragDrop::cr +
                  QStringLiteral("0") + DragDrop::cr +
                  QStringLiteral("<dict><key>name</key><string>Outside</string><key>content</key>"
                                 "<string>o</string>\n</dict>"));
    tree->dropPayloads(data.get());
    EXPECT_NE(TestSandbox::readFile(leftPath), before);
    EXPECT_EQ(tree->rowText(tree->rowCount() - 1), QStringLiteral("Outside"));
}

TEST_F(DragDrop, SpecialCharactersArriveUnchanged)
{
    // The name and content mix XML-special characters, a CDATA terminator, a literal "&#13;", a
    // real CR, non-ASCII characters, backticks, quotes and a tab.
    const QString name = QStringLiteral("A & B <\"$\\\"> ]]> é≤“”&#13; two\rlines");
    const QString content = QStringLiteral("$x < y$ & \\frac{a}{b} ]]> `ls` \"q\"\r\nline\ttab\n• end");
    const auto escaped = [](QString s) {
        // The & is replaced first, so the entities added afterwards are not escaped twice, and the
        // literal "&#13;" becomes "&amp;#13;". A real CR becomes the character reference &#13;,
        // because XML readers turn a raw CR into LF. For example, "A & B" becomes "A &amp; B".
        return s.replace('&', "&amp;").replace('<', "&lt;").replace('>', "&gt;").replace(cr, "&#13;");
    };
    const QByteArray right = WindowHarness::plist(
        {WindowHarness::macro(escaped(name), escaped(content), QStringLiteral("T+ControlKey")),
         WindowHarness::submenu(escaped(name), {WindowHarness::macro(escaped(name), escaped(content))})});
    showFiles(smallLeft, right);
    select(w->rightPane().tree(), {0, 1});
    // Rows 0 and 1 are the macro with shortcut T+ControlKey and the submenu holding one copy of
    // it, so the left file ends up with 3 items.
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
    // The case is skipped when its sample file is not present.
    SKIP_WITHOUT_MACRO_FILE(GetParam());
    const QString source = GetParam().path();
    const auto sourceRoot = PlistReference::read(source);
    ASSERT_TRUE(sourceRoot);
    // The reference counts of the source are kept so the copy can be checked against them at the
    // end.
    const PlistReference::Counts sourceCounts = PlistReference::count(*sourceRoot);
    w->leftPane().tree()->setFile(FileRef(source));
    w->leftPane().tree()->load();
    // Picking this chooser entry, with the save answer queued below, makes the right side write
    // into a new file at created.
    WindowHarness::pick(w->sourceChooser(), 3);
    const QString created = h->path(QStringLiteral("Documents/Copy.plist"));
    h->sandbox.dialogs.saveAnswers << created;
    const int n = w->leftPane().tree()->rowCount();
    ASSERT_GT(n, 0);
    // The left tree must show exactly as many rows as the reference reader finds top-level items;
    // otherwise some items would never be dragged.
    ASSERT_EQ(n, sourceCounts.topLevel);
    // One drag per row, in row order, so the copy keeps the source order.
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
        // The rows map is keyed by the top-level index written in decimal, for example "0", "1".
        const QString key = QString::number(i);
        const MacroItem a = w->leftPane().tree()->rows().items().value(key),
                        b = w->rightPane().tree()->rows().items().value(key);
        EXPECT_EQ(a.name, b.name);
        EXPECT_EQ(a.isFolder, b.isFolder);
        // A folder's content and a blank shortcut are compared as empty, the same way itemsOf
        // reads them.
        EXPECT_EQ(a.isFolder ? QString() : a.content, b.content);
        EXPECT_EQ(a.shortcut.trimmed().isEmpty() ? QString() : a.shortcut, b.shortcut);
        EXPECT_TRUE(b.message.isEmpty());
    }
}

// Each sample file becomes one test instance, named by its case label.
INSTANTIATE_TEST_SUITE_P(
    MacroFiles, DragDropWholeFile,
    ::testing::ValuesIn(MacroFileCase::withAllSamples({MacroFileCase::texshop("Macros_Latex.plist")})),
    [](const auto& info) { return info.param.label(); });
