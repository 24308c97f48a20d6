#include "forms/GridCtrl.h"
#include "forms/CtrlKit.h"

#include <QApplication>
#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionHeader>
#include <QStyleOptionViewItem>

#include <algorithm>
#include <utility>
#include <vector>

QTableWidget *GridMake(QWidget *pOwnr) { return new GridCtrl(pOwnr); }

// The fixed row or the fixed column drawn again over the grid's cells, at the place it keeps while
// the grid scrolls. It shows the grid's own cells as the grid draws them, and holds nothing of its
// own: every place and size is the grid's at the moment it is drawn, so it cannot fall out of step.
// A click on it is passed to the grid as a click on the cell it shows.
class GridPane : public QAbstractItemView {
public:
    GridPane(GridCtrl *pGrid, bool bColm) : QAbstractItemView(pGrid), m_pGrid(pGrid), m_bColm(bColm)
    {
        setObjectName(bColm ? QStringLiteral("GridFixdColm") : QStringLiteral("GridFixdRow"));
        setFrameShape(QFrame::NoFrame);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setFocusPolicy(Qt::NoFocus);
        setEditTriggers(NoEditTriggers);
        setAutoScroll(false);
        // The grid alone moves its current cell as rows and columns go.
        setSelectionMode(NoSelection);
        setModel(pGrid->model());
        setSelectionModel(pGrid->selectionModel());
        viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
        hide();
    }

    // Shows the pane over rArea of the grid (nHead pixels of it over the grid's header), or hides it.
    void Fit(bool bShow, const QRect &rArea, int nHead)
    {
        if (!bShow) {
            if (!isHidden())
                hide();
            return;
        }
        m_nHead = nHead;
        if (geometry() != rArea)
            setGeometry(rArea);
        if (isHidden()) {
            show();
            raise();
        }
        viewport()->update();
    }

    QRect visualRect(const QModelIndex &i) const override
    {
        const int n = m_pGrid->showGrid() ? 1 : 0;
        return i.isValid() ? Full(i.row(), i.column()).adjusted(0, 0, -n, -n) : QRect();
    }
    void scrollTo(const QModelIndex &, ScrollHint) override {}
    QModelIndex indexAt(const QPoint &p) const override
    {
        const QPoint q = Real(p);
        return p.y() < m_nHead ? QModelIndex() : m_pGrid->indexAt(q);
    }

protected:
    QModelIndex moveCursor(CursorAction, Qt::KeyboardModifiers) override { return {}; }
    int horizontalOffset() const override { return 0; }
    int verticalOffset() const override { return 0; }
    bool isIndexHidden(const QModelIndex &i) const override
    {
        return m_pGrid->isRowHidden(i.row()) || m_pGrid->isColumnHidden(i.column());
    }
    void setSelection(const QRect &, QItemSelectionModel::SelectionFlags) override {}
    QRegion visualRegionForSelection(const QItemSelection &s) const override
    {
        return s.isEmpty() ? QRegion() : QRegion(viewport()->rect());
    }

    void mousePressEvent(QMouseEvent *e) override { Pass(e); }
    void mouseReleaseEvent(QMouseEvent *e) override { Pass(e); }
    void mouseDoubleClickEvent(QMouseEvent *e) override { Pass(e); }
    // A drag is the grid's to follow from its own cells; the pane only passes clicks on.
    void mouseMoveEvent(QMouseEvent *e) override { e->ignore(); }
    void wheelEvent(QWheelEvent *e) override { QCoreApplication::sendEvent(m_pGrid->viewport(), e); }

    void paintEvent(QPaintEvent *e) override;

private:
    // How far the pane draws cell (r, c) from where the grid has it: a fixed row or column stays
    // where it lies unscrolled.
    QPoint Shift(int r, int c) const
    {
        return QPoint(c < m_pGrid->FixdColms() ? m_pGrid->horizontalHeader()->offset() : 0,
                      (r < m_pGrid->FixdRows() ? m_pGrid->verticalHeader()->offset() : 0) + m_nHead);
    }
    // The whole cell, with its grid line, in the pane.
    QRect Full(int r, int c) const
    {
        return QRect(m_pGrid->columnViewportPosition(c), m_pGrid->rowViewportPosition(r), m_pGrid->columnWidth(c),
                     m_pGrid->rowHeight(r))
            .translated(Shift(r, c));
    }
    // Where the grid has the cell that the pane shows at p, in the grid's cells' area.
    QPoint Real(const QPoint &p) const
    {
        const int x = p.x(), y = p.y() - m_nHead;
        return QPoint(x - (x < m_pGrid->FixdWdth() ? m_pGrid->horizontalHeader()->offset() : 0),
                      y - (y < m_pGrid->FixdHigh() ? m_pGrid->verticalHeader()->offset() : 0));
    }

