#include "tests/modsim/SimPrvg.h"

#include "tests/modsim/ModSim.h"
#include "tests/modsim/SimLive.h"
#include "tests/modsim/SimPrvr.h"

#include <algorithm>
#include <memory>

void SimPrvgStat(ModSim &sim, uint16_t nFlag, int16_t nRunsDone, int16_t nRunsSlct)
{
    sim.InptSet(SimPrvgFrst, nFlag);
    sim.InptSet(SimPrvgFrst + 3, uint16_t(nRunsDone));
    sim.InptSet(SimPrvgFrst + 4, uint16_t(nRunsSlct));
}

void SimPrvgMsup(ModSim &sim, int nOfst, int nMetr, int nStrm, uint16_t nOpts, int16_t nClss, int16_t nPrdGrup,
                 const char *pTag)
{
    const int a = SimPrvgFrst + nOfst;
    sim.InptSet(a, uint16_t((nStrm & 0xFF) << 8 | (nMetr & 0xFF)));
    sim.InptSet(a + 1, nOpts);
    sim.InptSet(a + 2, uint16_t(nClss));
    sim.InptSet(a + 3, uint16_t(nPrdGrup));
    SimTextSet(sim, SimInpt, a + 12, pTag, 16);
}

void SimPrvgAcpt(ModSim &sim, const char *pOprt, const char *pProd, uint32_t nAcptDttm, const uint32_t aAcum[6],
                 bool bSplt)
{
    const int a = SimPrvgFrst + 130;
    SimTextSet(sim, SimInpt, a + 2, pOprt, 32);
    SimTextSet(sim, SimInpt, a + 18, pProd, 10);
    SimLongSet(sim, SimInpt, a + 28, nAcptDttm);
    for (int k = 0; k < 6; ++k)
        SimAcumSet(sim, SimInpt, a + 30 + 2 * k, aAcum[k], bSplt);
}

void SimPrvgPcfg(ModSim &sim, int nType, int nMstrMetr, int16_t nRuns, int16_t nPass, int nSizeUnit)
{
    const int a = SimPrvgFrst + 176;
    sim.InptSet(a, uint16_t((nMstrMetr & 0xFF) << 8 | (nType & 0xFF)));
    sim.InptSet(a + 4, uint16_t(nRuns));
    sim.InptSet(a + 7, uint16_t(nPass));
    sim.InptSet(a + 10, uint16_t(nSizeUnit));
}

void SimPrvgGlbl(ModSim &sim, float nMfChng, float nMfFrac, float nRptb)
{
    const int a = SimPrvgFrst + 256;
    SimFlotSet(sim, SimInpt, a + 4, nMfChng);
    SimFlotSet(sim, SimInpt, a + 6, nMfFrac);
    SimFlotSet(sim, SimInpt, a + 8, nRptb);
}

float SimPrvgCalc(float fSeed, int k) { return fSeed + float(k); }
float SimPrvgRdng(float fSeed, int k) { return fSeed + 100.0f + float(k); }
float SimPrvgPuls(float fSeed, int i) { return fSeed * 1000.0f + float(i); }

void SimPrvgRun(ModSim &sim, int r, float fSeed)
{
    const int c = SimPrvgFrst + 266 + 116 * r;
    SimLongSet(sim, SimInpt, c, uint32_t(fSeed));
    // Values 7, 8, 28 and 29 are not in the block: the module carries the factors only once.
    for (int k = 1; k <= 34; ++k) {
        if (k == 7 || k == 8 || k == 28 || k == 29)
            continue;
        const int w = k <= 6 ? 2 * k : k <= 27 ? 2 * k - 4 : 2 * k - 8;
        SimFlotSet(sim, SimInpt, c + w, SimPrvgCalc(fSeed, k));
    }
    const int d = c + 62;
    sim.InptSet(d, uint16_t(fSeed));
    sim.InptSet(d + 1, uint16_t(fSeed) + 1);
    SimLongSet(sim, SimInpt, d + 2, uint32_t(fSeed) + 2);
    for (int k = 1; k <= 14; ++k)
        SimFlotSet(sim, SimInpt, d + 2 + 2 * k, SimPrvgRdng(fSeed, k));
    for (int i = 0; i <= 10; ++i)
        SimFlotSet(sim, SimInpt, d + 32 + 2 * i, SimPrvgPuls(fSeed, i));
}

void SimPrvgPopt(ModSim &sim, uint16_t nOpts, int16_t nRunsSlct, int nUnitSyst, int nDnsUnit, float fIntp)
{
    const int a = SimPrvgFrst + 176;
    sim.InptSet(a + 1, uint16_t((nDnsUnit & 0xFF) << 8 | (nUnitSyst & 0xFF)));
    sim.InptSet(a + 3, nOpts);
    sim.InptSet(a + 5, uint16_t(nRunsSlct));
    SimFlotSet(sim, SimInpt, a + 16, fIntp);
}

