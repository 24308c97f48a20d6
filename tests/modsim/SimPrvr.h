#pragma once
// The module's prover configuration: three holding-register groups at 65000 (96 words, 100 where
// the module keeps PLC image addresses), 65100 (60) and 65200 (30). Some modules refuse a write
// to them with exception 1 ("Illegal function.") and keep what they hold.
class ModSim;

inline constexpr int SimPrvrGrup[3] = {65000, 65100, 65200};

enum class SimPrvrWrit { Take, Xcp1 };

void SimPrvrInstall(ModSim &sim, SimPrvrWrit eWrit = SimPrvrWrit::Take, bool bPlcI = false);
