/*
 * Wraps the serial Modbus control in small steps: a caller sets function, start and quantity,
 * fills the data words for a write, has the transaction run, and decodes the same data words after
 * a read. Multi-word values pass through a small copied image, which leaves their layout to the
 * register-image codecs. The current control is held in LinkSesn, and the result texts look there
 * for the note on a port that did not open. Port settings are applied either with waits that let
 * events run or without any.
 */
#include "link/MbusUtil.h"

#include "model/ApplGlob.h"
#include "model/LinkSesn.h"
#include "model/LinkState.h"
#include "platform/MbusCtrl.h"

#include <QCoreApplication>
#include <algorithm>
#include <array>
#include <QElapsedTimer>
#include <QEventLoop>

namespace {

// Drops the sign and keeps the bits: a data word of -1 becomes 65535.
uint16_t WordU(MbusCtrl *pOcx, int n) { return uint16_t(pOcx->DataWord(n)); }

// Data words n .. n + nCnt - 1 as an image of their own, for the register-image codecs; and an
// image put back from data word n.
std::vector<uint16_t> Take(MbusCtrl *pOcx, int n, int nCnt)
{
    // A negative count gives an empty image; cast to size_t unchecked, it would become a huge
    // size.
    std::vector<uint16_t> w(size_t(std::max(nCnt, 0)));
    for (size_t i = 0; i < w.size(); ++i)
        w[i] = WordU(pOcx, n + int(i));
    return w;
}

void Give(MbusCtrl *pOcx, int n, RegWordsC w)
{
    for (size_t i = 0; i < w.size(); ++i)
        pOcx->setDataWord(n + int(i), int16_t(w[i]));
}

} // namespace

MbusCtrl *ocxMbus() { return LinkSesn.Ocx; }

void ocxMbusSet(MbusCtrl *pOcx) { LinkSesn.Ocx = pOcx; }

void MbusTranSet(MbusCtrl *pOcx, int16_t nFctn, int32_t nStrt, int16_t nQnty)
{
    pOcx->setFunction(nFctn);
    pOcx->setMemStart(QString::number(nStrt));
    pOcx->setMemQty(nQnty);
}

void MbusTranClr(MbusCtrl *pOcx, int16_t nQnty)
{
    for (int i = 0; i < nQnty; ++i)
        pOcx->setDataWord(i, 0);
}

std::vector<uint16_t> MbusImag(MbusCtrl *pOcx)
{
    // The clamp keeps a quantity outside the control's room from sizing the vector wrongly or
    // sending the loop past the last data word.
    std::vector<uint16_t> w(size_t(std::clamp<int>(pOcx->MemQty(), 0, MbusCtrl::DataWordRoom)));
    for (size_t i = 0; i < w.size(); ++i)
        w[i] = WordU(pOcx, int(i));
    return w;
}

void MbusImagSet(MbusCtrl *pOcx, RegWordsC w)
{
    for (size_t i = 0; i < w.size(); ++i)
        pOcx->setDataWord(int(i), int16_t(w[i]));
}

int16_t MbusWordGet(MbusCtrl *pOcx, int16_t n) { return pOcx->DataWord(n); }

int32_t MbusWordGetU(MbusCtrl *pOcx, int16_t n) { return WordU(pOcx, n); }

int16_t MbusWordPut(MbusCtrl *pOcx, int16_t n, int16_t nValu)
{
    pOcx->setDataWord(n, nValu);
    return nValu;
}

int32_t MbusWordPutU(MbusCtrl *pOcx, int16_t n, int32_t nValu)
{
    // The low 16 bits are stored whatever the sign or size: 65535 goes in as -1 and 70000 as 4464.
    // The answer is the value as given, not as stored.
    pOcx->setDataWord(n, int16_t(uint16_t(nValu & 0xFFFF)));
    return nValu;
}

// Words 0x0001 at n and 0x0002 at n + 1 give 65538.
int32_t MbusLongGet(MbusCtrl *pOcx, int16_t n) { return RegLongGet(Take(pOcx, n, 2), 0); }

