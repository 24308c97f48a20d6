// The kit's grid keeps its heading row and first column in view, in step with the cells beside
// them; every scroll stops on whole rows and columns, and a cell scrolls into view only as far as it
// must.
#include "forms/CtrlFit.h"
#include "forms/CtrlKit.h"
#include "tests/support/GridCheck.h"

#include <QApplication>
#include <QHeaderView>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTest>
#include <QWheelEvent>
#include <gtest/gtest.h>

#include <memory>

namespace {

// A grid as the history windows make theirs: the titles in row 0 and the descriptions in column 0
// (its own headers hidden), seven narrow columns, and a last one wider than the room beside the
// first column. With bHead, the grid shows its own header instead of a title row.
constexpr int FrstW = 80, ColmW = 60, WideW = 420, Rows = 60;

struct Grid {
    std::unique_ptr<QWidget> pForm = std::make_unique<QWidget>();
    QTableWidget *g = nullptr;
    QScrollBar *h = nullptr, *v = nullptr;
};

std::unique_ptr<Grid> Make(bool bHead = false)
{
    auto k = std::make_unique<Grid>();
    QTableWidget *g = k->g = CtrlMake<QTableWidget>(k->pForm.get(), QStringLiteral("grdTest"));
    g->setColumnCount(9);
    g->setRowCount(Rows);
    g->verticalHeader()->hide();
    if (!bHead)
        g->horizontalHeader()->hide();
    for (int r = 0; r < Rows; ++r)
        for (int c = 0; c < 9; ++c)
            g->setItem(r, c, new QTableWidgetItem(QStringLiteral("%1.%2").arg(r).arg(c)));
    g->setColumnWidth(0, FrstW);
    for (int c = 1; c < 8; ++c)
        g->setColumnWidth(c, ColmW);
    g->setColumnWidth(8, WideW);
    g->setGeometry(0, 0, 360, 320);
    k->pForm->resize(360, 320);
    k->pForm->show();
    // As the framework watches every window's grids at its first show.
    CtrlFitWatch(k->pForm.get());
    EXPECT_TRUE(QTest::qWaitForWindowExposed(k->pForm.get()));
    QApplication::processEvents();
    k->h = g->horizontalScrollBar();
    k->v = g->verticalScrollBar();
    return k;
}

void Wheel(QTableWidget *g, int nDelta)
{
    const QPointF pt(g->viewport()->width() / 2.0, g->viewport()->height() / 2.0);
    QWheelEvent e(pt, g->viewport()->mapToGlobal(pt), QPoint(), QPoint(0, nDelta), Qt::NoButton, Qt::NoModifier,
                  Qt::NoScrollPhase, false);
    QApplication::sendEvent(g->viewport(), &e);
}

} // namespace

