/*
 * Checks the text and CSV reports of the overall monitor and the meter monitor, against golden
 * files and against expected lines. The tests put a module type, meter kinds and live values into
 * the global images, build a report and compare the strings. PjctOf has to run before MetrKind and
 * LiveFill, because it clears what they write. Each golden meter case runs twice against the same
 * pair of files: GoldBuild calls the report builder directly, while PollGold lets the simulated
 * module serve the values and takes the strings the window keeps. If just the second run fails,
 * the difference lies in the poll or the window.
 */
#include "forms/FormSlct.h"
#include "model/DomnText.h"
#include "monitor/MonrRpt.h"
#include "tests/monitor/MonrTestEnv.h"

#include "forms/EntryUtil.h"
#include "forms/FormUtil.h"
#include "monitor/frmMtrd.h"
#include "monitor/MonrUtil.h"

#include <QLineEdit>
#include <QPushButton>

namespace {
// Values of meter m that tell its fields apart.
void LiveFill(int m)
{
    OnlnDataRec &d = OnlnData[m - 1];
    d.Vald = -1;
    for (int k = 0; k < 6; ++k) {
        // Meter and index can both be read back from a total: meter 2 gets 200 to 205, apart from
        // index 3, which is replaced below.
        d.Acum[k].Acum = uint32_t(100 * m + k);
        // Eighths are exact in binary, so the printed remainder carries no rounding noise.
        d.Acum[k].Rsdu = 0.125f * float(k);
        // Index 3 is the gross rate: 10.5 * 1 + 3 = 13.5 for meter 1 and 10.5 * 2 + 3 = 24 for
        // meter 2, the figures the CSV test looks for.
        d.Rate[k] = 10.5f * float(m) + float(k);
    }
    // Has to follow the loop, which writes 100 * m + 3 here. The value is above 2^31 - 1, so a
    // total handled as a signed number would print as negative.
    d.Acum[3].Acum = 3000000000u;
    d.PinpScal = {15.25f, 101.5f, 12.75f, 850.5f, 0.25f};
    // The first raw word, 0xFFF6, is 65526 unsigned and -10 signed, so the two readings can be
    // told apart.
    d.PinpRaw = {0x0000FFF6, 1015, 1275, 8505, 25};
    d.PulsFreq = 123.5f;
    d.AlrmWord = 0x0081;
    d.WallText = QStringLiteral("2010-03-15.14:05:00");
}

class OvrlRptTest : public MonrTest {
protected:
    void SetUp() override
    {
        MonrTest::SetUp();
        PjctOf(1769, 44, 0x207);
        // Meters 1 and 2 are enabled, 3 and 4 are not. All four get live values below, so an empty
        // column for a disabled meter comes from its enable bit and not from missing data.
        MetrKind(1, ClssLinr | ClssIntg, 4, QStringLiteral("Crude in"));
        MetrKind(2, 0, 0, QStringLiteral("Gas out"));
        MetrKind(3, 0, 2, QStringLiteral("Spare 3"), false);
        MetrKind(4, ClssLinr, 1, QStringLiteral("Spare 4"), false);
        for (int m = 1; m <= 4; ++m)
            LiveFill(m);
        // The outer spaces here and after the tags are there to be trimmed: the CSV test expects
        // the names without them.
        box.Snam = QStringLiteral("North Terminal ");
        box.Pjct = QStringLiteral(" Station 7");
        for (int m = 1; m <= 4; ++m) {
            box.Mtag[m - 1] = MetrOnln[m - 1].Tag + QStringLiteral("  ");
            box.StmA[m - 1] = QString::number(m);
        }
    }
    OvrlRptBoxs box;
};

class MtrdRptTest : public MonrTest {};
} // namespace

TEST_F(OvrlRptTest, ReportAndCsvOfLiquidGasAndDisabledMeters)
{
    const OvrlRptRslt r = OvrlRptBuild(box);
    Golden(r.Text, "OvrlRpt.txt");
    Golden(r.Csv, "OvrlRpt.csv");
}

