#include "platform/MbusFram.h"

#include "platform/MbusCtrl.h"

#include <QStringList>
#include <algorithm>

namespace {

// Reflected polynomial 0xA001, initial value 0xFFFF, sent low byte first.
struct CrcTabl {
    uint16_t a[256];
    constexpr CrcTabl() : a()
    {
        for (int i = 0; i < 256; ++i) {
            uint16_t c = uint16_t(i);
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? uint16_t((c >> 1) ^ 0xA001) : uint16_t(c >> 1);
            a[i] = c;
        }
    }
};
constexpr CrcTabl CrcT;

uint8_t Byte(const QByteArray &b, int i) { return uint8_t(b.at(i)); }

uint16_t GetU16(const QByteArray &b, int i) { return uint16_t(Byte(b, i) << 8 | Byte(b, i + 1)); }

int HexNibl(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// The length of a complete RTU frame that starts bRecv, judged by its own function code; 0 when
// that cannot be told (not a reply any master would get), -1 while too few bytes are in.
int RtuFramLen(const QByteArray &bRecv)
{
    if (bRecv.size() < 2)
        return -1;
    const uint8_t nFctn = Byte(bRecv, 1);
    if (nFctn & 0x80)
        return 5;
    switch (nFctn) {
    case 1: case 2: case 3: case 4:
        if (bRecv.size() < 3)
            return -1;
        return 5 + Byte(bRecv, 2);
    case 5: case 6: case 15: case 16:
        return 8;
    default:
        return 0;
    }
}

bool RtuCrcOk(const QByteArray &bRecv, int nLen)
{
    const uint16_t nCrc = MbusCrc16(bRecv.constData(), nLen - 2);
    return Byte(bRecv, nLen - 2) == (nCrc & 0xFF) && Byte(bRecv, nLen - 1) == (nCrc >> 8);
}

} // namespace

uint16_t MbusCrc16(const char *pData, int nLen)
{
    uint16_t nCrc = 0xFFFF;
    for (int i = 0; i < nLen; ++i)
        nCrc = uint16_t((nCrc >> 8) ^ CrcT.a[(nCrc ^ uint8_t(pData[i])) & 0xFF]);
    return nCrc;
}

uint8_t MbusLrc(const char *pData, int nLen)
{
    uint8_t nSum = 0;
    for (int i = 0; i < nLen; ++i)
        nSum = uint8_t(nSum + uint8_t(pData[i]));
    return uint8_t(-nSum);
}

int MbusQntyMax(int nFctn)
{
    switch (nFctn) {
    case 1: case 2: return 2000;
    case 3: case 4: return 125;
    case 5: case 6: return 1;
    case 15: return 1968;
    case 16: return 123;
    default: return 0;
    }
}

bool MbusFctnWrit(int nFctn) { return nFctn == 5 || nFctn == 6 || nFctn == 15 || nFctn == 16; }

int MbusWordCnt(int nFctn, int nQnty)
{
    if (nFctn == 1 || nFctn == 2 || nFctn == 5 || nFctn == 15)
        return (nQnty + 15) / 16;
    return nQnty;
}

namespace {
// The request PDU's length; its first five bytes (function, start, then quantity or value) are
// what a write's reply echoes.
int PduRqstLen(const MbusRqst &r)
{
    switch (r.nFctn) {
    case 15: return 6 + (r.nQnty + 7) / 8;
    case 16: return 6 + 2 * r.nQnty;
    default: return 5;
    }
}

// Writes the PDU of r into p, which holds PduRqstLen(r) bytes. A write of hundreds of bytes is
// made in place: appending byte by byte cost more than the rest of the transaction together.
void PduRqstPut(const MbusRqst &r, uint8_t *p, bool bHead)
{
    const auto Word = [&](int i) -> uint16_t { return i < r.aWord.size() ? r.aWord.at(i) : 0; };
    const auto U16 = [](uint8_t *q, uint16_t n) {
        q[0] = uint8_t(n >> 8);
        q[1] = uint8_t(n & 0xFF);
    };
    p[0] = r.nFctn;
    U16(p + 1, r.nStrt);
    switch (r.nFctn) {
    case 5:
        U16(p + 3, (Word(0) & 1) ? 0xFF00 : 0x0000);
        break;
    case 6:
        U16(p + 3, Word(0));
        break;
    case 15: {
        U16(p + 3, r.nQnty);
        if (bHead)
            break;
        const int nByte = (r.nQnty + 7) / 8;
        p[5] = uint8_t(nByte);
        for (int i = 0; i < nByte; ++i) {
            const uint16_t w = Word(i / 2);
            uint8_t c = uint8_t((i & 1) ? w >> 8 : w & 0xFF);
            // Bits past the quantity go out as 0.
            const int nLast = r.nQnty - i * 8;
            if (nLast < 8)
                c &= uint8_t((1u << nLast) - 1);
            p[6 + i] = c;
        }
        break;
    }
    case 16:
        U16(p + 3, r.nQnty);
        if (bHead)
            break;
        p[5] = uint8_t(r.nQnty * 2);
        for (int i = 0; i < r.nQnty; ++i)
            U16(p + 6 + 2 * i, Word(i));
        break;
    default:
        U16(p + 3, r.nQnty);
        break;
    }
}
} // namespace

QByteArray MbusPduRqst(const MbusRqst &r)
{
    QByteArray b(PduRqstLen(r), Qt::Uninitialized);
    PduRqstPut(r, reinterpret_cast<uint8_t *>(b.data()), false);
    return b;
}

int MbusPduRplyLen(const MbusRqst &r)
{
    switch (r.nFctn) {
    case 1: case 2: return 2 + (r.nQnty + 7) / 8;
    case 3: case 4: return 2 + 2 * r.nQnty;
    default: return 5;
    }
}

int MbusPduRply(const MbusRqst &r, const QByteArray &bPdu, QList<uint16_t> &aWord)
{
    aWord.clear();
    if (bPdu.size() != MbusPduRplyLen(r) || Byte(bPdu, 0) != r.nFctn)
        return MbusCtrl::RsltRead;
    switch (r.nFctn) {
    case 1: case 2: {
        const int nByte = (r.nQnty + 7) / 8;
        if (Byte(bPdu, 1) != nByte)
            return MbusCtrl::RsltRead;
        aWord.fill(0, MbusWordCnt(r.nFctn, r.nQnty));
        for (int i = 0; i < nByte; ++i) {
            uint8_t c = Byte(bPdu, 2 + i);
            const int nLast = r.nQnty - i * 8;
            if (nLast < 8)
                c &= uint8_t((1u << nLast) - 1);
            aWord[i / 2] |= uint16_t((i & 1) ? c << 8 : c);
        }
        return 0;
    }
    case 3: case 4: {
        if (Byte(bPdu, 1) != 2 * r.nQnty)
            return MbusCtrl::RsltRead;
        aWord.resize(r.nQnty);
        uint16_t *pWord = aWord.data();  // one detach, not one for each word
        for (int i = 0; i < r.nQnty; ++i)
            pWord[i] = GetU16(bPdu, 2 + 2 * i);
        return 0;
    }
    default: {
        // A write is confirmed by the echo of its start and of its quantity or value.
        uint8_t aEcho[5];
        PduRqstPut(r, aEcho, true);
        return std::equal(aEcho, aEcho + 5, reinterpret_cast<const uint8_t *>(bPdu.constData())) ? 0 : MbusCtrl::RsltRead;
    }
    }
}

namespace {
// The RTU frame of node nNode whose PDU PduPut writes, into b: built in place, so that a buffer
// kept from one request to the next allocates nothing.
template <typename F>
void RtuFram(QByteArray &b, uint8_t nNode, int nPdu, F PduPut)
{
    b.resize(1 + nPdu + 2);
    auto *p = reinterpret_cast<uint8_t *>(b.data());
    p[0] = nNode;
    PduPut(p + 1);
    const uint16_t nCrc = MbusCrc16(b.constData(), 1 + nPdu);
    p[1 + nPdu] = uint8_t(nCrc & 0xFF);
    p[2 + nPdu] = uint8_t(nCrc >> 8);
}
} // namespace

QByteArray MbusRtuWrap(uint8_t nNode, const QByteArray &bPdu)
{
    QByteArray b;
    RtuFram(b, nNode, int(bPdu.size()), [&bPdu](uint8_t *p) { std::copy(bPdu.cbegin(), bPdu.cend(), p); });
    return b;
}

void MbusRtuRqst(const MbusRqst &r, QByteArray &bFram)
{
    RtuFram(bFram, r.nNode, PduRqstLen(r), [&r](uint8_t *p) { PduRqstPut(r, p, false); });
}

QByteArray MbusAsciiWrap(uint8_t nNode, const QByteArray &bPdu)
{
    QByteArray bBody;
    bBody.append(char(nNode));
    bBody.append(bPdu);
    bBody.append(char(MbusLrc(bBody.constData(), bBody.size())));
    return ':' + bBody.toHex().toUpper() + "\r\n";
}

int MbusRtuScan(QByteArray &bRecv, const MbusRqst &r, QByteArray &bPdu)
{
    for (;;) {
        if (bRecv.size() < 2)
            return MbusScanMore;
        const uint8_t nNode = Byte(bRecv, 0), nFctn = Byte(bRecv, 1);
        if (nNode == r.nNode && (nFctn & 0x7F) == r.nFctn) {
            const int nLen = (nFctn & 0x80) ? 5 : 1 + MbusPduRplyLen(r) + 2;
            // A read reply that checks out at the length its own byte count gives is whole, and
            // malformed when that is not the length asked for: waiting for the rest would end in a
            // time-out, and a CRC taken at the wrong place would blame the line.
            const int nOwn = RtuFramLen(bRecv);
            if (nOwn > 0 && nOwn != nLen) {
                if (bRecv.size() >= nOwn && RtuCrcOk(bRecv, nOwn)) {
                    bRecv.remove(0, nOwn);
                    return MbusCtrl::RsltRead;
                }
                if (bRecv.size() < std::max(nOwn, nLen))
                    return MbusScanMore;
            }
            if (bRecv.size() < nLen)
                return MbusScanMore;
            if (!RtuCrcOk(bRecv, nLen))
                return MbusCtrl::RsltCrc;
            bPdu = bRecv.mid(1, nLen - 3);
            bRecv.remove(0, nLen);
            if (nFctn & 0x80)
                return Byte(bPdu, 1) ? int(Byte(bPdu, 1)) : int(MbusCtrl::RsltRead);  // exception 0 is no success
            return 0;
        }
        // Someone else's frame: skip it whole when it checks out, else drop what came so far
        // (without a gap in the bytes there is no telling where garbage ends).
        const int nLen = RtuFramLen(bRecv);
        if (nLen < 0)
            return MbusScanMore;
        if (nLen > 0 && bRecv.size() < nLen)
            return MbusScanMore;
        if (nLen == 0 || !RtuCrcOk(bRecv, nLen)) {
            bRecv.clear();
            return MbusScanMore;
        }
        bRecv.remove(0, nLen);
    }
}

int MbusAsciiScan(QByteArray &bRecv, const MbusRqst &r, QByteArray &bPdu)
{
    for (;;) {
        const int nColn = bRecv.indexOf(':');
        if (nColn < 0) {
            bRecv.clear();
            return MbusScanMore;
        }
        bRecv.remove(0, nColn);
        // A colon always starts a frame: whatever came before the last one is noise or a frame
        // cut short.
        int nLf = bRecv.indexOf('\n');
        const int nLast = bRecv.lastIndexOf(':', nLf < 0 ? -1 : nLf);
        if (nLast > 0) {
            bRecv.remove(0, nLast);
            nLf = bRecv.indexOf('\n');
        }
        if (nLf < 0)
            return MbusScanMore;
        const QByteArray bLine = bRecv.left(nLf + 1);
        bRecv.remove(0, nLf + 1);
        // ':' hex... CR LF.
        const int nHex = bLine.size() - 3;
        if (nHex < 6 || bLine.at(nHex + 1) != '\r' || (nHex & 1))
            return MbusCtrl::RsltCrc;
        QByteArray bBody;
        for (int i = 1; i <= nHex; i += 2) {
            const int h = HexNibl(bLine.at(i)), l = HexNibl(bLine.at(i + 1));
            if (h < 0 || l < 0)
                return MbusCtrl::RsltCrc;
            bBody.append(char(h << 4 | l));
        }
        if (MbusLrc(bBody.constData(), bBody.size() - 1) != Byte(bBody, bBody.size() - 1))
            return MbusCtrl::RsltCrc;
        const uint8_t nNode = Byte(bBody, 0), nFctn = Byte(bBody, 1);
        if (nNode != r.nNode || (nFctn & 0x7F) != r.nFctn)
            continue;
        bPdu = bBody.mid(1, bBody.size() - 2);
        if (nFctn & 0x80) {
            if (bPdu.size() != 2)
                return MbusCtrl::RsltRead;
            return Byte(bPdu, 1) ? int(Byte(bPdu, 1)) : int(MbusCtrl::RsltRead);
        }
        return 0;
    }
}

Q_LOGGING_CATEGORY(lcMbusFram, "qmx.mbus.frame", QtWarningMsg)

namespace {
// The module keeps its passwords in holding registers 9 and 19 and takes a typed one in 18.
bool FramPswdReg(int nReg)
{
    return nReg == 9 || nReg == 18 || nReg == 19;
}

QString FramRslt(int nRslt)
{
    switch (nRslt) {
    case 0: return QStringLiteral("success");
    case 0x100: return QStringLiteral("time-out");
    case 0x200: return QStringLiteral("read error");
    case 0x600: return QStringLiteral("write error");
    case 0x1400: return QStringLiteral("bad CRC/LRC");
    default:
        return nRslt > 0 && nRslt < 0x100 ? QStringLiteral("exception %1").arg(nRslt)
                                          : QStringLiteral("result %1").arg(nRslt);
    }
}
} // namespace

MbusFramTrace::MbusFramTrace(const MbusRqst &r, bool bAsci, const QByteArray &bRqst)
{
    if (!lcMbusFram().isDebugEnabled())
        return;
    m_bOn = true;
    m_bAsci = bAsci;
    m_bBcst = r.nNode == 0;
    m_nNode = r.nNode;
    m_nFctn = r.nFctn;
    // Offsets in the binary frame (node, function, ...): a single write's value sits at 4 in the
    // request and its echo, a multiple write's values from 7, a read's reply values from 3. The
    // check follows the data, and 16 bits of check over an otherwise known frame tell the value,
    // so it goes too.
    const auto Chck = [bAsci](QList<int> &a, int nEnd) {
        if (a.isEmpty())
            return;
        a << nEnd;
        if (!bAsci)
            a << nEnd + 1;
    };
    if (r.nFctn == 6 && FramPswdReg(r.nStrt)) {
        m_aHide << 4 << 5;
        Chck(m_aHide, 6);
        m_aHideRply = m_aHide;
    } else if (r.nFctn == 16 || r.nFctn == 3) {
        QList<int> &a = r.nFctn == 16 ? m_aHide : m_aHideRply;
        const int nData = r.nFctn == 16 ? 7 : 3;
        for (int i = 0; i < r.nQnty; ++i)
            if (FramPswdReg(r.nStrt + i))
                a << nData + 2 * i << nData + 1 + 2 * i;
        Chck(a, nData + 2 * r.nQnty);
    }
    m_tmr.start();
    qCDebug(lcMbusFram).noquote() << "request" << Hex(bRqst, true);
}

QString MbusFramTrace::Hex(const QByteArray &b, bool bRqst) const
{
    QStringList aByte;
    for (char c : b)
        aByte << QStringLiteral("%1").arg(uint8_t(c), 2, 16, QLatin1Char('0')).toUpper();
    const QList<int> &aHide = bRqst ? m_aHide : m_aHideRply;
    if (aHide.isEmpty())
        return aByte.join(QLatin1Char(' '));
    // What arrives may hold noise or another node's frame ahead of our reply: every place where
    // a frame of our node and function could begin is masked as if it did (a false start only
    // hides a few more bytes).
    QByteArray bHead;
    bHead.append(char(m_nNode)).append(char(m_nFctn));
    if (m_bAsci)
        bHead = ':' + bHead.toHex().toUpper();
    for (int k = 0; k + bHead.size() <= b.size(); ++k) {
        const QByteArray bAt = b.mid(k, bHead.size());
        if ((m_bAsci ? bAt.toUpper() : bAt) != bHead || (bRqst && k > 0))
            continue;
        for (int n : aHide) {
            // An ASCII frame is ':' and two characters per byte.
            const int nFrst = m_bAsci ? k + 1 + 2 * n : k + n, nLast = m_bAsci ? nFrst + 1 : nFrst;
            for (int i = nFrst; i <= nLast && i < aByte.size(); ++i)
                aByte[i] = QStringLiteral("**");
        }
    }
    return aByte.join(QLatin1Char(' '));
}

void MbusFramTrace::End(int nRslt)
{
    if (!m_bOn)
        return;
    m_bOn = false;
    const QString sMs = QString::number(double(m_tmr.nsecsElapsed()) / 1e6, 'f', 1);
    if (m_bBcst && m_bRecv.isEmpty() && nRslt == 0)
        qCDebug(lcMbusFram).noquote() << QStringLiteral("broadcast sent after %1 ms: no reply expected").arg(sMs);
    else if (m_bRecv.isEmpty())
        qCDebug(lcMbusFram).noquote() << QStringLiteral("no reply after %1 ms: %2").arg(sMs, FramRslt(nRslt));
    else
        qCDebug(lcMbusFram).noquote() << QStringLiteral("reply %1 after %2 ms: %3").arg(Hex(m_bRecv, false), sMs, FramRslt(nRslt));
}
