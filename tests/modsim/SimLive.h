#pragma once
// Live values of the module as the on-line reads see them: word helpers that lay 32-bit values,
// accumulators and texts into the banks the way the module does (high word first), a meter's
// on-line state words, and a running wallclock in holding registers 16-17.
#include <cstdint>

class ModSim;

enum SimBank { SimHold, SimInpt };

void SimWordSet(ModSim &sim, SimBank e, int nAddr, uint16_t nValu);
void SimLongSet(ModSim &sim, SimBank e, int nAddr, uint32_t nValu);
void SimFlotSet(ModSim &sim, SimBank e, int nAddr, float nValu);
// Two characters a register, the first in the high byte; the rest of nLen padded with blanks.
void SimTextSet(ModSim &sim, SimBank e, int nAddr, const char *pText, int nLen);
// An accumulator: plain (high word, low word) or split-double (value / 10000, value % 10000),
// followed by its residue when bRsdu.
void SimAcumSet(ModSim &sim, SimBank e, int nAddr, uint32_t nValu, bool bSplt);
void SimAcumPairSet(ModSim &sim, int nAddr, uint32_t nValu, float nRsdu, bool bSplt);

// The on-line state words of a meter whose block starts at nMetrAddr: register 1 (active stream
// index in the low byte, stream bits in the high byte), 9 calibration bits, 27 control options.
void SimLiveOnln(ModSim &sim, int nMetrAddr, int nActvIndx, int nStrmBits, uint16_t nCalb, uint16_t nCtrl);

// Seconds since 1996-01-01 00:00:00 UTC now.
uint32_t SimDttmNow();
// From now on every read of register 16 finds the module's clock running.
void SimLiveClockRun(ModSim &sim);
