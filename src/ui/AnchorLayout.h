#pragma once

#include <QLayout>
#include <QList>
#include <QRect>

// Places each widget at a fixed rectangle of a design-size container and keeps
// its distance to the edges it is anchored to when the container is resized:
// anchored left and right it grows with the width, top and bottom with the height,
// to the right (or bottom) edge alone it moves with that edge.
class AnchorLayout : public QLayout
{
public:
    enum Edge { Left = 1, Top = 2, Right = 4, Bottom = 8 };

    // designSize is the container size for which the rectangles are given.
    explicit AnchorLayout(const QSize& designSize, QWidget* parent = nullptr);
    ~AnchorLayout() override;

    // Adds widget at rect (in design coordinates), anchored to the given edges.
    void addWidget(QWidget* widget, const QRect& rect, int edges);
    // Moves a widget already added to rect (in design coordinates), keeping its edges; placed at once.
    void setRect(QWidget* widget, const QRect& rect);

    // The rectangle a widget designed at rect with edges takes in a container of size.
    static QRect place(const QRect& rect, int edges, const QSize& designSize, const QSize& size);

    void addItem(QLayoutItem* item) override;
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    int count() const override { return m_entries.size(); }
    QSize sizeHint() const override { return m_designSize; }
    QSize minimumSize() const override { return {0, 0}; }
    void setGeometry(const QRect& rect) override;

private:
    struct Entry {
        QLayoutItem* item;
        QRect rect;
        int edges;
    };
    QSize m_designSize;
    QList<Entry> m_entries;
};
