/*
 * Formats an input's raw value as text and splits a 32-bit value into its float and 16-bit
 * readings; the byte overload only assembles the value and leaves the format choice to the integer
 * one.
 */
#include "model/PinpText.h"

#include "model/ApplGlob.h"
#include "platform/NumText.h"

#include <cstring>

QString PinpRawText(int32_t nRaw, int16_t nFmat, bool bSgnX, bool bFlotFmat, bool bSg16)
{
    if (nFmat == -1 || (nFmat != 0 && bFlotFmat)) {
        float f;
        std::memcpy(&f, &nRaw, sizeof f);
        return SnglText(f, Appl.DcmlSymb);
    }
    int32_t v = nRaw;
    // The high word is dropped before the sign is taken: 0x0001FFFE gives the low word 0xFFFE,
    // shown as -2.
    if (bSgnX && nFmat == 0 && bSg16)
        v = int16_t(uint16_t(uint32_t(nRaw) & 0xFFFFu));
    return QString::number(v);
}

QString PinpRawText(const uint8_t pRaw[4], int16_t nFmat, bool bSgnX, bool bFlotFmat, bool bSg16)
{
    const uint32_t u = uint32_t(pRaw[0]) | uint32_t(pRaw[1]) << 8 | uint32_t(pRaw[2]) << 16 |
                       uint32_t(pRaw[3]) << 24;
    return PinpRawText(int32_t(u), nFmat, bSgnX, bFlotFmat, bSg16);
}

void ValuSplt(ValuSpltRec &r, int32_t nValu)
{
    std::memcpy(&r.Flot, &nValu, sizeof r.Flot);
    r.Lng = nValu;
    const uint32_t u = uint32_t(nValu);
    r.HiU = int32_t(u >> 16);
    r.LoU = int32_t(u & 0xFFFFu);
    r.HiI = int16_t(uint16_t(r.HiU));
    r.LoI = int16_t(uint16_t(r.LoU));
}
