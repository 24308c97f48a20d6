// The meter, prover and remapping pages of the configuration report, and a whole report of sixteen
// meters.
#include "project/PjctOper.h"
#include "tests/projfile/PrntTestEnv.h"

#include "dict/DictMetr.h"
#include "model/MetrClss.h"
#include "model/RkivTabl.h"
#include "model/RmapTabl.h"
#include "projfile/PrntCnfg.h"
#include "tests/support/PjctFull.h"

namespace {

// Returns the first match only, with its indent still on, or an empty string when there is none.
// Where several rows begin alike, sStart must be long enough to tell them apart.
QString Line(const PrntSinkRec &r, const QString &sStart)
{
    for (const PrntRecLine &l : r.Lines)
        if (l.Text.trimmed().startsWith(sStart))
            return l.Text;
    return QString();
}

bool Has(const PrntSinkRec &r, const QString &sStart)
{
    return !Line(r, sStart).isEmpty();
}

} // namespace

class PrntMetrTest : public PrntTest {
protected:
    // Prints the pages of meter m alone.
    PrntSinkRec &Metr(int m)
    {
        // Meters count from 1 here and from 0 in MetrCnfg, so Metr(1) prints MetrCnfg[0].
        PrntSinkRec &r = JobStart();
        PrntMetr(m);
        JobText();
        return r;
    }
};

TEST_F(PrntMetrTest, GasOrificeMeterAllPages)
{
    PjctOf(1756, 164, 0x207);
    MetrCnfg[0].Tag = QStringLiteral("FT-101");
    MetrCnfg[0].Dvid = DvidBlok{QStringLiteral("Orifice"), QStringLiteral("Fluxworks"), QStringLiteral("OR-4"),
                                QStringLiteral("A1234"), QStringLiteral("4 in")};
    MetrCnfg[0].OrfcDiam = 50.8f;
    MetrCnfg[0].TubeDiam = 101.6f;
    // Only the second stream gets options, bits 7 and 15, so its column must differ from the other
    // streams' columns.
    MetrCnfg[0].Strm[1].Opts = 0x8080;
    PrntSinkRec &r = Metr(1);
    // Main, options, analysis and the two archive pages.
    EXPECT_EQ(r.Page(), 5);
    Golden(r.Text(), "MetrGasOrfc.txt");
    EXPECT_TRUE(Has(r, QStringLiteral("Differential Pressure (kPa)")));
    // Rows that belong to pulse meters, to factor curves and to PLC addresses must be absent, not
    // just empty.
    EXPECT_FALSE(Has(r, QStringLiteral("K-factor characteristics:")));
    EXPECT_FALSE(Has(r, QStringLiteral("Meter/K-factor curve:")));
    EXPECT_FALSE(Has(r, QStringLiteral("Direct access to PLC:")));
}

TEST_F(PrntMetrTest, LiquidLinearMeterWithItsCurve)
{
    PjctOf(3100, 164, 0x207); // Quantum: PLC image addresses
    MetrClssSet(2, 0x01, 2); // linear, counting pulses, crude oils
    MetrCnfgRec &metr = MetrCnfg[1];
    metr.PlcAddr = {400001, 400101, 400201, 400301, 400401};
    const float rate[5] = {100, 200, 300, 400, 500};
    const float fctr[5] = {1.0012f, 1.0008f, 1.0005f, 1.0003f, 1.0001f};
    // A curve point takes the factor first and the flow rate second, so point 0 is 1.0012 at 100
    // and point 4 is 1.0001 at 500.
    for (int p = 0; p < 5; ++p)
        metr.Strm[0].Crvg[size_t(p)] = CrvgPoin{fctr[p], rate[p]};
    metr.Strm[0].Opts = 0x8100; // interpolate K-factor: the curve column reads "K-factor"
    metr.Strm[0].DfltKfac = 1.0025f;
    PrntSinkRec &r = Metr(2);
    // No analysis page for a liquid meter.
    EXPECT_EQ(r.Page(), 4);
    Golden(r.Text(), "MetrLiqdLinr.txt");
    EXPECT_TRUE(Line(r, QStringLiteral("Meter/K-factor")).contains(QStringLiteral("1.0025(MF)")));
}

