/*
 * Turns unit, quantity, value class and product group codes into texts. Symbols and names both
 * come from UnitFind, which picks a row by quantity and code and, for the cubic-feet codes, by the
 * module type's firmware. The symbol functions then add a period or a pulse prefix. UnitTextOne
 * and UnitTextRfsh write the results into a meter's UnitCnfg, whose slots follow the numbering of
 * UnitIndx.
 */
#include "model/UnitUtil.h"

#include "model/MdlType.h"
#include "model/PjctData.h"

namespace {
// Firmware version of module type t; -1 for an index outside the table.
int32_t MdlTFirm(int16_t t)
{
    // The index must pass both the module type count and the size of the table itself before it is
    // used.
    return (t >= 0 && t < MdlTCnt && t < MdlTInfo.size()) ? MdlTInfo[t].FirmVrsn : -1;
}

struct UnitRow { const char *pSymb; const char *pName; };

// The unit code is the row index in this table and the two below, so the order of rows must not
// change. A new row also needs the ranges in UnitFind and UnitCodeMax raised.
const UnitRow aMass[14] = {
    {"g", "grams"}, {"10g", "decagrams"}, {"100g", "hectograms"}, {"kg", "kilograms"},
    {"10kg", "10 kilograms"}, {"100kg", "100 kilograms"}, {"1000kg", "tonnes"}, {"0.001lb", "0.001 pounds"},
    {"0.01lb", "0.01 pounds"}, {"0.1lb", "0.1 pounds"}, {"lb", "pounds"}, {"10lb", "10 pounds"},
    {"100lb", "100 pounds"}, {"1000lb", "1000 pounds"},
};

const UnitRow aEnrg[14] = {
    {"kJ", "kilojoules"}, {"10kJ", "10 kilojoules"}, {"100kJ", "100 kilojoules"}, {"MJ", "megajoules"},
    {"10MJ", "10 megajoules"}, {"100MJ", "100 megajoules"}, {"GJ", "gigajoules"}, {"BTU", "BTUs"},
    {"10BTU", "10 BTUs"}, {"100BTU", "100 BTUs"}, {"MBTU", "MBTUs"}, {"10MBTU", "10 MBTUs"},
    {"100MBTU", "100 MBTUs"}, {"MMBTU", "MMBTUs"},
};

// Volume codes 7..13 are the cubic-feet units, which firmware 2.01 moved up by a factor of 1000.
const UnitRow aVolm[28] = {
    {"L", "litres"}, {"10L", "decalitres"}, {"100L", "hectolitres"}, {"m3", "cubic metres"},
    {"10m3", "10 cu metres"}, {"100m3", "100 cu metres"}, {"1000m3", "1000 cu metres"},
    {"CF", "cubic feet"}, {"10CF", "10 cu feet"}, {"100CF", "100 cu feet"}, {"MCF", "1000 cu feet"},
    {"10MCF", "10000 cu feet"}, {"100MCF", "100000 cu feet"}, {"MMCF", "1000000 cu feet"},
    {"0.001USG", "0.001 US gallons"}, {"0.01USG", "0.01 US gallons"}, {"0.1USG", "0.1 US gallons"},
    {"USG", "US gallons"}, {"10USG", "10 US gallons"}, {"100USG", "100 US gallons"},
    {"1000USG", "1000 US gallons"}, {"0.001bbl", "0.001 barrels"}, {"0.01bbl", "0.01 barrels"},
    {"0.1bbl", "0.1 barrels"}, {"bbl", "barrels"}, {"10bbl", "10 barrels"}, {"100bbl", "100 barrels"},
    {"1000bbl", "1000 barrels"},
};
// Row 0 stands for volume code 7, so the index is the code minus 7.
const UnitRow aVolmOld[7] = {
    {"0.001CF", "0.001 cu feet"}, {"0.01CF", "0.01 cu feet"}, {"0.1CF", "0.1 cu feet"}, {"CF", "cubic feet"},
    {"10CF", "10 cu feet"}, {"100CF", "100 cu feet"}, {"MCF", "1000 cu feet"},
};

// Gives the table row for a unit, or nullptr when the quantity or code is unknown. The module type
// t matters only for volume codes 7 to 13, so other units resolve even with an invalid t.
const UnitRow *UnitFind(int16_t t, int16_t nCode, int16_t nQnty)
{
    switch (nQnty) {
    case 0: return (nCode >= 0 && nCode <= 13) ? &aMass[nCode] : nullptr;
    case 1: return (nCode >= 0 && nCode <= 13) ? &aEnrg[nCode] : nullptr;
    case 2:
        if (nCode < 0 || nCode > 27)
            return nullptr;
        // The same code means different units on either side of 0x201: code 10 is "CF" below it
        // and "MCF" from it on. With an unknown version no unit is given, rather than one that may
        // be a thousand times off.
        if (nCode >= 7 && nCode <= 13) {
            const int32_t v = MdlTFirm(t);
            if (v < 0)
                return nullptr;
            if (v < 0x201)
                return &aVolmOld[nCode - 7];
        }
        return &aVolm[nCode];
    default: return nullptr;
    }
}

QString UnitSymbOf(int16_t t, int16_t nCode, int16_t nQnty)
{
    const UnitRow *p = UnitFind(t, nCode, nQnty);
    return p ? QString::fromLatin1(p->pSymb) : QString();
}

// The name of one unit, as in "pulses per barrel". A name that begins with "1" is a multiple
// ("10 kilojoules") and stays plural.
QString UnitNameSngl(const QString &sName)
{
    if (sName.startsWith(QLatin1Char('1')))
        return sName;
    // Only the last letter goes, so "0.1 barrels" becomes "0.1 barrel".
    if (sName.endsWith(QLatin1Char('s')))
        return sName.chopped(1);
    // "cubic feet" becomes "cubic foot".
    if (sName.endsWith(QLatin1String("eet")))
        return sName.chopped(3) + QLatin1String("oot");
    return sName;
}

// Uses a code as an index into a short list of texts; a code outside the list gives an empty
// string. The order of texts at each call is therefore the code numbering.
QString Pick(int16_t n, std::initializer_list<const char *> aText)
{
    if (n < 0 || n >= int(aText.size()))
        return QString();
    return QString::fromLatin1(aText.begin()[n]);
}

// The product groups for which value class 4 is worded as clean oil instead of standard volume.
bool CvalClnOil(int16_t g) { return g == 4 || g == 6; }
} // namespace

