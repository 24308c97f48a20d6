/*
 * Checks the routines for stream and archive data: the test of a factor curve, the packing and
 * unpacking of an analysis, the archive layouts, and the reset of streams and analysis slots. Most
 * of them work on records passed in by the caller, so plain tests without a project are enough.
 * RkivDflt also depends on the global firmware version, which the layout test changes and puts
 * back. StrmDflt and AnlzSlotRset reach the global meter records by number, so the last test
 * builds a project first.
 */
#include "model/MetrClss.h"
#include "project/StrmData.h"
#include "tests/support/PjctTestEnv.h"

#include <gtest/gtest.h>

// Fills the curve from the first point on and leaves the others at zero, which the check treats as
// empty. The list must not hold more points than a curve does.
static CrvgCnfg Crvg(std::initializer_list<CrvgPoin> list)
{
    CrvgCnfg c{};
    int i = 0;
    for (const CrvgPoin &p : list)
        c[i++] = p;
    return c;
}

// The result carries both the place and the kind of the first fault. 0 means none, n means the
// factor of point n, and -n means its flow rate, counted from 1. A curve without any point gives
// 1. A rate without a factor counts against the rate, hence -3, while a negative factor at point 4
// gives 4.
TEST(StrmData, CurveCheckFindsTheFirstFault)
{
    const struct {
        const char *pName;
        CrvgCnfg crvg;
        int16_t nRslt;
    } cases[] = {
        {"no point set", Crvg({}), 1},
        {"default curve", Crvg({{1.0f, 0.0f}}), 0},
        {"same rate twice", Crvg({{1.0f, 100.0f}, {1.01f, 100.0f}}), -2},
        {"rate without factor", Crvg({{1.0f, 10.0f}, {1.0f, 20.0f}, {0.0f, 50.0f}}), -3},
        {"negative factor", Crvg({{1.0f, 10.0f}, {1.0f, 20.0f}, {1.0f, 30.0f}, {-1.0f, 40.0f}}), 4},
        {"negative rate", Crvg({{1.0f, 10.0f}, {1.0f, -20.0f}}), -2},
        {"empty points between valid ones", Crvg({{1.0f, 10.0f}, {0, 0}, {0, 0}, {1.02f, 20.0f}}), 0},
        {"repeat of an earlier, not the previous, point", Crvg({{1.0f, 10.0f}, {1.0f, 20.0f}, {0, 0}, {0, 0}, {1.1f, 10.0f}}), -5},
        {"factor set only at point 5", Crvg({{0, 0}, {0, 0}, {0, 0}, {0, 0}, {1.0f, 5.0f}}), 0},
    };
    for (const auto &c : cases)
        EXPECT_EQ(CrvgChek(c.crvg), c.nRslt) << c.pName;
}

TEST(StrmData, AnalysisPackTakesTheMaskedComponentsInTheirPrecision)
{
    AnlzSlot slot;
    slot.MolFlot[0] = 0.5f;
    slot.MolFlot[3] = 0.12345f;  // a little over 1234.5 in double precision
    slot.MolFlot[5] = 0.25f;     // not in the mask
    slot.MolFrac[0] = 1234;
    slot.MolFrac[3] = 8766;

    AnlzPakd hi;
    // Mask 0x9 selects components 0 and 3. Precision 2 takes the float fractions and derives the
    // integers as ten-thousandths: 0.5 gives 5000 and 0.12345 rounds up to 1235, together 6235.
    AnlzPack(hi, slot, 0x9, 2);
    EXPECT_EQ(hi.CmptBits, 0x9);
    EXPECT_EQ(hi.CmptCnt, 2);
    EXPECT_EQ(hi.Prcs, 2);
    EXPECT_EQ(hi.FracInt[0], 5000);
    EXPECT_EQ(hi.FracInt[3], 1235);
    EXPECT_EQ(hi.FracInt[5], 0);
    EXPECT_EQ(hi.FracFlot[5], 0.0f);
    EXPECT_EQ(hi.SumInt, 6235);
    EXPECT_FLOAT_EQ(hi.SumFlot, 0.62345f);

    AnlzPakd lo;
    // Precision 1 goes the other way: the integers are the source and the floats follow from them.
    // 1234 becomes 0.1234, and 1234 + 8766 = 10000 gives a sum of 1.0.
    AnlzPack(lo, slot, 0x9, 1);
    EXPECT_EQ(lo.FracInt[0], 1234);
    EXPECT_EQ(lo.FracFlot[0], 0.1234f);
    EXPECT_EQ(lo.SumInt, 10000);
    EXPECT_FLOAT_EQ(lo.SumFlot, 1.0f);

    // A fraction far out of range (a damaged file) saturates instead of overflowing.
    slot.MolFlot[1] = 1e30f;
    AnlzPakd big;
    AnlzPack(big, slot, 0x2, 2);
    EXPECT_EQ(big.FracInt[1], INT32_MAX);
}

