// Proving data reads against the simulated module: the instruction echo, a poll for 0, 1 and 8
// completed runs, pulse values by prover type and passes, counts beyond what the records hold,
// the factor order, acceptance data and a failure part-way.
#include "tests/link/SimDataFixt.h"
#include "tests/modsim/SimLive.h"
#include "tests/modsim/SimPrvg.h"

namespace {

// Each test seeds the simulated module, runs the reads, then compares the global proving records
// and the request log. Poll follows the order of the proving window.
class PrvgReadLink : public SimDataLink
{
protected:
    // One poll of the proving window.
    bool Poll()
    {
        // The chain stops at the first failed read, so blocks further on keep what they held.
        if (!PrvgInstRead(&m_form, Ocx()) || !PrvgStatRead(&m_form, Ocx()))
            return false;
        // With no result bit set the poll ends here as a success, after two requests.
        if (!(PrvgData.Stat.Flag & PrvgStatRslt))
            return true;
        // Setup and acceptance come before the results, because the run reads depend on the prover
        // configuration and the option bits held in PrvgData.
        return PrvgAcptRead(&m_form, Ocx()) && PrvgRsltRead(&m_form, Ocx());
    }
    // A prove in progress on a bidirectional pipe prover, two passes, nRuns runs completed, run r
    // seeded with 10 * r.
    void Prove(int16_t nRuns)
    {
        SimPrvgStat(m_sim, 0x0001, nRuns, nRuns);
        SimPrvgMsup(m_sim, 10, 2, 3, 0x0000, 0, 1, "FT-101");
        SimPrvgMsup(m_sim, 70, 0, 0, 0x0000, 0, 1, "PROVER-1");
        SimPrvgPcfg(m_sim, 2, 0, 5, 2, 3);
        SimPrvgGlbl(m_sim, 0.001f, 0.0002f, 0.0005f);
        // All nine slots are seeded whatever nRuns is, so a read that goes past the completed runs
        // shows up as a changed value. Slot 0 holds the average.
        for (int r = 0; r <= 8; ++r)
            SimPrvgRun(m_sim, r, float(10 * r));
        // Set by hand, as no prover poll runs here. The type takes part in deciding how many pulse
        // values a run read stores.
        PrvrTypeOnln = 2;
    }
};

TEST_F(PrvgReadLink, InstructionEchoGivesPhaseAndFlags)
{
    m_sim.HoldSet(SimPrvgInst, 4);
    m_sim.HoldSet(SimPrvgInst + 2, 2);
    // The leading blanks must be gone from the operator's name after the read.
    SimTextSet(m_sim, SimHold, SimPrvgInst + 4, "  J. Operator", 32);
    m_sim.HoldSet(SimPrvgInst + 26, 0x8001);
    // Stag keeps the whole word 0x0A05, while StagPhas takes just the 5 from it.
    m_sim.HoldSet(SimPrvgInst + 30, 0x0A05);
    // The same bits are read in two ways: SetpErr is signed and gives -1, word 41 is unsigned and
    // gives 65535.
    m_sim.HoldSet(SimPrvgInst + 31, 0xFFFF);
    m_sim.HoldSet(SimPrvgInst + 41, 0xFFFF);
    ASSERT_TRUE(PrvgInstRead(&m_form, Ocx()));
    // One request covers the block: 42 registers are offsets 0 to 41, so word 41 is the last one
    // in it.
    EXPECT_EQ(Reqs(1), (QList<SimReq>{{3, 65280, 42}}));
    EXPECT_EQ(m_form.aStat, QStringList{"Monitoring prover status"});
    const PrvgInstRec &i = PrvgInst;
    EXPECT_EQ(i.MetrNmbr, 4);
    EXPECT_EQ(i.CrvePoin, 2);
    EXPECT_EQ(i.Oprt, "J. Operator");
    EXPECT_EQ(i.Opts, 0x8001u);
    EXPECT_EQ(i.Stag, 0x0A05u);
    EXPECT_EQ(i.StagPhas, 5);
    EXPECT_FALSE(i.Redy);
    EXPECT_TRUE(i.Seal);
    EXPECT_FALSE(i.RedyRetn);
    EXPECT_TRUE(i.SealRetn);
    EXPECT_EQ(i.SetpErr, -1);
    EXPECT_EQ(i.Word41, 65535u);
}

TEST_F(PrvgReadLink, PollReadsEveryCompletedRunThenTheAverage)
{
    struct Case {
        int16_t nDone;  // as the module reports it
        int nRead;      // runs read
    };
    // The count read is held between 0 and 8: a reported 12 reads eight runs and -1 reads none,
    // while the average is read in each case.
    const Case aCase[] = {{0, 0}, {1, 1}, {8, 8}, {12, 8}, {-1, 0}};
    for (const Case &c : aCase) {
        SCOPED_TRACE(testing::Message() << c.nDone << " runs completed");
        PrvgDataClr();
        // -9 marks a record as untouched, which the cleared value 0 could not do, since the
        // average is seeded with 0.
        for (PrvgRunRec &run : PrvgData.Run)
            run.Calc[0] = -9.0f;
        Prove(c.nDone);
        m_sim.LogClr();
        m_form.aStat.clear();
        ASSERT_TRUE(Poll());

        QList<SimReq> aWant{{3, 65280, 42}, {4, 62400, 7}, {4, 62410, 60}, {4, 62470, 60},
                            {4, 62530, 46}, {4, 62576, 80}, {4, 62656, 10}};
        // A run takes 116 registers, 62 of calculations and then 54 of readings. Run 1 starts at
        // 62666 + 116 = 62782 and its readings at 62844.
        for (int r = 1; r <= c.nRead; ++r)
            aWant << SimReq{4, 62666 + 116 * r, 62} << SimReq{4, 62728 + 116 * r, 54};
        // The average comes last although it lies in slot 0, below the runs.
        aWant << SimReq{4, 62666, 62} << SimReq{4, 62728, 54};
        EXPECT_EQ(Reqs(int(aWant.size())), aWant);
        // Entry 0 is the text of the instruction read, so the status text is entry 1 and the first
        // run's text, if there is one, entry 7.
        EXPECT_EQ(m_form.aStat.mid(1, 6),
                  (QStringList{"Fetching prove status", "Fetching prove setup and acceptance",
                               "Fetching prove setup and acceptance", "Fetching prove setup and acceptance",
                               "Fetching prover configuration", "Fetching prove global calculations"}));
        EXPECT_EQ(m_form.aStat.back(), "Fetching readings for prove");
        if (c.nRead > 0) {
            EXPECT_EQ(m_form.aStat.at(7), "Fetching calculations for run 1");
        }

        // Slot 0 is never above nRead, so the average is checked even when no run was completed.
        for (int r = 0; r <= PrvgRunMax; ++r) {
            const PrvgRunRec &run = PrvgData.Run[size_t(r)];
            if (r > c.nRead) {
                EXPECT_EQ(run.Calc[0], -9.0f) << "run " << r << " above those completed keeps its values";
                continue;
            }
            const float f = float(10 * r);
            EXPECT_EQ(run.Calc[0], SimPrvgCalc(f, 1)) << r;
            EXPECT_EQ(run.Calc[8], SimPrvgCalc(f, 9)) << r;
            EXPECT_EQ(run.Calc[26], SimPrvgCalc(f, 27)) << r;
            EXPECT_EQ(run.Calc[29], SimPrvgCalc(f, 30)) << r;
            EXPECT_EQ(run.Calc[33], SimPrvgCalc(f, 34)) << r;
            EXPECT_EQ(run.Smpl, int16_t(f)) << r;
            EXPECT_EQ(run.RdngAlrm, uint32_t(f) + 2) << r;
            EXPECT_EQ(run.Rdng[0], SimPrvgRdng(f, 1)) << r;
            EXPECT_EQ(run.Rdng[13], SimPrvgRdng(f, 14)) << r;
        }
        const PrvgDataRec &d = PrvgData;
        // The record keeps the count as reported, 12 or -1. The limit applies to the reading loop
        // and not to the stored value.
        EXPECT_EQ(d.Stat.RunsDone, c.nDone);
        EXPECT_EQ(d.Msup[0].MetrNmbr, 2);
        EXPECT_EQ(d.Msup[0].StrmNmbr, 3);
        EXPECT_EQ(d.Msup[0].Tag, "FT-101");
        EXPECT_EQ(d.Msup[1].Tag, "PROVER-1");
        EXPECT_EQ(d.Pcfg.Type, 2);
        EXPECT_EQ(d.Pcfg.RunsTotl, 5);
        EXPECT_EQ(d.Pcfg.Pass, 2);
        EXPECT_EQ(d.Glbl.MfChngFrac, 0.0002f);
    }
    EXPECT_EQ(BusyCnt, 0);
}

TEST_F(PrvgReadLink, PulseValuesFollowProverTypeAndPasses)
{
    // A master meter prove has two values. The other types have one more than the passes, with the
    // passes held between 0 and 10: two passes give 3 values, twenty give 11, and -4 gives 1.
    struct Case {
        const char *pName;
        int16_t nTypeOnln, nPass;
        int nVals;
    };
    const Case aCase[] = {
        {"master meter", 4, 0, 2},
        {"bidirectional pipe, two passes", 2, 2, 3},
        {"compact, ten passes", 3, 10, 11},
        {"compact, twenty passes reported", 3, 20, 11},
        {"negative pass count", 3, -4, 1},
    };
    SimPrvgRun(m_sim, 0, 3.0f);
    for (const Case &c : aCase) {
        SCOPED_TRACE(c.pName);
        // PrvgRunRead takes the type and the passes from these globals, so they have to be in
        // place before the call.
        PrvrTypeOnln = c.nTypeOnln;
        PrvgData.Pcfg.Pass = c.nPass;
        // The -7 shows which entries the read left alone: those past the count must still hold it.
        PrvgData.Run[0].Puls.fill(-7.0f);
        ASSERT_TRUE(PrvgRunRead(&m_form, Ocx(), 0, QStringLiteral("prove")));
        for (int i = 0; i <= PrvgPassMax; ++i)
            EXPECT_EQ(PrvgData.Run[0].Puls[size_t(i)], i < c.nVals ? SimPrvgPuls(3.0f, i) : -7.0f) << i;
    }
}

TEST_F(PrvgReadLink, OptionBitFourOrdersKfactorAndMeterFactor)
{
    SimPrvgRun(m_sim, 1, 50.0f);
    // The registers stay the same in both rounds. What changes is the place each value is stored
    // in: with the bit set, entry 6 takes value 5 and entry 7 takes value 6; with it clear they
    // change places, and entries 27 and 28 do the same with values 26 and 27.
    for (const bool bSet : {true, false}) {
        SCOPED_TRACE(bSet ? "bit 4 set" : "bit 4 clear");
        PrvgData.Msup[0].Opts = bSet ? 0x10 : 0;
        PrvgData.Msup[1].Opts = bSet ? 0x10 : 0;
        ASSERT_TRUE(PrvgRunRead(&m_form, Ocx(), 1, QStringLiteral("run 1")));
        const auto &v = PrvgData.Run[1].Calc;
        const float f5 = SimPrvgCalc(50, 5), f6 = SimPrvgCalc(50, 6);
        const float f26 = SimPrvgCalc(50, 26), f27 = SimPrvgCalc(50, 27);
        EXPECT_EQ(v[6], bSet ? f5 : f6);    // master meter K-factor
        EXPECT_EQ(v[7], bSet ? f6 : f5);    // master meter factor
        EXPECT_EQ(v[27], bSet ? f26 : f27); // meter K-factor
        EXPECT_EQ(v[28], bSet ? f27 : f26); // meter factor
    }
}

TEST_F(PrvgReadLink, AcceptanceDateAndAccumulators)
{
    struct Case {
        const char *pName;
        uint16_t nLineOpts;
        uint32_t nDttm;
        uint32_t aAcum[6];
    };
    // A plain accumulator reaches the full 32 bits. Split-double holds 65535 x 10000 + 9999 =
    // 655359999 at most, and 123456789 goes as 12345 and 6789.
    const Case aCase[] = {
        {"plain, no date", 0x0000, 0, {4294967295u, 0, 1, 65536, 2, 3}},
        {"split-double, dated", 0x0001, 915148800u, {655359999u, 0, 1, 10000, 9999, 123456789}},
    };
    for (const Case &c : aCase) {
        SCOPED_TRACE(c.pName);
        // Bit 0 of the line options goes to the module twice: here as the setting the reader goes
        // by, and in the next call as the form the accumulators are written in. The two must
        // agree.
        SimPrvgMsup(m_sim, 10, 1, 1, c.nLineOpts, 0, 1, "FT-1");
        SimPrvgAcpt(m_sim, "Operator", "Crude", c.nDttm, c.aAcum, c.nLineOpts & 1);
        ASSERT_TRUE(PrvgAcptRead(&m_form, Ocx()));
        const PrvgAcptRec &a = PrvgData.Acpt;
        EXPECT_EQ(a.AcptDttm, int32_t(c.nDttm));
        // Date 0 means none and gives an empty text, not a formatted zero.
        EXPECT_EQ(a.AcptDttmText, c.nDttm ? DttmText(c.nDttm) : QString());
        EXPECT_EQ(a.Oprt, "Operator");
        EXPECT_EQ(a.Prod, "Crude");
        for (int k = 0; k < 6; ++k)
            EXPECT_EQ(a.Acum[size_t(k)], c.aAcum[k]) << k;
    }
}

TEST_F(PrvgReadLink, StatusWithoutResultBitsReadsOnlyInstructionAndStatus)
{
    Prove(2);
    // Sets every bit except the result bits, so the poll must test those and not merely a nonzero
    // word. It follows Prove, which writes the status itself.
    m_sim.InptSet(SimPrvgFrst, uint16_t(~PrvgStatRslt));
    PrvgData.Msup[0].Tag = QStringLiteral("older");
    ASSERT_TRUE(Poll());
    EXPECT_EQ(Reqs(2), (QList<SimReq>{{3, 65280, 42}, {4, 62400, 7}}));
    EXPECT_EQ(PrvgData.Msup[0].Tag, "older");
    EXPECT_EQ(PrvgData.Stat.RunsDone, 2);
}

// The reads go run 1, run 2, run 3, average. A fault at the readings of run 2 leaves that run half
// new, and run 3 and the average as they were.
TEST_F(PrvgReadLink, FailureKeepsTheBlocksNotYetRead)
{
    for (const ModSimFalt &f : {ModSimFalt::Excp(2), ModSimFalt::Slnt()}) {
        PrvgDataClr();
        for (PrvgRunRec &run : PrvgData.Run) {
            run.Calc[0] = -9.0f;
            run.Rdng[0] = -9.0f;
        }
        Prove(3);
        // The second round would otherwise still carry the fault of the first.
        m_sim.FaltClr();
        m_sim.FaltSet(4, 62728 + 116 * 2, f);  // readings of run 2
        EXPECT_FALSE(Poll());
        const auto &run = PrvgData.Run;
        EXPECT_EQ(PrvgData.Glbl.MfChng, 0.001f);
        EXPECT_EQ(run[1].Rdng[0], SimPrvgRdng(10, 1));
        EXPECT_EQ(run[2].Calc[0], SimPrvgCalc(20, 1));
        EXPECT_EQ(run[2].Rdng[0], -9.0f);
        EXPECT_EQ(run[3].Calc[0], -9.0f);
        EXPECT_EQ(run[0].Calc[0], -9.0f);
        // The busy count must return to 0 on the failing path too.
        EXPECT_EQ(BusyCnt, 0);
    }
}

TEST_F(PrvgReadLink, LinkResetClearsTheProvingData)
{
    Prove(1);
    ASSERT_TRUE(Poll());
    ASSERT_EQ(PrvgData.Stat.RunsDone, 1);
    // Stands for the link reset: the counts and the run values both go back to 0.
    OnlnInit();
    EXPECT_EQ(PrvgData.Stat.RunsDone, 0);
    EXPECT_EQ(PrvgData.Run[1].Calc[0], 0.0f);
}

} // namespace