QString QntyName(int16_t nQnty) { return Pick(nQnty, {"Mass", "Energy", "Volume"}); }
QString QntyNameGros(int16_t nQnty) { return Pick(nQnty, {"Mass", "Energy", "Gross volume"}); }
QString QntyLetr(int16_t nQnty) { return Pick(nQnty, {"M", "E", "V"}); }
QString UnitKindName(int16_t nKind) { return Pick(nKind, {"Flow Rate Period", "Flow Rate", "Accumulation"}); }
QString RatePerdName(int16_t nPerd) { return Pick(nPerd, {"second", "minute", "hour", "day"}); }
QString RatePerdAbbr(int16_t nPerd) { return Pick(nPerd, {"Sc", "Mn", "Hr", "Dy"}); }

QString UnitPerdText(const QString &sSymb, int16_t nPerd)
{
    const QString sPerd = RatePerdName(nPerd);
    // The period is shown by the first letter of its name, so "bbl" with period 2 gives "bbl/h".
    // The empty test must come first, as front() needs at least one character.
    return sPerd.isEmpty() ? sSymb : sSymb + QLatin1Char('/') + sPerd.front();
}

QString UnitSymbMass(int16_t t, int16_t nCode, int16_t nPerd) { return UnitPerdText(UnitSymbOf(t, nCode, 0), nPerd); }
QString UnitSymbEnrg(int16_t t, int16_t nCode, int16_t nPerd) { return UnitPerdText(UnitSymbOf(t, nCode, 1), nPerd); }
QString UnitSymbVolm(int16_t t, int16_t nCode, int16_t nPerd) { return UnitPerdText(UnitSymbOf(t, nCode, 2), nPerd); }

