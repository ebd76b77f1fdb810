/*
 * Sets up a window whose two sides each show the same five-item file, with Menu at row 2, and
 * gives tests helpers to delete rows, move keyboard focus and drain the message log. Macros inside
 * Menu hold digits as content, so a content can be told from its name.
 */
#include "UndoRedoFixture.h"

#include "browser/MacroTree.h"
#include "ui/MainWindow.h"
#include "ui/MenuBar.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QPushButton>

#include <utility>

QByteArray UndoRedo::startText()
{
    using W = WindowHarness;
    return W::plist({W::macro(QStringLiteral("A"), QStringLiteral("a")),
                     W::macro(QStringLiteral("B"), QStringLiteral("b")),
                     W::submenu(QStringLiteral("Menu"), {W::macro(QStringLiteral("x"), QStringLiteral("1")),
                                                         W::macro(QStringLiteral("y"), QStringLiteral("2"))}),
                     W::macro(QStringLiteral("C"), QStringLiteral("c")),
                     W::macro(QStringLiteral("D"), QStringLiteral("d"))});
}

void UndoRedo::SetUp()
{
    h = std::make_unique<WindowHarness>(WindowHarness::Options(),
                                        QMap<QString, QByteArray>{{"Macros_LaTeX.plist", startText()}});
    w = h->window.get();
    bar = w->menus();
    QFile::remove(h->plisterPath());
    ASSERT_TRUE(QFile::copy(QStringLiteral(BRANWICK_PLISTER_TOOL), h->plisterPath()));
    leftPath = h->macrosFolder() + QStringLiteral("/Macros_LaTeX.plist");
    rightPath = h->path(QStringLiteral("Documents/Source.plist"));
    // Only a path: SetUp writes nothing there.
    newPath = h->path(QStringLiteral("Documents/New macros.plist"));
    // The right side's file exists before the pick below opens it.
    TestSandbox::writeFile(rightPath, startText());
    h->sandbox.dialogs.openAnswers << rightPath;
    WindowHarness::pick(w->sourceChooser(), 4); // "Other plist"
    ASSERT_EQ(w->leftPane().tree()->file().path(), leftPath);
    ASSERT_EQ(w->rightPane().tree()->file().path(), rightPath);
}

void UndoRedo::deleteRows(SidePane& pane, const QList<int>& rows)
{
    select(pane.tree(), rows);
    pane.deleteButton()->click();
}

void UndoRedo::focus(QWidget* field)
{
    // Focus set on a widget takes effect in the active window, so the window is made active first;
    // processEvents delivers the focus events before the caller sends keys.
    QApplication::setActiveWindow(w);
    field->setFocus(Qt::MouseFocusReason);
    QApplication::processEvents();
}

QStringList UndoRedo::takeMessages()
{
    // Hands back the messages so far and leaves the list empty, so each check sees only what came
    // after the last take.
    return std::exchange(h->sandbox.dialogs.messages, {});
}