    void Pass(QMouseEvent *e)
    {
        const QPoint p = e->position().toPoint();
        QWidget *pTo = m_pGrid->viewport();
        QPoint q = Real(p);
        if (p.y() < m_nHead) {
            pTo = m_pGrid->horizontalHeader()->viewport();
            q = QPoint(p.x() - m_pGrid->horizontalHeader()->offset(), p.y());
        }
        QMouseEvent m(e->type(), QPointF(q), e->scenePosition(), e->globalPosition(), e->button(), e->buttons(),
                      e->modifiers(), e->pointingDevice());
        QCoreApplication::sendEvent(pTo, &m);
        e->setAccepted(m.isAccepted());
    }

    void CellDraw(QPainter &p, const QStyleOptionViewItem &opt, const QModelIndex &i) const;
    void HeadDraw(QPainter &p, int c) const;

    GridCtrl *m_pGrid;
    bool m_bColm;
    // The pixels of the grid's header that the pane covers (the first column's header cell).
    int m_nHead = 0;
};

void GridPane::CellDraw(QPainter &p, const QStyleOptionViewItem &opt, const QModelIndex &i) const
{
    const QRect r = Full(i.row(), i.column());
    const int n = m_pGrid->showGrid() ? 1 : 0;
    QStyleOptionViewItem o = opt;
    o.rect = r.adjusted(0, 0, -n, -n);
    if (selectionModel() && selectionModel()->isSelected(i))
        o.state |= QStyle::State_Selected;
    if (o.state & QStyle::State_Enabled) {
        if (!(i.flags() & Qt::ItemIsEnabled)) {
            o.state &= ~QStyle::State_Enabled;
            o.palette.setCurrentColorGroup(QPalette::Disabled);
        } else {
            o.palette.setCurrentColorGroup(QPalette::Normal);
        }
    }
    if (i == m_pGrid->currentIndex() && (m_pGrid->hasFocus() || m_pGrid->viewport()->hasFocus()))
        o.state |= QStyle::State_HasFocus;
    m_pGrid->style()->drawPrimitive(QStyle::PE_PanelItemViewRow, &o, &p, m_pGrid);
    m_pGrid->itemDelegateForIndex(i)->paint(&p, o, i);
    if (n > 0) {
        const int nHint = m_pGrid->style()->styleHint(QStyle::SH_Table_GridLineColor, &opt, m_pGrid);
        p.save();
        p.setPen(QPen(QColor::fromRgba(static_cast<QRgb>(nHint)), 0, m_pGrid->gridStyle()));
        p.drawLine(r.left(), r.bottom(), r.right(), r.bottom());
        p.drawLine(r.right(), r.top(), r.right(), r.bottom());
        p.restore();
    }
}

void GridPane::HeadDraw(QPainter &p, int c) const
{
    const QHeaderView *h = m_pGrid->horizontalHeader();
    QStyleOptionHeader o;
    o.initFrom(h);
    o.rect = QRect(h->sectionPosition(c), 0, h->sectionSize(c), m_nHead);
    o.section = c;
    o.orientation = Qt::Horizontal;
    o.state |= QStyle::State_Raised | QStyle::State_Horizontal;
    o.position = QStyleOptionHeader::Beginning;
    o.text = model()->headerData(c, Qt::Horizontal).toString();
    const QVariant vAlgn = model()->headerData(c, Qt::Horizontal, Qt::TextAlignmentRole);
    o.textAlignment = vAlgn.isValid() ? Qt::Alignment(vAlgn.toInt()) : h->defaultAlignment();
    h->style()->drawControl(QStyle::CE_Header, &o, &p, h);
}

