/*
 * Tests that the right side never changes the TeXShop application's own macro file. The side
 * offers no control for it, and its fields take no keys. Drops, Delete and Save reached anyway are
 * refused with one message, a rearrange is left without one, and Paste is disabled. The fixture
 * records the file's bytes in `before` right after start-up, and the tests compare the file
 * against them at the end. Each test works through the shared harness's recorded dialogs and
 * runner calls.
 */
#include "TreeGestures.h"
#include "WindowHarness.h"

#include "browser/DragMimeData.h"
#include "browser/MacroTree.h"
#include "editing/UndoHistory.h"
#include "ui/MainWindow.h"
#include "ui/MenuBar.h"
#include "ui/ShortcutField.h"
#include "ui/SidePane.h"
#include "ui/TreeActions.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace
{

// The harness's TeXShop.app holds Macros_latex.plist: "Bundle macro", then the submenu "Bundle menu".
class ReadOnlyBundle : public TreeGestures
{
protected:
    void SetUp() override
    {
        h = std::make_unique<WindowHarness>(WindowHarness::Options(), WindowHarness::smallInstalled());
        w = h->window.get();
        // QFile::copy does not overwrite, so the tool left by the harness is removed before this
        // build's plister is copied in.
        QFile::remove(h->plisterPath());
        ASSERT_TRUE(QFile::copy(QStringLiteral(BRANWICK_PLISTER_TOOL), h->plisterPath()));
        bundleFile = h->bundleFolder() + QStringLiteral("/Macros_latex.plist");
        before = TestSandbox::readFile(bundleFile);
    }

    // The right side's controls offer no change of its file.
    void expectNothingOffered()
    {
        SidePane& right = w->rightPane();
        // A row is selected first, so the checks cover the state in which a writable side would
        // show its controls.
        right.tree()->setSelectionIndex(0);
        EXPECT_FALSE(right.canChangeFile());
        EXPECT_TRUE(right.deleteButton()->isHidden());
        EXPECT_TRUE(right.createButton()->isHidden());
        EXPECT_TRUE(right.saveButton()->isHidden());
        EXPECT_TRUE(right.contentField()->isReadOnly());
        EXPECT_TRUE(right.nameField()->isReadOnly());
        EXPECT_TRUE(right.shortcutField()->isReadOnly());
        EXPECT_EQ(right.contentLabel()->text(), QStringLiteral("Content"));
    }

    QString refusal() const
    {
        // The refusal names the file by the path the side was given, so after a pick through a
        // link it would name the link.
        return bundleFile +
               QStringLiteral(" belongs to the TeXShop application and is not changed. To collect "
                              "macros in a new file, choose \u201CEmpty plist\u201D first.");
    }

    std::unique_ptr<WindowHarness> h;
    MainWindow* w = nullptr;
    QString bundleFile;
    QByteArray before;
};

} // namespace

TEST_F(ReadOnlyBundle, AtStartTheBundleFileIsShownAndNothingOffersToChangeIt)
{
    ASSERT_EQ(w->rightPane().tree()->file().path(), bundleFile);
    ASSERT_EQ(w->rightPane().tree()->rowText(0), QStringLiteral("Bundle macro"));
    expectNothingOffered();
    // The left side's installed file is the user's: there everything is offered.
    w->leftPane().tree()->setSelectionIndex(0);
    EXPECT_TRUE(w->leftPane().canChangeFile());
    EXPECT_FALSE(w->leftPane().deleteButton()->isHidden());
    EXPECT_FALSE(w->leftPane().createButton()->isHidden());
}

