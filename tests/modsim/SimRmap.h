#pragma once
// The module's virtual-slave remap table. Group g (25..4999) of four virtual addresses is defined
// in holding registers 40000 + 5g: a flags word (bit 4i input register, bit 4i + 1 write enabled,
// for address 4g + i) and the four source registers. Blocks of 20 groups start at 40125 + 100b;
// from firmware 2.05 the module lists the blocks holding a definition as 256 bits in input
// registers 65520..65535, which it keeps true as definitions are written.
#include <cstdint>

class ModSim;

inline constexpr int SimRmapDefnFrst = 40125;
inline constexpr int SimRmapDefnLast = 64999;
inline constexpr int SimRmapMapFrst = 65520;

// bMap false: a module older than 2.05, which keeps no block map.
void SimRmapInstall(ModSim &sim, bool bMap = true);
// Defines virtual address nAddr (100..19999) directly, as the module's own set-up would.
void SimRmapDefn(ModSim &sim, int nAddr, uint16_t nSrc, bool bInpt, bool bWrit);
// The definition of virtual address nAddr as the module holds it.
struct SimRmapEntr {
    uint16_t nSrc = 0;
    bool bInpt = false;
    bool bWrit = false;
};
SimRmapEntr SimRmapGet(const ModSim &sim, int nAddr);
// Recomputes the map bit of block b from its definition registers.
void SimRmapMapFix(ModSim &sim, int b);
