#include "model/MetrClss.h"
#include "tests/support/PjctTestEnv.h"

#include <gtest/gtest.h>

struct ClssCase {
    int16_t nWord, nGrup;
    int16_t nUnitSyst, nDnsUnit;
    bool bIntg, bLiqdPuls;
    int16_t nDevc, nPrmInpt;
    int32_t nAplc, nCmptSupp;
};

TEST(MetrClss, DecodesEveryDerivedField)
{
    const ClssCase cases[] = {
        // reset state: gas, differential, SI, kg/m3, DP input
        {0x0000, 0, 0, 0, true, false, 0, 0, 0x11110001, 0x1FFFFF},
        // US linear integrating meter of group 2
        {0x0013, 2, 1, 0, true, false, 1, 1, 0x12220004, 0},
        // linear pulse count of group 5: the liquid pulse meter; group bit 0x10 (not in group order)
        {0x0001, 5, 0, 0, false, true, 1, 0, 0x11120010, 0},
        // a gas linear pulse meter is not a liquid pulse meter
        {0x0001, 0, 0, 0, false, false, 1, 0, 0x11120001, 0x1FFFFF},
        // both density bits: relative density wins
        {0x000C, 1, 0, 1, true, false, 0, 0, 0x21110002, 0},
        {0x0008, 4, 0, 2, true, false, 0, 0, 0x41110080, 0},
        // product group above 8 or negative: no group bit, no components
        {0x0002, 9, 1, 0, true, false, 0, 0, 0x12110000, 0},
        {0x0000, -1, 0, 0, true, false, 0, 0, 0x11110000, 0},
    };
    for (const ClssCase &c : cases) {
        SCOPED_TRACE(testing::Message() << "word " << c.nWord << " group " << c.nGrup);
        MetrClss clss;
        clss.ClssWord = c.nWord;
        clss.PrdGrup = c.nGrup;
        ClassDcod(clss);
        EXPECT_EQ(clss.UnitSyst, c.nUnitSyst);
        EXPECT_EQ(clss.DnsUnit, c.nDnsUnit);
        EXPECT_EQ(clss.IntgFlag, c.bIntg);
        EXPECT_EQ(clss.LiqdPuls, c.bLiqdPuls);
        EXPECT_EQ(clss.Devc, c.nDevc);
        EXPECT_EQ(clss.PrmInpt, c.nPrmInpt);
        EXPECT_EQ(clss.AplcMask, c.nAplc);
        EXPECT_EQ(clss.CmptSupp, c.nCmptSupp);
    }
}

TEST(MetrClss, ResetGivesTheDecodedGasMeter)
{
    MetrClss clss;
    clss.ClssWord = 0x1F;
    clss.PrdGrup = 3;
    ClassDcod(clss);
    ClassRset(clss);
    MetrClss dflt; // a fresh block already holds the decoded reset state
    EXPECT_EQ(clss, dflt);
}

TEST(MetrClss, DensitometerDefaultsByType)
{
    std::array<float, DmtrParmCount> parm;
    parm.fill(7.0f);
    DmtrDflt(0, parm);
    for (float v : parm)
        EXPECT_EQ(v, 0.0f);

    for (int nType : {1, 2, 3}) {
        parm.fill(7.0f);
        DmtrDflt(nType, parm);
        EXPECT_EQ(parm[0], 20.0f);
        EXPECT_EQ(parm[1], nType == 3 ? 14.696f : 1.0f);
        for (int p = 2; p < DmtrParmCount; ++p)
            EXPECT_EQ(parm[p], 0.0f) << "type " << nType << " parameter " << p;
    }
}

TEST(MetrClss, ScalingDefaultsAndPrimaryUnits)
{
    IsclRec rec;
    IsclDflt(rec, 15.0f, false);
    EXPECT_EQ(rec, (IsclRec{15.0f, 15.0f, 15.0f, -1}));
    IsclDflt(rec, 0.0f, true);
    EXPECT_EQ(rec, (IsclRec{0.0f, 0.0f, 0.0f, 0}));

    // A linear meter keeps its K-factor unit; a differential one takes the system's mass unit.
    MetrClss clss;
    UnitCnfg unit;
    unit.UnitCode[0] = 24;
    clss.ClssWord = 0x01;
    ClassDcod(clss);
    UnitPrmDflt(unit, clss);
    EXPECT_EQ(unit.PrmQnty, 2);
    EXPECT_EQ(unit.PrmPerd, 0);
    EXPECT_EQ(unit.UnitCode[0], 24);
    clss.ClssWord = 0x02;
    ClassDcod(clss);
    UnitPrmDflt(unit, clss);
    EXPECT_EQ(unit.PrmQnty, 0);
    EXPECT_EQ(unit.PrmPerd, 2);
    EXPECT_EQ(unit.UnitCode[0], 10);
}
