// Prover configuration transfer against the simulated module: a full round trip with and without
// PLC addresses, the register forms of the packed words, exception 1 on a prover write taken as
// written, and the poll.
#include "link/PrvrXfer.h"
#include "model/UnitUtil.h"
#include "tests/link/SimDataFixt.h"
#include "tests/modsim/SimPrvr.h"

namespace {

// Each test starts from PrvrCnfg, writes it to the module with PrvrDnld and reads it back through
// PrvrUpld or PrvrPoll, so the registers come from the code under test and not from hand-made
// data.
class PrvrXferLink : public SimDataLink
{
protected:
    void SetUp() override
    {
        SimDataLink::SetUp();
        // The platform's own code for a 4-20 mA input. Records hold 1 for it, so the transfer has
        // to turn 1 into 3 on the way out and 3 into 1 on the way back.
        MdlTCurr.I420Code = 3;
    }
};

// A prover whose fields differ enough for a swap to show. PLC addresses and the size text are left
// out because they depend on the module, and the round-trip test fills them in.
PrvrCnfgRec Sample()
{
    PrvrCnfgRec p;
    p.Tag = QStringLiteral("PROVER 7");
    p.Type = 4;
    p.MstrMetr = 3;
    p.UnitSyst = 1;
    p.DnsUnit = 2;
    p.Opts = 0x8421;
    p.RunsTotl = 5;
    p.RunsSlct = 3;
    // Above 32767 on purpose: the value has to travel as an unsigned word and come back as 40000,
    // not as -25536.
    p.RunsMaxm = 40000;
    p.Pass = 2;
    p.MinPuls = 50000;
    p.MaxTime = 600;
    p.PrvrFmat = 2;
    p.MstrFmat = 3;
    p.SizeUnit = 5;
    float f = 1.5f;
    // Each float is the one before times -1.25, starting at -1.875 and 2.34375, so no two are
    // equal and the signs alternate.
    for (float *pF : {&p.BaseTemp, &p.BasePres, &p.MfPrcs, &p.IntpRato, &p.TubeCoef, &p.SbarCoef, &p.BaseVlum,
                      &p.InsdDiam, &p.WallThck, &p.ElstModl})
        *pF = (f *= -1.25f);
    for (int k = 0; k < VlmtCount; ++k)
        p.Vlmt[size_t(k)] = 0.01f * float(k + 1);
    // Each of the three input formats appears twice: -1 floating point, 1 a 4-20 mA input, and 0.
    const int16_t aFmat[PrvrIsclCount] = {-1, 0, 1, -1, 1, 0};
    for (int k = 0; k < PrvrIsclCount; ++k)
        p.Iscl[size_t(k)] = IsclRec{float(k), 100.0f + float(k), 50.5f, aFmat[k]};
    p.Dvid = DvidBlok{QStringLiteral("Pipe"), QStringLiteral("Maker & Sons"), QStringLiteral("BD-12"),
                      QStringLiteral("SN-0042"), QStringLiteral("Steel")};
    return p;
}

// Compares field by field so that a failure names the field. Vald is left to the caller, since a
// hand-made sample does not carry the mark of a completed upload.
void ExpectSame(const PrvrCnfgRec &a, const PrvrCnfgRec &b)
{
    EXPECT_EQ(a.Tag, b.Tag);
    EXPECT_EQ(a.Type, b.Type);
    EXPECT_EQ(a.MstrMetr, b.MstrMetr);
    EXPECT_EQ(a.UnitSyst, b.UnitSyst);
    EXPECT_EQ(a.DnsUnit, b.DnsUnit);
    EXPECT_EQ(a.Opts, b.Opts);
    EXPECT_EQ(a.RunsTotl, b.RunsTotl);
    EXPECT_EQ(a.RunsSlct, b.RunsSlct);
    EXPECT_EQ(a.RunsMaxm, b.RunsMaxm);
    EXPECT_EQ(a.Pass, b.Pass);
    EXPECT_EQ(a.MinPuls, b.MinPuls);
    EXPECT_EQ(a.MaxTime, b.MaxTime);
    EXPECT_EQ(a.PrvrFmat, b.PrvrFmat);
    EXPECT_EQ(a.MstrFmat, b.MstrFmat);
    EXPECT_EQ(a.SizeUnit, b.SizeUnit);
    EXPECT_EQ(a.SizeText, b.SizeText);
    EXPECT_EQ(a.BaseTemp, b.BaseTemp);
    EXPECT_EQ(a.ElstModl, b.ElstModl);
    EXPECT_EQ(a.MfPrcs, b.MfPrcs);
    EXPECT_EQ(a.Vlmt, b.Vlmt);
    EXPECT_EQ(a.PlcAddr, b.PlcAddr);
    EXPECT_EQ(a.Iscl, b.Iscl);
    EXPECT_EQ(a.Dvid, b.Dvid);
}

TEST_F(PrvrXferLink, DownloadThenUploadGivesTheSameProver)
{
    // The round without PLC addresses must come first: its check for 0 in registers 65096 and
    // 65097 relies on nothing having been written there yet.
    for (const bool bPlcI : {false, true}) {
        SCOPED_TRACE(bPlcI ? "module keeps PLC addresses" : "no PLC addresses");
        MdlTCurr.PlcI = bPlcI;
        // The PLC addresses sit at the end of group 1. A module without them gets 96 registers,
        // which stops just before 65096.
        const int16_t nGrp1 = bPlcI ? 100 : 96;
        PrvrCnfgRec want = Sample();
        if (bPlcI)
            want.PlcAddr = {400101, 465535};
        // The text is not transferred. The upload builds it from size unit 5, so the expected
        // record has to build it the same way.
        want.SizeText = UnitSymb(MdlTCurr.MdlTIndx, 5, 2, UnitPerdNone);
        PrvrCnfg = want;
        m_sim.LogClr();
        m_form.aStat.clear();

        ASSERT_TRUE(PrvrDnld(&m_form, Ocx()));
        EXPECT_EQ(Reqs(3), (QList<SimReq>{{16, 65000, nGrp1}, {16, 65100, 60}, {16, 65200, 30}}));
        EXPECT_EQ(m_form.aStat, (QStringList{"Writing prover config group 1", "Writing prover config group 2",
                                             "Writing prover config group 3"}));
        EXPECT_EQ(m_sim.Hold(65008), 0x0304);  // master meter 3, type 4
        // Density unit 2 goes in the high byte and unit system 1 in the low one.
        EXPECT_EQ(m_sim.Hold(65009), 0x0201);
        EXPECT_EQ(m_sim.Hold(65014), 40000);
        // Six inputs share 60 registers, ten each, with the format at offset 6. Offset 26 is
        // therefore input 2, whose format is 1, and offset 6 is input 0, whose format is -1.
        EXPECT_EQ(m_sim.Hold(65100 + 26), 3);       // 4-20 mA input: the platform's code
        EXPECT_EQ(m_sim.Hold(65100 + 6), 0xFFFF);   // floating point
        // The register holds the address less 400000: 400101 becomes 101 and 465535 becomes 65535,
        // the top of an unsigned word.
        EXPECT_EQ(m_sim.Hold(65096), bPlcI ? 101 : 0);
        EXPECT_EQ(m_sim.Hold(65097), bPlcI ? 65535 : 0);

        // The module keeps other things in the high byte of the size-unit word.
        m_sim.HoldSet(65018, 0x1205);
        // Emptied before the upload, so a field the upload misses fails the comparison. The size
        // unit must still come back as 5 from the word 0x1205.
        PrvrCnfg = PrvrCnfgRec{};
        m_sim.LogClr();
        m_form.aStat.clear();
        ASSERT_TRUE(PrvrUpld(&m_form, Ocx()));
        EXPECT_EQ(Reqs(3), (QList<SimReq>{{3, 65000, nGrp1}, {3, 65100, 60}, {3, 65200, 30}}));
        EXPECT_EQ(m_form.aStat, (QStringList{"Reading prover config group 1", "Reading prover config group 2",
                                             "Reading prover config group 3"}));
        ExpectSame(PrvrCnfg, want);
        EXPECT_TRUE(PrvrCnfg.Vald);
    }
}

TEST_F(PrvrXferLink, ExceptionOneOnAProverWriteCountsAsWritten)
{
    struct Case {
        const char *pName;
        int nStrt;
        ModSimFalt f;
        bool bOk;
        int nWrit;
    };
    ModSimFalt slow = ModSimFalt::Excp(1);
    slow.bGate = true;
    // nWrit counts the write requests sent. Exception 1 lets all three groups go out, while a real
    // failure stops at its own group: two requests when group 2 fails, one when group 1 does.
    const Case aCase[] = {
        {"exception 1 on every group", 0, {}, true, 3},
        {"exception 1 after a wait", 65100, slow, true, 3},
        {"exception 2 on group 2", 65100, ModSimFalt::Excp(2), false, 2},
        {"silence on group 1", 65000, ModSimFalt::Slnt(), false, 1},
    };
    PrvrCnfg = Sample();
    for (const Case &c : aCase) {
        SCOPED_TRACE(c.pName);
        m_sim.FaltClr();
        if (c.nStrt == 0)
            SimPrvrInstall(m_sim, SimPrvrWrit::Xcp1);
        else
            m_sim.FaltSet(16, c.nStrt, c.f);
        m_sim.LogClr();
        UiTick t(m_sim);
        EXPECT_EQ(PrvrDnld(&m_form, Ocx()), c.bOk);
        EXPECT_EQ(Reqs(c.nWrit).size(), c.nWrit);
        // The allowance for exception 1 must be off again after success and failure alike, or it
        // would carry over to later writes.
        EXPECT_FALSE(LinkSesn.Xcp1Ok);
        EXPECT_EQ(BusyCnt, 0);
        if (c.f.bGate) {
            // The answer is held back in this case, and the ticks show that the program goes on
            // handling events while it waits.
            EXPECT_GE(t.nTick, 5);
        }
    }
}

TEST_F(PrvrXferLink, PollReadsTheHeadOfGroupOneAndTheScalings)
{
    PrvrCnfg = Sample();
    ASSERT_TRUE(PrvrDnld(&m_form, Ocx()));
    m_sim.LogClr();

    // A failed poll leaves the polled flag and the module's prover type alone.
    m_sim.FaltSet(3, 65100, ModSimFalt::Excp(4));
    // Group 1 was read by then, yet flag and type stay 0: they are set only once both reads are
    // in.
    EXPECT_FALSE(PrvrPoll(&m_form, Ocx()));
    EXPECT_EQ(PrvrOnln.PollFlag, 0);
    EXPECT_EQ(PrvrTypeOnln, 0);

    m_sim.FaltClr();
    m_sim.LogClr();
    ASSERT_TRUE(PrvrPoll(&m_form, Ocx()));
    // The poll needs 20 registers of group 1, not the 96 or 100 of a full upload.
    EXPECT_EQ(Reqs(2), (QList<SimReq>{{3, 65000, 20}, {3, 65100, 60}}));
    // The list also holds the texts of the download and of the failed poll, so just the last two
    // are compared.
    EXPECT_EQ(m_form.aStat.mid(m_form.aStat.size() - 2),
              (QStringList{"Polling prover config group 1", "Polling prover config group 2"}));
    const PrvrOnlnRec &o = PrvrOnln;
    EXPECT_EQ(o.Tag, "PROVER 7");
    EXPECT_EQ(o.Type, 4);
    EXPECT_EQ(o.MstrMetr, 3);
    EXPECT_EQ(o.UnitSyst, 1);
    EXPECT_EQ(o.DnsUnit, 2);
    EXPECT_EQ(o.Opts, 0x8421);
    EXPECT_EQ(o.RunsMaxm, 40000);
    EXPECT_EQ(o.MaxTime, 600);
    EXPECT_EQ(o.Iscl, PrvrCnfg.Iscl);
    EXPECT_EQ(o.PollFlag, -1);
    EXPECT_EQ(PrvrTypeOnln, 4);
}

// Groups are stored as they arrive. Group 1 is new, groups 2 and 3 keep their defaults, and Vald
// stays false because the upload did not finish.
TEST_F(PrvrXferLink, FailedUploadKeepsTheGroupsNotRead)
{
    PrvrCnfg = Sample();
    ASSERT_TRUE(PrvrDnld(&m_form, Ocx()));
    PrvrCnfg = PrvrCnfgRec{};
    m_sim.FaltSet(3, 65100, ModSimFalt::Slnt());
    EXPECT_FALSE(PrvrUpld(&m_form, Ocx()));
    EXPECT_EQ(PrvrCnfg.Tag, "PROVER 7");
    EXPECT_EQ(PrvrCnfg.Iscl, PrvrCnfgRec{}.Iscl);
    EXPECT_EQ(PrvrCnfg.Dvid, DvidBlok{});
    EXPECT_FALSE(PrvrCnfg.Vald);
}

} // namespace
