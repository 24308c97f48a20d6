#pragma once
// What the simulated module holds when it is tried by hand, beside its configuration: for every
// meter a daily file of 35 days and an hourly file of two days (and three days more in the
// extended file from firmware 2.05), closing at the hours and midnights before nNow; audit scans
// that complete, with values of their own; and an event log of 40 recent events, none yet
// downloaded. nNow is the module's clock (seconds since 1996-01-01).
#include <cstdint>

class ModSim;

void SimHandInstall(ModSim &sim, int nMtrs, int nFirm, uint32_t nNow);
