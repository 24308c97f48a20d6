// The reader over damaged files: the values it keeps, replaces and logs, with the log's exact text.
#include "project/PjctOper.h"
#include "tests/projfile/CnfgTestEnv.h"

#include "dict/DictMetr.h"
#include "forms/frmTrak.h"
#include "model/RmapTabl.h"

namespace {
// Feeds damaged, incomplete or unusual project files to the reader and checks both the global
// records it fills and the log beside the script. A test takes a fixture or an inline fragment
// through ReadBytes, which writes it to the scratch folder and reads it with a fresh CnfgRdr;
// SiteCnfg, MetrCnfg, PrvrCnfg and the remap table then hold the outcome. The asserts on the read
// result come first, because the later checks mean nothing if the read ended otherwise. Where
// whole logs are compared, the order of the entries counts as much as their text.
class CnfgReader : public CnfgTest {
protected:
    // Reads under the name "t", which is also the default of Log(), so the log checked afterwards
    // belongs to this read. Pass false for bWhole when missing sections are part of the test;
    // otherwise Whole adds them first and the log never mentions them.
    int16_t ReadFixture(const char *pName, bool bWhole = true)
    {
        return ReadBytes(FileBytes(QStringLiteral(QMX_FIXTURES "/") + QLatin1String(pName)), QStringLiteral("t"), bWhole);
    }
    // Ends the last line with CR LF too, so comparing the result with Log() also fails on an extra
    // or unfinished entry at the end.
    static QString Lines(std::initializer_list<const char *> l)
    {
        QString s;
        for (const char *p : l)
            s += QString::fromUtf8(p) + CRLF;
        return s;
    }
};
} // namespace

