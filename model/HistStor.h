#pragma once
// What the history windows share with their logic: the archive store of the current meter (the row
// layout of the selected file and the column store of the records read, one column per age,
// ascending) and the audit scan store. One record each, cleared by ApplStateReset.
#include <QString>
#include <array>
#include <cstdint>
#include <cstring>
#include <vector>

inline constexpr int RkivRowMax = 42;

// One grid row below the header: where its value starts in the record and how it reads.
struct RkivRowDefRec {
    int16_t Ofst = 0;   // record word of the value
    int16_t Entr = 0;   // dictionary entry, 0 when none applies to the meter
    int16_t TwoReg = 0; // 1: the value takes two record words
    int16_t Alrm = 0;   // 1: the meter's alarm word
    int16_t Mult = 0;   // -1: an arbitrary 32-bit value, read on request
};

// A decoded value: empty, a float, or an integer. Integers are held wide so that an unsigned
// 32-bit count keeps its value.
struct RkivValu {
    enum Kind : int8_t { None, Flot, Intg };
    Kind eKind = None;
    float fFlot = 0.0f;
    int64_t nIntg = 0;
    double Dbl() const { return eKind == Flot ? double(fFlot) : double(nIntg); }
    // The value as the 32 bits the module archived.
    int32_t Lng() const
    {
        if (eKind == Flot) {
            int32_t n;
            std::memcpy(&n, &fFlot, sizeof n);
            return n;
        }
        return int32_t(uint32_t(uint64_t(nIntg)));
    }
};

// Colours as 0x00BBGGRR; RkivColrGrid leaves the grid's own colour.
inline constexpr uint32_t RkivColrGrid = 0xFFFFFFFF;
inline constexpr uint32_t RkivColrRed = 0x0000FF;
inline constexpr uint32_t RkivColrYelw = 0x00FFFF;
inline constexpr uint32_t RkivColrBlue = 0xFF0000;
inline constexpr uint32_t RkivColrBlck = 0x000000;

struct RkivCell {
    QString Text;
    uint32_t Fore = RkivColrGrid;
    uint32_t Back = RkivColrGrid;
};

// One record of one age as read and decoded; Cell[0] is the header ("Current" or the age).
struct RkivColmRec {
    int16_t Age = 0;
    int32_t Alrm = 0;   // cumulative meter alarms, 0 when the record type has none
    int32_t Stat = 0;   // cumulative meter status
    std::array<RkivValu, RkivRowMax + 1> Valu{};
    std::array<RkivCell, RkivRowMax + 1> Cell{};
};

struct RkivStorRec {
    int16_t File = -1; // -1 until the window's first activation selects the daily file
    std::array<RkivRowDefRec, RkivRowMax + 1> RowDef{};
    int16_t RowFrst = 1;
    int16_t RowCnt = 1;
    // Element 0 is never used; columns 1..ColmCnt in ascending age.
    std::vector<RkivColmRec> Colm = std::vector<RkivColmRec>(1);
    int16_t ColmCnt = 0;
    int16_t Depth = 0;
    int16_t AgeMax = 0;
    // The descriptive column: Desc[r] for rows 1..RowCnt - 1; the grid is hidden for an
    // unconfigured file.
    std::array<RkivCell, RkivRowMax + 1> Desc{};
    bool GridVisi = false;
    // Raised by everything that reshapes the table (layout, clear, remove); a read that finds it
    // changed after its wait stores nothing.
    uint32_t Gnrt = 0;
};
inline RkivStorRec RkivStor;

inline constexpr int AudtSlotCount = 102;
inline constexpr int AudtScanMax = 8;

// One audit scan as the module captured it, decoded by its table (AudtScanFlds) group by group and
// shown as text only where it is shown (AudtText). Value classes k: mass, energy, net, gross, gross
// standard (gross clean oil for an emulsion), water.
struct AudtScan {
    uint16_t Read = 0;                 // bit g: group g has been read into the record
    std::array<int32_t, 5> PinpRaw{};  // raw process inputs, the bits as the input's scaling reads them
    std::array<float, 5> PinpScal{};   // temperature, gauge pressure, differential pressure or flow rate,
                                       // flowing density, water content
    std::array<float, 24> Cmpt{};      // the analysis by component, in the module's component order
    float ScanPerd = 0.0f;             // seconds
    uint32_t CurrPuls = 0;             // current input pulse count
    uint32_t PulsIncr = 0;             // pulse increment
    float PulsFreq = 0.0f;             // Hz
    float ThrmCoef = 0.0f;             // thermal expansion coefficient
    float Ctpl = 0.0f;
    float OilMass = 0.0f;              // clean oil mass fraction
    float WtrDens = 0.0f;              // water density, flowing
    float WtrCorrUser = 0.0f;          // water temperature correction, user base
    float WtrCorrApi = 0.0f;           // water temperature correction, API base
    float WtrSaln = 0.0f;              // water salinity, percent by mass
    float VaprPres = 0.0f;             // absolute
    float DensApi = 0.0f;              // density at API base temperature
    float RefDens = 0.0f;
    float VaprPresGaug = 0.0f;
    float Ctl = 0.0f;
    float Cpl = 0.0f;
    float Csw = 0.0f;
    float RelDens = 0.0f;              // relative density, reference
    float Fpv = 0.0f;
    float FlowZ = 0.0f;                // compressibility, flowing
    float RefZ = 0.0f;                 // compressibility, reference
    float TempFctr = 0.0f;
    float PresFctr = 0.0f;
    float OrfcDmtr = 0.0f;             // diameter at temperature, orifice
    float TubeDmtr = 0.0f;             // diameter at temperature, tube
    float Ev = 0.0f;                   // velocity of approach factor
    float PresExtn = 0.0f;             // pressure extension, xt
    float Cd = 0.0f;                   // coefficient of discharge
    float Yfac = 0.0f;                 // expansion factor
    float CmpsFctr = 0.0f;             // composition factor
    float Cprm = 0.0f;                 // C prime
    float MassFlow = 0.0f;             // mass flow, Qh
    // Orifice characterization, analysis characterization, compressibility, reference density,
    // temperature correction, vapour pressure, pressure correction, water temperature correction.
    std::array<int16_t, 8> ErrCode{};
    float Kfac = 0.0f;
    float MetrFctr = 0.0f;
    std::array<uint32_t, 6> AcumTotl{}; // accumulator totalizers by value class
    std::array<float, 6> AcumResd{};    // accumulator residues
    std::array<float, 6> Incr{};        // increments in this scan
    std::array<float, 6> Rate{};        // flow rates
    // Slot n of the scan, numbered as its table lists the values: the text AudtText gives.
    QString operator[](size_t nSlot) const;
    bool operator==(const AudtScan &) const = default;
};

struct AudtStorRec {
    // Before a Read the number of scans to capture, during it the scan being read, after it the
    // scan selected.
    int16_t ScanSlct = 0;
    // Scans completely read by the last Read.
    int16_t ScanCnt = 0;
    // Scan[n] holds scan n; Scan[0] is never written.
    std::array<AudtScan, AudtScanMax + 1> Scan{};
};
inline AudtStorRec AudtStor;
