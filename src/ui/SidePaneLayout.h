#pragma once

#include <QMargins>

class QBoxLayout;
class SidePane;

// Lays out one side of the window: a top row (title, Delete, then room for more, then controls the window
// adds at its end), and below it the tree beside a column of the Name and Content fields with their
// buttons. At the design size every control sits where the window always had it; as the side grows, the
// tree and the content field take the room (in the ratio of their design widths) and the buttons and
// one-line fields keep their height.
class SidePaneLayout
{
public:
    // Design sizes of the side; the sides differ a little.
    struct Sizes {
        int titleWidth;        // the caption's box, reaching to the Delete button
        int deleteWidth;       // the Delete selected button
        int treeWidth;         // the tree and the field column at the design size
        int columnWidth;       //
        int contentLabelWidth; // the content caption, wide enough for "Content--editable"
        QMargins margins;      // round the side, within its half of the window
    };

    // Where other controls go: the top row's end, the column under the name field, the Name caption's row and
    // under the tree.
    struct Rows {
        QBoxLayout* top;
        QBoxLayout* column;
        QBoxLayout* nameRow;    // the Name caption's row: the caption, room, the Create button
        QBoxLayout* treeColumn; // the notice line and the tree
        int underNameField;     // the column's index for a row right under the name field
    };

    // Gives pane a layout holding its controls.
    static Rows arrange(SidePane& pane, const Sizes& sizes);

    // The sizes every side shares.
    static constexpr int buttonHeight = 20;
    static constexpr int fieldHeight = 22;
    static constexpr int createSaveWidth = 80;
    static constexpr int shortcutFieldWidth = 116;
    static constexpr int shortcutFieldGap = 5; // from the Name caption
};
