#pragma once
// Process-input raw formats, the analysis slot assignment of a meter (ZPSA) and the densitometer
// tables.
#include <QList>
#include <QString>
#include <cstdint>
#include <span>

struct IsclRec;

// One row handed to the process-input scaling editor (frmIscl): which scaling record of the owner
// it edits and within what limits. A scaled-integer bound of 0 is no bound.
struct IsclItemRec {
    int16_t Indx = 0;      // the owner's record: 0..4 of a meter, 0..5 of the prover
    bool NoFlot = false;   // the raw-input list offers no "Floating point"
    QString Labl;
    QString Unit;
    float EntrLo = 0.0f;   // bounds of zero scale, full scale and default
    float EntrHi = 0.0f;
    float SclILo = 0.0f;   // lowest zero scale of a scaled-integer input
    float SclIHi = 0.0f;   // highest full scale of a scaled-integer input
};
// The rows in display order (at most eight), filled by the caller before it opens the editor.
inline QList<IsclItemRec> IsclItem;
// Whose records the rows edit: the prover's when set, else those of the meter current at opening.
inline bool IsclOwnr = false;

// The owner's scaling record of a row; null when the row names no record of the owner.
IsclRec *IsclOwnrRec(const IsclItemRec &item, int16_t m);
// True when the module would refuse the row's record: a scaled-integer input beyond its bounds
// (where the platform's scaled integers are 16-bit), or a default outside the range.
bool ChkIscl(const IsclItemRec &item, const IsclRec &rec);

// Raw-input format of a scaling record: -1 floating point, 0 scaled integer, 1 4 to 20 mA.
QString IsclFmatName(int16_t nFmat);
QString IsclRcrdFmat(const IsclRec &rec);

// The ZPSA block of a meter is its slot precisions (slots 1..4 at [0..3]: 0 unused or extension,
// 1 low, 2 high, 3 invalid) and its stream slots (streams 1..4 at [0..3]: slot 1..4, 0 for a
// stream the module type lacks). All four routines follow the current module type's stream count.
using ZpSaPrcs = std::span<int16_t, 4>;
using ZpSaSlot = std::span<int16_t, 4>;

void ZpSaDflt(ZpSaPrcs SlotPrcs, ZpSaSlot StrmSlot, int16_t s);
// From the module's word when bUnpk is set, else the defaults.
void ZpSaUnpk(ZpSaPrcs SlotPrcs, ZpSaSlot StrmSlot, int32_t nWord, bool bUnpk);
int32_t ZpSaPack(std::span<const int16_t, 4> SlotPrcs, std::span<const int16_t, 4> StrmSlot);
// Empty when the block is consistent, else the first fault with the stream or slot it concerns.
QString ZpSaChek(std::span<const int16_t, 4> SlotPrcs, std::span<const int16_t, 4> StrmSlot,
                 int16_t &nStrm, int16_t &nSlot, bool &bHigh);

// Densitometer types 0..3 and their 14 calibration parameters (0 temperature, 1 pressure).
QString DmtrTypeName(int16_t nType);
// An empty label means the type does not use the parameter.
QString DmtrParmName(int16_t nType, int16_t p);
float DmtrLoLim(int16_t nType, int16_t p);
float DmtrHiLim(int16_t nType, int16_t p);
