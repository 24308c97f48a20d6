/*
 * Keeps register-map definitions in holding registers and a bitmap in input registers that tells
 * which blocks of 100 definition registers hold anything but zero. Definitions set by a test and
 * writes by a master both end in SimRmapMapFix, which recounts the block from the registers, so
 * clearing its last word also drops its bit.
 */
#include "tests/modsim/SimRmap.h"

#include "tests/modsim/ModSim.h"

#include <algorithm>

namespace {

constexpr int BlokCount = 249;

int BlokFrst(int b) { return SimRmapDefnFrst + 100 * b; }
int BlokQnty(int b) { return b == BlokCount - 1 ? 75 : 100; }

// Four addresses share five registers, a flag word and then four sources: address 4101 is group
// 1025, i = 1, with flags at 45125 and its source at 45127.
void DefnAddr(int nAddr, int &nFlag, int &i)
{
    const int g = nAddr / 4;
    i = nAddr % 4;
    nFlag = 40000 + 5 * g;
}

} // namespace

void SimRmapMapFix(ModSim &sim, int b)
{
    if (b < 0 || b >= BlokCount)
        return;
    bool bUsed = false;
    for (int r = BlokFrst(b); !bUsed && r < BlokFrst(b) + BlokQnty(b); ++r)
        bUsed = sim.Hold(r) != 0;
    // Block 37 is bit 5 of the third map word.
    const int nWord = SimRmapMapFrst + b / 16;
    const uint16_t nBit = uint16_t(1u << (b % 16));
    const uint16_t w = sim.Inpt(nWord);
    sim.InptSet(nWord, bUsed ? uint16_t(w | nBit) : uint16_t(w & ~nBit));
}

void SimRmapInstall(ModSim &sim, bool bMap)
{
    if (!bMap)
        return;
    sim.WritHookAdd([](ModSim &s, const ModSimTran &t) {
        if (t.nFctn != 6 && t.nFctn != 16)
            return;
        const int nLast = t.nStrt + t.nQnty - 1;
        if (nLast < SimRmapDefnFrst || t.nStrt > SimRmapDefnLast)
            return;
        const int b0 = t.nStrt < SimRmapDefnFrst ? 0 : (t.nStrt - SimRmapDefnFrst) / 100;
        // Both ends are clipped to the definition area; 20 words from offset 90 end at 109 and
        // touch blocks 0 and 1.
        const int b1 = (std::min(nLast, SimRmapDefnLast) - SimRmapDefnFrst) / 100;
        for (int b = b0; b <= b1; ++b)
            SimRmapMapFix(s, b);
    });
}

void SimRmapDefn(ModSim &sim, int nAddr, uint16_t nSrc, bool bInpt, bool bWrit)
{
    int nFlag = 0, i = 0;
    DefnAddr(nAddr, nFlag, i);
    uint16_t f = sim.Hold(nFlag);
    // Each address has four flag bits, of which only the lower two are replaced.
    f = uint16_t(f & ~(3u << (4 * i)));
    if (bInpt)
        f = uint16_t(f | 1u << (4 * i));
    if (bWrit)
        f = uint16_t(f | 1u << (4 * i + 1));
    sim.HoldSet(nFlag, f);
    sim.HoldSet(nFlag + 1 + i, nSrc);
    SimRmapMapFix(sim, (nFlag - SimRmapDefnFrst) / 100);
}

SimRmapEntr SimRmapGet(const ModSim &sim, int nAddr)
{
    int nFlag = 0, i = 0;
    DefnAddr(nAddr, nFlag, i);
    const uint16_t f = sim.Hold(nFlag);
    return {sim.Hold(nFlag + 1 + i), bool((f >> (4 * i)) & 1), bool((f >> (4 * i + 1)) & 1)};
}
