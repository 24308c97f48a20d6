#pragma once
// Streams, analysis slots, linearization curves and archive layouts of a meter.
#include "model/PjctData.h"

// Defaults of stream s (1..4) and analysis slot k (1..4) of meter m (1..16); other numbers are
// ignored.
void StrmDflt(int m, int s);
void AnlzSlotRset(int m, int k);

// Pack the components of nMask (bits 0..23) of a slot for the transfer or the editor, in the
// precision nPrcs gives (bit 1 high precision); unpack writes them back and clears the others.
// A fraction in units of 1/10000: the single value times 10000 in double precision, nearest with
// halves to even; out-of-range values saturate rather than overflow.
int32_t FracToInt(float x);
void AnlzPack(AnlzPakd &pak, const AnlzSlot &slot, int32_t nMask, int16_t nPrcs);
void AnlzUnpk(const AnlzPakd &pak, AnlzSlot &slot);

// 0 for a valid curve, 1 when no point has a factor, k for a negative factor at point k, -k for a
// bad or repeated flow rate at point k.
int16_t CrvgChek(const CrvgCnfg &crvg);

// Default layout and assumed file status of the daily (0) or hourly (1) archive.
void RkivDflt(int nFile, RkivCnfg &rkiv, const MetrClss &clss);
void RkivStatDflt(int nFile, RkivFileStat &stat);
