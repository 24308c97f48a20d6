#pragma once
// PLC image address blocks of the site, a meter and the prover; prover types and input formats;
// the prove variation-limit types.
#include <QString>
#include <array>
#include <cstdint>

// What a window hands to the PLC address-block editor (frmPlcG) and reads back from it.
struct PlcgBlok {
    QString Name;
    int32_t Addr = 0;  // 0 not mapped, else 400001 .. 465537 - size
    int32_t Size = 0;  // words; negative stands for its absolute value, 0 leaves the block out
};
inline constexpr int PlcgBlokMax = 8;
inline constexpr int PlcgPfixLen = 3;
struct PlcgParmRec {
    bool OkRslt = false;   // set when the editor closed by OK
    QString RtrnCptn;      // caption of the calling window, for the button notes
    QString WndwCptn;      // the editor's caption
    int16_t BlokCnt = 0;
    std::array<PlcgBlok, PlcgBlokMax> Blok{};
    bool PfixShow = false; // the tag-prefix row is shown
    QString TagPfix;
};
inline PlcgParmRec PlcgParm;

// Highest start address of a block of nSize words (its last word is then 465536).
int32_t PlcgAddrMax(int32_t nSize);
bool PlcgAddrVald(int32_t nAddr, int32_t nSize);
// Two mapped blocks share at least one register; blocks that only touch do not.
bool BlokOvlp(const PlcgBlok &a, const PlcgBlok &b);
// The prefix goes into PLC tag file names: empty, or up to three ASCII letters and digits starting
// with a letter (blanks around it already removed).
bool PlcgPfixVald(const QString &sPfix);

// The module stores a PLC image address as its offset above 400000; 0 means none.
int32_t PlcA4xFromOfst(int32_t nOfst);
int32_t PlcAOfstFrom4x(int32_t nAddr);

// Block sizes in words follow the current firmware version. A negative size is a block the project
// file keeps but the module does not exchange; 0 a block that does not exist.
QString PlcASiteName(int16_t j);
int16_t PlcASiteSize(int16_t j);
QString PlcAMetrName(int16_t j);
int16_t PlcAMetrSize(int16_t j);
QString PlcAPrvrName(int16_t j);
int16_t PlcAPrvrSize(int16_t j);

// Prover types 0..4 and the formats 0..3 of its pulse inputs.
QString PrvrTypeKywd(int16_t t);
QString PrvrTypeName(int16_t t);
QString PrvrTypeShrt(int16_t t);
// The type whose keyword the text is, in any case; -1 for none.
int16_t PrvrTypePrs(const QString &sText);
QString PrvrFmatName(int16_t f);

// Variation-limit types 0..22. u indexes the measurement systems (0 SI, 1 US), d the density units.
QString VlmtKywd(int16_t t);
QString VlmtName(int16_t t);
float VlmtMax(int16_t t, int16_t u, int16_t d);
float VlmtDflt(int16_t t, int16_t u = 0, int16_t d = 0);
QString VlmtUnit(int16_t t, int16_t u, int16_t d);
