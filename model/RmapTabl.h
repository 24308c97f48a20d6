#pragma once
// The virtual-slave remap table: one entry for each virtual address 100..19999, and the map of
// the 80-address blocks that hold a used entry (RmapBlokMap, PjctData.h). All access goes through
// RmapGet and RmapSet so that the map stays true.
#include "model/PjctData.h"

// Stands for every address outside the table: all numbers 0, no description.
inline const RmapEntr RmapBlank{};

int16_t RmapBlok(int nAddr);      // (address - 100) / 80
int32_t RmapBlokFrst(int nBlok);  // block * 80 + 100
int32_t RmapBlokLast(int nBlok);  // block * 80 + 179, at most 19999
bool RmapUsed(const RmapEntr &entr); // a source register or either flag; a description alone is not
RmapEntr RmapGet(int nAddr);
// The entry itself, for a walk over the table that copies nothing; valid until the next RmapSet
// or RmapCler.
const RmapEntr &RmapRef(int nAddr);
void RmapSet(int nAddr, const RmapEntr &entr);
// The first and last address that may hold anything but a blank entry (first > last: none).
void RmapSpan(int &nFrst, int &nLast);
// Every entry blank and every map word 0.
void RmapCler();
