/*
 * Checks the defaults that a new project gets and the routines that restore them one part at a
 * time. PjctNew, or NewOf with a condition on the module type, fills the global site, meter and
 * prover records, and the tests read those globals directly. MetrDflt, PrvrDflt and BrPsDflt take
 * their choices from values already in the records, such as the classification or an option bit.
 * Those inputs therefore have to be set, and a meter class decoded, before the routine is called.
 */
#include "model/ApplGlob.h"
#include "model/IsclTabl.h"
#include "model/MetrClss.h"
#include "model/RmapTabl.h"
#include "platform/LumoUtl.h"
#include "project/PjctOper.h"
#include "project/StrmData.h"
#include "tests/support/PjctTestEnv.h"

#include <gtest/gtest.h>

using PjctDflt = PjctTest;

// Runs the consistency check on a meter's slot precisions and stream assignments and passes on its
// message, which is empty when they agree. The stream, slot and precision that the check also
// reports are dropped.
static QString ZpSaFault(const MetrCnfgRec &r)
{
    int16_t nStrm = 0, nSlot = 0;
    bool bHigh = false;
    return ZpSaChek(r.SlotPrcs, r.StrmSlot, nStrm, nSlot, bHigh);
}

TEST_F(PjctDflt, SiteOptionsFollowFirmwareAndPlatform)
{
    // Expected options and permitted mask for each firmware and platform. At 2.05 the 1756 gets
    // 0x3022, which is 0x0022 plus bits 12 and 13, while the 1746 gets bit 12 only. At 2.07 both
    // bits are gone from the default, though the 1756 mask still permits them.
    struct Case {
        int32_t nFirm;
        const char *pPtfm;  // nullptr: any platform
        int32_t nOpts, nMask;
    } cases[] = {
        {0x204, nullptr, 0x0002, 0x001F},
        {0x205, "1756", 0x3022, 0x303F},  // backplane packing allowed
        {0x205, "1746", 0x1022, 0x103F},
        {0x206, "1746", 0x1022, 0x103F},
        {0x207, "1756", 0x0022, 0x303F},  // packing bits only for 2.05 and 2.06
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.nFirm << " " << (c.pPtfm ? c.pPtfm : "any"));
        NewOf([&c](const MdlTInfoRec &m, const PtfmInfoRec &p) {
            return m.FirmVrsn == c.nFirm && (!c.pPtfm || p.PtfmCode == QLatin1String(c.pPtfm));
        });
        EXPECT_EQ(SiteCnfg.Opts, c.nOpts);
        EXPECT_EQ(MdlTCurr.Iopt, c.nMask);
        // Each default bit must lie inside the mask of the type: 0x3022 & ~0x303F is 0.
        EXPECT_EQ(SiteCnfg.Opts & ~MdlTCurr.Iopt, 0) << "a default the user could not clear";
    }
}

