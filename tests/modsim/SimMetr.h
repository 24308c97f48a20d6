#pragma once
// The meters of the simulated module: blocks of 2000 holding registers from 8000 + 2000 (m - 1),
// stream blocks of 50 from 500 within them. A write into a meter's configuration sets the meter's
// configuration-changed flag (219 + m), a write into a stream block the stream's (219 + 16 s + m).
// From firmware 2.01 the module marks each dictionary-reference word (offsets 305-339) whose
// register it names by the other half of a 32-bit point (bit 13), so that the program can turn the
// reference back into the half it wrote.
#include <functional>

class ModSim;

struct SimMetrCnfg {
    int nFirm = 0x0207;
    int nMtrs = 16;
    int nStrs = 4;
    // True for a meter-block offset that the program names by the other half of its point.
    std::function<bool(int nOfst)> fSwap;
};

void SimMetrInstall(ModSim &sim, const SimMetrCnfg &cnfg);