TEST_F(ReadOnlyBundle, ChosenAgainOrThroughALinkItStaysUnchangeable)
{
    // Picking another source first makes the second pick of the bundle a real change of source.
    WindowHarness::pick(w->sourceChooser(), 3); // "Empty plist"
    WindowHarness::pick(w->sourceChooser(), 0); // "TeXShop bundle"
    ASSERT_EQ(w->rightPane().tree()->file().path(), bundleFile);
    expectNothingOffered();

    const QString link = h->path(QStringLiteral("Documents/Bundle.plist"));
    QDir().mkpath(QFileInfo(link).path());
    // A symbolic link to the bundle file; the side keeps the link's path, yet it must still be
    // treated as the application's file.
    ASSERT_TRUE(QFile::link(bundleFile, link));
    h->sandbox.dialogs.openAnswers << link;
    WindowHarness::pick(w->sourceChooser(), 4); // "Other plist"
    ASSERT_EQ(w->rightPane().tree()->file().path(), link);
    expectNothingOffered();
}

TEST_F(ReadOnlyBundle, ADropOnItSaysWhyAndWritesNothing)
{
    select(w->leftPane().tree(), {0});
    dragAndDrop(w->leftPane().tree(), w->rightPane().tree());
    // Exactly one message, the refusal, and no other dialog.
    EXPECT_EQ(h->sandbox.dialogs.messages, QStringList{refusal()});
    EXPECT_EQ(TestSandbox::readFile(bundleFile), before);
    // The two rows are "Bundle macro" and "Bundle menu", so nothing was added.
    EXPECT_EQ(w->rightPane().tree()->rowCount(), 2);
    // The refused drop left no entry in the undo history.
    EXPECT_EQ(w->history().count(), 0);
}

TEST_F(ReadOnlyBundle, DeleteSaveAndRearrangeReachedAnywayChangeNothing)
{
    MacroTree* tree = w->rightPane().tree();
    // The number of runner calls so far, compared at the end to show that no further command was
    // run for these attempts.
    const int runs = static_cast<int>(h->sandbox.runner.calls.size());

    tree->setSelectionIndex(0);
    // The slot is called directly, as a click would call it, although the button is hidden.
    w->rightPane().onDeleteClicked();
    EXPECT_EQ(h->sandbox.dialogs.messages, QStringList{refusal()});

    h->sandbox.dialogs.messages.clear();
    w->rightPane().contentField()->setPlainText(QStringLiteral("typed"));
    w->rightPane().onSaveClicked();
    EXPECT_EQ(h->sandbox.dialogs.messages, QStringList{refusal()});
    // The refusal leaves the typed text in the field.
    EXPECT_EQ(w->rightPane().contentField()->toPlainText(), QStringLiteral("typed"));

    h->sandbox.dialogs.messages.clear();
    select(tree, {0});
    // The signal is emitted directly, as the tree would emit it. Unlike Delete and Save, it must
    // end without any message.
    emit tree->rearrangeRequested(2);
    EXPECT_TRUE(h->sandbox.dialogs.messages.isEmpty()) << h->sandbox.dialogs.messages.join('|').toStdString();

    EXPECT_EQ(TestSandbox::readFile(bundleFile), before);
    EXPECT_EQ(static_cast<int>(h->sandbox.runner.calls.size()), runs);
    EXPECT_EQ(tree->rowText(0), QStringLiteral("Bundle macro"));
}

