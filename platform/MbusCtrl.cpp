#include "MbusCtrl.h"
#include "PortMap.h"

#include "MbusFram.h"

#include <QCoreApplication>
#include <QFile>
#include <QSerialPort>
#include <QSocketNotifier>
#include <QThread>
#include <QTimer>

#include <QDeadlineTimer>

#include <atomic>
#include <cerrno>
#include <cmath>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <termios.h>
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

// The control in two parts. The device itself (opening, settings, closing) belongs to a thread of
// its own, since opening a real port may take its time; that thread sleeps until it has a command
// and never reads. The transaction runs on the owner's thread, in its event loop: the request is
// written straight to the descriptor, then a socket notifier and a timer wake the loop when the
// reply's bytes come or its time is up. A transaction costs a write, the loop's poll and a read
// or two, with no thread hand-off; nothing spins and nothing blocks.
class MbusLine
{
public:
    explicit MbusLine(MbusCtrl *pCtrl) : m_pCtrl(pCtrl) {}

    // The device thread: a queue of commands.
    void Post(std::function<void()> fCmd);
    void Stop();
    void Loop();
    // Opens the device of j (or applies j's settings to it) and tells the owner's thread.
    void OpenJob(const LineJob &j);
    void CloseJob(bool bTell);

    // The owner's thread.
    void Start(const LineJob &j);      // runs j, opening the device first when needed
    void Opened(int nFd, int nAdpt, const CommSet &c, const QString &sNote);
    void Release();                    // gives up the device (Busy until it is given up)
    bool InFlight() const { return m_eStat != Idle; }

private:
    // Device thread.
    bool Open(const LineJob &j, QString &sNote);
    void Close();
    void Apply(const CommSet &c);
    // Owner's thread.
    void Send();
    void Readable();
    void TimeUp();
    void Finish(int nRslt, const QList<uint16_t> &aWord = {});
    void Broken(int nRslt);
    int WireMs(int nByte) const;
    int GapMs() const;

    MbusCtrl *m_pCtrl;
    std::mutex m_mx;
    std::condition_variable m_cv;
    std::deque<std::function<void()>> m_aCmd;
    bool m_bStop = false;
    std::unique_ptr<QSerialPort> m_pPort;  // device thread
    int m_nAdpt = 0;
    CommSet m_c;
    bool m_bOpen = false;

    // Owner's thread: the open device as last reported, and the transaction.
    int m_nFd = -1;
    int m_nFdAdpt = 0;
    CommSet m_cFd;
    enum Stat { Idle, Opng, Setl, Rply } m_eStat = Idle;
    LineJob m_j;
    QByteArray m_bRecv;
    std::optional<MbusFramTrace> m_oTrac;  // from the request's write to the transaction's end
    std::unique_ptr<QSocketNotifier> m_pNtfy;
    QTimer m_tmr;
    // After a time-out the reply may still come: until this deadline, or the line's gap after the
    // last byte that came, whatever arrives is the old reply's and goes.
    bool m_bDrty = false;
    QDeadlineTimer m_tDrty;
    friend class MbusCtrl;
};

void MbusLine::Post(std::function<void()> fCmd)
{
    {
        std::lock_guard l(m_mx);
        m_aCmd.push_back(std::move(fCmd));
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
            std::unique_lock l(m_mx);
            m_cv.wait(l, [this] { return m_bStop || !m_aCmd.empty(); });
            if (m_bStop)
                break;
            fCmd = std::move(m_aCmd.front());
            m_aCmd.pop_front();
        }
        fCmd();
    }
    Close();
    m_pPort.reset();
}

int MbusLine::WireMs(int nByte) const
{
    return int(std::ceil(double(nByte) * m_cFd.BitsPerChar() * 1000.0 / m_cFd.nBaud));
}

