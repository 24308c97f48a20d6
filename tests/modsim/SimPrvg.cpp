#include "SimPrvg.h"

#include "ModSim.h"
#include "SimLive.h"

void SimPrvgStat(ModSim &sim, uint16_t nFlag, int16_t nRunsDone, int16_t nRunsCnt2)
{
    sim.InptSet(SimPrvgFrst, nFlag);
    sim.InptSet(SimPrvgFrst + 3, uint16_t(nRunsDone));
    sim.InptSet(SimPrvgFrst + 4, uint16_t(nRunsCnt2));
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

void SimPrvgCnfg(ModSim &sim, int nType, int nMstrMetr, int16_t nRuns, int16_t nPass, int nSizeUnit)
{
    const int a = SimPrvgFrst + 176;
    sim.InptSet(a, uint16_t((nMstrMetr & 0xFF) << 8 | (nType & 0xFF)));
    sim.InptSet(a + 4, uint16_t(nRuns));
    sim.InptSet(a + 7, uint16_t(nPass));
    sim.InptSet(a + 10, uint16_t(nSizeUnit));
}

void SimPrvgGlob(ModSim &sim, float nMfChng, float nMfFrac, float nRptb)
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
