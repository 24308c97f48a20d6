/*
 * Converts between 16-bit register words and numbers, text, accumulators and date-times, with the
 * high word of a 32-bit value first. Access to a word span goes through At and Set, which check
 * the index: a read outside the span gives 0 and a write there is dropped without an error.
 */
#include "regmap/RegWord.h"

#include "model/ApplGlob.h"
#include "platform/LumoUtl.h"

#include <QByteArray>
#include <QList>

namespace {

uint16_t At(RegWordsC w, int n) { return n >= 0 && size_t(n) < w.size() ? w[size_t(n)] : 0; }

void Set(RegWords w, int n, uint16_t nValu)
{
    if (n >= 0 && size_t(n) < w.size())
        w[size_t(n)] = nValu;
}

// A long or a float into words n (high half) and n + 1.
template <class T> void PairSet(RegWords w, int n, T nValu)
{
    uint16_t nHi, nLo;
    PairSplt(nValu, nHi, nLo);
    Set(w, n, nHi);
    Set(w, n + 1, nLo);
}

} // namespace

int32_t PairLong(uint16_t nHi, uint16_t nLo)
{
    // Widening before the shift keeps a high word of 0x8000 or more out of int's sign bit. 0xFFFF
    // and 0xFFFE give -2.
    const uint32_t nBits = uint32_t(nHi) << 16 | nLo;
    int32_t nValu;
    LumoUtil_cpy(&nValu, &nBits, sizeof nValu);
    return nValu;
}

float PairFlot(uint16_t nHi, uint16_t nLo)
{
    const int32_t nBits = PairLong(nHi, nLo);
    float fValu;
    LumoUtil_cpy(&fValu, &nBits, sizeof fValu);
    return fValu;
}

void PairSplt(int32_t nValu, uint16_t &nHi, uint16_t &nLo)
{
    uint32_t nBits;
    LumoUtil_cpy(&nBits, &nValu, sizeof nBits);
    nHi = uint16_t(nBits >> 16);
    nLo = uint16_t(nBits & 0xFFFF);
}

void PairSplt(float fValu, uint16_t &nHi, uint16_t &nLo)
{
    int32_t nBits;
    // The bits are copied, not the value converted: 1.0 becomes 0x3F80 and 0x0000.
    LumoUtil_cpy(&nBits, &fValu, sizeof nBits);
    PairSplt(nBits, nHi, nLo);
}

int16_t RegWordGet(RegWordsC w, int n) { return int16_t(At(w, n)); }

int32_t RegWordGetU(RegWordsC w, int n) { return At(w, n); }

// Keeps the low 16 bits, so -1 and 65535 store the same word.
void RegWordPut(RegWords w, int n, int32_t nValu) { Set(w, n, uint16_t(nValu & 0xFFFF)); }

int32_t RegLongGet(RegWordsC w, int n) { return PairLong(At(w, n), At(w, n + 1)); }

void RegLongPut(RegWords w, int n, int32_t nValu) { PairSet(w, n, nValu); }

float RegFlotGet(RegWordsC w, int n) { return PairFlot(At(w, n), At(w, n + 1)); }

void RegFlotPut(RegWords w, int n, float fValu) { PairSet(w, n, fValu); }

QString RegStrgGet(RegWordsC w, int n, int nLen)
{
    if (nLen <= 0)
        return QString();
    // An odd length rounds up: 3 characters take 2 words.
    QList<uint16_t> aWord((nLen + 1) / 2);
    for (int i = 0; i < aWord.size(); ++i)
        aWord[i] = At(w, n + i);
    QByteArray bBuf(nLen, ' ');
    const int c = LumoUtil_szR(bBuf, aWord.constData(), nLen);
    return QString::fromLatin1(bBuf.left(c));
}

void RegStrgPut(RegWords w, int n, const QString &sText, int nLen)
{
    if (nLen <= 0)
        return;
    QList<uint16_t> aWord((nLen + 1) / 2);
    LumoUtil_szW(aWord.data(), sText.toLatin1(), nLen);
    for (int i = 0; i < aWord.size(); ++i)
        Set(w, n + i, aWord[i]);
}

uint32_t RegAcumGet(RegWordsC w, int n, bool bSplt)
{
    const uint16_t aWord[2] = {At(w, n), At(w, n + 1)};
    return LumoUtil_acR(aWord, bSplt, 0);
}

QString RegDttmText(RegWordsC w, int n, const QString &sNone)
{
    // Zero means no date, so it yields the caller's text.
    const int32_t nDttm = RegLongGet(w, n);
    return nDttm == 0 ? sNone : DttmText(uint32_t(nDttm));
}
