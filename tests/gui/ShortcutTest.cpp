/*
 * Checks the shortcut column of the macro tree and the shortcut editor in the left pane. The
 * Shortcuts fixture builds a fresh harness for each test with the real plister copied in; show()
 * writes a small plist over the installed Macros_LaTeX.plist and reloads the tree, and pair()
 * reads values back through PlistReference, apart from the tree's own reading. Parameterised
 * suites cover how stored keys display, how edits save and undo, what each key does in the editor,
 * which keys are refused, and clashes from typing and from drops. Expected display texts depend on
 * the platform's notation, chosen through native().
 */
#include "WindowHarness.h"

#include "browser/MacroTree.h"
#include "editing/UndoHistory.h"
#include "model/MacroShortcut.h"
#include "support/PlistReference.h"
#include "ui/MainWindow.h"
#include "ui/MenuBar.h"
#include "ui/ShortcutField.h"
#include "ui/ViewFilters.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>

namespace
{

// The text for the notation of the platform the tests run on.
QString native(const char* mac, const char* words)
{
    // Returns mac where the native notation is the Mac one, and words everywhere else.
    return QString::fromUtf8(MacroShortcut::nativeNotation() == MacroShortcut::Notation::Mac ? mac : words);
}

// Command is Qt's Ctrl, Control its Meta, Option its Alt.
constexpr Qt::KeyboardModifiers command = Qt::ControlModifier;

// The left side on a small file of our own with shortcuts, the real plister installed.
class Shortcuts : public ::testing::Test
{
protected:
    // A new harness per test, so no file or history carries over between tests.
    void SetUp() override
    {
        h = std::make_unique<WindowHarness>();
        w = h->window.get();
        // QFile::copy does not overwrite an existing file, so the plister is removed before the
        // real one is copied in.
        QFile::remove(h->plisterPath());
        ASSERT_TRUE(QFile::copy(QStringLiteral(BRANWICK_PLISTER_TOOL), h->plisterPath()));
        // The installed file that show() rewrites and pair() reads.
        path = h->macrosFolder() + QStringLiteral("/Macros_LaTeX.plist");
    }

    void show(const QStringList& items)
    {
        TestSandbox::writeFile(path, WindowHarness::plist(items));
        // The tree reads the file again, so the rows match what was just written.
        tree()->load();
    }

    SidePane& pane() const { return w->leftPane(); }
    MacroTree* tree() const { return pane().tree(); }
    ShortcutField* field() const { return pane().shortcutField(); }

    // Makes row r current and shows it in the fields.
    void pick(int r)
    {
        tree()->setSelectionIndex(r);
        // Setting the selection must also show the row; the ASSERT stops the test if the fields
        // show another item.
        ASSERT_EQ(pane().shownItem().path, tree()->treeRow(r).path);
    }

    // The value of key in the top-level item i of the file, read independently; nullopt when missing.
    std::optional<QString> pair(int i, const char* key) const
    {
        // Top-level items sit under the root's submenu key; a missing file or key gives nullopt.
        const auto root = PlistReference::read(path);
        if (!root || !root->find(QStringLiteral("submenu")))
            return std::nullopt;
        const PlistReference::Value* value =
            root->find(QStringLiteral("submenu"))->items.value(i).find(QString::fromLatin1(key));
        return value ? std::optional<QString>(value->text) : std::nullopt;
    }

