#include "OutsideChangeFixture.h"

#include "browser/DragMimeData.h"
#include "browser/MacroTree.h"
#include "model/MacroItem.h"
#include "model/MacroWriter.h"
#include "support/PlistReference.h"
#include "ui/MainWindow.h"
#include "ui/TreeActions.h"
#include "ui/ViewFilters.h"

#include <QApplication>
#include <QClipboard>

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <cctype>
#include <string>

namespace
{

using W = WindowHarness;
using Items = QStringList;

constexpr int waitMs = 5000;
const QString typed = QStringLiteral("\\typed");

QString changedOrMoved(const QString& name)
{
    return QStringLiteral("\u201C") + name +
           QStringLiteral("\u201D changed or moved in the file since you started typing; your text is kept.");
}

QString noLongerThere(const QString& name)
{
    return QStringLiteral("\u201C") + name +
           QStringLiteral("\u201D is no longer where it was in the file. Nothing was saved.");
}

Items twins()
{
    Items items = OutsideChange::startItems();
    items[1] = W::macro(QStringLiteral("Twin"), QStringLiteral("\\twin"));
    items.insert(2, W::macro(QStringLiteral("Twin"), QStringLiteral("\\twin")));
    return items;
}

// The file as another program leaves it, from the file as it started.
using Outside = Items (*)(Items);

struct TypedCase {
    const char* label;
    Items (*start)();
    bool hideEveryRow;   // Find holds "zzzq" from before the other program's change until Save
    Outside outside;     // nullptr: no other program changes the file
    int savedAt;         // the top-level index of the item that takes the typing; -1 when nothing is saved
    const char* refusal; // the message Save gives when nothing is saved: "moved" or "gone"
};

const TypedCase typedCases[] = {
    {"unchanged file", OutsideChange::startItems, false, nullptr, 1, ""},
    {"another item changed", OutsideChange::startItems, false,
     [](Items items) {
         items[5] = W::macro(QStringLiteral("Item 5"), QStringLiteral("changed"));
         return items;
     },
     1, ""},
    {"an item inserted at the top while Find hides every row", OutsideChange::startItems, true,
     [](Items items) {
         items.prepend(W::macro(QStringLiteral("New"), QStringLiteral("\\new")));
         return items;
     },
     2, ""},
    {"the typed one of two twins deleted", twins, false,
     [](Items items) {
         items.removeAt(1);
         return items;
     },
     -1, "moved"},
    {"the typed macro deleted", OutsideChange::startItems, false,
     [](Items items) {
         items.removeAt(1);
         return items;
     },
     -1, "gone"},
};

// The left side on the fixture's file, typing into it while another program changes it.
class TypingUnderChanges : public OutsideChange
{
protected:
    // Shows items, makes row current and types into its content.
    void typeInto(const Items& items, int row)
    {
        TestSandbox::writeFile(path, W::plist(items));
        tree->load();
        select(tree, {row});
        tree->setCurrentItem(tree->widgetRow(row), 0, QItemSelectionModel::NoUpdate);
        pane().contentField()->setPlainText(typed);
        ASSERT_TRUE(pane().hasUnsavedTyping());
    }

    // Lets another program leave the file holding items, and waits until the window has shown it.
    void changeOutside(const Items& items)
    {
        QSignalSpy changed(tree, &MacroTree::changedOutside);
        writeOutside(path, W::plist(items), Write::ByRename);
        ASSERT_TRUE(changed.wait(waitMs));
    }

