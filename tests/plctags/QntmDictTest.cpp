// The dictionary content: type sizes, firmware gates, stream count, meter groups and the places
// of the alias variables inside their blocks.
#include "plctags/QntmDict.h"

#include <gtest/gtest.h>

namespace {

// Looks up a structure, union or array by its full name, tag prefix included. Nodes count from 1,
// so 0 is free to mean that there is no such type.
int Type(const DictStore &d, const QString &name)
{
    for (int i = 1; i <= d.NodeCont(); ++i) {
        const qint16 c = d.At(i).Clas;
        if ((c == Strc || c == Unio || c == Arry) && d.At(i).Idnt == name)
            return i;
    }
    return 0;
}

// Only meter 3, at index 2 of Metr, gets blocks of its own; the tests use other meters to show
// what exists without them.
QntmPjct Pjct(qint32 firm, int strs = 4)
{
    QntmPjct p;
    p.FirmVrsn = firm;
    p.Strs = strs;
    p.SitePlc = {400001, 400101, 400201, 400301, 400501, 400701, 400901};
    p.PrvrPlc = {401101, 401201};
    p.Metr[2].PlcAddr = {401001, 402001, 403001, 404001, 405001};
    return p;
}

// Sizes are in 16-bit words. WALLCLK, for instance, has six one-word members and a size of 6.
TEST(QntmDict, TypeSizes)
{
    DictStore d;
    MakeQntmDict(d, Pjct(0x207));
    const struct {
        const char *name;
        int size;
        bool hide;
    } cases[] = {
        {"TODCLK", 8, false}, {"ARRAY_UINT_STRM", 4, false}, {"SUPERVISORY_OUTPUT", 52, true},
        {"SUPERVISORY_INPUT", 50, true}, {"WALLCLK", 6, false}, {"MODBUS_GATEWAY", 129, false},
        {"MODBUS_PASSTHRU", 130, false}, {"MODBUS_MASTER", 130, false},
        {"METER_PROVING_OUTPUT", 64, false}, {"METER_PROVING_INPUT", 42, false},
        {"METER_VAR_GAS_DIFPRS", 11, false}, {"METER_VAR_LIQ_FRQNTG", 11, false}, {"METER_VAR", 11, true},
        {"STREAM_ANALYSIS_LO", 24, false}, {"STREAM_ANALYSIS_HI", 48, false}, {"METER_SIGNALS", 16, false},
        {"METER_RKIVFETCH", 3, false}, {"METER_OUTPUT", 56, true}, {"METER_RESULTS_GAS", 11, false},
        {"METER_RESULTS_LIQ", 11, false}, {"METER_RESULTS", 11, true}, {"METER_RTNANLZ", 24, false},
        {"METER_INPUT", 38, true}, {"METER_RKD_GAS_DIFPRS", 30, false}, {"METER_RKD_GAS_PLSCNT", 30, false},
        {"METER_RKD_GAS_FLRNTG", 30, false}, {"METER_RKD_GAS_FRQNTG", 30, false},
        {"METER_RKD_LIQ_DIFPRS", 30, false}, {"METER_RKD_LIQ_PLSCNT", 30, false},
        {"METER_RKD_LIQ_FLRNTG", 30, false}, {"METER_RKD_LIQ_FRQNTG", 30, false}, {"METER_RKD", 30, true},
        {"METER_RKV", 32, true}, {"METER_ANALYSIS_CFG", 8, true}, {"METER_ANALYSIS_HI", 50, true},
    };
    for (const auto &c : cases) {
        const int t = Type(d, c.name);
        ASSERT_NE(t, 0) << c.name;
        EXPECT_EQ(d.At(t).Size, c.size) << c.name;
        EXPECT_EQ(d.Hidden(t), c.hide) << c.name;
    }
}

TEST(QntmDict, FirmwareGates)
{
    DictStore d;
    MakeQntmDict(d, Pjct(0x204));
    const int out = Type(d, "METER_OUTPUT");
    const DictNode &w52 = d.At(d.At(out).aLst[4]);
    EXPECT_EQ(w52.Addr, 52);
    EXPECT_EQ(w52.Idnt, "CTL_AnalysisPresent");
    EXPECT_EQ(d.NodeIdnt(w52.TyLf), "UINT");
    EXPECT_EQ(QntmDatm(d, "Mtr03_AnalysisLoStream"), 0);
    EXPECT_NE(QntmDatm(d, "Mtr03_AnalysisLo"), 0);
    EXPECT_EQ(Type(d, "METER_ANALYSIS_CFG"), 0);

    MakeQntmDict(d, Pjct(0x206));
    EXPECT_NE(QntmDatm(d, "Mtr03_AnalysisLoStream"), 0);
    EXPECT_NE(Type(d, "METER_ANALYSIS_HI"), 0);
    EXPECT_NE(QntmDatm(d, "Mtr03_AnalysisHi"), 0);
    // The proving blocks are still missing at 0x206 although Pjct gives them addresses; they
    // arrive at 0x207.
    EXPECT_EQ(Type(d, "METER_PROVING_OUTPUT"), 0);
    EXPECT_EQ(QntmDatm(d, "MeterProvingInput"), 0);

    MakeQntmDict(d, Pjct(0x207));
    EXPECT_NE(QntmDatm(d, "MeterProvingOutput"), 0);
    EXPECT_NE(QntmDatm(d, "MeterProvingInput"), 0);
}

TEST(QntmDict, TwoStreamsReserveTheRest)
{
    DictStore d;
    MakeQntmDict(d, Pjct(0x207, 2));
    const int cfg = Type(d, "METER_ANALYSIS_CFG");
    ASSERT_EQ(d.At(cfg).nLst, 4);
    EXPECT_EQ(d.At(cfg).Size, 8);
    // The size stays at 8 words for either stream count. With two streams the list holds two used
    // words and two reserved ones, twice over: 2 + 2 + 2 + 2. The reserved entries, at 1 and 3,
    // have no name and are arrays of two; with four streams they vanish and two entries remain.
    for (const int k : {1, 3}) {
        const DictNode &r = d.At(d.At(cfg).aLst[k]);
        EXPECT_TRUE(r.Idnt.isEmpty());
        EXPECT_EQ(d.At(r.TyLf).Clas, Arry);
        EXPECT_EQ(d.At(r.TyLf).nLst, 2);
    }
    MakeQntmDict(d, Pjct(0x207, 4));
    EXPECT_EQ(d.At(Type(d, "METER_ANALYSIS_CFG")).nLst, 2);
}

TEST(QntmDict, MeterGroupsAndPlaces)
{
    DictStore d;
    // The prefix is set before the build because it goes into the names. QntmDatm still takes the
    // bare variable name, while NodeIdnt returns the type's name with Q7_ in front.
    d.TagPfix = "Q7";
    QntmPjct p = Pjct(0x207);
    p.Metr[2].ePrdG = 2;
    p.Metr[2].eDvce = 1;
    p.Metr[2].ePrmI = 1;
    MakeQntmDict(d, p);
    auto typeOf = [&](const char *name) { return d.NodeIdnt(d.At(QntmDatm(d, name)).TyLf); };
    EXPECT_EQ(typeOf("Mtr03_Variables"), "Q7_METER_VAR_LIQ_FRQNTG");
    EXPECT_EQ(typeOf("Mtr03_ArchiveData"), "Q7_METER_RKD_LIQ_FRQNTG");
    EXPECT_EQ(typeOf("Mtr03_Results"), "Q7_METER_RESULTS_LIQ");
    EXPECT_EQ(d.At(QntmDatm(d, "Mtr03_ArchiveData")).Addr, 403003);
    EXPECT_NE(QntmDatm(d, "Mtr03_ArchiveData", true), 0);
    // Expected places are a block's address plus the word offset inside it. Enable commands start
    // at word 36 with meter 1, so meter 3 is at 36 + 2 = 38 and meter 16 at 36 + 15 = 51; the
    // status words start at 30 in the same way.
    const struct {
        const char *name;
        qint32 addr;
    } cases[] = {{"Mtr03_CMD_Enable", 400001 + 38}, {"Mtr16_CMD_Enable", 400001 + 51},
                 {"Mtr05_Status", 400101 + 34},     {"Mtr01_Status", 400101 + 30},
                 {"STA_PowerUp", 400101 + 26},      {"PassthruRegCount", 400101 + 49},
                 {"Mtr03_CMD_Disable", 401001},     {"Mtr03_AnalysisLoStream", 401001 + 52},
                 {"Mtr03_ArchiveFetch", 401001 + 53}, {"Mtr03_AnalysisReturn", 402001 + 14},
                 {"Mtr03_AnalysisByStream", 404001 + 4}, {"Mtr03_AnalysisHi", 405001 + 2}};
    for (const auto &c : cases) {
        const int v = QntmDatm(d, c.name);
        ASSERT_NE(v, 0) << c.name;
        EXPECT_EQ(d.At(v).Addr, c.addr) << c.name;
    }
    // QntmMetrIndx counts meters from 1, unlike Metr. Meter 4 has no output block and so holds 0
    // there, but its enable command lies in the site's block and exists all the same.
    EXPECT_EQ(d.QntmMetrIndx[3][MtVariables], QntmDatm(d, "Mtr03_Variables"));
    EXPECT_EQ(d.QntmMetrIndx[4][MtOutput], 0);
    EXPECT_NE(d.QntmMetrIndx[4][MtCmdEnable], 0);

    // Without an address no variable is made, yet the types are. The prefix stays in the store
    // from the build before.
    QntmPjct none;
    MakeQntmDict(d, none);
    for (int i = 1; i <= d.NodeCont(); ++i)
        EXPECT_NE(d.At(i).Clas, Datm);
    EXPECT_NE(Type(d, "Q7_METER_RKV"), 0);
}

} // namespace
