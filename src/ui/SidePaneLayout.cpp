#include "ui/SidePaneLayout.h"

#include "browser/MacroTree.h"
#include "ui/SidePane.h"

#include <QBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace
{

constexpr int nameLabelWidth = 37;
// The gaps of the design: top row to the body, tree to the field column, between the column's rows.
constexpr int topRowGap = 10;
constexpr int treeGap = 7;
constexpr int rowGap = 3;
constexpr int treeDrop = 2;      // the tree starts a little below the Create button
constexpr int nameFieldEnd = 20; // the name field stops short of the column's right edge
// Below these the tree and the content field would show too little to work with.
constexpr int treeMinimum = 100;
constexpr int contentMinimum = 60;

// A row of fixed-size controls round a stretch: those before it on the left, those after it on the right.
QHBoxLayout* row(std::initializer_list<QWidget*> left, std::initializer_list<QWidget*> right)
{
    auto* layout = new QHBoxLayout;
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (QWidget* widget : left)
        layout->addWidget(widget, 0, Qt::AlignBottom);
    layout->addStretch(1);
    for (QWidget* widget : right)
        layout->addWidget(widget, 0, Qt::AlignTop);
    return layout;
}

// Takes the share of the width its stretch gives it, whatever its own size hint.
void shareWidth(QWidget* widget, int minimumWidth, int minimumHeight)
{
    widget->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Expanding);
    widget->setMinimumSize(minimumWidth, minimumHeight);
}

} // namespace

SidePaneLayout::Rows SidePaneLayout::arrange(SidePane& pane, const Sizes& sizes)
{
    pane.titleLabel()->setFixedSize(sizes.titleWidth, buttonHeight);
    pane.deleteButton()->setFixedSize(sizes.deleteWidth, buttonHeight);
    pane.nameLabel()->setFixedSize(nameLabelWidth, buttonHeight);
    pane.contentLabel()->setFixedSize(sizes.contentLabelWidth, buttonHeight);
    pane.createButton()->setFixedSize(createSaveWidth, buttonHeight);
    pane.saveButton()->setFixedSize(createSaveWidth, buttonHeight);
    pane.nameField()->setFixedHeight(fieldHeight);
    shareWidth(pane.tree(), treeMinimum, treeMinimum);
    shareWidth(pane.contentField(), createSaveWidth, contentMinimum);

    auto* top = row({pane.titleLabel(), pane.deleteButton()}, {});

    auto* treeColumn = new QVBoxLayout;
    treeColumn->setContentsMargins(0, treeDrop, 0, 0);
    treeColumn->setSpacing(4);
    treeColumn->addWidget(pane.noticeLabel());
    treeColumn->addWidget(pane.tree(), 1);

    auto* nameFieldRow = new QHBoxLayout;
    nameFieldRow->setContentsMargins(0, 0, nameFieldEnd, 0);
    nameFieldRow->addWidget(pane.nameField());

    auto* column = new QVBoxLayout;
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(rowGap);
    auto* nameRow = row({pane.nameLabel()}, {pane.createButton()});
    column->addLayout(nameRow);
    column->addLayout(nameFieldRow);
    const int underNameField = column->count();
    column->addSpacing(1);
    column->addLayout(row({pane.contentLabel()}, {pane.saveButton()}));
    column->addWidget(pane.contentField(), 1);

    auto* body = new QHBoxLayout;
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(treeGap);
    body->addLayout(treeColumn, sizes.treeWidth);
    body->addLayout(column, sizes.columnWidth);

    auto* side = new QVBoxLayout(&pane);
    side->setContentsMargins(sizes.margins);
    side->setSpacing(topRowGap);
    side->addLayout(top);
    side->addLayout(body, 1);
    return {top, column, nameRow, treeColumn, underNameField};
}
