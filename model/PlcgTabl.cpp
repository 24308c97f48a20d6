/*
 * Answers index lookups for PLC address blocks, prover types and prove variation limits, and
 * checks the addresses and tag prefix of the blocks. Most names come through one bounds-checked
 * picker; a limit's bound, default and unit come from first sorting its type into a group, then,
 * where the group needs it, reading the measurement-system or density table. Site and meter block
 * sizes read the firmware version in MdlTCurr at each call, so a size kept across a change of
 * module type or firmware may no longer hold.
 */
#include "model/PlcgTabl.h"

#include "model/MdlType.h"
#include "model/MsysInfo.h"

#include <cstdlib>

namespace {
QString Pick(int16_t n, std::initializer_list<const char *> aText)
{
    // An index outside the list gives an empty text, so the name functions can take an unchecked
    // number.
    if (n < 0 || n >= int(aText.size()))
        return QString();
    return QString::fromLatin1(aText.begin()[n]);
}

bool MsysOk(int16_t u) { return u >= 0 && u <= 1; }
bool DnsUOk(int16_t d) { return d >= 0 && d <= 2; }

constexpr int VlmtTypeCount = 23;

struct VlmtRow { const char *pKywd; const char *pName; };
// The row position is the type number. VlmtKindOf tests the same positions as ranges, so a row
// inserted or moved here needs those ranges changed with it.
const VlmtRow aVlmt[VlmtTypeCount] = {
    {"MTMP", "Meter temperature"},
    {"VTPI", "Prover inlet temperature"},
    {"VTPO", "Prover outlet temperature"},
    {"VTIO", "Prover inlet-outlet temperature"},
    {"VTMP", "Prover temperature"},
    {"TEMP", "Prover-meter temperature"},
    {"VTPB", "Switch bar temperature"},
    {"MPRS", "Meter pressure"},
    {"VPSI", "Prover inlet pressure"},
    {"VPSO", "Prover outlet pressure"},
    {"VPIO", "Prover inlet-outlet pressure"},
    {"VPRS", "Prover pressure"},
    {"PRES", "Prover-meter pressure"},
    {"MDNS", "Meter density"},
    {"VDNS", "Prover density"},
    {"DENS", "Prover-meter density"},
    {"WTRC", "Water content"},
    {"MFRT", "Meter flow rate"},
    {"VFRT", "Prover flow rate"},
    {"PLSR", "Pulses over runs"},
    {"PLSP", "Pulses over passes"},
    {"RPTB", "Repeatability"},
    {"CHGF", "Change in factor"},
};

// The groups of variation-limit types that share a bound and a unit.
enum class VlmtKind { None, Temp, Pres, Dens, Wtr, MetrFlow, PrvrFlow, Puls, Frac };

VlmtKind VlmtKindOf(int16_t t)
{
    if (t >= 0 && t <= 6)
        return VlmtKind::Temp;
    if (t >= 7 && t <= 12)
        return VlmtKind::Pres;
    if (t >= 13 && t <= 15)
        return VlmtKind::Dens;
    switch (t) {
    case 16: return VlmtKind::Wtr;
    case 17: return VlmtKind::MetrFlow;
    case 18: return VlmtKind::PrvrFlow;
    case 19:
    case 20: return VlmtKind::Puls;
    case 21:
    case 22: return VlmtKind::Frac;
    default: return VlmtKind::None;
    }
}
} // namespace

int32_t PlcA4xFromOfst(int32_t nOfst)
{
    // Zero is kept apart because adding the base would turn "none" into 400000, which PlcgAddrVald
    // rejects.
    return nOfst == 0 ? 0 : nOfst + 400000;
}

int32_t PlcAOfstFrom4x(int32_t nAddr)
{
    // The upper limit keeps the offset within 16 bits: 400123 gives 123 and 465535 gives 65535.
    // Whatever lies outside the range becomes 0, the same as not mapped.
    return (nAddr >= 400001 && nAddr <= 465535) ? nAddr - 400000 : 0;
}

QString PlcASiteName(int16_t j)
{
    return Pick(j, {"Supervisory output from PLC to QMX", "Supervisory input to PLC from QMX", "Wallclock",
                    "Modbus gateway", "Modbus pass-thru", "Modbus master", "Quantum time-of-day clock"});
}

int16_t PlcASiteSize(int16_t j)
{
    switch (j) {
    case 0: return 52;
    case 1: return 50;
    case 2: return 6;
    case 3: return 129;
    case 4:
    case 5: return 130;
    // Below 0x207 the size is negative, yet the address checks take its absolute value, so the
    // block still occupies eight words there.
    case 6: return MdlTCurr.FirmVrsn >= 0x207 ? 8 : -8;
    default: return 0;
    }
}

QString PlcAMetrName(int16_t j)
{
    return Pick(j, {"Process input from PLC to QMX", "Calculations to PLC from QMX", "Archive fetch to PLC from QMX",
                    "Analysis config to PLC from QMX", "32-bit analysis from PLC to QMX"});
}

int16_t PlcAMetrSize(int16_t j)
{
    // Below 0x206 both analysis blocks get size 0, which makes BlokOvlp ignore them even if they
    // still carry an address.
    const bool bAnlz = MdlTCurr.FirmVrsn >= 0x206;
    switch (j) {
    case 0: return 56;
    case 1: return 38;
    case 2: return 42;
    case 3: return bAnlz ? 8 : 0;
    case 4: return bAnlz ? 50 : 0;
    default: return 0;
    }
}

