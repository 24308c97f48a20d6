// The printed METER PROVING REPORT against golden files (a recording sink in place of the
// printer): a master-meter prove, a bidirectional prover with an external switch bar, and eight
// runs whose first page overflows; nothing without a prover, the cancelled dialog, a failing job,
// and one print to a PDF file read back as text.
#include "tests/projfile/PrntTestEnv.h"

#include "link/PrvgRead.h"
#include "model/LinkState.h"
#include "model/UnitUtil.h"
#include "proving/PrntPrvg.h"
#include "proving/PrvgLogc.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace {

// Prints the proving report from made-up prove data and compares the result with golden files or
// picks out single lines. Prove fills the global PrvgData, Print runs PrntPrvgRept on it and
// returns the text kept by the recorder that the base fixture supplies. The report function
// chooses the printer and ends its job itself, so the tests don't start one. It returns an empty
// text when it printed, was cancelled or had nothing to print, and an error text when the job
// failed. PrvgData is shared state and is cleared before and after a test.
class PrntPrvg : public PrntTest {
protected:
    // The base set-up must run first, because PjctOf looks up the module type in tables that
    // ApplInit loads. Clearing PrvgData last leaves a state without a prover, which the test of
    // the empty case relies on.
    void SetUp() override
    {
        PrntTest::SetUp();
        PjctOf(1756, 164, 0x207);
        SiteImage.SiteName = QStringLiteral("North Terminal");
        PrvgDataClr();
    }
    // The globals are put back before the base fixture tears down, so no prove or site name
    // reaches the next test.
    void TearDown() override
    {
        PrvgDataClr();
        SiteImage = SiteImageRec{};
        PrntTest::TearDown();
    }