// Arrows, pages, the wheel and a dragged thumb, down and back, to the far end and back: each moves
// the grid the way it asks and stops where a whole row starts below the heading and a whole column
// beside the first one; only within the column wider than the room may a scroll stop anywhere, so
// that its end can be read. A page passes no row or column unseen: the one cut at the far edge
// comes first, and a page back brings the one before the first whole into view.
TEST(GridCtrl, EveryScrollStopsOnWholeRowsAndColumns)
{
    enum Page { None, On, Back };
    struct Step {
        const char *pWhat;
        std::function<void(Grid &)> fn;
        int nH, nV; // the way each bar must move: 1 on, -1 back, 0 either
        Page ePage = None;
    };
    const auto Act = [](bool bVert, QAbstractSlider::SliderAction a) {
        return [bVert, a](Grid &k) { (bVert ? k.v : k.h)->triggerAction(a); };
    };
    const std::vector<Step> aStep = {
        {"an arrow right", Act(false, QAbstractSlider::SliderSingleStepAdd), 1, 0},
        {"an arrow down", Act(true, QAbstractSlider::SliderSingleStepAdd), 0, 1},
        {"a page down", Act(true, QAbstractSlider::SliderPageStepAdd), 0, 1, On},
        {"the wheel down", [](Grid &k) { Wheel(k.g, -120); }, 0, 1},
        {"the wheel up", [](Grid &k) { Wheel(k.g, 120); }, 0, -1},
        {"a page right", Act(false, QAbstractSlider::SliderPageStepAdd), 1, 0, On},
        {"an arrow left", Act(false, QAbstractSlider::SliderSingleStepSub), -1, 0},
        {"the thumb dragged",
         [](Grid &k) {
             k.h->setSliderDown(true);
             k.h->setValue(k.h->value() + ColmW / 3);
             k.h->setSliderDown(false);
         },
         0, 0},
        {"a page up", Act(true, QAbstractSlider::SliderPageStepSub), 0, -1, Back},
        {"to the end",
         [](Grid &k) {
             k.h->triggerAction(QAbstractSlider::SliderToMaximum);
             k.v->triggerAction(QAbstractSlider::SliderToMaximum);
         },
         1, 1},
        {"an arrow left from the end", Act(false, QAbstractSlider::SliderSingleStepSub), -1, 0},
        {"to the start",
         [](Grid &k) {
             k.h->triggerAction(QAbstractSlider::SliderToMinimum);
             k.v->triggerAction(QAbstractSlider::SliderToMinimum);
         },
         -1, -1},
    };
    const auto Way = [](int a, int b) { return (b > a) - (b < a); };
    for (const bool bHead : {false, true}) {
        SCOPED_TRACE(bHead ? "a grid with its own header" : "a grid with a title row");
        const std::unique_ptr<Grid> k = Make(bHead);
        QTableWidget *g = k->g;
        const int nTop = bHead ? 0 : g->rowHeight(0);
        const int nWdth = g->viewport()->width(), nTall = g->viewport()->height();
        for (const Step &s : aStep) {
            SCOPED_TRACE(s.pWhat);
            const int h0 = k->h->value(), v0 = k->v->value();
            // The row and the column cut at the far edge (else the first beyond it), and the row
            // and the column before the first ones in view.
            const int rEnd = g->rowAt(nTall - 1), cEnd = g->columnAt(nWdth - 1);
            const int rCut = g->rowViewportPosition(rEnd) + g->rowHeight(rEnd) > nTall ? rEnd : rEnd + 1;
            const int cCut = g->columnViewportPosition(cEnd) + g->columnWidth(cEnd) > nWdth ? cEnd : cEnd + 1;
            const int rBack = g->rowAt(nTop) - 1;
            s.fn(*k);
            QApplication::processEvents();
            if (s.nH != 0) {
                EXPECT_EQ(Way(h0, k->h->value()), s.nH) << h0 << " to " << k->h->value();
            }
            if (s.nV != 0) {
                EXPECT_EQ(Way(v0, k->v->value()), s.nV) << v0 << " to " << k->v->value();
            }
            if (s.ePage == On) {
                EXPECT_EQ(s.nV != 0 ? g->rowAt(nTop) : g->columnAt(FrstW), s.nV != 0 ? rCut : cCut);
            } else if (s.ePage == Back) {
                EXPECT_GE(g->rowViewportPosition(rBack), nTop);
                EXPECT_LE(g->rowViewportPosition(rBack) + g->rowHeight(rBack), nTall);
            }
            const QStringList a = GridFixdFaults(g, !bHead, true);
            EXPECT_TRUE(a.isEmpty()) << a.join(QLatin1Char('\n')).toStdString();
            EXPECT_EQ(g->rowViewportPosition(g->rowAt(nTop)), nTop) << "a row half under the heading";
        }
        // At the far end the wide column is read to its end, the last row whole.
        k->h->triggerAction(QAbstractSlider::SliderToMaximum);
        k->v->triggerAction(QAbstractSlider::SliderToMaximum);
        QApplication::processEvents();
        EXPECT_EQ(g->columnViewportPosition(8) + WideW, nWdth);
        EXPECT_LE(g->rowViewportPosition(Rows - 1) + g->rowHeight(Rows - 1), nTall);
    }
}

// From a place with column 3 beside the first one and row 11 below the heading, each cell asked
// for comes into view (whole, unless wider than the room) with the least scroll: none for a cell
// in view, in the title row or in the first column.
TEST(GridCtrl, ACellScrollsIntoViewOnlyAsFarAsItMust)
{
    const std::unique_ptr<Grid> k = Make();
    QTableWidget *g = k->g;
    const int nRow = g->rowHeight(1), nHigh = g->rowHeight(0);
    const int nView = g->viewport()->width(), nTall = g->viewport()->height();
    // The scroll at which column c starts beside the first column, row r below the heading.
    const auto AtColm = [](int c) { return (c - 1) * ColmW; };
    const auto AtRow = [nRow](int r) { return (r - 1) * nRow; };
    // The first whole row below the view, the first column cut at the right.
    const int rBelow = 11 + (nTall - nHigh) / nRow, cCut = 3 + (nView - FrstW) / ColmW;
    ASSERT_LT(cCut, 8);
    struct Case {
        const char *pWhat;
        int r, c;
        QAbstractItemView::ScrollHint eHint;
        int nH, nV; // the scroll values expected after
    };
    const Case aCase[] = {
        {"a cell in view", 13, 4, QAbstractItemView::EnsureVisible, AtColm(3), AtRow(11)},
        {"a title", 0, 5, QAbstractItemView::EnsureVisible, AtColm(3), AtRow(11)},
        {"a description", 14, 0, QAbstractItemView::EnsureVisible, AtColm(3), AtRow(11)},
        {"a cell left of the view", 12, 2, QAbstractItemView::EnsureVisible, AtColm(2), AtRow(11)},
        {"a cell above the view", 10, 4, QAbstractItemView::EnsureVisible, AtColm(3), AtRow(10)},
        {"a cell cut at the right", 12, cCut, QAbstractItemView::EnsureVisible, AtColm(4), AtRow(11)},
        {"the row below the view", rBelow, 4, QAbstractItemView::EnsureVisible, AtColm(3), AtRow(12)},
        {"a row to the top", 30, 4, QAbstractItemView::PositionAtTop, AtColm(3), AtRow(30)},
    };
    for (const Case &t : aCase) {
        SCOPED_TRACE(t.pWhat);
        k->h->setValue(AtColm(3));
        k->v->setValue(AtRow(11));
        QApplication::processEvents();
        ASSERT_EQ(g->columnAt(FrstW), 3);
        ASSERT_EQ(g->rowAt(nHigh), 11);
        g->scrollTo(g->model()->index(t.r, t.c), t.eHint);
        QApplication::processEvents();
        EXPECT_EQ(k->h->value(), t.nH);
        EXPECT_EQ(k->v->value(), t.nV);
        const QStringList a = GridFixdFaults(g, true, true);
        EXPECT_TRUE(a.isEmpty()) << a.join(QLatin1Char('\n')).toStdString();
    }
    // The column wider than the room: brought to the first column's edge when none of it is in
    // view, left where it is once some of it is.
    for (const int nFrom : {0, AtColm(6)}) {
        k->h->setValue(nFrom);
        QApplication::processEvents();
        const bool bSeen = g->columnViewportPosition(8) < nView;
        g->scrollTo(g->model()->index(12, 8));
        QApplication::processEvents();
        EXPECT_EQ(k->h->value(), bSeen ? nFrom : AtColm(8)) << "from " << nFrom;
    }
}