TEST_F(OvrlRptTest, CsvQuotesValuesThatHoldTheSeparatorButNeverUnits)
{
    // Changes global settings; MonrTest::TearDown puts the comma and the point back for the next
    // test.
    LoclPin(QStringLiteral(";"), QStringLiteral(","), true);
    // Holds the separator and quotes together. The CSV wraps such a value in quotes and doubles
    // the inner ones, while the text report prints it as typed.
    box.Mtag[0] = QStringLiteral("Tank;\"A\"");
    const OvrlRptRslt r = OvrlRptBuild(box);
    const QStringList aLine = r.Csv.split(CRLF);
    EXPECT_EQ(aLine[0], PrntTitl(MonrRptTitl) + ";Date:;" + PrntJob.Date);
    EXPECT_EQ(aLine[1], "    Site Name: ;\"North Terminal\"");
    EXPECT_EQ(aLine[2], "    Project:  ;\"Station 7\"");
    EXPECT_EQ(aLine[3], "");
    // A meter takes two cells, value and unit, so in a row without units an empty cell follows
    // each value.
    EXPECT_EQ(aLine[4], "\"    Meter number\";1;;2;;3 (disabled);;4 (disabled);");
    EXPECT_EQ(aLine[5], "\"    Tag\";\"Tank;\"\"A\"\"\";;Gas out;;Spare 3;;Spare 4;");
    // The disabled meters leave their cells empty although LiveFill gave them rates.
    EXPECT_EQ(aLine[12], "\"    Gross flow rate\";13,5;m3/h;24;m3/h;;;;");
    EXPECT_TRUE(r.Text.contains("\tTag" + QString(76, u' ') + "Tank;\"A\"\r\n"));
    // Where the list separator is the decimal symbol too, a value with a fraction is quoted.
    LoclPin(QStringLiteral(","), QStringLiteral(","), true);
    // 24 has no fraction, so it stays unquoted beside the quoted 13,5.
    EXPECT_EQ(OvrlRptBuild(box).Csv.split(CRLF)[12], "\"    Gross flow rate\",\"13,5\",m3/h,24,m3/h,,,,");
}

TEST_F(OvrlRptTest, PrimaryInputLineFollowsTheMeterKind)
{
    struct Case { int16_t nClss, nGrup; int32_t nFirm; const char *sText, *sCsv; };
    // sText is the label in the text report, null where the line must be left out. sCsv holds the
    // value and unit cells, with a semicolon between them that the check turns into the pinned
    // comma.
    const Case cases[] = {
        {ClssLinr | ClssIntg, 2, 0x207, "Frequency (Hz)", "123.5;Hz"},
        {ClssLinr, 2, 0x207, nullptr, ";"},
        {ClssIntg, 2, 0x207, "Input flow rate (kg/h)", "12.75;kg/h"},
        {0, 2, 0x207, "Differential pressure (kPa)", "12.75;kPa"},
        {ClssUs, 0, 0x207, "Differential pressure (hw)", "12.75;hw"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.sCsv);
        // Replaces the class, units and tag of meter 1 but not its live values, so the 123.5 and
        // 12.75 from SetUp hold for the whole loop.
        MetrKind(1, c.nClss, c.nGrup, QStringLiteral("M1"));
        const OvrlRptRslt r = OvrlRptBuild(box);
        // Stays empty if no row matches, and the startsWith check below then fails.
        QString sRow;
        for (const QString &s : r.Csv.split(CRLF))
            if (s.startsWith("\"    Diff pres / Flow rate / Freq\""))
                sRow = s;
        // The last comma closes the unit cell, so a longer unit can't pass. For the linear meter
        // without a frequency input both cells are empty: the CSV keeps the row that the text
        // report drops.
        EXPECT_TRUE(sRow.startsWith(QString("\"    Diff pres / Flow rate / Freq\",") + QString(c.sCsv).replace(';', ',') + ","))
            << sRow.toStdString();
        if (c.sText)
            EXPECT_TRUE(r.Text.contains("\t" + FldPad(c.sText, 79) + (c.nClss & ClssLinr ? "123.5" : "12.75") + "\r\n"));
        else
            EXPECT_FALSE(r.Text.contains("Frequency") || r.Text.contains("Input flow rate"));
        // This collective label belongs to the CSV, where one row serves all meters; the text
        // report names the actual input.
        EXPECT_FALSE(r.Text.contains("Diff pres"));
    }
}