TEST_F(PrntMetrTest, HighPrecisionAnalyses)
{
    PjctOf(1756, 164, 0x207);
    MetrCnfgRec &metr = MetrCnfg[0];
    // 0x1B is bits 0, 1, 3 and 4, the same numbers that index MolFlot below. Bit 2, carbon
    // dioxide, is left out, which is why its row shows dashes.
    metr.CmptSlct = 0x1B; // methane, nitrogen, ethane, propane
    metr.NormTolr = 25;
    // The first slot gets the value for high precision and the second the value for low.
    metr.SlotPrcs = {2, 1, 0, 0};
    // Streams 1 to 4 use slots 1, 2, 1, 2, so the columns alternate between seven decimals and
    // four.
    metr.StrmSlot = {1, 2, 1, 2};
    // Both slots hold the same fractions, so any difference in print comes from the precision
    // alone. The four add up to 1: 0.9012345 + 0.0123456 + 0.05 + 0.0364199.
    for (int k = 0; k < 2; ++k) {
        metr.Anlz[size_t(k)].MolFlot[0] = 0.9012345f;
        metr.Anlz[size_t(k)].MolFlot[1] = 0.0123456f;
        metr.Anlz[size_t(k)].MolFlot[3] = 0.05f;
        metr.Anlz[size_t(k)].MolFlot[4] = 0.0364199f;
    }
    PrntSinkRec &r = JobStart();
    PrntMetr(1);
    JobText();
    // Page 3, the analysis, is copied into a recorder of its own as page 1, so the golden file
    // does not change when the meter's other pages do.
    std::vector<PrntRecLine> page = r.PageLines(3);
    PrntSinkRec one;
    for (const PrntRecLine &l : page)
        one.Lines.push_back(PrntRecLine{1, l.Y, l.Text});
    Golden(one.Text(), "MetrAnlzHigh.txt");
    // Slot 1 in high precision, slot 2 in low: the same fraction two ways.
    const QString s = Line(r, QStringLiteral("C1   methane"));
    EXPECT_TRUE(s.contains(QStringLiteral("0.9012345 0.9012    0.9012345 0.9012")));
    EXPECT_TRUE(Line(r, QStringLiteral("CO2  carbon dioxide")).contains(QStringLiteral("-         -         -         -")));
    // The tolerance is held in units of 0.0001, so 25 prints as 0.0025.
    EXPECT_TRUE(Line(r, QStringLiteral("Analysis normalization")).endsWith(QStringLiteral("0.0025")));
}

TEST_F(PrntMetrTest, NoComponentsSelected)
{
    PjctOf(1756, 161, 0x207); // one stream
    PrntSinkRec &r = Metr(1);
    EXPECT_TRUE(Has(r, QStringLiteral("** No components selected **")));
    // The row itself is still printed, with nothing after the colon.
    EXPECT_EQ(Line(r, QStringLiteral("Selected components:")).trimmed(), QStringLiteral("Selected components:"));
}

TEST_F(PrntMetrTest, FirmwareGatesOnTheMeterPages)
{
    struct Case { int16_t nCode1, nCode2; int32_t nVrsn; int nPage; bool bPrim, bIso, bEngy, bDvid; };
    // The rows test single firmware levels, not every step between. Primary input and energy, for
    // example, are shown to be absent at 2.00 and present at 2.03.
    const Case cases[] = {
        {1756, 164, 0x200, 3, false, false, false, false},
        {1756, 164, 0x203, 5, true, false, true, false},
        {1756, 164, 0x204, 5, true, true, true, false},
        {1756, 164, 0x207, 5, true, true, true, true},
    };
    for (const Case &c : cases) {
        PjctOf(c.nCode1, c.nCode2, c.nVrsn);
        PrntSinkRec &r = Metr(1);
        EXPECT_EQ(r.Page(), c.nPage) << c.nVrsn; // archive pages from 2.01
        // The two blanks at the end mark the end of the label, so a longer label that begins with
        // the same words does not match.
        EXPECT_EQ(Has(r, QStringLiteral("Primary input  ")), c.bPrim) << c.nVrsn;
        // Below 2.01 the meter type row ends with the orifice wording; from 2.01 on it must not.
        EXPECT_EQ(Line(r, QStringLiteral("Meter type")).endsWith(QStringLiteral("Differential (orifice)")),
                  c.nVrsn < 0x201);
        EXPECT_EQ(Line(r, PrntBitn(5)).contains(QStringLiteral("ISO 5167")), c.bIso) << c.nVrsn;
        EXPECT_EQ(Has(r, QStringLiteral("Energy, Flow Rate")), c.bEngy) << c.nVrsn;
        EXPECT_EQ(Has(r, QStringLiteral("Meter device identification")), c.bDvid) << c.nVrsn;
    }
}