// A click on the first column or the title row, drawn over the cells scrolled under them, is a
// click on the cell it shows: the grid reports that cell, makes it current, and stays where it is.
TEST(GridCtrl, AClickOnTheFixedRowOrColumnIsOnTheCellItShows)
{
    const std::unique_ptr<Grid> k = Make();
    QTableWidget *g = k->g;
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    k->h->setValue(3 * ColmW);
    k->v->setValue(5 * g->rowHeight(1));
    QApplication::processEvents();
    const int nHigh = g->rowHeight(0);
    const int r = g->rowAt(nHigh + 2 * g->rowHeight(1)), c = g->columnAt(FrstW + ColmW + ColmW / 2);
    ASSERT_GT(r, 1);
    ASSERT_GT(c, 1);
    struct Case {
        const char *pWhat;
        QPoint pt;
        int r, c;
    } const aCase[] = {
        {"the first column", QPoint(FrstW / 2, g->rowViewportPosition(r) + 4), r, 0},
        {"the title row", QPoint(g->columnViewportPosition(c) + 4, nHigh / 2), 0, c},
        {"the corner", QPoint(4, 4), 0, 0},
    };
    for (const Case &t : aCase) {
        SCOPED_TRACE(t.pWhat);
        const QPoint ptWas(k->h->value(), k->v->value());
        QSignalSpy spy(g, &QTableWidget::cellClicked);
        GridClick(g, t.pt);
        // The grid scrolls a clicked cell into view once no double click can follow.
        QTest::qWait(QApplication::doubleClickInterval() + 150);
        ASSERT_EQ(spy.count(), 1);
        EXPECT_EQ(spy.at(0).at(0).toInt(), t.r);
        EXPECT_EQ(spy.at(0).at(1).toInt(), t.c);
        EXPECT_EQ(g->currentRow(), t.r);
        EXPECT_EQ(g->currentColumn(), t.c);
        EXPECT_EQ(QPoint(k->h->value(), k->v->value()), ptWas);
    }
}

// A grid made just large enough for all of its cells, as Checksum Alarms makes its own, needs no
// scroll bars, and shows none.
TEST(GridCtrl, AGridWithRoomForAllOfItShowsNoScrollBars)
{
    QWidget w;
    auto *g = CtrlMake<QTableWidget>(&w, QStringLiteral("grdTest"));
    g->horizontalHeader()->hide();
    g->verticalHeader()->hide();
    g->setColumnCount(17);
    g->setRowCount(18);
    int nWdth = 2 * g->frameWidth(), nHigh = 2 * g->frameWidth();
    for (int c = 0; c < g->columnCount(); ++c)
        nWdth += g->columnWidth(c);
    for (int r = 0; r < g->rowCount(); ++r)
        nHigh += g->rowHeight(r);
    g->setFixedSize(nWdth, nHigh);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    QApplication::processEvents();
    EXPECT_EQ(g->horizontalScrollBar()->maximum(), 0);
    EXPECT_EQ(g->verticalScrollBar()->maximum(), 0);
    EXPECT_FALSE(g->horizontalScrollBar()->isVisible());
    EXPECT_FALSE(g->verticalScrollBar()->isVisible());
}
