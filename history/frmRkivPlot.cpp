/*
 * Draws archive items against record age in a dialog with two panes, through a chart library
 * resolved at run time. Each combo entry carries its grid row as item data; choosing one makes
 * RkivPlotDraw turn that row into runs of points and pass them to the library. Rows and points
 * come from the shared RkivStor, and the names also depend on CurrMetr. Calls into the library
 * need RkivChrtLoad to have answered true first.
 */
#include "history/frmRkivPlot.h"

#include "dict/DictMetr.h"
#include "dict/DictText.h"
#include "forms/AboutCall.h"
#include "forms/CtrlKit.h"
#include "forms/EntryUtil.h"
#include "forms/FormName.h"
#include "forms/FormUtil.h"
#include "history/chart/RkivChrt.h"
#include "history/RkivRead.h"
#include "model/ApplGlob.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLibrary>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

namespace {
constexpr int32_t DictFlagCArbi = 0x100;

// The chart library's routines, once loaded; it stays loaded for the rest of the run.
struct ChrtLib {
    RkivChrtMakeFn fnMake = nullptr;
    RkivChrtDrawFn fnDraw = nullptr;
    RkivChrtLinesFn fnLines = nullptr;
    QString sErr;
};

// The static is filled on the first call only, so a failed load is remembered with its reason and
// not tried again. The QLibrary object may go out of scope here: its destructor does not unload
// the library, so the pointers stay valid.
const ChrtLib &Chrt()
{
    static const ChrtLib c = [] {
        ChrtLib r;
        QLibrary lib(ApplLibFile("RkivChrt"));
        if (!lib.load()) {
            r.sErr = lib.errorString();
            return r;
        }
        r.fnMake = reinterpret_cast<RkivChrtMakeFn>(lib.resolve("RkivChrtMake"));
        r.fnDraw = reinterpret_cast<RkivChrtDrawFn>(lib.resolve("RkivChrtDraw"));
        r.fnLines = reinterpret_cast<RkivChrtLinesFn>(lib.resolve("RkivChrtLines"));
        // One missing routine makes the whole library count as not loaded. fnMake is the mark
        // RkivChrtLoad tests, so it is cleared even if it was found.
        if (!r.fnMake || !r.fnDraw || !r.fnLines) {
            r.sErr = lib.errorString();
            r.fnMake = nullptr;
        }
        return r;
    }();
    return c;
}
} // namespace

bool RkivChrtLoad(QString *pErr)
{
    if (pErr)
        *pErr = Chrt().sErr;
    return Chrt().fnMake != nullptr;
}

int RkivPlotLines(const QWidget *pChrt)
{
    return RkivChrtLoad() ? Chrt().fnLines(pChrt) : 0;
}

QList<std::pair<QString, int>> RkivPlotRows()
{
    QList<std::pair<QString, int>> a{{QStringLiteral("[none]"), 0}};
    const int16_t m = CurrMetr;
    MetrCntx ctx;
    // The meter context serves all rows; the stream context is rebuilt per row because d.Strm
    // differs between items.
    DictMetrCntx(ctx, true, m);
    for (int r = RkivStor.RowFrst; r < RkivStor.RowCnt; ++r) {
        const int16_t e = RkivStor.RowDef[size_t(r)].Entr;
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

// Row 0, the [none] entry, gives no runs. Ages 0, 1, 2, 5, 6 give two runs, 0 to 2 and 5 to 6; if
// age 1 had no finite value, there would be three: 0, 2, and 5 to 6.
QList<QList<QPointF>> RkivPlotRuns(int r)
{
    QList<QList<QPointF>> aRun;
    if (r <= 0 || r > RkivRowMax || RkivStor.ColmCnt <= 0)
        return aRun;
    int nPrev = -2;
    for (int j = 1; j <= RkivStor.ColmCnt; ++j) {
        const RkivColmRec &c = RkivStor.Colm[size_t(j)];
        const RkivValu &v = c.Valu[size_t(r)];
        if (v.eKind == RkivValu::None || !std::isfinite(v.Dbl())) {
            // -2 makes the next expected age -1, which no age from 0 up can equal, so the next
            // good value starts a new run.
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
        pnlPlot[size_t(i)] = CtrlMake<QGroupBox>(this, "pnlPlot", i);
        pnlPlot[size_t(i)]->setFlat(true);
        cboPlot[size_t(i)] = CtrlMake<QComboBox>(pnlPlot[size_t(i)], QStringLiteral("cboPlot"), i);
        cboPlot[size_t(i)]->setMaximumWidth(6000 / 15);
        cboPlot[size_t(i)]->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        // The window is opened only once the library has loaded.
        chtPlot[size_t(i)] = RkivChrtLoad() ? Chrt().fnMake(pnlPlot[size_t(i)]) : CtrlMake<QWidget>(pnlPlot[size_t(i)], QString());
        chtPlot[size_t(i)]->setObjectName(CtrlIndx(QStringLiteral("chtPlot"), i));
        // Smaller than this, the chart cuts its axis numbers and titles short.
        chtPlot[size_t(i)]->setMinimumSize(480, 240);
        auto *l = new QVBoxLayout(pnlPlot[size_t(i)]);
        l->addWidget(cboPlot[size_t(i)]);
        l->addWidget(chtPlot[size_t(i)], 1);
        lay->addWidget(pnlPlot[size_t(i)], 1);
    }
    cmdClos = CtrlMake<QPushButton>(this, QStringLiteral("cmdClos"), QStringLiteral("&Close"));
    CtrlBold(cmdClos);
    cmdClos->setMinimumSize(960 / 15, 360 / 15);
    auto *bot = new QHBoxLayout;
    bot->addStretch();
    bot->addWidget(cmdClos);
    lay->addLayout(bot);
    // The charts' own least size keeps them readable; the window opens at least at the form's size.
    lay->activate();
    // The form's size is 600 by 466, but two charts of at least 240 already need 480 in height, so
    // the layout's minimum decides the height.
    resize(QSize(9000 / 15, 7000 / 15).expandedTo(minimumSizeHint()));

    FormInit(this);
    for (QComboBox *p : cboPlot)
        StylSlct(p);
    FormPlace(this, 0, 0);
    for (int i = 0; i < 2; ++i) {
        RkivPlotList(i);
        // Setting the index in code does not emit activated, which reports user choices only;
        // hence the explicit first draw.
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
    // With no current entry toInt gives 0, the same as [none].
    const int r = cboPlot[size_t(nPane)]->currentData().toInt();
    const auto aRun = RkivPlotRuns(r);
    if (RkivChrtLoad())
        Chrt().fnDraw(chtPlot[size_t(nPane)], &aRun);
}