namespace {
// A meter report with a golden file: the module type, the meter with its kind and values, and the
// boxes the report takes.
struct MtrdGold {
    // Stem of the two golden file names; GoldCheck adds .txt and .csv.
    const char *sName;
    int16_t nCode1, nCode2;
    int32_t nFirm;
    int16_t m;
    // A plain function pointer, so the lambdas below can't capture and get the meter number as an
    // argument. It must run after PjctOf, which resets the meter and live records.
    void (*fnMetr)(int16_t m);
    // sStmA must be a number from 1 up, because PollGold turns it into a stream index and a stream
    // bit.
    const char *sSnam, *sMtag, *sStmA;
};

const MtrdGold GoldLinr = {"MtrdLinr", 1769, 44, 0x205, 2,
                           [](int16_t m) {
                               MonrTest::MetrKind(m, ClssLinr, 2, QStringLiteral("Line \"2\""));
                               for (int k = 0; k < 3; ++k)
                                   MetrOnln[m - 1].Iscl[k].RawFmat = int16_t(k == 1 ? 1 : 0);
                               LiveFill(m);
                               OnlnDataRec &d = OnlnData[m - 1];
                               // Past 2^31 - 1 as the module counts: the report shows them negative.
                               d.CurrPuls = int32_t(3000000000u);
                               // As int32_t the two counts become -1294967296 and -1294967306.
                               d.PrevPuls = int32_t(2999999990u);
                               d.ThrmCoef = 0.000321f;
                               d.Ctpl = 0.9987f;
                               d.ErrCode = {1, 2, 3, 4, 5, 6, 7, 8};
                           },
                           " Typed site ", " Line \"2\" ", "3"};
const MtrdGold GoldGass = {"MtrdGass", 1756, 164, 0x204, 5,
                           [](int16_t m) {
                               MonrTest::MetrKind(m, ClssUs, 0, QStringLiteral("Sales gas"));
                               LiveFill(m);
                               // Must follow LiveFill, which writes 0x0081 to the same word. Bits
                               // 0 and 9 are set here.
                               OnlnData[m - 1].AlrmWord = 0x0201;
                               OnlnData[m - 1].RelDens = 0.6f;
                           },
                           "North Terminal", "Sales gas", "1"};

void GoldCheck(const MtrdGold &g, const QString &sText, const QString &sCsv)
{
    // The temporary byte array lives until the whole call ends, so the pointer stays valid inside
    // Golden. An ASSERT there leaves Golden alone, so the CSV is still compared if the text file
    // can't be opened.
    MonrTest::Golden(sText, (QLatin1String(g.sName) + QLatin1String(".txt")).toLatin1().constData());
    MonrTest::Golden(sCsv, (QLatin1String(g.sName) + QLatin1String(".csv")).toLatin1().constData());
}

// What the module serves for a meter whose live values are d, with stream nActv active.
SimMonrRec SimOf(const OnlnDataRec &d, int nActv)
{
    SimMonrRec r;
    // The module counts streams from 0 and keeps one enable bit for each: stream 3 gives index 2
    // and bits 0x0004. An nActv of 0 would make the shift count negative.
    r.ActvIndx = nActv - 1;
    r.StrmBits = uint16_t(1u << (nActv - 1));
    // The bound is the simulator's array, so OnlnDataRec must hold at least as many totals.
    // LiveFill sets the first six; the others go over as they stand.
    for (size_t k = 0; k < r.Acum.size(); ++k)
        r.Acum[k] = {d.Acum[k].Acum, d.Acum[k].Rsdu};
    r.Rate = d.Rate;
    r.Incr = d.Incr;
    for (size_t k = 0; k < 5; ++k)
        r.PinpRaw[k] = uint32_t(d.PinpRaw[k]);
    r.PinpScal = d.PinpScal;
    r.AlrmWord = uint16_t(d.AlrmWord);
    r.ErrCode = d.ErrCode;
    r.InptScan = uint16_t(d.InptScan);
    r.CalcScan = uint16_t(d.CalcScan);
    r.TempBase = d.TempBase;
    r.PresBase = d.PresBase;
    r.MolrMass = d.MolrMass, r.IdelRd = d.IdelRd, r.RefZ = d.RefZ, r.RefDens = d.RefDens, r.RelDens = d.RelDens;
    r.FlowZ = d.FlowZ, r.Fpv = d.Fpv, r.PresExtn = d.PresExtn, r.FlowDens = d.FlowDens, r.Ev = d.Ev;
    r.Yfac = d.Yfac, r.Cd = d.Cd, r.CmpsFctr = d.CmpsFctr, r.TempFctr = d.TempFctr, r.PresFctr = d.PresFctr;
    r.LinrDens = d.LinrDens;
    r.ThrmCoef = d.ThrmCoef, r.Ctpl = d.Ctpl, r.Dens15 = d.Dens15, r.DensCorr = d.DensCorr, r.VaprPres = d.VaprPres;
    r.CplA = d.CplA, r.CplB = d.CplB, r.CplF = d.CplF, r.Ctl = d.Ctl, r.Cpl = d.Cpl, r.Csw = d.Csw;
    // Undoes the signed view of the counts: -1294967296 goes back to the module as 3000000000.
    r.PrevPuls = uint32_t(d.PrevPuls), r.MstrPuls = uint32_t(d.MstrPuls);
    r.StrtPuls = uint32_t(d.StrtPuls), r.CurrPuls = uint32_t(d.CurrPuls);
    r.PulsFreq = d.PulsFreq, r.Kfac = d.Kfac, r.MetrFctr = d.MetrFctr;
    return r;
}

void GoldBuild(const MtrdGold &g)
{
    MonrTest::PjctOf(g.nCode1, g.nCode2, g.nFirm);
    g.fnMetr(g.m);
    const MtrdRptRslt r = MtrdRptBuild(g.m, QLatin1String(g.sSnam), QStringLiteral("Station 7"),
                                       QString::fromUtf8(g.sMtag), QLatin1String(g.sStmA));
    GoldCheck(g, r.Text, r.Csv);
}

// The same reports from a poll of the meter monitor: the module serves the values, the boxes are
// typed, the window keeps the result.
class MtrdRptPoll : public MonrLink {
protected:
    void PollGold(const MtrdGold &g)
    {
        Start(g.nCode1, g.nCode2, g.nFirm);
        // An ASSERT inside Start returns from Start alone, so without this check the test would go
        // on with no working link.
        if (HasFatalFailure())
            return;
        g.fnMetr(g.m);
        // The live record is a scratch copy at this point: filled as for a direct build, then
        // turned into what the module serves.
        SimMonrSet(m_sim, g.m, SimOf(OnlnData[g.m - 1], QByteArray(g.sStmA).toInt()));
        // Cleared so that the report can't show values left by fnMetr; they have to arrive through
        // the poll.
        OnlnData[g.m - 1] = OnlnDataRec{};
        MetrSlct(g.m, false);
        auto *w = qobject_cast<frmMtrd *>(FormOpen(FormName::frmMtrd));
        ASSERT_NE(w, nullptr);
        // GoldLinr types a site name other than the North Terminal that PjctOf puts in the image,
        // so the two sources can be told apart.
        Ctl<QLineEdit>(w, "txtSnam")->setText(QLatin1String(g.sSnam));
        Ctl<QLineEdit>(w, "txtMtag")->setText(QString::fromUtf8(g.sMtag));
        Click(w->Poll()->cmdPoll);
        ASSERT_TRUE(Wait([w] { return !w->Poll()->bPolling; }));
        // Tells a poll that delivered data from one that merely ended.
        ASSERT_EQ(OnlnData[g.m - 1].Vald, -1);
        GoldCheck(g, w->MtrdText(g.m), w->MtrdCsv(g.m));
    }
};
} // namespace

