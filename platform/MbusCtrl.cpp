#include "MbusCtrl.h"
#include "PortMap.h"

#include "MbusFram.h"

#include <QCoreApplication>
#include <QFile>
#include <QSerialPort>
#include <QThread>

#include <chrono>
#include <thread>
#include <QDeadlineTimer>

#include <atomic>
#include <cerrno>
#include <cmath>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace {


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
    int nAdpt = 0;
    CommSet c;
    bool bAsci = false;
    int nTmot = 1000;
    MbusRqst r;
};

} // namespace

// The serial side: the control's own thread runs one command at a time from a queue. The
// exchange itself waits on the port (QSerialPort's waits), never on the user interface's thread.
class MbusLine
{
public:
    explicit MbusLine(MbusCtrl *pCtrl) : m_pCtrl(pCtrl) {}

    // From the control's thread.
    void Post(std::function<void()> fCmd);
    void Stop();
    // The thread's body.
    void Loop();

    void Exchange(const LineJob &j);
    void Rlse();

private:
    int Send(const LineJob &j, QList<uint16_t> &aWord);
    bool Open(const LineJob &j);
    void Settle();
    void Close();
    void Apply(const CommSet &c);
    int WireMs(int nByte) const;
    int GapMs() const;

    MbusCtrl *m_pCtrl;
    std::mutex m_mx;
    std::condition_variable m_cv;
    std::deque<std::function<void()>> m_aCmd;
    std::atomic<bool> m_bStop{false};
    std::atomic<int> m_nPend{0};  // commands queued, readable without the lock
    std::unique_ptr<QSerialPort> m_pPort;
    int m_nAdpt = 0;  // the adapter whose device is open
    CommSet m_c;
    bool m_bOpen = false;
    // After a time-out the reply may still come: until this deadline, or the line's gap after the
    // last byte that came, whatever arrives is the old reply's and goes.
    bool m_bDrty = false;
    QDeadlineTimer m_tDrty;
    QString m_sOpenFail;  // why the last opening failed, for the user
};

void MbusLine::Post(std::function<void()> fCmd)
{
    {
        std::lock_guard l(m_mx);
        m_aCmd.push_back(std::move(fCmd));
        m_nPend.fetch_add(1, std::memory_order_release);
    }
    m_cv.notify_one();
}

void MbusLine::Stop()
{
    {
        std::lock_guard l(m_mx);
        m_bStop = true;
    }
    m_cv.notify_one();
}

void MbusLine::Loop()
{
    m_pPort = std::make_unique<QSerialPort>();
    for (;;) {
        std::function<void()> fCmd;
        {
            // A program that polls sends its next request right after the last reply: look for it
            // a moment before going to sleep, which saves a thread wake-up on each transaction.
            const auto tSpin = std::chrono::steady_clock::now() + std::chrono::microseconds(500);
            while (!m_nPend.load(std::memory_order_acquire) && !m_bStop && std::chrono::steady_clock::now() < tSpin)
                std::this_thread::yield();
            std::unique_lock l(m_mx);
            m_cv.wait(l, [this] { return m_bStop || !m_aCmd.empty(); });
            if (m_bStop)
                break;
            fCmd = std::move(m_aCmd.front());
            m_aCmd.pop_front();
            m_nPend.fetch_sub(1, std::memory_order_relaxed);
        }
        fCmd();
    }
    Close();
    m_pPort.reset();
}

int MbusLine::WireMs(int nByte) const
{
    return int(std::ceil(double(nByte) * m_c.BitsPerChar() * 1000.0 / m_c.nBaud));
}

int MbusLine::GapMs() const
{
    // 3.5 characters, and never less than the 1.75 ms that fast lines use.
    return std::max(2, int(std::ceil(3.5 * m_c.BitsPerChar() * 1000.0 / m_c.nBaud)));
}