TEST_F(CnfgReader, SiteValuesReplacedAndLogged)
{
    ASSERT_EQ(ReadFixture("SiteErrs.qmx"), CnfgReadErrs);
    const SiteCnfgRec &c = SiteCnfg;
    // A refused value marks the record as not valid, but the read goes on and fills the remaining
    // fields.
    EXPECT_FALSE(c.Vald);
    EXPECT_EQ(c.ChngTime, FixdTime()); // a refused time becomes now
    // The text follows the replacement time, the clock pinned in SetUp, and not the file's 30
    // February.
    EXPECT_EQ(c.ChngTimeText, QStringLiteral("2026-03-14.15:09:26"));
    // From "400001 0 1 x 0 465537 0": 1 is raised to 400001, 465537 is cut to 465407, and the
    // malformed x leaves 0. A plain 0 passes without a log entry although it lies below 400001.
    EXPECT_EQ(c.PlcAddr, (std::array<int32_t, 7>{400001, 0, 400001, 0, 0, 465407, 0}));
    // "0 248" is pulled to the nearest limits, 1 and 247.
    EXPECT_EQ(c.SlavPrim, 1);
    EXPECT_EQ(c.SlavVirt, 247);
    // 40000 does not fit a signed 16-bit integer (at most 32767), so it counts as malformed and is
    // not cut to a limit. The 30 after it on the same line is still taken.
    EXPECT_EQ(c.EodMint, 0); // malformed: the default stays
    EXPECT_EQ(c.EohMint, 30);
    // The 300 is logged twice: it is first refused as an authorization keyword, then read as the
    // number that follows and cut to 255. The 2 and 3 after it therefore still land in their own
    // fields.
    const PortCnfg p1{2, 0, 0, 0, 0, 255, 2, 3, 0, 0, 0, 0, 0, 0, 0};
    const PortCnfg p3{6, 0, 0, 1, 0, 1, 2, 3, 1, 4, 1, 1, 1, 1, 1}; // RTU takes 8 data bits silently
    EXPECT_TRUE(c.Port[0] == p1);
    EXPECT_TRUE(c.Port[1] == PortCnfg());
    EXPECT_TRUE(c.Port[2] == p3);
    // Bit numbers count from 1, so 3 gives 0x0004. Neither 40, which is no bit number, nor 14,
    // which is not defined here, leaves a bit in the value.
    EXPECT_EQ(c.Opts, 0x0004);
    EXPECT_EQ(c.BaroUnit, 1);
    EXPECT_EQ(c.BaroPres, 16.0f);
    EXPECT_EQ(c.PthrWndw, 1);
    // 70000 is cut to 65535, while the malformed x after it leaves the size at 0.
    EXPECT_EQ(c.PthrWordAddr, 65535);
    EXPECT_EQ(c.PthrWordSize, 0);
    // A prefix that is too long is logged as malformed but still used, cut to its first three
    // characters.
    EXPECT_EQ(c.TagPfix, QStringLiteral("ABC"));
    EXPECT_EQ(c.EvlgTmot, 5);
    EXPECT_EQ(c.EvlgLocn, 100);
    EXPECT_EQ(c.PjctName, QStringLiteral("QMX")); // empty after trimming: the default
    EXPECT_EQ(c.SiteName, QStringLiteral("Tab here"));
    EXPECT_EQ(Log(), Lines({
        "Line     5: DATE=2026-02-30.10:00:00 2.07.000",
        "  (Section [SITE]) Invalid last-change timestamp: \"2026-02-30.10:00:00\"",
        "Line    17: PLCFILES=400001 0 1 x 0 465537 0",
        "  (Section [SITE]) Long integer value out of range low: \"1\"",
        "Line    17: PLCFILES=400001 0 1 x 0 465537 0",
        "  (Section [SITE]) Long integer value malformed: \"x\"",
        "Line    17: PLCFILES=400001 0 1 x 0 465537 0",
        "  (Section [SITE]) Long integer value out of range high: \"465537\"",
        "Line     6: SLAVE= 0 248",
        "  (Section [SITE]) Short integer value out of range low: \"0\"",
        "Line     6: SLAVE= 0 248",
        "  (Section [SITE]) Short integer value out of range high: \"248\"",
        "Line     8: PORT1= 1200 MARK 9 1 RTU MASTER HIDESLAVE NOSWAPBYTE NOSWAPWORD ENABPASS-THRU 300 2 3",
        "  (Section [SITE]) Invalid parity code: \"MARK\"",
        "Line     8: PORT1= 1200 MARK 9 1 RTU MASTER HIDESLAVE NOSWAPBYTE NOSWAPWORD ENABPASS-THRU 300 2 3",
        "  (Section [SITE]) Short integer value out of range high: \"9\"",
        "Line     8: PORT1= 1200 MARK 9 1 RTU MASTER HIDESLAVE NOSWAPBYTE NOSWAPWORD ENABPASS-THRU 300 2 3",
        "  (Section [SITE]) Invalid authorization setting: \"300\"",
        "Line     8: PORT1= 1200 MARK 9 1 RTU MASTER HIDESLAVE NOSWAPBYTE NOSWAPWORD ENABPASS-THRU 300 2 3",
        "  (Section [SITE]) Short integer value out of range high: \"300\"",
        "Line     8: PORT1= 1200 MARK 9 1 RTU MASTER HIDESLAVE NOSWAPBYTE NOSWAPWORD ENABPASS-THRU 300 2 3",
        "  (Section [SITE]) Short integer value out of range high",
        "Line     8: PORT1= 1200 MARK 9 1 RTU MASTER HIDESLAVE NOSWAPBYTE NOSWAPWORD ENABPASS-THRU 300 2 3",
        "  (Section [SITE]) Short integer value out of range high",
        "Line    10: OPTIONS=0 3 40 14",
        "  (Section [SITE]) Short integer value out of range high: \"40\"",
        "Line    10: OPTIONS=0 3 40 14",
        "  (Section [SITE]) Invalid bit number: \"40\"",
        "Line    10: OPTIONS=0 3 40 14",
        "  (Section [SITE]) Bitmap selects undefined bits",
        "Line     7: EOPD= 40000 30",
        "  (Section [SITE]) Short integer value malformed: \"40000\"",
        "Line    13: TAGPFX=ABCD",
        "  (Section [SITE]) String value malformed: \"ABCD\"",
        "Line    11: PMBRPS= 200",
        "  (Section [SITE]) Float value out of range high: \"200\"",
        "Line    12: PASSTHRU= 1 70000 x",
        "  (Section [SITE]) Long integer value out of range high: \"70000\"",
        "Line    12: PASSTHRU= 1 70000 x",
        "  (Section [SITE]) Long integer value malformed: \"x\"",
        "Line    12: PASSTHRU= 1 70000 x",
        "  (Section [SITE]) Long integer value malformed",
        "Line    14: ELDW= 4 99",
        "  (Section [SITE]) Short integer value out of range low: \"4\"",
        "Line    14: ELDW= 4 99",
        "  (Section [SITE]) Long integer value out of range low: \"99\"",
        "Line    16: NAME=Tab here",
        "  (Section [SITE]) String value malformed: \"Tab here\"",
    }));
}

