/*
 * Checks that the source chooser acts only on an entry taken from its open list, and acts every
 * time it is taken. Each test gets a fresh window on a small installed set, with the chooser on
 * Bundle. Key steps and the wheel on the closed chooser must leave the index, the right side and
 * the dialogs alone. Return in the open list acts, and picking the same entry twice asks twice.
 * The installed chooser behaves the same way.
 */
#include "WindowHarness.h"

#include "browser/MacroTree.h"
#include "ui/Chooser.h"
#include "ui/MainWindow.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

namespace
{

// The source chooser's rows in order. The values are the row indexes the tests compare
// currentIndex against and pass to pick. For example, Empty = 3 is also the number of Down steps
// from Bundle to Empty.
enum Source { Bundle = 0, New = 1, TeXShopMacros = 2, Empty = 3, Other = 4 };

class ChooserPicks : public ::testing::Test
{
protected:
    ChooserPicks() : h(WindowHarness::Options(), WindowHarness::smallInstalled()) {}

    MainWindow& w() { return *h.window; }
    QComboBox* source() { return w().sourceChooser(); }

    // Makes the window active before giving widget the focus, so key clicks reach it, and
    // processes events so the focus change is delivered before any key is sent.
    void focus(QWidget* widget)
    {
        QApplication::setActiveWindow(h.window.get());
        widget->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
    }

    WindowHarness h;
};

} // namespace

// Stepping through the closed chooser with the keys or the wheel picks nothing: the right side keeps its
// file and no file dialog opens. The keys open the list instead.
TEST_F(ChooserPicks, StepsThroughTheClosedChooserDoNothing)
{
    // Taken before any key so the end of the test can show that nothing changed the right side.
    const FileRef shown = w().rightPane().tree()->file();
    const int rows = w().rightPane().tree()->rowCount();
    ASSERT_GT(rows, 0);
    // Counts every activation, which is what a pick would emit; it must stay at zero through all
    // the keys and the wheel.
    QSignalSpy activated(source(), &QComboBox::activated);
    focus(source());
    // Navigation keys that would step a plain QComboBox's selection, plus two letters that would
    // jump to an entry starting with them.
    for (const Qt::Key key : {Qt::Key_Down, Qt::Key_Down, Qt::Key_Up, Qt::Key_End, Qt::Key_PageUp,
                              Qt::Key_Home, Qt::Key_PageDown, Qt::Key_E, Qt::Key_O}) {
        SCOPED_TRACE(int(key));
        // Each key starts from a closed chooser; otherwise a key that opened the list would send
        // the next key to the list instead.
        source()->hidePopup();
        QTest::keyClick(source(), key);
        EXPECT_EQ(source()->currentIndex(), int(Bundle));
        // Only the navigation keys open the list; the letters leave it closed.
        if (key != Qt::Key_E && key != Qt::Key_O) {
            EXPECT_TRUE(source()->view()->isVisible());
        }
    }
    source()->hidePopup();
    // One notch of the wheel downward (a y delta of -120) at local point 5,5, also given in global
    // coordinates.
    QWheelEvent wheel(QPointF(5, 5), source()->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, -120),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(source(), &wheel);
    EXPECT_EQ(source()->currentIndex(), int(Bundle));
    EXPECT_EQ(activated.count(), 0);
    EXPECT_EQ(w().rightPane().tree()->file(), shown);
    EXPECT_EQ(w().rightPane().tree()->rowCount(), rows);
    EXPECT_TRUE(h.sandbox.dialogs.openRequests.isEmpty());
    EXPECT_TRUE(h.sandbox.dialogs.messages.isEmpty());
}

// An entry taken from the open list with Return is acted on.
TEST_F(ChooserPicks, AnEntryTakenFromTheListActs)
{
    focus(source());
    // Down on the closed chooser opens the list without moving the index, as the first test shows.
    QTest::keyClick(source(), Qt::Key_Down);
    QAbstractItemView* list = source()->view();
    ASSERT_TRUE(list->isVisible());
    // Starting from Bundle at row 0, Empty's value of 3 gives three Down steps.
    for (int i = 0; i < int(Empty); ++i)
        QTest::keyClick(list, Qt::Key_Down);
    QTest::keyClick(list, Qt::Key_Return);
    EXPECT_EQ(source()->currentIndex(), int(Empty));
    // Taking Empty leaves the right side with no file, no rows and an empty path.
    EXPECT_TRUE(w().rightPane().tree()->file().isNull());
    EXPECT_EQ(w().rightPane().tree()->rowCount(), 0);
    EXPECT_TRUE(w().sourcePathField()->text().isEmpty());
}

// Picking the entry already shown acts again: after a refusal or a cancelled file dialog the user picks
// the same entry once more and is asked again.
TEST_F(ChooserPicks, TheSameEntryPickedTwiceActsTwice)
{
    // Both open-dialog answers name the installed file already on the left, so each pick is
    // refused with the same message.
    const QString installed = h.macrosFolder() + QStringLiteral("/Macros_LaTeX.plist");
    h.sandbox.dialogs.openAnswers = QStringList{installed, installed};
    WindowHarness::pick(source(), TeXShopMacros);
    WindowHarness::pick(source(), TeXShopMacros);
    EXPECT_EQ(h.sandbox.dialogs.openRequests.size(), 2);
    EXPECT_EQ(h.sandbox.dialogs.messages,
              QStringList(2, QStringLiteral("That plist is already open. Please select again.")));

    // Empty answers act as cancelled dialogs; two picks of Other raise the requests from 2 to 4.
    h.sandbox.dialogs.openAnswers = QStringList{QString(), QString()};
    WindowHarness::pick(source(), Other);
    WindowHarness::pick(source(), Other);
    EXPECT_EQ(h.sandbox.dialogs.openRequests.size(), 4);

    // The installed chooser too: the file picked again is read again.
    QComboBox* installedChooser = w().installedChooser();
    const int latex = installedChooser->findText(QStringLiteral("Macros_LaTeX"));
    WindowHarness::pick(installedChooser, latex);
    // The file changes between the two picks, so only a second read can show the single Fresh row.
    TestSandbox::writeFile(installed, WindowHarness::plist({WindowHarness::macro(QStringLiteral("Fresh"))}));
    WindowHarness::pick(installedChooser, latex);
    ASSERT_EQ(w().leftPane().tree()->rowCount(), 1);
    EXPECT_EQ(w().leftPane().tree()->rowText(0), QStringLiteral("Fresh"));
}

TEST_F(ChooserPicks, BothChoosersAreChoosersNamedForTheirSides)
{
    for (QComboBox* chooser : {w().installedChooser(), w().sourceChooser()}) {
        EXPECT_NE(qobject_cast<Chooser*>(chooser), nullptr);
        EXPECT_FALSE(chooser->accessibleName().isEmpty());
    }
}
