#pragma once
// Units of measure and value classes: turns the module's unit, period, quantity, class and product
// group codes into their texts. Quantities: 0 mass, 1 energy, 2 volume. Unit kinds: 0 flow-rate
// period, 1 flow rate, 2 accumulation. Periods: 0 second, 1 minute, 2 hour, 3 day, any other none.
// Value classes: 0 mass, 1 energy, 2 net, 3 gross, 4 gross standard (or clean oil), 5 water.
// Codes outside a table give an empty text or 0.
#include <QString>
#include <cstdint>

struct UnitCnfg;
struct MetrClss;

// A period code that names no period: the symbol stands alone.
inline constexpr int16_t UnitPerdNone = -1;

QString QntyName(int16_t nQnty);
QString QntyNameGros(int16_t nQnty);
QString QntyLetr(int16_t nQnty);
QString UnitKindName(int16_t nKind);
QString RatePerdName(int16_t nPerd);
QString RatePerdAbbr(int16_t nPerd);
QString UnitPerdText(const QString &sSymb, int16_t nPerd);

// t is a module type index; its firmware version decides the cubic-feet units (volume codes 7..13).
QString UnitSymbMass(int16_t t, int16_t nCode, int16_t nPerd);
QString UnitSymbEnrg(int16_t t, int16_t nCode, int16_t nPerd);
QString UnitSymbVolm(int16_t t, int16_t nCode, int16_t nPerd);
QString UnitSymb(int16_t t, int16_t nCode, int16_t nQnty, int16_t nPerd);
// nDevc 1 is a linear (pulse-input) meter.
QString UnitSymbKfac(int16_t t, int16_t nCode, int16_t nQnty, int16_t nDevc);
QString UnitNameMass(int16_t t, int16_t nCode);
QString UnitNameEnrg(int16_t t, int16_t nCode);
QString UnitNameVolm(int16_t t, int16_t nCode);
QString UnitName(int16_t t, int16_t nCode, int16_t nQnty);
QString UnitNameKfac(int16_t t, int16_t nCode, int16_t nQnty, int16_t nDevc);
QString UnitTextKfac(int16_t t, int16_t nCode, int16_t nQnty, int16_t nDevc);
int16_t UnitCodeMax(int16_t nQnty, int16_t nKind);
// Slot of a quantity's unit code of a kind among a meter's ten unit codes.
int16_t UnitIndx(int16_t nQnty, int16_t nKind);

// g is the meter's product group.
QString CvalAbbr(int16_t c, int16_t g);
QString CvalName(int16_t c, int16_t g);
QString CvalNameLong(int16_t c, int16_t g);
int16_t CvalQnty(int16_t c);
int16_t CvalUnitBase(int16_t c);
bool CvalApplies(int16_t c, int16_t g);
bool CvalApplies(int16_t c, const MetrClss &clss);

// v is a firmware version code.
QString PrdGName(int16_t g, int32_t v);

void UnitTextOne(UnitCnfg &unit, int16_t t, int16_t nQnty, int16_t nKind, int16_t nPerd);
void UnitTextRfsh(UnitCnfg &unit, int16_t t, int16_t nDevc);