TEST_F(CnfgReader, MeterValuesReplacedAndLogged)
{
    ASSERT_EQ(ReadFixture("MetrErrs.qmx"), CnfgReadErrs);
    const MetrCnfgRec &c = MetrCnfg[0];
    EXPECT_FALSE(c.Vald);
    EXPECT_EQ(c.Tag, QStringLiteral("First"));
    EXPECT_EQ(c.Clss.ClssWord, 0x1B);
    EXPECT_EQ(c.Clss.PrdGrup, 2);
    // From "500 100 60": with the first value above the second, all three fall back to 60.
    EXPECT_TRUE(c.Iscl[0] == (IsclRec{60.0f, 60.0f, 60.0f, 1})); // US reference temperature
    // From "10 20 30 7": the first two values stand, 30 is pulled down to 20, the second value,
    // and 7 is cut to 1.
    EXPECT_TRUE(c.Iscl[1] == (IsclRec{10.0f, 20.0f, 20.0f, 1}));
    // "5 6" is refused as one token, so the 5 is not kept on its own.
    EXPECT_EQ(c.NormTolr, 0);
    EXPECT_EQ(c.CmptSlct, 9);
    EXPECT_EQ(c.SlotPrcs[0], 3);
    // 30 is cut to 27, the highest code accepted here. The log names X before 30 although 30
    // stands first on the line, so the order of entries within a line need not follow its tokens.
    EXPECT_EQ(c.Unit.UnitCode[0], 27);
    EXPECT_EQ(c.Unit.PrmPerd, 0); // a linear meter keeps its period
    EXPECT_EQ(c.Rkiv[0].Opts, 0);
    EXPECT_EQ(c.DmtrType, 3);
    EXPECT_EQ(c.DmtrParm[1], 1350.0f);
    EXPECT_EQ(c.BprtAz[0], 5);
    // One refused token leaves its neighbour alone: 5 stays and 2000 becomes 1999.
    EXPECT_EQ(c.BprtAz[1], 1999);
    const StrmCnfg &t = c.Strm[0];
    EXPECT_FALSE(t.Vald);
    // With the point as decimal mark, the comma does not make a fraction: "0,6" comes out above
    // the limit and is cut to 5, instead of being read as 0.6.
    EXPECT_EQ(t.DfltRd, 5.0f);                // "0,6" read under a decimal point
    // Both points have the rate 100, which the reader logs as an invalid curve without replacing
    // anything.
    EXPECT_EQ(t.Crvg[1].Rate, 100.0f);        // the points stay as read
    EXPECT_EQ(t.Crvg[1].Fctr, 1.01f);
    EXPECT_EQ(c.Anlz[0].MolFrac[0], 5000);
    // The second number of the line goes to component index 3, not 1, because the selection 9
    // (binary 1001) picks components 0 and 3. 20000 is cut to 10000, which is 1.0 as a fraction.
    EXPECT_EQ(c.Anlz[0].MolFrac[3], 10000);
    EXPECT_EQ(c.Anlz[0].MolFlot[3], 1.0f);
    EXPECT_EQ(Log(), Lines({
        "Line     7: SCALTP= 500 100 60 RAW",
        "  (Section [METER01]) Invalid relation among values",
        "Line     8: SCALPS= 10 20 30 7",
        "  (Section [METER01]) Short integer value out of range high: \"7\"",
        "Line     8: SCALPS= 10 20 30 7",
        "  (Section [METER01]) Invalid relation among values",
        "Line     9: NORMTOL= 5 6",
        "  (Section [METER01]) Short integer value malformed: \"5 6\"",
        "Line    11: ZPSA= 3 1",
        "  (Section [METER01]) Invalid precision specification",
        "Line    12: UNITK= 30 X DY",
        "  (Section [METER01]) Invalid primary input measured quantity code: \"X\"",
        "Line    12: UNITK= 30 X DY",
        "  (Section [METER01]) Short integer value out of range high: \"30\"",
        "Line    14: DMTR= 3 20 2000",
        "  (Section [METER01]) Float value out of range high: \"2000\"",
        "Line    13: RKVD_OPT=0 4",
        "  (Section [METER01]) Bitmap selects undefined bits",
        "Line    15: BPRTAZ= 5 2000",
        "  (Section [METER01]) Short integer value out of range high: \"2000\"",
        "Line    17: PMDFRD= 0,6",
        "  (Section [MTR01STRM1]) Float value out of range high: \"0,6\"",
        "Line    18: MFLINZ= 100 1 100 1.01",
        "  (Section [MTR01STRM1]) Invalid meter factor curve",
        "Line    21: ANALYSIS_S= 5000 20000",
        "  (Section [MTR01ANLZ1]) Long integer value out of range high: \"20000\"",
    }));
}