int32_t MbusLongPut(MbusCtrl *pOcx, int16_t n, int32_t nValu)
{
    std::array<uint16_t, 2> w{};
    RegLongPut(w, 0, nValu);
    Give(pOcx, n, w);
    return nValu;
}

float MbusFlotGet(MbusCtrl *pOcx, int16_t n) { return RegFlotGet(Take(pOcx, n, 2), 0); }

float MbusFlotPut(MbusCtrl *pOcx, int16_t n, float nValu)
{
    std::array<uint16_t, 2> w{};
    RegFlotPut(w, 0, nValu);
    Give(pOcx, n, w);
    return nValu;
}

QString MbusStrgGet(MbusCtrl *pOcx, int16_t n, int16_t nLen)
{
    // An odd length still takes the whole register of its last character: nLen 5 gives (5 + 1) / 2
    // = 3 registers. A length of 0 or less reads nothing and gives a null string.
    return nLen <= 0 ? QString() : RegStrgGet(Take(pOcx, n, (nLen + 1) / 2), 0, nLen);
}

QString MbusStrgPut(MbusCtrl *pOcx, int16_t n, const QString &sText, int16_t nLen)
{
    if (nLen > 0) {
        // The image starts at zero, so a byte that RegStrgPut leaves alone goes out as 0 and not
        // as a remnant of the last transaction.
        std::vector<uint16_t> w(size_t((nLen + 1) / 2));
        RegStrgPut(w, 0, sText, nLen);
        Give(pOcx, n, w);
    }
    return sText;
}

uint32_t MbusAcumGet(MbusCtrl *pOcx, int16_t n, bool bSplt) { return RegAcumGet(Take(pOcx, n, 2), 0, bSplt); }

QString MbusDttmText(MbusCtrl *pOcx, int16_t n)
{
    return RegDttmText(Take(pOcx, n, 2), 0, QStringLiteral("<clock not set>"));
}

QString MbusDttmBlnk(MbusCtrl *pOcx, int16_t n, int32_t *pRaw)
{
    // The caller gets the packed number as well, even where the text comes out empty.
    if (pRaw)
        *pRaw = MbusLongGet(pOcx, n);
    return RegDttmText(Take(pOcx, n, 2), 0);
}

QString MbusCommText(int16_t nBaud, int16_t nPrty, int16_t nDbts, int16_t nSbts)
{
    // Codes outside their lists (a damaged record) give 9600,N,8,1 rather than a nonsense rate.
    const int nB = nBaud >= 0 && nBaud <= 6 ? nBaud : 5;
    const QChar cPrty = QStringLiteral("NOE").at(nPrty >= 0 && nPrty <= 2 ? nPrty : 0);
    const int nD = 8 - (nDbts == 1 ? 1 : 0);
    const int nS = nSbts == 1 ? 2 : 1;
    // Codes 5, 0, 0, 0 give 300 << 5 = 9600 and so "9600,N,8,1"; the highest code, 6, gives 19200.
    return QStringLiteral("%1,%2,%3,%4").arg(300 << nB).arg(cPrty).arg(nD).arg(nS);
}

bool MbusPortCnfg(MbusCtrl *pOcx, const PortLoclRec &p)
{
    // ComIndx counts from 0 and adapters from 1. A change of adapter can leave the control busy
    // giving up the old port, so the line settings are set only after the wait.
    pOcx->setAdapter(int16_t(p.ComIndx + 1));
    MbusWait(pOcx);
    pOcx->setCommSettings(MbusCommText(p.Baud, p.Prty, p.Dbts, p.Sbts));
    MbusWait(pOcx);
    pOcx->setDataMode(p.Mode == 1 ? 1 : 0);
    pOcx->setNodeAddress(p.SlavAddr);
    pOcx->setTimeoutTrans(p.RspTmot);
    pOcx->setAddressType(1);
    QCoreApplication::processEvents();
    return MbusPortOk(pOcx);
}

