#include "MbusCtrl.h"

#include "MbusFram.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSerialPort>
#include <QThread>
#include <QTimer>

#include <cmath>
#include <poll.h>

namespace {

QString PortConfPath;  // empty: comports.conf beside the program

struct CommSet {
    int nBaud = 9600;
    QSerialPort::Parity ePrty = QSerialPort::NoParity;
    QSerialPort::DataBits eDbts = QSerialPort::Data8;
    QSerialPort::StopBits eSbts = QSerialPort::OneStop;

    int BitsPerChar() const
    {
        return 1 + int(eDbts) + (ePrty == QSerialPort::NoParity ? 0 : 1) + (eSbts == QSerialPort::TwoStop ? 2 : 1);
    }
    bool operator==(const CommSet &) const = default;
};

bool CommParse(const QString &sComm, CommSet &c)
{
    const QStringList aPart = sComm.split(u',');
    if (aPart.size() != 4)
        return false;
    bool bOk = false;
    const int nBaud = aPart[0].trimmed().toInt(&bOk);
    if (!bOk || nBaud <= 0)
        return false;
    const QString sPrty = aPart[1].trimmed().toUpper();
    QSerialPort::Parity ePrty;
    if (sPrty == u"N")
        ePrty = QSerialPort::NoParity;
    else if (sPrty == u"O")
        ePrty = QSerialPort::OddParity;
    else if (sPrty == u"E")
        ePrty = QSerialPort::EvenParity;
    else
        return false;
    const int nDbts = aPart[2].trimmed().toInt(&bOk);
    if (!bOk || nDbts < 5 || nDbts > 8)
        return false;
    const int nSbts = aPart[3].trimmed().toInt(&bOk);
    if (!bOk || (nSbts != 1 && nSbts != 2))
        return false;
    c.nBaud = nBaud;
    c.ePrty = ePrty;
    c.eDbts = QSerialPort::DataBits(nDbts);
    c.eSbts = nSbts == 2 ? QSerialPort::TwoStop : QSerialPort::OneStop;
    return true;
}

// One transaction as the line thread receives it: the request plus where and how to send it.
struct LineJob {
    QString sDvce;
    CommSet c;
    bool bAsci = false;
    int nTmot = 1000;
    MbusRqst r;
};

} // namespace

// The serial side. Lives on the control's own thread; every member runs there.
class MbusLine : public QObject
{
public:
    explicit MbusLine(MbusCtrl *pCtrl) : m_pCtrl(pCtrl) {}

    void Run(const LineJob &j);
    // Gives up the port now, or as soon as the transaction in flight ends.
    void Rlse();
    void Stop();

private:
    bool Open(const LineJob &j);
    void Close();
    void Apply(const CommSet &c);
    void OnRead();
    void OnWritten();
    void OnError(QSerialPort::SerialPortError eErr);
    void OnTmot();
    bool Gone() const;
    void Finish(int nRslt, const QList<uint16_t> &aWord = {});
    int WireMs(int nByte) const;

    MbusCtrl *m_pCtrl;
    QSerialPort *m_pPort = nullptr;
    QTimer *m_pTmr = nullptr;
    QString m_sDvce;
    CommSet m_c;
    bool m_bOpen = false;
    bool m_bBusy = false;
    bool m_bRlse = false;
    bool m_bWrtn = false;
    LineJob m_j;
    QByteArray m_bRecv;
};

int MbusLine::WireMs(int nByte) const
{
    return int(std::ceil(double(nByte) * m_c.BitsPerChar() * 1000.0 / m_c.nBaud));
}

void MbusLine::Apply(const CommSet &c)
{
    // A device that refuses a setting (a pseudo-terminal takes neither parity nor 7 bits) is still
    // used as it is: the failures are not errors of the transaction.
    m_pPort->setBaudRate(c.nBaud);
    m_pPort->setDataBits(c.eDbts);
    m_pPort->setParity(c.ePrty);
    m_pPort->setStopBits(c.eSbts);
    m_pPort->setFlowControl(QSerialPort::NoFlowControl);
    m_pPort->clearError();
    m_c = c;
}

