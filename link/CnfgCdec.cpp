/*
 * Translates between project records and the 16-bit words of a register image, with Get functions
 * unpacking and Put functions packing. Each starts at a word index, and the layouts are
 * positional, so a pair must agree on every offset. Some layouts also depend on shared state:
 * SiteImage.FirmCode selects the form of the packed unit word and of dictionary references,
 * MdlTCurr supplies the 4-20 mA code, and MetrOnln tells how an accumulator is split. That state
 * has to be current before the call, or the same words decode differently.
 */
#include "link/CnfgCdec.h"

#include "dict/DictMetr.h"
#include "model/LinkState.h"
#include "model/MdlType.h"
#include "model/MetrClss.h"
#include "model/UnitUtil.h"
#include "model/XferText.h"

#include <cmath>

namespace {

// Module firmware that names both halves of a swapped 32-bit point itself.
constexpr uint32_t FirmMark = 0x0201;

} // namespace

// Strings take two characters a word, so the 20-character maker at n + 5 fills ten words and the
// model starts at n + 15.
void DvidGet(DvidBlok &dvid, RegWordsC w, int n)
{
    dvid.Kind = XferText(RegStrgGet(w, n, 10));
    dvid.Makr = XferText(RegStrgGet(w, n + 5, 20));
    dvid.Modl = XferText(RegStrgGet(w, n + 15, 10));
    dvid.Srln = XferText(RegStrgGet(w, n + 20, 10));
    dvid.SizeMtrl = XferText(RegStrgGet(w, n + 25, 10));
}

void DvidPut(const DvidBlok &dvid, RegWords w, int n)
{
    RegStrgPut(w, n, dvid.Kind, 10);
    RegStrgPut(w, n + 5, dvid.Makr, 20);
    RegStrgPut(w, n + 15, dvid.Modl, 10);
    RegStrgPut(w, n + 20, dvid.Srln, 10);
    RegStrgPut(w, n + 25, dvid.SizeMtrl, 10);
}

void MetrClasGet(MetrClss &clss, RegWordsC w, int n)
{
    clss.ClssWord = RegWordGet(w, n);
    clss.PrdGrup = RegWordGet(w, n + 1);
    // The derived fields come from the two words, so this runs after both are loaded.
    ClassDcod(clss);
}

// Sends the two raw words only; a change made to a derived field alone does not reach the image.
void MetrClasPut(const MetrClss &clss, RegWords w, int n)
{
    RegWordPut(w, n, clss.ClssWord);
    RegWordPut(w, n + 1, clss.PrdGrup);
}

void PrvrClasGet(PrvrClas &clas, RegWordsC w, int n)
{
    // Integer division truncating toward zero, as the module's own tools take the high byte.
    const int16_t w0 = RegWordGet(w, n);
    const int16_t w1 = RegWordGet(w, n + 1);
    clas.Type = int16_t(w0 & 255);
    // For a word with its top bit set this differs from a shift: 0xFF01 is -255, which gives 0
    // here where a shift would give -1.
    clas.MstrMetr = int16_t(w0 / 256);
    clas.UnitSyst = int16_t(w1 & 255);
    clas.DnsUnit = int16_t(w1 / 256);
}

QString PrvrVszuText(int16_t nUnit) { return UnitSymb(MdlTCurr.MdlTIndx, nUnit, 2, UnitPerdNone); }

int16_t PvinFmatDcod(int32_t nWord)
{
    // The low byte is read as signed and then clamped to -1, 0 or 1, so 0xFF gives -1 and any
    // larger positive code, such as 2, gives 1.
    const int8_t nLow = int8_t(uint8_t(nWord & 0xFF));
    return nLow > 1 ? 1 : nLow < -1 ? -1 : nLow;
}

int32_t PvinFmatCode(int16_t nFmat)
{
    // Any positive format becomes the current module type's own code, undoing the clamp in
    // PvinFmatDcod; 0 and negative values pass unchanged.
    return nFmat > 0 ? MdlTCurr.I420Code : nFmat;
}

int16_t PvinScalGet(IsclRec &rec, RegWordsC w, int n)
{
    rec.ZeroScal = RegFlotGet(w, n);
    rec.FullScal = RegFlotGet(w, n + 2);
    rec.Dflt = RegFlotGet(w, n + 4);
    rec.RawFmat = PvinFmatDcod(RegWordGetU(w, n + 6));
    return rec.RawFmat;
}

void PvinScalPut(const IsclRec &rec, RegWords w, int n)
{
    RegFlotPut(w, n, rec.ZeroScal);
    RegFlotPut(w, n + 2, rec.FullScal);
    RegFlotPut(w, n + 4, rec.Dflt);
    RegWordPut(w, n + 6, PvinFmatCode(rec.RawFmat));
}

