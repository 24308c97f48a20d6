/*
 * Checks the register block table against the functions that compute Modbus-style addresses from a
 * meter and stream number. The address functions are first pinned to literal values, then the
 * table's rows are compared with them. RegBlkInfo is shared by the tests, so those that read it
 * fill it first, through RegBlkInit or ApplInit.
 */
#include "regmap/RegBlk.h"
#include "start/ApplInit.h"

#include "model/ApplGlob.h"

#include <gtest/gtest.h>

TEST(RegBlk, AddressesOfFirstAndLastMeterAndStream)
{
    // Meters step by 2000 and streams by 50, 30 and 150: the accumulators of meter 2, stream 3 are
    // at 8000 + 2000 + 900 + 2 * 150 = 11200.
    struct Case { int16_t m, s; int32_t metr, strm, anlz, acum, locl, wndw; } cases[] = {
        {1, 1, 8000, 8500, 8720, 8900, 0, 60000},
        {1, 4, 8000, 8650, 8810, 9350, 0, 60000},
        {2, 3, 10000, 10600, 10780, 11200, 2500, 60100},
        {16, 1, 38000, 38500, 38720, 38900, 37500, 61500},
        {16, 4, 38000, 38650, 38810, 39350, 37500, 61500},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "meter " << c.m << " stream " << c.s);
        EXPECT_EQ(MetrAddr(c.m), c.metr);
        EXPECT_EQ(StrmAddr(c.m, c.s), c.strm);
        EXPECT_EQ(AnlzAddr(c.m, c.s), c.anlz);
        EXPECT_EQ(StrmAcumAddr(c.m, c.s), c.acum);
        EXPECT_EQ(RkivLoclAddr(c.m), c.locl);
        EXPECT_EQ(RkivWndwAddr(c.m), c.wndw);
    }
    // The last meter's area ends below the prover and event-log blocks.
    EXPECT_EQ(MetrAddr(16) + 2000 - 1, 39999);
}

TEST(RegBlk, TableRowsAgreeWithTheAddressFunctions)
{
    RegBlkInit();
    for (int i = 1; i <= RegBlkCount; ++i) {
        const RegBlkRec &b = RegBlkInfo[i];
        SCOPED_TRACE(b.Name.toStdString());
        EXPECT_EQ(b.BlkId, i);
        EXPECT_FALSE(b.Name.isEmpty());
        if (b.Flags & RegBlkFlagMetr) {
            // A meter block, with its last stream's sub-block, stays inside one meter's area.
            EXPECT_EQ(b.MetrStrd, 2000);
            // Stream 4 lies three strides past stream 1; a block without streams has stride 0, so
            // the term vanishes.
            EXPECT_LE(b.Ofst + b.SubOfst + 3 * b.StrmStrd + b.Size, 2000);
        } else {
            EXPECT_TRUE(b.Base < 8000 || b.Base > 39999);
        }
        EXPECT_EQ((b.Flags & RegBlkFlagStrm) != 0, b.StrmStrd != 0);
    }
    // The per-stream blocks are where the address functions put them.
    const RegBlkRec &strm = RegBlkInfo[5], &anlz = RegBlkInfo[7], &acum = RegBlkInfo[9];
    EXPECT_EQ(strm.Name, QStringLiteral("Stream Configuration"));
    EXPECT_EQ(strm.Base + strm.Ofst + 3 * strm.StrmStrd, StrmAddr(1, 4));
    // Meter 2, stream 3 takes one meter stride and two stream strides: 8720 + 2000 + 60 = 10780.
    EXPECT_EQ(anlz.Base + anlz.Ofst + 2 * anlz.StrmStrd + anlz.MetrStrd, AnlzAddr(2, 3));
    EXPECT_EQ(acum.Base + acum.Ofst + 3 * acum.StrmStrd, StrmAcumAddr(1, 4));

    EXPECT_EQ(RegBlkInfo[9].Flags, RegBlkFlagMetr | RegBlkFlagStrm | RegBlkFlagRkiv | RegBlkFlagMult);
    EXPECT_EQ(RegBlkInfo[14].Flags, RegBlkFlagPrvr);
    EXPECT_EQ(RegBlkInfo[13].Base, 65400);
}

TEST(RegBlk, BlockNumbersOutsideTheTableReadAsRowZero)
{
    RegBlkInit();
    // 16 is the first number past the last row, 15.
    for (int n : {0, -1, 16, 255, 32767}) {
        const RegBlkRec &b = RegBlkAt(n);
        // Comparing addresses proves the fallback is row 0 itself, not a blank copy.
        EXPECT_EQ(&b, &RegBlkInfo[0]) << n;
        EXPECT_EQ(b.Flags, 0);
        EXPECT_TRUE(b.Name.isEmpty());
    }
    EXPECT_EQ(RegBlkAt(15).Name, QStringLiteral("Prover Operational"));
    EXPECT_EQ(RegBlkAt(1).Name, QStringLiteral("Site Identification"));
}

TEST(RegBlk, StartUpFillsTheTable)
{
    // Rows filled by an earlier test would otherwise let this one pass without ApplInit filling
    // anything.
    for (RegBlkRec &b : RegBlkInfo)
        b = RegBlkRec();
    ASSERT_TRUE(ApplInit());
    EXPECT_EQ(RegBlkInfo[4].Name, QStringLiteral("Meter Configuration"));
    EXPECT_EQ(RegBlkInfo[15].BlkId, 15);
}