QString UnitSymb(int16_t t, int16_t nCode, int16_t nQnty, int16_t nPerd)
{
    switch (nQnty) {
    case 0: return UnitSymbMass(t, nCode, nPerd);
    case 1: return UnitSymbEnrg(t, nCode, nPerd);
    case 2: return UnitSymbVolm(t, nCode, nPerd);
    // An unknown quantity has no symbol, but a valid period still shows, as in "/h".
    default: return UnitPerdText(QString(), nPerd);
    }
}

QString UnitSymbKfac(int16_t t, int16_t nCode, int16_t nQnty, int16_t nDevc)
{
    const QString sSymb = UnitSymb(t, nCode, nQnty, UnitPerdNone);
    return nDevc == 1 ? QStringLiteral("pul/") + sSymb : sSymb;
}

QString UnitNameMass(int16_t t, int16_t nCode) { return UnitName(t, nCode, 0); }
QString UnitNameEnrg(int16_t t, int16_t nCode) { return UnitName(t, nCode, 1); }
QString UnitNameVolm(int16_t t, int16_t nCode) { return UnitName(t, nCode, 2); }

QString UnitName(int16_t t, int16_t nCode, int16_t nQnty)
{
    const UnitRow *p = UnitFind(t, nCode, nQnty);
    return p ? QString::fromLatin1(p->pName) : QString();
}

QString UnitNameKfac(int16_t t, int16_t nCode, int16_t nQnty, int16_t nDevc)
{
    const QString sName = UnitName(t, nCode, nQnty);
    // The singular applies only after "pulses per": volume code 24 gives "pulses per barrel" for
    // device 1 and "barrels" for the others.
    return nDevc == 1 ? QStringLiteral("pulses per ") + UnitNameSngl(sName) : sName;
}

// Device 1 gets the short form, such as "pul/bbl"; other devices get the full unit name, such as
// "barrels".
QString UnitTextKfac(int16_t t, int16_t nCode, int16_t nQnty, int16_t nDevc)
{
    return nDevc == 1 ? UnitSymbKfac(t, nCode, nQnty, nDevc) : UnitNameKfac(t, nCode, nQnty, nDevc);
}

int16_t UnitCodeMax(int16_t nQnty, int16_t nKind)
{
    // Kind 0 holds a period code, 0 to 3, whatever the quantity.
    if (nKind == 0)
        return 3;
    switch (nQnty) {
    case 0:
    case 1: return 13;
    case 2: return 27;
    default: return 0;
    }
}

// Slot 0 is left for the primary input's unit, and each quantity then takes three slots in the
// order period, rate, accumulation. The volume accumulation is 3 * 2 + 2 + 1 = 9, the last slot.
int16_t UnitIndx(int16_t nQnty, int16_t nKind) { return int16_t(3 * nQnty + nKind + 1); }

QString CvalAbbr(int16_t c, int16_t g)
{
    if (c == 4)
        return CvalClnOil(g) ? QStringLiteral("Grs cln oil") : QStringLiteral("Grs std");
    // Class 4 is answered above, as its text depends on the product group; the empty entry only
    // keeps water at index 5.
    return Pick(c, {"Mass", "Energy", "Net", "Gross", "", "Water"});
}

QString CvalName(int16_t c, int16_t g)
{
    if (c == 4)
        return CvalClnOil(g) ? QStringLiteral("Gross clean oil") : QStringLiteral("Gross standard");
    return Pick(c, {"Mass", "Energy", "Net", "Gross", "", "Water"});
}

QString CvalNameLong(int16_t c, int16_t g)
{
    if (c == 4)
        return CvalName(c, g) + QStringLiteral(" volume");
    return Pick(c, {"Mass", "Energy", "Net volume", "Gross volume", "", "Water volume"});
}

