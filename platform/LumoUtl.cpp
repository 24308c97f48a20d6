/*
 * Converts between the program's values and their packed forms: bits in a mask, text and
 * accumulators in 16-bit registers, and date-times as seconds from a fixed epoch. The routines
 * keep no state except the fixed time that replaces the clock. Callers must supply register arrays
 * long enough for the length they pass.
 */
#include "platform/LumoUtl.h"

#include <QDateTime>
#include <cstring>

void LumoBitMskSet(int32_t &nMask, int nBit)
{
    // Shifting by a negative count or by 32 or more is undefined, so such a bit leaves the mask
    // unchanged; the unsigned arithmetic keeps bit 31 usable.
    if (nBit >= 0 && nBit < 32)
        nMask = int32_t(uint32_t(nMask) | (1u << nBit));
}

void LumoBitMskClr(int32_t &nMask, int nBit)
{
    if (nBit >= 0 && nBit < 32)
        nMask = int32_t(uint32_t(nMask) & ~(1u << nBit));
}

int LumoBitMskTst(int32_t nMask, int nBit)
{
    if (nBit < 0 || nBit >= 32)
        return 0;
    return (uint32_t(nMask) >> nBit) & 1u ? 1 : 0;
}

void LumoUtil_cpy(void *pDest, const void *pSrc, size_t nBytes)
{
    std::memmove(pDest, pSrc, nBytes);
}

int LumoUtil_szR(QByteArray &bBuf, const uint16_t *pWord, int nLen)
{
    bBuf.clear();
    for (int i = 0; i < nLen; ++i) {
        const uint16_t w = pWord[i / 2];
        const char c = char(i % 2 == 0 ? (w >> 8) & 0xFF : w & 0xFF);
        if (c == '\0')
            break;
        bBuf.append(c);
    }
    return int(bBuf.size());
}

void LumoUtil_szW(uint16_t *pWord, const QByteArray &bText, int nLen)
{
    // With nLen 3 and the text "AB", two registers are written: 0x4142, then 0x0000.
    for (int i = 0; i < (nLen + 1) / 2; ++i) {
        const int a = 2 * i, b = 2 * i + 1;
        const uint8_t hi = a < nLen && a < bText.size() ? uint8_t(bText[a]) : 0;
        const uint8_t lo = b < nLen && b < bText.size() ? uint8_t(bText[b]) : 0;
        pWord[i] = uint16_t(hi << 8 | lo);
    }
}

uint32_t LumoUtil_acR(const uint16_t *pWord, bool bSplt, int)
{
    // Words 2 and 345 give 20345 here; even two words of 65535 give 655415535, which fits.
    if (bSplt)
        return uint32_t(pWord[0]) * 10000u + pWord[1];
    return uint32_t(pWord[0]) << 16 | pWord[1];
}

namespace {
const QDateTime &Epoch()
{
    static const QDateTime e(QDate(1996, 1, 1), QTime(0, 0, 0), Qt::UTC);
    return e;
}
uint32_t FixedNow = 0;
} // namespace

void LumoDttmSysFix(uint32_t nDttm) { FixedNow = nDttm; }

uint32_t LumoDttmSys()
{
    if (FixedNow)
        return FixedNow;
    // The module keeps wall-clock time without a zone: take the local fields as they stand.
    const QDateTime now = QDateTime::currentDateTime();
    const QDateTime wall(now.date(), QTime(now.time().hour(), now.time().minute(), now.time().second()),
                         Qt::UTC);
    return uint32_t(Epoch().secsTo(wall));
}

void LumoDttmUpk(uint32_t nDttm, QByteArray &bBuf)
{
    bBuf = Epoch().addSecs(qint64(nDttm)).toString(QStringLiteral("yyyy-MM-dd.HH:mm:ss")).toLatin1();
}

uint32_t LumoDttmPak(const QByteArray &bText)
{
    const QDateTime t = QDateTime::fromString(QString::fromLatin1(bText), QStringLiteral("yyyy-MM-dd.HH:mm:ss"));
    if (!t.isValid())
        return 0;
    // The parsed fields are relabelled as UTC, like the epoch, so no zone offset or clock change
    // enters the difference.
    const QDateTime utc(t.date(), t.time(), Qt::UTC);
    const qint64 s = Epoch().secsTo(utc);
    // The epoch itself also packs to 0, so that answer alone does not prove the text was bad.
    if (s < 0 || s > qint64(UINT32_MAX))
        return 0;
    return uint32_t(s);
}
