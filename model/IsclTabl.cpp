/*
 * Looks up names and limits for process inputs and densitometers, and sets, unpacks, packs and
 * checks the analysis slot block of a meter. The input functions find a row's scaling record in
 * the prover's or a meter's configuration and test its values. The slot functions work on arrays
 * the caller owns and take their stream count from the current module type, so that type must be
 * settled before they are called. The densitometer functions are plain lookups by type and
 * parameter number.
 */
#include "model/IsclTabl.h"

#include "model/MdlType.h"
#include "model/PjctData.h"

QString IsclFmatName(int16_t nFmat)
{
    switch (nFmat) {
    case 0: return QStringLiteral("Scaled integer");
    case 1: return QStringLiteral("4 - 20 ma");
    case -1: return QStringLiteral("Floating point");
    default: return QStringLiteral("*Unknown*");
    }
}

QString IsclRcrdFmat(const IsclRec &rec)
{
    return IsclFmatName(rec.RawFmat);
}

// The meter number m counts from 1 and is ignored when IsclOwnr is set, so a prover row resolves
// whatever m is. The pointer leads into the live configuration: a write through it changes the
// project's record.
IsclRec *IsclOwnrRec(const IsclItemRec &item, int16_t m)
{
    if (IsclOwnr)
        return item.Indx >= 0 && item.Indx < PrvrIsclCount ? &PrvrCnfg.Iscl[item.Indx] : nullptr;
    if (m < 1 || m > MetrMax || item.Indx < 0 || item.Indx >= MetrIsclCount)
        return nullptr;
    return &MetrCnfg[m - 1].Iscl[item.Indx];
}

bool ChkIscl(const IsclItemRec &item, const IsclRec &rec)
{
    const bool bSclI = rec.RawFmat == 0 && MdlTCurr.Sg16;
    // Floating-point and 4 to 20 mA records skip both bound tests.
    if (bSclI && item.SclIHi != 0 && rec.FullScal > item.SclIHi)
        return true;
    if (bSclI && item.SclILo != 0 && rec.ZeroScal < item.SclILo)
        return true;
    // Tested for every format, with both ends allowed: for a range of 0 to 100 a default of 100
    // passes and 101 does not.
    return rec.Dflt < rec.ZeroScal || rec.Dflt > rec.FullScal;
}

namespace {
// Clamped to 0..4 because the callers use the count to index arrays of four.
int16_t ZpSaStrmCnt()
{
    const int16_t n = MdlTCurr.Strs;
    return n < 0 ? 0 : n > 4 ? 4 : n;
}
} // namespace

// Sets one slot and the stream of the same number. Slots must be set in ascending order, since
// each one from 2 up looks at the precision of the slot before. With three streams and nothing
// high, the precisions become 1, 1, 1, 0 and the stream slots 1, 2, 3, 0.
void ZpSaDflt(ZpSaPrcs SlotPrcs, ZpSaSlot StrmSlot, int16_t s)
{
    if (s < 1 || s > 4)
        return;
    if (s > ZpSaStrmCnt()) {
        SlotPrcs[s - 1] = 0;
        StrmSlot[s - 1] = 0;
    } else if (s == 1) {
        SlotPrcs[0] = 1;
        StrmSlot[0] = 1;
    } else if (SlotPrcs[s - 2] & 2) {
        // The slot before is high precision: this slot is its extension.
        SlotPrcs[s - 1] = 0;
        // The stream shares the high-precision slot: with slot 1 at 2, stream 2 gets slot 1.
        StrmSlot[s - 1] = int16_t(s - 1);
    } else {
        SlotPrcs[s - 1] = 1;
        StrmSlot[s - 1] = s;
    }
}

// The low byte holds four two-bit precisions, the next byte four two-bit slot numbers less one,
// with slot or stream 1 lowest. For four streams 0xE455 gives precisions 1, 1, 1, 1 and stream
// slots 1, 2, 3, 4. Without bUnpk the word has no effect.
void ZpSaUnpk(ZpSaPrcs SlotPrcs, ZpSaSlot StrmSlot, int32_t nWord, bool bUnpk)
{
    for (int i = 0; i < 4; ++i)
        SlotPrcs[i] = StrmSlot[i] = 0;
    unsigned nLo = unsigned(nWord) & 0xFF;
    unsigned nHi = (unsigned(nWord) >> 8) & 0xFF;
    const int16_t n = ZpSaStrmCnt();
    for (int16_t i = 1; i <= n; ++i) {
        if (bUnpk) {
            SlotPrcs[i - 1] = int16_t(nLo & 3);
            StrmSlot[i - 1] = int16_t((nHi & 3) + 1);
        } else {
            ZpSaDflt(SlotPrcs, StrmSlot, i);
        }
        nLo >>= 2;
        nHi >>= 2;
    }
}

int32_t ZpSaPack(std::span<const int16_t, 4> SlotPrcs, std::span<const int16_t, 4> StrmSlot)
{
    // Each field keeps to its own two bits, so an unchecked block cannot spill into its neighbours.
    int32_t nWord = 0;
    // Fields above the stream count stay 0 in the word, and ZpSaUnpk ignores them when it reads it
    // back.
    const int16_t n = ZpSaStrmCnt();
    for (int i = 1; i <= n; ++i) {
        nWord |= (SlotPrcs[i - 1] & 3) << (2 * (i - 1));
        nWord |= ((StrmSlot[i - 1] - 1) & 3) << (8 + 2 * (i - 1));
    }
    return nWord;
}

