#pragma once
// The platforms the module sits on and the module types the program knows, with the properties
// of the project's current module type.
#include <QList>
#include <QString>
#include <array>
#include <cstdint>
#include <functional>

// One platform row. Rows 0..5; row 0 is the platform of module type 0 (empty code).
struct PtfmInfoRec {
    QString Name;          // module-model name: caption of the platform's New / Change Module Type submenu
    int16_t PtfmBit = 0;   // 1, 2, 4 ... 32: matched against a dictionary entry's platform mask
    QString PtfmCode;      // the code ProcType.dat names the platform by ("1756")
    int16_t I420Code = 0;  // raw-input format code the module expects for a "4 - 20 ma" input
    bool Sg16 = false;     // scaled-integer process inputs are signed 16-bit values
    int32_t PtWM = 0;      // largest pass-through window, in registers
    QString PtWT;          // the same as text
    bool PlcI = false;     // PLC image addresses are configurable
    bool AnBp = false;     // site option bit 13 (analyses packed over the backplane) may be set
    bool PlcT = false;     // Make PLC Tags is offered
    int16_t TypeCnt = 0;   // number of module types of this platform
    QList<int16_t> TypeList; // their rows in MdlTInfo, in file order
};
inline constexpr int PtfmCnt = 6;
inline std::array<PtfmInfoRec, PtfmCnt> PtfmInfo;
// Menu slots per platform; a platform with more types shows only the first ones in the menus.
inline constexpr int PtfmTypeMenuMax = 20;

// One module type, in the order the records of ProcType.dat were accepted. Row 0 stands for no
// particular module.
struct MdlTInfoRec {
    QString Name;          // menu text
    int16_t Code1 = 0;     // first product code, as the module reports it
    int16_t Code2 = 0;     // second product code
    int32_t FirmVrsn = 0;  // major * 256 + minor
    int16_t Mtrs = 0;      // meters, 1..16
    int16_t Strs = 0;      // streams per meter, 1..4
    QString PtfmCode;      // as in the file
    QString Desc;          // main window caption, project file
    QString Mnam;          // the module's name in reports and messages
    int16_t PtfmIndx = 0;  // row of PtfmInfo
    int16_t ListPosn = 0;  // 0-based position in its platform's type list
    QString VrsnText;      // "2.05"
    bool Mult = false;     // several streams per meter
    int32_t Iopt = 0;      // site option bits the user may edit
    int16_t SlvAddr = 244; // primary slave address of a new project
    float DiamScal = 1.0f; // 1.0 below 2.01, else 0.25
    float BetaMin = 0.1f;  // 0.1 * DiamScal
    float BetaMax = 0.75f; // 1 - 0.25 * DiamScal
    float DfPrMaxSi = 250.0f;  // kPa
    float DfPrMaxUs = 1000.0f; // inches of water
    QString DfPrMaxSiText;
    QString DfPrMaxUsText;
};
inline QList<MdlTInfoRec> MdlTInfo;
inline int16_t MdlTCnt = 0; // rows in MdlTInfo

// The project's current module type; written only by MdlTSlct.
struct MdlTCurrRec {
    int16_t MdlTIndx = 0;  // row of MdlTInfo
    int16_t Code1 = 0;
    int16_t Code2 = 0;
    int32_t FirmVrsn = 0x0207;
    int16_t Mtrs = 16;
    int16_t Strs = 4;
    QString PtfmCode;
    int16_t PtfmIndx = 0;
    int16_t ListPosn = 0;
    QString Desc;
    QString Mnam;
    QString VrsnText;
    bool Mult = true;
    // From the platform row.
    int16_t I420Code = 0;
    bool Sg16 = true;
    int32_t PtWM = 125;
    QString PtWT = QStringLiteral("125");
    bool PlcI = false;
    bool AnBp = false;
    bool PlcT = false;
    // From the module type again.
    int32_t Iopt = 0x303F;
    int16_t SlvAddr = 244;
    float DiamScal = 0.25f;
    float BetaMin = 0.025f;
    float BetaMax = 0.9375f;
};
inline MdlTCurrRec MdlTCurr;
// The project's firmware version code, read everywhere by this name.
inline int32_t &FirmVrsn = MdlTCurr.FirmVrsn;

// The highest firmware version the program can configure.
inline constexpr int32_t MdlTVrsnMax = 0x0207;

// Fills the six platform rows with empty type lists.
void PtfmInit();
// Loads the module types from the file at sPath. False when the file cannot be opened or read, or
// fewer than two records were accepted; the caller then reports the broken installation.
bool MdlTLoad(const QString &sPath);
// Delimited fields as the data files hold them: separated by commas or line ends (a line that
// ends in a comma ends with an empty field; blank lines hold none), blanks around a field dropped;
// a field in double quotes may hold commas, line ends and doubled quotes.
class DatFldRdr {
public:
    explicit DatFldRdr(const QString &sText) : m_s(sText) {}
    // False when no field is left, or the last one was cut by the end of the text.
    bool Next(QString &sFld);
    // No field is left (only blanks and line ends remain, and no comma promised one).
    bool AtEnd();

private:
    QString m_s;
    qsizetype m_n = 0;
    bool m_bAfterComma = false;
};
// Reads one record of nine fields and appends it to the module types when accepted. False when the
// text ended before the record was whole.
bool MdlTLine(DatFldRdr &r);
// Row of the first module type from row 1 on with both codes and, unless nVrsn is negative, that
// firmware version; 0 when none.
int16_t MdlTFind(int16_t nCode1, int16_t nCode2, int32_t nVrsn);
// Makes row t current, sets the DP limits of both measurement systems and tells ApplNtfy()->MdlTSlctd
// (the main window binds its type-dependent windows and menus on it). A row outside the table
// changes nothing and answers false.
bool MdlTSlct(int16_t t);
