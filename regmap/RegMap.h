#pragma once
// The register groups of the module and the project file, each declared once (RegFld.h). A table
// is a template where the project's record and the module image share its members.
#include "model/LinkState.h"
#include "model/MsysInfo.h"
#include "model/OnlnData.h"
#include "model/PjctData.h"
#include "regmap/RegFld.h"

// The measurement-system row of a unit-system code: the US row for 1, else SI.
inline const MsysInfoRec &MsysRow(int16_t nSyst) { return MsysInfo[nSyst == 1 ? 1 : 0]; }

// ---------------------------------------------------------------------------------------------
// Site: the block at register 100, [SITE] in the file

inline constexpr int32_t SiteBlokAddr = 100;
inline constexpr int16_t SiteBlokSize = 100;

template <class Rec> double SiteBrPsHigh(const Rec &r, const RegCtx &) { return MsysRow(r.BaroUnit).BrPsMax; }

template <class Rec> RegTabl<Rec> SiteFlds()
{
    using C = RegCdec;
    using K = RegChek;
    using R = RegRule;
    static const RegFld<Rec> aFld[] = {
        {.pKywd = "DATE=", .eChek = K::Rule, .eRule = R::SiteDate},
        {.nWord = 92, .eCdec = C::Rule, .pKywd = "PLCFILES=", .eChek = K::Rule, .bPlc = true, .eRule = R::PlcA, .nSize = SitePlcBlokCount},
        {.pMmbr = &Rec::SlavPrim, .nWord = 0, .eCdec = C::Word, .pKywd = "SLAVE=", .eChek = K::Rang, .nLo = 1, .nHi = 247},
        {.pMmbr = &Rec::SlavVirt, .nWord = 1, .eCdec = C::Word, .pKywd = "SLAVE=", .eChek = K::Rang, .nLo = 0, .nHi = 247,
         .nDflt = 0},
        {.nWord = 2, .eCdec = C::Rule, .pKywd = "PORT1=", .eChek = K::Rule, .eRule = R::Port, .nIndx = 0, .nSize = 4},
        {.nWord = 6, .eCdec = C::Rule, .pKywd = "PORT2=", .eChek = K::Rule, .eRule = R::Port, .nIndx = 1, .nSize = 4},
        {.nWord = 10, .eCdec = C::Rule, .pKywd = "PORT3=", .eChek = K::Rule, .eRule = R::Port, .nIndx = 2, .nSize = 4},
        {.pMmbr = &Rec::Opts, .nWord = 19, .eCdec = C::Word, .pKywd = "OPTIONS=", .eChek = K::Rule, .eRule = R::SiteOpts},
        {.pMmbr = &Rec::EodMint, .nWord = 20, .eCdec = C::Word, .pKywd = "EOPD=", .eChek = K::Rang, .nLo = 0, .nHi = 1439,
         .nDflt = 0},
        {.pMmbr = &Rec::EohMint, .nWord = 21, .eCdec = C::Word, .pKywd = "EOPD=", .eChek = K::Rang, .nLo = 0, .nHi = 59,
         .nDflt = 0},
        {.pMmbr = &Rec::TagPfix, .nWord = 28, .eCdec = C::Text, .pKywd = "TAGPFX=", .eChek = K::Text, .nChar = 3,
         .nFirm = 0x0207, .bPlc = true},
        {.pMmbr = &Rec::BaroPres, .nWord = 38, .eCdec = C::Flot, .pKywd = "PMBRPS=", .eChek = K::Rang,
         .pHi = SiteBrPsHigh<Rec>},
        {.pMmbr = &Rec::PthrWndw, .nWord = 41, .eCdec = C::WordClmp, .pKywd = "PASSTHRU=", .eChek = K::Rang, .nHi = 65535, .bNeed = true,
         .nDflt = 0},
        {.pMmbr = &Rec::PthrWordAddr, .nWord = 42, .eCdec = C::WordClmp, .pKywd = "PASSTHRU=", .eChek = K::Rang, .nHi = 65535, .bNeed = true,
         .nDflt = 0},
        {.pMmbr = &Rec::PthrWordSize, .nWord = 43, .eCdec = C::WordClmp, .pKywd = "PASSTHRU=", .eChek = K::Rang, .nHi = 65535, .bNeed = true,
         .nDflt = 0},
        {.pMmbr = &Rec::PthrBitsAddr, .nWord = 44, .eCdec = C::WordClmp, .pKywd = "PASSTHRU=", .eChek = K::Rang, .nHi = 65535, .bNeed = true,
         .nDflt = 0},
        {.pMmbr = &Rec::PthrBitsSize, .nWord = 45, .eCdec = C::WordClmp, .pKywd = "PASSTHRU=", .eChek = K::Rang, .nHi = 65535, .bNeed = true,
         .nDflt = 0},
        {.pMmbr = &Rec::EvlgTmot, .nWord = 46, .eCdec = C::Word, .pKywd = "ELDW=", .eChek = K::Rang, .nLo = 5, .nHi = 300, .nFirm = 0x0206,
         .nDflt = 60},
        {.pMmbr = &Rec::EvlgLocn, .nWord = 47, .eCdec = C::WordClmp, .pKywd = "ELDW=", .eChek = K::RangNz, .nLo = 100, .nHi = 65420,
         .nFirm = 0x0206, .nDflt = 0},
        {.pMmbr = &Rec::PjctName, .nWord = 50, .eCdec = C::Text, .pKywd = "PROJECT=", .eChek = K::Text, .nChar = 20},
        {.pMmbr = &Rec::SiteName, .nWord = 60, .eCdec = C::Text, .pKywd = "NAME=", .eChek = K::Text, .nChar = 64},
    };
    return aFld;
}

