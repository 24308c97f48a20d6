#pragma once
// The module's register dictionary: every register a user may look at or archive, with the block it
// lies in, its datum type, where it applies and how it is described. Loaded once at start-up from
// DictMetr.dat and never changed afterwards.
#include "model/PjctData.h"

#include <QString>
#include <array>
#include <cstdint>
#include <vector>

// One dictionary entry, in the field order of an entry line of the file.
struct DictItem {
    int16_t Blok = 0;      // row of RegBlkInfo
    int16_t Metr = 0;      // 0, or the meter the entry belongs to
    int16_t Strm = 0;      // 0, or the stream (analysis slot for mode 8) the entry belongs to
    int32_t Reg = 0;       // from the meter's first register in meter blocks, else absolute
    int16_t Wdth = 0;      // 0 whole datum, 1 bit, n > 1 bit field, -n text of n characters
    int16_t BitNmbr = 0;   // first bit of a bit or bit field
    int32_t FlagA = 0;     // DictFlagA*: the low 16 bits are the archive item flags of the module
    int32_t FlagB = 0;     // DictFlagB*: datum kind and half
    int32_t FlagC = 0;     // DictFlagC*: size, sign, accumulator and applicability marks
    int16_t UnitKind = 0;  // how the description's unit is chosen
    int16_t VrsnFrst = 0;  // 0, or the lowest firmware version that has the entry
    int16_t VrsnEnd = 0;   // 0, or the first firmware version that no longer has it
    int16_t PtfmMask = 0;  // 0, or the platform bits of the platforms that have it
    int32_t OptnMask = 0;  // 0, or a mask that must hold the whole meter applicability mask
    int16_t UnitSlct = 0;  // unit within the unit kind
    int16_t Mode = 0;      // how the description is completed; 8 marks an analysis-slot entry
    QString Desc;          // one-line description
    QString Detl;          // longer explanation, with markup
};

// Flags A.
inline constexpr int32_t DictFlagATwoReg = 0x2;  // the datum takes two registers of an archive record
inline constexpr int32_t DictFlagASwap = 0x10;   // referred to with bit 0 of its address inverted
// Flags B.
inline constexpr int32_t DictFlagBKind = 0x3;    // 0 none, 1 unformatted word, 2 integer, 3 float
inline constexpr int32_t DictKindWord = 1;
inline constexpr int32_t DictKindIntg = 2;
inline constexpr int32_t DictKindFlot = 3;
inline constexpr int32_t DictFlagBLow = 0x10;    // low register of a 32-bit datum, low byte of a word
inline constexpr int32_t DictFlagBHigh = 0x20;   // high register, high byte
// Flags C.
inline constexpr int32_t DictFlagCAcum = 0x2;    // accumulator, split-double with control option bit 8
inline constexpr int32_t DictFlagCDwrd = 0x10;   // 32-bit datum in two registers
inline constexpr int32_t DictFlagCSgnd = 0x20;   // signed; for an unformatted word a plain word
inline constexpr int32_t DictFlagCAcumUnit = 0x80; // unit is the meter's accumulation unit
inline constexpr int32_t DictFlagCMult = 0x400;  // only for module types with several streams
inline constexpr int32_t DictFlagCSngl = 0x800;  // only for module types with one stream
inline constexpr int32_t DictFlagCPart = 0x1000; // left out when only whole data are asked for
inline constexpr int32_t DictFlagCGrnd = 0x2000; // grandfathered: kept for old references only

inline constexpr int16_t DictModeSlot = 8;

// Entries 1..DictCnt; element 0 is an empty entry that is never used.
inline std::vector<DictItem> DictList(1);
inline int16_t DictCnt = 0;
// The two numbers of the file's version line: the program version code it was made for, and one
// that is kept but not used.
inline int16_t DictVrsnCode = 0;
inline int16_t DictVrsnOthr = 0;

// Analysis-slot precisions of a meter (its SlotPrcs); all 0 when no meter is in question.
using DictPrcs = std::array<int16_t, 4>;
inline constexpr DictPrcs DictPrcsNone{};

// Loads the installed file beside the program. False when it cannot be read, holds fewer than two
// entries or was not made for this program's version; the caller reports the broken installation.
bool DictLoad();
// The same for any file; the path is the caller's.
bool DictLoadFile(const QString &sPath);
// The next token of a line from position n on, which moves past the token and the separator that
// ends it. A missing token is empty.
QString DictTokn(const QString &sLine, qsizetype &n);

// Whether entry n exists for the current module type and the meter given by its applicability
// mask (0: any meter) and slot precisions.
bool DictApplies(int n, bool bGrand, bool bWhole, int32_t nMask, const DictPrcs &prec = DictPrcsNone);
// The first applicable whole-datum entry of a meter block at that meter-relative register; 0 none.
int16_t DictFind(int32_t nAddr, bool bGrand, int32_t nMask, const DictPrcs &prec = DictPrcsNone);
// True when the entry DictFind gives for the register carries the word-swap mark.
bool DictAddrFlip(int32_t nAddr, const DictPrcs &prec = DictPrcsNone);

// The meter a dictionary text is built for.
struct MetrCntx {
    MetrClss Clss;
    int32_t CalcOpts = 0;
    int32_t CtrlOpts = 0;
    std::array<int16_t, 4> SlotPrcs{};
    std::array<int16_t, 4> StrmSlot{};
    UnitCnfg Unit;
    std::array<int16_t, 4> RaslSlct{}; // value class + 1 of resettable accumulators 1..4, 0 none
    std::array<RkivCnfg, 2> Rkiv{};    // daily, hourly
};

// The stream a dictionary text is built for.
struct StrmCntx {
    int32_t Opts = 0;
    int16_t CvalWord = 0;
};

// nMetr not 0: the current meter (CurrMetr), from the project or, on line, from the module-side
// image; 0: a meter of default classification.
void DictMetrCntx(MetrCntx &ctx, bool bOnline, int nMetr);
// Stream s of meter m from the project or the module-side image; zeros when either is 0.
void DictStrmCntx(StrmCntx &sctx, bool bOnline, int m, int s);