TEST(StrmData, AnalysisUnpackWritesTheMaskAndClearsTheRest)
{
    AnlzSlot slot;
    // Nonzero filling makes the clearing visible: a component that the unpacker skipped would
    // still show 77.
    slot.MolFrac.fill(77);
    slot.MolFlot.fill(0.77f);
    slot.Vald = false;

    AnlzPakd empty;
    AnlzPack(empty, slot, 0, 2);
    EXPECT_EQ(empty.CmptCnt, 0);
    EXPECT_EQ(empty.SumInt, 0);
    EXPECT_EQ(empty.SumFlot, 0.0f);
    AnlzUnpk(empty, slot);
    for (int k = 0; k < CmptCount; ++k) {
        EXPECT_EQ(slot.MolFrac[k], 0);
        EXPECT_EQ(slot.MolFlot[k], 0.0f);
    }
    EXPECT_FALSE(slot.Vald) << "the valid flag is not the unpacker's";

    AnlzPakd pak;
    // Bits 0 and 23 are set. The component count and sums stay unset, since the unpacker is
    // expected to go by the mask and the fractions alone.
    pak.CmptBits = 0x800001;
    pak.FracInt[0] = 9000;
    pak.FracFlot[0] = 0.9f;
    pak.FracInt[23] = 1000;
    pak.FracFlot[23] = 0.1f;
    pak.FracInt[4] = 5;  // outside the mask: not taken
    AnlzUnpk(pak, slot);
    EXPECT_EQ(slot.MolFrac[0], 9000);
    EXPECT_EQ(slot.MolFlot[23], 0.1f);
    EXPECT_EQ(slot.MolFrac[4], 0);
}

// Archive layouts by meter kind: words 20..29 of the daily file, before and from firmware 2.05.
TEST(StrmData, ArchiveLayoutsByMeterKindAndFirmware)
{
    // The class word tells the kinds apart: bit 0 is linear, and 0x10 marks an integrating or
    // flow-rate input. Only kinds with 0x10 change at 2.05. For the gas linear integrating meter,
    // word 28 goes from 840 to 1524, while the pulse meter keeps 840.
    struct Case {
        const char *pKind;
        int16_t nWord, nGrup;
        int32_t nFirm;
        std::array<int16_t, 10> w;  // words 20..29
    } cases[] = {
        {"liquid linear integrating", 0x11, 1, 0x205, {1848, -1, 1850, -1, 1526, -1, 1544, 1821, 1524, -1}},
        {"liquid linear integrating", 0x11, 1, 0x204, {1848, -1, 1850, -1, 1526, -1, 1544, 1821, 1826, 1827}},
        {"liquid linear pulse", 0x01, 1, 0x205, {1848, -1, 1850, -1, 1526, -1, 1544, 1821, 1826, 1827}},
        {"liquid differential flow rate", 0x10, 3, 0x205, {1524, -1, 1526, -1, 1821, 1826, 1827, -1, -1, -1}},
        {"liquid differential flow rate", 0x10, 3, 0x204, {1524, -1, 1526, -1, 1821, 1826, 1827, 1790, 1791, 1792}},
        {"liquid differential DP", 0x00, 3, 0x205, {1524, -1, 1526, -1, 1821, 1826, 1827, 1790, 1791, 1792}},
        {"gas linear integrating", 0x11, 0, 0x205, {1848, -1, 1850, -1, 1765, 1762, 1766, 1770, 1524, -1}},
        {"gas linear integrating", 0x11, 0, 0x204, {1848, -1, 1850, -1, 1765, 1762, 1766, 1770, 840, -1}},
        {"gas linear pulse", 0x01, 0, 0x207, {1848, -1, 1850, -1, 1765, 1762, 1766, 1770, 840, -1}},
        {"gas differential flow rate", 0x10, 0, 0x205, {1524, -1, 1765, 1762, 1766, 1770, -1, -1, -1, -1}},
        {"gas differential flow rate", 0x10, 0, 0x204, {1524, -1, 1765, 1762, 1766, 1770, 1790, 1791, 1792, -1}},
        {"gas differential DP", 0x00, 0, 0x207, {1524, -1, 1765, 1762, 1766, 1770, 1790, 1791, 1792, -1}},
    };
    // RkivDflt reads the firmware from this global. No fixture restores it here, so the test saves
    // it and puts it back at the end for the tests that follow.
    const int32_t nFirmSave = MdlTCurr.FirmVrsn;
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.pKind << " firmware " << std::hex << c.nFirm);
        MdlTCurr.FirmVrsn = c.nFirm;
        MetrClss clss;
        clss.ClssWord = c.nWord;
        clss.PrdGrup = c.nGrup;
        ClassDcod(clss);
        RkivCnfg r;
        // A word that RkivDflt failed to write would keep 99 and fail the checks, including those
        // for unused words, which must be -1.
        r.Word.fill(99);
        RkivDflt(0, r, clss);
        for (int i = 0; i < 10; ++i)
            EXPECT_EQ(r.Word[20 + i], c.w[i]) << "word " << 20 + i;
        for (int i : {2, 3, 9, 11, 13, 30, 39})
            EXPECT_EQ(r.Word[i], -1) << "word " << i;
    }
    MdlTCurr.FirmVrsn = nFirmSave;
}