TEST_F(PrntMetrTest, LinearMeterPulseFrequencyRowFrom205)
{
    // The two versions stand on either side of the limit, so the row has to appear exactly with
    // 2.05.
    for (int32_t v : {0x204, 0x205}) {
        PjctOf(1756, 164, v);
        MetrClssSet(1, 0x01, 3);
        PrntSinkRec &r = Metr(1);
        EXPECT_EQ(Has(r, QStringLiteral("Pulse Frequency (Hz)")), v >= 0x205) << v;
        EXPECT_TRUE(Has(r, QStringLiteral("Pulse input rollover")));
        EXPECT_FALSE(Has(r, QStringLiteral("Flow rate period")));
    }
}

// Labels that follow the meter's kind and units, with the value beside them; a kind prints only its own.
TEST_F(PrntMetrTest, RowLabelsFollowTheMetersKindAndUnits)
{
    // nWord and nGrup choose the meter's class and nCalc its calculation options. sLine is the
    // label that must be printed and sNot one that belongs to another kind of meter.
    struct Case {
        int16_t nWord, nGrup;
        int32_t nCalc;
        const char *sLine, *sNot;
    };
    const Case aCase[] = {
        {0x12, 0, 0, "Flow rate alarm threshold (lb/h)", "Differential pressure alarm threshold"},
        {0x00, 0, 0x10, "V-cone/Wedge discharge coefficient", "Flow rate alarm threshold"},
        {0x02, 0, 0, "Differential pressure alarm threshold (hw)", "V-cone/Wedge discharge coefficient"},
        {0x13, 0, 0, "Frequency alarm threshold (Hz)", "Pulse input rollover"},
        {0x00, 8, 0, "Precalculated Alpha", "Water density at"},
        {0x02, 6, 0, "Water density at 60°F (kg/m3)", "Precalculated Alpha"},
    };
    for (const Case &k : aCase) {
        SCOPED_TRACE(k.sLine);
        PjctOf(1756, 164, 0x207);
        MetrClssSet(1, k.nWord, k.nGrup);
        MetrCnfgRec &metr = MetrCnfg[0];
        metr.CalcOpts = k.nCalc;
        // All four values are set in every case and all differ, so a row that prints the wrong
        // field is caught by its number.
        metr.AlrmThrs = 12.5f;
        metr.VconCoef = 0.75f;
        metr.Strm[0].Alfa = 0.000414f;
        metr.Strm[0].WtrDens = 999.5f;
        PrntSinkRec &r = Metr(1);
        // The labels are read as UTF-8 because one of them holds a degree sign.
        const QString sLabl = QString::fromUtf8(k.sLine);
        const QString sLine = Line(r, sLabl).trimmed();
        // The blank after the label makes sure that the whole label was matched, units included,
        // and not just the start of a longer one.
        ASSERT_TRUE(sLine.startsWith(sLabl + QLatin1Char(' '))) << sLine.toStdString();
        // The first column: the value, or stream 1's.
        const QString sValu = sLine.mid(sLabl.size()).trimmed().section(QLatin1Char(' '), 0, 0);
        // The order of the tests matters: the V-cone case has group 0 like the threshold cases, so
        // it must be told apart by its option first.
        const float nValu = k.nCalc ? metr.VconCoef
                          : k.nGrup == 8 ? metr.Strm[0].Alfa
                          : k.nGrup == 6 ? metr.Strm[0].WtrDens
                                         : metr.AlrmThrs;
        // The expected value goes through PrntNmbr as well, so this checks which field is printed
        // and not how numbers are formatted.
        EXPECT_EQ(sValu, PrntNmbr(nValu));
        EXPECT_FALSE(Has(r, QString::fromUtf8(k.sNot)));
    }
}

