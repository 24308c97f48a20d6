#pragma once
// What the proving window derives from the prove records, without a window: the prove state it
// keeps between polls, the setup inputs, the texts of states, errors and factor applications, the
// reload rule of the inputs, the staging lamps and the operation buttons.
#include <QString>
#include <array>
#include <cstdint>

struct PrvgInstRec;
struct PrvgDataRec;

// PrvgStatFlag bits.
inline constexpr uint32_t PrvgStatAcpt = 0x0001;
inline constexpr uint32_t PrvgStatRjctCmnd = 0x0010;
inline constexpr uint32_t PrvgStatRjctEmty = 0x0020;
inline constexpr uint32_t PrvgStatRjctZdiv = 0x0040;
inline constexpr uint32_t PrvgStatEnab = 0x0100;
inline constexpr uint32_t PrvgStatRunActv = 0x0200;
inline constexpr uint32_t PrvgStatPaus = 0x0400;
inline constexpr uint32_t PrvgStatRunCncl = 0x0800;
inline constexpr uint32_t PrvgStatRunTmot = 0x1000;
inline constexpr uint32_t PrvgStatRjctAbrt = 0x4000;
inline constexpr uint32_t PrvgStatRjct = 0x4070;

// Option bits of the instruction block and of the acceptance record.
inline constexpr uint32_t PrvgOptAutoAcpt = 0x0001;   // setup
inline constexpr uint32_t PrvgOptAutoCtnu = 0x0002;   // setup
inline constexpr uint32_t PrvgOptAllStrm = 0x2000;    // acceptance
inline constexpr uint32_t PrvgOptShftCrve = 0x4000;   // acceptance
inline constexpr uint32_t PrvgOptAplyFctr = 0x8000;   // acceptance
inline constexpr uint32_t PrvgOptSetp = 0x0003;
inline constexpr uint32_t PrvgOptAcpt = 0xE000;

// Command bit numbers (the command word is 1 shifted left by one of them).
enum PrvgCmndBit : int16_t {
    PrvgCmndEnab = 1, PrvgCmndAcpt = 2, PrvgCmndRjct = 3, PrvgCmndCtnu = 4, PrvgCmndRunC = 6, PrvgCmndPaus = 12
};

// Prover option bits of the prover configuration in use.
enum PrvgPoptBit : int {
    PrvgPoptDualTemp = 0, PrvgPoptDualPres = 1, PrvgPoptMetrDens = 2, PrvgPoptPrvrDens = 3, PrvgPoptRndTrip = 4,
    PrvgPoptDblWall = 5, PrvgPoptSbar = 6, PrvgPoptPerRun = 8, PrvgPoptCnsc = 9, PrvgPoptMass = 10
};
bool PrvgPopt(int nBit);

// The prove state the proving window keeps between polls.
struct PrvgStteRec {
    bool Shwn = false;       // results have been shown
    bool Exst = false;       // a prove exists (any of the result status bits)
    bool Prsn = false;       // the module has a prover
    bool Enab = false;       // the prove is enabled
    bool RunActv = false;    // a run is in progress
    bool AutoAcpt = false;   // enabled, and set to accept automatically
    int16_t Mode = 0;        // prover type shown
    bool Rlod = true;        // the setup and acceptance inputs are to be reloaded
    bool Poll = false;       // a poll is under way
    QString RateText;        // the line meter's gross flow rate
};

// The setup inputs of the window, as the instruction write sends them.
struct PrvgSetpRec {
    int16_t Metr = 0;
    bool MetrBlnk = true;    // the meter box is empty
    uint32_t SetpBits = 0;   // bits 0-1
    uint32_t AcptBits = 0;   // bits 13-15
    QString Oprt;
    int16_t CrvePoin = 0;
};

// The reload of the inputs from the prove state: what they take and which of them are enabled.
struct PrvgRlodRec {
    PrvgSetpRec Setp;
    bool SetpOn = false;
    bool AcptOn = false;
    bool AcptBtns = false;   // Accept and Reject
};
PrvgRlodRec PrvgRlod(const PrvgStteRec &st, const PrvgInstRec &inst, const PrvgDataRec &d);

// The operation buttons.
struct PrvgCmdRec {
    bool Ctnu = false, RunC = false, Paus = false, Rept = false;
};
PrvgCmdRec PrvgCmdMake(const PrvgDataRec &d);

QString PrvgErrText(int16_t nCode);
// The prove state text of the status flags.
QString PrvgActvText(uint32_t nFlag);
// A factor application code: its text and colour (&HBBGGRR).
QString PrvgAplCText(int16_t nCode, uint32_t *pColr = nullptr);
// A number the module reported, for a display box: its decimal text in black, or, outside
// nLow..nHigh, marked as an unknown code is ("Unk " and the number, in magenta).
QString PrvgNmbrText(int32_t n, int32_t nLow, int32_t nHigh, uint32_t *pColr = nullptr);
// The caption of a prover mode; empty for a mode that has none (the caption stays as it was).
QString PrvgCptn(int16_t nMode);

// Lamps of the staging panels: unidirectional Ready, Sealed, Gate 1, Gate 2; bidirectional Ready,
// Sealed, Gate A, Gate B, return Sealed, return Ready and the three arrows; master meter Ready,
// Running, Complete.
struct PrvgLampRec {
    std::array<bool, 4> Udir{};
    std::array<bool, 6> Bdir{};
    std::array<QString, 3> Arrw{QStringLiteral(" "), QStringLiteral(" "), QStringLiteral(" ")};
    std::array<bool, 3> Mmtr{};
};
PrvgLampRec PrvgLampMake(int16_t nMode, const PrvgInstRec &inst);

// "Meter flow rate, Gross (m3/h)" for line meter m, or empty when m is not a meter of the type.
QString PrvgRateLabl(int16_t m);
// A meter of the module type: 1 .. the type's meter count.
bool PrvgMetrOk(int16_t m);

// Unit-system and density-unit rows, bounded: -1 when the module sent a code outside the table.
int PrvgMsysRow(int16_t n);
int PrvgDnsURow(int16_t n);
// The unit texts a raw row gives, empty outside the table.
QString PrvgTempUnit(int16_t nSyst);
QString PrvgPresUnit(int16_t nSyst);
QString PrvgMassUnit(int16_t nSyst);
QString PrvgWtrCUnit(int16_t nSyst);
QString PrvgLngtUnit(int16_t nSyst);
QString PrvgDensUnit(int16_t nDnsU);
QString PrvgDensPtrn(int16_t nDnsU);

// Runs completed and runs per prove as they index records, rows and columns: 0..8.
int PrvgRunsDone(const PrvgDataRec &d);
int PrvgRunsTotl(const PrvgDataRec &d);

// The proving time text: acceptance time, "<in progress>", "<rejected>" or "<unavailable>".
QString PrvgTstpText(const PrvgDataRec &d);

// A 32-bit float in its plain text.
QString PrvgFlot(float f);
// Format(x, pattern) with the locale's decimal symbol.
QString PrvgFmat(float f, const char *pPtrn);
// A pulse count: whole pulses at interpolation ratio 1, else 4 decimals in the average row and 3
// and a blank in a run row.
QString PulsFmat(int nRow, float fValu);
