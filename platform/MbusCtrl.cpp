#include "platform/MbusCtrl.h"
#include "platform/PortMap.h"

#include "platform/MbusFram.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSocketNotifier>
#include <QThread>
#include <QTimer>

#include <QDeadlineTimer>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cmath>
#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <utility>
#include <memory>
#include <mutex>
#include <optional>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

namespace {

struct CommSet {
    int nBaud = 9600;
    char cPrty = 'N';  // 'N', 'O' or 'E'
    int nDbts = 8;
    int nSbts = 1;

    int BitsPerChar() const { return 1 + nDbts + (cPrty == 'N' ? 0 : 1) + nSbts; }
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
    if (sPrty != u"N" && sPrty != u"O" && sPrty != u"E")
        return false;
    const int nDbts = aPart[2].trimmed().toInt(&bOk);
    if (!bOk || nDbts < 5 || nDbts > 8)
        return false;
    const int nSbts = aPart[3].trimmed().toInt(&bOk);
    if (!bOk || (nSbts != 1 && nSbts != 2))
        return false;
    c.nBaud = nBaud;
    c.cPrty = char(sPrty.at(0).unicode());
    c.nDbts = nDbts;
    c.nSbts = nSbts;
    return true;
}

speed_t SpeedCode(int nBaud)
{
    static const std::pair<int, speed_t> aSpd[] = {
        {50, B50},         {75, B75},         {110, B110},       {134, B134},       {150, B150},
        {200, B200},       {300, B300},       {600, B600},       {1200, B1200},     {1800, B1800},
        {2400, B2400},     {4800, B4800},     {9600, B9600},     {19200, B19200},   {38400, B38400},
        {57600, B57600},   {115200, B115200}, {230400, B230400}, {460800, B460800}, {921600, B921600}};
    for (const auto &[n, s] : aSpd)
        if (n == nBaud)
            return s;
    return B0;
}

// Raw bytes in c's framing, no flow control, reads that never wait. A device that refuses a
// setting (a pseudo-terminal takes neither parity nor 7 bits; a rate outside the list) is still
// used as it is: the refusal is no error of the transaction.
void TermApply(int nFd, const CommSet &c)
{
    termios t{};
    if (::tcgetattr(nFd, &t) != 0)
        return;
    ::cfmakeraw(&t);
    t.c_cflag |= CLOCAL | CREAD;
    t.c_cflag &= ~(CSIZE | PARENB | PARODD | CSTOPB | CRTSCTS);
    t.c_cflag |= c.nDbts == 5 ? CS5 : c.nDbts == 6 ? CS6 : c.nDbts == 7 ? CS7 : CS8;
    if (c.cPrty != 'N')
        t.c_cflag |= PARENB | (c.cPrty == 'O' ? PARODD : 0);
    if (c.nSbts == 2)
        t.c_cflag |= CSTOPB;
    t.c_iflag &= ~(IXON | IXOFF | IXANY);
    t.c_cc[VMIN] = 0;
    t.c_cc[VTIME] = 0;
    if (const speed_t s = SpeedCode(c.nBaud); s != B0) {
        ::cfsetispeed(&t, s);
        ::cfsetospeed(&t, s);
    }
    ::tcsetattr(nFd, TCSANOW, &t);
}

// One transaction as the owner's thread runs it: the request plus where and how to send it.
struct LineJob {
    int nAdpt = 0;
    CommSet c;
    bool bAsci = false;
    int nTmot = 1000;
    MbusRqst r;
};

} // namespace

// The control in two parts. The device belongs to the owner's thread: it writes the request
// straight to the descriptor, then a socket notifier and a timer wake the event loop when the
// reply's bytes come or its time is up, and settings are applied there too. A transaction costs a
// write, the loop's poll and a read or two, with no thread hand-off; nothing spins and nothing
// blocks. Only the two calls that may block hand off to a thread of their own: opening a device
// (a real port may take its time, its lock file too), which hands the descriptor over, and
// closing one, which is handed the descriptor and gives it up.
class MbusLine
{
public:
    explicit MbusLine(MbusCtrl *pCtrl) : m_pCtrl(pCtrl) {}

    // The opening and closing thread: a queue of commands.
    void Post(std::function<void()> fCmd);
    void Stop();
    void Loop();
    void OpenJob(int nAdpt, const CommSet &c);
    void CloseJob(int nFd, bool bTell);

