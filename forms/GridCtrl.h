#pragma once
// The grid every window makes through the kit (CtrlMake<QTableWidget>). Its heading row and its
// first column stay in view, in step with the cells beside them, however the grid scrolls:
// - the heading row is row 0 of a grid that hides its own header, while there are rows below it;
// - the first column stays while the grid shows no row header and the column takes less than half
//   of the grid's width (a grid that shows its header keeps that header's cell over the column).
// Every scroll stops where a whole row starts below the heading row and a whole column right of
// the first one; only a column wider than the room left beside the first one scrolls by the pixel
// within itself, so that all of its text can be read. A cell scrolls into view only as far as it
// must: a click on a cell in view, or on the fixed row or column, leaves the grid where it is.
// Windows scroll it with scrollTo: QTableWidget::scrollToItem calls QTableView's own, past these
// rules.
#include <QTableWidget>

#include <array>

class GridPane;
class QStyleOptionViewItem;

class GridCtrl : public QTableWidget {
public:
    explicit GridCtrl(QWidget *pParent = nullptr);
    ~GridCtrl() override;

    // How many rows (columns) stay in view, and the pixels they take from the top (left) of the
    // cells' area.
    int FixdRows() const;
    int FixdColms() const;
    int FixdHigh() const;
    int FixdWdth() const;

    void scrollTo(const QModelIndex &i, ScrollHint nHint = EnsureVisible) override;

protected:
    void updateGeometries() override;
    void scrollContentsBy(int dx, int dy) override;
    void focusInEvent(QFocusEvent *e) override;
    void focusOutEvent(QFocusEvent *e) override;

private:
    friend class GridPane;
    struct Axis;
    Axis Ax(Qt::Orientation o) const;
    static int Stop(const Axis &a, int v, int nDir);
    static int Last(const Axis &a, int nEnd);
    void Snap(Qt::Orientation o, int v);
    void RangeFit(Qt::Orientation o, int nWas);
    void PaneFit();
    void CellOpt(QStyleOptionViewItem *o) const;

    GridPane *m_pColm = nullptr;
    GridPane *m_pRow = nullptr;
    // The scroll values last settled on, horizontal then vertical: a scroll stops on the side it
    // went towards. And the value a page step of the scroll bar is going to, -1 when none is.
    std::array<int, 2> m_aLast{};
    std::array<int, 2> m_aPage{-1, -1};
    bool m_bGeom = false;
    bool m_bSnap = false;
};
