#pragma once
// The project held in memory for the whole run: the site with its module ports, sixteen meters with
// their streams, analysis slots, curves and archive layouts, the prover, the virtual-slave remap
// table, and the project's own state (path, display name, changed and incomplete flags).
//
// Indexing: every array here is 0-based. Meter m (1..16) is MetrCnfg[m - 1], stream s (1..4) of it
// is .Strm[s - 1], analysis slot k (1..4) is .Anlz[k - 1]; archive file 0 is daily, 1 hourly;
// site port n (1..3) is SiteCnfg.Port[n - 1]. Flags are bool; values that travel as register words
// or file values keep their widths.
//
// Short names used by the site and prover windows, and the fields they stand for:
//   site:   Snam SiteName, Pjct PjctName, SlvP SlavPrim, SlvV SlavVirt, Iopt Opts, Eodm EodMint,
//           Eohm EohMint, Tpfx TagPfix, BrPU BaroUnit, BrPs BaroPres, PtPW PthrWndw,
//           PtWA PthrWordAddr, PtWS PthrWordSize, PtBA PthrBitsAddr, PtBS PthrBitsSize,
//           EdTo EvlgTmot, EdLc EvlgLocn, PlcA PlcAddr.
//   prover: Vtag Tag, Vtyp Type, VMt1 MstrMetr, Msys UnitSyst, DnsU DnsUnit, Vopt Opts,
//           VrnT RunsTotl, VrnS RunsSlct, VrnA RunsMaxm, Vpas Pass, RnPl MinPuls, RnSc MaxTime,
//           IfMp PrvrFmat, IfVp MstrFmat, VszU SizeUnit, VszS SizeText, RefT BaseTemp,
//           RefP BasePres, PvPc MfPrcs, PvIR IntpRato, PvXT TubeCoef, PvXB SbarCoef,
//           PvCv BaseVlum, PvDi InsdDiam, PvTh WallThck, PvEm ElstModl.
#include <QString>
#include <QtContainerFwd>
#include <array>
#include <cstdint>
#include <functional>

class QWidget;

// ---------------------------------------------------------------------------------------------
// Site and module ports

// One serial port of the module: fifteen words in register order.
struct PortCnfg {
    int16_t Baud = 5;     // rate = 300 * 2^index
    int16_t Prty = 0;     // 0 none, 1 odd, 2 even
    int16_t Dbts = 0;     // 0 = 8, 1 = 7
    int16_t Sbts = 0;     // 0 = 1, 1 = 2
    int16_t Mode = 0;     // 0 RTU, 1 ASCII
    int16_t CtsTmot = 0;  // units of 5 ms
    int16_t DlayCts = 0;  // units of 5 ms
    int16_t DlayRts = 0;  // units of 5 ms
    int16_t Role = 0;     // 0 slave, 1 master (port 3)
    int16_t RcvTmot = 0;  // units of 0.1 s (port 3, master role)
    int16_t HideSlav = 0; // hide the primary slave on this port
    int16_t SwapByte = 0;
    int16_t SwapWord = 0;
    int16_t NoPthr = 0;   // pass-thru disabled on this port
    int16_t AuthWaiv = 0; // 0 none, 1 read, 2 read and write
    bool operator==(const PortCnfg &) const = default;
};
inline constexpr int PortCount = 3;
inline constexpr int SitePlcBlokCount = 7;