void UnitPakdGet(UnitCnfg &unit, int16_t nDevc, int16_t nWord)
{
    unit.UnitCode[0] = int16_t(nWord & 255);
    // With newer firmware 0x2105 splits into unit code 5, quantity 1 and period 2. Older firmware
    // sends neither of the last two, so nDevc chooses fixed values.
    if (SiteImage.FirmCode >= FirmMark) {
        const int16_t h = int16_t(nWord / 256);
        unit.PrmQnty = int16_t(h & 15);
        unit.PrmPerd = int16_t(h / 16);
    } else if (nDevc != 0) {
        unit.PrmQnty = 2;
        unit.PrmPerd = 0;
    } else {
        unit.PrmQnty = 0;
        unit.PrmPerd = 2;
    }
}

int16_t UnitPakdPut(const UnitCnfg &unit)
{
    // Older firmware gets the bare unit code; quantity and period are dropped, as UnitPakdGet
    // would not read them there.
    if (SiteImage.FirmCode < FirmMark)
        return unit.UnitCode[0];
    return int16_t(uint16_t(unit.PrmPerd << 12 | unit.PrmQnty << 8 | unit.UnitCode[0]));
}

void UnitCnfgGet(UnitCnfg &unit, int16_t t, int16_t nDevc, RegWordsC w, int n)
{
    UnitPakdGet(unit, nDevc, RegWordGet(w, n));
    for (int i = 1; i <= 9; ++i)
        unit.UnitCode[i] = RegWordGet(w, n + i);
    UnitTextRfsh(unit, t, nDevc);
}

// Fills the same ten codes as UnitCnfgGet from seven words: for q = 0, word n + 1 holds codes 1
// (high byte) and 2 (low byte), and word n + 2 holds code 3 whole.
void UnitCnfgGetPrvg(UnitCnfg &unit, int16_t t, int16_t nDevc, RegWordsC w, int n)
{
    UnitPakdGet(unit, nDevc, RegWordGet(w, n));
    for (int q = 0; q < 3; ++q) {
        // Read unsigned so that the shift below cannot carry a sign into the high byte's code.
        const int32_t nPair = RegWordGetU(w, n + 1 + 2 * q);
        unit.UnitCode[1 + 3 * q] = int16_t(nPair >> 8);
        unit.UnitCode[2 + 3 * q] = int16_t(nPair & 255);
        unit.UnitCode[3 + 3 * q] = RegWordGet(w, n + 2 + 2 * q);
    }
    UnitTextRfsh(unit, t, nDevc);
}

void UnitCnfgPut(const UnitCnfg &unit, RegWords w, int n)
{
    RegWordPut(w, n, UnitPakdPut(unit));
    for (int i = 1; i <= 9; ++i)
        RegWordPut(w, n + i, unit.UnitCode[i]);
}

int32_t CmptMask(int32_t nMask)
{
    return nMask & 0xFFFFFF;
}

bool AnlzHigh(const AnlzPakd &pak) { return pak.Prcs & 0x2; }

// The caller sets pak.Prcs and pak.CmptBits first, since they decide the layout. With mask 0b101
// at normal precision, component 2 is in word 1 when packed and in word 2 when not.
void AnlzGet(AnlzPakd &pak, RegWordsC w, bool bPckd)
{
    const bool bHigh = AnlzHigh(pak);
    int n = 0;
    for (int i = 0; i < CmptCount; ++i) {
        if (pak.CmptBits & (int32_t(1) << i)) {
            if (bHigh) {
                pak.FracFlot[i] = RegFlotGet(w, n);
                // Rounds rather than truncates: 0.29 as a float is slightly low, and truncation
                // would give 2899 instead of 2900.
                pak.FracInt[i] = int32_t(std::nearbyint(double(pak.FracFlot[i]) * 10000.0));
            } else {
                pak.FracInt[i] = RegWordGetU(w, n);
                pak.FracFlot[i] = float(double(pak.FracInt[i]) / 10000.0);
            }
        } else {
            pak.FracInt[i] = 0;
            pak.FracFlot[i] = 0.0f;
            // A packed image has no word for this component, so n must stay where it is.
            if (bPckd)
                continue;
        }
        n += bHigh ? 2 : 1;
    }
}

void AnlzPut(const AnlzPakd &pak, RegWords w, bool bPckd)
{
    const bool bHigh = AnlzHigh(pak);
    int n = 0;
    for (int i = 0; i < CmptCount; ++i) {
        const bool bSlct = pak.CmptBits & (int32_t(1) << i);
        if (!bSlct && bPckd)
            continue;
        // Each precision sends its own field, FracFlot or FracInt, and the other is ignored, so a
        // caller that edits a fraction must update the one in use.
        if (bHigh)
            RegFlotPut(w, n, bSlct ? pak.FracFlot[i] : 0.0f);
        else
            RegWordPut(w, n, bSlct ? pak.FracInt[i] : 0);
        n += bHigh ? 2 : 1;
    }
}

