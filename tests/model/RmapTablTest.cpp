/*
 * Checks a table of entries for the addresses 100 to 19999 and the bit map that tells which blocks
 * of 80 addresses hold a used entry. RmapSet stores an entry and, if the firmware version allows
 * it, brings the bit of its block up to date; RmapCler empties both. Table and map are global, and
 * the tests count on finding them empty at the start.
 */
#include "model/MdlType.h"
#include "model/RmapTabl.h"
#include "tests/support/ApplTest.h"

#include <gtest/gtest.h>

class RmapTablTest : public ApplTest {
protected:
    void SetUp() override
    {
        ApplTest::SetUp();
        // At 0x204 RmapSet leaves the map alone, so without this line the tests of the block bits
        // would depend on whatever version was set before.
        MdlTCurr.FirmVrsn = 0x205;
    }
    // Block 248 is word 15, bit 8, as 248 = 15 * 16 + 8. The words are 32 bits wide but carry only
    // 16 blocks each.
    static bool BlokBit(int b) { return RmapBlokMap[b / 16] & (1 << (b % 16)); }
    static RmapEntr Used(int nSrc) { return RmapEntr{nSrc, false, false, QString()}; }
};

TEST_F(RmapTablTest, BlockArithmetic)
{
    // The block is (address - 100) / 80, rounded down. The 19900 addresses fill 248 blocks and
    // leave 60 for block 248, so that one ends at 19999 and not at 19940 + 79 = 20019.
    EXPECT_EQ(RmapBlok(100), 0);
    EXPECT_EQ(RmapBlok(179), 0);
    EXPECT_EQ(RmapBlok(180), 1);
    EXPECT_EQ(RmapBlok(19999), 248);
    EXPECT_EQ(RmapBlokFrst(248), 19940);
    EXPECT_EQ(RmapBlokLast(247), 19939);
    EXPECT_EQ(RmapBlokLast(248), 19999);
}

TEST_F(RmapTablTest, EntryIsUsedByItsNumbersNotItsDescription)
{
    EXPECT_FALSE(RmapUsed(RmapEntr{0, false, false, QStringLiteral("spare")}));
    EXPECT_TRUE(RmapUsed(RmapEntr{0, true, false, QString()}));
    EXPECT_TRUE(RmapUsed(RmapEntr{0, false, true, QString()}));
    EXPECT_TRUE(RmapUsed(Used(40001)));
}

TEST_F(RmapTablTest, AddressesOutsideTheTableAreBlankAndIgnored)
{
    for (int a : {-1, 0, 99, 20000, 65535}) {
        RmapSet(a, RmapEntr{7, true, true, QStringLiteral("x")});
        EXPECT_EQ(RmapGet(a), RmapBlank) << a;
    }
    for (int32_t w : RmapBlokMap)
        EXPECT_EQ(w, 0);
}

TEST_F(RmapTablTest, StoresACopyOfEachEntry)
{
    const RmapEntr e{1234, true, false, QStringLiteral("Meter 1 flow rate")};
    RmapSet(5000, e);
    EXPECT_EQ(RmapGet(5000), e);
    EXPECT_EQ(RmapGet(5001), RmapBlank);
}

TEST_F(RmapTablTest, UsedBlockBitsAtTheBlockEdges)
{
    const struct {
        // 1379 is the last address of block 15 and 1380 the first of block 16, where the map moves
        // on to its next word.
        int nAddr, nWord, nBit;
    } cases[] = {{100, 0, 0}, {1379, 0, 15}, {1380, 1, 0}, {19999, 15, 8}};
    for (const auto &c : cases) {
        // Without the clear, the bits of the earlier addresses would still be set and the
        // comparison of all words would fail.
        RmapCler();
        RmapSet(c.nAddr, Used(1));
        for (int w = 0; w < RmapBlokWordCount; ++w)
            EXPECT_EQ(RmapBlokMap[w], w == c.nWord ? (1 << c.nBit) : 0) << "address " << c.nAddr << " word " << w;
    }
}