void GridPane::paintEvent(QPaintEvent *e)
{
    QPainter p(viewport());
    p.fillRect(e->rect(), viewport()->palette().brush(viewport()->backgroundRole()));
    const QHeaderView *hh = m_pGrid->horizontalHeader(), *hv = m_pGrid->verticalHeader();
    if (hh->count() == 0 || hv->count() == 0)
        return;
    const int nFixR = m_pGrid->FixdRows(), nFixC = m_pGrid->FixdColms();
    const QSize szView = m_pGrid->viewport()->size();
    // The sections the pane shows along one axis, the fixed ones last: those that scroll, in the
    // part of the cells' area beyond the fixed ones, when the pane scrolls that way.
    const auto Sects = [](const QHeaderView *h, int nFixd, bool bScrl, int nFrom, int nTo) {
        std::vector<int> a;
        if (bScrl) {
            int v0 = h->visualIndexAt(nFrom), v1 = h->visualIndexAt(nTo);
            if (v1 < 0)
                v1 = h->count() - 1;
            for (int v = std::max(v0, nFixd); v0 >= 0 && v <= v1; ++v)
                a.push_back(h->logicalIndex(v));
        }
        for (int v = 0; v < nFixd; ++v)
            a.push_back(h->logicalIndex(v));
        return a;
    };
    const std::vector<int> aRow = Sects(hv, nFixR, m_bColm, m_pGrid->FixdHigh(), szView.height() - 1);
    const std::vector<int> aColm = Sects(hh, nFixC, !m_bColm, m_pGrid->FixdWdth(), szView.width() - 1);

    QStyleOptionViewItem opt;
    m_pGrid->CellOpt(&opt);
    // Cells that scroll stay out of the fixed strip; the fixed cells are drawn over it last.
    const QRect rScrl = m_bColm ? QRect(0, m_nHead + m_pGrid->FixdHigh(), width(), height())
                                : QRect(m_pGrid->FixdWdth(), 0, width(), height());
    for (const int r : aRow) {
        if (hv->isSectionHidden(r))
            continue;
        for (const int c : aColm) {
            if (hh->isSectionHidden(c))
                continue;
            const bool bFixd = r < nFixR && c < nFixC;
            p.setClipRect(bFixd ? rect() : rScrl);
            const QModelIndex i = model()->index(r, c);
            if (i.isValid())
                CellDraw(p, opt, i);
        }
    }
    p.setClipRect(rect());
    if (m_nHead > 0)
        for (int c = 0; c < nFixC; ++c)
            HeadDraw(p, c);
}

struct GridCtrl::Axis {
    QHeaderView *h;
    QScrollBar *s;
    // The sections that stay in view, the pixels they take, and the length of the cells' area.
    int nFixd;
    int nEdge;
    int nView;
};

GridCtrl::GridCtrl(QWidget *pParent) : QTableWidget(pParent)
{
    // Scrolled by the pixel, and stopped on whole rows and columns (Snap), so that a column wider
    // than the room can still be read to its end.
    setHorizontalScrollMode(ScrollPerPixel);
    setVerticalScrollMode(ScrollPerPixel);
    m_pColm = new GridPane(this, true);
    m_pRow = new GridPane(this, false);
    for (const Qt::Orientation o : {Qt::Horizontal, Qt::Vertical}) {
        QScrollBar *b = o == Qt::Horizontal ? horizontalScrollBar() : verticalScrollBar();
        const size_t i = o == Qt::Vertical ? 1 : 0;
        connect(b, &QScrollBar::actionTriggered, this, [this, b, i](int nActn) {
            const bool bPage =
                nActn == QAbstractSlider::SliderPageStepAdd || nActn == QAbstractSlider::SliderPageStepSub;
            m_aPage[i] = bPage ? b->sliderPosition() : -1;
        });
        connect(b, &QScrollBar::valueChanged, this, [this, o](int v) { Snap(o, v); });
    }
}

GridCtrl::~GridCtrl()
{
    horizontalScrollBar()->disconnect(this);
    verticalScrollBar()->disconnect(this);
    delete std::exchange(m_pColm, nullptr);
    delete std::exchange(m_pRow, nullptr);
}