TEST(StrmData, HourlyAndDailyArchivesOfAGasPulseMeter)
{
    MetrClss clss;
    clss.ClssWord = 0x01;
    ClassDcod(clss);
    RkivCnfg d, h;
    // File 0 is the daily archive and file 1 the hourly one. The same class gives different
    // registers for each, for example 840 against 842 in word 28, and the options differ in bit 0.
    RkivDflt(0, d, clss);
    RkivDflt(1, h, clss);
    EXPECT_EQ(d.Opts, 0x6);
    EXPECT_EQ(h.Opts, 0x7);
    EXPECT_EQ(std::make_tuple(d.Word[10], d.Word[12], d.Word[28]), std::make_tuple(890, 892, 840));
    EXPECT_EQ(std::make_tuple(h.Word[10], h.Word[12], h.Word[28]), std::make_tuple(894, 896, 842));
    EXPECT_EQ(std::make_tuple(h.Word[14], h.Word[16], h.Word[18]), std::make_tuple(1892, 1520, 1522));

    RkivCnfg keep = d;
    RkivDflt(2, keep, clss);  // no such file: nothing changes
    EXPECT_EQ(keep, d);
}

TEST(StrmData, ArchiveFileStatusDefaults)
{
    RkivFileStat d, h;
    RkivStatDflt(0, d);
    RkivStatDflt(1, h);
    EXPECT_EQ(d.HedrWord, (std::array<int16_t, 6>{3, 30, 35, 0, 0, 0}));
    EXPECT_EQ(h.HedrWord, (std::array<int16_t, 6>{3, 30, 48, 0, 0, 0}));
    // The hourly header and current-record offsets lie 50 above the daily ones: 1940 and 1990,
    // 1900 and 1950.
    EXPECT_EQ(std::make_tuple(d.HedrOfst, d.LoclOfst, d.CurrOfst), std::make_tuple(1940, 0, 1900));
    EXPECT_EQ(std::make_tuple(h.HedrOfst, h.LoclOfst, h.CurrOfst), std::make_tuple(1990, 1060, 1950));
}

using StrmDfltTest = PjctTest;

TEST_F(StrmDfltTest, StreamAndSlotDefaults)
{
    // The type must have more than one stream, because stream 2 is the one tested.
    NewOf([](const MdlTInfoRec &m, const PtfmInfoRec &) { return m.Strs > 1; });
    StrmCnfg &s2 = MetrCnfg[0].Strm[1];
    // Options, curve, description and valid flag are all moved off their defaults, so that each
    // check below proves a write by StrmDflt.
    s2.Opts = 0x8180;
    s2.Crvg[2] = {1.5f, 30.0f};
    s2.PrdDesc = QStringLiteral("Crude");
    s2.Vald = false;
    StrmDflt(1, 2);
    EXPECT_TRUE(s2.Vald);
    // Stream 2 ends with no option bit at all; only stream 1 of a multi-stream type starts with
    // 0x8000.
    EXPECT_EQ(s2.Opts, 0);
    // The whole curve is replaced by the single default point, so the factor set at point 3 must
    // be gone.
    EXPECT_EQ(s2.Crvg, Crvg({{1.0f, 0.0f}}));
    EXPECT_TRUE(s2.PrdDesc.isEmpty());
    EXPECT_EQ(s2.DfltRd, 0.6f);
    EXPECT_EQ(s2.Visc, 0.010268f);
    EXPECT_EQ(s2.IsxExp, 1.3198f);
    EXPECT_EQ(s2.DfltFpv, 1.0f);
    EXPECT_EQ(s2.DfltKfac, 1.0f);
    EXPECT_EQ(s2.Shrk, 1.0f);
    EXPECT_EQ(s2.DfltCtl, 1.0f);
    EXPECT_EQ(s2.DfltCpl, 1.0f);

    AnlzSlot &a = MetrCnfg[0].Anlz[3];
    a.MolFrac[7] = 12;
    a.Vald = false;
    // Meter and slot count from 1, so slot 4 is index 3. Unlike AnlzUnpk, which leaves the valid
    // flag alone, the reset sets it.
    AnlzSlotRset(1, 4);
    EXPECT_TRUE(a.Vald);
    EXPECT_EQ(a.MolFrac[7], 0);
}
