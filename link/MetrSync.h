#pragma once
// The on-line reads of one meter: MetrSync refreshes the few configuration words that change while
// the module runs (active stream, stream mask, calibration bits, control options) in MetrOnln;
// MetrMonrRead then reads the meter's live values into OnlnData. Both only read (function 3);
// the caller has checked MbusBusy and obtained connection level 3.
#include "CnfgCdec.h"

#include <QString>
#include <array>
#include <cstdint>

class MbusCtrl;
class QWidget;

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
    uint32_t PrevPuls = 0;          // previous input pulse count
    uint32_t MstrPuls = 0;          // current master pulse count
    uint32_t StrtPuls = 0;          // startup input pulse count
    uint32_t CurrPuls = 0;          // current input pulse count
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

// True when the read succeeded and MetrOnln[m - 1] was updated. Meter numbers outside 1..16 fail.
bool MetrSync(int16_t m, QWidget *frmForm, MbusCtrl *pOcx);
// True when every read succeeded and the whole OnlnData[m - 1] was refreshed. A failure stops at
// once: the blocks read before it are new, the rest keep their values, the valid flag is unchanged.
bool MetrMonrRead(int16_t m, QWidget *frmForm, MbusCtrl *pOcx);
// Every record blank; the monitors call it when they open.
void OnlnDataClr();