void SimPrvgRate(ModSim &sim, int m, float fRate)
{
    SimFlotSet(sim, SimHold, 8000 + 2000 * (m - 1) + 1894, fRate);
}

void SimPrvgSetpErr(ModSim &sim, int16_t nCode)
{
    sim.HoldSet(SimPrvgInst + 31, uint16_t(nCode));
}

namespace {

constexpr int CmndWord = SimPrvgInst + 28;
constexpr int StagWord = SimPrvgInst + 30;
constexpr int PcfgAddr = SimPrvgFrst + 176;
constexpr int Cnfg1 = SimPrvrGrup[0];

// What the simulated prove keeps between requests.
struct PrveStte {
    SimPrvgMdul m;
    int nLeft = 0;  // status reads until the run in progress completes
};

void Flag(ModSim &sim, uint16_t nSet, uint16_t nClr)
{
    sim.InptSet(SimPrvgFrst, uint16_t((sim.Inpt(SimPrvgFrst) | nSet) & ~nClr));
}

void Copy(ModSim &sim, int nFrom, int nTo, int nQnty)
{
    for (int k = 0; k < nQnty; ++k)
        sim.InptSet(nTo + k, sim.Hold(nFrom + k));
}

void Zero(ModSim &sim, int nAddr, int nQnty)
{
    for (int k = 0; k < nQnty; ++k)
        sim.InptSet(nAddr + k, 0);
}

int PcfgType(const ModSim &sim) { return sim.Inpt(PcfgAddr) & 0xFF; }

// The prover configuration held from 65000, laid out as the configuration in use.
void PcfgTake(ModSim &sim)
{
    Zero(sim, PcfgAddr, 80);
    Copy(sim, Cnfg1 + 8, PcfgAddr, 2);         // type, master meter, units
    Copy(sim, Cnfg1 + 11, PcfgAddr + 3, 7);    // options, run counts, passes, pulses, time
    sim.InptSet(PcfgAddr + 10, sim.Hold(Cnfg1 + 18) & 0xFF);
    Copy(sim, Cnfg1 + 30, PcfgAddr + 16, 14);  // interpolation ratio .. modulus of elasticity
    Copy(sim, Cnfg1 + 48, PcfgAddr + 32, 46);  // variation limits
}

// Setup record nOfst (10 or 70) of meter m on stream s, from the meter's configuration: tag,
// classification, units (each quantity's two codes packed into one word), nominal K-factor and
// identification.
void MetrSetp(ModSim &sim, int nOfst, int m, int s)
{
    const int a = SimPrvgFrst + nOfst;
    Zero(sim, a, 60);
    sim.InptSet(a, uint16_t((s & 0xFF) << 8 | (m & 0xFF)));
    if (m < 1 || m > 16)
        return;
    const int b = 8000 + 2000 * (m - 1);
    Copy(sim, b + 18, a + 2, 2);
    sim.InptSet(a + 4, sim.Hold(b + 140));
    for (int q = 0; q < 3; ++q) {
        const int u = b + 141 + 3 * q;
        sim.InptSet(a + 5 + 2 * q, uint16_t((sim.Hold(u) & 0xFF) << 8 | (sim.Hold(u + 1) & 0xFF)));
        sim.InptSet(a + 6 + 2 * q, sim.Hold(u + 2));
    }
    Copy(sim, b + 10, a + 12, 8);
    Copy(sim, b + 230, a + 25, 5);
    Copy(sim, b + 200, a + 30, 30);
}

// The second setup record of a prover that is not a master meter: the prover's tag, the
// temperature its calibrated volume is stated at, and its identification.
void PrvrSetp(ModSim &sim)
{
    const int a = SimPrvgFrst + 70;
    Zero(sim, a, 60);
    Copy(sim, Cnfg1, a + 12, 8);
    Copy(sim, Cnfg1 + 24, a + 20, 2);
    Copy(sim, SimPrvrGrup[2], a + 30, 30);
}

// The staging word in phase p: a master meter has no displacer, so no leg is ready or sealed.
uint16_t Stag(const ModSim &sim, int p)
{
    return uint16_t(PcfgType(sim) == 4 ? p : 0x0300 | p);
}

// The pulse values a run of the prover in use has: the run's and the master meter's for a master
// meter, else the run's and one a pass; the rest of the eleven stay 0.
void PulsTrim(ModSim &sim, int r)
{
    const int n = PcfgType(sim) == 4 ? 1 : std::clamp<int>(int16_t(sim.Inpt(PcfgAddr + 7)), 0, 10);
    for (int i = n + 1; i <= 10; ++i)
        SimFlotSet(sim, SimInpt, SimPrvgFrst + 266 + 116 * r + 62 + 32 + 2 * i, 0.0f);
}

void Cmnd(ModSim &sim, PrveStte &st, uint16_t nCmnd)
{
    switch (nCmnd) {
    case 1 << 1: { // enable
        SimPrvgStat(sim, 0x0100, 0, 0);
        sim.InptSet(SimPrvgFrst + 2, 0);
        PcfgTake(sim);
        MetrSetp(sim, 10, sim.Hold(SimPrvgInst) & 0xFF, 1);
        if (PcfgType(sim) == 4)
            MetrSetp(sim, 70, sim.Inpt(PcfgAddr) >> 8, 1);
        else
            PrvrSetp(sim);
        // The acceptance record takes the options and the operator of the instruction.
        const int a = SimPrvgFrst + 130;
        sim.InptSet(a, sim.Hold(SimPrvgInst + 26));
        for (int k = 0; k < 16; ++k)
            sim.InptSet(a + 2 + k, sim.Hold(SimPrvgInst + 4 + k));
        SimLongSet(sim, SimInpt, a + 24, SimDttmNow());
        sim.HoldSet(StagWord, 0);
        st.nLeft = 0;
        break;
    }
    case 1 << 4: // continue
        Flag(sim, 0x0200, 0x0C00);
        st.nLeft = std::max(1, st.m.nRunReads);
        sim.HoldSet(StagWord, Stag(sim, 1));
        break;
    case 1 << 12: // pause
        Flag(sim, 0x0400, 0);
        break;
    case 1 << 6: // cancel the run
        Flag(sim, 0x0800, 0x0200);
        st.nLeft = 0;
        sim.HoldSet(StagWord, 0);
        break;
    // Accepting or rejecting ends the prove: a new one may be enabled.
    case 1 << 2: // accept
        Flag(sim, 0x0001, 0x0F00);
        st.nLeft = 0;
        SimLongSet(sim, SimInpt, SimPrvgFrst + 130 + 28, SimDttmNow());
        break;
    case 1 << 3: // reject
        Flag(sim, 0x0010, 0x0F00);
        st.nLeft = 0;
        break;
    default:
        break;
    }
}

// A status read while a run is in progress: the staging phase moves on, and the last read of the
// run completes it.
void StatRead(ModSim &sim, PrveStte &st)
{
    if (!(sim.Inpt(SimPrvgFrst) & 0x0200) || st.nLeft <= 0)
        return;
    if (--st.nLeft > 0) {
        sim.HoldSet(StagWord, Stag(sim, std::min(5, (sim.Hold(StagWord) & 7) + 1)));
        return;
    }
    const int r = std::min<int>(int16_t(sim.Inpt(SimPrvgFrst + 3)) + 1, 8);
    SimPrvgRun(sim, r, float(10 * r));
    SimPrvgRun(sim, 0, float(r));
    PulsTrim(sim, r);
    PulsTrim(sim, 0);
    const int nSlct = int16_t(sim.Inpt(PcfgAddr + 5));
    sim.InptSet(SimPrvgFrst + 2, uint16_t(sim.Inpt(SimPrvgFrst + 2) + 1));
    sim.InptSet(SimPrvgFrst + 3, uint16_t(r));
    sim.InptSet(SimPrvgFrst + 4, uint16_t(nSlct > 0 ? std::min(r, nSlct) : r));
    SimLongSet(sim, SimInpt, SimPrvgFrst + 130 + 26, SimDttmNow());
    Flag(sim, 0, 0x0200);
    sim.HoldSet(StagWord, Stag(sim, 5));
}

} // namespace