TEST_F(CnfgReader, ProverValuesReplacedAndLogged)
{
    ASSERT_EQ(ReadFixture("PrvrErrs.qmx"), CnfgReadErrs);
    const PrvrCnfgRec &p = PrvrCnfg;
    EXPECT_EQ(p.Type, 2);
    EXPECT_EQ(p.UnitSyst, 1);
    EXPECT_EQ(p.Opts, 1);
    EXPECT_EQ(p.RunsTotl, 8);
    // From "8 9 3 500 20000": 9 is cut to 8 and 3 is raised to 8, both matching the first value on
    // the line. 20000 is cut to 10000 further down.
    EXPECT_EQ(p.RunsSlct, 8);
    EXPECT_EQ(p.RunsMaxm, 8);
    EXPECT_EQ(p.MinPuls, 500);
    EXPECT_EQ(p.MaxTime, 10000);
    EXPECT_EQ(p.SizeUnit, 10);
    EXPECT_EQ(p.Vlmt[0], 932.0f);
    EXPECT_EQ(p.Vlmt[21], 0.003f); // the later line wins
    EXPECT_EQ(Log(), Lines({
        "Line    11: OPTIONS=0 1 12",
        "  (Section [PROVER]) Bitmap selects undefined bits",
        "Line     5: RUNS=8 9 3 500 20000",
        "  (Section [PROVER]) Short integer value out of range high: \"9\"",
        "Line     5: RUNS=8 9 3 500 20000",
        "  (Section [PROVER]) Long integer value out of range low: \"3\"",
        "Line     5: RUNS=8 9 3 500 20000",
        "  (Section [PROVER]) Long integer value out of range high: \"20000\"",
        "Line     6: VSZU= 3 10",
        "  (Section [PROVER]) Short integer value out of range high: \"3\"",
        "Line     7: VLMT=MTMP 1000",
        "  (Section [PROVER]) Float value out of range high: \"1000\"",
        "Line     8: VLMT=XXXX 1",
        "  (Section [PROVER]) Invalid variation limit code: \"XXXX\"",
    }));
}

TEST_F(CnfgReader, RemapRulesAndNothingAfterTheRemapSection)
{
    // Read as it stands: Whole would put the absent meter and stream sections before the remap
    // section, which would remove the "missing" entries and shift the line numbers of the MAP
    // lines.
    ASSERT_EQ(ReadFixture("RmapErrs.qmx", false), CnfgReadErrs);
    // The first definition of a register wins, so the later "100 6" changes nothing. An input
    // register keeps its mapping and loses the write permission.
    EXPECT_TRUE(RmapGet(100) == (RmapEntr{5, true, false, QStringLiteral("input")}));
    EXPECT_TRUE(RmapGet(101) == (RmapEntr{0, false, false, QStringLiteral("unassigned")}));
    // 70000 is cut to 65535 and the unknown bank counts as not an input register. The description
    // loses its leading space but keeps the two spaces inside.
    EXPECT_TRUE(RmapGet(102) == (RmapEntr{65535, false, false, QStringLiteral("spaced  desc")}));
    EXPECT_TRUE(RmapGet(103) == (RmapEntr{1, false, false, QStringLiteral("x")}));
    EXPECT_EQ(PrvrCnfg.Type, 0); // its section follows the remap section: never found
    // Missing sections are logged first, without a line number. 40000 gives two entries: it is
    // malformed as a 16-bit integer, and the register is then out of bounds.
    EXPECT_EQ(Log(), Lines({
        "Section [METER01] missing",
        "Section [MTR01STRM1] missing",
        "Section [PROVER] missing",
        "Line     4: MAP= 99 1 NOINRG NOWENB low",
        "  (Section [RMAP]) Virtual slave register out of bounds: \"99\"",
        "Line     5: MAP= 100 5 INRG WENB input",
        "  (Section [RMAP]) Cannot write-enable an input register: \"WENB\"",
        "Line     6: MAP= 100 6 NOINRG NOWENB dup",
        "  (Section [RMAP]) Duplicate definition for virtual slave register: \"100\"",
        "Line     7: MAP= 101 0 NOINRG WENB unassigned",
        "  (Section [RMAP]) Cannot write-enable an unassigned point: \"WENB\"",
        "Line     8: MAP= 102 70000 BANK NOWENB  spaced  desc",
        "  (Section [RMAP]) Long integer value out of range high: \"70000\"",
        "Line     8: MAP= 102 70000 BANK NOWENB  spaced  desc",
        "  (Section [RMAP]) Invalid primary slave register bank selection: \"BANK\"",
        "Line     9: MAP= 103 1 NOINRG MAYBE x",
        "  (Section [RMAP]) Invalid primary slave register writability: \"MAYBE\"",
        "Line    10: MAP= 40000 1 NOINRG NOWENB big",
        "  (Section [RMAP]) Short integer value malformed: \"40000\"",
        "Line    10: MAP= 40000 1 NOINRG NOWENB big",
        "  (Section [RMAP]) Virtual slave register out of bounds: \"40000\"",
    }));
}

