#pragma once
// What the module reports while on line: the live values of every meter (OnlnData), the proving
// state (PrvgInst, PrvgData). Program-wide records beside the module images of LinkState.h; the link
// reset (OnlnInit) clears the proving results, the monitors clear OnlnData when they open.
#include "model/PjctData.h"

#include <QString>
#include <array>
#include <cstdint>

// An accumulator as the module keeps it: whole units and the residue.
struct AcumPair {
    uint32_t Acum = 0;
    float Rsdu = 0.0f;
};

// Accumulator order of a meter and of a stream: 0..5 the value classes (mass, energy, net, gross,
// gross standard, water), 6..9 resettable accumulators 1..4.
inline constexpr int AcumPairCount = 10;

struct OnlnStrm {
    int16_t Vald = 0;  // -1 once read
    std::array<AcumPair, AcumPairCount> Acum{};
};

// Live values of one meter. Process inputs by index: 0 temperature, 1 pressure, 2 differential
// pressure, flow rate or frequency, 3 density, 4 water content.
struct OnlnDataRec {
    int16_t Vald = 0;               // -1 after a complete read; never cleared by a failed one
    QString WallText;               // the module's clock, "<clock not set>" when 0
    uint32_t InptScan = 0;
    uint32_t CalcScan = 0;
    std::array<AcumPair, AcumPairCount> Acum{};
    std::array<OnlnStrm, 4> Strm{}; // stream s is Strm[s - 1]
    std::array<int32_t, 5> PinpRaw{};  // raw bits: float or integer by the input's scaling
    int16_t Calc1W40 = 0;           // not displayed
    std::array<uint32_t, 4> Calc1W41{};
    std::array<float, 5> PinpScal{};
    std::array<int32_t, 4> ArbtInpt{}; // not read: the module gives no registers for them
    uint32_t AlrmWord = 0;
    float Calc3W4 = 0.0f;           // not displayed
    float ThrmCoef = 0.0f;          // thermal expansion coefficient
    float Dens15 = 0.0f;            // density at 15 degrees C
    float DensCorr = 0.0f;
    float VaprPres = 0.0f;
    float Ctl = 0.0f;
    float CplA = 0.0f;
    float CplB = 0.0f;
    float CplF = 0.0f;
    float Cpl = 0.0f;
    float Ctpl = 0.0f;
    float Csw = 0.0f;
    float Kfac = 0.0f;
    float MetrFctr = 0.0f;
    // Pulse counts are signed 32-bit integers: a count past 2^31 - 1 shows negative.
    int32_t PrevPuls = 0;           // previous input pulse count
    int32_t MstrPuls = 0;           // current master pulse count
    int32_t StrtPuls = 0;           // startup input pulse count
    int32_t CurrPuls = 0;           // current input pulse count
    float PulsFreq = 0.0f;          // Hz
    std::array<float, 2> Calc1W70{}; // not displayed
    float TempBase = 0.0f;          // temperature base factor
    float PresBase = 0.0f;          // pressure base factor
    // Orifice characterization, analysis characterization, compressibility, reference density,
    // temperature correction, vapour pressure, pressure correction, water temperature.
    std::array<int16_t, 8> ErrCode{};
    float MolrMass = 0.0f;
    float IdelRd = 0.0f;            // ideal gas relative density
    float RefZ = 0.0f;              // reference compressibility
    float RelDens = 0.0f;           // relative density at reference
    float RefDens = 0.0f;
    float FlowZ = 0.0f;             // flowing compressibility
    float Calc2W44 = 0.0f;          // not displayed
    float PresExtn = 0.0f;          // density extension for a liquid meter
    float Calc2W48 = 0.0f;          // not displayed
    float FlowDens = 0.0f;
    float Fpv = 0.0f;
    float Calc2W60 = 0.0f;          // not displayed
    float Ev = 0.0f;                // velocity of approach factor
    float Yfac = 0.0f;              // expansion factor Y
    float Cd = 0.0f;                // coefficient of discharge
    float CmpsFctr = 0.0f;          // composition factor
    float TempFctr = 0.0f;
    float PresFctr = 0.0f;
    float LinrDens = 0.0f;          // flowing density of a linear gas meter
    std::array<float, 2> Calc2W50{}; // not displayed
    std::array<float, 6> Incr{};    // by value class, not displayed
    std::array<float, 6> Rate{};    // flow rates by value class
};