int GridCtrl::FixdRows() const
{
    const QHeaderView *v = verticalHeader();
    return horizontalHeader()->isHidden() && v->count() > 1 && !v->isSectionHidden(0) && v->sectionSize(0) > 0 &&
                   2 * v->sectionSize(0) < viewport()->height()
               ? 1
               : 0;
}

int GridCtrl::FixdColms() const
{
    const QHeaderView *h = horizontalHeader();
    return verticalHeader()->isHidden() && h->count() > 1 && !h->isSectionHidden(0) && h->sectionSize(0) > 0 &&
                   2 * h->sectionSize(0) < viewport()->width()
               ? 1
               : 0;
}

int GridCtrl::FixdHigh() const { return FixdRows() > 0 ? verticalHeader()->sectionSize(0) : 0; }

int GridCtrl::FixdWdth() const { return FixdColms() > 0 ? horizontalHeader()->sectionSize(0) : 0; }

GridCtrl::Axis GridCtrl::Ax(Qt::Orientation o) const
{
    if (o == Qt::Horizontal)
        return {horizontalHeader(), horizontalScrollBar(), FixdColms(), FixdWdth(), viewport()->width()};
    return {verticalHeader(), verticalScrollBar(), FixdRows(), FixdHigh(), viewport()->height()};
}

// The scroll value at or next to v at which a whole section starts at the fixed part's edge:
// towards the end for nDir > 0, towards the start for nDir < 0, the nearer for 0. Within a section
// longer than the room every value that keeps the section over the whole room is one.
int GridCtrl::Stop(const Axis &a, int v, int nDir)
{
    const QHeaderView *h = a.h;
    const int nRoom = std::max(a.nView - a.nEdge, 1), p = v + a.nEdge;
    const auto Pos = [h](int i) { return h->sectionPosition(h->logicalIndex(i)); };
    // The last section beyond the fixed ones that starts at or before p.
    int lo = a.nFixd, hi = h->count();
    while (lo < hi) {
        const int m = (lo + hi) / 2;
        if (Pos(m) <= p)
            lo = m + 1;
        else
            hi = m;
    }
    int k = lo - 1;
    while (k >= a.nFixd && h->isSectionHidden(h->logicalIndex(k)))
        --k;
    if (k < a.nFixd)
        return 0;
    const int x0 = Pos(k), w = h->sectionSize(h->logicalIndex(k));
    // The last value at which the section lies whole beside the edge, or still covers the room.
    const int sLow = x0 - a.nEdge + std::max(w - nRoom, 0);
    if (v <= sLow)
        return std::max(v, 0);
    if (p >= x0 + w)
        return std::max(sLow, 0);
    const int sHigh = x0 + w - a.nEdge;
    return std::max(nDir > 0 ? sHigh : nDir < 0 ? sLow : (v - sLow <= sHigh - v ? sLow : sHigh), 0);
}

// The scroll range's end past nEnd, the end QTableView gives it: the first stop at which the last
// section lies whole in view. A grid that QTableView finds room for whole keeps no range, so that
// its scroll bars come and go as they would.
int GridCtrl::Last(const Axis &a, int nEnd)
{
    return nEnd > 0 ? std::max(nEnd, Stop(a, nEnd, +1)) : 0;
}

void GridCtrl::Snap(Qt::Orientation o, int v)
{
    const size_t i = o == Qt::Vertical ? 1 : 0;
    const bool bPage = std::exchange(m_aPage[i], -1) == v;
    if (!m_bGeom && !m_bSnap) {
        const Axis a = Ax(o);
        // A thumb being dragged goes to the nearer stop, a step on in its own direction. A page
        // goes on as far as the room it had, no further, so that the row or column cut at the far
        // edge comes first: no row or column is passed unseen.
        const int nDir = a.s->isSliderDown() ? 0 : (v > m_aLast[i]) - (v < m_aLast[i]);
        int n = Stop(a, v, bPage ? -nDir : nDir);
        if (bPage && (n - m_aLast[i]) * nDir <= 0)
            n = Stop(a, v, nDir);
        n = std::clamp(n, 0, a.s->maximum());
        if (n != v) {
            m_bSnap = true;
            a.s->setValue(n);
            m_bSnap = false;
            v = a.s->value();
        }
    }
    m_aLast[i] = v;
}

