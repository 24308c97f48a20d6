#include "tests/modsim/SimHand.h"

#include "tests/modsim/ModSim.h"
#include "tests/modsim/SimAudt.h"
#include "tests/modsim/SimEvlg.h"
#include "tests/modsim/SimRkiv.h"

#include <cstring>

namespace {

constexpr uint32_t Hour = 3600;
constexpr uint32_t Day = 86400;

uint16_t FlotWord(float f, bool bHigh)
{
    uint32_t n = 0;
    std::memcpy(&n, &f, sizeof n);
    return uint16_t(bHigh ? n >> 16 : n & 0xFFFF);
}

// Word w of a record of type 3: closing time, flowing fraction, alarms, status, last event,
// flowing seconds and opening time, then values that differ from record to record.
uint16_t RkivWord(uint32_t nNow, int m, int f, int nAge, int w)
{
    const uint32_t nPerd = f == 1 ? Hour : Day;
    const uint32_t nOpen0 = nNow - nNow % nPerd;
    const uint32_t nOpen = nAge == 0 ? nOpen0 : nOpen0 - uint32_t(nAge) * nPerd;
    const uint32_t nClos = nAge == 0 ? nNow : nOpen + nPerd;
    const uint32_t nFlow = nClos - nOpen;
    switch (w) {
    case 0: return uint16_t(nClos >> 16);
    case 1: return uint16_t(nClos);
    case 2: return 10000;
    case 3: return nAge % 17 == 5 ? 0x0001 : 0;  // now and then a temperature input out of range
    case 4: return 0x0801;                       // meter enabled, stream 1 active
    case 5: return uint16_t(1000 + nAge % 40);
    case 6: return uint16_t(nFlow >> 16);
    case 7: return uint16_t(nFlow);
    case 8: return uint16_t(nOpen >> 16);
    case 9: return uint16_t(nOpen);
    default: break;
    }
    const float v = 10.0f * float(m) + float(w) + 0.25f * float(nAge % 24);
    return FlotWord(v, w % 2 == 0);
}

void AudtFill(SimAudt &audt)
{
    for (int n = 1; n <= 8; ++n) {
        for (int o = 0; o < 500; ++o)
            audt.WordSet(n, o, 0);
        const auto Flot = [&](int o, float f) {
            audt.WordSet(n, o, FlotWord(f, true));
            audt.WordSet(n, o + 1, FlotWord(f, false));
        };
        const auto Long = [&](int o, uint32_t v) {
            audt.WordSet(n, o, uint16_t(v >> 16));
            audt.WordSet(n, o + 1, uint16_t(v));
        };
        const float d = 0.01f * float(n);
        // Raw and scaled process inputs.
        for (int i = 0; i < 5; ++i)
            Long(2 * i, uint32_t(4000 + 1000 * i + n));
        const float aPinp[5] = {15.5f, 101.325f, 12.5f, 850.2f, 0.5f};
        for (int i = 0; i < 5; ++i)
            Flot(20 + 2 * i, aPinp[i] + d);
        // Factors of the calculation, near 1, and the scan period.
        for (int o : {124, 130, 132, 140, 164, 168, 170, 178, 180, 182, 184, 186, 194, 196, 198})
            Flot(o, 1.0f - d);
        Flot(162, 0.5f);
        for (int o = 222; o <= 256; o += 2)
            Flot(o, 1.0f + d);
        // Pulses, factors, increments and flow rates.
        Long(342, uint32_t(123456 + 500 * n));
        Long(344, 500);
        Flot(346, 1000.0f + d);
        Flot(348, 1000.0f);
        Flot(350, 1.0f);
        for (int k = 0; k < 6; ++k) {
            Flot(376 + 2 * k, 0.25f + d + float(k));
            Flot(388 + 2 * k, 1800.0f + 10.0f * float(k) + d);
        }
        // The analysis in fractions of 10000: methane, nitrogen, carbon dioxide, ethane, propane.
        const uint16_t aCmpt[5] = {9000, 200, 100, 500, 200};
        for (int i = 0; i < 5; ++i)
            audt.WordSet(n, 400 + i, aCmpt[i]);
        // Accumulators and their residues.
        for (int k = 0; k < 6; ++k) {
            Long(440 + 4 * k, uint32_t(100000 * (k + 1) + n));
            Flot(442 + 4 * k, 0.125f * float(k));
        }
    }
}

void EvlgFill(SimEvlg &evlg, uint32_t nNow)
{
    // A few kinds of event, as the module records them: tag, old and new value.
    const SimEvlgRcrd aKind[] = {
        {0x82320300, 0, 0xFFFFFFFE, 5},          {0x801F0705, 0, 0x42280000, 0x42300000},
        {0x831E0200, 0, 0x00002A3F, 0x00001203}, {0x4C000007, 0, 3, 4},
        {0x00000004, 0, 9, 0},                   {0x83110201, 0, 10000, 20000},
        {0x92000000, 0, 1, 2},                   {0x00000008, 0, 0xAB, 1},
    };
    constexpr int nCnt = 40;
    constexpr uint16_t nFrst = 1000;
    for (int i = 0; i < nCnt; ++i) {
        SimEvlgRcrd r = aKind[i % 8];
        r.nTime = nNow - uint32_t(nCnt - i) * 1800;
        evlg.RcrdSet(uint16_t(nFrst + i), r);
    }
    evlg.HeadSet(500, nCnt, uint16_t(nFrst + nCnt), nFrst, nFrst);
}

} // namespace

void SimHandInstall(ModSim &sim, int nMtrs, int nFirm, uint32_t nNow)
{
    // The behaviours keep their state in the simulator's hooks; the objects may go.
    SimRkiv rkiv(sim);
    rkiv.WordFnSet([nNow](int m, int f, int nAge, int w) { return RkivWord(nNow, m, f, nAge, w); });
    for (int m = 1; m <= nMtrs; ++m) {
        rkiv.FileSet(m, 0, {3, 30, 35, 0});
        rkiv.FileSet(m, 1, {3, 30, 48, nFirm >= 0x0205 ? 72 : 0});
    }
    SimAudt audt(sim);
    AudtFill(audt);
    SimEvlg evlg(sim);
    EvlgFill(evlg, nNow);
}