int16_t DictRefDcod(uint16_t nWord, const std::array<int16_t, 4> &SlotPrcs)
{
    // Bit 15 marks a reference as present, which keeps offset 0 distinct from none.
    if (!(nWord & 0x8000))
        return -1;
    int16_t v = int16_t(nWord & 2047);
    if (SiteImage.FirmCode >= FirmMark) {
        // Bit 13 asks for the other half of a 32-bit point: 0xA005 holds offset 5 and decodes to
        // 4. Older firmware has no such mark, so DictAddrFlip decides from the slot precisions.
        if (nWord & 0x2000)
            v ^= 1;
    } else if (DictAddrFlip(v, SlotPrcs)) {
        v ^= 1;
    }
    return v;
}

uint16_t DictRefCode(int16_t nOfst, const std::array<int16_t, 4> &SlotPrcs)
{
    // A zero word has bit 15 clear, so it reads back as -1.
    if (nOfst < 0)
        return 0;
    // Only offsets within the meter block can be named; the field holds eleven bits.
    int16_t v = int16_t(nOfst & 2047);
    if (DictAddrFlip(v, SlotPrcs))
        v ^= 1;
    return uint16_t(v | 0x8000);
}

void CrvgPairGet(CrvgCnfg &crvg, RegWordsC w, int n)
{
    for (int k = 0; k < CrvgPoinCount; ++k) {
        crvg[k].Rate = RegFlotGet(w, n + 4 * k + 2);
        crvg[k].Fctr = RegFlotGet(w, n + 4 * k);
    }
}

void CrvgPairPut(const CrvgCnfg &crvg, RegWords w, int n)
{
    for (int k = 0; k < CrvgPoinCount; ++k) {
        RegFlotPut(w, n + 4 * k + 2, crvg[k].Rate);
        RegFlotPut(w, n + 4 * k, crvg[k].Fctr);
    }
}

void AcumPairGet(int16_t m, AcumPair &pair, RegWordsC w, int n)
{
    // Meters count from 1. The range test comes before the index, and a number outside it decodes
    // as not split.
    const bool bSplt = m >= 1 && m <= MetrMax && (MetrOnln[m - 1].CtrlOpts & 0x100);
    pair.Acum = RegAcumGet(w, n, bSplt);
    pair.Rsdu = RegFlotGet(w, n + 2);
}

void PortCnfgGet(PortCnfg &port, RegWordsC w, int n)
{
    const int32_t w0 = RegWordGetU(w, n);
    const int32_t w1 = RegWordGetU(w, n + 1);
    const int32_t w2 = RegWordGetU(w, n + 2);
    const int32_t w3 = RegWordGetU(w, n + 3);
    // Code 0 names no rate; it reads as the lowest so that the index stays in the rate list.
    port.Baud = int16_t((w0 & 7) == 0 ? 0 : (w0 & 7) - 1);
    const int16_t nPrty = int16_t(w0 >> 3 & 3);
    // Parity has two bits but three values here; code 3 reads as 1.
    port.Prty = nPrty == 3 ? 1 : nPrty;
    port.Dbts = int16_t(w0 >> 5 & 1);
    port.Sbts = int16_t(w0 >> 6 & 1);
    port.Mode = int16_t(w0 >> 7 & 1);
    port.Role = int16_t(w0 >> 8 & 1);
    port.HideSlav = int16_t(w0 >> 9 & 1);
    port.SwapByte = int16_t(w0 >> 10 & 1);
    port.SwapWord = int16_t(w0 >> 11 & 1);
    port.NoPthr = int16_t(w0 >> 12 & 1);
    port.CtsTmot = int16_t(w1 & 255);
    port.RcvTmot = int16_t(w1 >> 8);
    port.DlayCts = int16_t(w2 & 255);
    const int16_t nAuth = int16_t(w2 >> 8);
    // Codes 2 and 3 both read as 2, and PortCnfgPut writes 2 back as 3.
    port.AuthWaiv = nAuth > 2 ? 2 : nAuth;
    port.DlayRts = int16_t(w3 & 255);
}

void PortCnfgPut(const PortCnfg &port, RegWords w, int n)
{
    const auto Bit = [](int16_t v, int b) { return v ? 1 << b : 0; };
    // Masking to a byte keeps an oversized or negative value from spilling into the neighbouring
    // field of the word.
    const auto Byte = [](int16_t v) { return v & 255; };
    // The rate index goes out one higher, matching the read: index 3, parity 2 and Dbts set give 4
    // + 16 + 32 = 0x34.
    const int32_t w0 = ((port.Baud + 1) & 7) | (port.Prty & 3) << 3 | Bit(port.Dbts, 5)
        | Bit(port.Sbts, 6) | Bit(port.Mode, 7) | Bit(port.Role, 8) | Bit(port.HideSlav, 9)
        | Bit(port.SwapByte, 10) | Bit(port.SwapWord, 11) | Bit(port.NoPthr, 12);
    const int16_t nAuth = port.AuthWaiv == 2 ? 3 : port.AuthWaiv;
    RegWordPut(w, n, w0);
    RegWordPut(w, n + 1, Byte(port.RcvTmot) << 8 | Byte(port.CtsTmot));
    RegWordPut(w, n + 2, Byte(nAuth) << 8 | Byte(port.DlayCts));
    RegWordPut(w, n + 3, Byte(port.DlayRts));
}