void MbusLine::Settle()
{
    m_bDrty = false;
    const int nFd = int(m_pPort->handle());
    char aBuf[256];
    while (!m_tDrty.hasExpired() && !m_bStop) {
        pollfd p{nFd, POLLIN, 0};
        const int n = ::poll(&p, 1, int(std::min<qint64>(m_tDrty.remainingTime(), 50)));
        if (n < 0 && errno != EINTR)
            return;
        if (n > 0 && (p.revents & POLLIN)) {
            if (::read(nFd, aBuf, sizeof aBuf) <= 0)
                return;
            m_tDrty.setRemainingTime(GapMs(), Qt::PreciseTimer);
        } else if (n > 0) {
            return;
        }
    }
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
    if (m_bOpen && m_nAdpt == j.nAdpt) {
        if (!(m_c == j.c))
            Apply(j.c);
        return true;
    }
    Close();
    // The adapter's device is looked up as the port is opened: a new comports.conf applies from
    // the next opening (after a release, another adapter, or a device that went away).
    const QString sDvce = MbusCtrl::PortDevice(j.nAdpt);
    m_pPort->setPortName(sDvce);
    const auto Fail = [&] {
        m_sOpenFail = MbusCtrl::OpenFailText(j.nAdpt, sDvce, m_pPort->errorString());
        m_pPort->clearError();
        return false;
    };
    // Settings go in before open(), so that a real port starts out right.
    Apply(j.c);
    if (!m_pPort->open(QIODevice::ReadWrite)) {
        const auto eErr = m_pPort->error();
        if (eErr == QSerialPort::DeviceNotFoundError || eErr == QSerialPort::PermissionError || eErr == QSerialPort::OpenError)
            return Fail();
        m_pPort->clearError();
        // Refused settings: take the device as it comes.
        Apply(CommSet{});
        if (!m_pPort->open(QIODevice::ReadWrite))
            return Fail();
        m_c = j.c;
    }
    m_pPort->clearError();
    m_nAdpt = j.nAdpt;
    m_bOpen = true;
    m_bDrty = false;
    return true;
}

void MbusLine::Close()
{
    if (m_pPort && m_pPort->isOpen())
        m_pPort->close();
    if (m_pPort)
        m_pPort->clearError();
    m_bOpen = false;
    m_nAdpt = 0;
}

void MbusLine::Rlse()
{
    Close();
    MbusCtrl *pCtrl = m_pCtrl;
    QMetaObject::invokeMethod(pCtrl, [pCtrl] { pCtrl->RlseDone(); }, Qt::QueuedConnection);
}

void MbusLine::Exchange(const LineJob &j)
{
    QList<uint16_t> aWord;
    m_sOpenFail.clear();
    const int nRslt = Send(j, aWord);
    if (nRslt == MbusCtrl::RsltTmot) {
        m_bDrty = true;
        m_tDrty.setRemainingTime(j.nTmot, Qt::PreciseTimer);
    }
    QByteArray bWord(reinterpret_cast<const char *>(aWord.constData()), aWord.size() * int(sizeof(uint16_t)));
    MbusCtrl *pCtrl = m_pCtrl;
    const QString sNote = m_sOpenFail;
    QMetaObject::invokeMethod(pCtrl, [pCtrl, nRslt, bWord, sNote] { pCtrl->Done(nRslt, bWord, sNote); }, Qt::QueuedConnection);
}