    // A prove: nRuns completed of nRuns, line meter 3 stream 1, values that differ by run.
    static void Prove(int16_t nType, uint32_t nOpts, int nRuns, int16_t nSyst)
    {
        PrvgDataRec &d = PrvgData;
        d.Stat.Flag = 0x0101;
        d.Stat.RunsDone = int16_t(nRuns);
        d.Stat.RunsSlct = int16_t(nRuns);
        d.Acpt.Oprt = QStringLiteral("Shift B");
        d.Acpt.Prod = QStringLiteral("Crude");
        d.Acpt.RprtNmbr = 17;
        d.Acpt.AcptDttmText = QStringLiteral("2010-03-15.13:45:00");
        PrvgMsupRec &l = d.Msup[0];
        l.MetrNmbr = 3;
        l.StrmNmbr = 1;
        l.Opts = 0x0010;
        l.Tag = QStringLiteral("FT-103");
        l.Text25 = QStringLiteral("1000.0");
        l.Clss.PrdGrup = 1;
        l.Clss.UnitSyst = nSyst;
        l.Clss.DnsUnit = nSyst == 1 ? 2 : 0;
        l.Unit.UnitText[8] = nSyst == 1 ? QStringLiteral("bbl/h") : QStringLiteral("m3/h");
        l.Unit.UnitText[9] = nSyst == 1 ? QStringLiteral("bbl") : QStringLiteral("m3");
        l.Dvid = DvidBlok{QStringLiteral("Turbine"), QStringLiteral("Acme Flow"), QStringLiteral("T-200"),
                          QStringLiteral("SN-3301"), QStringLiteral("6 in")};
        PrvgMsupRec &s = d.Msup[1];
        // Only a master meter has a meter number of its own, here 5; the other types leave it 0
        // and carry a prover tag.
        s.MetrNmbr = nType == 4 ? 5 : 0;
        s.StrmNmbr = 2;
        s.Opts = 0x0100;
        s.Tag = nType == 4 ? QStringLiteral("FT-105") : QStringLiteral("PRV-1");
        s.Text25 = QStringLiteral("500.0");
        s.Clss = l.Clss;
        s.Dvid = DvidBlok{QStringLiteral("Ball"), QStringLiteral("Prover Works"), QStringLiteral("BP-12"),
                          QStringLiteral("P-77"), QStringLiteral("Steel")};
        PrvgPcfgRec &c = d.Pcfg;
        c.Type = nType;
        c.Opts = nOpts;
        c.UnitSyst = nSyst;
        c.DnsUnit = l.Clss.DnsUnit;
        c.RunsTotl = int16_t(nRuns);
        c.Pass = 2;
        // Volumes take the text of the line meter's unit 9, bbl or m3, so this must follow the
        // assignment of the unit texts above.
        c.SizeText = l.Unit.UnitText[9];
        c.IntpRato = nType == 2 ? 1000.0f : 1.0f;
        c.TubeCoef = 0.0000167f;
        c.SbarCoef = 0.0000012f;
        c.BaseVlum = 1.25f;
        c.InsdDiam = 254.5f;
        c.WallThck = 9.25f;
        c.ElstModl = 206800000.0f;
        d.Glbl.MfChng = 0.00125f;
        d.Glbl.MfChngFrac = 0.00125f;
        d.Glbl.Rptb = 0.00042f;
        // Entry 0 is the average column and entries 1 to nRuns are the runs, hence the inclusive
        // end. The average is not computed from the runs: it simply gets the values for f = 0, so
        // a printed average shows that entry 0 was read.
        for (int r = 0; r <= nRuns; ++r) {
            PrvgRunRec &run = d.Run[size_t(r)];
            // Adding the run number makes the readings differ from run to run, so a value printed
            // in the wrong column shows up.
            const float f = float(r);
            run.Rdng[PrvgRdngMetrTemp] = 15.5f + f;
            run.Rdng[PrvgRdngPrvrTemp] = 15.75f + f;
            run.Rdng[PrvgRdngSbarTemp] = 14.5f + f;
            run.Rdng[PrvgRdngMetrPres] = 350.0f + f;
            run.Rdng[PrvgRdngPrvrPres] = 345.5f + f;
            run.Rdng[PrvgRdngMetrDens] = 850.25f + f;
            run.Rdng[PrvgRdngPrvrDens] = 850.5f + f;
            run.Puls = {12345.625f + f, 6172.5f + f, 6173.125f + f};
            auto &v = run.Calc;
            v[PrvgCalcCtsPrvr] = 1.00012f;
            v[PrvgCalcCpsPrvr] = 1.00034f;
            v[PrvgCalcCtlPrvr] = 0.99875f;
            v[PrvgCalcCplPrvr] = 1.00211f;
            v[PrvgCalcMmtrIntp] = 1.0003f;
            v[PrvgCalcMmtrStat] = 1.0001f;
            v[PrvgCalcDensRefr] = 855.123f + f;
            v[PrvgCalcPrvrGsv] = 1.251234f + 0.001f * f;
            v[PrvgCalcCtlMetr] = 0.99866f;
            v[PrvgCalcCplMetr] = 1.00199f;
            v[PrvgCalcMetrIsv] = 1.250987f + 0.001f * f;
            v[PrvgCalcMetrStat] = 1.0002f;
            v[PrvgCalcMetrMfac] = 1.0002f;
            v[PrvgCalcNewMfac] = 1.00021f + 0.00001f * f;
        }
    }
    QString Print()
    {
        // A failed expectation does not stop the test, so the recorder pointer is still checked
        // for the case that no sink was created.
        EXPECT_TRUE(PrntPrvgRept().isEmpty());
        return m_pRec ? m_pRec->Text() : QString();
    }
};

TEST_F(PrntPrvg, MasterMeterPerRunTwoRunsSi)
{
    // A master meter with two runs, calculated per run, in SI units. Its own section takes the
    // place of the prover section, so the two headings must not appear together.
    Prove(4, 0x100, 2, 0);
    const QString s = Print();
    EXPECT_EQ(m_pRec->Page(), 2);
    EXPECT_TRUE(s.contains(QStringLiteral("LINE METER DATA")));
    EXPECT_TRUE(s.contains(QStringLiteral("MASTER METER DATA")));
    EXPECT_FALSE(s.contains(QStringLiteral("PROVER DATA")));
    Golden(s, "PrvgMstrSi.txt");
}

TEST_F(PrntPrvg, BidirectionalSwitchBarAverageMethodThreeRunsUs)
{
    // Three runs in US units. Option 0x40 without 0x100 gives the switch bar together with the
    // average method.
    Prove(2, 0x40, 3, 1);
    const QString s = Print();
    EXPECT_TRUE(s.contains(QStringLiteral("Square expansion coef")));
    Golden(s, "PrvgBidiUs.txt");
}

