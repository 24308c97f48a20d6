/*
 * Plays a meter's live register block: a record is written into holding registers at fixed offsets
 * from the meter's base, and hooks on the simulator then count the totals up or clear the
 * resettable ones on command. The hooks keep no totals of their own but work on the registers,
 * taking the accumulator format from the control options at meter offset 27 each time they run.
 */
#include "tests/modsim/SimMonr.h"

#include "tests/modsim/ModSim.h"
#include "tests/modsim/SimLive.h"

int SimMonrAddr(int m)
{
    return 8000 + 2000 * (m - 1);
}

namespace {
bool Splt(ModSim &sim, int a)
{
    return (sim.Hold(a + 27) >> 8) & 1;
}

void AcumWrit(ModSim &sim, int nAddr, const SimMonrAcum &acum, bool bSplt)
{
    SimAcumPairSet(sim, nAddr, acum.Totl, acum.Rsdu, bSplt);
}
} // namespace

void SimMonrSet(ModSim &sim, int m, const SimMonrRec &r)
{
    const int a = SimMonrAddr(m);
    SimLiveOnln(sim, a, r.ActvIndx, r.StrmBits, r.Calb, r.CtrlOpts);
    // The format comes from the record here, while the hooks test the same bit in the register at
    // a + 27; if the two differed, SimMonrCount would misread the totals.
    const bool bSplt = (r.CtrlOpts >> 8) & 1;
    auto F = [&](int nAddr, float f) { SimFlotSet(sim, SimHold, nAddr, f); };
    auto L = [&](int nAddr, uint32_t n) { SimLongSet(sim, SimHold, nAddr, n); };

    L(a + 846, r.PrevPuls);
    L(a + 848, r.MstrPuls);
    for (int k = 0; k < 10; ++k)
        AcumWrit(sim, a + 850 + 4 * k, r.Acum[k], bSplt);
    // An accumulator takes four registers and a stream's set starts 150 after the one before: s =
    // 2, k = 3 is at a + 910 + 300 + 12 = a + 1222.
    for (int s = 0; s < 4; ++s)
        for (int k = 0; k < 10; ++k)
            AcumWrit(sim, a + 910 + 150 * s + 4 * k, r.StrmAcum[s][k], bSplt);

    const int g1 = a + 1500;
    for (int k = 0; k < 5; ++k) {
        L(g1 + 2 * k, r.PinpRaw[k]);
        F(g1 + 20 + 2 * k, r.PinpScal[k]);
    }
    F(g1 + 94, r.TempBase);
    F(g1 + 96, r.PresBase);
    sim.HoldSet(g1 + 101, r.AlrmWord);
    for (int k = 0; k < 8; ++k)
        sim.HoldSet(g1 + 102 + k, uint16_t(r.ErrCode[k]));

    const int g2 = a + 1618;
    sim.HoldSet(g2, r.InptScan);
    sim.HoldSet(g2 + 1, r.CalcScan);
    F(g2 + 2, r.MolrMass);
    F(g2 + 4, r.IdelRd);
    F(g2 + 6, r.RefZ);
    F(g2 + 10, r.RefDens);
    F(g2 + 12, r.RelDens);
    F(g2 + 14, r.FlowZ);
    F(g2 + 22, r.Fpv);
    F(g2 + 46, r.PresExtn);
    F(g2 + 56, r.FlowDens);
    F(g2 + 62, r.Ev);
    F(g2 + 64, r.Yfac);
    F(g2 + 66, r.Cd);
    F(g2 + 68, r.CmpsFctr);
    F(g2 + 76, r.TempFctr);
    F(g2 + 78, r.PresFctr);
    F(g2 + 80, r.LinrDens);

    const int g3 = a + 1722;
    F(g3, r.ThrmCoef);
    F(g3 + 2, r.Ctpl);
    F(g3 + 16, r.Dens15);
    F(g3 + 20, r.DensCorr);
    F(g3 + 22, r.VaprPres);
    F(g3 + 24, r.CplA);
    F(g3 + 26, r.CplB);
    F(g3 + 28, r.CplF);
    F(g3 + 30, r.Ctl);
    F(g3 + 32, r.Cpl);
    F(g3 + 34, r.Csw);

    const int ir = a + 1840;
    L(ir, r.StrtPuls);
    L(ir + 2, r.CurrPuls);
    F(ir + 6, r.PulsFreq);
    F(ir + 8, r.Kfac);
    F(ir + 10, r.MetrFctr);
    // Rate[3] lands at a + 1840 + 48 + 6 = a + 1894, the pair SimPrvgRate also writes, so the
    // later call wins.
    for (int k = 0; k < 6; ++k) {
        F(ir + 36 + 2 * k, r.Incr[k]);
        F(ir + 48 + 2 * k, r.Rate[k]);
    }
}