    std::unique_ptr<WindowHarness> h;
    MainWindow* w = nullptr;
    QString path;
};

// stored is the text in the file; mac and words are what the column shows in each notation.
struct ColumnCase {
    const char* stored;
    const char* mac;
    const char* words;
};

void PrintTo(const ColumnCase& c, std::ostream* os)
{
    *os << '"' << c.stored << '"';
}

class ShortcutColumnText : public Shortcuts, public ::testing::WithParamInterface<ColumnCase>
{
};

// Every form TeXShop's files hold, all modifiers together, and blank texts that show nothing.
INSTANTIATE_TEST_SUITE_P(
    Forms, ShortcutColumnText,
    ::testing::Values(ColumnCase{"R+ShiftKey", "⇧⌘R", "Ctrl+Shift+R"},
                      ColumnCase{"O+ShiftKey", "⇧⌘O", "Ctrl+Shift+O"},
                      ColumnCase{"T+ControlKey", "⌃⌘T", "Meta+Ctrl+T"},
                      ColumnCase{"A+ControlKey", "⌃⌘A", "Meta+Ctrl+A"},
                      ColumnCase{"T+OptionKey", "⌥⌘T", "Ctrl+Alt+T"}, ColumnCase{"B", "⌘B", "Ctrl+B"},
                      ColumnCase{"A+ShiftKey+OptionKey+ControlKey", "⌃⌥⇧⌘A", "Meta+Ctrl+Alt+Shift+A"},
                      ColumnCase{"", "", ""}, ColumnCase{" ", "", ""}));

// Column 1, titled Shortcut, shows the stored key in the native notation, and the editor shows the
// same text.
TEST_P(ShortcutColumnText, ShowsTheStoredKeyAsTheMacrosMenuDoes)
{
    const ColumnCase& c = GetParam();
    show({WindowHarness::macro(QStringLiteral("M"), QStringLiteral("m"), QString::fromUtf8(c.stored))});
    ASSERT_EQ(tree()->rowCount(), 1);
    EXPECT_FALSE(tree()->isHeaderHidden());
    EXPECT_EQ(tree()->headerItem()->text(1), QStringLiteral("Shortcut"));
    EXPECT_EQ(tree()->widgetRow(0)->text(0), QStringLiteral("M"));
    EXPECT_EQ(tree()->widgetRow(0)->text(1), native(c.mac, c.words));
    // The editor shows the same text for the row.
    pick(0);
    EXPECT_EQ(field()->shownText(), native(c.mac, c.words));
    EXPECT_TRUE(field()->isEnabled());
}

TEST_F(Shortcuts, TeXShopsLatexSetShowsItsShortcutsInTheColumn)
{
    // The real macro files are optional; without them the test is skipped, not failed.
    if (!TestSandbox::hasFixtures())
        GTEST_SKIP() << "TeXShop's macro files are not beside this checkout";
    TestSandbox::writeFile(path,
                           TestSandbox::readFile(TestSandbox::fixture(QStringLiteral("Macros_Latex.plist"))));
    tree()->load();
    QStringList shown;
    for (int r = 0; r < tree()->rowCount(); ++r) {
        // Only rows with text in the shortcut column are listed, so rows without a shortcut drop
        // out.
        if (!tree()->widgetRow(r)->text(1).isEmpty())
            shown << tree()->rowText(r) + QStringLiteral(": ") + tree()->widgetRow(r)->text(1);
    }
    // The top level holds two of the four; the others lie in closed submenus.
    EXPECT_EQ(shown, (QStringList{QStringLiteral("Insert reference: ") + native("⇧⌘R", "Ctrl+Shift+R"),
                                  QStringLiteral("Open quickly…: ") + native("⇧⌘O", "Ctrl+Shift+O")}));
}

// Row 0 is a macro with a key, row 1 a submenu, row 2 a macro named Separator; only row 0 enables
// the editor.
TEST_F(Shortcuts, SubmenusAndSeparatorsTakeNoShortcut)
{
    show({WindowHarness::macro(QStringLiteral("M"), QStringLiteral("m"), QStringLiteral("B")),
          WindowHarness::submenu(QStringLiteral("Menu"), {WindowHarness::macro(QStringLiteral("x"))}),
          WindowHarness::macro(QStringLiteral("Separator"))});
    pick(0);
    EXPECT_TRUE(field()->isEnabled());
    pick(1);
    EXPECT_FALSE(field()->isEnabled());
    EXPECT_EQ(field()->shownText(), QString());
    pick(2);
    EXPECT_FALSE(field()->isEnabled());
    // The accessible name and the object names tell the two sides' fields apart.
    EXPECT_EQ(field()->accessibleName(), QStringLiteral("Shortcut"));
    EXPECT_EQ(field()->objectName(), QStringLiteral("leftShortcutField"));
    EXPECT_EQ(w->rightPane().shortcutField()->objectName(), QStringLiteral("rightShortcutField"));
}

struct EditCase {
    const char* label;
    const char* storedBefore; // nullptr: the item holds no "key" pair
    Qt::Key key;              // Qt::Key_Backspace clears
    Qt::KeyboardModifiers modifiers;
    const char* storedAfter; // nullptr: no "key" pair afterwards
};

void PrintTo(const EditCase& c, std::ostream* os)
{
    *os << c.label;
}

class ShortcutSave : public Shortcuts, public ::testing::WithParamInterface<EditCase>
{
};

// Command is Ctrl, so it is never written; the other modifiers are named after the letter. Ctrl
// with Meta on T stores "T+ControlKey", Ctrl with Alt on B stores "B+OptionKey", and Backspace
// clears the key entirely.
INSTANTIATE_TEST_SUITE_P(
    Edits, ShortcutSave,
    ::testing::Values(
        EditCase{"SetsAnExistingKey", "E+ShiftKey", Qt::Key_T, command | Qt::MetaModifier, "T+ControlKey"},
        EditCase{"FillsABlankKey", "", Qt::Key_B, command | Qt::AltModifier, "B+OptionKey"},
        EditCase{"AddsAMissingKey", nullptr, Qt::Key_E, command | Qt::ShiftModifier, "E+ShiftKey"},
        EditCase{"ClearingRemovesTheKey", "E+ShiftKey", Qt::Key_Backspace, Qt::NoModifier, nullptr}),
    [](const auto& info) { return std::string(info.param.label); });

// The keys pressed in the editor, saved with a new name in one change that one undo takes back.
TEST_P(ShortcutSave, SavesWithTheNameAsOneUndoableChange)
{
    const EditCase& c = GetParam();
    // An item with no key pair is expected to show as an empty stored shortcut.
    const QString before = c.storedBefore ? QString::fromUtf8(c.storedBefore) : QString();
    QString item = WindowHarness::macro(QStringLiteral("M"), QStringLiteral("m"), QStringLiteral("KEY"));
    // The placeholder pair is replaced by the case's stored text, or removed when storedBefore is
    // null, so AddsAMissingKey starts from an item without a key pair.
    item.replace(QStringLiteral("<key>key</key><string>KEY</string>"),
                 c.storedBefore ? QStringLiteral("<key>key</key><string>%1</string>").arg(before)
                                : QString());
    show({WindowHarness::macro(QStringLiteral("First"), QStringLiteral("f"), QStringLiteral("F")), item});
    // The file's bytes before the edit, which one undo must restore exactly.
    const QByteArray original = TestSandbox::readFile(path);
    pick(1);
    ASSERT_EQ(field()->stored(), before);

    // Both the name and the shortcut change before the single save.
    pane().nameField()->setText(QStringLiteral("Renamed"));
    QTest::keyClick(field(), c.key, c.modifiers);
    EXPECT_EQ(field()->stored(), c.storedAfter ? QString::fromUtf8(c.storedAfter) : QString());
    ASSERT_FALSE(pane().saveButton()->isHidden());
    // The history count before saving; the name and key together must add one step, not two.
    const int steps = w->history().count();
    pane().saveButton()->click();

    EXPECT_TRUE(h->sandbox.dialogs.messages.isEmpty()) << h->sandbox.dialogs.messages.join('|').toStdString();
    EXPECT_EQ(pair(1, "name"), QStringLiteral("Renamed"));
    EXPECT_EQ(pair(1, "content"), QStringLiteral("m"));
    EXPECT_EQ(pair(1, "key"),
              c.storedAfter ? std::optional<QString>(QString::fromUtf8(c.storedAfter)) : std::nullopt);
    // The first item's key must survive the save of the second.
    EXPECT_EQ(pair(0, "key"), QStringLiteral("F"));
    EXPECT_EQ(w->history().count(), steps + 1);
    EXPECT_EQ(tree()->widgetRow(1)->text(1),
              MacroShortcut::display(field()->stored(), MacroShortcut::nativeNotation()));

    // One undo takes back name and key together, down to the exact bytes.
    ASSERT_TRUE(w->history().undo());
    EXPECT_EQ(TestSandbox::readFile(path), original);
}

TEST_F(Shortcuts, AnUnchangedShortcutRunsNoKeyCommand)
{
    // The stored letter is lower case; pressing Shift and Command with E is the same shortcut, so
    // it is not a change of the field.
    show({WindowHarness::macro(QStringLiteral("M"), QStringLiteral("m"), QStringLiteral("e+ShiftKey"))});
    pick(0);
    // The same keys again are no change of the field.
    QTest::keyClick(field(), Qt::Key_E, command | Qt::ShiftModifier);
    // The content edit is what makes this save happen, and the batch it sends must carry no key
    // command.
    pane().contentField()->setPlainText(QStringLiteral("new"));
    pane().saveButton()->click();
    ASSERT_FALSE(h->sandbox.runner.calls.isEmpty());
    // The last batch sent to the plister runner, searched for any key path.
    const QByteArray batch = h->sandbox.runner.calls.last().input;
    EXPECT_FALSE(batch.contains("/key")) << batch.toStdString();
    // The text stays as the file wrote it.
    EXPECT_EQ(pair(0, "key"), QStringLiteral("e+ShiftKey"));
    EXPECT_EQ(pair(0, "content"), QStringLiteral("new"));
}

// A key pressed in the shortcut editor after it recorded ⌘E over the item's ⌘B.
struct EditorKeyCase {
    const char* label;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    const char* storedAfter; // what the editor holds afterwards
    bool saved;              // the file took ⌘E
    bool leaves;             // the focus went on to the next control
};

void PrintTo(const EditorKeyCase& c, std::ostream* os)
{
    *os << c.label;
}

class ShortcutEditorKeys : public Shortcuts, public ::testing::WithParamInterface<EditorKeyCase>
{
};

// Return saves as in the name field, Tab leaves, Esc cancels the recording; every other combination is
// recorded, the window's own keys (Save, Undo, Duplicate, Show Differences) included.
INSTANTIATE_TEST_SUITE_P(
    Keys, ShortcutEditorKeys,
    ::testing::Values(EditorKeyCase{"ReturnSaves", Qt::Key_Return, Qt::NoModifier, "E", true, false},
                      EditorKeyCase{"EnterSaves", Qt::Key_Enter, Qt::KeypadModifier, "E", true, false},
                      EditorKeyCase{"TabLeaves", Qt::Key_Tab, Qt::NoModifier, "E", false, true},
                      EditorKeyCase{"EscPutsBackTheShortcutItHad", Qt::Key_Escape, Qt::NoModifier, "B", false,
                                    false},
                      EditorKeyCase{"TheSaveKeyIsRecorded", Qt::Key_S, command, "S", false, false},
                      EditorKeyCase{"TheUndoKeyIsRecorded", Qt::Key_Z, command, "Z", false, false},
                      EditorKeyCase{"TheDuplicateKeyIsRecorded", Qt::Key_D, command, "D", false, false},
                      EditorKeyCase{"TheShowDifferencesKeyIsRecorded", Qt::Key_D, command | Qt::ShiftModifier,
                                    "D+ShiftKey", false, false}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_P(ShortcutEditorKeys, DoWhatTheEditorSays)
{
    const EditorKeyCase& c = GetParam();
    show({WindowHarness::macro(QStringLiteral("M"), QStringLiteral("m"), QStringLiteral("B")),
          WindowHarness::macro(QStringLiteral("N"), QStringLiteral("n"))});
    // Row 0 has the key B, which Esc must bring back.
    pick(0);
    // The editor needs real focus so that Tab can move it on; processEvents lets the activation
    // take effect.
    QApplication::setActiveWindow(w);
    field()->setFocus(Qt::MouseFocusReason);
    QApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), field());
    // Records Command-E first, so each case starts with an unsaved E over the stored B.
    QTest::keyClick(field(), Qt::Key_E, command);
    ASSERT_EQ(field()->stored(), QStringLiteral("E"));
    // A search on: Esc in the editor is the editor's, not the window's.
    w->filters().findField()->setText(QStringLiteral("M"));

    QTest::keyClick(field(), c.key, c.modifiers);
    QApplication::processEvents();

    // Esc puts back B, and each recorded combination replaces E in the editor.
    EXPECT_EQ(field()->stored(), QString::fromUtf8(c.storedAfter));
    // Only Return and Enter write E to the file, and that save is the only history step.
    EXPECT_EQ(pair(0, "key"), c.saved ? QStringLiteral("E") : QStringLiteral("B"));
    EXPECT_EQ(w->history().count(), c.saved ? 1 : 0);
    EXPECT_EQ(QApplication::focusWidget() != field(), c.leaves);
    // Esc in the editor must not clear the search text.
    EXPECT_EQ(w->filters().findField()->text(), QStringLiteral("M"));
    // Recording Shift-Command-D must not toggle Show Differences, and the Duplicate key must not
    // add a row to the file.
    EXPECT_FALSE(w->menus()->ViewShowDifferences->isChecked());
    EXPECT_EQ(WindowHarness::namesAt(path), (QStringList{"M", "N"}));
    EXPECT_TRUE(h->sandbox.dialogs.messages.isEmpty()) << h->sandbox.dialogs.messages.join('|').toStdString();
}

struct RefusedCase {
    const char* label;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    // A null reason means the message about the missing Command key, whose wording depends on the
    // notation.
    const char* reason;
};

void PrintTo(const RefusedCase& c, std::ostream* os)
{
    *os << c.label;
}

class ShortcutRefused : public Shortcuts, public ::testing::WithParamInterface<RefusedCase>
{
};

// A digit and a function key with Command get one message; a letter without Command gets the
// other.
INSTANTIATE_TEST_SUITE_P(
    Keys, ShortcutRefused,
    ::testing::Values(RefusedCase{"Digit", Qt::Key_1, command,
                                  "TeXShop can keep only a letter from A to Z as a macro shortcut."},
                      RefusedCase{"FunctionKey", Qt::Key_F5, command,
                                  "TeXShop can keep only a letter from A to Z as a macro shortcut."},
                      RefusedCase{"LetterWithoutCommand", Qt::Key_E, Qt::ShiftModifier, nullptr}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_P(ShortcutRefused, SaysWhyInTheNoticeLineAndKeepsTheShortcut)
{
    const RefusedCase& c = GetParam();
    show({WindowHarness::macro(QStringLiteral("M"), QStringLiteral("m"), QStringLiteral("B"))});
    pick(0);
    QTest::keyClick(field(), c.key, c.modifiers);
    const QString reason =
        c.reason ? QString::fromUtf8(c.reason)
                 : native("A macro shortcut always includes Command (\u2318): press it with the letter.",
                          "A macro shortcut always includes Command (Ctrl here): press it with the letter.");
    EXPECT_FALSE(pane().noticeLabel()->isHidden());
    EXPECT_EQ(pane().noticeLabel()->text(), reason);
    // A refused key leaves the stored B, records no typing and keeps Save hidden.
    EXPECT_EQ(field()->stored(), QStringLiteral("B"));
    EXPECT_FALSE(pane().hasUnsavedTyping());
    EXPECT_TRUE(pane().saveButton()->isHidden());
}

TEST_F(Shortcuts, ClearButtonClearsAndCountsAsTyping)
{
    show({WindowHarness::macro(QStringLiteral("M"), QStringLiteral("m"), QStringLiteral("B")),
          WindowHarness::macro(QStringLiteral("N"), QStringLiteral("n"))});
    pick(0);
    // The clear button shows only while there is a shortcut, and hides once it is cleared.
    ASSERT_FALSE(field()->clearButton()->isHidden());
    field()->clearButton()->click();
    EXPECT_EQ(field()->stored(), QString());
    EXPECT_TRUE(field()->clearButton()->isHidden());
    EXPECT_TRUE(pane().hasUnsavedTyping());
    // Leaving the row asks about the typing; Don't Save drops it.
    h->sandbox.dialogs.saveChoices << Dialogs::SaveChoice::DontSave;
    tree()->setSelectionIndex(1);
    EXPECT_EQ(h->sandbox.dialogs.saveQuestions,
              QStringList{QStringLiteral("Save changes to \u201CM\u201D?")});
    EXPECT_EQ(pair(0, "key"), QStringLiteral("B"));
}

class ShortcutClashQuestion : public Shortcuts, public ::testing::WithParamInterface<bool>
{
};

INSTANTIATE_TEST_SUITE_P(Answers, ShortcutClashQuestion, ::testing::Bool(),
                         [](const auto& info) { return std::string(info.param ? "UseAnyway" : "Cancel"); });

TEST_P(ShortcutClashQuestion, AsksBeforeGivingAShortcutAnotherMacroHas)
{
    const bool useAnyway = GetParam();
    // Footnote, inside the submenu Notes, already has Shift-Command-F; row 1, M, gets the same by
    // typing.
    show({WindowHarness::submenu(QStringLiteral("Notes"),
                                 {WindowHarness::macro(QStringLiteral("Footnote"), QStringLiteral("f"),
                                                       QStringLiteral("F+ShiftKey"))}),
          WindowHarness::macro(QStringLiteral("M"), QStringLiteral("m"))});
    const QByteArray original = TestSandbox::readFile(path);
    pick(1);
    QTest::keyClick(field(), Qt::Key_F, command | Qt::ShiftModifier);
    // The confirmation's answer is queued before Save is pressed.
    h->sandbox.dialogs.confirmAnswers << useAnyway;
    pane().saveButton()->click();

    // Asked with a verb for the button that goes on, and Cancel.
    EXPECT_EQ(h->sandbox.dialogs.confirmations,
              QStringList{QStringLiteral("\u201CNotes \u203A Footnote\u201D already has the shortcut ") +
                          native("⇧⌘F", "Ctrl+Shift+F") +
                          QStringLiteral(". Give \u201CM\u201D the same shortcut? [Use Anyway]")});
    // The clash is asked only through the confirmation, never as a plain question.
    EXPECT_TRUE(h->sandbox.dialogs.questions.isEmpty());
    // Use Anyway saves the key and marks row 1; Cancel leaves the file as it was and keeps the
    // typing, so Save can be pressed again.
    if (useAnyway) {
        EXPECT_EQ(pair(1, "key"), QStringLiteral("F+ShiftKey"));
        EXPECT_TRUE(pane().saveButton()->isHidden());
        EXPECT_EQ(tree()->widgetRow(1)->data(1, Qt::ToolTipRole).toString(),
                  QStringLiteral("Same shortcut as \u201CNotes \u203A Footnote\u201D"));
    } else {
        EXPECT_EQ(TestSandbox::readFile(path), original);
        EXPECT_EQ(field()->stored(), QStringLiteral("F+ShiftKey"));
        EXPECT_TRUE(pane().hasUnsavedTyping());
        EXPECT_FALSE(pane().saveButton()->isHidden());
    }
}

// A drop that gives two macros of the file one shortcut marks both rows and says so, naming both.
TEST_F(Shortcuts, ADropThatMakesAClashMarksBothRowsAndSaysSo)
{
    // The left file holds Footnote with Shift-Command-F; the right file opened through Other plist
    // holds Note with the same key.
    show({WindowHarness::macro(QStringLiteral("Footnote"), QStringLiteral("f"), QStringLiteral("F+ShiftKey")),
          WindowHarness::macro(QStringLiteral("Other"), QStringLiteral("o"), QStringLiteral("O"))});
    const QString rightPath = h->path(QStringLiteral("Documents/Source.plist"));
    TestSandbox::writeFile(
        rightPath, WindowHarness::plist({WindowHarness::macro(QStringLiteral("Note"), QStringLiteral("n"),
                                                              QStringLiteral("F+ShiftKey"))}));
    h->sandbox.dialogs.openAnswers << rightPath;
    WindowHarness::pick(w->sourceChooser(), 4); // "Other plist"
    ASSERT_EQ(w->rightPane().tree()->rowCount(), 1);
    // No row is marked as a clash before the drop.
    EXPECT_TRUE(tree()->widgetRow(0)->data(1, Qt::ToolTipRole).toString().indexOf(QStringLiteral("Same")) <
                0);

    w->rightPane().tree()->setSelectionIndex(0);
    // The unique_ptr owns the payload taken from the right side's selection.
    std::unique_ptr<QMimeData> data(w->rightPane().tree()->selectionMimeData());
    tree()->dropPayloads(data.get());

    // The dropped Note lands at row 2 after Footnote and Other, so rows 0 and 2 each name the
    // other.
    ASSERT_EQ(tree()->rowCount(), 3);
    const QString shortcut = native("⇧⌘F", "Ctrl+Shift+F");
    for (const auto& [row, other] : {std::pair{0, "Note"}, std::pair{2, "Footnote"}}) {
        SCOPED_TRACE(row);
        const QString note = QStringLiteral("Same shortcut as \u201C") + other + QStringLiteral("\u201D");
        EXPECT_EQ(tree()->widgetRow(row)->text(1), shortcut);
        EXPECT_EQ(tree()->widgetRow(row)->data(1, Qt::ToolTipRole).toString(), note);
        EXPECT_EQ(tree()->widgetRow(row)->data(0, Qt::AccessibleDescriptionRole).toString(), note);
        EXPECT_FALSE(tree()->widgetRow(row)->icon(1).isNull());
    }
    // Other, at row 1, clashes with nothing and carries no mark.
    EXPECT_TRUE(tree()->widgetRow(1)->icon(1).isNull());
    EXPECT_EQ(tree()->widgetRow(1)->data(0, Qt::AccessibleDescriptionRole).toString(), QString());
    EXPECT_FALSE(pane().noticeLabel()->isHidden());
    EXPECT_EQ(pane().noticeLabel()->text(),
              QStringLiteral("\u201CFootnote\u201D and \u201CNote\u201D now have the same shortcut, ") +
                  shortcut + QStringLiteral("."));

    // A second drop of a macro without a shortcut tells of no clash, though the file still has one.
    show({WindowHarness::macro(QStringLiteral("Footnote"), QStringLiteral("f"), QStringLiteral("F+ShiftKey")),
          WindowHarness::macro(QStringLiteral("Note"), QStringLiteral("n"), QStringLiteral("F+ShiftKey"))});
    // The right file now holds a macro without a shortcut; the right tree reloads before its row
    // is selected.
    TestSandbox::writeFile(rightPath, WindowHarness::plist({WindowHarness::macro(QStringLiteral("Plain"))}));
    w->rightPane().tree()->load();
    w->rightPane().tree()->setSelectionIndex(0);
    data.reset(w->rightPane().tree()->selectionMimeData());
    tree()->dropPayloads(data.get());
    ASSERT_EQ(tree()->rowCount(), 3);
    // The notice tells only of clashes the drop itself made, so it stays hidden here.
    EXPECT_TRUE(pane().noticeLabel()->isHidden());
}

} // namespace