// A file whose module type cannot be found must leave the open project as it was, so its name,
// type and path are set beforehand and checked after each case.
TEST_F(CnfgReader, UnknownModuleTypeLeavesTheProject)
{
    PjctNew(TypeOf(1756, 84, 0x205));
    SiteCnfg.SiteName = QStringLiteral("kept");
    PjctPath = QStringLiteral("/x/kept");
    // The version in FIRMWARE is decimal: 517 is 0x205 and 519 is 0x207. Whole finds no module
    // type in these texts either and passes them on unchanged.
    struct Case { const char *text; bool log; } cases[] = {
        {"[SITE]\n FIRMWARE=3100 11 517\n", false}, // that type only exists at another version
        {"[SITE]\n NAME=x\n", false},               // no FIRMWARE key: codes 0 0 and 0x102
        {"[SITE]\n FIRMWARE=3100 x 519\n", true},   // a refused token is logged
        {"; nothing\n", false},
    };
    for (const Case &c : cases) {
        // Without this, the log left by the third case would still be there when the fourth
        // expects none.
        QFile::remove(Scratch(QStringLiteral("t.log")));
        EXPECT_EQ(ReadBytes(Crlf(c.text)), CnfgReadMdlT) << c.text;
        EXPECT_EQ(SiteCnfg.SiteName, QStringLiteral("kept"));
        EXPECT_EQ(MdlTCurr.Code2, 84);
        EXPECT_EQ(PjctPath, QStringLiteral("/x/kept"));
        EXPECT_EQ(QFile::exists(Scratch(QStringLiteral("t.log"))), c.log) << c.text;
    }
}

TEST_F(CnfgReader, MissingKeysKeepDefaultsAndLogNothing)
{
    // A section with empty values and unknown keys, and a file without a DATE key.
    ASSERT_EQ(ReadBytes(Crlf("[site]\n FIRMWARE=3100 164 519\n TAG=\n UNKNOWN=5\n[METER02]\n TAG=\n"
                             " CLASS= 0 orfc si 1\n[MTR02STRM3]\n MFLINZ= 10 1\n")),
              CnfgReadOk)
        << Log().toStdString();
    // A read with nothing to report creates no log file at all, not an empty one.
    EXPECT_FALSE(QFile::exists(Scratch(QStringLiteral("t.log"))));
    EXPECT_EQ(SiteCnfg.ChngTime, FixdTime());
    EXPECT_EQ(MetrCnfg[1].Tag, QStringLiteral("M02"));
    EXPECT_EQ(MetrCnfg[1].Clss.DnsUnit, 1); // keywords in any case, and the density digit
    // The line gives a single point, "10 1", which is accepted as a curve and leaves the stream
    // valid.
    const CrvgCnfg &k = MetrCnfg[1].Strm[2].Crvg;
    EXPECT_EQ(k[0].Rate, 10.0f);
    EXPECT_EQ(k[1].Fctr, 0.0f); // the rest of the curve as the defaults left it
    EXPECT_TRUE(MetrCnfg[1].Strm[2].Vald);
}

