// Decoding archive records: the row layout from the archive configuration and the dictionary, and
// every record word into its value, text and colours.
#include "tests/history/RkivFixt.h"

#include <array>

namespace {

class RkivWord : public RkivFixt {
protected:
    void SetUp() override
    {
        RkivFixt::SetUp();
        ASSERT_TRUE(DictFixt());
        Layo(3, RkivFixtLayo);
        RkivGridInit();
    }
    void TearDown() override
    {
        RkivFixt::TearDown();
        DictReal();
    }
    // A record of 30 words covering every row.
    static std::array<uint16_t, 30> Rcrd()
    {
        return {0, 0,                  // closing timestamp 0
                5000,                  // flowing fraction
                0x0081, 0x4002, 17,    // alarms, status, event number
                0xFFFF, 0xFFFB,        // flowing seconds -5
                0x0001, 0x5180,        // opening timestamp 86400
                0x4060, 0x0000,        // float 3.5
                0xFFFF, 0xFFFE,        // signed long -2
                3, 4,                  // accumulator
                0x8000, 0x0001,        // pulse count above 2^31
                0xFFFF, 0xFFFF, 0x00AB, uint16_t(-1234), 5000,
                0x4049, 0x0FDB,        // arbitrary
                7, 8,                  // an item of another meter class
                9, 0x0004, 11};
    }
};

TEST_F(RkivWord, LayoutSkipsSecondWordsOfTwoRegisterItems)
{
    EXPECT_EQ(RkivStor.RowFrst, 8);
    EXPECT_EQ(RkivStor.RowCnt, 22);
    const int aOfst[] = {10, 12, 14, 16, 18, 19, 20, 21, 22, 23, 25, 27, 28, 29};
    for (int r = 8; r < 22; ++r)
        EXPECT_EQ(RkivStor.RowDef[size_t(r)].Ofst, aOfst[r - 8]) << r;
    // The item of another meter class still takes two words but has no entry.
    EXPECT_EQ(RkivStor.RowDef[18].Entr, 0);
    EXPECT_EQ(RkivStor.RowDef[18].TwoReg, 1);
    EXPECT_EQ(RkivStor.Desc[18].Text, "<not used>");
    EXPECT_EQ(RkivStor.RowDef[17].Mult, -1);
    EXPECT_EQ(RkivStor.RowDef[20].Alrm, 1);
    EXPECT_EQ(RkivStor.Desc[1].Text, "Closing timestamp");
    EXPECT_EQ(RkivStor.Desc[7].Text, "Opening timestamp");
    EXPECT_EQ(RkivStor.Desc[8].Text, "Fixture float");
    EXPECT_EQ(RkivStor.RowDef[22].Ofst, 0);
}

TEST_F(RkivWord, EveryKindOfWord)
{
    struct Case { int r; const char *sText; uint32_t nFore, nBack; };
    const uint32_t G = RkivColrGrid, Y = RkivColrYelw, R = RkivColrRed;
    const Case aCase[] = {
        {1, "<clock not set>", G, R}, {2, "0.5", G, G}, {3, "0081h", Y, R}, {4, "02h", Y, G},
        {5, "17", G, G}, {6, "-5", G, G}, {7, "1996-01-02.00:00:00", G, G},
        {8, "3.5", G, G}, {9, "-2", G, G}, {10, "196612", G, G}, {11, "2147483649", G, G},
        {12, "-1", G, G}, {13, "65535", G, G}, {14, "00ABh", G, G}, {15, "-12.34", G, G}, {16, "0.5", G, G},
        {17, "(click me)", Y, G}, {18, "7", G, G}, {19, "9", G, G}, {20, "0004h", Y, G}, {21, "11", G, G},
    };
    RkivColmRec c;
    c.Age = 4;
    const auto w = Rcrd();
    RkivDcod(c, w.data(), 30);
    EXPECT_EQ(c.Cell[0].Text, "4");
    for (const Case &k : aCase) {
        SCOPED_TRACE(k.r);
        EXPECT_EQ(c.Cell[size_t(k.r)].Text, QString::fromLatin1(k.sText));
        EXPECT_EQ(c.Cell[size_t(k.r)].Fore, k.nFore);
        EXPECT_EQ(c.Cell[size_t(k.r)].Back, k.nBack);
    }
    EXPECT_EQ(c.Alrm, 0x81);
    EXPECT_EQ(c.Stat, 0x4002);
    EXPECT_EQ(c.Valu[17].Lng(), 0x40490FDB) << "the raw value behind (click me) is kept";
    EXPECT_EQ(c.Valu[11].Dbl(), 2147483649.0);
    EXPECT_EQ(c.Valu[8].eKind, RkivValu::Flot);
}

TEST_F(RkivWord, SingleStreamStatusSplitDoubleAndDecimalComma)
{
    MdlTCurr.Mult = false;
    Onln().CtrlOpts = 0x8100;
    Appl.DcmlSymb = QStringLiteral(",");
    RkivColmRec c;
    const auto w = Rcrd();
    RkivDcod(c, w.data(), 30);
    EXPECT_EQ(c.Cell[0].Text, "Current");
    EXPECT_EQ(c.Cell[4].Text, "40h");
    EXPECT_EQ(c.Cell[10].Text, "30004");
    EXPECT_EQ(c.Cell[15].Text, "-12,34");
}

TEST_F(RkivWord, RecordShorterThanTheLayoutLeavesTheRestEmpty)
{
    RkivColmRec c;
    const auto w = Rcrd();
    RkivDcod(c, w.data(), 17);
    EXPECT_EQ(c.Cell[10].Text, "196612");
    // Word 16 is in the record but its pair is not: the pulse count stays empty, like all after it.
    for (int r = 11; r < RkivStor.RowCnt; ++r) {
        EXPECT_TRUE(c.Cell[size_t(r)].Text.isEmpty()) << r;
        EXPECT_EQ(c.Valu[size_t(r)].eKind, RkivValu::None) << r;
    }
}

TEST_F(RkivWord, UnconfiguredFileAndRecordTypeOne)
{
    Layo(0, {});
    RkivGridInit();
    EXPECT_EQ(RkivStor.RowCnt, 1);
    EXPECT_FALSE(RkivStor.GridVisi);

    Layo(1, {1601, 100, -1});
    RkivGridInit();
    EXPECT_EQ(RkivStor.RowFrst, 2);
    EXPECT_EQ(RkivStor.RowCnt, 9) << "free words keep their rows";
    RkivColmRec c;
    const uint16_t w[] = {0, 1, 0x0003, 0x4060, 0, 5};
    RkivDcod(c, w, 6);
    EXPECT_EQ(c.Cell[2].Text, "0003h");
    EXPECT_EQ(c.Cell[3].Text, "3.5");
    EXPECT_EQ(c.Alrm, 0) << "record type 1 has no cumulative words";
    EXPECT_EQ(c.Stat, 0);
}

} // namespace
