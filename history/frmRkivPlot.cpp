#include "frmRkivPlot.h"

#include "ApplGlob.h"
#include "DictMetr.h"
#include "DictText.h"
#include "EntryUtil.h"
#include "FormName.h"
#include "FormUtil.h"
#include "RkivRead.h"

#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineSeries>
#include <QPushButton>
#include <QValueAxis>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {
constexpr int32_t DictFlagCArbi = 0x100;
}

QList<std::pair<QString, int>> RkivPlotRows()
{
    QList<std::pair<QString, int>> a{{QStringLiteral("[none]"), 0}};
    const int16_t m = CurrMetr;
    MetrCntx ctx;
    DictMetrCntx(ctx, true, m);
    for (int r = RkivRowFrst; r < RkivRowCnt; ++r) {
        const int16_t e = RkivRowDef[size_t(r)].Entr;
        if (e == 0)
            continue;
        const DictItem &d = DictList[size_t(e)];
        if (!(d.FlagB & 2) || (d.FlagC & DictFlagCArbi))
            continue;
        StrmCntx sctx;
        DictStrmCntx(sctx, true, m, d.Strm);
        a.append({DictMarkup(DictDesc(e, ctx, sctx), 0, m), r});
    }
    return a;
}

QList<QList<QPointF>> RkivPlotRuns(int r)
{
    QList<QList<QPointF>> aRun;
    if (r <= 0 || r > RkivRowMax || RkivColmCnt <= 0)
        return aRun;
    int nPrev = -2;
    for (int j = 1; j <= RkivColmCnt; ++j) {
        const RkivColmRec &c = RkivColm[size_t(j)];
        const RkivValu &v = c.Valu[size_t(r)];
        if (v.eKind == RkivValu::None || !std::isfinite(v.Dbl())) {
            nPrev = -2;
            continue;
        }
        if (c.Age != nPrev + 1 || aRun.isEmpty())
            aRun.append(QList<QPointF>());
        aRun.last().append(QPointF(c.Age, v.Dbl()));
        nPrev = c.Age;
    }
    return aRun;
}

frmRkivPlot::frmRkivPlot(QWidget *pParent) : QDialog(pParent)
{
    setObjectName(FormName::frmRkivPlot);
    setWindowTitle(QStringLiteral("Meter Archive Data Chart"));
    auto *lay = new QVBoxLayout(this);
    for (int i = 0; i < 2; ++i) {
        pnlPlot[size_t(i)] = new QGroupBox(this);
        pnlPlot[size_t(i)]->setObjectName(QStringLiteral("pnlPlot(%1)").arg(i));
        pnlPlot[size_t(i)]->setFlat(true);
        cboPlot[size_t(i)] = new QComboBox(pnlPlot[size_t(i)]);
        cboPlot[size_t(i)]->setObjectName(QStringLiteral("cboPlot(%1)").arg(i));
        cboPlot[size_t(i)]->setMaximumWidth(6000 / 15);
        cboPlot[size_t(i)]->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        chtPlot[size_t(i)] = new QChartView(pnlPlot[size_t(i)]);
        chtPlot[size_t(i)]->setObjectName(QStringLiteral("chtPlot(%1)").arg(i));
        auto *l = new QVBoxLayout(pnlPlot[size_t(i)]);
        l->addWidget(cboPlot[size_t(i)]);
        l->addWidget(chtPlot[size_t(i)], 1);
        lay->addWidget(pnlPlot[size_t(i)], 1);
    }
    cmdClos = new QPushButton(QStringLiteral("&Close"), this);
    cmdClos->setObjectName(QStringLiteral("cmdClos"));
    QFont f = cmdClos->font();
    f.setBold(true);
    cmdClos->setFont(f);
    cmdClos->setMinimumSize(960 / 15, 360 / 15);
    auto *bot = new QHBoxLayout;
    bot->addStretch();
    bot->addWidget(cmdClos);
    lay->addLayout(bot);
    // Smaller than this the charts cannot be read.
    setMinimumSize(4620 / 15, 4770 / 15);
    resize(9000 / 15, 7000 / 15);

    FormInit(this);
    for (QComboBox *p : cboPlot)
        StylSlct(p);
    FormPlace(this, 0, 0);
    for (int i = 0; i < 2; ++i) {
        RkivPlotList(i);
        cboPlot[size_t(i)]->setCurrentIndex(0);
        RkivPlotDraw(i);
        connect(cboPlot[size_t(i)], &QComboBox::activated, this, [this, i] { RkivPlotDraw(i); });
    }
    connect(cmdClos, &QPushButton::clicked, this, [this] {
        if (!FocusTest(cmdClos))
            accept();
    });
}

void frmRkivPlot::RkivPlotList(int nPane)
{
    QComboBox *p = cboPlot[size_t(nPane)];
    p->clear();
    for (const auto &[s, r] : RkivPlotRows())
        p->addItem(s, r);
}

void frmRkivPlot::RkivPlotDraw(int nPane)
{
    const int r = cboPlot[size_t(nPane)]->currentData().toInt();
    auto *pChrt = new QChart;
    pChrt->legend()->hide();
    const auto aRun = RkivPlotRuns(r);
    if (!aRun.isEmpty()) {
        auto *x = new QValueAxis;
        auto *y = new QValueAxis;
        x->setTitleText(QStringLiteral("Age"));
        x->setLabelFormat(QStringLiteral("%d"));
        pChrt->addAxis(x, Qt::AlignBottom);
        pChrt->addAxis(y, Qt::AlignLeft);
        double xLo = aRun.first().first().x(), xHi = aRun.last().last().x();
        double yLo = aRun.first().first().y(), yHi = yLo;
        for (const auto &run : aRun) {
            auto *s = new QLineSeries;
            s->setPointsVisible(true);
            for (const QPointF &p : run) {
                s->append(p);
                yLo = std::min(yLo, p.y());
                yHi = std::max(yHi, p.y());
            }
            pChrt->addSeries(s);
            s->attachAxis(x);
            s->attachAxis(y);
        }
        if (xLo == xHi)
            xHi = xLo + 1;
        if (yLo == yHi) {
            yLo -= 1;
            yHi += 1;
        }
        x->setRange(xLo, xHi);
        y->setRange(yLo, yHi);
    }
    QChart *pOld = chtPlot[size_t(nPane)]->chart();
    chtPlot[size_t(nPane)]->setChart(pChrt);
    delete pOld;
}
