#pragma once
// What the user sees of a grid whose heading row and first column stay in view, read from whatever
// lies on top at each place over its cells, and clicks that land where the user's would.
#include <QModelIndex>
#include <QPoint>
#include <QStringList>

class QTableWidget;

// The cell drawn at pt of the grid's cells' area (its viewport): by the grid, or by what lies over it.
QModelIndex GridDrawn(const QTableWidget *g, QPoint pt);
// A click at pt of the grid's cells' area, on whatever lies on top there.
void GridClick(QTableWidget *g, QPoint pt);
// Faults of a grid that keeps row 0 (bRow) and column 0 (bColm) in view, as it stands:
// - row 0 shows along the top, each cell over the column it heads;
// - column 0 shows at the left, each cell level with the grid's row beside it;
// - the column beside column 0 starts at its right edge and the row below row 0 at its bottom edge
//   (a column wider than the room beside column 0 may lie anywhere over that room).
QStringList GridFixdFaults(const QTableWidget *g, bool bRow, bool bColm);
