/*
 * Tests ClashPairs::of over a MacroDocument loaded from plist text, and noticeOfNew, which tells
 * only the pairs of macros sharing a shortcut that the later file has and the earlier one did not.
 * Each case gives the items before and after a change and the exact notice expected, whose wording
 * locates each macro by its place in the menus and shows the shortcut in native notation.
 */
#include "browser/ClashPairs.h"
#include "model/MacroDocument.h"
#include "model/MacroShortcut.h"

#include <gtest/gtest.h>

namespace
{

QString macro(const char* name, const char* key)
{
    // %1 receives the key and %2 the name; the content is always empty.
    return QStringLiteral("<dict><key>content</key><string/><key>key</key><string>%1</string>"
                          "<key>name</key><string>%2</string></dict>")
        .arg(QString::fromUtf8(key), QString::fromUtf8(name));
}

QString file(const QStringList& items)
{
    // The items are wrapped as the submenu of a root entry named ROOT.
    return QStringLiteral("<plist version=\"1.0\"><dict><key>name</key><string>ROOT</string>"
                          "<key>submenu</key><array>") +
           items.join(QString()) + QStringLiteral("</array></dict></plist>");
}

ClashPairs pairsOf(const QStringList& items)
{
    MacroDocument document;
    // A failed load is recorded, not fatal, so pairs are still taken from whatever the document
    // holds.
    EXPECT_TRUE(document.loadText(file(items)));
    return ClashPairs::of(document.rootNode());
}

QString shown(const char* stored)
{
    // Expected notices render shortcuts through the same display call, so they hold on any
    // platform's notation.
    return MacroShortcut::display(QString::fromUtf8(stored), MacroShortcut::nativeNotation());
}

// A submenu named Tables holding a single macro, Footnote, with shortcut F+ShiftKey.
const QString sub = QStringLiteral("<dict><key>name</key><string>Tables</string><key>submenu</key><array>") +
                    macro("Footnote", "F+ShiftKey") + QStringLiteral("</array></dict>");

struct NoticeCase {
    const char* label;
    QStringList before;
    QStringList after;
    QString notice;
};

void PrintTo(const NoticeCase& c, std::ostream* os)
{
    *os << c.label;
}

class ClashPairsNotice : public ::testing::TestWithParam<NoticeCase>
{
};

INSTANTIATE_TEST_SUITE_P(
    Table, ClashPairsNotice,
    ::testing::Values(
        NoticeCase{"NoneAfterAnUnrelatedCopy",
                   {macro("A", "A"), macro("B", "B")},
                   {macro("A", "A"), macro("B", "B"), macro("C", "C+ShiftKey")},
                   {}},
        NoticeCase{"ACopyOfAMacroWithAShortcutIsNamedAsAnother",
                   {macro("A", "A"), macro("B", "B")},
                   {macro("A", "A"), macro("B", "B"), macro("A", "A")},
                   "A (top level) and another A (top level) now have the same shortcut, " + shown("A") + "."},
        NoticeCase{"OneNameInTwoPlacesNamesEachPlace",
                   {sub},
                   {sub, macro("Footnote", "F+ShiftKey")},
                   "Footnote (in Tables) and Footnote (top level) now have the same shortcut, " +
                       shown("F+ShiftKey") + "."},
        NoticeCase{"APlaceDeeperDownNamesItsWholePath",
                   {macro("Footnote", "F+ShiftKey")},
                   {macro("Footnote", "F+ShiftKey"),
                    QStringLiteral("<dict><key>name</key><string>Outer</string><key>submenu</key><array>") +
                        sub + QStringLiteral("</array></dict>")},
                   "Footnote (top level) and Footnote (in Outer \u203A Tables) now have the same shortcut, " +
                       shown("F+ShiftKey") + "."},
        NoticeCase{"NamesBothByTheirMenuPaths",
                   {sub},
                   {sub, macro("Note", "f+ShiftKey")},
                   "\u201CTables \u203A Footnote\u201D and \u201CNote\u201D now have the same shortcut, " +
                       shown("F+ShiftKey") + "."},
        NoticeCase{"AClashThatWasThereIsNotToldAgain",
                   {macro("A", "A"), macro("B", "A")},
                   {macro("A", "A"), macro("B", "A"), macro("C", "C")},
                   {}},
        NoticeCase{"AThirdCopyMakesTwoNewPairs",
                   {macro("A", "A"), macro("A", "A")},
                   {macro("A", "A"), macro("A", "A"), macro("A", "A")},
                   "A (top level) and another A (top level) now have the same shortcut, " + shown("A") + "."},
        NoticeCase{"BlankShortcutsNeverClash", {macro("A", "")}, {macro("A", ""), macro("A", " ")}, {}},
        NoticeCase{"EveryNewPairIsToldInOrder",
                   {macro("B", "B"), macro("A", "A")},
                   {macro("B", "B"), macro("A", "A"), macro("B", "B"), macro("A", "A")},
                   "A (top level) and another A (top level) now have the same shortcut, " + shown("A") +
                       ". B (top level) and another B (top level) now have the same shortcut, " + shown("B") +
                       "."}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_P(ClashPairsNotice, TellsOnlyThePairsTheChangeMade)
{
    const NoticeCase& c = GetParam();
    EXPECT_EQ(pairsOf(c.after).noticeOfNew(pairsOf(c.before)), c.notice);
}

TEST(ClashPairs, AFileNotReadHasNone)
{
    // A null pugi node yields no pairs, and a later file with no pairs reports nothing even when
    // the earlier file had a clash.
    EXPECT_EQ(ClashPairs::of(pugi::xml_node()).noticeOfNew(ClashPairs()), QString());
    EXPECT_EQ(ClashPairs().noticeOfNew(pairsOf({macro("A", "A"), macro("B", "A")})), QString());
}

} // namespace