// ---------------------------------------------------------------------------------------------
// Meter: the configuration blocks of a meter's area ([METERnn] in the file) and of each stream's
// sub-block ([MTRnnSTRMs]). Block offsets count from the meter's first register (MetrAddr).

enum MetrBlok : int8_t {
    MetrBlokCnfg1, // tag, classification, reference conditions, options, input scaling
    MetrBlokCnfg2, // components, slot assignment, units, rollovers, orifice and tube
    MetrBlokDvid,  // device identification, nominal K-factor and the streams' product texts
    MetrBlokCnfg3, // PLC tables and densitometer
    MetrBlokBprt,  // backplane-return registers
    MetrBlokStrm,  // a stream's sub-block (StrmAddr)
    MetrBlokCkAl,  // the check-alarm word polled beside the configuration
};
struct MetrBlokRec {
    int16_t nOfst;
    int16_t nSize;
};
inline constexpr MetrBlokRec MetrBlokInfo[] = {{0, 80}, {130, 48}, {200, 60}, {260, 40}, {305, 35}, {500, 50}, {304, 1}};
// A stream's product text in the identification block: stream s at + 5 * (s - 1).
inline constexpr int16_t StrmDvidStrd = 5;

// Limits and defaults that follow the meter's units.
template <float MsysInfoRec::*p> double MetrMsys(const MetrCnfgRec &c, const RegCtx &)
{
    return MsysRow(c.Clss.UnitSyst).*p;
}
template <float MsysInfoRec::*p> double StrmMsys(const StrmCnfg &, const RegCtx &x)
{
    return MsysRow(x.pMetr ? x.pMetr->Clss.UnitSyst : 0).*p;
}
double MetrRefPresDflt(const MetrCnfgRec &c, const RegCtx &);
double MetrCalcOptsDflt(const MetrCnfgRec &c, const RegCtx &);
// The primary input's upper bound: a frequency, a flow rate, or a differential pressure.
double MetrPrimHigh(const MetrCnfgRec &c, const RegCtx &);
double MetrDnsLo(const MetrCnfgRec &c, const RegCtx &);
double MetrDnsHi(const MetrCnfgRec &c, const RegCtx &);
double MetrWtrCHigh(const MetrCnfgRec &c, const RegCtx &);
double StrmDnsLo(const StrmCnfg &, const RegCtx &x);
double StrmDnsHi(const StrmCnfg &, const RegCtx &x);

RegTabl<MetrCnfgRec> MetrFlds();
RegTabl<StrmCnfg> StrmFlds();
// The characters of a meter's tag.
int MetrTagChar();

// A meter's analysis slot from firmware 2.06, [MTRnnANLZk] in the file: one line of the selected
// components, their fractions where the slot's processing code (SlotPrcs) is 2, else the
// fractions scaled by 10000.
RegTabl<AnlzSlot> AnlzSlotFlds();
// Whether a slot of processing code nPrcs has the row's line.
inline bool AnlzSlotHas(const RegFld<AnlzSlot> &f, int16_t nPrcs) { return (f.nIndx == 1) == (nPrcs == 2); }

// What a poll and the monitors' synchronisation take of a meter's blocks into its module image
// (MetrOnlnRec) beside the configuration's own fields. A single-stream module's synchronisation
// reads from MetrSyncFrst to the control options.
RegTabl<MetrOnlnRec> MetrOnlnFlds();
inline constexpr int16_t MetrSyncFrst = 8;

// ---------------------------------------------------------------------------------------------
// Archive layout: a meter's two archive files (0 daily, 1 hourly), each a block of the meter's
// area at RkivBlokInfo + RkivBlokStrd * file; the file's lines are the meter's Rkiv rule. Before
// firmware 2.01 only the options word is there. Each file's header (RkivFileStat) is read from
// its HedrOfst in the meter's area.
inline constexpr MetrBlokRec RkivBlokInfo = {340, 80};
inline constexpr int16_t RkivBlokStrd = 80;
inline constexpr int16_t RkivHedrSize = 10;
RegTabl<RkivCnfg> RkivFlds();
RegTabl<RkivFileStat> RkivHedrFlds();