// Meter m (1..16) is OnlnData[m - 1].
inline OnlnDataRec OnlnData[16];
// The stream the Accumulators window last showed; 0 until it shows one.
inline int16_t AcmaStrm = 0;

// Every record blank.
void OnlnDataClr();

// The most the records hold: eight runs plus the average, ten passes a run (eleven pulse values).
inline constexpr int PrvgRunMax = 8;
inline constexpr int PrvgPassMax = 10;

struct PrvgInstRec {
    int16_t MetrNmbr = 0;
    int16_t CrvePoin = 0;
    QString Oprt;            // operator, 32 characters
    uint32_t Word24 = 0;     // stored
    uint32_t Opts = 0;
    uint32_t Cmnd = 0;
    uint32_t Stag = 0;       // staging word
    int16_t StagPhas = 0;    // bits 0-2 of the staging word
    bool Redy = false;       // bit 8
    bool Seal = false;       // bit 9
    bool RedyRetn = false;   // bit 10, return leg
    bool SealRetn = false;   // bit 11, return leg
    int16_t SetpErr = 0;     // setup error code
    std::array<int16_t, 3> Word32{}; // stored: words 32, 36, 37
    uint32_t Word41 = 0;     // stored
};
inline PrvgInstRec PrvgInst;

struct PrvgStatRec {
    uint32_t Flag = 0;       // status flags (PrvgStatFlag bits)
    uint32_t RunsAtmp = 0;   // runs attempted
    int16_t RunsDone = 0;    // runs completed
    int16_t RunsSlct = 0;    // runs selected for the result
    uint32_t Word5 = 0;      // stored
    uint32_t Word6 = 0;      // stored
};

// One setup record: the line meter, or the master meter (or the prover itself).
struct PrvgMsupRec {
    int16_t MetrNmbr = 0;
    int16_t StrmNmbr = 0;
    uint32_t Opts = 0;       // bit 0 split-double acceptance accumulators, bit 4 factor order
    MetrClss Clss;
    UnitCnfg Unit;
    QString Tag;
    float Flot20 = 0.0f;
    float Flot22 = 0.0f;
    QString Text25;
    DvidBlok Dvid;
    // Unit system, density unit and the next two derived words of the classification.
    std::array<int16_t, 4> ClssCopy{};
};

struct PrvgAcptRec {
    uint32_t Opts = 0;
    int16_t CrvePoin = 0;
    QString Oprt;            // 32 characters
    QString Prod;            // 10 characters
    uint32_t RprtNmbr = 0;
    int32_t Dttm1 = 0;
    QString Dttm1Text;       // empty when 0
    int32_t Dttm2 = 0;
    QString Dttm2Text;
    int32_t AcptDttm = 0;
    QString AcptDttmText;
    std::array<uint32_t, 6> Acum{};
    std::array<int16_t, 4> FctrAppl{}; // streams 1..4
};

// The prover configuration the module proves with. Unit system and density unit are the module's
// raw bytes: they index the reference tables only when in range.
struct PrvgPcfgRec {
    int16_t Type = 0;
    int16_t MstrMetr = 0;
    int16_t UnitSyst = 0;
    int16_t DnsUnit = 0;
    uint32_t Opts = 0;       // prover option bits
    int16_t RunsTotl = 0;    // runs per prove
    int16_t RunsSlct = 0;    // runs to select
    uint32_t RunsMaxm = 0;   // maximum runs attempted
    int16_t Pass = 0;        // passes per run
    uint32_t MinPuls = 0;    // minimum pulses per run, thousands
    uint32_t MaxTime = 0;    // maximum seconds per run
    int16_t SizeUnit = 0;
    QString SizeText;
    float Flot12 = 0.0f;     // stored
    float Flot14 = 0.0f;     // stored
    float IntpRato = 0.0f;   // pulse interpolation ratio; exactly 1 means whole pulses
    float TubeCoef = 0.0f;   // flow-tube expansion coefficient
    float SbarCoef = 0.0f;   // switch-bar expansion coefficient
    float BaseVlum = 0.0f;   // calibrated volume, in the size unit
    float InsdDiam = 0.0f;
    float WallThck = 0.0f;
    float ElstModl = 0.0f;   // modulus of elasticity
    std::array<float, VlmtCount> Vlmt{};
};

