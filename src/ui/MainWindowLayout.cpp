/*
 * Builds the main window's content area and its keyboard order from parts the window creates.
 * arrange puts the two side panes into a horizontal splitter, adds each side's label and chooser
 * to that side's top row, and stacks three things in a vertical layout on content: the splitter, a
 * row of Revert, Compare, the find field and the source path, and the instructions label.
 * chainTabOrder links the same parts into one focus chain.
 */
#include "ui/MainWindowLayout.h"

#include "browser/MacroTree.h"
#include "ui/ShortcutField.h"
#include "ui/SidePaneLayout.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>

namespace
{

constexpr int handleWidth = 7;
constexpr int leftWidth = 463; // the sides' widths at the design size, the handle between them
// With the handle between them, 463 + 7 + 470 = 940, the width of designSize.
constexpr int rightWidth = 470;
constexpr int pathFieldHeight = 25;
constexpr int instructionsHeight = 93;
constexpr int sourceLabelWidth = 52;

} // namespace

const QSize MainWindowLayout::designSize(940, 587);

const SidePane::Setup MainWindowLayout::leftSetup{QStringLiteral("left"),
                                                  QStringLiteral("Inst macros"),
                                                  {82, 114, 195, 245, 118, QMargins(6, 1, 10, 2)},
                                                  false,
                                                  false,
                                                  QStringLiteral("TeXShop's Macros menu")};

const SidePane::Setup MainWindowLayout::rightSetup{QStringLiteral("right"),
                                                   QStringLiteral("New macros"),
                                                   {83, 120, 203, 243, 127, QMargins(10, 1, 7, 2)},
                                                   true,
                                                   true,
                                                   QStringLiteral("External plist")};

QSplitter* MainWindowLayout::arrange(QWidget* content, const Parts& parts)
{
    auto* splitter = new QSplitter(Qt::Horizontal);
    splitter->setObjectName(QStringLiteral("sideSplitter"));
    splitter->setAccessibleName(QStringLiteral("Divider between the installed and the source macros"));
    splitter->setHandleWidth(handleWidth);
    // A side squeezed away would hide its buttons; each keeps the width at which its controls fit.
    splitter->setChildrenCollapsible(false);
    splitter->addWidget(parts.left);
    splitter->addWidget(parts.right);
    // Equal stretch factors share any width beyond the starting split evenly, so both sides grow
    // by the same amount as the window widens.
    splitter->setStretchFactor(0, 1);
    splitter->setStretchFactor(1, 1);
    // The starting split, which puts the handle at its design place when the splitter's width is
    // 940.
    splitter->setSizes({leftWidth, rightWidth});
    // Both labels get the same fixed size, 52 wide and one button high, so each chooser starts at
    // the same offset within its side's top row.
    for (QLabel* label : {parts.installedLabel, parts.sourceLabel})
        label->setFixedSize(sourceLabelWidth, SidePaneLayout::buttonHeight);
    parts.left->addToTopRow(parts.installedLabel);
    parts.left->addToTopRow(parts.installedChooser);
    parts.right->addToTopRow(parts.sourceLabel);
    parts.right->addToTopRow(parts.sourceChooser);

    parts.revertButton->setFixedSize(61, SidePaneLayout::buttonHeight);
    parts.compareButton->setFixedSize(71, SidePaneLayout::buttonHeight);
    parts.sourcePathField->setFixedHeight(pathFieldHeight);
    parts.sourcePathField->setMinimumWidth(150);
    auto* bottom = new QHBoxLayout;
    bottom->setContentsMargins(6, 0, 7, 0);
    bottom->setSpacing(5);
    bottom->addWidget(parts.revertButton);
    bottom->addWidget(parts.compareButton);
    bottom->addWidget(parts.findField);
    // Stretch 1 gives the path field all the width the row has left after the fixed buttons and
    // the find field; its minimum of 150 bounds how far it shrinks.
    bottom->addWidget(parts.sourcePathField, 1);

    parts.instructionsLabel->setFixedHeight(instructionsHeight);
    // The Ignored horizontal policy keeps the label's text width from raising the layout's minimum
    // width; its height stays fixed at 93.
    parts.instructionsLabel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    auto* instructions = new QHBoxLayout;
    instructions->setContentsMargins(8, 0, 9, 0);
    instructions->addWidget(parts.instructionsLabel);

    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 6);
    layout->setSpacing(0);
    // Only the splitter stretches, so added height goes to the sides while the bottom row and the
    // instructions keep their heights.
    layout->addWidget(splitter, 1);
    layout->addSpacing(1);
    layout->addLayout(bottom);
    layout->addSpacing(7);
    layout->addLayout(instructions);
    return splitter;
}

void MainWindowLayout::chainTabOrder(const Parts& parts)
{
    QList<QWidget*> chain;
    // Each side adds seven controls, its own chooser picked by comparing the side with parts.left.
    for (SidePane* side : {parts.left, parts.right}) {
        chain << side->tree() << side->nameField() << side->shortcutField() << side->deleteButton()
              << side->createButton() << side->saveButton()
              << (side == parts.left ? parts.installedChooser : parts.sourceChooser);
    }
    // The content fields type Tab (Ctrl+Tab leaves them): they come after both trees, so that Tab from the
    // find field reaches each tree. Every control that takes the focus is in the chain, so that from its end
    // (the find field) Tab goes round to its start (the left tree).
    chain << parts.left->contentField() << parts.right->contentField() << parts.revertButton
          << parts.compareButton << parts.sourcePathField << parts.findField;
    // Each call links a widget to the next one: 7 per side plus 6 shared gives 20 widgets and 19
    // links, and a chain of one or none makes no call.
    for (qsizetype i = 1; i < chain.size(); ++i)
        QWidget::setTabOrder(chain.at(i - 1), chain.at(i));
}