struct SiteCnfgRec {
    bool Vald = false;           // read whole from a file or the module
    int16_t MdlTIndx = 0;        // module type the record was made for
    int16_t BaroUnit = 0;        // measurement-system row of BaroPres (Opts bit 2)
    int16_t ProdCod1 = 0;
    int16_t ProdCod2 = 0;
    int32_t FirmCode = 0;        // major * 256 + minor
    int32_t FirmRvsn = 0;
    QString FirmText;            // e.g. 2.05.000
    int32_t SrlNmbr = 0;         // set only by an upload
    uint32_t ChngTime = 0;       // packed date-time of the last change
    std::array<int32_t, SitePlcBlokCount> PlcAddr{}; // 0 none, else a 4xxxxx address
    int16_t SlavPrim = 244;
    int16_t SlavVirt = 0;        // 0 none
    std::array<PortCnfg, PortCount> Port{};
    int32_t Opts = 0;            // site option bits
    int16_t EodMint = 0;         // end of contract day, minute of the day
    int16_t EohMint = 0;         // end of contract hour, minute of the hour
    QString TagPfix;             // PLC tag prefix
    float BaroPres = 0.0f;       // in the unit of BaroUnit
    int32_t PthrWndw = 0;
    int32_t PthrWordAddr = 0;
    int32_t PthrWordSize = 0;
    int32_t PthrBitsAddr = 0;
    int32_t PthrBitsSize = 0;
    int16_t EvlgTmot = 60;       // seconds
    int32_t EvlgLocn = 0;
    QString PjctName;
    QString SiteName;
    QString ChngTimeText;        // DttmText of ChngTime, refreshed with it
    bool operator==(const SiteCnfgRec &) const = default;
};

// ---------------------------------------------------------------------------------------------
// Meter building blocks

// Classification: the first two fields are set, the rest derived by ClassDcod.
struct MetrClss {
    int16_t ClssWord = 0;  // bit 0 linear, 1 US, 2 relative density, 3 API, 4 integrating input
    int16_t PrdGrup = 0;   // 0 gas, 1..8 liquids
    int16_t UnitSyst = 0;  // 0 SI, 1 US
    int16_t DnsUnit = 0;   // 0 kg/m3, 1 relative density, 2 API gravity
    bool IntgFlag = true;  // every meter but a linear one counting pulses
    bool LiqdPuls = false; // a liquid linear meter counting pulses
    int16_t Devc = 0;      // 1 linear, else differential
    int16_t PrmInpt = 0;   // 1 flow rate or frequency input
    int32_t AplcMask = 0x11110001; // register dictionary applicability
    int32_t CmptSupp = 0x1FFFFF;   // analysis components supported
    bool operator==(const MetrClss &) const = default;
};

// Units of a meter. UnitCode[0] is the K-factor unit; UnitCode[1 + 3q + k] is kind k (0 period,
// 1 flow-rate unit, 2 accumulation unit) of quantity q (0 mass, 1 energy, 2 volume).
struct UnitCnfg {
    int16_t PrmQnty = 0;   // 0 mass, 1 energy, 2 volume
    int16_t PrmPerd = 0;   // 0 second, 1 minute, 2 hour, 3 day
    std::array<int16_t, 10> UnitCode{};
    // [0] K-factor unit text, [1..9] parallel to UnitCode (periods stay empty), [10] the primary
    // flow-rate text.
    std::array<QString, 11> UnitText{};
    bool operator==(const UnitCnfg &) const = default;
};

// Scaling of one process input.
struct IsclRec {
    float ZeroScal = 0.0f;
    float FullScal = 0.0f;
    float Dflt = 0.0f;     // used when the input fails
    int16_t RawFmat = -1;  // 0 scaled integer, 1 4-20 mA, -1 floating point
    bool operator==(const IsclRec &) const = default;
};

// Device identification texts.
struct DvidBlok {
    QString Kind;      // at most 10 characters
    QString Makr;      // manufacturer, 20
    QString Modl;      // model, 10
    QString Srln;      // serial number, 10
    QString SizeMtrl;  // size of a meter, material of the prover, 10
    bool operator==(const DvidBlok &) const = default;
};

// ---------------------------------------------------------------------------------------------
// Streams, analyses, curves and archive layouts

inline constexpr int CrvgPoinCount = 5;
struct CrvgPoin {
    float Fctr = 0.0f;  // meter factor or K-factor, 0 = point not set
    float Rate = 0.0f;  // flow rate
    bool operator==(const CrvgPoin &) const = default;
};
using CrvgCnfg = std::array<CrvgPoin, CrvgPoinCount>;

