// The prove result views over prove records filled by hand: the report view's fields and layouts,
// the open flags and the views' lifecycle, and the three detail tables.
#include "link/PrvgRead.h"
#include "proving/frmPrvg.h"
#include "proving/frmVRsl.h"
#include "proving/PrvgLogc.h"
#include "proving/PrvgView.h"

#include "forms/FormUtil.h"
#include "model/ApplGlob.h"
#include "model/LinkState.h"
#include "model/MsysInfo.h"
#include "model/OnlnData.h"
#include "platform/PrntSink.h"
#include "tests/support/ApplTest.h"
#include "tests/support/SeamRec.h"
#include "tests/support/WdgtUtil.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

namespace {

// Builds the result views over the global prove records and reads their widgets back, with no
// module behind them. A view fills itself from PrvgData when it is constructed, so a test sets the
// records first and then creates the window, or calls Form_Rfsh: true lays the view out again,
// false updates values. The report and pulse views choose their layout by PrvrTypeOnln, the
// calculation view by PrvgData.Pcfg.Type, so a test must set the one its view reads. In the
// records index 0 is the average and 1 upward are the runs.
class PrvgView : public ApplTest {
protected:
    void SetUp() override
    {
        ApplTest::SetUp();
        MsysInit();
        DnsUInit();
        // The records are global and keep what an earlier test wrote, so they are cleared before
        // the defaults below go in.
        PrvgDataClr();
        PrvrTypeOnln = 1;
        SiteImage.SiteName = QStringLiteral("North Terminal");
        // The lifecycle test opens views by number and finds them by name, which needs the forms
        // registered first.
        PrvgFormReg();
        PrvgData.Pcfg.Type = 1;
        PrvgData.Pcfg.RunsTotl = 3;
        // A ratio of 1 makes the pulse views show whole counts; tests of interpolated counts set
        // their own.
        PrvgData.Pcfg.IntpRato = 1.0f;
    }
    void TearDown() override
    {
        // Views a test left open are closed, and the events this raises handled, before the base
        // class takes its state down.
        PrvgViewClos();
        QCoreApplication::processEvents();
        ApplTest::TearDown();
    }
    static QString Text(QWidget *w, const char *pName)
    {
        // Values sit in line edits in some views and in labels in others. A name that is no line
        // edit is looked up as a label.
        if (auto *e = w->findChild<QLineEdit *>(QLatin1String(pName)))
            return e->text();
        return Ctl<QLabel>(w, QLatin1String(pName))->text();
    }
    // Gives null when no view of that number is open, which the lifecycle test uses as proof that
    // a window is gone.
    static QWidget *View(int v) { return FormFind(PrvgViewName[v]); }
};

TEST_F(PrvgView, ReportDateFieldFollowsTheStatus)
{
    PrvgData.Acpt.AcptDttmText = QStringLiteral("2010-03-15.14:05:09");
    const struct {
        uint32_t nFlag;
        const char *pText;
    } aCase[] = {{0x101, "2010-03-15.14:05:09"}, {0x100, "<in progress>"}, {0x40, "<rejected>"}, {0, "<unavailable>"}};
    for (const auto &c : aCase) {
        PrvgData.Stat.Flag = c.nFlag;
        // A new window per case, because a plain refresh would leave this field as it was first
        // filled.
        frmVRslRept w;
        EXPECT_EQ(Text(&w, "txtGnrlTstp"), QLatin1String(c.pText)) << std::hex << c.nFlag;
    }
}

TEST_F(PrvgView, ReportLayoutByProverType)
{
    // The bit works inverted: set on the line meter it gives "No" for temperature compensation,
    // and the second record without it gives "Yes".
    PrvgData.Msup[0].Opts = 0x400;
    // Text from the module may look like markup; the field must show the tags as they are.
    PrvgData.Msup[0].Dvid.Makr = QStringLiteral("<b>Maker</b>");
    // Entry 8 is the flow rate unit. The two records get different units, so each caption shows
    // which record it was taken from.
    PrvgData.Msup[0].Unit.UnitText[8] = QStringLiteral("m3/h");
    PrvgData.Msup[1].Unit.UnitText[8] = QStringLiteral("bbl/h");
    // Appears in the caption as the reference temperature, "at 15°C".
    PrvgData.Msup[1].Flot20 = 15.0f;
    PrvgData.Pcfg.SizeText = QStringLiteral("m3");
    PrvgData.Acpt.Oprt = QStringLiteral("Shift B");
    {
        PrvrTypeOnln = 4;
        frmVRslRept w;
        EXPECT_EQ(Ctl<QGroupBox>(&w, "pnlMetr")->title(), " Line Meter Data ");
        EXPECT_EQ(Ctl<QGroupBox>(&w, "pnlMmtr")->title(), " Master Meter Data ");
        EXPECT_TRUE(Ctl<QWidget>(&w, "pnlMmtr")->isVisibleTo(&w));
        EXPECT_FALSE(Ctl<QWidget>(&w, "pnlPrvr")->isVisibleTo(&w));
        EXPECT_EQ(Ctl<QLabel>(&w, "lblMmtrRatG")->text(), "Flow rate (bbl/h)");
        EXPECT_EQ(Text(&w, "txtMetrTCmp"), "No");
        EXPECT_EQ(Text(&w, "txtMmtrTCmp"), "Yes");
        EXPECT_EQ(Text(&w, "txtMetrMakr"), "<b>Maker</b>");
        EXPECT_EQ(Text(&w, "txtGnrlLocn"), "North Terminal");
    }
    PrvrTypeOnln = 2;
    frmVRslRept w;
    EXPECT_EQ(Ctl<QGroupBox>(&w, "pnlMetr")->title(), " Meter Data ");
    EXPECT_EQ(Ctl<QGroupBox>(&w, "pnlPrvr")->title(), " Prover Data ");
    EXPECT_FALSE(Ctl<QWidget>(&w, "pnlMmtr")->isVisibleTo(&w));
    EXPECT_FALSE(Ctl<QWidget>(&w, "pnlPrvrCbTs")->isVisibleTo(&w));
    EXPECT_EQ(Ctl<QLabel>(&w, "lblMetrRatG")->text(), "Flow rate (m3/h)");
    EXPECT_EQ(Ctl<QLabel>(&w, "lblPrvrPvCv")->text(), QStringLiteral("Calibrated volume at 15°C (m3)"));
    EXPECT_EQ(Ctl<QLabel>(&w, "lblPrvrPvDi")->text(), "Inside diameter (mm)");

    // A plain refresh moves only the clock and the flow rates.
    PrvgData.Acpt.Oprt = QStringLiteral("Shift C");
    // A full refill would now turn the "No" into "Yes", so the unchanged field below proves that
    // the plain refresh left it alone.
    PrvgData.Msup[0].Opts = 0;
    PrvgData.Run[0].Rdng[PrvgRdngMetrRate] = 321.5f;
    w.Form_Rfsh(false);
    EXPECT_EQ(Text(&w, "txtGnrlOprt"), "Shift B");
    EXPECT_EQ(Text(&w, "txtMetrTCmp"), "No");
    EXPECT_EQ(Text(&w, "txtMetrRatG"), "321.5");
    EXPECT_FALSE(Ctl<QLabel>(&w, "lblTstp")->text().isEmpty());
    w.Form_Rfsh(true);
    EXPECT_EQ(Text(&w, "txtGnrlOprt"), "Shift C");
}

TEST_F(PrvgView, OpenFlagsAndLifecycle)
{
    // The report comes first because its buttons open the three detail views.
    ASSERT_TRUE(PrvgViewOpen(PrvgViewRept));
    EXPECT_TRUE(PrvgViewIsOpen(PrvgViewRept));
    QWidget *pRept = View(PrvgViewRept);
    ASSERT_NE(pRept, nullptr);
    QTest::mouseClick(Ctl<QPushButton>(pRept, "cmdPuls"), Qt::LeftButton);
    QTest::mouseClick(Ctl<QPushButton>(pRept, "cmdCalc"), Qt::LeftButton);
    QTest::mouseClick(Ctl<QPushButton>(pRept, "cmdPinp"), Qt::LeftButton);
    EXPECT_TRUE(PrvgViewIsOpen(PrvgViewPuls) && PrvgViewIsOpen(PrvgViewCalc));
    EXPECT_TRUE(PrvgViewIsOpen(PrvgViewPinp));
    QWidget *pPuls = View(PrvgViewPuls);
    ASSERT_NE(pPuls, nullptr);

    // The next poll refreshes the pulse view.
    PrvgData.Stat.RunsDone = 1;
    // Row 1 shows a value only once RunsDone reaches 1, so the count and the pulses are set
    // together. The window found above must show it without being opened again.
    PrvgData.Run[1].Puls[0] = 4321.0f;
    PrvgViewRfsh(false);
    EXPECT_EQ(Text(pPuls, "dspPuls(1)"), "4321");

    // Closing it clears only its flag.
    QTest::mouseClick(Ctl<QPushButton>(pPuls, "cmdClos"), Qt::LeftButton);
    // The window goes away while events are handled, so the flag and the lookup are checked after
    // this.
    QCoreApplication::processEvents();
    EXPECT_FALSE(PrvgViewIsOpen(PrvgViewPuls));
    EXPECT_TRUE(PrvgViewIsOpen(PrvgViewRept) && PrvgViewIsOpen(PrvgViewCalc));
    EXPECT_TRUE(PrvgViewIsOpen(PrvgViewPinp));
    EXPECT_EQ(View(PrvgViewPuls), nullptr);

    // Closing the report view closes the detail views with it.
    pRept->close();
    QCoreApplication::processEvents();
    // Flags and windows are checked apart: a cleared flag does not show that the window is gone,
    // nor the reverse.
    for (int v = 0; v < PrvgViewCount; ++v)
        EXPECT_FALSE(PrvgViewIsOpen(v)) << v;
    for (int v = 0; v < PrvgViewCount; ++v)
        EXPECT_EQ(View(v), nullptr) << v;
}

TEST_F(PrvgView, PulseCountsByRatioAndProver)
{
    struct Case {
        const char *pName;
        int16_t nType;
        float fRato;
        const char *pRun, *pAvg;
    };
    // At ratio 1 the count 2345.625 is rounded to 2346. At 1000 a run shows three decimals and a
    // trailing blank and the average four decimals, so both texts are nine characters long.
    const Case aCase[] = {
        {"whole pulses", 1, 1.0f, "2346", "2346"},
        {"interpolated", 1, 1000.0f, "2345.625 ", "2345.6250"},
    };
    PrvgData.Stat.RunsDone = 1;
    // The three values mean different things by prover: for type 2 the total, the forward leg and
    // the reverse leg; for type 4 the line meter and the master meter in the first two.
    for (int r : {0, 1})
        PrvgData.Run[size_t(r)].Puls = {2345.625f, 1000.0f, 1500.0f};
    for (const Case &c : aCase) {
        SCOPED_TRACE(c.pName);
        PrvrTypeOnln = c.nType;
        PrvgData.Pcfg.IntpRato = c.fRato;
        frmVRslPuls w;
        EXPECT_EQ(Text(&w, "dspPuls(1)"), QLatin1String(c.pRun));
        EXPECT_EQ(Text(&w, "dspPuls(0)"), QLatin1String(c.pAvg));
        EXPECT_EQ(Text(&w, "cptPuls"), "Pulses");
    }
    PrvgData.Pcfg.IntpRato = 1.0f;
    PrvrTypeOnln = 2;
    {
        frmVRslPuls w;
        EXPECT_TRUE(Ctl<QWidget>(&w, "pnlBdir")->isVisibleTo(&w));
        EXPECT_FALSE(Ctl<QWidget>(&w, "pnlShrt")->isVisibleTo(&w));
        // The legs differ by 1500 - 1000 = 500. The average row leaves the difference empty.
        EXPECT_EQ(Text(&w, "dspDiff(1)"), "500");
        EXPECT_EQ(Text(&w, "dspDiff(0)"), "");
        EXPECT_EQ(Text(&w, "dspRndT(1)"), "2346");
        EXPECT_EQ(Text(&w, "dspFwrd(0)"), "1000");
    }
    PrvrTypeOnln = 3;
    {
        frmVRslPuls w;
        EXPECT_EQ(Text(&w, "cptPuls"), "Avg pulses/pass");
    }
    PrvrTypeOnln = 4;
    {
        frmVRslPuls w;
        EXPECT_TRUE(Ctl<QWidget>(&w, "pnlMmtr")->isVisibleTo(&w));
        EXPECT_EQ(Text(&w, "dspMstr(1)"), "1000");
        EXPECT_EQ(Text(&w, "dspLine(1)"), "2346");
    }
}

// Decided: counts a module should not send index nothing beyond the records.
TEST_F(PrvgView, RunsBeyondTheRecordsAndUnknownProver)
{
    // Twelve runs exceed the eight run rows of a view and type 6 is no known prover. The
    // constructors must get through both, and the pulse view falls back to its short layout.
    PrvgData.Pcfg.RunsTotl = 12;
    PrvgData.Stat.RunsDone = 12;
    PrvrTypeOnln = 6;
    PrvgData.Pcfg.Type = 6;
    frmVRslPuls w;
    EXPECT_TRUE(Ctl<QWidget>(&w, "pnlShrt")->isVisibleTo(&w));
    EXPECT_EQ(Text(&w, "cptPuls"), "Pulses");
    QWidget *pShrt = Ctl<QWidget>(&w, "pnlShrt");
    for (int r = 1; r <= 8; ++r)
        EXPECT_TRUE(Ctl<QWidget>(pShrt, QStringLiteral("pnlRDta(%1)").arg(r))->isVisibleTo(&w)) << r;
    frmVRslPinp p;
    frmVRslCalc c;
    // The calculation view has run rows only with the per-run option 0x100. It is set after the
    // window was built, hence the full refresh.
    PrvgData.Pcfg.Opts = 0x100;
    c.Form_Rfsh(true);
    EXPECT_TRUE(Ctl<QWidget>(&c, "pnlRDta(8)")->isVisibleTo(&c));
}

TEST_F(PrvgView, ProcessInputRowsColumnsAndDensity)
{
    PrvgData.Pcfg.RunsTotl = 3;
    PrvgData.Stat.RunsDone = 1;
    for (int r : {0, 1}) {
        auto &g = PrvgData.Run[size_t(r)].Rdng;
        // The two densities differ, so the text tells which one was taken: 850.5 for the meter,
        // 851.25 for the prover.
        g[PrvgRdngMetrDens] = 850.5f;
        g[PrvgRdngPrvrDens] = 851.25f;
        g[PrvgRdngSbarTemp] = 21.5f;
        g[PrvgRdngMetrPres] = 300.0f;
    }
    PrvgData.Msup[0].Opts = 0x100;
    PrvgData.Pcfg.Opts = 0x44;  // meter density, switch bar
    frmVRslPinp w;
    w.show();
    QCoreApplication::processEvents();
    // The width with the switch bar column, measured once the window is shown and laid out. It is
    // compared again after the column goes.
    const int nWide = w.width();
    EXPECT_EQ(Text(&w, "cptDens"), "Density obs");
    EXPECT_EQ(Text(&w, "cp2Dens"), "(kg/m3)");
    EXPECT_EQ(Text(&w, "dspDens(1)"), "850.5");
    EXPECT_EQ(Text(&w, "dspTmpB(1)"), "21.5");
    // The rows follow the planned runs and the values the completed ones: row 3 is shown, and row
    // 2 stays empty with one run done.
    EXPECT_TRUE(Ctl<QWidget>(&w, "pnlRDta(3)")->isVisibleTo(&w));
    EXPECT_FALSE(Ctl<QWidget>(&w, "pnlRDta(4)")->isVisibleTo(&w));
    EXPECT_EQ(Text(&w, "dspPrsM(2)"), "");
    EXPECT_EQ(Text(&w, "dspPrsM(0)"), "300");
    // Option 2 is followed on a refresh without layout as well.
    PrvgData.Pcfg.Opts = 0x40;
    w.Form_Rfsh(false);
    EXPECT_EQ(Text(&w, "dspDens(1)"), "851.25");
    EXPECT_EQ(Text(&w, "cptDens"), "Density base");
    // Without a switch bar: narrower by the column and the gap before it.
    PrvgData.Pcfg.Opts = 0;
    // Taken before the refresh hides the column. The gap is 60 / 15 = 4 pixels.
    const int nColm = Ctl<QLabel>(&w, "cptVTpB")->width() + 60 / 15;
    w.Form_Rfsh(true);
    QCoreApplication::processEvents();
    EXPECT_FALSE(Ctl<QWidget>(&w, "cptVTpB")->isVisibleTo(&w));
    EXPECT_FALSE(Ctl<QWidget>(&w, "dspTmpB(1)")->isVisibleTo(&w));
    EXPECT_EQ(nWide - w.width(), nColm);
    // A lower limit of 1080 / 15 = 72 pixels, so that a column without width cannot satisfy the
    // comparison above.
    EXPECT_GE(nColm, 1080 / 15);
}

TEST_F(PrvgView, CalculationColumnsByProver)
{
    struct Case {
        const char *pName;
        int16_t nType;
        uint32_t nOpts;
        std::vector<const char *> aShow, aHide;
    };
    // Option 0x400 drops the CTL and CPL columns. Option 0x100 brings the run rows and hides the
    // average's cells except the meter factor; without it no run row shows.
    const Case aCase[] = {
        {"master meter", 4, 0, {"cptCtlP", "cptCplP", "cptMfMm", "cptGsvP"}, {"cptCtsP", "cptCpsP", "cptRun"}},
        {"mass proving", 1, 0x400, {"cptCtsP", "cptGsvP", "cptIsvM"}, {"cptCtlP", "cptCplP", "cptCtlM", "cptCplM"}},
        {"average method", 2, 0, {"cptDnsB", "cptCtsP"}, {"cptRun", "pnlRDta(1)", "cptMfMm"}},
        {"per-run method", 2, 0x100, {"cptRun", "pnlRDta(1)", "pnlRDta(3)", "dspImfM(0)"},
         {"pnlRDta(4)", "dspDnsB(0)", "dspCtsP(0)"}},
    };
    PrvgData.Stat.RunsDone = 2;
    // Fractions are shown as percent with three decimals: 0.0005 as 0.050 and 0.00125 as 0.125.
    PrvgData.Glbl.Rptb = 0.0005f;
    PrvgData.Glbl.MfChngFrac = 0.00125f;
    PrvgData.Glbl.MfChng = 0.00125f;
    PrvgData.Run[0].Calc[PrvgCalcMetrMfac] = 1.0002f;
    // The average gets 1.0001, run 1 gets 1.0002 and run 2 gets 1.0003.
    for (int r = 0; r <= 2; ++r)
        PrvgData.Run[size_t(r)].Calc[PrvgCalcNewMfac] = 1.0001f + 0.0001f * float(r);
    for (const Case &c : aCase) {
        SCOPED_TRACE(c.pName);
        PrvgData.Pcfg.Type = c.nType;
        PrvgData.Pcfg.Opts = c.nOpts;
        frmVRslCalc w;
        for (const char *p : c.aShow)
            EXPECT_TRUE(Ctl<QWidget>(&w, QLatin1String(p))->isVisibleTo(&w)) << p;
        for (const char *p : c.aHide)
            EXPECT_FALSE(Ctl<QWidget>(&w, QLatin1String(p))->isVisibleTo(&w)) << p;
        EXPECT_EQ(Text(&w, "cptCtlP"), c.nType == 4 ? "CTLmm" : "CTLp");
        EXPECT_EQ(Text(&w, "cptGsvP"), c.nType == 4 ? "Mmtr GSV" : "Prover GSV");
        EXPECT_EQ(Text(&w, "dspImfM(0)"), "1.00010");
        EXPECT_EQ(Text(&w, "dspRptb"), "0.050");
        EXPECT_EQ(Text(&w, "dspChngChgF"), "0.125");
        EXPECT_EQ(Text(&w, "dspChngMFac"), "1.00020");
        EXPECT_FALSE(Ctl<QWidget>(&w, "pnlChngTstp")->isVisibleTo(&w));
    }
    // Per run with 3 runs of which 1 completed: rows 2 and 3 empty.
    PrvgData.Stat.RunsDone = 1;
    // Type and options are still those of the last case, the per-run method. Row 2 must be empty
    // although its record holds 1.0003, because the completed count decides.
    frmVRslCalc w;
    EXPECT_EQ(Text(&w, "dspImfM(1)"), "1.00020");
    EXPECT_EQ(Text(&w, "dspImfM(2)"), "");
    EXPECT_EQ(Text(&w, "dspImfM(3)"), "");
}

} // namespace

namespace {

// The report view's Print shows a failed job's message; the job leaves nothing behind.
TEST_F(PrvgView, PrintFailureIsShown)
{
    PrntRuleInit();
    MsgBoxRec box;
    PrntSinkRec *pRec = nullptr;
    // The hook supplies the sink for a print job. This one records instead of printing and is set
    // to fail, so the error path runs without a printer.
    PrntSinkHookSet([&pRec] {
        auto p = std::make_unique<PrntSinkRec>();
        p->FailAt = 3;
        pRec = p.get();
        return std::unique_ptr<PrntSink>(std::move(p));
    });
    frmVRslRept w;
    QTest::mouseClick(Ctl<QPushButton>(&w, "cmdPrnt"), Qt::LeftButton);
    // The hook is global and its lambda refers to a local variable, so it is removed before the
    // test ends.
    PrntSinkHookSet(nullptr);
    EXPECT_EQ(box.Prompts(), QStringList{"The report could not be printed."});
}

} // namespace
