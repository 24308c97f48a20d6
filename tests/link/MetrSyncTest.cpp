// Meter synchronisation and the monitor read against the simulated module: the blocks read for
// one- and multi-stream module types, every field's register, split-double and full-range
// accumulators, and a failure part-way that keeps the rest of the record.
#include "model/ApplGlob.h"
#include "regmap/RegBlk.h"
#include "tests/link/SimDataFixt.h"
#include "tests/modsim/SimLive.h"

#include <QRegularExpression>

#include <functional>

namespace {

// The class adds nothing to the fixture it derives from. It gives these tests a suite name of
// their own, and the simulator, the form and the link control come from the base.
class MetrSyncLink : public SimDataLink
{
};

// Both halves are checked with EXPECT, so a wrong total does not hide a wrong residue. The floats
// are compared exactly, because their bits pass through the registers without arithmetic.
void ExpectPair(const AcumPair &pair, uint32_t nAcum, float nRsdu)
{
    EXPECT_EQ(pair.Acum, nAcum);
    EXPECT_EQ(pair.Rsdu, nRsdu);
}

// The stream on view is chosen outside the enabled set, so the test can tell a read made for the
// enable bits from one made for the view.
TEST_F(MetrSyncLink, MultiStreamReadsEnabledStreamsAndTheOneOnView)
{
    const int16_t m = 3;
    const int a = MetrAddr(m);
    SimLiveOnln(m_sim, a, 1, 0x05, 0x1234, 0x8100);  // stream 2 active, streams 1 and 3, split-double
    // Stream 2 is not among the bits of 0x05 (1 and 3), so being on view is its one reason to be
    // read.
    AcmaStrm = 2;
    // The values sit on the edges of a split-double with a low half up to 9999: 655359999 is 65535
    // * 10000 + 9999, the largest that fits, and 9999 and 10000 lie on either side of the carry.
    const uint32_t aMetr[AcumPairCount] = {655359999, 0, 1, 9999, 10000, 123456789, 5, 6, 7, 8};
    // Each pair takes four registers, two for the total and two for the residue. They start behind
    // the two pulse counters, so pair 9 begins at a + 886 and ends the 44-register block at a +
    // 889.
    for (int k = 0; k < AcumPairCount; ++k)
        SimAcumPairSet(m_sim, a + 846 + 4 + 4 * k, aMetr[k], 0.5f + float(k), true);
    SimLongSet(m_sim, SimHold, a + 846, 4294967295u);
    SimLongSet(m_sim, SimHold, a + 848, 7);
    // Stream 4 is filled too, so reading it by mistake would bring in 40000000 and not leave the
    // 77 set below. Stream 3, pair 7 holds 30000007, which names its own source.
    for (int16_t s = 1; s <= 4; ++s)
        for (int k = 0; k < AcumPairCount; ++k)
            SimAcumPairSet(m_sim, StrmAcumAddr(m, s) + 10 + 4 * k, uint32_t(s * 10000000 + k), float(s), true);
    // These marks stand for data from an earlier read. They must be set before the call and come
    // through it unchanged.
    OnlnStrm &strm4 = OnlnData[m - 1].Strm[3];
    strm4.Vald = -1;
    strm4.Acum[0].Acum = 77;

    ASSERT_TRUE(MetrMonrRead(m, &m_form, Ocx()));
    // The stream pairs start ten registers into the stream's accumulator block, and ten pairs of
    // four registers make the 40 in the requests below.
    const auto S = [&](int16_t s) { return StrmAcumAddr(m, s) + 10; };
    EXPECT_EQ(Reqs(10), (QList<SimReq>{{3, a, 28}, {3, a + 846, 44}, {3, S(1), 40}, {3, S(2), 40}, {3, S(3), 40},
                                       {3, a + 1500, 110}, {3, a + 1618, 82}, {3, a + 1722, 36}, {3, a + 1840, 60},
                                       {3, 16, 2}}));
    // The wallclock runs with no window: the calling window's status stays with the rates.
    EXPECT_EQ(m_form.aStat, (QStringList{"Synchronizing with meter 3 on-line state", "Reading meter 3 accumulators",
                                         "Reading meter 3 stream 1 accumulators", "Reading meter 3 stream 2 accumulators",
                                         "Reading meter 3 stream 3 accumulators", "Reading meter 3 calculations group 1",
                                         "Reading meter 3 calculations group 2", "Reading meter 3 calculations group 3",
                                         "Reading meter 3 increments and flow rates"}));
    // Ten requests went out, but the wallclock ran without the window, so nine results reach it.
    EXPECT_EQ(m_form.aRslt.size(), 9);

    // Meters and streams count from 1 and the arrays from 0, hence the m - 1 and s - 1 throughout.
    const MetrOnlnRec &o = MetrOnln[m - 1];
    EXPECT_EQ(o.ActvStrm, 2);
    EXPECT_EQ(o.StrmBits, 5);
    EXPECT_EQ(o.CalbWord, 0x1234u);
    EXPECT_EQ(o.CtrlOpts, 0x8100);
    const OnlnDataRec &d = OnlnData[m - 1];
    EXPECT_EQ(d.Vald, -1);
    EXPECT_EQ(d.PrevPuls, -1); // signed: the module's 4294967295
    EXPECT_EQ(d.MstrPuls, 7);
    for (int k = 0; k < AcumPairCount; ++k) {
        SCOPED_TRACE(testing::Message() << "pair " << k);
        ExpectPair(d.Acum[k], aMetr[k], 0.5f + float(k));
        // Stream 2 must be as complete as 1 and 3, although its enable bit is off.
        for (int s = 1; s <= 3; ++s)
            ExpectPair(d.Strm[s - 1].Acum[k], uint32_t(s * 10000000 + k), float(s));
    }
    for (int s = 1; s <= 3; ++s)
        EXPECT_EQ(d.Strm[s - 1].Vald, -1);
    // A disabled stream not on view keeps what it held.
    EXPECT_EQ(strm4.Acum[0].Acum, 77u);
    EXPECT_EQ(strm4.Vald, -1);
    // The busy count must be back at zero after the nested reads. One entry left over would keep
    // the program marked as busy.
    EXPECT_EQ(BusyCnt, 0);
}

// A one-stream type starts its state read at a + 8 and not at a. Both forms end at a + 27, so the
// calibration word and the control options are read either way.
TEST_F(MetrSyncLink, SingleStreamReadsTheShortStateAndNoStreams)
{
    MdlTCurr.Mult = false;
    MdlTCurr.Strs = 1;
    const int a = MetrAddr(1);
    m_sim.HoldSet(a + 1, 0x0F03);  // not read by a one-stream type
    // Registers a + 9 and a + 27 are the second and the last of the 20 read from a + 8, so a wrong
    // start or count shows up in one of them.
    m_sim.HoldSet(a + 9, 0xABCD);
    m_sim.HoldSet(a + 27, 0x8000);
    // The last argument is false here, so the total is a plain 32-bit number and may use the full
    // range, far above the split-double limit of 655359999.
    SimAcumPairSet(m_sim, a + 850, 4294967295u, -1.25f, false);
    // These differ from what the word 0x0F03 holds, so the checks below can tell kept values from
    // ones that were read.
    MetrOnln[0].ActvStrm = 3;
    MetrOnln[0].StrmBits = 9;
    AcmaStrm = 1;

    ASSERT_TRUE(MetrMonrRead(1, &m_form, Ocx()));
    EXPECT_EQ(Reqs(7), (QList<SimReq>{{3, a + 8, 20}, {3, a + 846, 44}, {3, a + 1500, 110}, {3, a + 1618, 82},
                                      {3, a + 1722, 36}, {3, a + 1840, 60}, {3, 16, 2}}));
    EXPECT_EQ(MetrOnln[0].ActvStrm, 3);
    EXPECT_EQ(MetrOnln[0].StrmBits, 9);
    EXPECT_EQ(MetrOnln[0].CalbWord, 0xABCDu);
    EXPECT_EQ(MetrOnln[0].CtrlOpts, 0x8000);
    ExpectPair(OnlnData[0].Acum[0], 4294967295u, -1.25f);
    // Stream 1 is on view, yet its record stays unread: a one-stream type has no separate stream
    // accumulators to fetch.
    EXPECT_EQ(OnlnData[0].Strm[0].Vald, 0);
    // This test never starts the simulated clock, so the clock read succeeds but yields the
    // placeholder text. EveryFieldComesFromItsRegister covers a running clock.
    EXPECT_EQ(OnlnData[0].WallText, "<clock not set>");
}

// A distinct value goes into each register and the whole record is read once, so two fields with
// exchanged offsets both fail.
TEST_F(MetrSyncLink, EveryFieldComesFromItsRegister)
{
    // Meter 16 is the highest the module accepts, as 17 is refused below, so this also covers the
    // far end of the address range.
    const int16_t m = 16;
    const int a = MetrAddr(m);
    using Get = std::function<float(const OnlnDataRec &)>;
    // One row ties a register, given as block offset plus word within the block, to the field that
    // must receive it.
    struct Case {
        int nBlok, nWord;
        Get get;
    };
    // These are the starts of the four calculation blocks in the request lists above, relative to
    // the meter's address.
    const int G1 = 1500, G2 = 1618, G3 = 1722, IR = 1840;
    // A float takes two registers, so array elements step by two: PinpScal[0] is at word 20 and
    // PinpScal[4] at 20 + 2 * 4 = 28. Arrays are checked at their ends or at both of their
    // elements.
    const Case aFlot[] = {
        {G1, 20, [](auto &d) { return d.PinpScal[0]; }}, {G1, 28, [](auto &d) { return d.PinpScal[4]; }},
        {G1, 70, [](auto &d) { return d.Calc1W70[0]; }}, {G1, 72, [](auto &d) { return d.Calc1W70[1]; }},
        {G1, 94, [](auto &d) { return d.TempBase; }}, {G1, 96, [](auto &d) { return d.PresBase; }},
        {G2, 2, [](auto &d) { return d.MolrMass; }}, {G2, 4, [](auto &d) { return d.IdelRd; }},
        {G2, 6, [](auto &d) { return d.RefZ; }}, {G2, 10, [](auto &d) { return d.RefDens; }},
        {G2, 12, [](auto &d) { return d.RelDens; }}, {G2, 14, [](auto &d) { return d.FlowZ; }},
        {G2, 22, [](auto &d) { return d.Fpv; }}, {G2, 44, [](auto &d) { return d.Calc2W44; }},
        {G2, 46, [](auto &d) { return d.PresExtn; }}, {G2, 48, [](auto &d) { return d.Calc2W48; }},
        {G2, 50, [](auto &d) { return d.Calc2W50[0]; }}, {G2, 52, [](auto &d) { return d.Calc2W50[1]; }},
        {G2, 56, [](auto &d) { return d.FlowDens; }}, {G2, 60, [](auto &d) { return d.Calc2W60; }},
        {G2, 62, [](auto &d) { return d.Ev; }}, {G2, 64, [](auto &d) { return d.Yfac; }},
        {G2, 66, [](auto &d) { return d.Cd; }}, {G2, 68, [](auto &d) { return d.CmpsFctr; }},
        {G2, 76, [](auto &d) { return d.TempFctr; }}, {G2, 78, [](auto &d) { return d.PresFctr; }},
        {G2, 80, [](auto &d) { return d.LinrDens; }},
        {G3, 0, [](auto &d) { return d.ThrmCoef; }}, {G3, 2, [](auto &d) { return d.Ctpl; }},
        {G3, 4, [](auto &d) { return d.Calc3W4; }}, {G3, 16, [](auto &d) { return d.Dens15; }},
        {G3, 20, [](auto &d) { return d.DensCorr; }}, {G3, 22, [](auto &d) { return d.VaprPres; }},
        {G3, 24, [](auto &d) { return d.CplA; }}, {G3, 26, [](auto &d) { return d.CplB; }},
        {G3, 28, [](auto &d) { return d.CplF; }}, {G3, 30, [](auto &d) { return d.Ctl; }},
        {G3, 32, [](auto &d) { return d.Cpl; }}, {G3, 34, [](auto &d) { return d.Csw; }},
        {IR, 6, [](auto &d) { return d.PulsFreq; }}, {IR, 8, [](auto &d) { return d.Kfac; }},
        {IR, 10, [](auto &d) { return d.MetrFctr; }}, {IR, 36, [](auto &d) { return d.Incr[0]; }},
        {IR, 46, [](auto &d) { return d.Incr[5]; }}, {IR, 48, [](auto &d) { return d.Rate[0]; }},
        {IR, 58, [](auto &d) { return d.Rate[5]; }},
    };
    int i = 0;
    // Row i gets 1000.25 + i. A float holds these exactly, so the later comparison needs no
    // tolerance.
    for (const Case &c : aFlot)
        SimFlotSet(m_sim, SimHold, a + c.nBlok + c.nWord, 1000.25f + float(i++));
    SimLongSet(m_sim, SimHold, a + G1 + 8, 0x80000001u);     // raw input 4
    // 0xFFFE must come out as -2, while the 0xFFFF at word 44 must stay 65535. The pair catches a
    // signed field read as unsigned and the reverse.
    m_sim.HoldSet(a + G1 + 40, 0xFFFE);
    m_sim.HoldSet(a + G1 + 44, 0xFFFF);
    m_sim.HoldSet(a + G1 + 101, 0x8001);
    m_sim.HoldSet(a + G1 + 102, 0xFFFD);
    // Error code 7 is at 102 + 7 = 109, the last register of the 110-register block.
    m_sim.HoldSet(a + G1 + 109, 12);
    m_sim.HoldSet(a + G2 + 0, 65535);
    // 40000 is above 32767, so a scan count held as a signed 16-bit number would come back
    // negative.
    m_sim.HoldSet(a + G2 + 1, 40000);
    SimLongSet(m_sim, SimHold, a + IR + 0, 4000000000u);
    SimLongSet(m_sim, SimHold, a + IR + 2, 3);
    SimLiveClockRun(m_sim);

    ASSERT_TRUE(MetrMonrRead(m, &m_form, Ocx()));
    const OnlnDataRec &d = OnlnData[m - 1];
    // The counter restarts because the rows must be walked in the order in which they were
    // written.
    i = 0;
    for (const Case &c : aFlot)
        EXPECT_EQ(c.get(d), 1000.25f + float(i++)) << "block " << c.nBlok << " word " << c.nWord;
    EXPECT_EQ(uint32_t(d.PinpRaw[4]), 0x80000001u);
    EXPECT_EQ(d.Calc1W40, -2);
    EXPECT_EQ(d.Calc1W41[3], 65535u);
    EXPECT_EQ(d.AlrmWord, 0x8001u);
    EXPECT_EQ(d.ErrCode[0], -3);
    EXPECT_EQ(d.ErrCode[7], 12);
    EXPECT_EQ(d.InptScan, 65535u);
    EXPECT_EQ(d.CalcScan, 40000u);
    // 4000000000 does not fit a signed 32-bit number, so it wraps to 4000000000 - 4294967296 =
    // -294967296.
    EXPECT_EQ(d.StrtPuls, -294967296); // the module's 4000000000
    EXPECT_EQ(d.CurrPuls, 3);
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^20\\d\\d-\\d\\d-\\d\\d\\.\\d\\d:\\d\\d:\\d\\d$"))
                    .match(d.WallText).hasMatch()) << d.WallText.toStdString();
}

