#pragma once
// Modbus frames as the serial master builds and reads them: the request PDU of each function, the
// RTU (CRC-16) and ASCII (LRC) envelopes, and the scanners that pick our reply out of what arrives.
#include <QByteArray>
#include <QElapsedTimer>
#include <QList>
#include <QLoggingCategory>
#include <cstdint>

// Every request and reply on the line, in hex with its timing: off by default, on with
// QT_LOGGING_RULES="qmx.mbus.frame.debug=true", for diagnosing a real line.
Q_DECLARE_LOGGING_CATEGORY(lcMbusFram)

struct MbusRqst;

// Logs a transaction's request when made and, when it ends, what came back, when, and the
// transaction's result. The module's password registers show as "**" wherever a frame carries
// them, request or reply (a write, its echo, a read's data), and so do that frame's check bytes,
// which would give them away.
class MbusFramTrace {
public:
    MbusFramTrace(const MbusRqst &r, bool bAsci, const QByteArray &bRqst);
    MbusFramTrace(const MbusFramTrace &) = delete;
    MbusFramTrace &operator=(const MbusFramTrace &) = delete;
    // The bytes as they arrive, before any scanning drops them.
    void Recv(const char *pData, int nLen)
    {
        if (m_bOn)
            m_bRecv.append(pData, nLen);
    }
    // nRslt is the master's result code (0, an exception code, or one of MbusCtrl's codes).
    void End(int nRslt);

private:
    QString Hex(const QByteArray &b, bool bRqst) const;

    bool m_bOn = false;
    bool m_bAsci = false;
    bool m_bBcst = false;
    uint8_t m_nNode = 0;
    uint8_t m_nFctn = 0;
    // Byte offsets from the start of the binary frame (its node byte) whose values are hidden,
    // in the request and in our reply.
    QList<int> m_aHide, m_aHideRply;
    QByteArray m_bRecv;
    QElapsedTimer m_tmr;
};

uint16_t MbusCrc16(const char *pData, int nLen);
uint8_t MbusLrc(const char *pData, int nLen);

// What one transaction asks. Bits travel packed 16 to a word, the first bit in bit 0 of word 0.
struct MbusRqst {
    uint8_t nNode = 1;
    uint8_t nFctn = 3;
    uint16_t nStrt = 0;
    uint16_t nQnty = 1;
    QList<uint16_t> aWord;  // the data of a write
};

// The limits of one transaction per function; 0 for a function the master does not send.
int MbusQntyMax(int nFctn);
// True for functions 5, 6, 15 and 16.
bool MbusFctnWrit(int nFctn);
// Number of data words a function moves for a quantity: registers, or bits rounded up to words.
int MbusWordCnt(int nFctn, int nQnty);

QByteArray MbusPduRqst(const MbusRqst &r);
// The length of the normal reply PDU, function code included.
int MbusPduRplyLen(const MbusRqst &r);
// Checks a normal reply PDU against the request and unpacks the data words of a read into aWord.
// Answers 0, or the master's read-error code when the reply does not fit the request.
int MbusPduRply(const MbusRqst &r, const QByteArray &bPdu, QList<uint16_t> &aWord);

QByteArray MbusRtuWrap(uint8_t nNode, const QByteArray &bPdu);
// r's whole RTU request in bFram, which keeps its room: a master that asks again and again
// allocates nothing for it.
void MbusRtuRqst(const MbusRqst &r, QByteArray &bFram);
QByteArray MbusAsciiWrap(uint8_t nNode, const QByteArray &bPdu);

// Scanning the received bytes for the reply to r. Frames from another node or with another
// function code are dropped from bRecv and scanning goes on. Answers MbusScanMore while the
// reply is incomplete; otherwise a result: 0 with the reply PDU in bPdu, the exception code of
// an exception reply, or the CRC/LRC or read error codes.
inline constexpr int MbusScanMore = -1;
int MbusRtuScan(QByteArray &bRecv, const MbusRqst &r, QByteArray &bPdu);
int MbusAsciiScan(QByteArray &bRecv, const MbusRqst &r, QByteArray &bPdu);