TEST_F(CnfgReader, OldFirmwareFlipsMarkedBackplaneRegisters)
{
    // A dictionary whose 32-bit datum at meter registers 858 and 859 carries the word-swap mark.
    const QString sDict = Scratch(QStringLiteral("Dict.dat"));
    ASSERT_TRUE(FileWrit(sDict, Crlf("Version 519 0\n*4 0 0 858 0 0 &H10 2 0 0 0 0 0 0 0 0 \"Swapped\"\n"
                                        "*4 0 0 859 0 0 &H10 2 0 0 0 0 0 0 0 0 \"Swapped, other half\"\n")));
    ASSERT_TRUE(DictLoadFile(sDict));
    // Makes sure the register really is one that gets flipped; otherwise the first case below
    // would test nothing.
    ASSERT_TRUE(DictAddrFlip(858, MetrCnfg[0].SlotPrcs));
    // 858 with its lowest bit inverted is 859, and inverting 859 gives 858 again.
    struct Case { int32_t fw; const char *line; } cases[] = {
        {0x102, " BPRTAZ= 859 -1 "}, // written and read with its lowest bit inverted
        {0x201, " BPRTAZ= 858 -1 "}, // from 2.01 as it is
    };
    for (const Case &c : cases) {
        // The project is created before the register is set, since a new project starts from
        // defaults.
        PjctNew(TypeOf(1746, 81, c.fw));
        MetrCnfg[0].BprtAz[0] = 858;
        const QByteArray b = Text();
        EXPECT_TRUE(b.contains(c.line)) << c.fw;
        ASSERT_EQ(ReadBytes(b), CnfgReadOk);
        // The record holds 858 for both versions. An inversion done on writing but not on reading
        // would come back as 859.
        EXPECT_EQ(MetrCnfg[0].BprtAz[0], 858) << c.fw;
    }
    // Loads the regular dictionary again in place of the scratch one.
    ASSERT_TRUE(DictLoad());
}

TEST_F(CnfgReader, UnitKeysFollowTheMeterKind)
{
    // A differential meter without an integrating input has no K-factor unit: the key is checked
    // and logged, but neither stored nor held against the meter.
    ASSERT_EQ(ReadBytes(Crlf("[SITE]\n FIRMWARE=3100 11 519\n[METER01]\n CLASS= 0 ORFC SI KGM3 STND\n"
                             " UNITK= 30 V SC\n")),
              CnfgReadErrs);
    // The code is neither 30 nor a value cut from it: all three unit fields stay untouched by the
    // key.
    EXPECT_EQ(MetrCnfg[0].Unit.UnitCode[0], 3);
    EXPECT_EQ(MetrCnfg[0].Unit.PrmQnty, 0);
    EXPECT_EQ(MetrCnfg[0].Unit.PrmPerd, 2);
    // The read as a whole reports errors, yet the meter stays valid, because the refused value
    // belongs to a key it does not use.
    EXPECT_TRUE(MetrCnfg[0].Vald);
    EXPECT_TRUE(Log().endsWith(QStringLiteral("Short integer value out of range high: \"30\"\r\n")));
    // An integrating differential meter takes all three.
    ASSERT_EQ(ReadBytes(Crlf("[SITE]\n FIRMWARE=3100 11 519\n[METER01]\n CLASS= 0 ORFC SI KGM3 INTG\n"
                             " UNITK= 20 V SC\n UNITV= 3 27 0\n")),
              CnfgReadOk);
    EXPECT_EQ(MetrCnfg[0].Unit.UnitCode[0], 20);
    EXPECT_EQ(MetrCnfg[0].Unit.PrmQnty, 2);
    EXPECT_EQ(MetrCnfg[0].Unit.PrmPerd, 0);
    EXPECT_EQ(MetrCnfg[0].Unit.UnitCode[8], 27);
    EXPECT_FALSE(MetrCnfg[0].Unit.UnitText[0].isEmpty());
}