TEST_F(RmapTablTest, BlockBitClearsOnlyWhenTheLastUsedEntryGoes)
{
    RmapSet(200, Used(1));
    RmapSet(259, Used(2));  // same block 1 (180..259)
    EXPECT_TRUE(BlokBit(1));
    RmapSet(200, RmapBlank);
    EXPECT_TRUE(BlokBit(1)) << "259 is still used";
    RmapSet(259, RmapEntr{0, false, false, QStringLiteral("kept text")});
    EXPECT_FALSE(BlokBit(1)) << "a description alone does not use the block";
    EXPECT_EQ(RmapGet(259).Desc, QStringLiteral("kept text"));

    // The scan of the block reaches both its ends.
    for (int nKeep : {180, 259, 19940, 19999}) {
        RmapCler();
        // The neighbour has to lie in the same block, so it is taken after a first address and
        // before a last one. Once it is blanked, only the entry at the very edge can keep the bit
        // set.
        const int nOthr = nKeep == 180 || nKeep == 19940 ? nKeep + 1 : nKeep - 1;
        RmapSet(nKeep, Used(5));
        RmapSet(nOthr, Used(6));
        RmapSet(nOthr, RmapBlank);
        EXPECT_TRUE(BlokBit(RmapBlok(nKeep))) << nKeep;
    }

    // A description-only entry into an empty block leaves its bit clear.
    RmapCler();
    RmapSet(19950, RmapEntr{0, false, false, QStringLiteral("note")});
    EXPECT_FALSE(BlokBit(248));
}

TEST_F(RmapTablTest, OlderFirmwareStoresButKeepsTheMapAsItWas)
{
    MdlTCurr.FirmVrsn = 0x204;
    // The planted 0x5 would lose bit 0 if blanking 2660 touched the map, and word 0 would gain bit
    // 0 if setting 100 did.
    RmapBlokMap[2] = 0x5;
    RmapSet(100, Used(9));
    RmapSet(2660, RmapBlank);  // block 32 = word 2 bit 0
    EXPECT_EQ(RmapGet(100).SrcReg, 9);
    EXPECT_EQ(RmapBlokMap[0], 0);
    EXPECT_EQ(RmapBlokMap[2], 0x5);
}

TEST_F(RmapTablTest, ClearEmptiesTableAndMap)
{
    RmapSet(150, Used(3));
    RmapSet(19999, RmapEntr{0, true, true, QStringLiteral("x")});
    RmapCler();
    EXPECT_EQ(RmapGet(150), RmapBlank);
    EXPECT_EQ(RmapGet(19999), RmapBlank);
    for (int32_t w : RmapBlokMap)
        EXPECT_EQ(w, 0);
}

// A clear passes only over the entries that were set; those at the table's two ends and a blank
// set between them are cleared like the rest, and a description alone counts.
TEST_F(RmapTablTest, ClearLeavesEveryEntryBlankWhereverItWasSet)
{
    RmapSet(100, Used(1));
    RmapSet(19999, RmapEntr{0, false, false, QStringLiteral("last")});
    RmapSet(7000, RmapEntr{0, false, true, QString()});
    RmapSet(7001, RmapBlank);
    int nFrst = 0, nLast = 0;
    // RmapSpan answers through its two arguments. The entry at 19999 has only a description, yet
    // it has to widen the span, or the clear would leave its text behind.
    RmapSpan(nFrst, nLast);
    EXPECT_EQ(nFrst, 100);
    EXPECT_EQ(nLast, 19999);
    RmapCler();
    for (int a = RmapAddrFrst; a <= RmapAddrLast; ++a)
        ASSERT_EQ(RmapGet(a), RmapBlank) << a;
    for (int32_t w : RmapBlokMap)
        EXPECT_EQ(w, 0);
    RmapSpan(nFrst, nLast);
    // First above last marks an empty span, so a loop from first to last makes no pass.
    EXPECT_GT(nFrst, nLast);
    // After a clear the span has to start afresh: 300 alone gives 300 to 300, not the old range of
    // 100 to 19999.
    RmapSet(300, Used(2));
    RmapSpan(nFrst, nLast);
    EXPECT_EQ(nFrst, 300);
    EXPECT_EQ(nLast, 300);
}