namespace {

// Codes a module should never send are stored as read and index nothing on the way.
TEST_F(PrvgReadLink, OutOfRangeCodesAreStoredAsRead)
{
    // The block is filled first and the two single words are set after it, so the order matters.
    for (int a = SimPrvgFrst + 10; a <= SimPrvgFrst + 20; ++a)
        m_sim.InptSet(a, 0xFFFF);
    m_sim.InptSet(SimPrvgFrst + 12, 0x7FFF);
    m_sim.InptSet(SimPrvgFrst + 13, 99);
    m_sim.InptSet(SimPrvgFrst + 176, 0x7FFF);
    m_sim.InptSet(SimPrvgFrst + 177, 0x7FFF);
    m_sim.InptSet(SimPrvgFrst + 186, 0x00FF);
    ASSERT_TRUE(PrvgAcptRead(&m_form, Ocx()));
    const PrvgDataRec &d = PrvgData;
    // Both numbers are bytes of one word, so 0xFFFF gives 255 twice. In the configuration 0x7FFF
    // gives 255 from a low byte and 127 from a high one.
    EXPECT_EQ(d.Msup[0].MetrNmbr, 255);
    EXPECT_EQ(d.Msup[0].StrmNmbr, 255);
    EXPECT_EQ(d.Msup[0].Unit.UnitCode[9], -1);
    EXPECT_EQ(d.Pcfg.Type, 255);
    EXPECT_EQ(d.Pcfg.DnsUnit, 127);
    EXPECT_EQ(d.Pcfg.SizeUnit, 255);
    // Unit code 255 has no symbol. The text stays empty while the code itself is kept.
    EXPECT_TRUE(d.Pcfg.SizeText.isEmpty());
}

} // namespace