void MbusPortPut(MbusCtrl *pOcx, const PortLoclRec &p)
{
    const int16_t nAdpt = int16_t(p.ComIndx + 1);
    // Adapter and line settings are set only when they differ, so putting the same record again
    // changes neither.
    if (pOcx->Adapter() != nAdpt)
        pOcx->setAdapter(nAdpt);
    const QString sComm = MbusCommText(p.Baud, p.Prty, p.Dbts, p.Sbts);
    if (pOcx->CommSettings() != sComm)
        pOcx->setCommSettings(sComm);
    pOcx->setDataMode(p.Mode == 1 ? 1 : 0);
    pOcx->setNodeAddress(p.SlavAddr);
    pOcx->setTimeoutTrans(p.RspTmot);
    pOcx->setAddressType(1);
}

bool MbusPortOk(MbusCtrl *)
{
    return true;
}

void MbusPortRlse(MbusCtrl *pOcx)
{
    PortLoclRec p;
    // MbusPortCnfg adds the 1 back, so the control lands on AdptRlse. Going through it also brings
    // its waits, so this call yields to the user interface.
    p.ComIndx = MbusCtrl::AdptRlse - 1;
    p.RspTmot = 100;
    p.CopyPort = 0;
    p.SlavAddr = 1;
    p.Baud = 6;
    p.Prty = 0;
    p.Dbts = 0;
    p.Sbts = 0;
    p.Mode = 0;
    MbusPortCnfg(pOcx, p);
}

// Event handlers run inside this call, so shared state that a caller read beforehand may have
// changed by the time it returns.
void MbusWait(MbusCtrl *pOcx)
{
    // A wait on an idle control is a yield: what is pending runs once.
    if (!pOcx->Busy()) {
        QCoreApplication::processEvents();
        return;
    }
    // The user interface runs, sleeping between its events, until the control's completion (an
    // event like any other) has made it idle. Nothing more runs after it: a repaint that the reply
    // asked for waits for the next transaction's wire time instead of delaying its request.
    while (pOcx->Busy())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

QString MbusErrText(int16_t nRslt)
{
    // Codes 1 to 8 carry the meanings of Modbus exception codes. The listed codes from 0x100 up
    // have a zero low byte, so the two sets cannot collide.
    switch (nRslt) {
    case 1: return QStringLiteral("Illegal function.");
    case 2: return QStringLiteral("Illegal data address.");
    case 3: return QStringLiteral("Illegal data value.");
    case 4: return QStringLiteral("Failure in associated device.");
    case 5: return QStringLiteral("Acknowledge.");
    case 6: return QStringLiteral("Busy, rejected message.");
    case 7: return QStringLiteral("Negative ack.");
    case 8: return QStringLiteral("Memory parity error.");
    case 0x100: return QStringLiteral("Communication timeout.");
    case 0x200: return QStringLiteral("Error reading from comm port.");
    case 0x500: {
        // The control's note says which device and why, on a line of its own.
        const QString sText = QStringLiteral("Can't open comm port.  In use by another process?");
        // The note belongs to the control's last result, so it is added only when that result is
        // the code being explained; otherwise the plain text stands alone.
        const QString sNote = LinkSesn.Ocx && LinkSesn.Ocx->Result() == nRslt ? LinkSesn.Ocx->ResultNote() : QString();
        return sNote.isEmpty() ? sText : sText + CRLF + sNote;
    }
    case 0x600: return QStringLiteral("Error writing to comm port.");
    case 0x1200: return QStringLiteral("Illegal broadcast function.");
    case 0x1300: return QStringLiteral("Control termination requested.");
    case 0x1400: return QStringLiteral("Bad CRC/LRC.");
    case 0x1500: return QStringLiteral("Invalid function property.");
    case 0x1600: return QStringLiteral("Invalid adapter property.");
    default:
        // An unlisted code is shown in decimal and in four hex digits: 1792 gives "Error 1792
        // (0700h)." The cast to 16 bits keeps a negative code at four digits, -1 showing as FFFF.
        return QStringLiteral("Error %1 (%2h).").arg(nRslt).arg(QString::number(uint16_t(nRslt), 16).toUpper().rightJustified(4, u'0'));
    }
}