int MbusLine::Send(const LineJob &j, QList<uint16_t> &aWord)
{
    // Waits are cut in slices so that a control going away is not held up by a long time-out.
    constexpr int SlceMs = 50;
    if (!Open(j))
        return MbusCtrl::RsltOpen;
    if (m_bDrty)
        Settle();
    // Whatever came in since the last transaction belongs to none.
    m_pPort->clear(QSerialPort::Input);
    m_pPort->clearError();
    const QByteArray bPdu = MbusPduRqst(j.r);
    const QByteArray bFram = j.bAsci ? MbusAsciiWrap(j.r.nNode, bPdu) : MbusRtuWrap(j.r.nNode, bPdu);
    QByteArray bRecv, bRply;
    const MbusFramTrace trace(bFram, bRecv);
    const auto Fail = [this](int nRslt) {
        // The device is gone or broken: give it up, the next transaction opens it again.
        Close();
        return nRslt;
    };
    // A wait that ends without data is not an error of its own: the port reports a time-out, or a
    // read error when its read finds nothing; only a device that has hung up or gone is one.
    const auto Broken = [this] {
        const auto eErr = m_pPort->error();
        m_pPort->clearError();
        if (eErr == QSerialPort::ResourceError)
            return true;
        if (eErr != QSerialPort::ReadError && eErr != QSerialPort::WriteError)
            return false;
        pollfd p{int(m_pPort->handle()), POLLIN, 0};
        return ::poll(&p, 1, 0) < 0 || (p.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0;
    };
    // The request goes straight to the descriptor: through QSerialPort's write buffer it would
    // cost a write notifier switched on and off for every frame.
    const int nFd = int(m_pPort->handle());
    const QDeadlineTimer tWrit(j.nTmot + WireMs(bFram.size()), Qt::PreciseTimer);
    for (int nDone = 0; nDone < bFram.size();) {
        const ssize_t n = ::write(nFd, bFram.constData() + nDone, size_t(bFram.size() - nDone));
        if (n > 0) {
            nDone += int(n);
            continue;
        }
        if (n < 0 && errno != EAGAIN && errno != EINTR)
            return Fail(MbusCtrl::RsltWrit);
        if (m_bStop)
            return MbusCtrl::RsltTerm;
        if (tWrit.hasExpired())
            return Fail(MbusCtrl::RsltWrit);
        pollfd p{nFd, POLLOUT, 0};
        if (::poll(&p, 1, int(std::min<qint64>(tWrit.remainingTime(), SlceMs))) > 0
            && (p.revents & (POLLERR | POLLHUP | POLLNVAL)))
            return Fail(MbusCtrl::RsltWrit);
    }
    if (j.r.nNode == 0)  // broadcast: nobody answers
        return 0;
    // The last byte is in the driver; it reaches the line within its wire time, and the reply
    // time-out runs from there.
    const QDeadlineTimer tRply(j.nTmot + WireMs(bFram.size()), Qt::PreciseTimer);
    for (;;) {
        if (m_pPort->bytesAvailable() == 0) {
            if (m_bStop)
                return MbusCtrl::RsltTerm;
            if (tRply.hasExpired())
                return MbusCtrl::RsltTmot;
            if (!m_pPort->waitForReadyRead(int(std::min<qint64>(tRply.remainingTime(), SlceMs)))) {
                if (Broken())
                    return Fail(MbusCtrl::RsltRead);
                continue;
            }
        }
        bRecv.append(m_pPort->readAll());
        const int nRslt = j.bAsci ? MbusAsciiScan(bRecv, j.r, bRply) : MbusRtuScan(bRecv, j.r, bRply);
        if (nRslt == MbusScanMore)
            continue;
        if (nRslt != 0)
            return nRslt;
        return MbusPduRply(j.r, bRply, aWord);
    }
}

MbusCtrl::MbusCtrl(QObject *pParent) : QObject(pParent)
{
    m_pLine = new MbusLine(this);
    MbusLine *pLine = m_pLine;
    m_pThrd = QThread::create([pLine] { pLine->Loop(); });
    m_pThrd->setObjectName(QStringLiteral("MbusCtrl"));
    m_pThrd->start();
}

MbusCtrl::~MbusCtrl()
{
    m_pLine->Stop();
    m_pThrd->wait();
    delete m_pThrd;
    delete m_pLine;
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
    pLine->Post([pLine] { pLine->Rlse(); });
}

void MbusCtrl::RlseDone()
{
    if (m_bRlsg) {
        m_bRlsg = false;
        m_bBusy = false;
        emit Idle();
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

void MbusCtrl::PortConfSet(const QString &sPath) { PortMapConfSet(sPath); }

QString MbusCtrl::PortDevice(int nAdpt)
{
    if (nAdpt < 1 || nAdpt >= AdptRlse)
        return QString();
    return PortMapDvce(nAdpt);
}

QString MbusCtrl::OpenFailText(int nAdpt, const QString &sDvce, const QString &sPort)
{
    // The system's own reason, as an open of the device itself gives it; a device that opens here
    // was refused by the port layer (another program holds its lock), whose words then count.
    QString sWhy = sPort;
    const QByteArray bDvce = QFile::encodeName(sDvce);
    int nErr = 0;
    const int nFd = ::open(bDvce.constData(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (nFd >= 0)
        ::close(nFd);
    else
        nErr = errno;
    if (nErr != 0)
        sWhy = QString::fromLocal8Bit(std::strerror(nErr));
    QString s = QStringLiteral("COM%1 = %2: %3").arg(nAdpt).arg(sDvce, sWhy);
    if (nErr == EACCES || nErr == EPERM)
        s += QStringLiteral(" (the user must be in the dialout group)");
    return s;
}

void MbusCtrl::Refresh()
{
    // A release in progress is no transaction: the line gives up the port before it runs this one.
    if (m_bBusy && !m_bRlsg)
        return;
    m_bBusy = true;
    m_bRlsg = false;
    const auto Fail = [this](int nRslt) {
        QMetaObject::invokeMethod(this, [this, nRslt] { Done(nRslt, QByteArray(), QString()); }, Qt::QueuedConnection);
    };
    LineJob j;
    j.nAdpt = m_nAdpt;
    if (m_nAdpt < 1 || m_nAdpt >= AdptRlse)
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
    pLine->Post([pLine, j] { pLine->Exchange(j); });
}

void MbusCtrl::Done(int nRslt, const QByteArray &bWord, const QString &sNote)
{
    m_sNote = sNote;
    const int nWord = std::min<int>(DataWordRoom, bWord.size() / int(sizeof(uint16_t)));
    const auto *pWord = reinterpret_cast<const uint16_t *>(bWord.constData());
    for (int i = 0; i < nWord; ++i)
        m_aWord[i] = int16_t(pWord[i]);
    m_nRslt = int16_t(nRslt);
    m_bBusy = false;
    emit Complete();
    if (!m_bBusy)  // Complete may have started the next transaction
        emit Idle();
}
