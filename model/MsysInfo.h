#pragma once
// Measurement systems (row 0 SI, row 1 US), the limits common to both, and the density units.
// Filled once at start-up; only the DP upper limit and its text follow the module type.
#include <QString>
#include <array>
#include <cstdint>

// Per degree: Celsius in SI, Fahrenheit in US.
struct MsysInfoRec {
    int16_t DnsUDflt = 0;    // default density unit (a reset prover takes the SI row's)
    float TempRefr = 0;      // reference temperature default (also temperature input defaults)
    float Temp60F = 0;       // 60 degF in this system's temperature unit
    float BrPsStd = 0;       // standard atmospheric pressure: default barometric pressure
    float LngtInch = 0;      // length units per inch
    float OrfcCoef = 0;      // orifice expansion coefficient default, per degree
    float TubeCoef = 0;      // meter tube expansion coefficient default, per degree
    float OrfcTemp = 0;      // orifice and tube reference temperature default
    float OrfcTempMin = 0;   // its limits
    float OrfcTempMax = 0;
    float DiamMax = 0;       // orifice and tube diameter upper limit (mm, inches)
    float CoefMaxM = 0;      // material expansion coefficient upper limit, millionths per degree
    float AlfaMinM = 0;      // liquid expansion coefficient limits, millionths per degree
    float AlfaMaxM = 0;
    float PrvrDiamMax = 0;   // prover inside diameter upper limit (mm, inches)
    float PrvrWallMax = 0;   // prover wall thickness upper limit (mm, inches)
    float ModuMax = 0;       // modulus of elasticity upper limit, millions of the pressure unit
    float RelDDflt = 0;      // stream defaults
    float ViscDflt = 0;
    float IsenDflt = 0;
    float FpvDflt = 0;
    float WtrDens = 0;       // water density at 60 degF (kg/m3)
    float WtrDensOld = 0;    // what modules below 2.03 take in its place
    float VapPMax = 0;       // vapour pressure upper limit (gauge)
    float HtVlMax = 0;       // heating value upper limit
    float TempScal = 0;      // the module's scaled integers are value * scale
    float PresScal = 0;
    float DfPrScal = 0;
    float WtrCScal = 0;
    float TempFlotMin = 0;   // temperature input limits, floating-point input
    float TempFlotMax = 0;
    float TempIntgMin = 0;   // temperature input limits, scaled-integer input
    float TempIntgMax = 0;
    float PresFlotMax = 0;   // pressure input upper limit, floating-point input (lower 0)
    float PresIntgMax = 0;   // pressure input upper limit, scaled-integer input
    float TempRefrMin = 0;   // reference temperature limits
    float TempRefrMax = 0;
    float PresRefrGas = 0;   // reference pressure default, product group 0
    float PresRefrLiqd = 0;  // reference pressure default, other groups and the prover
    float BrPsMin = 0;       // reference pressure limits (meter, prover, site barometric pressure)
    float BrPsMax = 0;
    float DfPrMax = 0;       // DP upper limit, floating-point input: follows the module type
    float DfPrIntgMax = 0;   // DP upper limit, scaled-integer input
    float TempRefrStep = 0;  // entry rounding steps per degree
    float PresRefrStep = 0;  // entry rounding steps per unit
    float PrvrTubeCoef = 0;  // prover defaults
    float PrvrBarCoef = 0;
    float PrvrModu = 0;
    float CoefMax = 0;       // per degree: the millionths limits / 1000000
    float AlfaMin = 0;
    float AlfaMax = 0;
    QString Kywd;            // "SI", "US" (project file)
    QString Name;            // "si", "us"
    QString MassUnit;
    QString EngyUnit;
    QString VlmUnit;
    QString TempUnit;
    QString PrsUnit;         // "a" or "g" is appended for absolute or gauge
    QString DfPrUnit;
    QString WtrCUnit;
    QString TempAbsUnit;
    QString DensFixUnit;     // "kg/m3" in both rows
    QString LngtUnit;
    QString MassUnit2;
    QString DensUnit;        // mass unit / volume unit
    QString TempBaseText;    // "15°C"
    QString RelDBaseText;    // "(15°C/15°C)"
    QString BrPsStdText;
    QString OrfcTempMinText;
    QString OrfcTempMaxText;
    QString DiamMaxText;
    QString CoefMaxText;
    QString AlfaMinText;
    QString AlfaMaxText;
    QString PrvrDiamMaxText;
    QString PrvrWallMaxText;
    QString ModuMaxText;
    QString VapPMaxText;
    QString HtVlMaxText;
    QString BrPsMaxText;
    QString DfPrMaxText;
    QString PrvrTubeCoefText; // millionths
    QString PrvrBarCoefText;  // millionths
    QString PrvrModuText;     // millions
};
inline std::array<MsysInfoRec, 2> MsysInfo;

// Limits that are the same in both systems.
struct LmtCnstRec {
    float FlowMax = 0;  // flow-rate threshold upper limit (lower 0)
    QString FlowMaxText;
    float FreqMax = 0;  // frequency threshold upper limit
    QString FreqMaxText;
    float BVolMax = 0;  // prover base volume upper limit
    QString BVolMaxText;
    float MfPrMin = 0;  // meter-factor precision limits
    QString MfPrMinText;
    float MfPrMax = 0;
    QString MfPrMaxText;
    float IntpMin = 0;  // interpolation ratio limits
    QString IntpMinText;
    float IntpMax = 0;
    QString IntpMaxText;
};
inline LmtCnstRec LmtCnst;

// One density unit, indexed by its code: 0 kg/m3, 1 relative density, 2 API gravity.
struct DnsUInfoRec {
    int16_t Code = 0;
    float Scal = 0;      // the module's scaled-integer densities are value * scale
    float Min = 0;
    float Max = 0;
    QString Kywd;        // project file
    QString Unit;        // unit text
    QString Ptrn;        // display pattern ("0.0")
};
inline std::array<DnsUInfoRec, 3> DnsUInfo;

// Fills both measurement systems and the common limits, texts in the locale's decimal symbol
// (Appl.DcmlSymb).
void MsysInit();
// Fills the three density units.
void DnsUInit();
