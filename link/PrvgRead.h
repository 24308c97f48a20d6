#pragma once
// The readers of the module's proving state, polled by the proving window: the echo of the prove
// instruction block (holding registers from 65280) into PrvgInst, and the prove status, setup and
// acceptance, prover configuration in use, global calculations and run records (input registers
// from 62400) into PrvgData. Each returns true when all its transactions succeeded; a failure stops
// at once, leaving the blocks read before it new and the rest as they were.
#include "PjctData.h"

#include <QString>
#include <array>
#include <cstdint>

class MbusCtrl;
class QWidget;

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

bool PrvgInstRead(QWidget *frmForm, MbusCtrl *pOcx);
bool PrvgStatRead(QWidget *frmForm, MbusCtrl *pOcx);
bool PrvgAcptRead(QWidget *frmForm, MbusCtrl *pOcx);
bool PrvgRsltRead(QWidget *frmForm, MbusCtrl *pOcx);
// nOfst 10 (line meter) or 70 (second record) above 62400.
bool PrvgMsupRead(QWidget *frmForm, MbusCtrl *pOcx, PrvgMsupRec &rec, int16_t nOfst);
// r 0..8; sName "prove" or "run r".
bool PrvgRunRead(QWidget *frmForm, MbusCtrl *pOcx, int16_t r, const QString &sName);
// Every field of PrvgData blank; also run whenever the link state is reset.
void PrvgDataClr();
