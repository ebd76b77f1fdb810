#pragma once

#include "browser/RearrangePlan.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

// The copies and deletes of a rearrangement, composed on a small model of the arrays they touch, each
// addressed as the file stands when it runs.
class RearrangeComposer
{
public:
    // For moving the rows of blockRows (list rows, in the order they are to stand) to destination to;
    // parents gives each row's parent row.
    RearrangeComposer(const QList<RearrangePlan::Row>& rows, const std::vector<int>& parents,
                      const QString& filePath, const RearrangePlan::Destination& to,
                      const QList<int>& blockRows);
    ~RearrangeComposer();
    RearrangeComposer(const RearrangeComposer&) = delete;
    RearrangeComposer& operator=(const RearrangeComposer&) = delete;

    // Copies the item of row into the destination folder, next to the copies already made so that the
    // moved items stand in block order; before any command the moved items start at the destination
    // position.
    void copy(int row);
    // Deletes the item of row where it now lies.
    void remove(int row);

    // The plister argument lists composed so far, in order.
    const QList<QStringList>& commands() const { return m_commands; }
    // Where each row's item stands once every command has run: a moved row at its copy, a row inside a
    // moved submenu below that copy, any other row where the deletes left it.
    QStringList pathsAfter(const QList<RearrangePlan::Row>& rows) const;
    // The destination folder's items, named by the row paths of the rows (or hidden items) they come from.
    QStringList destinationOrder(const QList<RearrangePlan::Row>& rows) const;

private:
    class Arrays;

    QString sourceToolPath(int row) const;

    std::unique_ptr<Arrays> m_arrays;
    const QString m_filePath;
    const int m_position;
    const QList<int> m_blockRows;
    int m_folder = 0;
    QHash<int, int> m_copies; // list row -> node of its copy
    QList<QStringList> m_commands;
};