TEST_F(PrntMetrTest, ArchiveLayoutRows)
{
    PjctOf(1756, 164, 0x207);
    MetrCnfgRec &metr = MetrCnfg[0];
    const int32_t nMask = metr.Clss.AplcMask;
    // From the installed dictionary: a two-register item of this meter, and a register that exists
    // only for other meter classes.
    int nTwo = -1, nOthr = -1;
    // Dictionary entries count from 1 up to and including DictCnt. The search stops as soon as
    // both registers are found.
    for (int n = 1; n <= DictCnt && (nTwo < 0 || nOthr < 0); ++n) {
        const int32_t a = DictList[size_t(n)].Reg;
        if (a < 0 || a > 1999)
            continue;
        // e1 is found without regard to the meter's class, e2 with this meter's mask; 0 means that
        // there is no entry.
        const int16_t e1 = DictFind(a, true, 0), e2 = DictFind(a, false, nMask);
        // Both lookups must give the same entry, because the expected text below takes its
        // description from the class-free lookup while the report prints for this meter.
        if (nTwo < 0 && e2 != 0 && e1 == e2 && (DictList[size_t(e1)].FlagA & DictFlagATwoReg))
            nTwo = a;
        if (nOthr < 0 && e1 != 0 && e2 == 0)
            nOthr = a;
    }
    ASSERT_GE(nTwo, 0);
    ASSERT_GE(nOthr, 0);

    RkivCnfg &rk = metr.Rkiv[0];
    rk.RcrdType = 2; // 20 words, header of 6
    // -1 marks a word as unassigned, and the report shows it as <available>.
    rk.Word.fill(-1);
    rk.Word[0] = 0;
    // A two-register item placed in word 12 also takes word 13. Row 12 then carries a plus sign
    // and row 13 is not printed at all.
    rk.Word[12] = int16_t(nTwo);
    rk.Word[14] = int16_t(nOthr);
    metr.Rkiv[1].RcrdType = 1; // 10 words, header of 2
    PrntSinkRec &r = Metr(1);
    const auto daily = r.PageLines(4), hourly = r.PageLines(5);
    // Looks only at lines with exactly 12 blanks before sStart and returns them without that
    // indent, so that the expected strings can start at the word number.
    const auto find = [](const std::vector<PrntRecLine> &v, const QString &sStart) {
        for (const PrntRecLine &l : v)
            if (l.Text.startsWith(QStringLiteral("            ") + sStart))
                return l.Text.mid(12);
        return QString();
    };
    EXPECT_EQ(find(daily, QStringLiteral("12+  ")),
              QStringLiteral("12+  %1+  ").arg(nTwo, 4) + DictList[size_t(DictFind(nTwo, true, 0))].Desc);
    EXPECT_EQ(find(daily, QStringLiteral("13")), QString());
    EXPECT_EQ(find(daily, QStringLiteral("14")), QStringLiteral("14   %1   <!unidentified!>").arg(nOthr, 4));
    EXPECT_EQ(find(daily, QStringLiteral("15")), QStringLiteral("15          <available>"));
    // The header of 6 fills words 0 to 5, so word 6 is the first that can be free.
    EXPECT_EQ(find(daily, QStringLiteral("06")), QStringLiteral("06          <available>"));
    EXPECT_TRUE(Line(r, QStringLiteral("Archive period accumulator select")).endsWith(QStringLiteral("[none]")));
    // Record type 1: only the closing timestamp is fixed.
    EXPECT_EQ(find(hourly, QStringLiteral("00")), QStringLiteral("00+         Closing timestamp"));
    // The header of 2 fills words 0 and 1, and the record ends at word 9. A blank after the number
    // shows that the word stands alone, without a plus sign.
    EXPECT_EQ(find(hourly, QStringLiteral("02")).left(3), QStringLiteral("02 "));
    EXPECT_EQ(find(hourly, QStringLiteral("09")).left(3), QStringLiteral("09 "));
    int nCnfg = 0;
    for (const PrntRecLine &l : hourly)
        nCnfg += l.Text.contains(QStringLiteral("-- Configurable --"));
    EXPECT_EQ(nCnfg, 1);

    metr.Rkiv[1].RcrdType = 0;
    PrntSinkRec &r2 = Metr(1);
    EXPECT_TRUE(Has(r2, QStringLiteral("** No archive file configured **")));
}