// ---------------------------------------------------------------------------------------------
// The monitor's live block: a meter's on-line values (OnlnDataRec), read only. Offsets count from
// the meter's first register (MetrAddr).

enum LiveBlok : int8_t {
    LiveBlokAcum,  // pulse counts and the meter's accumulators
    LiveBlokCalc1, // process inputs, alarms and errors
    LiveBlokCalc2, // gas and density calculations
    LiveBlokCalc3, // liquid corrections
    LiveBlokIncr,  // pulses, factors, increments and flow rates
};
inline constexpr MetrBlokRec LiveBlokInfo[] = {{846, 44}, {1500, 110}, {1618, 82}, {1722, 36}, {1840, 60}};
// A stream's accumulators, from the stream's accumulator area (StrmAcumAddr); the module's clock.
inline constexpr MetrBlokRec LiveStrmAcum = {10, 4 * AcumPairCount};
inline constexpr int32_t LiveWallAddr = 16;
// The flow rates by value class (Rate[k] at + 2 * k) in the increments block.
inline constexpr int16_t LiveRateWord = 48;

RegTabl<OnlnDataRec> LiveFlds();

// ---------------------------------------------------------------------------------------------
// Prover: three blocks of holding registers ([PROVER] in the file)

enum PrvrBlok : int8_t { PrvrBlokCnfg1, PrvrBlokIscl, PrvrBlokDvid };
struct PrvrBlokRec {
    int32_t nAddr;
    int16_t nSize;
};
inline constexpr PrvrBlokRec PrvrBlokInfo[] = {{65000, 100}, {65100, 60}, {65200, 30}};

template <float MsysInfoRec::*p> double PrvrMsys(const PrvrCnfgRec &c, const RegCtx &)
{
    return MsysRow(c.UnitSyst).*p;
}

RegTabl<PrvrCnfgRec> PrvrFlds();

// ---------------------------------------------------------------------------------------------
// Proving: the instruction block the program writes its setup and commands to (holding
// registers), and the blocks the module reports a prove in (input registers).

enum PrvgBlok : int8_t {
    PrvgBlokInst, // instructions and the prove's stage (holding registers)
    PrvgBlokStat, // status flags and run counts
    PrvgBlokMsup, // the line meter's setup; the master meter's (or prover's) follows it
    PrvgBlokAcpt, // acceptance
    PrvgBlokPcfg, // the prover configuration proved with
    PrvgBlokGlbl, // the prove's global calculations
    PrvgBlokCalc, // a run's calculations (run 0: the prove's average)
    PrvgBlokRdng, // a run's readings
};
inline constexpr PrvrBlokRec PrvgBlokInfo[] = {{65280, 42}, {62400, 7},  {62410, 60}, {62530, 46},
                                               {62576, 80}, {62656, 10}, {62666, 62}, {62728, 54}};
// Registers from the line meter's setup to the master meter's, and from one run's blocks to the
// next's.
inline constexpr int16_t PrvgMsupStrd = 60;
inline constexpr int16_t PrvgRunStrd = 116;

RegTabl<PrvgInstRec> PrvgInstFlds();
RegTabl<PrvgStatRec> PrvgStatFlds();
RegTabl<PrvgMsupRec> PrvgMsupFlds();
RegTabl<PrvgAcptRec> PrvgAcptFlds();
RegTabl<PrvgPcfgRec> PrvgPcfgFlds();
RegTabl<PrvgGlblRec> PrvgGlblFlds();
RegTabl<PrvgRunRec> PrvgRunFlds();

// ---------------------------------------------------------------------------------------------
// Remap table: the virtual addresses of block b (RmapBlokFrst) are defined by holding registers
// from RmapDefnFrst + RmapDefnStrd * b, a group of four addresses to RmapGrupSize words (20 groups,
// 15 in the last block); the blocks in use are bits of the input registers from RmapMapFrst
// ([RMAP] in the file: a MAP= line an address in use).
inline constexpr int32_t RmapDefnFrst = 40125;
inline constexpr int16_t RmapDefnStrd = 100;
inline constexpr int32_t RmapMapFrst = 65520;
inline constexpr int16_t RmapGrupSize = 5;
inline constexpr int RmapGrupAddr = 4;
struct RmapGrup {
    std::array<RmapEntr, RmapGrupAddr> Entr{};
};
RegTabl<RmapGrup> RmapGrupFlds();
// The file's side of the table: the entries are the remap table's own (RmapTabl.h), so the record
// holds nothing; its rule reads and writes the lines.
struct RmapFile {};
RegTabl<RmapFile> RmapFileFlds();