int MbusLine::GapMs() const
{
    // 3.5 characters, and never less than the 1.75 ms that fast lines use.
    return std::max(2, int(std::ceil(3.5 * m_cFd.BitsPerChar() * 1000.0 / m_cFd.nBaud)));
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

bool MbusLine::Open(const LineJob &j, QString &sNote)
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
        sNote = MbusCtrl::OpenFailText(j.nAdpt, sDvce, m_pPort->errorString());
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

void MbusLine::OpenJob(const LineJob &j)
{
    QString sNote;
    const bool bOk = Open(j, sNote);
    const int nFd = bOk ? int(m_pPort->handle()) : -1;
    const CommSet c = j.c;
    const int nAdpt = j.nAdpt;
    QMetaObject::invokeMethod(m_pCtrl, [this, nFd, nAdpt, c, sNote] { Opened(nFd, nAdpt, c, sNote); },
                              Qt::QueuedConnection);
}

void MbusLine::CloseJob(bool bTell)
{
    Close();
    if (bTell) {
        MbusCtrl *pCtrl = m_pCtrl;
        QMetaObject::invokeMethod(pCtrl, [pCtrl] { pCtrl->RlseDone(); }, Qt::QueuedConnection);
    }
}

void MbusLine::Start(const LineJob &j)
{
    m_j = j;
    if (m_nFd < 0 || m_nFdAdpt != j.nAdpt || !(m_cFd == j.c)) {
        m_eStat = Opng;
        Post([this, j] { OpenJob(j); });
        return;
    }
    Send();
}

void MbusLine::Opened(int nFd, int nAdpt, const CommSet &c, const QString &sNote)
{
    if (m_eStat != Opng)
        return;
    if (nFd < 0) {
        m_nFd = -1;
        m_eStat = Idle;
        m_pCtrl->Done(MbusCtrl::RsltOpen, QByteArray(), sNote);
        return;
    }
    if (nFd != m_nFd || !m_pNtfy) {
        m_pNtfy = std::make_unique<QSocketNotifier>(nFd, QSocketNotifier::Read);
        m_pNtfy->setEnabled(false);
        QObject::connect(m_pNtfy.get(), &QSocketNotifier::activated, m_pCtrl, [this] { Readable(); });
        m_bDrty = false;
    }
    m_nFd = nFd;
    m_nFdAdpt = nAdpt;
    m_cFd = c;
    Send();
}

void MbusLine::Release()
{
    m_pNtfy.reset();
    m_nFd = -1;
    m_nFdAdpt = 0;
    m_bDrty = false;
    Post([this] { CloseJob(true); });
}

void MbusLine::Broken(int nRslt)
{
    // The device is gone or broken: give it up, the next transaction opens it again.
    m_pNtfy.reset();
    m_nFd = -1;
    m_nFdAdpt = 0;
    m_bDrty = false;
    Post([this] { CloseJob(false); });
    Finish(nRslt);
}

void MbusLine::Send()
{
    if (m_bDrty && !m_tDrty.hasExpired()) {
        // Wait for the line to fall quiet; what comes meanwhile is discarded (Readable).
        m_eStat = Setl;
        m_pNtfy->setEnabled(true);
        m_tmr.start(int(std::max<qint64>(1, m_tDrty.remainingTime())));
        return;
    }
    m_bDrty = false;
    // Whatever came in since the last transaction belongs to none; the flush is only asked for
    // when something is there.
    pollfd pPend{m_nFd, POLLIN, 0};
    if (::poll(&pPend, 1, 0) > 0 && (pPend.revents & POLLIN))
        ::tcflush(m_nFd, TCIFLUSH);
    const LineJob &j = m_j;
    const QByteArray bPdu = MbusPduRqst(j.r);
    const QByteArray bFram = j.bAsci ? MbusAsciiWrap(j.r.nNode, bPdu) : MbusRtuWrap(j.r.nNode, bPdu);
    m_bRecv.clear();
    m_oTrac.emplace(bFram, m_bRecv);
    // A request fits the driver's buffer many times over: the write does not wait, short of a
    // line that takes nothing at all.
    const QDeadlineTimer tWrit(j.nTmot + WireMs(bFram.size()), Qt::PreciseTimer);
    for (int nDone = 0; nDone < bFram.size();) {
        const ssize_t n = ::write(m_nFd, bFram.constData() + nDone, size_t(bFram.size() - nDone));
        if (n > 0) {
            nDone += int(n);
            continue;
        }
        if (n < 0 && errno != EAGAIN && errno != EINTR)
            return Broken(MbusCtrl::RsltWrit);
        pollfd p{m_nFd, POLLOUT, 0};
        const int nRdy = ::poll(&p, 1, int(std::max<qint64>(0, tWrit.remainingTime())));
        if (nRdy == 0 || (p.revents & (POLLERR | POLLHUP | POLLNVAL)))
            return Broken(MbusCtrl::RsltWrit);
    }
    if (j.r.nNode == 0) {  // broadcast: nobody answers; the end is still an event of its own
        m_eStat = Opng;
        QMetaObject::invokeMethod(m_pCtrl, [this] { Finish(0); }, Qt::QueuedConnection);
        return;
    }
    // The last byte is in the driver; it reaches the line within its wire time, and the reply
    // time-out runs from there.
    m_eStat = Rply;
    m_pNtfy->setEnabled(true);
    m_tmr.start(j.nTmot + WireMs(bFram.size()));
}

void MbusLine::Readable()
{
    if (m_eStat != Rply && m_eStat != Setl) {
        // Between transactions the notifier stays on (switching it costs the event loop a wake-up
        // each way); what comes now is left for the next transaction to settle or flush.
        m_pNtfy->setEnabled(false);
        return;
    }
    char aBuf[1024];
    const ssize_t n = ::read(m_nFd, aBuf, sizeof aBuf);
    if (n < 0 && (errno == EAGAIN || errno == EINTR))
        return;
    if (n <= 0)  // a device that has hung up reads nothing, or fails
        return Broken(MbusCtrl::RsltRead);
    if (m_eStat == Setl) {
        m_tDrty.setRemainingTime(GapMs(), Qt::PreciseTimer);
        m_tmr.start(GapMs());
        return;
    }
    m_bRecv.append(aBuf, int(n));
    QByteArray bRply;
    const int nRslt = m_j.bAsci ? MbusAsciiScan(m_bRecv, m_j.r, bRply) : MbusRtuScan(m_bRecv, m_j.r, bRply);
    if (nRslt == MbusScanMore)
        return;
    QList<uint16_t> aWord;
    Finish(nRslt != 0 ? nRslt : MbusPduRply(m_j.r, bRply, aWord), aWord);
}

void MbusLine::TimeUp()
{
    if (m_eStat == Setl) {
        m_bDrty = false;
        Send();
    } else if (m_eStat == Rply) {
        m_bDrty = true;
        m_tDrty.setRemainingTime(m_j.nTmot, Qt::PreciseTimer);
        Finish(MbusCtrl::RsltTmot);
    }
}

void MbusLine::Finish(int nRslt, const QList<uint16_t> &aWord)
{
    m_tmr.stop();
    m_eStat = Idle;
    m_oTrac.reset();
    const QByteArray bWord(reinterpret_cast<const char *>(aWord.constData()), aWord.size() * int(sizeof(uint16_t)));
    m_pCtrl->Done(nRslt, bWord, QString());
}

MbusCtrl::MbusCtrl(QObject *pParent) : QObject(pParent)
{
    m_pLine = new MbusLine(this);
    MbusLine *pLine = m_pLine;
    pLine->m_tmr.setSingleShot(true);
    pLine->m_tmr.setTimerType(Qt::PreciseTimer);
    connect(&pLine->m_tmr, &QTimer::timeout, this, [pLine] { pLine->TimeUp(); });
    m_pThrd = QThread::create([pLine] { pLine->Loop(); });
    m_pThrd->setObjectName(QStringLiteral("MbusCtrl"));
    m_pThrd->start();
}

MbusCtrl::~MbusCtrl()
{
    m_pLine->m_tmr.stop();
    m_pLine->m_pNtfy.reset();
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
    if (m_pLine->InFlight())
        m_bRlseAftr = true;  // after the transaction under way
    else
        m_pLine->Release();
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
    m_pLine->Start(j);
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
    if (m_bRlseAftr) {
        m_bRlseAftr = false;
        m_pLine->Release();
    }
    emit Complete();
    if (!m_bBusy)  // Complete may have started the next transaction
        emit Idle();
}
