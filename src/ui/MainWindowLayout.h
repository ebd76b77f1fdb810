#pragma once

#include "ui/SidePane.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSplitter;
class QWidget;

// How the main window lays out its content area: the two sides in a splitter that shares the width, then
// a row of Revert, Compare, the find field and the source path, then the instructions. At the design size
// (940 x 587) every control is where the window always had it; as the window grows the sides take the room,
// and the window is never smaller than the size at which everything fits.
class MainWindowLayout
{
public:
    // The window's own controls placed round the sides.
    struct Parts {
        SidePane* left;
        SidePane* right;
        QLabel* installedLabel;
        QComboBox* installedChooser;
        QLabel* sourceLabel;
        QComboBox* sourceChooser;
        QPushButton* revertButton;
        QPushButton* compareButton;
        QLineEdit* findField;
        QLineEdit* sourcePathField;
        QLabel* instructionsLabel;
    };

    static const QSize designSize;
    static const SidePane::Setup leftSetup;
    static const SidePane::Setup rightSetup;

    // Gives content its layout with every part in it; the splitter between the sides ("sideSplitter").
    static QSplitter* arrange(QWidget* content, const Parts& parts);
    // The keyboard's order, a ring: on each side its tree, Name, Shortcut, its buttons and chooser, then the
    // other side, then the two content fields, the row under them ending with the find field, and back to
    // the left tree.
    static void chainTabOrder(const Parts& parts);
};
