#pragma once
// Event log records as the module delivers them (eight registers: ID tag, timestamp, old and new
// value, each 32 bits high word first) and their decoding into the six texts of a grid row.
#include "regmap/RegWord.h"

#include <QString>
#include <array>
#include <cstdint>

// A record's words: each field a long.
enum EvlgRcrdWord : int { EvlgRcrdTag = 0, EvlgRcrdTime = 2, EvlgRcrdOld = 4, EvlgRcrdNew = 6 };
inline constexpr int EvlgRcrdSize = 8;

// Event, ID tag, description, timestamp, old value, new value.
using EvlgRow = std::array<QString, 6>;
EvlgRow EvlgTitlRow();

// Decodes the record in w (EvlgRcrdSize words) of event number nEvnt.
void EvlgEvntDcod(EvlgRow &row, uint16_t nEvnt, RegWordsC w);
// The description of a data-change event.
QString EvlgTagDcod(int nMetr, int nStrm, int nGrup, int nSubg, int nItem);
// A float value; the bit pattern 7F800000h reads "<live>".
QString EvlgFltOrLive(uint32_t nBits);