    // The owner's thread.
    void Start(LineJob &&j);           // runs j, opening the device first when needed
    void Opened(int nFd, int nAdpt, const CommSet &c, const QString &sNote);
    void Release();                    // gives up the device (Busy until it is given up)
    bool InFlight() const { return m_eStat != Idle; }
    void Shut();                       // the control goes: the device is closed, the thread ends

private:
    void Drop(bool bTell);             // hands the device to the thread to close
    void Send();
    void Readable();
    void TimeUp();
    void Arm(const QDeadlineTimer &t);
    void Finish(int nRslt, const QList<uint16_t> &aWord = {});
    void Broken(int nRslt);
    int WireMs(int nByte) const;
    int GapMs() const;

    MbusCtrl *m_pCtrl;
    std::mutex m_mx;
    std::condition_variable m_cv;
    std::deque<std::function<void()>> m_aCmd;
    bool m_bStop = false;
    // The opening thread's: the lock file of each descriptor it opened and has not yet closed.
    std::map<int, std::unique_ptr<QLockFile>> m_aLock;
    // A descriptor opened but not yet taken by the owner's thread (under m_mx).
    int m_nFdHand = -1;

    // Owner's thread: the open device, and the transaction.
    int m_nFd = -1;
    int m_nFdAdpt = 0;
    CommSet m_cFd;
    enum Stat { Idle, Opng, Setl, Rply } m_eStat = Idle;
    LineJob m_j;
    QByteArray m_bFram;  // the request
    QByteArray m_bRecv;
    QList<uint16_t> m_aRply;  // the reply's words, its room kept from one reply to the next
    std::optional<MbusFramTrace> m_oTrac;  // from the request's write to the transaction's end
    std::unique_ptr<QSocketNotifier> m_pNtfy;
    QTimer m_tmr;
    // The end of the wait under way (the reply's time-out, or the settling's), and the end the
    // timer was started for. The timer outlives the transaction that started it and is started
    // again only when it would fire too late: starting and stopping it for each request cost more
    // than the rest of a quick exchange.
    QDeadlineTimer m_tWait;
    QDeadlineTimer m_tTmr;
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
    for (;;) {
        std::function<void()> fCmd;
        {
            std::unique_lock l(m_mx);
            m_cv.wait(l, [this] { return !m_aCmd.empty() || m_bStop; });
            // Commands queued before the stop still run: a close among them must not be lost.
            if (m_aCmd.empty())
                break;
            fCmd = std::move(m_aCmd.front());
            m_aCmd.pop_front();
        }
        fCmd();
    }
    // A descriptor opened for an owner that went away meanwhile.
    int nFd;
    {
        std::lock_guard l(m_mx);
        nFd = std::exchange(m_nFdHand, -1);
    }
    if (nFd >= 0)
        CloseJob(nFd, false);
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

namespace {
// Where programs that share serial ports leave their lock files: the first of the usual folders
// that this user may write.
QString LockPath(const QString &sDvce)
{
    static const QString sFldr = [] {
        for (const char *p : {"/var/lock", "/run/lock", "/tmp"})
            if (::access(p, W_OK | X_OK) == 0)
                return QString::fromLatin1(p);
        return QString();
    }();
    if (sFldr.isEmpty())
        return QString();
    QString sName = QFileInfo(sDvce).canonicalFilePath();
    if (sName.isEmpty())
        sName = sDvce;
    // "/dev/pts/3" is "pts_3", "/dev/ttyUSB0" "ttyUSB0".
    if (sName.startsWith(QLatin1String("/dev/")))
        sName = sName.mid(5);
    sName.replace(u'/', u'_');
    return sFldr + QStringLiteral("/LCK..") + sName;
}

QString NotTermText(int nAdpt, const QString &sDvce)
{
    return QStringLiteral("COM%1 = %2: not a terminal device; only a serial port is opened").arg(nAdpt).arg(sDvce);
}
} // namespace

void MbusLine::OpenJob(int nAdpt, const CommSet &c)
{
    // The adapter's device is looked up as the port is opened: a new comports.conf applies from
    // the next opening (after a release, another adapter, or a device that went away).
    const QString sDvce = MbusCtrl::PortDevice(nAdpt);
    QString sNote;
    int nFd = -1;
    // A COM number mapped to a file of the user's, or to any other thing that is no terminal, is
    // neither locked nor opened: a request would be written over it.
    struct stat st{};
    if (::stat(QFile::encodeName(sDvce).constData(), &st) == 0 && !S_ISCHR(st.st_mode)) {
        sNote = NotTermText(nAdpt, sDvce);
        QMetaObject::invokeMethod(m_pCtrl, [this, nAdpt, c, sNote] { Opened(-1, nAdpt, c, sNote); },
                                  Qt::QueuedConnection);
        return;
    }
    // Another program, or another control of this one, that holds the port keeps it.
    const QString sLock = LockPath(sDvce);
    auto pLock = sLock.isEmpty() ? nullptr : std::make_unique<QLockFile>(sLock);
    if (pLock) {
        // A lock is stale only when the process that left it is gone, however old it is.
        pLock->setStaleLockTime(0);
        if (!pLock->tryLock(0)) {
            qint64 nPid = 0;
            QString sHost, sAppl;
            if (pLock->getLockInfo(&nPid, &sHost, &sAppl) && nPid > 0 && ::kill(pid_t(nPid), 0) != 0 && errno == ESRCH)
                pLock->removeStaleLockFile();
        }
    }
    if (pLock && !pLock->isLocked() && !pLock->tryLock(0)) {
        sNote = MbusCtrl::OpenFailText(nAdpt, sDvce, QStringLiteral("The device is in use"));
    } else {
        nFd = ::open(QFile::encodeName(sDvce).constData(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
        if (nFd >= 0 && !::isatty(nFd)) {
            ::close(nFd);
            nFd = -1;
            sNote = NotTermText(nAdpt, sDvce);
        } else if (nFd < 0) {
            sNote = MbusCtrl::OpenFailText(nAdpt, sDvce, QString::fromLocal8Bit(std::strerror(errno)));
        } else {
            ::ioctl(nFd, TIOCEXCL);
            TermApply(nFd, c);
            m_aLock[nFd] = std::move(pLock);
            std::lock_guard l(m_mx);
            m_nFdHand = nFd;
        }
    }
    QMetaObject::invokeMethod(m_pCtrl, [this, nFd, nAdpt, c, sNote] { Opened(nFd, nAdpt, c, sNote); },
                              Qt::QueuedConnection);
}

void MbusLine::CloseJob(int nFd, bool bTell)
{
    if (nFd >= 0) {
        // What is still to go out or in belongs to no one: the close need not wait for it.
        ::tcflush(nFd, TCIOFLUSH);
        ::close(nFd);
        m_aLock.erase(nFd);
    }
    if (bTell) {
        MbusCtrl *pCtrl = m_pCtrl;
        QMetaObject::invokeMethod(pCtrl, [pCtrl] { pCtrl->RlseDone(); }, Qt::QueuedConnection);
    }
}

void MbusLine::Start(LineJob &&j)
{
    m_j = std::move(j);
    if (m_nFd >= 0 && m_nFdAdpt == m_j.nAdpt) {
        if (!(m_cFd == m_j.c)) {
            TermApply(m_nFd, m_j.c);
            m_cFd = m_j.c;
        }
        return Send();
    }
    if (m_nFd >= 0)
        Drop(false);
    m_eStat = Opng;
    const int nAdpt = m_j.nAdpt;
    const CommSet c = m_j.c;
    Post([this, nAdpt, c] { OpenJob(nAdpt, c); });
}

void MbusLine::Opened(int nFd, int nAdpt, const CommSet &c, const QString &sNote)
{
    {
        std::lock_guard l(m_mx);
        if (nFd >= 0 && m_nFdHand == nFd)
            m_nFdHand = -1;
    }
    if (m_eStat != Opng) {  // nobody waits for it any more
        if (nFd >= 0)
            Post([this, nFd] { CloseJob(nFd, false); });
        return;
    }
    if (nFd < 0) {
        m_eStat = Idle;
        m_pCtrl->Done(MbusCtrl::RsltOpen, nullptr, 0, sNote);
        return;
    }
    m_pNtfy = std::make_unique<QSocketNotifier>(nFd, QSocketNotifier::Read);
    m_pNtfy->setEnabled(false);
    QObject::connect(m_pNtfy.get(), &QSocketNotifier::activated, m_pCtrl, [this] { Readable(); });
    m_bDrty = false;
    m_nFd = nFd;
    m_nFdAdpt = nAdpt;
    m_cFd = c;
    Send();
}

void MbusLine::Drop(bool bTell)
{
    m_pNtfy.reset();
    const int nFd = std::exchange(m_nFd, -1);
    m_nFdAdpt = 0;
    m_bDrty = false;
    Post([this, nFd, bTell] { CloseJob(nFd, bTell); });
}

void MbusLine::Release()
{
    Drop(true);
}

void MbusLine::Shut()
{
    m_tmr.stop();
    m_pNtfy.reset();
    if (m_nFd >= 0) {
        const int nFd = std::exchange(m_nFd, -1);
        Post([this, nFd] { CloseJob(nFd, false); });
    }
    Stop();
}

void MbusLine::Broken(int nRslt)
{
    // The device is gone or broken: give it up, the next transaction opens it again.
    Drop(false);
    Finish(nRslt);
}

void MbusLine::Send()
{
    if (m_bDrty && !m_tDrty.hasExpired()) {
        // Wait for the line to fall quiet; what comes meanwhile is discarded (Readable).
        m_eStat = Setl;
        m_pNtfy->setEnabled(true);
        Arm(m_tDrty);
        return;
    }
    m_bDrty = false;
    // Whatever came in since the last transaction belongs to none; the flush is only asked for
    // when something is there.
    pollfd pPend{m_nFd, POLLIN, 0};
    if (::poll(&pPend, 1, 0) > 0 && (pPend.revents & POLLIN))
        ::tcflush(m_nFd, TCIFLUSH);
    const LineJob &j = m_j;
    if (j.bAsci)
        m_bFram = MbusAsciiWrap(j.r.nNode, MbusPduRqst(j.r));
    else
        MbusRtuRqst(j.r, m_bFram);
    const QByteArray &bFram = m_bFram;
    m_bRecv.resize(0);  // keeps its room for the reply
    // Finish ends every transaction and its trace with it: none is left from the last one.
    if (lcMbusFram().isDebugEnabled())
        m_oTrac.emplace(j.r, j.bAsci, bFram);
    // A request fits the driver's buffer many times over: the write does not wait, short of a
    // line that takes nothing at all.
    const int nWait = j.nTmot + WireMs(bFram.size());
    const QDeadlineTimer tWrit(nWait, Qt::PreciseTimer);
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
    Arm(QDeadlineTimer(nWait, Qt::PreciseTimer));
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
        Arm(m_tDrty);
        return;
    }
    m_bRecv.append(aBuf, int(n));
    if (m_oTrac)
        m_oTrac->Recv(aBuf, int(n));
    QByteArray bRply;
    const int nRslt = m_j.bAsci ? MbusAsciiScan(m_bRecv, m_j.r, bRply) : MbusRtuScan(m_bRecv, m_j.r, bRply);
    if (nRslt == MbusScanMore)
        return;
    if (nRslt != 0)
        return Finish(nRslt);
    const int nPdu = MbusPduRply(m_j.r, bRply, m_aRply);
    Finish(nPdu, m_aRply);
}

void MbusLine::Arm(const QDeadlineTimer &t)
{
    m_tWait = t;
    if (m_tmr.isActive() && m_tTmr <= t)
        return;  // it fires first, and TimeUp starts it again for the rest
    m_tTmr = t;
    m_tmr.start(int(std::max<qint64>(1, t.remainingTime())));
}

void MbusLine::TimeUp()
{
    if ((m_eStat == Setl || m_eStat == Rply) && m_tTmr < m_tWait)
        return Arm(m_tWait);  // started for an earlier wait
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
    // The timer runs on: the next request most likely wants it again (TimeUp ignores it when idle).
    m_eStat = Idle;
    if (m_oTrac) {
        m_oTrac->End(nRslt);
        m_oTrac.reset();
    }
    m_pCtrl->Done(nRslt, aWord.constData(), int(aWord.size()), QString());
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
    m_pLine->Shut();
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
        QMetaObject::invokeMethod(this, [this, nRslt] { Done(nRslt, nullptr, 0, QString()); }, Qt::QueuedConnection);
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
    // The settings text changes seldom: parsed once for each change, not for each transaction.
    static QString sCommLast;
    static CommSet cCommLast;
    if (sCommLast.isNull() || m_sComm != sCommLast) {
        cCommLast = CommSet();
        CommParse(m_sComm, cCommLast);
        sCommLast = m_sComm;
    }
    j.c = cCommLast;
    j.bAsci = m_nMode == 1;
    j.nTmot = std::max(0, m_nTmot);
    j.r.nNode = uint8_t(m_nNode);
    j.r.nFctn = uint8_t(m_nFctn);
    j.r.nStrt = uint16_t(nStrt);
    j.r.nQnty = uint16_t(m_nQnty);
    if (MbusFctnWrit(m_nFctn)) {
        const int nWord = MbusWordCnt(m_nFctn, m_nQnty);
        j.r.aWord.resize(nWord);
        uint16_t *pWord = j.r.aWord.data();
        for (int i = 0; i < nWord; ++i)
            pWord[i] = uint16_t(m_aWord[i]);
    }
    m_pLine->Start(std::move(j));
}

void MbusCtrl::Done(int nRslt, const uint16_t *pWord, int nWord, const QString &sNote)
{
    m_sNote = sNote;
    nWord = std::min<int>(DataWordRoom, nWord);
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