struct StrmCnfg {
    bool Vald = true;
    int32_t Opts = 0;        // bit 7 full-precision factor, bit 8 interpolate K-factor, bit 15 enable
    int16_t CvalWord = 0;    // the module's stream register 1; not kept in the project file
    float DfltRd = 0.0f;
    float Visc = 0.0f;       // cP
    float IsxExp = 0.0f;
    float DfltFpv = 0.0f;
    float DfltKfac = 1.0f;
    float DfltEngy = 0.0f;
    float DfltDens = 0.0f;
    float DfltVapr = 0.0f;
    float WtrDens = 0.0f;    // kg/m3 at base temperature
    float DfltCtl = 1.0f;
    float DfltCpl = 1.0f;
    float Shrk = 1.0f;
    float Alfa = 0.0f;
    CrvgCnfg Crvg{};
    QString PrdDesc;         // at most 10 characters
    bool operator==(const StrmCnfg &) const = default;
};

inline constexpr int CmptCount = 24;
struct AnlzSlot {
    bool Vald = true;
    std::array<int32_t, CmptCount> MolFrac{}; // units of 1/10000 (low precision)
    std::array<float, CmptCount> MolFlot{};   // fractions (high precision)
    bool operator==(const AnlzSlot &) const = default;
};

// An analysis slot packed for the transfer and the editor.
struct AnlzPakd {
    int32_t CmptBits = 0;
    int16_t CmptCnt = 0;
    int16_t Prcs = 0;                          // bit 1 high precision
    std::array<int32_t, CmptCount> FracInt{};
    std::array<float, CmptCount> FracFlot{};
    int32_t SumInt = 0;
    float SumFlot = 0.0f;
};

inline constexpr int RkivWordCount = 40;
struct RkivCnfg {
    int16_t RcrdType = 3;   // 1..4: 10, 20, 30 or 40 words a record
    int32_t Opts = 0;
    // [0] period accumulator select, [1] extended-file records, [2..39] register offsets, -1 free
    std::array<int16_t, RkivWordCount> Word{};
    bool operator==(const RkivCnfg &) const = default;
};

struct RkivFileStat {
    std::array<int16_t, 6> HedrWord{}; // record type, record size, local records, extended records, 2 more
    int16_t HedrOfst = 0;
    int16_t LoclOfst = 0;
    int16_t CurrOfst = 0;
    bool operator==(const RkivFileStat &) const = default;
};

// ---------------------------------------------------------------------------------------------
// Meter

inline constexpr int MetrMax = 16;
inline constexpr int StrmMax = 4;
inline constexpr int MetrPlcBlokCount = 5;
inline constexpr int MetrIsclCount = 5;

struct MetrCnfgRec {
    bool Vald = false;
    QString Tag;
    MetrClss Clss;
    DvidBlok Dvid;
    QString NomKfac;
    std::array<int32_t, MetrPlcBlokCount> PlcAddr{};
    // [0] temperature, [1] pressure, [2] primary input, [3] density, [4] water content
    std::array<IsclRec, MetrIsclCount> Iscl{};
    int32_t CmptSlct = 0;
    int16_t NormTolr = 0;
    float RefTemp = 0.0f;
    float RefPres = 0.0f;
    float OrfcTemp = 0.0f;
    float OrfcDiam = 0.0f;
    float OrfcCoef = 0.0f;
    float TubeTemp = 0.0f;
    float TubeDiam = 0.0f;
    float TubeCoef = 0.0f;
    float FlowThrs = 0.0f;
    float AlrmThrs = 0.0f;
    float VconCoef = 0.0f;
    int32_t CalcOpts = 0;
    int32_t CtrlOpts = 0;                  // bit 15 meter enable
    // The slot-assignment block: precision of slots 1..4, then the slot of streams 1..4.
    std::array<int16_t, 4> SlotPrcs{};
    std::array<int16_t, 4> StrmSlot{};
    int32_t PulsRovr = 16777216;
    UnitCnfg Unit;
    std::array<int32_t, 3> AcumRovr{};     // mass, energy, volume
    std::array<int16_t, 4> RaslSlct{};     // resettable accumulators: 0 none, else value class + 1
    int16_t DmtrType = 0;
    std::array<float, 14> DmtrParm{};
    std::array<int16_t, 24> BprtAz{};
    std::array<int16_t, 11> BprtPv{};
    std::array<RkivCnfg, 2> Rkiv{};        // daily, hourly
    std::array<RkivFileStat, 2> RkivStat{};
    std::array<StrmCnfg, StrmMax> Strm{};
    std::array<AnlzSlot, 4> Anlz{};
    bool operator==(const MetrCnfgRec &) const = default;
};