// Eight runs do not fit page 1: it ends with its footer before a line would reach it, and the
// report goes on under the same header; the page numbers count on.
TEST_F(PrntPrvg, EightRunsBreakPageOneBeforeTheFooter)
{
    Prove(1, 0x100, 8, 0);
    const QString s = Print();
    EXPECT_EQ(m_pRec->Page(), 3);
    for (int p = 1; p <= 3; ++p) {
        const auto aLine = m_pRec->PageLines(p);
        // front and back below need at least one line on the page.
        ASSERT_FALSE(aLine.empty());
        EXPECT_TRUE(aLine.front().Text.contains(QStringLiteral("METER PROVING REPORT"))) << p;
        EXPECT_TRUE(aLine.back().Text.endsWith(QStringLiteral("Page %1").arg(p))) << p;
        for (const PrntRecLine &l : aLine)
            if (l.Y < PrntBotmTwip) {
                EXPECT_LE(l.Y + PrntLineTwip, PrntBotmTwip) << p << " " << l.Text.toStdString();
            }
    }
    Golden(s, "PrvgUni8.txt");

    // The pulse section's cells, laid out by hand: a 3-wide run cell (" 1 ", "Avg"), five blanks
    // and a 15-wide right-justified count, the 23 characters centred in 102 columns (40 blanks
    // before them) behind the 4-blank indent.
    const QString sLead(4 + 40, QLatin1Char(' '));
    // The bar before and the line break after the cells pin the whole line. The counts are rounded
    // to whole pulses: run 1 holds 12345.625 + 1 = 12346.625 and prints 12347, run 8 holds
    // 12353.625 and prints 12354, and the average entry holds 12345.625 and prints 12346.
    for (const QString &sCells : {QStringLiteral("Run         Pulse count"), QStringLiteral("---     ---------------"),
                                  QStringLiteral(" 1                12347"), QStringLiteral(" 8                12354"),
                                  QStringLiteral("Avg               12346")})
        EXPECT_TRUE(s.contains(QLatin1Char('|') + sLead + sCells + QLatin1Char('\n'))) << sCells.toStdString();
}

TEST_F(PrntPrvg, NothingWithoutAProverCancelAndFailure)
{
    // Must come before Prove, while the data is still cleared. No dialog is opened and no message
    // shown when there is no prover.
    EXPECT_TRUE(PrntPrvgRept().isEmpty());
    EXPECT_EQ(m_nDlg, 0);
    EXPECT_TRUE(m_vMsg.empty());

    Prove(1, 0, 1, 0);
    m_bCncl = true;
    // Cancelling is not an error of the report: the user has already been told by the message box,
    // so the returned text is empty.
    EXPECT_TRUE(PrntPrvgRept().isEmpty());
    ASSERT_EQ(m_vMsg.size(), 1u);
    EXPECT_EQ(m_vMsg[0].sPrompt, "No printer selected.");

    m_bCncl = false;
    // Set before the report runs, because the hook passes it to the new recorder. The twentieth
    // step falls inside the report, so the job has already begun when it fails.
    m_nFailAt = 20;
    EXPECT_EQ(PrntPrvgRept(), "The report could not be printed.");
    ASSERT_NE(m_pRec, nullptr);
    EXPECT_TRUE(m_pRec->Killed);
    EXPECT_FALSE(m_pRec->Ended);
    // The busy count must return to zero on the failing path as well.
    EXPECT_EQ(BusyCnt, 0);
}

TEST_F(PrntPrvg, PdfFileReadsBackTitleAndFooter)
{
    const QString sTool = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (sTool.isEmpty())
        GTEST_SKIP() << "pdftotext is not installed";
    QTemporaryDir dir;
    const QString sPdf = dir.filePath(QStringLiteral("prove.pdf"));
    // Replaces the recording hook by one that writes a PDF without a dialog. No recorder exists in
    // this test, so the result is read from the file; the base fixture removes the hook
    // afterwards.
    PrntSinkHookSet([sPdf] { return PrntSinkPdf(sPdf); });
    Prove(2, 0x40, 2, 0);
    EXPECT_TRUE(PrntPrvgRept().isEmpty());
    QProcess p;
    // The final "-" sends the text to standard output, where the test reads it.
    p.start(sTool, {QStringLiteral("-layout"), sPdf, QStringLiteral("-")});
    ASSERT_TRUE(p.waitForFinished(20000));
    const QString s = QString::fromUtf8(p.readAllStandardOutput());
    EXPECT_TRUE(s.contains(QStringLiteral("METER PROVING REPORT"))) << s.left(400).toStdString();
    EXPECT_TRUE(s.contains(QStringLiteral("Page 2")));
    EXPECT_TRUE(s.contains(PrntMakr.Web));
}

} // namespace
