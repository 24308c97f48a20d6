/*
 * Reads and writes integers, floats, text and accumulators in a span of 16-bit registers. All
 * access goes through At and Set, which check the index: a word outside the span reads as 0 and a
 * write to it is dropped.
 */
#include "RegWord.h"

#include "LumoUtl.h"

#include <QByteArray>
#include <QList>

namespace {

uint16_t At(RegWordsC w, int n) { return n >= 0 && size_t(n) < w.size() ? w[size_t(n)] : 0; }

void Set(RegWords w, int n, uint16_t nValu)
{
    if (n >= 0 && size_t(n) < w.size())
        w[size_t(n)] = nValu;
}

// The high word comes first: words 1 and 2 give 0x00010002, which is 65538.
int32_t Pair(RegWordsC w, int n)
{
    const uint32_t nBits = uint32_t(At(w, n)) << 16 | At(w, n + 1);
    int32_t nValu;
    LumoUtil_cpy(&nValu, &nBits, sizeof nValu);
    return nValu;
}

void PairSet(RegWords w, int n, int32_t nValu)
{
    uint32_t nBits;
    LumoUtil_cpy(&nBits, &nValu, sizeof nBits);
    Set(w, n, uint16_t(nBits >> 16));
    Set(w, n + 1, uint16_t(nBits & 0xFFFF));
}

} // namespace

// Signed reading: 0xFFFF gives -1 here but 65535 from RegWordGetU.
int16_t RegWordGet(RegWordsC w, int n) { return int16_t(At(w, n)); }

int32_t RegWordGetU(RegWordsC w, int n) { return At(w, n); }

void RegWordPut(RegWords w, int n, int32_t nValu) { Set(w, n, uint16_t(nValu & 0xFFFF)); }

int32_t RegLongGet(RegWordsC w, int n) { return Pair(w, n); }

void RegLongPut(RegWords w, int n, int32_t nValu) { PairSet(w, n, nValu); }

float RegFlotGet(RegWordsC w, int n)
{
    const int32_t nBits = Pair(w, n);
    float fValu;
    LumoUtil_cpy(&fValu, &nBits, sizeof fValu);
    return fValu;
}

// The float's bit pattern is stored, not its value converted to an integer.
void RegFlotPut(RegWords w, int n, float fValu)
{
    int32_t nBits;
    LumoUtil_cpy(&nBits, &fValu, sizeof nBits);
    PairSet(w, n, nBits);
}

QString RegStrgGet(RegWordsC w, int n, int nLen)
{
    if (nLen <= 0)
        return QString();
    // Two characters share a word and an odd length is rounded up, so 5 characters take 3 words.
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