// ---------------------------------------------------------------------------------------------
// Prover

inline constexpr int VlmtCount = 23;
inline constexpr int PrvrPlcBlokCount = 2;
inline constexpr int PrvrIsclCount = 6;

struct PrvrCnfgRec {
    bool Vald = false;
    QString Tag;
    int16_t Type = 0;      // 0 none, 1 unidirectional, 2 bidirectional, 3 compact, 4 master meter
    int16_t MstrMetr = 0;
    int16_t UnitSyst = 0;
    int16_t DnsUnit = 0;
    int32_t Opts = 0;
    int16_t RunsTotl = 8;
    int16_t RunsSlct = 8;
    int32_t RunsMaxm = 0;
    int16_t Pass = 0;
    int32_t MinPuls = 10;  // thousands
    int32_t MaxTime = 0;   // seconds
    int16_t PrvrFmat = 1;
    int16_t MstrFmat = 0;
    int16_t SizeUnit = 3;
    QString SizeText;
    float BaseTemp = 0.0f;
    float BasePres = 0.0f;
    float MfPrcs = 0.0001f;
    float IntpRato = 1.0f;
    float TubeCoef = 0.0f;
    float SbarCoef = 0.0f;
    float BaseVlum = 0.0f;
    float InsdDiam = 0.0f;
    float WallThck = 0.0f;
    float ElstModl = 0.0f;
    std::array<float, VlmtCount> Vlmt{};
    std::array<int32_t, PrvrPlcBlokCount> PlcAddr{};
    // [0] inlet, [1] outlet, [2] switch bar temperature, [3] inlet, [4] outlet pressure, [5] density
    std::array<IsclRec, PrvrIsclCount> Iscl{};
    DvidBlok Dvid;
    bool operator==(const PrvrCnfgRec &) const = default;
};

// ---------------------------------------------------------------------------------------------
// Virtual-slave remap table (all access through RmapGet and RmapSet, RmapTabl.h)

struct RmapEntr {
    int32_t SrcReg = 0;     // primary-slave register 0..65535
    bool InptFlag = false;  // source is an input register
    bool WritEnbl = false;  // writes pass through to the source
    QString Desc;           // at most 72 characters
    bool operator==(const RmapEntr &) const = default;
};
inline constexpr int RmapAddrFrst = 100;
inline constexpr int RmapAddrLast = 19999;
inline constexpr int RmapBlokCount = 249;
inline constexpr int RmapBlokWordCount = 16;

// ---------------------------------------------------------------------------------------------
// The project

inline SiteCnfgRec SiteCnfg;
inline MetrCnfgRec MetrCnfg[MetrMax];
inline PrvrCnfgRec PrvrCnfg;
// Blocks of 80 remap addresses holding a used entry: block b is bit (b % 16) of word (b / 16);
// only the low 16 bits of a word are used (the module's register form).
inline std::array<int32_t, RmapBlokWordCount> RmapBlokMap{};

inline QString PjctPath;        // project file path without extension; empty for a new project
inline QString PjctDspl;        // caption name: "(new file)" or the path as it is (case matters here)
inline bool PjctChngFlag = false;
inline bool LoadIncm = false;   // last load cancelled or incomplete
inline bool UpldIncm = false;   // last upload incomplete

// The barometric pressure unit of the site options: 1 when option bit 2 (psia) is set.
inline int16_t BrPsUnit(int32_t nOpts)
{
    return (nOpts & 0x4) ? 1 : 0;
}