// The reads run in a fixed order, so a fault in group 2 splits the record: blocks before it hold
// new values, and that group and everything after it keep the old ones.
TEST_F(MetrSyncLink, FailureInGroupTwoKeepsTheLaterBlocksAndTheValidFlag)
{
    struct Case {
        const char *pName;
        ModSimFalt f;
    };
    // An error reply and no reply at all end a request in different ways, but must leave the
    // record in the same state.
    const Case aCase[] = {{"exception", ModSimFalt::Excp(2)}, {"time-out", ModSimFalt::Slnt()}};
    const int16_t m = 2;
    const int a = MetrAddr(m);
    SimLiveOnln(m_sim, a, 0, 0x00, 0, 0x8000);
    SimAcumPairSet(m_sim, a + 850, 41, 0.0f, false);
    SimFlotSet(m_sim, SimHold, a + 1500 + 20, 21.5f);
    SimFlotSet(m_sim, SimHold, a + 1618 + 2, 16.04f);
    // Group 3 and the rates hold good values in the simulator. If the read went on after the
    // failure, they would replace the marks set below.
    SimFlotSet(m_sim, SimHold, a + 1722 + 30, 1.001f);
    SimFlotSet(m_sim, SimHold, a + 1840 + 48, 250.0f);
    for (const Case &c : aCase) {
        SCOPED_TRACE(c.pName);
        OnlnDataRec &d = OnlnData[m - 1];
        // The record is rebuilt for each case, as the first pass has already stored the
        // accumulators and group 1.
        d = OnlnDataRec{};
        d.Vald = -1;
        d.MolrMass = -1.0f;
        d.Ctl = -2.0f;
        d.Rate[0] = -3.0f;
        d.WallText = QStringLiteral("old");
        // Faults stay set until cleared, so the previous case's fault has to go before the next
        // one is placed.
        m_sim.FaltClr();
        m_sim.FaltSet(3, a + 1618, c.f);
        EXPECT_FALSE(MetrMonrRead(m, &m_form, Ocx()));
        EXPECT_EQ(d.Acum[0].Acum, 41u);
        EXPECT_EQ(d.PinpScal[0], 21.5f);
        EXPECT_EQ(d.MolrMass, -1.0f);
        EXPECT_EQ(d.Ctl, -2.0f);
        EXPECT_EQ(d.Rate[0], -3.0f);
        // The clock is read last, so its text is also left as it was.
        EXPECT_EQ(d.WallText, "old");
        EXPECT_EQ(d.Vald, -1);
        EXPECT_EQ(BusyCnt, 0);
    }
    // A failed synchronisation changes nothing.
    m_sim.FaltSet(3, a, ModSimFalt::Excp(4));
    // The simulator holds 0x8000 here, so a 5 that survives shows that nothing was stored.
    MetrOnln[m - 1].CtrlOpts = 5;
    EXPECT_FALSE(MetrSync(m, &m_form, Ocx()));
    EXPECT_EQ(MetrOnln[m - 1].CtrlOpts, 5);
}

// The read returns only when it is finished, so ticks counted by t must come from events handled
// while it waits.
TEST_F(MetrSyncLink, WaitingForTheModuleKeepsTheUserInterfaceRunning)
{
    const int a = MetrAddr(1);
    m_sim.FaltSet(3, a + 846, ModSimFalt::Gate());
    // The counter has to exist before the call. Nothing between here and the check handles events
    // except the read itself.
    UiTick t(m_sim);
    ASSERT_TRUE(MetrMonrRead(1, &m_form, Ocx()));
    EXPECT_GE(t.nTick, 5);
}

// Numbers 0 and 17 lie just outside the range of 1 to 16. An empty request log shows that they are
// refused before anything is sent.
TEST_F(MetrSyncLink, MeterOutsideTheModuleReadsNothing)
{
    EXPECT_FALSE(MetrSync(0, &m_form, Ocx()));
    EXPECT_FALSE(MetrMonrRead(17, &m_form, Ocx()));
    EXPECT_TRUE(Reqs().isEmpty());
}

} // namespace