int16_t CvalQnty(int16_t c)
{
    // The four classes 2 to 5 are all volumes. An unknown class falls to 0, the same as mass, so
    // this result cannot tell whether a class is valid.
    return (c >= 2 && c <= 5) ? 2 : c == 1 ? 1 : 0;
}

int16_t CvalUnitBase(int16_t c)
{
    // The slot of the class's period code, with its rate and accumulation in the next two. Gross,
    // class 3, is a volume and gives 3 * 2 + 1 = 7. An unknown class gives 0, which is no period
    // slot.
    return (c >= 0 && c <= 5) ? int16_t(3 * CvalQnty(c) + 1) : 0;
}

bool CvalApplies(int16_t c, int16_t g)
{
    // Bit c of the mask stands for value class c. 15 allows classes 0 to 3, 13 leaves out energy,
    // and 61 allows mass, net, gross, class 4 and water. An unknown group keeps the mask at 0, so
    // nothing applies.
    int nMask = 0;
    if (g == 0)
        nMask = 15;
    else if (g == 1)
        nMask = 13;
    else if (g >= 2 && g <= 8)
        nMask = 61;
    // The range test must stay ahead of the shift, since shifting by a negative count is
    // undefined.
    return c >= 0 && c <= 5 && ((nMask >> c) & 1);
}

bool CvalApplies(int16_t c, const MetrClss &clss) { return CvalApplies(c, clss.PrdGrup); }

// Only groups 2 and 4 have wording that depends on the firmware version, changing at 0x205.
QString PrdGName(int16_t g, int32_t v)
{
    switch (g) {
    case 0: return QStringLiteral("Gas");
    case 1: return QStringLiteral("Ethanes");
    case 2: return v >= 0x205 ? QStringLiteral("Crude oils, JP4") : QStringLiteral("Crude, NGL, LPG, JP4");
    case 3: return QStringLiteral("Refined products (xJP4)");
    case 4: return v >= 0x205 ? QStringLiteral("Oil-wtr emulsions (Crd)") : QStringLiteral("Oil-water emulsion");
    case 5: return QStringLiteral("NGLs, LPGs");
    case 6: return QStringLiteral("Oil-wtr emulsions (NGL)");
    case 7: return QStringLiteral("Lubricating oils");
    case 8: return QStringLiteral("Special applications");
    default: return QString();
    }
}

void UnitTextOne(UnitCnfg &unit, int16_t t, int16_t nQnty, int16_t nKind, int16_t nPerd)
{
    const int16_t i = UnitIndx(nQnty, nKind);
    if (i < 0 || i > 9)
        return;
    // The period is used as passed and not read from the unit's own period slot, so an
    // accumulation stays without one only if the caller gives UnitPerdNone.
    unit.UnitText[i] = UnitSymb(t, unit.UnitCode[i], nQnty, nPerd);
}

// Rebuilds all unit texts from the codes. It has to run again after a change of codes, primary
// quantity or period, device or module type, because the texts are stored copies.
void UnitTextRfsh(UnitCnfg &unit, int16_t t, int16_t nDevc)
{
    // Slots 1, 4 and 7 hold period codes and are not filled again below, so their texts stay
    // empty.
    for (int i = 0; i < 10; ++i)
        unit.UnitText[i].clear();
    unit.UnitText[0] = UnitSymbKfac(t, unit.UnitCode[0], unit.PrmQnty, nDevc);
    // Slot 10 has no code of its own: it shows the primary unit from code 0 once more, this time
    // as a rate over the primary period.
    unit.UnitText[10] = UnitSymb(t, unit.UnitCode[0], unit.PrmQnty, unit.PrmPerd);
    for (int16_t q = 0; q < 3; ++q) {
        // A rate takes its period from the slot just before it; for volume, slot 8 reads its
        // period from slot 7.
        unit.UnitText[2 + 3 * q] = UnitSymb(t, unit.UnitCode[2 + 3 * q], q, unit.UnitCode[1 + 3 * q]);
        unit.UnitText[3 + 3 * q] = UnitSymb(t, unit.UnitCode[3 + 3 * q], q, UnitPerdNone);
    }
}
