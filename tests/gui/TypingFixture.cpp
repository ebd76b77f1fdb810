/*
 * Builds a window whose two sides show the same small macro file, and gives tests helpers to type
 * into either side, run queued events, read a side's file back on their own and count plister
 * runs. SetUp must run first, since every helper goes through h and the two paths it fills. The
 * bool passed to each helper picks the side, true for the right.
 */
#include "TypingFixture.h"

#include "browser/MacroTree.h"
#include "support/PlistReference.h"
#include "ui/MainWindow.h"
#include "ui/SidePane.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QPlainTextEdit>

QByteArray TypingFixture::file()
{
    using W = WindowHarness;
    return W::plist({W::macro(QStringLiteral("A"), QStringLiteral("a")),
                     W::macro(QStringLiteral("B"), QStringLiteral("b")),
                     W::submenu(QStringLiteral("Menu"), {W::macro(QStringLiteral("x"), QStringLiteral("x")),
                                                         W::macro(QStringLiteral("y"), QStringLiteral("y"))}),
                     W::macro(QStringLiteral("C"), QStringLiteral("c"))});
}

void TypingFixture::SetUp()
{
    QMap<QString, QByteArray> installed = WindowHarness::smallInstalled();
    installed.insert(QStringLiteral("Macros_LaTeX.plist"), file());
    h = std::make_unique<WindowHarness>(WindowHarness::Options(), installed);
    w = h->window.get();
    // QFile::copy does not overwrite an existing file, so the harness's plister is removed before
    // the build's tool is copied in.
    QFile::remove(h->plisterPath());
    ASSERT_TRUE(QFile::copy(QStringLiteral(BRANWICK_PLISTER_TOOL), h->plisterPath()));
    leftPath = h->macrosFolder() + QStringLiteral("/Macros_LaTeX.plist");
    rightPath = TestSandbox::writeFile(h->path(QStringLiteral("Documents/Source.plist")), file());
    // Queued before the pick, so the open dialog that choosing the source raises answers with the
    // right side's file.
    h->sandbox.dialogs.openAnswers << rightPath;
    WindowHarness::pick(w->sourceChooser(), 4); // "Other plist"
    ASSERT_EQ(w->rightPane().tree()->file().path(), rightPath);
    ASSERT_TRUE(h->sandbox.dialogs.messages.isEmpty()) << h->sandbox.dialogs.messages.join('|').toStdString();
}

SidePane& TypingFixture::pane(bool right) const
{
    return right ? w->rightPane() : w->leftPane();
}

MacroTree* TypingFixture::tree(bool right) const
{
    return pane(right).tree();
}

void TypingFixture::typeInto(bool right, int r, const QString& content)
{
    tree(right)->setSelectionIndex(r);
    // Checks that the side shows the row just selected before anything is typed, so the text goes
    // into that item.
    ASSERT_EQ(pane(right).shownItem().path, tree(right)->treeRow(r).path);
    pane(right).contentField()->setPlainText(content);
    ASSERT_TRUE(pane(right).hasUnsavedTyping());
}

void TypingFixture::settle()
{
    // Posted events are delivered first, then the rest of the pending events are processed.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

QString TypingFixture::contentAt(bool right, const QList<int>& where) const
{
    const auto root = PlistReference::read(pathOf(right));
    EXPECT_TRUE(root);
    if (!root)
        return {};
    const PlistReference::Value* item = &*root;
    // Each index steps into the current item's submenu array, starting at the root: where {2, 1}
    // takes Menu, then its y, giving "y"; an empty list reads the root itself. Every step must
    // exist in the file.
    for (int i : where)
        item = &item->find(QStringLiteral("submenu"))->items.at(i);
    const PlistReference::Value* content = item->find(QStringLiteral("content"));
    return content ? content->text : QString();
}

int TypingFixture::plisterRuns() const
{
    int runs = 0;
    for (const ScriptedProcessRunner::Call& call : h->sandbox.runner.calls)
        runs += call.program == h->plisterPath();
    return runs;
}
