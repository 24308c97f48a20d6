#pragma once
// An archive file's record layout as the archive configuration window edits it: the working copy
// of one file, its items word by word, and the edits (record size, insert, remove, moves) that keep
// the items covering the record's data words exactly.
#include "model/PjctData.h"

#include <array>
#include <cstdint>

struct RkivItem {
    int16_t Ofst = 0;   // word offset in the record
    int16_t Dict = 0;   // dictionary entry, 0 an empty word
    int16_t TwoW = 0;   // 1 when the item takes two words
};

inline constexpr int RkivItemMax = 42;
struct RkivWork {
    int16_t RcrdType = 0;
    int32_t Opts = 0;
    int16_t AcmK = 0;       // period accumulator select
    int16_t Xsiz = 0;       // extended file size, records
    int16_t Frst = 1;       // first configurable item
    int16_t End = 1;        // one past the last configurable item
    std::array<RkivItem, RkivItemMax + 1> Item{}; // 1..42; the fixed items' slots stay zero
};

// The working copy of a stored layout of meter m. A register the dictionary no longer admits for
// the meter becomes an empty item of the point's width; an item that would run past the record's
// last word is left out.
void RkivWorkFrom(RkivWork &w, const RkivCnfg &c, int16_t m);
// The layout OK would store.
RkivCnfg RkivWorkCnfg(const RkivWork &w);
// 0 same, 1 options or accumulator select differ, 2 the record itself differs (the module then
// starts the file afresh).
int RkivChngClss(const RkivCnfg &cand, const RkivCnfg &stor);

// Lays the items out from the first data word: every item that lies wholly inside the record keeps
// its place in the order, trailing room becomes empty words, the rest is dropped.
void RkCfDerive(RkivWork &w);
// A new record type: the items carry over in order; a selected slot nSel moves with its item.
void RkTpChng(RkivWork &w, int16_t nType, int16_t &nSel);
// The item list with entry d inserted before slot s (nDict 0: an empty word). nHigh is the word after
// the last item that names an entry: past the data area the record must grow or lose items.
RkivWork ItemInsertList(const RkivWork &w, int16_t s, int16_t d, int16_t &nHigh);
// The item list with slot s emptied to one word.
RkivWork ItemRemoveList(const RkivWork &w, int16_t s);
// Moves the item of slot s up (or down); answers the slot it moved to, s when it cannot move.
int16_t ItemMove(RkivWork &w, int16_t s, bool bUp);
// Entry d is placed in the layout.
bool RkivHasDict(const RkivWork &w, int16_t d);