bool MbusLine::Open(const LineJob &j)
{
    if (m_bOpen && m_sDvce == j.sDvce) {
        if (!(m_c == j.c))
            Apply(j.c);
        return true;
    }
    Close();
    if (!m_pPort) {
        m_pPort = new QSerialPort(this);
        connect(m_pPort, &QSerialPort::readyRead, this, &MbusLine::OnRead);
        connect(m_pPort, &QSerialPort::bytesWritten, this, &MbusLine::OnWritten);
        connect(m_pPort, &QSerialPort::errorOccurred, this, &MbusLine::OnError);
        m_pTmr = new QTimer(this);
        m_pTmr->setSingleShot(true);
        m_pTmr->setTimerType(Qt::PreciseTimer);
        connect(m_pTmr, &QTimer::timeout, this, &MbusLine::OnTmot);
    }
    m_pPort->setPortName(j.sDvce);
    // Settings go in before open(), so that a real port starts out right.
    Apply(j.c);
    if (!m_pPort->open(QIODevice::ReadWrite)) {
        const auto eErr = m_pPort->error();
        m_pPort->clearError();
        if (eErr == QSerialPort::DeviceNotFoundError || eErr == QSerialPort::PermissionError || eErr == QSerialPort::OpenError)
            return false;
        // Refused settings: take the device as it comes.
        Apply(CommSet{});
        if (!m_pPort->open(QIODevice::ReadWrite)) {
            m_pPort->clearError();
            return false;
        }
        m_c = j.c;
    }
    m_pPort->clearError();
    m_sDvce = j.sDvce;
    m_bOpen = true;
    return true;
}

void MbusLine::Close()
{
    if (m_pPort && m_pPort->isOpen())
        m_pPort->close();
    if (m_pPort)
        m_pPort->clearError();
    m_bOpen = false;
    m_sDvce.clear();
}

void MbusLine::Rlse()
{
    if (m_bBusy)
        m_bRlse = true;
    else
        Close();
}

void MbusLine::Stop()
{
    if (m_pTmr)
        m_pTmr->stop();
    m_bBusy = false;
    Close();
    delete m_pPort;
    m_pPort = nullptr;
    delete m_pTmr;
    m_pTmr = nullptr;
}

void MbusLine::Run(const LineJob &j)
{
    m_j = j;
    m_bBusy = true;
    m_bWrtn = false;
    m_bRecv.clear();
    if (!Open(j)) {
        Finish(MbusCtrl::RsltOpen);
        return;
    }
    // Whatever came in since the last transaction belongs to none.
    m_pPort->clear(QSerialPort::Input);
    m_pPort->readAll();
    const QByteArray bPdu = MbusPduRqst(j.r);
    const QByteArray bFram = j.bAsci ? MbusAsciiWrap(j.r.nNode, bPdu) : MbusRtuWrap(j.r.nNode, bPdu);
    if (m_pPort->write(bFram) != bFram.size()) {
        Finish(MbusCtrl::RsltWrit);
        return;
    }
    m_pPort->flush();
    if (!m_bBusy)  // the port failed while writing
        return;
    // Until the request is out, the guard covers the whole of its time on the line.
    m_pTmr->start(j.nTmot + WireMs(bFram.size()));
    if (m_pPort->bytesToWrite() == 0)
        OnWritten();
}

void MbusLine::OnWritten()
{
    if (!m_bBusy || m_bWrtn || m_pPort->bytesToWrite() > 0)
        return;
    m_bWrtn = true;
    // The last byte is in the driver; it reaches the line within its wire time, and the reply
    // time-out runs from there.
    const QByteArray bPdu = MbusPduRqst(m_j.r);
    const int nFram = m_j.bAsci ? 1 + 2 * (bPdu.size() + 2) + 2 : bPdu.size() + 3;
    if (m_j.r.nNode == 0) {  // broadcast: nobody answers
        Finish(0);
        return;
    }
    m_pTmr->start(m_j.nTmot + WireMs(nFram));
    if (!m_bRecv.isEmpty() || m_pPort->bytesAvailable() > 0)
        OnRead();
}

