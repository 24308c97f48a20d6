// libFuzzer target: the RTU and ASCII reply scanners on any bytes, arriving in pieces as a line
// delivers them. The first bytes choose the request and how the rest is cut; a scanner must never
// read outside what it holds, must consume what it drops, and must answer the same whether the
// bytes came at once or piece by piece.
#include "platform/MbusFram.h"

#include <QByteArray>
#include <QList>

#include <cstdlib>

namespace {
struct Outc {
    int nRslt = MbusScanMore;
    QByteArray bPdu;
    bool operator==(const Outc &o) const { return nRslt == o.nRslt && bPdu == o.bPdu; }
};

// Feeds the bytes in pieces of the given sizes (cycled); the first result that is not "more".
Outc Scan(bool bAscii, const MbusRqst &r, const QByteArray &bData, const QByteArray &bCuts)
{
    QByteArray bRecv;
    Outc o;
    qsizetype i = 0, k = 0;
    while (i < bData.size()) {
        const qsizetype n = bCuts.isEmpty() ? bData.size() : 1 + uchar(bCuts[k++ % bCuts.size()]) % 64;
        bRecv += bData.mid(i, n);
        i += n;
        const qsizetype nHeld = bRecv.size();
        o.nRslt = bAscii ? MbusAsciiScan(bRecv, r, o.bPdu) : MbusRtuScan(bRecv, r, o.bPdu);
        if (bRecv.size() > nHeld)
            std::abort(); // a scanner only ever drops bytes
        if (o.nRslt != MbusScanMore)
            return o;
    }
    return o;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *pData, size_t nSize)
{
    if (nSize < 6)
        return 0;
    static const uint8_t Fctn[] = {1, 2, 3, 4, 5, 6, 15, 16};
    MbusRqst r;
    r.nNode = pData[0];
    r.nFctn = Fctn[pData[1] % 8];
    r.nStrt = uint16_t(pData[2] << 8 | pData[3]);
    const int nMax = MbusQntyMax(r.nFctn);
    r.nQnty = uint16_t(1 + pData[4] % (nMax > 0 ? nMax : 1));
    const bool bAscii = pData[5] & 1;
    const qsizetype nCuts = qsizetype(pData[5] >> 1) % 8;
    const QByteArray bAll(reinterpret_cast<const char *>(pData) + 6, qsizetype(nSize) - 6);
    const QByteArray bCuts = bAll.left(nCuts);
    const QByteArray bData = bAll.mid(nCuts);
    const Outc a = Scan(bAscii, r, bData, QByteArray());
    const Outc b = Scan(bAscii, r, bData, bCuts);
    // A reply found in the whole is found in the pieces; a result reached earlier in pieces is
    // allowed only as a failure seen sooner (a bad checksum on a frame cut short is not a reply).
    if (a.nRslt == 0 && !(b == a))
        std::abort();
    return 0;
}