    // The file holds exactly items.
    void expectFile(const Items& items)
    {
        EXPECT_EQ(PlistReference::read(path), PlistReference::parse(W::plist(items)))
            << PlistReference::dump(*PlistReference::read(path)).toStdString();
    }
};

class TypedText : public TypingUnderChanges, public ::testing::WithParamInterface<TypedCase>
{
};

// Typed text belongs to the item it was typed for. Save writes it there, found again in the file as it now
// is when another program changed the file meanwhile, and only where nothing else can be that item: an item
// that cannot be told from another, or that is gone, takes nothing, the file stays as it is, the user is
// told and the text stays for a change of mind.
TEST_P(TypedText, SaveWritesOnlyIntoTheItemTypedFor)
{
    const TypedCase& c = GetParam();
    const Items start = c.start();
    typeInto(start, 1);
    const QString name = tree->rowText(1);
    if (c.hideEveryRow) {
        w->filters().findField()->setText(QStringLiteral("zzzq"));
        ASSERT_EQ(tree->rowCount(), 0);
    }
    const Items now = c.outside ? c.outside(start) : start;
    if (c.outside)
        changeOutside(now);

    pane().saveButton()->click();

    if (c.savedAt >= 0) {
        Items saved = now;
        saved[c.savedAt] = W::macro(name, typed);
        expectFile(saved);
        EXPECT_TRUE(h->sandbox.dialogs.messages.isEmpty())
            << h->sandbox.dialogs.messages.join('|').toStdString();
        EXPECT_FALSE(pane().hasUnsavedTyping());
        return;
    }
    expectFile(now);
    const QString refusal = std::string(c.refusal) == "gone" ? noLongerThere(name) : changedOrMoved(name);
    EXPECT_EQ(h->sandbox.dialogs.messages, QStringList{refusal});
    EXPECT_EQ(pane().contentField()->toPlainText(), typed);
    EXPECT_TRUE(pane().hasUnsavedTyping());
    EXPECT_FALSE(pane().saveButton()->isHidden());
    // The notice line said so already when the change came.
    EXPECT_TRUE(pane().noticeLabel()->text().contains(std::string(c.refusal) == "gone"
                                                          ? QStringLiteral("is no longer where it was")
                                                          : QStringLiteral("changed or moved")))
        << pane().noticeLabel()->text().toStdString();
    // Asked again, Save refuses again.
    pane().saveButton()->click();
    expectFile(now);
    EXPECT_EQ(h->sandbox.dialogs.messages.size(), 2);
}

INSTANTIATE_TEST_SUITE_P(Cases, TypedText, ::testing::ValuesIn(typedCases),
                         [](const ::testing::TestParamInfo<TypedCase>& info) {
                             std::string name = info.param.label;
                             for (char& ch : name) {
                                 if (!std::isalnum(static_cast<unsigned char>(ch)))
                                     ch = '_';
                             }
                             return name;
                         });

// The side's own paste while typing (which leaves every item where it was) keeps the typing bound to its
// item, even one that has a twin.
TEST_F(TypingUnderChanges, APasteWhileTypingKeepsTheTypingForItsTwin)
{
    const Items start = twins();
    typeInto(start, 2);
    MacroItem pasted;
    pasted.name = QStringLiteral("Pasted");
    pasted.content = QStringLiteral("p");
    QApplication::clipboard()->setMimeData(DragMimeData::make({MacroWriter::payloadOf(pasted)}, {}));

    w->treeActions().paste(pane());
    ASSERT_EQ(W::namesAt(path).constLast(), QStringLiteral("Pasted"));
    ASSERT_TRUE(pane().hasUnsavedTyping());
    pane().saveButton()->click();

    Items saved = start;
    saved[2] = W::macro(QStringLiteral("Twin"), typed);
    saved << W::macro(QStringLiteral("Pasted"), QStringLiteral("p"));
    expectFile(saved);
    EXPECT_TRUE(h->sandbox.dialogs.messages.isEmpty()) << h->sandbox.dialogs.messages.join('|').toStdString();
}

// Another program changes the macro being typed in (and, further down, an item of a submenu): the user is
// asked which version to keep, and may compare the two first.
class TypedMacroChangedOutside : public OutsideChange
{
protected:
    TypedMacroChangedOutside() { options.bbedit = true; }

    static Items changed()
    {
        Items items = startItems();
        items[1] = W::macro(QStringLiteral("Numbering"), QStringLiteral("\\other"));
        items[25] =
            W::submenu(QStringLiteral("Menu"), {W::macro(QStringLiteral("Inner 0"), QStringLiteral("0")),
                                                W::macro(QStringLiteral("Inner 1"), QStringLiteral("new")),
                                                W::macro(QStringLiteral("Inner 2"), QStringLiteral("2"))});
        return items;
    }

    // Types into Numbering, lets another program change it, and answers the question with answers.
    void typeAndChange(const QStringList& answers)
    {
        select(tree, {1});
        tree->setCurrentItem(tree->widgetRow(1), 0, QItemSelectionModel::NoUpdate);
        pane().contentField()->setPlainText(typed);
        h->sandbox.dialogs.choices = answers;
        QSignalSpy seen(tree, &MacroTree::changedOutside);
        writeOutside(path, W::plist(changed()), Write::ByRename);
        ASSERT_TRUE(seen.wait(waitMs));
        EXPECT_EQ(h->sandbox.dialogs.choiceQuestions,
                  QStringList(answers.size(),
                              QStringLiteral("\u201CNumbering\u201D was changed by another program while you "
                                             "were editing it.")));
        ASSERT_FALSE(h->sandbox.dialogs.choiceAnswersOffered.isEmpty());
        EXPECT_EQ(h->sandbox.dialogs.choiceAnswersOffered.first(),
                  (QStringList{"Keep My Version", "Use the Other Version", "Compare"}));
        EXPECT_TRUE(h->sandbox.dialogs.choices.isEmpty());
    }

