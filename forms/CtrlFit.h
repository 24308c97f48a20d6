#pragma once
// Room for what a control shows: a box as wide as its longest value, a grid column as wide as its
// widest cell. The form's own sizes stay the least; the platform's fonts may need more.
#include <QString>

#include <initializer_list>

class QLineEdit;
class QTableWidget;
class QWidget;

// The width at which the box shows the text whole, in the box's font and frame.
int BoxWdth(const QLineEdit *pBox, const QString &sText);
// Makes the box at least as wide as each of the texts needs.
void BoxFit(QLineEdit *pBox, std::initializer_list<QString> aText);

// Widens column c, when it must, to show cell (r, c) whole; it never narrows.
void GridCellFit(QTableWidget *pGrid, int r, int c);
// Sets column c to the width of its widest cell text (each cell in its own font), never less than
// nLeast pixels; hidden rows count too, so that the column keeps its width as rows come and go.
void GridColmFit(QTableWidget *pGrid, int c, int nLeast);

// The rule the framework keeps on every window's boxes and grids (FormInit and the window's first show set
// it up): a box widens to show each value it is given whole, unless the user is typing in it (a box
// of fixed width widens the boxes of its column alike, so that the column stays straight); a
// grid column widens to show each cell whole, also after the window sets its width (a column of
// width 0 is one the window hides, and stays so). The kit's grid keeps its heading row and first
// column in view itself (forms/GridCtrl.h).
void CtrlFitWatch(QWidget *pForm);