struct PrvgGlblRec {
    int32_t Long0 = 0;
    int32_t Long2 = 0;
    float MfChng = 0.0f;      // change in meter factor
    float MfChngFrac = 0.0f;  // as a fraction
    float Rptb = 0.0f;        // repeatability as a fraction
};

// Calculation value k (1..34) of a run is Calc[k - 1]; readings value k (1..14) is Rdng[k - 1].
enum PrvgCalcIndx : int {
    PrvgCalcCtsTube, PrvgCalcCtsSbar, PrvgCalcCtsPrvr, PrvgCalcCpsPrvr, PrvgCalcMmtrIntp, PrvgCalcMmtrStat,
    PrvgCalcMmtrKfac, PrvgCalcMmtrMfac, PrvgCalcCtw, PrvgCalcCpw, PrvgCalcDensRefr, PrvgCalcFlot20,
    PrvgCalcCtlPrvr, PrvgCalcCplPrvr, PrvgCalcCswPrvr, PrvgCalcEvpPrvr, PrvgCalcPrvrGrsV, PrvgCalcCcfPrvr,
    PrvgCalcPrvrGsv, PrvgCalcPrvrMass, PrvgCalcFlot38, PrvgCalcCtlMetr, PrvgCalcCplMetr, PrvgCalcCswMetr,
    PrvgCalcEvpMetr, PrvgCalcMetrIntp, PrvgCalcMetrStat, PrvgCalcMetrKfac, PrvgCalcMetrMfac, PrvgCalcMetrIndV,
    PrvgCalcCcfMetr, PrvgCalcMetrIsv, PrvgCalcMetrMass, PrvgCalcNewMfac, PrvgCalcCount
};
enum PrvgRdngIndx : int {
    PrvgRdngMetrTemp, PrvgRdngPrvrTempIn, PrvgRdngPrvrTempOut, PrvgRdngPrvrTemp, PrvgRdngSbarTemp,
    PrvgRdngMetrPres, PrvgRdngPrvrPresIn, PrvgRdngPrvrPresOut, PrvgRdngPrvrPres, PrvgRdngMetrDens,
    PrvgRdngPrvrDens, PrvgRdngWtrC, PrvgRdngMetrRate, PrvgRdngPrvrRate, PrvgRdngCount
};

// One run; run 0 is the prove average.
struct PrvgRunRec {
    uint32_t CalcAlrm = 0;
    // Calculation values 1..34 at [0..33]; 7, 8, 28 and 29 are the K-factor and meter factor
    // taken from the interpolated and static factors.
    std::array<float, PrvgCalcCount> Calc{};
    int16_t Smpl = 0;
    uint32_t PinpAlrm = 0;
    uint32_t RdngAlrm = 0;
    std::array<float, PrvgRdngCount> Rdng{};
    std::array<float, PrvgPassMax + 1> Puls{};
};

struct PrvgDataRec {
    PrvgStatRec Stat;
    std::array<PrvgMsupRec, 2> Msup{};  // [0] line meter, [1] master meter or prover
    PrvgAcptRec Acpt;
    PrvgPcfgRec Pcfg;
    PrvgGlblRec Glbl;
    std::array<PrvgRunRec, PrvgRunMax + 1> Run{};
};
inline PrvgDataRec PrvgData;

// Status flag bits that ask for the setup and results.
inline constexpr uint32_t PrvgStatRslt = 0x4171;

// Every field of PrvgData blank.
void PrvgDataClr();