TEST_F(CnfgReader, BelowAnalysisSlotsStreamsCarryTheAnalyses)
{
    // Two streams in one slot: the stream read last wins.
    ASSERT_EQ(ReadBytes(Crlf("[SITE]\n FIRMWARE=1756 84 517\n[METER01]\n COMPONENTS=0 1 2\n"
                             "[MTR01STRM1]\n ANALYSIS= 10 20\n[MTR01STRM2]\n ANALYSIS= 30 40\n")),
              CnfgReadOk);
    // Slot numbers count from 1 while Anlz is indexed from 0, so stream 1 fills Anlz[0] and stream
    // 2 fills Anlz[1].
    EXPECT_EQ(MetrCnfg[0].StrmSlot[0], 1);
    EXPECT_EQ(MetrCnfg[0].Anlz[0].MolFrac[0], 10);
    EXPECT_EQ(MetrCnfg[0].Anlz[1].MolFrac[1], 40);
    // Points stream 2 at the first slot as well. Its section is then written with that slot's
    // analysis, 10 20, and no longer with the 30 40 it was read with.
    MetrCnfg[0].StrmSlot[1] = 1;
    const QByteArray b = Text();
    EXPECT_TRUE(b.contains("[MTR01STRM2]\r\n OPTIONS=0\r\n ANALYSIS= 10 20\r\n"));
}

TEST_F(CnfgReader, CutFileLogsTheSectionsItLost)
{
    const QByteArray b = FileBytes(QStringLiteral(QMX_FIXTURES "/Dflt207.qmx"));
    // The uncut file read the same way is the control: it logs nothing, so the entries below come
    // from the cut alone.
    ASSERT_EQ(ReadBytes(b, QStringLiteral("t"), false), CnfgReadOk);
    EXPECT_FALSE(QFile::exists(Scratch(QStringLiteral("t.log"))));
    // Cut inside meter 16: what follows falls back to defaults, and the log says which sections.
    const qsizetype i = b.indexOf("[METER16]");
    ASSERT_GT(i, 0);
    // Keeps just "[ME" of the heading, so meter 16 itself counts as missing, along with its four
    // streams and the two sections after them.
    ASSERT_EQ(ReadBytes(b.left(i + 3), QStringLiteral("t"), false), CnfgReadErrs);
    EXPECT_EQ(Log(), Lines({"Section [METER16] missing", "Section [MTR16STRM1] missing", "Section [MTR16STRM2] missing",
                            "Section [MTR16STRM3] missing", "Section [MTR16STRM4] missing",
                            "Section [PROVER] missing", "Section [RMAP] missing"}));
}

TEST_F(CnfgReader, TextInMemoryReadsAsItsFile)
{
    struct Case { const char *name; int16_t want; } cases[] = {
        {"Edited.qmx", CnfgReadOk},
        {"MetrErrs.qmx", CnfgReadErrs},
        {"RmapErrs.qmx", CnfgReadErrs},
    };
    for (const Case &c : cases) {
        QFile::remove(Scratch(QStringLiteral("file.log")));
        QFile::remove(Scratch(QStringLiteral("text.log")));
        // Completed once here and then read with bWhole false, so that both ways of reading get
        // the very same bytes.
        const QByteArray b = Whole(FileBytes(QStringLiteral(QMX_FIXTURES "/") + QLatin1String(c.name)));
        ASSERT_EQ(ReadBytes(b, QStringLiteral("file"), false), c.want) << c.name;
        // Taken before PjctNew below replaces the project that came from the file.
        const QByteArray bFile = Text();
        // Starts again from another project, so that matching text can come only from the read in
        // memory and not from records left by the first one.
        PjctNew(TypeOf(1756, 84, 0x205));
        // A cancel left over from an earlier operation does not cut a read that shows no progress.
        TrakCncl = true;
        CnfgRdr rdr;
        rdr.LoadLogPathSet(Scratch(QStringLiteral("text.log")));
        EXPECT_EQ(CnfgReadText(rdr, b), c.want) << c.name;
        // The flag is global and must be lowered before the next case reads its file.
        TrakCncl = false;
        EXPECT_EQ(Text(), bFile) << c.name;
        EXPECT_EQ(Log(QStringLiteral("text")), Log(QStringLiteral("file"))) << c.name;
        // The read in memory leaves no progress form behind.
        EXPECT_EQ(TrakForm(), nullptr);
    }
    CnfgRdr rdr;
    // Text without a module type is refused with the same result as a file.
    EXPECT_EQ(CnfgReadText(rdr, Crlf("[SITE]\n NAME=x\n")), CnfgReadMdlT);
}
