/*
 * Finds which cell is on top at a point of a grid, sends clicks there, and checks that a fixed
 * heading row and first column agree with the scrolled cells beneath. Points come in as viewport
 * coordinates and are mapped to the grid, because childAt works from there. GridFixdFaults samples
 * points through GridDrawn and compares the cell found with the grid's own columnAt and rowAt, so
 * it reads the present scroll position and changes nothing.
 */
#include "tests/support/GridCheck.h"

#include <QTableWidget>
#include <QTest>

#include <algorithm>
#include <vector>

namespace {
QString Cell(const QModelIndex &i)
{
    return i.isValid() ? QStringLiteral("%1,%2 \"%3\"").arg(i.row()).arg(i.column()).arg(i.data().toString())
                       : QStringLiteral("nothing");
}
} // namespace

QModelIndex GridDrawn(const QTableWidget *g, QPoint pt)
{
    const QPoint p = g->viewport()->mapTo(g, pt);
    // The topmost child is often a view's viewport, so the climb goes up to the nearest item view,
    // which may be one laid over the grid. The index then belongs to that view's model; compare
    // its row and column, not the index itself.
    for (const QWidget *w = g->childAt(p); w; w = w->parentWidget()) {
        if (auto *v = qobject_cast<const QAbstractItemView *>(w))
            return v->indexAt(v->viewport()->mapFrom(g, p));
        if (w == g)
            break;
    }
    return {};
}

void GridClick(QTableWidget *g, QPoint pt)
{
    const QPoint p = g->viewport()->mapTo(g, pt);
    QWidget *w = g->childAt(p);
    // With no child at the point, the click goes to the grid's viewport.
    if (!w)
        w = g->viewport();
    QTest::mouseClick(w, Qt::LeftButton, {}, w->mapFrom(g, p));
}

QStringList GridFixdFaults(const QTableWidget *g, bool bRow, bool bColm)
{
    QStringList l;
    const int nView = g->viewport()->width(), nTall = g->viewport()->height();
    // A part that is not fixed gets size 0, so the clipping below then starts at the viewport's
    // edge.
    const int nHigh = bRow ? g->rowHeight(0) : 0, nWdth = bColm ? g->columnWidth(0) : 0;
    // Row 0 along the top: the corner, then each column in view at the middle of its visible part.
    if (bRow) {
        std::vector<int> aX;
        if (bColm)
            aX.push_back(nWdth / 2);
        for (int c = 0; c < g->columnCount(); ++c) {
            const int x = g->columnViewportPosition(c);
            // Clips the column to the room right of column 0. With column 0 80 wide, a column at
            // 60 that is 50 wide shows from 80 to 110 and is sampled at 95. Slivers of 2 pixels or
            // less are skipped.
            const int x0 = std::max(x, nWdth), x1 = std::min(x + g->columnWidth(c), nView);
            if (!g->isColumnHidden(c) && x1 - x0 > 2)
                aX.push_back((x0 + x1) / 2);
        }
        for (const int x : aX) {
            const QModelIndex i = GridDrawn(g, QPoint(x, nHigh / 2));
            const int c = x < nWdth ? 0 : g->columnAt(x);
            if (!i.isValid() || i.row() != 0 || i.column() != c)
                l << QStringLiteral("at %1 along the top: %2 where the heading %3 belongs")
                         .arg(x)
                         .arg(Cell(i), Cell(g->model()->index(0, c)));
        }
    }
    // Column 0 at the left, level with each row in view below the heading.
    if (bColm)
        for (int r = 0; r < g->rowCount(); ++r) {
            const int y = g->rowViewportPosition(r);
            // An unscrolled row 0 lies wholly under a fixed heading, so it is clipped to nothing
            // and skipped here.
            const int y0 = std::max(y, nHigh), y1 = std::min(y + g->rowHeight(r), nTall);
            if (g->isRowHidden(r) || y1 - y0 <= 2)
                continue;
            const int yMid = (y0 + y1) / 2;
            const QModelIndex i = GridDrawn(g, QPoint(nWdth / 2, yMid));
            const int nRow = g->rowAt(yMid);
            if (!i.isValid() || i.row() != nRow || i.column() != 0)
                l << QStringLiteral("at %1 down the left: %2 beside the grid's row %3")
                         .arg(yMid)
                         .arg(Cell(i), Cell(g->model()->index(nRow, 0)));
        }
    // Nothing half hidden under the fixed row or column.
    if (bColm) {
        const int c = g->columnAt(nWdth);
        // A column wider than the remaining room is let off, since it must be scrolled across to
        // be read. With a view of 300 and column 0 at 80, the room is 220: a column starting at 60
        // is a fault at width 100 but not at 250.
        if (c >= 0 && g->columnViewportPosition(c) != nWdth && g->columnWidth(c) <= nView - nWdth)
            l << QStringLiteral("column %1 starts at %2, not at the first column's edge %3")
                     .arg(c)
                     .arg(g->columnViewportPosition(c))
                     .arg(nWdth);
    }
    if (bRow) {
        // Rows get no such allowance: the row at the heading's lower edge must start exactly
        // there, however tall it is. rowAt gives -1 when no row lies there, which is no fault.
        const int r = g->rowAt(nHigh);
        if (r >= 0 && g->rowViewportPosition(r) != nHigh)
            l << QStringLiteral("row %1 starts at %2, not at the heading's edge %3")
                     .arg(r)
                     .arg(g->rowViewportPosition(r))
                     .arg(nHigh);
    }
    return l;
}
