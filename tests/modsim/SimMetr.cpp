/*
 * Reacts to register writes that touch meter blocks, as the module would. It raises a change flag
 * for the meter and for each stream touched, then rewrites point references in the form the module
 * reports. The settings are copied into the hook, so later changes to the caller's structure have
 * no effect.
 */
#include "tests/modsim/SimMetr.h"

#include "tests/modsim/ModSim.h"

#include <algorithm>

namespace {

constexpr int MetrBase = 8000;
constexpr int MetrSize = 2000;
constexpr int StrmOfst = 500;
constexpr int StrmSize = 50;
constexpr int CnfgEnd = 720;     // configuration and streams; analyses and archives follow
constexpr int DictRefFrst = 305;
constexpr int DictRefLast = 339;
// The archive select registers: choosing an extended record changes no configuration.
constexpr int RkivSlct = 300;

} // namespace

void SimMetrInstall(ModSim &sim, const SimMetrCnfg &cnfg)
{
    sim.WritHookAdd([cnfg](ModSim &s, const ModSimTran &t) {
        if (t.nFctn != 16 && t.nFctn != 6)
            return;
        const int nLast = t.nStrt + t.nQnty - 1;
        for (int m = 1; m <= cnfg.nMtrs; ++m) {
            const int a = MetrBase + MetrSize * (m - 1);
            // One write may span several meters, so each block is tested for overlap.
            if (nLast < a || t.nStrt >= a + MetrSize)
                continue;
            const bool bSlct = t.nStrt >= a + RkivSlct && nLast <= a + RkivSlct + 1;
            // Meter 2 covers 10000 to 11999; a write below 10720 flags it in register 221.
            if (t.nStrt < a + CnfgEnd && !bSlct)
                s.HoldSet(219 + m, uint16_t(0xFFFF));
            for (int k = 1; k <= cnfg.nStrs; ++k) {
                const int b = a + StrmOfst + StrmSize * (k - 1);
                // Stream 3 of meter 2 starts at 10600 and is flagged in register 269, in addition
                // to the meter's own flag.
                if (t.nStrt < b + StrmSize && nLast >= b)
                    s.HoldSet(219 + 16 * k + m, uint16_t(0xFFFF));
            }
            if (cnfg.nFirm < 0x0201 || !cnfg.fSwap)
                continue;
            // Only references actually written are touched, clipped to this meter's range.
            for (int r = std::max(t.nStrt, a + DictRefFrst); r <= std::min(nLast, a + DictRefLast); ++r) {
                uint16_t w = s.Hold(r);
                if (!(w & 0x8000))
                    continue;
                // The module names the point by the half the program did not write.
                w = uint16_t(w & ~0x2000);
                // Flipping the lowest bit gives the partner: for point 10, fSwap is asked about
                // 11.
                if (cnfg.fSwap((w & 2047) ^ 1))
                    w |= 0x2000;
                s.HoldSet(r, w);
            }
        }
    });
}