void MbusLine::OnRead()
{
    if (!m_bBusy || !m_bWrtn) {
        if (!m_bBusy)
            m_pPort->readAll();
        return;
    }
    m_bRecv.append(m_pPort->readAll());
    QByteArray bPdu;
    const int nRslt = m_j.bAsci ? MbusAsciiScan(m_bRecv, m_j.r, bPdu) : MbusRtuScan(m_bRecv, m_j.r, bPdu);
    if (nRslt == MbusScanMore)
        return;
    if (nRslt != 0) {
        Finish(nRslt);
        return;
    }
    QList<uint16_t> aWord;
    const int nChck = MbusPduRply(m_j.r, bPdu, aWord);
    Finish(nChck, aWord);
}

void MbusLine::OnError(QSerialPort::SerialPortError eErr)
{
    if (eErr != QSerialPort::ResourceError && eErr != QSerialPort::ReadError && eErr != QSerialPort::WriteError)
        return;
    // A read that finds nothing is reported as a read error too (stray bytes flushed between the
    // notice and the read); only a device that has hung up or gone is one.
    if (eErr == QSerialPort::ReadError && !Gone()) {
        m_pPort->clearError();
        return;
    }
    // The device is gone or broken: give it up, the next transaction opens it again.
    if (m_bBusy)
        Finish(eErr == QSerialPort::WriteError || !m_bWrtn ? MbusCtrl::RsltWrit : MbusCtrl::RsltRead);
    QMetaObject::invokeMethod(this, [this] { if (!m_bBusy) Close(); }, Qt::QueuedConnection);
}

