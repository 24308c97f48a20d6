// The audit scan's table: every value lies in the group that reads it, and a known scan decodes
// group by group, a value empty until its group has been read.
#include "history/AudtRead.h"
#include "model/ApplGlob.h"

#include <gtest/gtest.h>
#include <map>
#include <set>
#include <vector>

namespace {

// Checks the table that maps words of a scan block to text slots, first as data and then by
// decoding. One test walks the rows and compares each with the bounds of its group; the other
// fills a block by hand, hands the decoder one group's words at a time and looks at the slots
// after each. Both tests rest on table offsets counted from the start of the block, not of the
// group. The global Appl is changed for the second test and put back at its end.
TEST(AudtScanTabl, EveryValueLiesInTheGroupThatReadsIt)
{
    // Keyed by group, so a word claimed by two rows of one group fails, while two groups may use
    // the same word number.
    std::map<int, std::set<int>> mUsed;
    int nRow = 0;
    for (const RegFld<AudtScan> &f : AudtScanFlds()) {
        const int r = nRow++;
        if (f.nBlok == AudtGrupCmpt) {
            EXPECT_LT(f.nWord, 0) << "row " << r << ": the analysis by component is derived, not read";
            continue;
        }
        if (f.eCdec == RegCdec::None)
            continue;
        const AudtGrupRec &g = AudtGrupInfo[f.nBlok];
        EXPECT_GE(f.nWord, g.nOfst) << "row " << r;
        EXPECT_LE(f.nWord + f.Size(), g.nOfst + g.nSize) << "row " << r;
        for (int w = f.nWord; w < f.nWord + f.Size(); ++w)
            EXPECT_TRUE(mUsed[f.nBlok].insert(w).second) << "row " << r << " shares word " << w;
    }
    EXPECT_EQ(nRow, AudtSlotCount + 3);
}

TEST(AudtScanTabl, KnownScanGroupByGroup)
{
    const ApplGlobRec appl = Appl;
    Appl.DcmlSymb = QStringLiteral(",");
    std::vector<uint16_t> b(AudtBlokStrd);
    RegFlotPut(b, 20, 21.5f);
    RegWordPut(b, 102, -3);
    RegFlotPut(b, 130, 0.625f);
    RegFlotPut(b, 256, 0.999f);
    RegLongPut(b, 342, int32_t(0x80000001u));
    RegFlotPut(b, 398, 12.25f);
    // One pair of words serves two readings: as a 32-bit value it is 3 x 65536 + 4 = 196612, as a
    // split double 3 x 10000 + 4 = 30004.
    RegWordPut(b, 448, 3);
    RegWordPut(b, 449, 4);
    AudtScan S;
    QList<float> aAnlz;
    const auto Dcod = [&](AudtGrup g, bool bSplt) {
        const AudtGrupRec &r = AudtGrupInfo[g];
        AudtGrupDcod(S, g, RegWordsC(b).subspan(size_t(r.nOfst), size_t(r.nSize)), bSplt, aAnlz);
    };

    struct Case { AudtGrup g; size_t nSlot; const char *sWant; };
    const Case aCase[] = {
        {AudtGrupInpt, 5, "21,5"},           {AudtGrupCalc, 53, "0,625"},  {AudtGrupCalc, 68, "-3"},
        {AudtGrupLiqd, 52, "0,999"},         {AudtGrupPuls, 101, "12,25"}, {AudtGrupAcum, 80, "196612"},
        {AudtGrupPuls, 36, "2147483649"}, // unsigned
    };
    std::set<AudtGrup> aRead;
    for (AudtGrup g : {AudtGrupInpt, AudtGrupCalc, AudtGrupLiqd, AudtGrupPuls, AudtGrupAcum}) {
        Dcod(g, false);
        aRead.insert(g);
        // Each case is looked at again after each group, so a group that fills or clears another
        // group's slot is caught.
        for (const Case &c : aCase)
            EXPECT_EQ(S[c.nSlot], aRead.count(c.g) ? QString::fromLatin1(c.sWant) : QString())
                << "slot " << c.nSlot << " after group " << int(g);
    }
    // The names are the slots.
    EXPECT_EQ(AudtText(S, S.RelDens), S[53]);
    EXPECT_EQ(AudtText(S, S.Rate[5]), S[101]);
    EXPECT_EQ(AudtText(S, S.AcumTotl[2]), S[80]);
    Dcod(AudtGrupAcum, true);
    EXPECT_EQ(AudtText(S, S.AcumTotl[2]), "30004") << "split-double by the meter's control options";

    // The analysis as read: scaled by 10000 in group 1, or floats in group 1 and then 1a.
    RegWordPut(b, 423, -1);
    // Word 423 is the last of 24 scaled values starting at 400, and -1 / 10000 gives -0.0001.
    Dcod(AudtGrupAnlz, false);
    ASSERT_EQ(aAnlz.size(), 24);
    EXPECT_FLOAT_EQ(aAnlz[23], -0.0001f);
    aAnlz.clear();
    RegFlotPut(b, 428, 0.125f);
    RegFlotPut(b, 66, 0.25f);
    // As floats the analysis comes in two parts: value 14 lies at 400 + 2 x 14 = 428, and value 23
    // closes the second part at word 66.
    Dcod(AudtGrupAnlzHigh, false);
    Dcod(AudtGrupAnlzExtn, false);
    ASSERT_EQ(aAnlz.size(), 24);
    EXPECT_FLOAT_EQ(aAnlz[14], 0.125f);
    EXPECT_FLOAT_EQ(aAnlz[23], 0.25f);
    Appl = appl;
}

} // namespace