void SimPrvgInstall(ModSim &sim, const SimPrvgMdul &m)
{
    auto st = std::make_shared<PrveStte>();
    st->m = m;
    if (m.bXcp1) {
        sim.FaltSet(16, SimPrvgInst, ModSimFalt::Excp(1));
        sim.FaltSet(16, CmndWord, ModSimFalt::Excp(1));
    }
    sim.HoldSet(Cnfg1 + 8, uint16_t((m.nMstrMetr & 0xFF) << 8 | (m.nType & 0xFF)));
    sim.HoldSet(Cnfg1 + 11, m.nOpts);
    sim.HoldSet(Cnfg1 + 12, uint16_t(m.nRuns));
    sim.HoldSet(Cnfg1 + 13, uint16_t(m.nRuns));
    sim.HoldSet(Cnfg1 + 15, uint16_t(m.nPass));
    SimFlotSet(sim, SimHold, Cnfg1 + 30, m.fIntp);
    sim.WritHookAdd([st](ModSim &s, const ModSimTran &t) {
        if (t.nFctn == 16 && t.nStrt <= CmndWord && t.nStrt + t.nQnty > CmndWord)
            Cmnd(s, *st, s.Hold(CmndWord));
    });
    sim.ReadHookAdd([st](ModSim &s, const ModSimTran &t) {
        if (t.nFctn == 4 && t.nStrt == SimPrvgFrst)
            StatRead(s, *st);
    });
}
