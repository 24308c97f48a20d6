/*
 * Gives the view a newly built chart on each draw instead of editing the one in place.
 * RkivChrtDraw makes a series for each run, gathers the ranges while adding the points, sets both
 * axes from them and then swaps the charts. The view has to be a QChartView, as RkivChrtMake
 * returns; for another widget nothing is drawn and the line count is 0.
 */
#include "history/chart/RkivChrt.h"

#include <QChart>
#include <QChartView>
#include <QLineSeries>
#include <QValueAxis>

#include <algorithm>

QWidget *RkivChrtMake(QWidget *pPrnt)
{
    return new QChartView(pPrnt);
}

void RkivChrtDraw(QWidget *pView, const QList<QList<QPointF>> *pRuns)
{
    auto *pChrtView = qobject_cast<QChartView *>(pView);
    if (!pChrtView || !pRuns)
        return;
    const QList<QList<QPointF>> &aRun = *pRuns;
    auto *pChrt = new QChart;
    pChrt->legend()->hide();
    // The ranges start from the first point of the first run, so that run must hold one; without
    // it the chart stays blank.
    if (!aRun.isEmpty() && !aRun.first().isEmpty()) {
        auto *x = new QValueAxis;
        auto *y = new QValueAxis;
        x->setTitleText(QStringLiteral("Age"));
        x->setLabelFormat(QStringLiteral("%d"));
        pChrt->addAxis(x, Qt::AlignBottom);
        pChrt->addAxis(y, Qt::AlignLeft);
        double xLo = aRun.first().first().x(), xHi = xLo;
        double yLo = aRun.first().first().y(), yHi = yLo;
        for (const auto &run : aRun) {
            auto *s = new QLineSeries;
            s->setPointsVisible(true);
            for (const QPointF &p : run) {
                s->append(p);
                xLo = std::min(xLo, p.x());
                xHi = std::max(xHi, p.x());
                yLo = std::min(yLo, p.y());
                yHi = std::max(yHi, p.y());
            }
            pChrt->addSeries(s);
            s->attachAxis(x);
            s->attachAxis(y);
        }
        // A range of no width is widened: age 5 alone gives 5 to 6, and a flat line at 12 gets 11
        // to 13, so it lies at mid-height.
        if (xLo == xHi)
            xHi = xLo + 1;
        if (yLo == yHi) {
            yLo -= 1;
            yHi += 1;
        }
        x->setRange(xLo, xHi);
        // Ages are whole: a tick on each, or on every 2nd, 5th, 10th, ... when they are many, from
        // the first age shown.
        const double dSpan = xHi - xLo;
        // The factors 2, 2.5 and 2 repeat, giving steps of 1, 2, 5, 10, 20. A span of 34 makes 34,
        // 17 and then 6.8 intervals, so it stops at 5.
        double dStep = 1;
        for (int i = 0; dSpan / dStep > 10; ++i)
            dStep *= i % 3 == 1 ? 2.5 : 2;
        x->setTickType(QValueAxis::TicksDynamic);
        x->setTickAnchor(xLo);
        x->setTickInterval(dStep);
        x->setMinorTickCount(0);
        y->setRange(yLo, yHi);
    }
    QChart *pOld = pChrtView->chart();
    // setChart hands ownership of the old chart back to the caller, so it is deleted here, after
    // the view has let go of it.
    pChrtView->setChart(pChrt);
    delete pOld;
}

int RkivChrtLines(const QWidget *pView)
{
    const auto *pChrtView = qobject_cast<const QChartView *>(pView);
    return pChrtView && pChrtView->chart() ? int(pChrtView->chart()->series().size()) : 0;
}