TEST_F(PrntMetrTest, EveryKindOfProver)
{
    PjctOf(3100, 164, 0x207);
    // The first entry is empty so that the prover type, 1 to 4, can index the table directly.
    const char *const golden[] = {"", "PrvrUni.txt", "PrvrBidi.txt", "PrvrCmpt.txt", "PrvrMstr.txt"};
    for (int16_t t = 1; t <= 4; ++t) {
        // The defaults come first in every pass; setting them later would wipe out the type and
        // options, and without them one prover's settings would carry over to the next.
        PrvrDflt();
        PrvrCnfg.Type = t;
        PrvrCnfg.Tag = QStringLiteral("PV-1");
        PrvrCnfg.MstrMetr = 3;
        PrvrCnfg.SizeText = QStringLiteral("bbl");
        // Every option that adds lines: dual transmitters, both densities, switch bar; the
        // bidirectional one is double-walled as well.
        PrvrCnfg.Opts = t == 2 ? 0x016F : 0x014F;
        PrntSinkRec &r = JobStart();
        PrntPrvr();
        JobText();
        Golden(r.Text(), golden[t]);
        // With every option the page fills and carries on on a second sheet, footers on both.
        EXPECT_EQ(r.Page(), t == 4 ? 1 : 2) << t;
        for (int p = 1; p <= r.Page(); ++p)
            EXPECT_TRUE(r.PageLines(p).back().Text.endsWith(QStringLiteral("Page %1").arg(p)));
        // Rows for one kind of prover must appear for that type and no other: type 4 is the master
        // meter and type 3 the compact prover.
        EXPECT_EQ(Has(r, QStringLiteral("Master meter number")), t == 4);
        EXPECT_EQ(Has(r, QStringLiteral("Prover device identification")), t != 4);
        EXPECT_EQ(Has(r, QStringLiteral("Input format: master meter pulse count")), t == 4);
        EXPECT_EQ(Has(r, QStringLiteral("Maximum passes per run")), t == 3);
        EXPECT_EQ(Has(r, QStringLiteral("Density (")), t != 4) << t;
        EXPECT_EQ(Has(r, QStringLiteral("Flow tube inside diameter")), t != 2 && t != 4) << t;
    }
}

TEST_F(PrntMetrTest, NoProverDefined)
{
    PjctOf(1756, 164, 0x207);
    PrvrCnfg.Type = 0;
    PrntSinkRec &r = JobStart();
    PrntPrvr();
    JobText();
    // The 12 lines are six above the heading, the heading at 6, the message at 8 and a footer of
    // three from 9 on, which starts exactly at PrntBotmTwip.
    ASSERT_EQ(r.Lines.size(), 12u);
    EXPECT_EQ(r.Lines[6].Text, QStringLiteral("    PROVER CONFIGURATION"));
    EXPECT_EQ(r.Lines[8].Text, QStringLiteral("        No prover defined."));
    EXPECT_EQ(r.Lines[9].Y, PrntBotmTwip);
}

TEST_F(PrntMetrTest, RemapLines)
{
    PjctOf(1756, 164, 0x207);
    RmapCler();
    struct Case { int nAddr; RmapEntr e; const char *pWant; };
    const QString s80(80, QLatin1Char('d'));
    // Virtual addresses from 10000 up are input registers counted from 0 again, so 10100 prints as
    // "I  100" while 9999 is still "H 9999". W and - tell whether a holding register may be
    // written. Both input targets and entries with address 0 leave that column blank, and the
    // latter print only their note.
    const Case cases[] = {
        {9999, RmapEntr{1234, false, true, QStringLiteral("held")}, "H 9999   H  1234    W     held"},
        {10100, RmapEntr{30001, true, false, QString()}, "I  100   I 30001          "},
        {150, RmapEntr{8000, false, false, QStringLiteral("read only")}, "H  150   H  8000    -     read only"},
        {151, RmapEntr{0, false, false, QStringLiteral("note alone")}, "H  151                    note alone"},
    };
    for (const Case &c : cases) {
        RmapSet(c.nAddr, c.e);
        EXPECT_EQ(PrntRmapLine(c.nAddr), QStringLiteral("    ") + QLatin1String(c.pWant)) << c.nAddr;
    }
    RmapSet(152, RmapEntr{1, false, false, s80});
    // The line is 4 blanks of indent, 26 columns of addresses and marks, and at most 72 characters
    // of description, so 8 of the 80 are cut off.
    EXPECT_EQ(PrntRmapLine(152).size(), 4 + 26 + 72);
    EXPECT_TRUE(PrntRmapLine(152).endsWith(s80.left(72)));
}