void SimMonrDsbl(ModSim &sim, int m)
{
    const int a = SimMonrAddr(m);
    // Only bit 15 goes: 0x8100 becomes 0x0100, so the accumulator format stays readable.
    sim.HoldSet(a + 27, uint16_t(sim.Hold(a + 27) & ~0x8000u));
}

void SimMonrCount(ModSim &sim, int m, uint32_t nStep)
{
    const int a = SimMonrAddr(m);
    sim.ReadHookAdd([a, nStep](ModSim &s, const ModSimTran &t) {
        // Only a read that starts exactly at offset 846 counts, so a poll made of several reads
        // steps the totals once.
        if (t.nFctn != 3 || t.nStrt != a + 846)
            return;
        const bool bSplt = Splt(s, a);
        for (int k = 0; k < 6; ++k) {
            const int n = a + 850 + 4 * k;
            // A split total is the high word times 10000 plus the low word: 12 and 3456 give
            // 123456. Otherwise the two words are the halves of a 32-bit number.
            const uint32_t v = bSplt ? uint32_t(s.Hold(n)) * 10000u + s.Hold(n + 1)
                                     : uint32_t(s.Hold(n)) << 16 | s.Hold(n + 1);
            SimAcumSet(s, SimHold, n, v + nStep, bSplt);
        }
    });
}

void SimMonrDemo(ModSim &sim, int nMtrs)
{
    for (int m = 1; m <= nMtrs; ++m) {
        SimMonrRec r;
        for (int k = 0; k < 6; ++k) {
            // Values differ by meter and class, so a mixed-up read shows: meter 2, class 3 starts
            // at 2300 with rate 23.5 and counts by 2.
            r.Acum[k].Totl = uint32_t(1000 * m + 100 * k);
            r.Rate[k] = 10.0f * float(m) + float(k) + 0.5f;
        }
        r.PinpScal = {15.0f + float(m), 101.325f, 12.5f, 850.0f, 0.5f};
        r.PulsFreq = 100.0f * float(m);
        r.Kfac = 1000.0f;
        r.MetrFctr = 1.0f;
        r.InptScan = uint16_t(m);
        r.CalcScan = uint16_t(m);
        SimMonrSet(sim, m, r);
        SimMonrCount(sim, m, uint32_t(m));
    }
}

void SimMonrCmdInstall(ModSim &sim)
{
    sim.WritHookAdd([](ModSim &s, const ModSimTran &t) {
        if ((t.nFctn != 16 && t.nFctn != 6) || t.nQnty < 1)
            return;
        if (t.nStrt <= 200 && t.nStrt + t.nQnty > 200 && s.Hold(200) == 2) {
            s.HoldSet(201, 0);
            for (int m = 1; m <= 16; ++m)
                s.HoldSet(SimMonrAddr(m) + 304, 0);
            s.HoldSet(6, uint16_t(s.Hold(6) & ~0x0002u));
            return;
        }
        for (int m = 1; m <= 16; ++m) {
            const int a = SimMonrAddr(m);
            if (t.nStrt > a + 3 || t.nStrt + t.nQnty <= a + 3)
                continue;
            const uint16_t nCmd = s.Hold(a + 3);
            const bool bSplt = Splt(s, a);
            // Bits 4 to 7 select classes 6 to 9: 0x0050 gives r = 0 and 2, zeroing the meter's
            // accumulators at a + 874 and a + 882 and their counterparts in the four streams.
            for (int r = 0; r < 4; ++r) {
                if (!((nCmd >> (4 + r)) & 1))
                    continue;
                AcumWrit(s, a + 850 + 4 * (6 + r), SimMonrAcum{}, bSplt);
                for (int k = 0; k < 4; ++k)
                    AcumWrit(s, a + 910 + 150 * k + 4 * (6 + r), SimMonrAcum{}, bSplt);
            }
        }
    });
}