QString PlcAPrvrName(int16_t j)
{
    return Pick(j, {"Commands and input from PLC to QMX", "Status and config to PLC from QMX"});
}

int16_t PlcAPrvrSize(int16_t j)
{
    return j == 0 ? 64 : j == 1 ? 42 : 0;
}

QString PrvrTypeKywd(int16_t t) { return Pick(t, {"NONE", "UNIDIR", "BIDIR", "SHORT", "METER"}); }

QString PrvrTypeName(int16_t t)
{
    return Pick(t, {"[none]", "Unidirectional pipe, or tank", "Bidirectional pipe", "Compact (short, small-volume)",
                    "Master meter"});
}

QString PrvrTypeShrt(int16_t t)
{
    return Pick(t, {"[none]", "Unidirectional", "Bidirectional", "Compact", "Master meter"});
}

int16_t PrvrTypePrs(const QString &sText)
{
    const QString sUppr = sText.toUpper();
    // The limit must follow the keyword list: past its end PrvrTypeKywd returns an empty text,
    // which an empty input would match instead of giving -1.
    for (int16_t t = 0; t <= 4; ++t)
        if (sUppr == PrvrTypeKywd(t))
            return t;
    return -1;
}

QString PrvrFmatName(int16_t f)
{
    return Pick(f, {"[none]", "32-bit integer", "Split double", "Floating point"});
}

QString VlmtKywd(int16_t t)
{
    return (t >= 0 && t < VlmtTypeCount) ? QString::fromLatin1(aVlmt[t].pKywd) : QString();
}

QString VlmtName(int16_t t)
{
    return (t >= 0 && t < VlmtTypeCount) ? QString::fromLatin1(aVlmt[t].pName) : QString();
}

// A unit system or density unit outside its table gives 0, the bound of no limit type.
float VlmtMax(int16_t t, int16_t u, int16_t d)
{
    // Only temperature and pressure use u here and only density uses d, each checked before its
    // table is indexed. Type 8, for example, is a pressure and takes PresFlotMax of row u, while
    // type 21 gives 1 whatever the units.
    switch (VlmtKindOf(t)) {
    case VlmtKind::Temp: return MsysOk(u) ? MsysInfo[u].TempFlotMax : 0.0f;
    case VlmtKind::Pres: return MsysOk(u) ? MsysInfo[u].PresFlotMax : 0.0f;
    case VlmtKind::Dens: return DnsUOk(d) ? DnsUInfo[d].Max : 0.0f;
    case VlmtKind::Wtr:
    case VlmtKind::Puls: return 100.0f;
    case VlmtKind::MetrFlow:
    case VlmtKind::PrvrFlow: return 1e12f;
    case VlmtKind::Frac: return 1.0f;
    case VlmtKind::None: break;
    }
    return 0.0f;
}

float VlmtDflt(int16_t t, int16_t, int16_t)
{
    // Only types 21 and 22 start above zero, at 0.0005 as a fraction, that is 0.05 percent.
    return VlmtKindOf(t) == VlmtKind::Frac ? 0.0005f : 0.0f;
}

QString VlmtUnit(int16_t t, int16_t u, int16_t d)
{
    switch (VlmtKindOf(t)) {
    case VlmtKind::Temp: return MsysOk(u) ? MsysInfo[u].TempUnit : QString();
    case VlmtKind::Pres: return MsysOk(u) ? MsysInfo[u].PrsUnit : QString();
    case VlmtKind::Dens: return DnsUOk(d) ? DnsUInfo[d].Unit : QString();
    case VlmtKind::Wtr: return MsysOk(u) ? MsysInfo[u].WtrCUnit : QString();
    case VlmtKind::MetrFlow: return QStringLiteral("meter units");
    case VlmtKind::PrvrFlow: return QStringLiteral("Mmeter units");
    case VlmtKind::Puls: return QStringLiteral("%");
    case VlmtKind::Frac: return QStringLiteral("fraction");
    case VlmtKind::None: break;
    }
    return QString();
}

int32_t PlcgAddrMax(int32_t nSize)
{
    // A block of 52 words may start at 465485 at the latest, since 465485 + 51 = 465536. A size of
    // -8 is treated as 8 and gives 465529.
    return 465537 - std::abs(nSize);
}

bool PlcgAddrVald(int32_t nAddr, int32_t nSize)
{
    return nAddr == 0 || (nAddr >= 400001 && nAddr <= PlcgAddrMax(nSize));
}

bool BlokOvlp(const PlcgBlok &a, const PlcgBlok &b)
{
    if (a.Addr == 0 || b.Addr == 0 || a.Size == 0 || b.Size == 0)
        return false;
    // The 64-bit starts keep the sums below from overflowing when an unchecked address is near the
    // int32_t limit.
    const int64_t aLo = a.Addr, bLo = b.Addr;
    // Each end is exclusive: 52 words from 400001 end before 400053, so a block starting there is
    // clear and one starting at 400052 overlaps.
    return bLo < aLo + std::abs(a.Size) && aLo < bLo + std::abs(b.Size);
}

bool PlcgPfixVald(const QString &sPfix)
{
    if (sPfix.size() > PlcgPfixLen)
        return false;
    for (qsizetype i = 0; i < sPfix.size(); ++i) {
        const char16_t c = sPfix[i].unicode();
        const bool bLetr = (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
        const bool bDigt = c >= u'0' && c <= u'9';
        // A digit passes only after the first character, so "A1b" is accepted and "1AB" is not. An
        // empty prefix never enters the loop and is valid.
        if (!bLetr && !(i > 0 && bDigt))
            return false;
    }
    return true;
}