// Streams are checked before slots, so a stream fault is reported first. nStrm or nSlot is the
// faulty number from 1, and the other stays 0.
QString ZpSaChek(std::span<const int16_t, 4> SlotPrcs, std::span<const int16_t, 4> StrmSlot,
                 int16_t &nStrm, int16_t &nSlot, bool &bHigh)
{
    nStrm = 0;
    nSlot = 0;
    bHigh = false;
    const int16_t n = ZpSaStrmCnt();

    for (int16_t i = 1; i <= 4; ++i) {
        const int16_t k = StrmSlot[i - 1];
        if (i > n) {
            if (k != 0) {
                nStrm = i;
                return QStringLiteral("Cannot specify unsupported streams");
            }
        } else if (k < 1 || k > 4 || SlotPrcs[k - 1] == 0) {
            nStrm = i;
            return QStringLiteral("Cannot assign extension slot or unsupported slot");
        }
    }

    // Carries a high-precision slot over to the next one, which must then be 0. Precisions 2, 0,
    // 1, 1 pass with four streams, while 2, 1, 1, 1 fail at slot 2.
    bool bPrevHigh = false;
    for (int16_t i = 1; i <= 4; ++i) {
        const int16_t p = SlotPrcs[i - 1];
        if (i > n) {
            if (p != 0) {
                nSlot = i;
                bHigh = (p & 2) != 0;
                return QStringLiteral("Cannot specify unsupported analysis slots");
            }
        } else if (bPrevHigh) {
            if (p != 0) {
                nSlot = i;
                bHigh = (p & 2) != 0;
                return QStringLiteral("Cannot specify precision of extension slot");
            }
            bPrevHigh = false;
        } else if (p & 2) {
            if (p & 1) {
                nSlot = i;
                return QStringLiteral("Invalid precision specification");
            }
            bPrevHigh = true;
        } else if (p == 0) {
            nSlot = i;
            return QStringLiteral("Must specify precision of non-extension slot");
        }
        // A high slot 4 has no slot after it to extend into. This can only be reached with four
        // streams.
        if (i == 4 && i <= n && (p & 2)) {
            nSlot = 4;
            bHigh = true;
            return QStringLiteral("Last possible slot cannot be high-precision");
        }
    }
    return QString();
}

QString DmtrTypeName(int16_t nType)
{
    switch (nType) {
    case 0: return QStringLiteral("[none]");
    case 1: return QStringLiteral("Solartron 78xx");
    case 2: return QStringLiteral("Solartron 1762");
    case 3: return QStringLiteral("UGC");
    default: return QString();
    }
}

QString DmtrParmName(int16_t nType, int16_t p)
{
    // Parameter 0 has the same label for every type except 0, so it is answered before the type's
    // range is checked.
    if (nType == 0 || p < 0)
        return QString();
    if (p == 0)
        return QStringLiteral("Calibration temperature (°C)");
    // Parameters 1..10 of types 1..3; a blank entry is a parameter the type does not use.
    static const char16_t *const aName[3][10] = {
        {u"Calibration pressure (bar(a))", u"K0 (kg/m³)", u"K1 (kg/m³/µs)", u"K2 (kg/m³/µs²)", u"K18 (/°C)",
         u"K19 (kg/m³/°C)", u"K20a (/bar)", u"K20b (/bar²)", u"K21a (kg/m³/bar)", u"K21b (kg/m³/bar²)"},
        {u"Calibration pressure (bar(a))", u"K0 (g/cc)", u"K1 (g/cc/µs)", u"K2 (g/cc/µs²)", u"PF1", u"PF2", u"TCF",
         u"", u"", u""},
        {u"Calibration pressure (psia)", u"K0 (g/cc)", u"K1 (g/cc/µs)", u"K2 (g/cc/µs²)", u"Kt1 (g/cc/°C)",
         u"Kt2 (/°C)", u"Kt3 (/°C/(g/cc))", u"Kp1 (g/cc/psi)", u"Kp2 (/psi)", u"Kp3 (/psi/(g/cc))"},
    };
    if (nType < 1 || nType > 3 || p > 10)
        return QString();
    // Both table indexes start at 0 while types and parameters start at 1: type 2, parameter 7
    // reads [1][6], "TCF".
    return QString::fromUtf16(aName[nType - 1][p - 1]);
}

// Parameters beyond the fourteen a densitometer has give 0, the neutral limit.
float DmtrLoLim(int16_t nType, int16_t p)
{
    if (p < 0 || p > 13)
        return 0.0f;
    return p == 0 ? -40.0f : p == 1 ? 0.0f : -100000000.0f;
}

float DmtrHiLim(int16_t nType, int16_t p)
{
    if (p < 0 || p > 13)
        return 0.0f;
    if (p == 0)
        return 100.0f;
    // Type 3 has its calibration pressure in psia, the other types in bar(a), hence the larger
    // limit.
    if (p == 1)
        return nType == 3 ? 1350.0f : 90.0f;
    return 100000000.0f;
}