    QString bbdiff() const
    {
        return h->sandbox.folders().applications() + QStringLiteral("/BBEdit.app/Contents/Helpers/bbdiff");
    }
};

// Keep My Version keeps the typing, and Save writes it over the other version, keeping the other
// program's changes elsewhere.
TEST_F(TypedMacroChangedOutside, KeepMyVersionSavesTheTypingOverTheOtherVersion)
{
    typeAndChange({QStringLiteral("Keep My Version")});
    EXPECT_EQ(pane().contentField()->toPlainText(), typed);
    EXPECT_TRUE(pane().hasUnsavedTyping());
    // The notice does not claim that the fields show the file as it is now.
    EXPECT_EQ(
        pane().noticeLabel()->text(),
        QStringLiteral("Macros_LaTeX.plist was changed by another program; it is shown as it is now. Your "
                       "unsaved changes to \u201CNumbering\u201D are kept."));

    pane().saveButton()->click();

    Items saved = changed();
    saved[1] = W::macro(QStringLiteral("Numbering"), typed);
    EXPECT_EQ(PlistReference::read(path), PlistReference::parse(W::plist(saved)));
    EXPECT_TRUE(h->sandbox.dialogs.messages.isEmpty()) << h->sandbox.dialogs.messages.join('|').toStdString();
}

// Use the Other Version drops the typing and shows the macro as the other program left it; nothing is
// written.
TEST_F(TypedMacroChangedOutside, UseTheOtherVersionShowsItAndDropsTheTyping)
{
    typeAndChange({QStringLiteral("Use the Other Version")});
    EXPECT_EQ(pane().contentField()->toPlainText(), QStringLiteral("\\other"));
    EXPECT_EQ(pane().nameField()->text(), QStringLiteral("Numbering"));
    EXPECT_FALSE(pane().hasUnsavedTyping());
    EXPECT_TRUE(pane().saveButton()->isHidden());
    EXPECT_EQ(tree->rowText(tree->currentRowIndex()), QStringLiteral("Numbering"));
    EXPECT_EQ(TestSandbox::readFile(path), W::plist(changed()));
}

// Compare opens the two versions in the diff viewer and asks again.
TEST_F(TypedMacroChangedOutside, CompareShowsBothVersionsAndAsksAgain)
{
    QByteArray mine, other;
    QStringList files;
    h->sandbox.runner.script(bbdiff(), [&](const ScriptedProcessRunner::Call& call) {
        files = call.args.mid(call.args.size() - 2);
        mine = TestSandbox::readFile(call.workingFolder + QLatin1Char('/') + files.value(0));
        other = TestSandbox::readFile(call.workingFolder + QLatin1Char('/') + files.value(1));
        ProcessRunner::Result result;
        result.started = true;
        return result;
    });
    typeAndChange({QStringLiteral("Compare"), QStringLiteral("Keep My Version")});
    EXPECT_EQ(files, (QStringList{QStringLiteral("My Version \u2013 Numbering.txt"),
                                  QStringLiteral("Other Version \u2013 Numbering.txt")}));
    EXPECT_EQ(mine, typed.toUtf8());
    EXPECT_EQ(other, QByteArray("\\other"));
    EXPECT_EQ(pane().contentField()->toPlainText(), typed);
    EXPECT_TRUE(pane().hasUnsavedTyping());
    h->sandbox.runner.finishStarted();
}

// A Save pressed before the watch told of the change finds the typed macro changed too, and asks the same.
TEST_F(TypedMacroChangedOutside, ASaveBeforeTheWatchToldAsksToo)
{
    select(tree, {1});
    tree->setCurrentItem(tree->widgetRow(1), 0, QItemSelectionModel::NoUpdate);
    pane().contentField()->setPlainText(typed);
    writeOutside(path, W::plist(changed()), Write::InPlace);
    h->sandbox.dialogs.choices = {QStringLiteral("Use the Other Version")};

    pane().saveButton()->click();

    EXPECT_EQ(h->sandbox.dialogs.choiceQuestions.size(), 1);
    EXPECT_EQ(TestSandbox::readFile(path), W::plist(changed()));
    EXPECT_EQ(pane().contentField()->toPlainText(), QStringLiteral("\\other"));
    EXPECT_FALSE(pane().hasUnsavedTyping());
}

} // namespace
