#include "TreeCommandsFixture.h"

#include "browser/DragMimeData.h"
#include "browser/MacroTree.h"
#include "editing/UndoHistory.h"
#include "model/MacroItem.h"
#include "model/MacroWriter.h"
#include "ui/MainWindow.h"
#include "ui/MenuBar.h"
#include "ui/SidePane.h"
#include "ui/TreeActions.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QPlainTextEdit>

#include <gtest/gtest.h>

#include <memory>

namespace
{

using W = WindowHarness;

const QKeySequence::StandardKey pasteKeys = QKeySequence::Paste;

// Clipboard data that counts how often its data is fetched, as a large clipboard of another program
// would be, one transfer each. The count outlives the data, which the clipboard owns.
class CountingMimeData : public QMimeData
{
public:
    explicit CountingMimeData(std::shared_ptr<int> reads) : m_reads(std::move(reads)) {}

protected:
    QVariant retrieveData(const QString& format, QMetaType type) const override
    {
        ++*m_reads;
        return QMimeData::retrieveData(format, type);
    }

private:
    std::shared_ptr<int> m_reads;
};

QString payload(const QString& name, const QString& content)
{
    MacroItem item;
    item.name = name;
    item.content = content;
    return MacroWriter::payloadOf(item);
}

// The clipboard holding payloads in the rows' own format and as text, as Copy leaves it; reads counts the
// fetches of its data.
void putOnClipboard(const QStringList& payloads, const std::shared_ptr<int>& reads)
{
    const std::unique_ptr<QMimeData> copied(DragMimeData::make(payloads, {}));
    auto* data = new CountingMimeData(reads);
    data->setData(DragMimeData::payloadMimeType, copied->data(DragMimeData::payloadMimeType));
    data->setText(copied->text());
    QApplication::clipboard()->setMimeData(data);
}

// Paste is offered from the formats the clipboard offers: neither its change nor clicks, focus moves or
// menus read its data, in a tree or in a text field. Only Paste reads it, and then adds the items.
TEST_F(TreeCommands, PasteIsOfferedWithoutReadingTheClipboard)
{
    auto reads = std::make_shared<int>(0);
    focus(tree(2));
    putOnClipboard({payload(QStringLiteral("Z"), QString(100'000, QLatin1Char('z')))}, reads);
    EXPECT_TRUE(w->menus()->EditPaste->isEnabled());
    pick(2, {2}, {1});
    pick(1, {}, {0});
    focus(pane(2).contentField());
    EXPECT_TRUE(w->menus()->EditPaste->isEnabled());
    emit w->menus()->EditMenu->aboutToShow();
    focus(tree(2));
    EXPECT_TRUE(w->menus()->EditPaste->isEnabled());
    EXPECT_EQ(*reads, 0);

    press(2, pasteKeys);

    EXPECT_GE(*reads, 1);
    EXPECT_EQ(W::namesAt(rightPath), (QStringList{"A", "B", "Menu", "C", "D", "Z"}));
    EXPECT_TRUE(takeMessages().isEmpty());
}

struct LimitCase {
    const char* label;
    QString (*clipboard)(); // the one payload on the clipboard
    bool asText;            // only as text, as another program offers it
    const char* refusal;    // the message; "" when the paste is taken
};

const LimitCase limitCases[] = {
    {"a name of 1,000 characters",
     [] { return payload(QString(1000, QLatin1Char('n')), QStringLiteral("c")); }, false, ""},
    {"a name of 1,001 characters",
     [] { return payload(QString(1001, QLatin1Char('n')), QStringLiteral("c")); }, false,
     "A macro\u2019s name has 1,001 characters; Branwick takes names of at most 1,000 characters. Nothing "
     "was "
     "added."},
    {"11 MB in the rows' own format",
     [] { return payload(QStringLiteral("Big"), QString(11'000'000, QLatin1Char('x'))); }, false,
     "The clipboard holds 11 MB; Branwick pastes at most 10 MB of macros."},
    {"11 MB of text", [] { return payload(QStringLiteral("Big"), QString(11'000'000, QLatin1Char('x'))); },
     true, "The clipboard holds 11 MB; Branwick pastes at most 10 MB of macros."},
};

class PasteLimits : public TreeCommands, public ::testing::WithParamInterface<LimitCase>
{
};

// A paste past the limits is refused with a message, and nothing is written.
TEST_P(PasteLimits, RefusePastesPastThemAndWriteNothing)
{
    const LimitCase& c = GetParam();
    const QString text = c.clipboard();
    if (c.asText)
        QApplication::clipboard()->setText(text);
    else
        putOnClipboard({text}, std::make_shared<int>(0));
    const QByteArray before = TestSandbox::readFile(leftPath);
    const int runs = plisterRuns();

    focus(tree(1));
    press(1, pasteKeys);

    const QString refusal = QString::fromUtf8(c.refusal);
    if (refusal.isEmpty()) {
        EXPECT_TRUE(takeMessages().isEmpty());
        EXPECT_EQ(W::namesAt(leftPath).size(), 6);
        return;
    }
    EXPECT_EQ(takeMessages(), QStringList{refusal});
    EXPECT_EQ(TestSandbox::readFile(leftPath), before);
    EXPECT_EQ(plisterRuns(), runs);
    EXPECT_FALSE(w->history().canUndo());
}

INSTANTIATE_TEST_SUITE_P(Limits, PasteLimits, ::testing::ValuesIn(limitCases),
                         [](const ::testing::TestParamInfo<LimitCase>& info) {
                             std::string name = info.param.label;
                             for (char& ch : name) {
                                 if (!std::isalnum(static_cast<unsigned char>(ch)))
                                     ch = '_';
                             }
                             return name;
                         });

// A drop is held to the same names as a paste.
TEST_F(TreeCommands, ADropOfAnOverlongNameIsRefusedToo)
{
    const QByteArray before = TestSandbox::readFile(leftPath);
    const std::unique_ptr<QMimeData> data(
        DragMimeData::make({payload(QString(1001, QLatin1Char('n')), QStringLiteral("c"))}, {}));
    tree(1)->dropPayloads(data.get());
    EXPECT_EQ(takeMessages(), QStringList{QStringLiteral(
                                  "A macro\u2019s name has 1,001 characters; Branwick takes names of at most "
                                  "1,000 characters. Nothing was added.")});
    EXPECT_EQ(TestSandbox::readFile(leftPath), before);
}

} // namespace