TEST_F(MtrdRptTest, LinearPulseLiquidOn205)
{
    GoldBuild(GoldLinr);
}

TEST_F(MtrdRptTest, UsGasOrificeOn204)
{
    GoldBuild(GoldGass);
}

TEST_F(MtrdRptPoll, LinearPulseLiquidOn205)
{
    PollGold(GoldLinr);
}

TEST_F(MtrdRptPoll, UsGasOrificeOn204)
{
    PollGold(GoldGass);
}

// The value lines between the accumulators and the alarm word follow the meter's kind, product
// group and firmware: the primary input by its kind (none for a linear meter before 2.05), density
// and water content for a liquid, the pulse counts of a linear meter that counts pulses, the
// orifice values of a differential-pressure meter, the thermal expansion coefficient from 2.05
// outside groups 5 and 6, Ctpl from 2.05, the water temperature error for groups 4 and 6.
TEST_F(MtrdRptTest, ValueLinesFollowTheMetersKind)
{
    const QString V = QStringLiteral("Vapo") + VapoSpel() + QStringLiteral("r pressure");
    const QStringList aTP = {"Temperature input", "Temperature", "Pressure input", "Pressure"};
    const QStringList aDens = {"Density input", "Density", "Water content input", "Water content"};
    const QStringList aLiqd1 = {"Density at 60°F", "Corrected density", V, "Ctl", "Cpl A factor", "Cpl B factor",
                                "Cpl F factor", "Cpl"};
    const QStringList aLiqd2 = {V + " error", "Reference density error", "Temperature correction error",
                                "Pressure correction error"};
    const QStringList aGass = {"Molar mass of mixture", "Ideal gas relative density", "Relative density",
                               "Reference density", "Flowing density", "Fpv", "Reference compressibility",
                               "Flowing compressibility", "Composition factor", "Analysis characterization error",
                               "Compressibility calculation error"};
    const QStringList aPuls = {"Pulse count, previous input", "Pulse count, current master",
                               "Pulse count, startup input", "Pulse count, current input"};
    const QStringList aOrfc = {"Pressure extension", "Velocity of approach factor Ev", "Expansion factor Y",
                               "Discharge coefficient Cd", "Orifice characterization error"};
    // The cases cross the conditions with each other. Group 3 on 2.04 has orifice lines but no
    // expansion coefficient or Ctpl; group 5 on 2.05 gains Ctpl but still no coefficient; the
    // linear gas meter has pulse counts and no primary input; the frequency meter of group 4 swaps
    // the counts for an input line and adds the coefficient and the water temperature error.
    const struct {
        int16_t nClss, nGrup;
        int32_t nFirm;
        QStringList aLine;
    } aCase[] = {
        {0, 3, 0x204, aTP + QStringList{"Differential pressure input", "Differential pressure"} + aDens + aOrfc + aLiqd1 +
                          QStringList{"Csw"} + aLiqd2},
        {ClssIntg, 5, 0x205, aTP + QStringList{"Flow rate input", "Flow rate"} + aDens + aLiqd1 +
                                 QStringList{"Ctpl", "Csw"} + aLiqd2},
        {ClssLinr, 0, 0x204, aTP + QStringList{"K-factor", "Meter factor"} + aPuls + QStringList{"Pulse frequency"} + aGass},
        {ClssLinr | ClssIntg, 4, 0x207,
         aTP + QStringList{"Pulse frequency input", "Pulse frequency"} + aDens +
             QStringList{"K-factor", "Meter factor", "Pulse frequency", "Thermal exp'n coef at 60°F"} + aLiqd1 +
             QStringList{"Ctpl", "Csw"} + aLiqd2 + QStringList{"Water temperature error"}},
    };
    for (const auto &c : aCase) {
        SCOPED_TRACE(testing::Message() << "class " << c.nClss << " group " << c.nGrup << " firmware " << c.nFirm);
        PjctOf(1756, 164, c.nFirm);
        // PjctOf reports an unknown module type through an ASSERT that ends just PjctOf, so the
        // loop has to stop itself.
        ASSERT_FALSE(HasFatalFailure());
        MetrKind(1, c.nClss, c.nGrup, QStringLiteral("M1"));
        LiveFill(1);
        const MtrdRptRslt r = MtrdRptBuild(1, QStringLiteral("S"), QStringLiteral("P"), QStringLiteral("M1"),
                                           QStringLiteral("1"));
        QStringList aLabl;
        for (const QString &s : r.Text.split(CRLF)) {
            // Skips the leading tab and takes the 79-column label field, leaving the value behind.
            const QString sLabl = s.mid(1, 79).trimmed();
            // The space before "flow rate (" matters: "Gross flow rate (m3/h)" is skipped, but the
            // primary input "Flow rate (kg/h)" starts its label and is kept.
            if (!s.startsWith(u'\t') || sLabl.contains(" accumulator: ") || sLabl.contains(" flow rate (") ||
                sLabl == u"Tag" || sLabl == u"Active stream")
                continue;
            if (sLabl.startsWith(u"Alarms"))
                break;
            // Cuts the unit off, so "Pressure (kPa)" is compared as "Pressure".
            aLabl << sLabl.section(QStringLiteral(" ("), 0, 0);
        }
        // Compares whole lists, so an extra line or a changed order fails as well as a missing
        // one.
        EXPECT_EQ(aLabl, c.aLine);
    }
}

TEST_F(MtrdRptTest, DisabledMeterGetsTheShortReport)
{
    PjctOf(1756, 161, 0x207);
    MetrKind(3, 0, 0, QStringLiteral("Idle"), false);
    // Gives the meter values that could be shown, so their absence is due to the cleared enable
    // bit.
    LiveFill(3);
    const MtrdRptRslt r = MtrdRptBuild(3, QStringLiteral("S"), QStringLiteral("P"), QStringLiteral("Idle"),
                                       QStringLiteral("1"));
    // The 3 letters of Tag and 76 spaces fill the 79-column label field. Matching the end of the
    // report also proves that no value lines follow the notice.
    EXPECT_TRUE(r.Text.endsWith("    Meter 3:\r\n\tTag" + QString(76, u' ') + "Idle\r\n"
                                "\tThis meter channel is not enabled or used.\r\n"));
    EXPECT_TRUE(r.Csv.endsWith("    Meter 3:\r\n\"    Tag\",Idle\r\n,This meter channel is not enabled or used.\r\n"));
    EXPECT_FALSE(r.Text.contains("Active stream"));
}
