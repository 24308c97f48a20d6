#pragma once
// PLC image address blocks of the site, a meter and the prover; prover types and input formats;
// the prove variation-limit types.
#include <QString>
#include <cstdint>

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