TEST_F(PrntMetrTest, RemapSpansPagesOf64Lines)
{
    PjctOf(1756, 164, 0x207);
    RmapCler();
    {
        PrntSinkRec &r = JobStart();
        PrntRmap();
        JobText();
        EXPECT_EQ(r.Page(), 1);
        EXPECT_TRUE(Has(r, QStringLiteral("** No addresses remapped **")));
        EXPECT_TRUE(Has(r, QStringLiteral("Virtual  Primary  Write   Description")));
    }
    // The 130 entries lie at addresses 100, 107 and so on up to 1003. With the one at 19999 that
    // makes 131 printed lines: 64 + 64 + 3 on three pages.
    for (int i = 0; i < 130; ++i)
        RmapSet(100 + 7 * i, RmapEntr{8000 + i, i % 3 == 0, i % 2 == 0, QStringLiteral("Entry %1").arg(i)});
    RmapSet(19999, RmapEntr{0, false, false, QStringLiteral("   last, a description alone")});
    RmapSet(19998, RmapEntr{0, false, false, QStringLiteral("   ")}); // blanks only: not printed
    PrntSinkRec &r = JobStart();
    PrntRmap();
    JobText();
    Golden(r.Text(), "Rmap3Page.txt");
    ASSERT_EQ(r.Page(), 3);
    for (int p = 1; p <= 3; ++p) {
        int nBody = 0, nFoot = 0;
        for (const PrntRecLine &l : r.PageLines(p)) {
            // Counts the remap rows by their indent and register letter, which leaves out headings
            // and footers.
            nBody += l.Text.startsWith(QStringLiteral("        H ")) || l.Text.startsWith(QStringLiteral("        I "));
            nFoot += l.Y >= PrntBotmTwip;
        }
        EXPECT_EQ(nBody, p < 3 ? 64 : 3) << p;
        EXPECT_EQ(nFoot, 3) << p;
    }
}

TEST_F(PrntMetrTest, SixteenMetersPrintWithPageBreaksNeverIntoTheFooter)
{
    PjctOf(3100, 164, 0x207);
    // Every class the meter pages know, the longest first.
    const std::pair<int16_t, int16_t> classes[] = {{0x01, 4}, {0x11, 8}, {0x00, 0}, {0x10, 0},
                                                   {0x03, 6}, {0x05, 2}, {0x09, 1}, {0x12, 0}};
    // Eight classes are dealt out over sixteen meters, so each comes up twice: meter 9 has the
    // same class as meter 1.
    for (int m = 1; m <= 16; ++m) {
        MetrClssSet(m, classes[(m - 1) % 8].first, classes[(m - 1) % 8].second);
        // The bit is added with |= so that the options that came with the class stay.
        MetrCnfg[m - 1].CalcOpts |= 0x10; // V-cone: the longest differential page
    }
    PrvrCnfg.Type = 3;
    PrvrCnfg.Opts = 0x4F;
    // 70 entries are more than the 64 lines of one page, so the remapping needs a second sheet.
    for (int i = 0; i < 70; ++i)
        RmapSet(200 + i, RmapEntr{40000 + i, false, true, QStringLiteral("Tag %1").arg(i)});
    PrntCnfgRun(PrntMaskAll);
    ASSERT_NE(m_pRec, nullptr);
    PrntSinkRec &r = *m_pRec;
    EXPECT_TRUE(r.Ended);
    // Cover, site, 16 meters of four or five pages, prover, two remap pages.
    EXPECT_GE(r.Page(), 2 + 16 * 4 + 1 + 2);
    // The loop starts at page 2 because the cover has its own starting height and no footer.
    for (int p = 2; p <= r.Page(); ++p) {
        const auto lines = r.PageLines(p);
        ASSERT_FALSE(lines.empty()) << p;
        EXPECT_EQ(lines.front().Y, PrntTopTwip) << p;
        int nFoot = 0;
        for (const PrntRecLine &l : lines) {
            // Y is a line's top edge, so a body line must also have its full height, PrntLineTwip,
            // above the footer.
            if (l.Y >= PrntBotmTwip)
                ++nFoot;
            else
                EXPECT_LE(l.Y + PrntLineTwip, PrntBotmTwip) << "page " << p << ": " << l.Text.toStdString();
        }
        EXPECT_EQ(nFoot, 3) << p;
        // The last footer line holds the page number, which has to match the sheet even across
        // sections.
        EXPECT_EQ(lines.back().Text.trimmed(), QStringLiteral("Page %1").arg(p));
    }
}

TEST_F(PrntMetrTest, VapourSpelledForTheUsersLanguage)
{
    PjctOf(1756, 164, 0x207);
    MetrClssSet(1, 0x00, 3);
    for (bool bUs : {true, false}) {
        Appl.UsEnglish = bUs;
        PrntSinkRec &r = Metr(1);
        const QString v = bUs ? QStringLiteral("Vapor") : QStringLiteral("Vapour");
        // Only the spelling follows the language setting; the unit stays kPag in both passes.
        EXPECT_TRUE(Has(r, QStringLiteral("Default ") + v + QStringLiteral(" pressure (kPag)"))) << bUs;
        EXPECT_TRUE(Line(r, PrntBitn(12)).contains(v + QStringLiteral(" pressure via TP-15"))) << bUs;
    }
}