// From the first showing on, not only once the source is chosen again: keys pressed in any of the three
// fields change nothing, so moving to another row never asks about typing.
TEST_F(ReadOnlyBundle, FromTheStartNoFieldTakesKeysAndMovingOnAsksNothing)
{
    SidePane& right = w->rightPane();
    MacroTree* tree = right.tree();
    QApplication::setActiveWindow(w);
    tree->setFocus(Qt::MouseFocusReason);
    tree->setSelectionIndex(0);
    ASSERT_EQ(right.nameField()->text(), QStringLiteral("Bundle macro"));
    const QString shortcut = right.shortcutField()->stored();
    EXPECT_TRUE(right.nameField()->isReadOnly());
    EXPECT_TRUE(right.contentField()->isReadOnly());
    EXPECT_TRUE(right.shortcutField()->isReadOnly());
    for (QWidget* field :
         {static_cast<QWidget*>(right.nameField()), static_cast<QWidget*>(right.contentField()),
          static_cast<QWidget*>(right.shortcutField())}) {
        SCOPED_TRACE(field->objectName().toStdString());
        field->setFocus(Qt::MouseFocusReason);
        QTest::keyClicks(field, QStringLiteral("x"));
        // Plain typing, a modified key and Backspace are sent in turn to each field.
        QTest::keyClick(field, Qt::Key_E, Qt::ControlModifier | Qt::ShiftModifier);
        QTest::keyClick(field, Qt::Key_Backspace);
    }
    EXPECT_EQ(right.nameField()->text(), QStringLiteral("Bundle macro"));
    EXPECT_EQ(right.contentField()->toPlainText(), QStringLiteral("\\bundle"));
    EXPECT_EQ(right.shortcutField()->stored(), shortcut);
    // Since no typing was kept, moving to another row has nothing to ask about.
    EXPECT_FALSE(right.hasUnsavedTyping());
    EXPECT_TRUE(right.saveButton()->isHidden());

    tree->setFocus(Qt::MouseFocusReason);
    // Down moves from row 0 to row 1, "Bundle menu", and the fields follow it.
    QTest::keyClick(tree, Qt::Key_Down);
    QApplication::processEvents();
    EXPECT_EQ(right.nameField()->text(), QStringLiteral("Bundle menu"));
    EXPECT_TRUE(h->sandbox.dialogs.saveQuestions.isEmpty());
    EXPECT_EQ(TestSandbox::readFile(bundleFile), before);
}

// Items on the clipboard are not offered to the application's file: Paste is disabled there from the Edit
// menu, its key and the list's context menu alike, while the user's own file takes them.
TEST_F(ReadOnlyBundle, PasteIsDisabledOnIt)
{
    select(w->leftPane().tree(), {0});
    w->treeActions().copy(w->leftPane());
    // The left side's Copy put tree items on the clipboard, so Paste would have something to
    // offer.
    ASSERT_FALSE(DragMimeData::fragmentsOf(QApplication::clipboard()->mimeData()).isEmpty());
    MenuBar& bar = *w->menus();
    MacroTree* tree = w->rightPane().tree();
    QApplication::setActiveWindow(w);
    tree->setFocus(Qt::MouseFocusReason);
    QApplication::processEvents();
    // The focused tree makes the right side the target of the tree commands.
    ASSERT_EQ(&w->treeActions().target(), &w->rightPane());

    // Emitting aboutToShow refreshes the Edit menu's enabled states as opening the menu would.
    bar.EditMenu->aboutToShow();
    EXPECT_FALSE(bar.EditPaste->isEnabled());
    EXPECT_FALSE(w->treeActions().enabledFor(w->rightPane()).paste);
    // The key, the menu action, the context menu and a direct call are each tried in turn. None
    // may change the file or show a message.
    QTest::keySequence(tree, QKeySequence::Paste);
    bar.EditPaste->trigger();
    // The caller owns the returned menu, so the unique_ptr deletes it when the test ends.
    std::unique_ptr<QMenu> menu(w->treeActions().contextMenuAt(w->rightPane(), QPoint(1, 1)));
    const auto* paste = menu->findChild<QAction*>(QStringLiteral("treeMenuPaste"));
    ASSERT_NE(paste, nullptr);
    EXPECT_FALSE(paste->isEnabled());
    w->treeActions().paste(w->rightPane());

    EXPECT_TRUE(h->sandbox.dialogs.messages.isEmpty()) << h->sandbox.dialogs.messages.join('|').toStdString();
    EXPECT_EQ(TestSandbox::readFile(bundleFile), before);
    EXPECT_EQ(tree->rowCount(), 2);
    // The user's file takes them.
    EXPECT_TRUE(w->treeActions().enabledFor(w->leftPane()).paste);
}
