/*
 * Tests drops that write a side's plist file directly. Text from outside is taken only as a header
 * word, two further lines and a fragment, each separated by cr, and a malformed fragment is
 * refused with one message. The insertion point must be a </array> within the file's last 100
 * characters, and the dropped fragments go in just before it. A drop on the Empty entry first
 * creates a file through the save dialog. A file that vanished is reported and not made again.
 */
#include "DragDropFixture.h"

#include "browser/MacroTree.h"
#include "ui/MainWindow.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>

#include <gtest/gtest.h>

TEST_F(DragDrop, PlainTextFromOutsideIsSavedOnlyInThePayloadsForm)
{
    showFiles(smallLeft, smallRight);
    const QString fragment = QStringLiteral("<dict><key>name</key><string>Outside</string><key>content</key>"
                                            "<string>o</string>\n</dict>");
    // Refused: plain text, a wrong header word, and the right form but with no cr before the
    // fragment. Each leaves the file byte for byte as it was.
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
    // The accepted form appends one macro after the file's single existing row, with no message.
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
    // An unclosed dict, a bare &, two dicts, and tags that would close the file's own structure:
    // each is refused with exactly one message.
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
    // After the array's closing tag come 18 characters, then <!-- (4), the x's and --> (3). With
    // 67 x's that is 92 characters, so </array> starts 100 characters from the end and is
    // accepted. With 68 x's it starts 101 from the end and is refused. A file under 100 characters
    // is accepted as a whole.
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
            // A refused drop writes nothing, so the file keeps exactly the test's text.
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
    // Drags right rows 1 and 3; B's fragment marks where the appended text begins.
    select(w->rightPane().tree(), {1, 3});
    dragAndDrop(w->rightPane().tree(), w->leftPane().tree());
    const QByteArray text = TestSandbox::readFile(leftPath);
    const QByteArray macroB =
        "<dict><key>name</key><string>B</string><key>content</key><string>b</string>\n</dict>\n";
    const int at = text.indexOf(macroB);
    ASSERT_GE(at, 0) << text.toStdString();
    // Everything before the new text is the old file up to its last </array>, unchanged.
    EXPECT_EQ(text.left(at), smallLeft.left(smallLeft.lastIndexOf("</array>")));
    // A submenu's fragment ends in a line feed of its own, so an empty line follows it.
    EXPECT_TRUE(text.endsWith("</array></dict>\n\n</array>\n</dict>\n</plist>\n")) << text.toStdString();
}

TEST_F(DragDrop, FirstDropOnAnEmptySourceCreatesTheFileThroughTheSaveDialog)
{
    showFiles(smallLeft, smallRight);
    // Row 3 of the source chooser; it leaves the right side with no file and an empty path.
    WindowHarness::pick(w->sourceChooser(), 3); // "Empty plist"
    ASSERT_TRUE(w->rightPane().tree()->file().isNull());
    EXPECT_TRUE(w->sourcePathField()->text().isEmpty());
    select(w->leftPane().tree(), {0});

    // The first save dialog is cancelled with an empty answer: no file is made and the right side
    // stays empty.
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
    // The file is created as a ROOT skeleton with the dropped macro inside its submenu array.
    EXPECT_EQ(TestSandbox::readFile(created), expected);
    // The right side then shows the new file as editable, with its one row.
    EXPECT_EQ(w->sourcePathField()->text(), FileRef(created).shellPath());
    EXPECT_EQ(w->rightPane().contentLabel()->text(), QStringLiteral("Content--editable"));
    EXPECT_FALSE(w->rightPane().contentField()->isReadOnly());
    EXPECT_FALSE(w->rightPane().nameField()->isReadOnly());
    EXPECT_EQ(w->rightPane().tree()->rowCount(), 1);

    // Later drops append to the file just made.
    dragAndDrop(w->leftPane().tree(), w->rightPane().tree());
    // Still two requests after the third drop: once the file exists, drops append to it without
    // asking again.
    EXPECT_EQ(h->sandbox.dialogs.saveRequests.size(), 2);
    EXPECT_EQ(topLevel(created).size(), 2);
}

TEST_F(DragDrop, AFileThatVanishedIsReportedAndNothingIsWritten)
{
    showFiles(smallLeft, smallRight);
    QFile::remove(leftPath);
    select(w->rightPane().tree(), {0});
    dragAndDrop(w->rightPane().tree(), w->leftPane().tree());
    // The drop does not create the missing file again; it is only reported.
    EXPECT_FALSE(QFile::exists(leftPath));
    ASSERT_EQ(h->sandbox.dialogs.messages.size(), 1);
    EXPECT_TRUE(h->sandbox.dialogs.messages.first().contains(QStringLiteral("Nothing was saved")));
}
