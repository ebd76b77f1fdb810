#pragma once

#include "browser/CombinedView.h"

#include <QObject>
#include <QString>

#include <array>
#include <memory>

class MenuBar;
class SidePane;
class QAction;
class QLabel;
class QLineEdit;
class CommandKeys;

// The window's find field and its Show Differences: while either is on, both trees show only the items
// found, differing or both, each with its count, the differing rows marked by kind; a reload of a tree
// (an edit, an outside change) is filtered again. Turned off, each tree is put back as it was before
// (open submenus, selection, current row, scroll). With the differences on, making a changed macro
// current on one side selects its counterpart on the other.
class ViewFilters : public QObject
{
    Q_OBJECT
public:
    // Makes the find field, for the window to place, and a count line per side under its tree,
    // and follows the trees of left and right, Edit > Find and View > Show Differences of menus. The
    // ClearFind keys of keys empty the find field from anywhere in its window.
    ViewFilters(SidePane& left, SidePane& right, MenuBar& menus, const CommandKeys& keys,
                QObject* parent = nullptr);
    ~ViewFilters() override;

    QLineEdit* findField() const { return m_findField; }
    // Empties the find field; enabled while it holds text.
    QAction* clearFindAction() const { return m_clearFind; }
    // The count line of side 1 (left) or 2 (right); hidden while nothing is filtered.
    QLabel* countLabel(int side) const;
    // True while find or the differences view picks the rows.
    bool isOn() const;

    // What the notice line says when the user tries to rearrange the rows of a filtered tree.
    static QString rearrangeRefusal();

private:
    struct Side;

    // The find text or the differences view changed: filters both trees, or puts them back.
    void apply();
    // Shows each side's rows for the current filters; reloaded, when given, is the side just loaded,
    // whose own reload puts its selection back.
    void refresh(Side* reloaded);
    // Reads the items of side's file when its tree was loaded since they were last read.
    void readItems(Side& side);
    // Shows rows in side's tree keeping the selected rows, the current row and the scroll offset.
    void showKeepingSelection(Side& side, const QList<ViewRows::Row>& rows);
    // Marks side's differing rows by kind (tint, accessible description, tooltip).
    void markRows(Side& side);
    // The row at path became current on side: its counterpart, when it is a changed macro, is selected on
    // the other side.
    void selectCounterpart(Side& side, const QString& path);
    Side& other(const Side& side);

    QLineEdit* m_findField;
    QAction* m_clearFind;
    QAction* m_differences;
    std::array<std::unique_ptr<Side>, 2> m_sides;
    bool m_busy = false; // the program is changing the rows: no counterparts followed
};