void GridCtrl::RangeFit(Qt::Orientation o, int nWas)
{
    const Axis a = Ax(o);
    const int nTop = Last(a, a.s->maximum());
    if (a.s->minimum() != 0 || a.s->maximum() != nTop)
        a.s->setRange(0, nTop);
    // A page is the room beside the fixed row or column.
    a.s->setPageStep(std::max(a.nView - a.nEdge, 1));
    // The section that led stays in front as sizes change.
    const int n = std::clamp(Stop(a, std::min(nWas, nTop), -1), 0, nTop);
    if (a.s->value() != n)
        a.s->setValue(n);
    m_aLast[o == Qt::Vertical ? 1 : 0] = a.s->value();
}

void GridCtrl::updateGeometries()
{
    if (m_bGeom) {
        QTableWidget::updateGeometries();
        return;
    }
    m_bGeom = true;
    const int h = horizontalScrollBar()->value(), v = verticalScrollBar()->value();
    QTableWidget::updateGeometries();
    RangeFit(Qt::Horizontal, h);
    RangeFit(Qt::Vertical, v);
    m_bGeom = false;
    PaneFit();
}

void GridCtrl::scrollContentsBy(int dx, int dy)
{
    QTableWidget::scrollContentsBy(dx, dy);
    PaneFit();
}

void GridCtrl::focusInEvent(QFocusEvent *e)
{
    QTableWidget::focusInEvent(e);
    PaneFit();
}

void GridCtrl::focusOutEvent(QFocusEvent *e)
{
    QTableWidget::focusOutEvent(e);
    PaneFit();
}

void GridCtrl::scrollTo(const QModelIndex &i, ScrollHint nHint)
{
    if (!i.isValid() || i.model() != model())
        return;
    executeDelayedItemsLayout();
    for (const Qt::Orientation o : {Qt::Horizontal, Qt::Vertical}) {
        const Axis a = Ax(o);
        const int k = o == Qt::Horizontal ? i.column() : i.row();
        // A fixed row or column is always in view.
        if (k < a.nFixd || a.h->isSectionHidden(k))
            continue;
        const int x0 = a.h->sectionPosition(k), x1 = x0 + a.h->sectionSize(k);
        const int v = a.s->value(), nRoom = a.nView - a.nEdge;
        int n = v;
        switch (o == Qt::Horizontal ? EnsureVisible : nHint) {
        case PositionAtTop:
            n = x0 - a.nEdge;
            break;
        case PositionAtBottom:
            n = Stop(a, std::max(x1 - a.nView, 0), +1);
            break;
        case PositionAtCenter:
            n = Stop(a, std::max((x0 + x1 - a.nEdge - a.nView) / 2, 0), -1);
            break;
        default:
            // As far as it must: a cell longer than the room only when none of it is in view.
            if (x1 - x0 > nRoom) {
                if (x1 <= v + a.nEdge || x0 >= v + a.nView)
                    n = x0 - a.nEdge;
            } else if (x0 < v + a.nEdge) {
                n = x0 - a.nEdge;
            } else if (x1 > v + a.nView) {
                n = Stop(a, x1 - a.nView, +1);
            }
        }
        n = std::clamp(n, 0, a.s->maximum());
        if (n != v)
            a.s->setValue(n);
    }
}

void GridCtrl::PaneFit()
{
    if (!m_pColm || !m_pRow)
        return;
    const QRect r = viewport()->geometry();
    const QHeaderView *h = horizontalHeader();
    const int nHead = h->isHidden() ? 0 : h->height();
    const int nWdth = FixdWdth(), nHigh = FixdHigh();
    m_pColm->Fit(nWdth > 0 && h->offset() > 0, QRect(r.x(), r.y() - nHead, nWdth, r.height() + nHead), nHead);
    m_pRow->Fit(nHigh > 0 && verticalHeader()->offset() > 0, QRect(r.x(), r.y(), r.width(), nHigh), 0);
}

void GridCtrl::CellOpt(QStyleOptionViewItem *o) const { initViewItemOption(o); }