TEST_F(PjctDflt, SiteRecordOfANewProject)
{
    // The clock is fixed before the project is made, because the change time is taken during
    // creation.
    LumoDttmSysFix(123456789);
    NewOf([](const MdlTInfoRec &m, const PtfmInfoRec &) { return m.FirmVrsn == 0x205; });
    const SiteCnfgRec &s = SiteCnfg;
    EXPECT_FALSE(s.Vald);
    EXPECT_EQ(s.MdlTIndx, MdlTCurr.MdlTIndx);
    EXPECT_EQ(s.ProdCod1, MdlTCurr.Code1);
    EXPECT_EQ(s.ProdCod2, MdlTCurr.Code2);
    EXPECT_EQ(s.FirmCode, 0x205);
    EXPECT_EQ(s.FirmRvsn, 0);
    // Built from firmware code and revision: 0x205 gives 2.05, and revision 0 gives the three
    // digits 000.
    EXPECT_EQ(s.FirmText, QStringLiteral("2.05.000"));
    EXPECT_EQ(s.SrlNmbr, 0);
    EXPECT_EQ(s.ChngTime, 123456789u);
    EXPECT_EQ(s.ChngTimeText, DttmText(123456789));
    EXPECT_EQ(s.SlavPrim, 244);
    EXPECT_EQ(s.SlavVirt, 0);
    for (int32_t a : s.PlcAddr)
        EXPECT_EQ(a, 0);
    // 9600 baud, no parity, 8 data bits, 1 stop bit, RTU, every delay and option 0
    const PortCnfg port{5, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    for (const PortCnfg &p : s.Port)
        EXPECT_EQ(p, port);
    EXPECT_EQ(s.EodMint, 0);
    EXPECT_EQ(s.EohMint, 0);
    EXPECT_TRUE(s.TagPfix.isEmpty());
    EXPECT_EQ(s.BaroUnit, 0);
    EXPECT_EQ(s.BaroPres, 101.325f);
    EXPECT_EQ(s.PthrWndw + s.PthrWordAddr + s.PthrWordSize + s.PthrBitsAddr + s.PthrBitsSize, 0);
    EXPECT_EQ(s.EvlgTmot, 60);
    EXPECT_EQ(s.EvlgLocn, 0);
    EXPECT_EQ(s.PjctName, QStringLiteral("QMX"));
    EXPECT_EQ(s.SiteName, QStringLiteral("QMX Flow Station"));
    // Drops the fixed time so that it does not carry over into later tests. The checks above are
    // non-fatal, so this line is reached even when one of them fails.
    LumoDttmSysFix(0);
}

TEST_F(PjctDflt, BarometricUnitFollowsOptionBit2)
{
    PjctNew(0);
    // Only bit 2 of the option word counts. The second call sets every other bit and must still
    // give unit 0.
    EXPECT_EQ(BrPsUnit(0x4), 1);
    EXPECT_EQ(BrPsUnit(~0x4), 0);
    // BrPsDflt gets no argument and reads the site options, so the bit must be changed first. Unit
    // and pressure move together: 14.696 goes with unit 1 and 101.325 with unit 0.
    SiteCnfg.Opts |= 0x4;
    BrPsDflt();
    EXPECT_EQ(SiteCnfg.BaroUnit, 1);
    EXPECT_EQ(SiteCnfg.BaroPres, 14.696f);
    SiteCnfg.Opts &= ~0x4;
    BrPsDflt();
    EXPECT_EQ(SiteCnfg.BaroUnit, 0);
    EXPECT_EQ(SiteCnfg.BaroPres, 101.325f);
}

TEST_F(PjctDflt, NewProjectForgetsTheUploadedModule)
{
    PjctNew(0);
    // Values such as an upload would leave behind. The second PjctNew has to overwrite them all,
    // including the tag of meter 5, which returns to M05.
    SiteCnfg.SrlNmbr = 4711;
    SiteCnfg.FirmRvsn = 3;
    SiteCnfg.Vald = true;
    MetrCnfg[4].Tag = QStringLiteral("FT-100");
    PjctNew(0);
    EXPECT_EQ(SiteCnfg.SrlNmbr, 0);
    EXPECT_EQ(SiteCnfg.FirmRvsn, 0);
    EXPECT_FALSE(SiteCnfg.Vald);
    EXPECT_EQ(MetrCnfg[4].Tag, QStringLiteral("M05"));
}

TEST_F(PjctDflt, MeterOfAMultiStreamType)
{
    // The condition asks for seven meters only, yet meter 12 is read below. That works because a
    // new project fills all MetrMax meter records, whatever the meter count of the type.
    NewOf([](const MdlTInfoRec &m, const PtfmInfoRec &) { return m.Strs == 4 && m.Mtrs >= 7; });
    const MetrCnfgRec &m7 = MetrCnfg[6];
    EXPECT_EQ(m7.Tag, QStringLiteral("M07"));
    EXPECT_EQ(MetrCnfg[11].Tag, QStringLiteral("M12"));
    // every slot low precision, stream i in slot i
    EXPECT_EQ(m7.SlotPrcs, (std::array<int16_t, 4>{1, 1, 1, 1}));
    EXPECT_EQ(m7.StrmSlot, (std::array<int16_t, 4>{1, 2, 3, 4}));
    // Two bits per slot. The low byte holds the precisions, four times 1, which is 0x55. The high
    // byte holds the stream number less 1, slot 1 lowest: 3, 2, 1, 0 gives 0xE4.
    EXPECT_EQ(ZpSaPack(m7.SlotPrcs, m7.StrmSlot), 0xE455);
    EXPECT_EQ(m7.Strm[0].Opts, 0x8000);
    for (int s = 1; s < 4; ++s)
        EXPECT_EQ(m7.Strm[s].Opts, 0);

    // both archive layouts of a gas differential-pressure meter
    EXPECT_EQ(m7.Rkiv[0].Opts, 0x6);
    EXPECT_EQ(m7.Rkiv[1].Opts, 0x7);
    for (int b = 0; b < 2; ++b) {
        SCOPED_TRACE(b);
        const RkivCnfg &r = m7.Rkiv[b];
        EXPECT_EQ(r.RcrdType, 3);
        EXPECT_EQ(r.Word[0], 3);
        EXPECT_EQ(r.Word[1], 0);
        // The second archive file reads other registers than the first: 890 and 892 for file 0
        // become 894 and 896 for file 1.
        EXPECT_EQ(r.Word[10], 890 + 4 * b);
        EXPECT_EQ(r.Word[12], 892 + 4 * b);
        EXPECT_EQ(r.Word[28], 1792);
        EXPECT_EQ(r.Word[29], -1);
        EXPECT_EQ(m7.RkivStat[b].HedrOfst, 1940 + 50 * b);
    }
}

TEST_F(PjctDflt, SingleStreamTypeLeavesStreamOneDisabled)
{
    NewOf([](const MdlTInfoRec &m, const PtfmInfoRec &) { return m.Strs == 1; });
    for (int m = 0; m < MetrMax; ++m) {
        EXPECT_EQ(MetrCnfg[m].Strm[0].Opts, 0);
        // Only slot 1 is in use: precision 1 gives the low bits 01, and stream 1 is stored as 0,
        // so the packed word is 0x0001.
        EXPECT_EQ(ZpSaPack(MetrCnfg[m].SlotPrcs, MetrCnfg[m].StrmSlot), 0x0001);
        EXPECT_EQ(MetrCnfg[m].StrmSlot, (std::array<int16_t, 4>{1, 0, 0, 0}));
    }
}

TEST_F(PjctDflt, MeterDefaultsFollowTheClassification)
{
    PjctNew(0);
    // A gas differential meter in SI (the reset classification)
    const MetrCnfgRec &g = MetrCnfg[0];
    EXPECT_EQ(g.CalcOpts, 0x0001);
    EXPECT_EQ(g.RefPres, 101.325f);
    EXPECT_EQ(g.RefTemp, 15.0f);
    EXPECT_EQ(g.Unit.PrmQnty, 0);
    EXPECT_EQ(g.Unit.PrmPerd, 2);
    EXPECT_EQ(g.Unit.UnitCode, (std::array<int16_t, 10>{3, 2, 3, 3, 2, 3, 3, 2, 3, 3}));
    EXPECT_EQ(g.Iscl[0], (IsclRec{15.0f, 15.0f, 15.0f, -1}));
    EXPECT_EQ(g.Iscl[4], (IsclRec{0.0f, 0.0f, 0.0f, 0}));
    EXPECT_EQ(g.BprtPv, (std::array<int16_t, 11>{1601, 858, 859, 1892, 1893, 1894, 1895, 1640, 1641, 1698, 1699}));
    EXPECT_FALSE(g.Unit.UnitText[0].isEmpty()) << "unit texts are built with the defaults";

    // A US liquid linear meter
    MetrCnfgRec &l = MetrCnfg[2];
    // Bit 0 makes the meter linear, bit 1 selects US units, and product group 2 makes it a liquid.
    // ClassDcod must run before MetrDflt, so that the defaults are chosen from the decoded class.
    // MetrDflt counts from 1, so 3 is the record at index 2.
    l.Clss.ClssWord = 0x03;
    l.Clss.PrdGrup = 2;
    ClassDcod(l.Clss);
    MetrDflt(3);
    EXPECT_EQ(l.Tag, QStringLiteral("M03"));
    EXPECT_EQ(l.CalcOpts, 0x0D00);
    EXPECT_EQ(l.RefPres, 14.696f);
    EXPECT_EQ(l.RefTemp, 60.0f);
    EXPECT_EQ(l.OrfcTemp, 68.0f);
    EXPECT_EQ(l.Unit.PrmQnty, 2);
    EXPECT_EQ(l.Unit.PrmPerd, 0);
    EXPECT_EQ(l.Unit.UnitCode, (std::array<int16_t, 10>{10, 2, 10, 10, 2, 10, 10, 2, 10, 10}));
    EXPECT_EQ(l.BprtPv, (std::array<int16_t, 11>{1601, 858, 859, 1892, 1893, 862, 863, 866, 867, 850, 851}));
    EXPECT_EQ(l.Strm[0].DfltRd, 0.6f);
    EXPECT_EQ(l.Strm[0].WtrDens, 999.016f);
    EXPECT_EQ(l.Clss.ClssWord, 0x03) << "the classification itself is kept";
}

TEST_F(PjctDflt, MeterDefaultsIgnoreAMeterNumberOutsideTheProject)
{
    PjctNew(0);
    // 0 and 17 lie just outside meters 1 to 16, and stream 5 is one past the last. Each call has
    // to return without touching a record.
    MetrDflt(0);
    MetrDflt(17);
    StrmDflt(1, 5);
    AnlzSlotRset(17, 1);
    EXPECT_EQ(MetrCnfg[0].Tag, QStringLiteral("M01"));
}

TEST_F(PjctDflt, ProverOfANewProject)
{
    NewOf([](const MdlTInfoRec &m, const PtfmInfoRec &) { return m.FirmVrsn == 0x207; });
    const PrvrCnfgRec &p = PrvrCnfg;
    EXPECT_EQ(p.Type, 0);
    EXPECT_EQ(p.MstrMetr, 0);
    EXPECT_EQ(p.UnitSyst, 0);
    EXPECT_EQ(p.DnsUnit, 0);
    EXPECT_EQ(p.Opts, 0x204);
    EXPECT_EQ(p.RunsTotl, 8);
    EXPECT_EQ(p.RunsSlct, 8);
    EXPECT_EQ(p.Pass, 0);
    EXPECT_EQ(p.Tag, QStringLiteral("Prover"));
    EXPECT_EQ(p.SizeUnit, 3);
    EXPECT_FALSE(p.SizeText.isEmpty());
    EXPECT_EQ(p.IntpRato, 1.0f);
    EXPECT_EQ(p.ElstModl, 206800000.0f);
    EXPECT_EQ(p.Iscl[2], (IsclRec{15.0f, 15.0f, 15.0f, -1}));
    EXPECT_EQ(p.Iscl[5], (IsclRec{0.0f, 0.0f, 0.0f, -1}));
    // The limits form two groups: those from index 21 up start at 0.0005, those below at 0.
    for (int t = 0; t < VlmtCount; ++t)
        EXPECT_EQ(p.Vlmt[t], t >= 21 ? 0.0005f : 0.0f) << "limit " << t;
}

TEST_F(PjctDflt, ProverDefaultsByTypeAndUnits)
{
    PjctNew(0);
    // PrvrDflt reads the type and unit system from the record, keeps them and rewrites the rest. A
    // compact prover adds 0x40 to the basic options 0x204, which gives 0x244.
    PrvrCnfg.Type = 3;  // compact
    PrvrDflt();
    EXPECT_EQ(PrvrCnfg.Opts, 0x244);
    EXPECT_EQ(PrvrCnfg.Pass, 10);
    EXPECT_EQ(PrvrCnfg.IntpRato, 1000.0f);

    // The options are written whole and not merged: 0x10 is added for this type and the 0x40 of
    // the compact prover is gone, so the result is 0x214.
    PrvrCnfg.Type = 2;  // bidirectional
    PrvrDflt();
    EXPECT_EQ(PrvrCnfg.Opts, 0x214);
    EXPECT_EQ(PrvrCnfg.Pass, 2);

    // A master meter adds 0x100, giving 0x304. Unit system 1 switches the base conditions to
    // 14.696 and 60, and the edited tag is overwritten like any other setting outside the
    // classification.
    PrvrCnfg.Type = 4;  // US master meter
    PrvrCnfg.MstrMetr = 2;
    PrvrCnfg.UnitSyst = 1;
    PrvrCnfg.Tag = QStringLiteral("PV-1");
    PrvrDflt();
    EXPECT_EQ(PrvrCnfg.Opts, 0x304);
    EXPECT_EQ(PrvrCnfg.MstrFmat, 1);
    EXPECT_EQ(PrvrCnfg.SizeUnit, 10);
    EXPECT_EQ(PrvrCnfg.ElstModl, 3e7f);
    EXPECT_EQ(PrvrCnfg.BasePres, 14.696f);
    EXPECT_EQ(PrvrCnfg.BaseTemp, 60.0f);
    EXPECT_EQ(PrvrCnfg.Tag, QStringLiteral("Prover"));
    EXPECT_EQ(PrvrCnfg.MstrMetr, 2) << "the classification is kept";

    // Later firmware drops the consecutive-runs bit and selects 2 runs.
    MdlTCurr.FirmVrsn = 0x209;
    PrvrCnfg.Type = 0;
    PrvrDflt();
    EXPECT_EQ(PrvrCnfg.Opts, 0x004);
    EXPECT_EQ(PrvrCnfg.RunsSlct, 2);

    // A type or unit system out of range (a damaged file) falls back, never indexes past a table.
    PrvrCnfg.Type = 9;
    PrvrCnfg.UnitSyst = 7;
    PrvrDflt();
    // Firmware 2.09 still applies here, hence 0x004 and not 0x204. The base temperature of 15
    // shows that unit system 7 was treated as 0.
    EXPECT_EQ(PrvrCnfg.Opts, 0x004);
    EXPECT_EQ(PrvrCnfg.BaseTemp, 15.0f);
}

TEST_F(PjctDflt, ProverClassificationResetAndNoOp)
{
    PjctNew(0);
    PrvrCnfg.Type = 4;
    PrvrCnfg.MstrMetr = 3;
    PrvrCnfg.UnitSyst = 1;
    PrvrCnfg.DnsUnit = 2;
    // Passes the record's own fields at values that differ from the defaults, so that the checks
    // after it would show a change. PrvrClassRset then returns the same four fields to their
    // defaults.
    PrvrClassNoOp(PrvrCnfg.Type, PrvrCnfg.MstrMetr, PrvrCnfg.UnitSyst, PrvrCnfg.DnsUnit);
    EXPECT_EQ(PrvrCnfg.Type, 4);
    EXPECT_EQ(PrvrCnfg.DnsUnit, 2);
    PrvrClassRset();
    EXPECT_EQ(PrvrCnfg.Type, 0);
    EXPECT_EQ(PrvrCnfg.MstrMetr, 0);
    EXPECT_EQ(PrvrCnfg.UnitSyst, 0);
    // The density unit comes from the table entry of unit system 0, so the reset has to follow
    // that table and not a fixed number.
    EXPECT_EQ(PrvrCnfg.DnsUnit, MsysInfo[0].DnsUDflt);
}

// Every module type of the installed file yields a whole, consistent project.
TEST_F(PjctDflt, EveryModuleTypeBuildsACompleteProject)
{
    ASSERT_GE(MdlTCnt, 2);
    for (int t = 0; t < MdlTCnt; ++t) {
        SCOPED_TRACE(testing::Message() << "module type " << t << " " << MdlTInfo[t].Desc.toStdString());
        // Leaves traces of an earlier project before each type is built: raised flags, a path and
        // a bit in the block map. PjctNew must clear them all, or they would leak into the new
        // project.
        PjctChngFlag = LoadIncm = UpldIncm = true;
        PjctPath = QStringLiteral("/tmp/old");
        RmapBlokMap[3] = 1;
        PjctNew(t);
        EXPECT_EQ(MdlTCurr.MdlTIndx, t);
        EXPECT_EQ(SiteCnfg.MdlTIndx, t);
        EXPECT_EQ(SiteCnfg.FirmCode, MdlTInfo[t].FirmVrsn);
        EXPECT_EQ(SiteCnfg.Opts & ~MdlTInfo[t].Iopt, 0);
        EXPECT_TRUE(PjctPath.isEmpty());
        EXPECT_EQ(PjctDspl, QStringLiteral("(new file)"));
        EXPECT_FALSE(PjctChngFlag || LoadIncm || UpldIncm);
        EXPECT_EQ(RmapBlokMap[3], 0);
        // Goes through all meter records and not just those the type offers, because later code
        // may index any of them.
        for (int m = 1; m <= MetrMax; ++m) {
            const MetrCnfgRec &r = MetrCnfg[m - 1];
            EXPECT_EQ(r.Tag, QStringLiteral("M%1").arg(m, 2, 10, QLatin1Char('0')));
            EXPECT_EQ(r.Clss, MetrClss{});
            EXPECT_TRUE(ZpSaFault(r).isEmpty());
            EXPECT_EQ(CrvgChek(r.Strm[0].Crvg), 0);
            // Stream 1 gets 0x8000 only where the type has more than one stream.
            EXPECT_EQ(r.Strm[0].Opts, MdlTInfo[t].Strs > 1 ? 0x8000 : 0);
            EXPECT_EQ(r.Rkiv[0].Word[0], 3);
            EXPECT_EQ(r.Rkiv[1].Opts, 0x7);
        }
        // Holds for types whose firmware still has the 0x200 bit. Under firmware 2.09 PrvrDflt
        // gives 0x004, so a type of that firmware in the installed file would need another value
        // here.
        EXPECT_EQ(PrvrCnfg.Opts, 0x204);
    }
}
