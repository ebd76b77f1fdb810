#pragma once

#include "TreeGestures.h"
#include "WindowHarness.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <memory>

class MacroTree;
class MainWindow;
class MenuBar;
class QWidget;
class SidePane;

// A file of our own on each side: A, B, the submenu Menu (x, y) at row 2, C, D; this build's plister.
class UndoRedo : public TreeGestures
{
public:
    static QByteArray startText();

    void SetUp() override;

    void deleteRows(SidePane& pane, const QList<int>& rows);
    // Gives field the keyboard focus in the active window, as a click on it would.
    void focus(QWidget* field);
    QStringList takeMessages();

    std::unique_ptr<WindowHarness> h;
    MainWindow* w = nullptr;
    MenuBar* bar = nullptr;
    QString leftPath, rightPath, newPath;
};