bool MbusLine::Gone() const
{
    pollfd p{int(m_pPort->handle()), POLLIN, 0};
    return ::poll(&p, 1, 0) < 0 || (p.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0;
}

void MbusLine::OnTmot()
{
    if (!m_bBusy)
        return;
    Finish(m_bWrtn ? MbusCtrl::RsltTmot : MbusCtrl::RsltWrit);
}

void MbusLine::Finish(int nRslt, const QList<uint16_t> &aWord)
{
    if (!m_bBusy)
        return;
    m_bBusy = false;
    if (m_pTmr)
        m_pTmr->stop();
    if (m_bRlse) {
        m_bRlse = false;
        Close();
    }
    QByteArray bWord(reinterpret_cast<const char *>(aWord.constData()), aWord.size() * int(sizeof(uint16_t)));
    MbusCtrl *pCtrl = m_pCtrl;
    QMetaObject::invokeMethod(pCtrl, [pCtrl, nRslt, bWord] { pCtrl->Done(nRslt, bWord); }, Qt::QueuedConnection);
}

MbusCtrl::MbusCtrl(QObject *pParent) : QObject(pParent)
{
    m_pThrd = new QThread;
    m_pThrd->setObjectName(QStringLiteral("MbusCtrl"));
    m_pLine = new MbusLine(this);
    m_pLine->moveToThread(m_pThrd);
    m_pThrd->start();
}

MbusCtrl::~MbusCtrl()
{
    MbusLine *pLine = m_pLine;
    QMetaObject::invokeMethod(pLine, [pLine] { pLine->Stop(); }, Qt::BlockingQueuedConnection);
    m_pThrd->quit();
    m_pThrd->wait();
    delete m_pLine;
    delete m_pThrd;
}

void MbusCtrl::setAdapter(int16_t nAdpt)
{
    if (nAdpt == m_nAdpt && nAdpt != AdptRlse)
        return;
    m_nAdpt = nAdpt;
    // Busy until the port held so far is given up, so that whoever waits may take it next.
    if (!m_bBusy) {
        m_bBusy = true;
        m_bRlsg = true;
    }
    MbusLine *pLine = m_pLine;
    QMetaObject::invokeMethod(pLine, [pLine, this] {
        pLine->Rlse();
        QMetaObject::invokeMethod(this, [this] { RlseDone(); }, Qt::QueuedConnection);
    }, Qt::QueuedConnection);
}

void MbusCtrl::RlseDone()
{
    if (m_bRlsg) {
        m_bRlsg = false;
        m_bBusy = false;
    }
}

void MbusCtrl::setCommSettings(const QString &sComm)
{
    CommSet c;
    if (CommParse(sComm, c))
        m_sComm = sComm;
}

int16_t MbusCtrl::DataWord(int i) const
{
    return i >= 0 && i < DataWordRoom ? m_aWord[i] : 0;
}

void MbusCtrl::setDataWord(int i, int16_t nValu)
{
    if (i >= 0 && i < DataWordRoom)
        m_aWord[i] = nValu;
}

void MbusCtrl::PortConfSet(const QString &sPath) { PortConfPath = sPath; }

QString MbusCtrl::PortDevice(int nAdpt)
{
    if (nAdpt < 1 || nAdpt >= AdptRlse)
        return QString();
    const QString sPath = PortConfPath.isEmpty()
        ? QCoreApplication::applicationDirPath() + QStringLiteral("/comports.conf") : PortConfPath;
    QFile f(sPath);
    if (f.open(QIODevice::ReadOnly | QIODevice::Text)) {
        const QString sKey = QStringLiteral("COM%1").arg(nAdpt);
        while (!f.atEnd()) {
            const QString sLine = QString::fromUtf8(f.readLine()).trimmed();
            const int nEq = sLine.indexOf(u'=');
            if (nEq <= 0 || sLine.startsWith(u'#'))
                continue;
            if (sLine.left(nEq).trimmed().compare(sKey, Qt::CaseInsensitive) != 0)
                continue;
            const QString sDvce = sLine.mid(nEq + 1).trimmed();
            if (!sDvce.isEmpty())
                return sDvce;
        }
    }
    return QStringLiteral("/dev/ttyS%1").arg(nAdpt - 1);
}

void MbusCtrl::Refresh()
{
    // A release in progress is no transaction: the line gives up the port before it runs this one.
    if (m_bBusy && !m_bRlsg)
        return;
    m_bBusy = true;
    m_bRlsg = false;
    const auto Fail = [this](int nRslt) {
        QMetaObject::invokeMethod(this, [this, nRslt] { Done(nRslt, QByteArray()); }, Qt::QueuedConnection);
    };
    LineJob j;
    j.sDvce = PortDevice(m_nAdpt);
    if (j.sDvce.isEmpty())
        return Fail(RsltAdpt);
    const int nQmax = MbusQntyMax(m_nFctn);
    bool bOk = false;
    const uint nStrt = m_sStrt.toUInt(&bOk, 10);
    if (nQmax == 0 || !bOk || nStrt > 0xFFFF || m_nQnty < 1 || m_nQnty > nQmax || nStrt + uint(m_nQnty) > 0x10000
        || m_nNode < 0 || m_nNode > 247)
        return Fail(RsltFctn);
    if (m_nNode == 0 && !MbusFctnWrit(m_nFctn))
        return Fail(RsltBcst);
    CommParse(m_sComm, j.c);
    j.bAsci = m_nMode == 1;
    j.nTmot = std::max(0, m_nTmot);
    j.r.nNode = uint8_t(m_nNode);
    j.r.nFctn = uint8_t(m_nFctn);
    j.r.nStrt = uint16_t(nStrt);
    j.r.nQnty = uint16_t(m_nQnty);
    if (MbusFctnWrit(m_nFctn)) {
        const int nWord = MbusWordCnt(m_nFctn, m_nQnty);
        for (int i = 0; i < nWord; ++i)
            j.r.aWord.append(uint16_t(m_aWord[i]));
    }
    MbusLine *pLine = m_pLine;
    QMetaObject::invokeMethod(pLine, [pLine, j] { pLine->Run(j); }, Qt::QueuedConnection);
}

void MbusCtrl::Done(int nRslt, const QByteArray &bWord)
{
    const int nWord = std::min<int>(DataWordRoom, bWord.size() / int(sizeof(uint16_t)));
    const auto *pWord = reinterpret_cast<const uint16_t *>(bWord.constData());
    for (int i = 0; i < nWord; ++i)
        m_aWord[i] = int16_t(pWord[i]);
    m_nRslt = int16_t(nRslt);
    m_bBusy = false;
    emit Complete();
}
