/*
 * Tests the shortcut type that reads and writes a macro's "key" text: one letter followed by any
 * of +ShiftKey, +OptionKey and +ControlKey, with Command always implied. Table-driven cases run
 * the same stored text through parse, toText in Mac and Words notation, toStored and display, and
 * check that modifiers written in any order come back in one fixed order. Other tests check that
 * the Words text matches Qt's own key-sequence text for all eight modifier sets, and they pin the
 * exact problem messages for unreadable text. Further tests turn key presses into Shortcut,
 * Waiting, Cleared or Refused results, and round-trip every "key" value in the sample macro files
 * loaded through MacroDocument and MacroItemTree.
 */
#include "model/MacroShortcut.h"
#include "browser/MacroItemTree.h"
#include "model/MacroDocument.h"
#include "support/MacroFileCase.h"
#include "support/QtPrinters.h"

#include <QKeySequence>

#include <gtest/gtest.h>

namespace
{

using Notation = MacroShortcut::Notation;
using Kind = MacroShortcut::KeyPress::Kind;

// One row per stored text, with its two renderings and the canonical text toStored gives back. The
// canonical text differs from the stored text when the letter is lower case, the text is padded
// with blanks, or the modifiers are out of order.
struct StoredCase {
    const char* stored;
    const char* mac;
    const char* words;
    const char* canonical; // what toStored writes back
};

// gtest calls this overload to name a failing row by its stored text instead of dumping the
// struct's raw bytes.
void PrintTo(const StoredCase& c, std::ostream* os)
{
    *os << '"' << c.stored << '"';
}

class StoredShortcut : public ::testing::TestWithParam<StoredCase>
{
};

// Every form TeXShop's files and our samples use, and the looser ones a hand-edited file may hold.
INSTANTIATE_TEST_SUITE_P(
    Forms, StoredShortcut,
    ::testing::Values(StoredCase{"E+ShiftKey", "⇧⌘E", "Ctrl+Shift+E", "E+ShiftKey"},
                      StoredCase{"T+ControlKey", "⌃⌘T", "Meta+Ctrl+T", "T+ControlKey"},
                      StoredCase{"T+OptionKey", "⌥⌘T", "Ctrl+Alt+T", "T+OptionKey"},
                      StoredCase{"B", "⌘B", "Ctrl+B", "B"},
                      StoredCase{"A+ShiftKey+OptionKey+ControlKey", "⌃⌥⇧⌘A", "Meta+Ctrl+Alt+Shift+A",
                                 "A+ShiftKey+OptionKey+ControlKey"},
                      // Any order of modifiers is read; they are written back in one order.
                      StoredCase{"A+ControlKey+ShiftKey", "⌃⇧⌘A", "Meta+Ctrl+Shift+A",
                                 "A+ShiftKey+ControlKey"},
                      StoredCase{"e+ShiftKey", "⇧⌘E", "Ctrl+Shift+E", "E+ShiftKey"},
                      StoredCase{" B\t", "⌘B", "Ctrl+B", "B"}));

TEST_P(StoredShortcut, ReadsRendersAndWritesBack)
{
    const StoredCase c = GetParam();
    // A Parsed converts to true only when the text was readable; problem holds the message
    // otherwise.
    const MacroShortcut::Parsed parsed = MacroShortcut::parse(QString::fromUtf8(c.stored));
    // ASSERT stops the row here, so an unreadable text reports its problem message instead of a
    // string of mismatched renderings.
    ASSERT_TRUE(parsed) << parsed.problem.toStdString();
    EXPECT_EQ(parsed.shortcut.toText(Notation::Mac), QString::fromUtf8(c.mac));
    EXPECT_EQ(parsed.shortcut.toText(Notation::Words), QString::fromUtf8(c.words));
    EXPECT_EQ(parsed.shortcut.toStored(), QString::fromUtf8(c.canonical));
    // Parsing the canonical text must give a shortcut equal to the first one, so rewriting a file
    // in canonical form never changes a shortcut's meaning.
    EXPECT_EQ(MacroShortcut::parse(parsed.shortcut.toStored()).shortcut, parsed.shortcut);
    // display takes the raw stored text, not the parsed shortcut, so it must parse on its own and
    // reach the same Mac rendering.
    EXPECT_EQ(MacroShortcut::display(QString::fromUtf8(c.stored), Notation::Mac), QString::fromUtf8(c.mac));
}

// The words are Qt's own for the same keys (Command as Qt's Ctrl, Control as its Meta), so that a shortcut
// editor built on Qt's key sequences shows what the column shows.
TEST(MacroShortcut, WordsAreQtsKeySequenceTextForEveryModifierSet)
{
    // bits walks every combination of the three optional flags, from none to all. Command is
    // always part of a macro shortcut, so Qt::ControlModifier starts every set; Option maps to Alt
    // and Control maps to Meta.
    for (int bits = 0; bits < 8; ++bits) {
        Qt::KeyboardModifiers qt = Qt::ControlModifier;
        if (bits & MacroShortcut::Shift)
            qt |= Qt::ShiftModifier;
        if (bits & MacroShortcut::Option)
            qt |= Qt::AltModifier;
        if (bits & MacroShortcut::Control)
            qt |= Qt::MetaModifier;
        // PortableText gives Qt's fixed English modifier order, which the rows above also show:
        // "Meta+Ctrl+Alt+Shift+A".
        const QKeySequence sequence(QKeyCombination(qt, Qt::Key_Q));
        // The letter is given in lower case; the expected "…+Q" from Qt shows that the Words text
        // upper-cases it.
        EXPECT_EQ(MacroShortcut(QLatin1Char('q'), bits).toText(Notation::Words),
                  sequence.toString(QKeySequence::PortableText))
            << "modifier bits " << bits;
    }
}

TEST(MacroShortcut, BlankTextIsNoShortcutAndShowsNothing)
{
    // A null string, an empty string, blanks, and a tab with a newline all count as no shortcut at
    // all.
    for (const QString& blank :
         {QString(), QStringLiteral(""), QStringLiteral("  "), QStringLiteral("\t\n")}) {
        const MacroShortcut::Parsed parsed = MacroShortcut::parse(blank);
        // Blank text is readable rather than a problem: parse returns true with an empty shortcut,
        // toStored gives a null string, and display shows nothing.
        EXPECT_TRUE(parsed);
        EXPECT_TRUE(parsed.shortcut.isEmpty());
        EXPECT_EQ(parsed.shortcut.toStored(), QString());
        EXPECT_EQ(MacroShortcut::display(blank, Notation::Mac), QString());
    }
    // Null text and a single blank both parse to the empty shortcut, so sameStored counts them as
    // equal.
    EXPECT_TRUE(MacroShortcut::sameStored(QString(), QStringLiteral(" ")));
}

// The expected problem text is compared exactly, so any change to parse's wording must be copied
// here.
struct ProblemCase {
    const char* stored;
    const char* problem;
};

void PrintTo(const ProblemCase& c, std::ostream* os)
{
    *os << '"' << c.stored << '"';
}

class UnreadableShortcut : public ::testing::TestWithParam<ProblemCase>
{
};

// Each row covers a different failure. "Ctrl+B" takes C as the letter and quotes the rest.
// Modifier names are matched with their letter case, so "+shiftkey" fails, although a lower-case
// letter is accepted above. A repeated modifier is reported as named twice. A digit or an accented
// capital fails the one-letter check.
INSTANTIATE_TEST_SUITE_P(
    Texts, UnreadableShortcut,
    ::testing::Values(
        ProblemCase{"Ctrl+B", "“Ctrl+B” is not a TeXShop shortcut: “trl+B” after the letter is not one of "
                              "+ShiftKey, +OptionKey, +ControlKey."},
        ProblemCase{"BB", "“BB” is not a TeXShop shortcut: “B” after the letter is not one of +ShiftKey, "
                          "+OptionKey, +ControlKey."},
        ProblemCase{"B+shiftkey",
                    "“B+shiftkey” is not a TeXShop shortcut: “+shiftkey” after the letter is not "
                    "one of +ShiftKey, +OptionKey, +ControlKey."},
        ProblemCase{"B+CommandKey",
                    "“B+CommandKey” is not a TeXShop shortcut: “+CommandKey” after the letter "
                    "is not one of +ShiftKey, +OptionKey, +ControlKey."},
        ProblemCase{"B+ShiftKey+ShiftKey",
                    "“B+ShiftKey+ShiftKey” is not a TeXShop shortcut: “+ShiftKey” is named twice."},
        ProblemCase{"1",
                    "“1” is not a TeXShop shortcut: it should be one letter followed by any of +ShiftKey, "
                    "+OptionKey, +ControlKey."},
        ProblemCase{"É+ShiftKey",
                    "“É+ShiftKey” is not a TeXShop shortcut: it should be one letter followed by "
                    "any of +ShiftKey, +OptionKey, +ControlKey."}));

// What TeXShop would not read is reported, and the column shows the text as it stands.
TEST_P(UnreadableShortcut, IsReportedAndShownAsStored)
{
    const QString stored = QString::fromUtf8(GetParam().stored);
    // Each unreadable text must give false, the exact message and an empty shortcut.
    const MacroShortcut::Parsed parsed = MacroShortcut::parse(stored);
    EXPECT_FALSE(parsed);
    EXPECT_EQ(parsed.problem, QString::fromUtf8(GetParam().problem));
    EXPECT_TRUE(parsed.shortcut.isEmpty());
    // Unreadable text is shown unchanged, so the column still shows what the file actually holds.
    EXPECT_EQ(MacroShortcut::display(stored, Notation::Mac), stored);
}

// When both texts parse, their meanings are compared, so letter case and modifier order do not
// matter. "Ctrl+E" does not parse, so it is compared as text: leading blanks are ignored, but
// letter case is not.
TEST(MacroShortcut, SameStoredComparesMeaningsAndOtherwiseTexts)
{
    EXPECT_TRUE(MacroShortcut::sameStored(QStringLiteral("e+ShiftKey"), QStringLiteral("E+ShiftKey")));
    EXPECT_TRUE(MacroShortcut::sameStored(QStringLiteral("A+ControlKey+ShiftKey"),
                                          QStringLiteral("A+ShiftKey+ControlKey")));
    EXPECT_FALSE(MacroShortcut::sameStored(QStringLiteral("E"), QStringLiteral("E+ShiftKey")));
    EXPECT_FALSE(MacroShortcut::sameStored(QStringLiteral("E"), QString()));
    EXPECT_TRUE(MacroShortcut::sameStored(QStringLiteral("Ctrl+E"), QStringLiteral(" Ctrl+E")));
    EXPECT_FALSE(MacroShortcut::sameStored(QStringLiteral("Ctrl+E"), QStringLiteral("ctrl+E")));
}

// label names the gtest instance; pressed is the Qt key combination; kind is the expected result.
// stored is the expected toStored of the resulting shortcut, and it is empty for every kind except
// Shortcut.
struct PressCase {
    const char* label;
    QKeyCombination pressed;
    Kind kind;
    const char* stored; // for Shortcut
};

void PrintTo(const PressCase& c, std::ostream* os)
{
    *os << c.label;
}

class KeyPress : public ::testing::TestWithParam<PressCase>
{
};

// This reason is shared by every refused key that is not A–Z, and it is the same in both
// notations.
const char* const letterReason = "TeXShop can keep only a letter from A to Z as a macro shortcut.";

// Command arrives as Qt::ControlModifier. The keypad flag is dropped. A modifier key pressed alone
// gives Waiting. Backspace or Delete gives Cleared only without modifiers; with Command they are
// refused. A letter without Command, even with Shift, is refused for a different reason than a key
// that is not a letter.
INSTANTIATE_TEST_SUITE_P(
    Presses, KeyPress,
    ::testing::Values(PressCase{"Cmd-Shift-E", Qt::ControlModifier | Qt::ShiftModifier | Qt::Key_E,
                                Kind::Shortcut, "E+ShiftKey"},
                      PressCase{"Cmd-E", Qt::ControlModifier | Qt::Key_E, Kind::Shortcut, "E"},
                      PressCase{"Cmd-Control-T", Qt::ControlModifier | Qt::MetaModifier | Qt::Key_T,
                                Kind::Shortcut, "T+ControlKey"},
                      PressCase{"Cmd-Option-T", Qt::ControlModifier | Qt::AltModifier | Qt::Key_T,
                                Kind::Shortcut, "T+OptionKey"},
                      PressCase{"all four",
                                Qt::ControlModifier | Qt::MetaModifier | Qt::AltModifier | Qt::ShiftModifier |
                                    Qt::Key_A,
                                Kind::Shortcut, "A+ShiftKey+OptionKey+ControlKey"},
                      PressCase{"keypad flag ignored", Qt::ControlModifier | Qt::KeypadModifier | Qt::Key_Z,
                                Kind::Shortcut, "Z"},
                      PressCase{"Shift alone", Qt::ShiftModifier | Qt::Key_Shift, Kind::Waiting, ""},
                      PressCase{"Cmd alone", Qt::ControlModifier | Qt::Key_Control, Kind::Waiting, ""},
                      PressCase{"Control alone", Qt::MetaModifier | Qt::Key_Meta, Kind::Waiting, ""},
                      PressCase{"Backspace", QKeyCombination(Qt::Key_Backspace), Kind::Cleared, ""},
                      PressCase{"Delete", QKeyCombination(Qt::Key_Delete), Kind::Cleared, ""},
                      PressCase{"Cmd-Backspace", Qt::ControlModifier | Qt::Key_Backspace, Kind::Refused, ""},
                      PressCase{"Cmd-F5", Qt::ControlModifier | Qt::Key_F5, Kind::Refused, ""},
                      PressCase{"Cmd-1", Qt::ControlModifier | Qt::Key_1, Kind::Refused, ""},
                      PressCase{"Cmd-Ä", Qt::ControlModifier | Qt::Key_Adiaeresis, Kind::Refused, ""},
                      PressCase{"Shift-E", Qt::ShiftModifier | Qt::Key_E, Kind::Refused, ""},
                      PressCase{"E", QKeyCombination(Qt::Key_E), Kind::Refused, ""}));

TEST_P(KeyPress, GivesTheStoredTextOrTheReason)
{
    const PressCase c = GetParam();
    // Each press is converted in both notations; only the reason text may differ between them.
    const MacroShortcut::KeyPress mac = MacroShortcut::fromKeyPress(c.pressed, Notation::Mac);
    const MacroShortcut::KeyPress words = MacroShortcut::fromKeyPress(c.pressed, Notation::Words);
    // ASSERT on kind, because the later checks on shortcut and reason mean nothing once the kind
    // is wrong.
    ASSERT_EQ(mac.kind, c.kind);
    EXPECT_EQ(words.kind, c.kind);
    EXPECT_EQ(mac.shortcut.toStored(), QString::fromUtf8(c.stored));
    EXPECT_EQ(mac.shortcut, words.shortcut);
    // Only Refused results carry a reason; every other kind must leave it null.
    if (c.kind != Kind::Refused) {
        EXPECT_EQ(mac.reason, QString());
        return;
    }
    // Qt::Key_A through Qt::Key_Z are contiguous in Qt's key enum, so this range test picks out
    // the letter keys.
    const bool letterKey = c.pressed.key() >= Qt::Key_A && c.pressed.key() <= Qt::Key_Z;
    if (letterKey) {
        // A letter pressed without Command gets a reason naming the key. In Mac notation the
        // reason shows its symbol; in Words notation it says "Ctrl here".
        EXPECT_EQ(mac.reason,
                  QStringLiteral("A macro shortcut always includes Command (⌘): press it with the letter."));
        EXPECT_EQ(words.reason,
                  QStringLiteral(
                      "A macro shortcut always includes Command (Ctrl here): press it with the letter."));
    } else {
        EXPECT_EQ(mac.reason, QString::fromUtf8(letterReason));
        EXPECT_EQ(words.reason, QString::fromUtf8(letterReason));
    }
}

// A pressed shortcut reads back as the same keys from the text it is stored as.
TEST(MacroShortcut, PressedShortcutsRoundTripThroughStoredText)
{
    // Every set of the three optional flags is pressed with Command and M.
    for (int bits = 0; bits < 8; ++bits) {
        Qt::KeyboardModifiers qt = Qt::ControlModifier;
        if (bits & MacroShortcut::Shift)
            qt |= Qt::ShiftModifier;
        if (bits & MacroShortcut::Option)
            qt |= Qt::AltModifier;
        if (bits & MacroShortcut::Control)
            qt |= Qt::MetaModifier;
        const MacroShortcut pressed = MacroShortcut::fromKeyPress(qt | Qt::Key_M, Notation::Mac).shortcut;
        // modifiers() must report the same bits as MacroShortcut's Shift, Option and Control
        // constants, so the Qt flags were mapped back one to one.
        EXPECT_EQ(pressed.modifiers(), bits);
        EXPECT_EQ(MacroShortcut::parse(pressed.toStored()).shortcut, pressed);
    }
}

class ShortcutsInFile : public ::testing::TestWithParam<MacroFileCase>
{
};

// One instance per case that withAllSamples builds from the listed fixture names, each instance
// named by its label().
INSTANTIATE_TEST_SUITE_P(
    Files, ShortcutsInFile,
    ::testing::ValuesIn(MacroFileCase::withAllSamples(
        {MacroFileCase::texshop("Macros_Latex.plist"), MacroFileCase::texshop("Macros_Latex-2.10.plist"),
         MacroFileCase::texshop("Macros_Context.plist"), MacroFileCase::texshop("AppleScriptMacros.plist"),
         MacroFileCase::texshop("XML-Macros.plist")})),
    [](const auto& info) { return info.param.label(); });

// Every "key" value of the file is read and written back unchanged.
TEST_P(ShortcutsInFile, EveryStoredShortcutRoundTrips)
{
    // The test is skipped when the case's file is not present.
    SKIP_WITHOUT_MACRO_FILE(GetParam());
    MacroDocument document;
    QString error;
    ASSERT_TRUE(document.loadFile(GetParam().path(), &error)) << error.toStdString();
    // The tree's items are read by index, from 0 to size()-1, through node(i).
    const MacroItemTree tree = MacroItemTree::read(document.rootNode());
    ASSERT_GT(tree.size(), 0);
    for (int i = 0; i < tree.size(); ++i) {
        const QString stored = tree.node(i).item.shortcut;
        const MacroShortcut::Parsed parsed = MacroShortcut::parse(stored);
        // Every stored shortcut, blank or not, must be readable.
        EXPECT_TRUE(parsed) << parsed.problem.toStdString();
        // Blank text has no canonical form, because toStored gives a null string. Only non-blank
        // values must come back unchanged, which requires these files to already store shortcuts
        // in canonical order and case.
        if (!stored.trimmed().isEmpty()) {
            EXPECT_EQ(parsed.shortcut.toStored(), stored);
        }
    }
}

// TeXShop's own LaTeX set: its four shortcuts as its Macros menu shows them.
TEST(MacroShortcut, TeXShopsLatexSetShowsItsFourShortcuts)
{
    SKIP_WITHOUT_TEXSHOP_FILES();
    MacroDocument document;
    ASSERT_TRUE(document.loadFile(TestSandbox::fixture(QStringLiteral("Macros_Latex.plist"))));
    const MacroItemTree tree = MacroItemTree::read(document.rootNode());
    QStringList shown;
    for (int i = 0; i < tree.size(); ++i) {
        // display gives an empty string for a blank shortcut, so only macros that have a shortcut
        // are collected, in tree order.
        const QString text = MacroShortcut::display(tree.node(i).item.shortcut, Notation::Mac);
        if (!text.isEmpty())
            shown << tree.node(i).item.name + QStringLiteral(": ") + text;
    }
    EXPECT_EQ(shown, (QStringList{"Insert reference: ⇧⌘R", "Open quickly…: ⇧⌘O", "New tabular: ⌃⌘T",
                                  "New array: ⌃⌘A"}));
}

} // namespace
