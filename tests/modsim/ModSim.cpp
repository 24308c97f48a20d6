#include "tests/modsim/ModSim.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>

#include <modbus.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <time.h>
#include <sys/ioctl.h>
#include <sys/prctl.h>
#include <termios.h>
#include <unistd.h>

namespace {

uint16_t Crc16(const QByteArray &b)
{
    uint16_t c = 0xFFFF;
    for (char ch : b) {
        c ^= uint8_t(ch);
        for (int k = 0; k < 8; ++k)
            c = (c & 1) ? uint16_t((c >> 1) ^ 0xA001) : uint16_t(c >> 1);
    }
    return c;
}

uint8_t Lrc(const QByteArray &b)
{
    unsigned n = 0;
    for (char ch : b)
        n += uint8_t(ch);
    return uint8_t(-n);
}

// Length of the answer PDU to a well-formed request.
int AnswLen(const ModSimTran &t)
{
    switch (t.nFctn) {
    case 1: case 2: return 2 + (t.nQnty + 7) / 8;
    case 3: case 4: return 2 + 2 * t.nQnty;
    case 5: case 6: case 15: case 16: return 5;
    default: return 2;
    }
}

uint16_t U16(const QByteArray &b, int i) { return uint16_t(uint8_t(b.at(i)) << 8 | uint8_t(b.at(i + 1))); }

void Put16(QByteArray &b, uint16_t n)
{
    b.append(char(n >> 8));
    b.append(char(n & 0xFF));
}

// A read answer one register (or one byte of bits) short, its byte count telling the truth: the
// frame is sound, the answer wrong.
void Shorten(QByteArray &bPdu)
{
    const int nFctn = uint8_t(bPdu.at(0));
    const int nCut = nFctn == 3 || nFctn == 4 ? 2 : nFctn == 1 || nFctn == 2 ? 1 : 0;
    if (nCut == 0 || bPdu.size() < 2 + nCut)
        return;
    bPdu.chop(nCut);
    bPdu[1] = char(uint8_t(bPdu.at(1)) - nCut);
}

QByteArray Excp(int nFctn, int nCode)
{
    QByteArray b;
    b.append(char(nFctn | 0x80));
    b.append(char(nCode));
    return b;
}

} // namespace

ModSim::ModSim()
{
    m_pMap = modbus_mapping_new(0x10000, 0x10000, 0x10000, 0x10000);
}

ModSim::~ModSim()
{
    Stop();
    modbus_mapping_free(m_pMap);
}

bool ModSim::Start(Mode eMode, int nSlav)
{
    Stop();
    m_eMode = eMode;
    m_nSlav = nSlav;
    m_sErr.clear();
    // The simulator holds the pair's master side; the program opens the terminal side by its
    // name, as it opens a serial port. One pair and no relay between: every byte crosses the
    // kernel once each way, as on a line.
    m_nFd = ::posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    char aName[64] = {};
    if (m_nFd < 0 || ::grantpt(m_nFd) != 0 || ::unlockpt(m_nFd) != 0 || ::ptsname_r(m_nFd, aName, sizeof aName) != 0) {
        m_sErr = QStringLiteral("no pseudo-terminal: ") + QString::fromLocal8Bit(std::strerror(errno));
        Stop();
        return false;
    }
    m_sMstr = QString::fromLocal8Bit(aName);
    // While the program has its end closed, the master side would read a hang-up and the slave
    // stop; one open descriptor on that end keeps the pair up. It never reads: the program
    // discards stale input. It also makes the end raw at once: a terminal's default echo would
    // send every answer straight back as a request.
    m_nHold = ::open(aName, O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    termios tio;
    if (m_nHold < 0 || ::tcgetattr(m_nHold, &tio) != 0) {
        m_sErr = QStringLiteral("cannot open ") + m_sMstr;
        Stop();
        return false;
    }
    cfmakeraw(&tio);
    ::tcsetattr(m_nHold, TCSANOW, &tio);

    if (::pipe2(m_aStop, O_CLOEXEC) != 0 || ::pipe2(m_aGate, O_CLOEXEC) != 0) {
        m_sErr = QStringLiteral("no pipe");
        Stop();
        return false;
    }
    if (eMode == Rtu) {
        // libmodbus frames on the master side's descriptor; it opens no device of its own.
        modbus_t *pCtx = modbus_new_rtu(aName, 9600, 'N', 8, 1);
        if (!pCtx || modbus_set_socket(pCtx, m_nFd) != 0) {
            m_sErr = QStringLiteral("libmodbus cannot serve ") + m_sMstr;
            if (pCtx)
                modbus_free(pCtx);
            Stop();
            return false;
        }
        modbus_set_slave(pCtx, nSlav);
        // Without a short time-out the slave swallows the frame after one for another node.
        modbus_set_response_timeout(pCtx, 0, 50000);
        m_pCtx = pCtx;
    }
    m_bRun = true;
    m_thrd = std::thread([this] { Serve(); });
    return true;
}

void ModSim::Stop()
{
    if (m_thrd.joinable()) {
        const char c = 'q';
        [[maybe_unused]] auto n = ::write(m_aStop[1], &c, 1);
        m_thrd.join();
    }
    m_bRun = false;
    if (m_pCtx) {
        // The descriptor is the simulator's to close; libmodbus's close would also restore
        // terminal settings it never saved.
        modbus_free(static_cast<modbus_t *>(m_pCtx));
        m_pCtx = nullptr;
    }
    m_nGateHeld = 0;
    for (int *p : {&m_nFd, &m_nHold, &m_aStop[0], &m_aStop[1], &m_aGate[0], &m_aGate[1]}) {
        if (*p >= 0)
            ::close(*p);
        *p = -1;
    }
}

uint16_t ModSim::Hold(int nAddr) const
{
    std::lock_guard l(m_mx);
    return m_pMap->tab_registers[nAddr & 0xFFFF];
}

void ModSim::HoldSet(int nAddr, uint16_t nValu)
{
    std::lock_guard l(m_mx);
    m_pMap->tab_registers[nAddr & 0xFFFF] = nValu;
}

void ModSim::HoldSet(int nAddr, const QList<uint16_t> &aValu)
{
    std::lock_guard l(m_mx);
    for (int i = 0; i < aValu.size(); ++i)
        m_pMap->tab_registers[(nAddr + i) & 0xFFFF] = aValu[i];
}

uint16_t ModSim::Inpt(int nAddr) const
{
    std::lock_guard l(m_mx);
    return m_pMap->tab_input_registers[nAddr & 0xFFFF];
}

void ModSim::InptSet(int nAddr, uint16_t nValu)
{
    std::lock_guard l(m_mx);
    m_pMap->tab_input_registers[nAddr & 0xFFFF] = nValu;
}

void ModSim::InptSet(int nAddr, const QList<uint16_t> &aValu)
{
    std::lock_guard l(m_mx);
    for (int i = 0; i < aValu.size(); ++i)
        m_pMap->tab_input_registers[(nAddr + i) & 0xFFFF] = aValu[i];
}

bool ModSim::Coil(int nAddr) const
{
    std::lock_guard l(m_mx);
    return m_pMap->tab_bits[nAddr & 0xFFFF] != 0;
}

void ModSim::CoilSet(int nAddr, bool bValu)
{
    std::lock_guard l(m_mx);
    m_pMap->tab_bits[nAddr & 0xFFFF] = bValu ? 1 : 0;
}

bool ModSim::Dinp(int nAddr) const
{
    std::lock_guard l(m_mx);
    return m_pMap->tab_input_bits[nAddr & 0xFFFF] != 0;
}

void ModSim::DinpSet(int nAddr, bool bValu)
{
    std::lock_guard l(m_mx);
    m_pMap->tab_input_bits[nAddr & 0xFFFF] = bValu ? 1 : 0;
}

void ModSim::FaltSet(int nFctn, int nStrt, const ModSimFalt &f)
{
    std::lock_guard l(m_mx);
    m_aFalt[{nFctn, nStrt}] = f;
}

void ModSim::FaltClr()
{
    std::lock_guard l(m_mx);
    m_aFalt.clear();
}

ModSimFalt ModSim::Falt(const ModSimTran &t) const
{
    std::lock_guard l(m_mx);
    const auto it = m_aFalt.find({t.nFctn, t.nStrt});
    return it == m_aFalt.end() ? ModSimFalt{} : it->second;
}

QList<ModSimTran> ModSim::Log() const
{
    std::lock_guard l(m_mx);
    return m_aLog;
}

void ModSim::LogClr()
{
    std::lock_guard l(m_mx);
    m_aLog.clear();
}

bool ModSim::LogWait(int n, int nMs) const
{
    QDeadlineTimer t(nMs);
    while (Log().size() < n) {
        if (t.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::usleep(200);
    }
    return true;
}

void ModSim::GateOpen()
{
    if (m_aGate[1] >= 0) {
        const char c = 'g';
        [[maybe_unused]] auto n = ::write(m_aGate[1], &c, 1);
    }
}

bool ModSim::GateWait(int nMs) const
{
    QDeadlineTimer t(nMs);
    while (m_nGateHeld == 0) {
        if (t.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::usleep(200);
    }
    return true;
}

bool ModSim::Send(const QByteArray &bRaw)
{
    std::lock_guard l(m_mx);
    return m_bRun && WriteAll(bRaw);
}

int ModSim::MstrPend() const
{
    int n = 0;
    return m_nHold >= 0 && ::ioctl(m_nHold, FIONREAD, &n) == 0 ? n : 0;
}

void ModSim::LogAdd(const ModSimTran &t)
{
    std::lock_guard l(m_mx);
    m_aLog.append(t);
}

double ModSim::CpuSecs() const
{
    clockid_t nClk;
    timespec ts{};
    if (!m_thrd.joinable() || pthread_getcpuclockid(const_cast<std::thread &>(m_thrd).native_handle(), &nClk) != 0
        || clock_gettime(nClk, &ts) != 0)
        return 0;
    return double(ts.tv_sec) + double(ts.tv_nsec) / 1e9;
}

void ModSim::ReadHookAdd(Hook h)
{
    std::lock_guard l(m_mx);
    m_aReadHook.append(std::move(h));
}

void ModSim::WritHookAdd(Hook h)
{
    std::lock_guard l(m_mx);
    m_aWritHook.append(std::move(h));
}

void ModSim::RunHooks(const ModSimTran &t, bool bWrit)
{
    std::lock_guard l(m_mx);
    for (const Hook &h : bWrit ? m_aWritHook : m_aReadHook)
        h(*this, t);
}

void ModSim::Parse(const QByteArray &bPdu, ModSimTran &t)
{
    t.nFctn = bPdu.isEmpty() ? 0 : uint8_t(bPdu.at(0));
    if (bPdu.size() >= 5) {
        t.nStrt = U16(bPdu, 1);
        t.nQnty = (t.nFctn == 5 || t.nFctn == 6) ? 1 : U16(bPdu, 3);
    }
}

QByteArray ModSim::Answer(const QByteArray &bPdu, ModSimTran &t)
{
    const int nFctn = t.nFctn;
    const auto Fail = [&](int nCode) {
        t.eKind = ModSimTran::Excp;
        t.nExcp = nCode;
        return Excp(nFctn, nCode);
    };
    const bool bKnwn = nFctn == 1 || nFctn == 2 || nFctn == 3 || nFctn == 4 || nFctn == 5 || nFctn == 6
        || nFctn == 15 || nFctn == 16;
    if (!bKnwn)
        return Fail(1);
    if (bPdu.size() < 5)
        return Fail(3);
    const int nStrt = t.nStrt, nQnty = t.nQnty;
    const int nMax = nFctn <= 2 ? 2000 : nFctn <= 4 ? 125 : nFctn == 15 ? 1968 : nFctn == 16 ? 123 : 1;
    if (nQnty < 1 || nQnty > nMax)
        return Fail(3);
    if (nStrt + nQnty > 0x10000)
        return Fail(2);
    const bool bWrit = nFctn >= 5;
    if (!bWrit)
        RunHooks(t, false);
    std::lock_guard l(m_mx);
    QByteArray b;
    b.append(char(nFctn));
    switch (nFctn) {
    case 1: case 2: {
        const uint8_t *pBit = nFctn == 1 ? m_pMap->tab_bits : m_pMap->tab_input_bits;
        const int nByte = (nQnty + 7) / 8;
        b.append(char(nByte));
        for (int i = 0; i < nByte; ++i) {
            uint8_t c = 0;
            for (int k = 0; k < 8 && i * 8 + k < nQnty; ++k)
                if (pBit[nStrt + i * 8 + k])
                    c |= uint8_t(1 << k);
            b.append(char(c));
        }
        break;
    }
    case 3: case 4: {
        const uint16_t *pReg = nFctn == 3 ? m_pMap->tab_registers : m_pMap->tab_input_registers;
        b.append(char(2 * nQnty));
        for (int i = 0; i < nQnty; ++i)
            Put16(b, pReg[nStrt + i]);
        break;
    }
    case 5: {
        const uint16_t nValu = U16(bPdu, 3);
        if (nValu != 0xFF00 && nValu != 0)
            return Fail(3);
        m_pMap->tab_bits[nStrt] = nValu ? 1 : 0;
        b = bPdu.left(5);
        break;
    }
    case 6:
        m_pMap->tab_registers[nStrt] = U16(bPdu, 3);
        b = bPdu.left(5);
        break;
    case 15: {
        const int nByte = (nQnty + 7) / 8;
        if (bPdu.size() != 6 + nByte || uint8_t(bPdu.at(5)) != nByte)
            return Fail(3);
        for (int i = 0; i < nQnty; ++i)
            m_pMap->tab_bits[nStrt + i] = (uint8_t(bPdu.at(6 + i / 8)) >> (i % 8)) & 1;
        b = bPdu.left(5);
        break;
    }
    case 16:
        if (bPdu.size() != 6 + 2 * nQnty || uint8_t(bPdu.at(5)) != 2 * nQnty)
            return Fail(3);
        for (int i = 0; i < nQnty; ++i)
            m_pMap->tab_registers[nStrt + i] = U16(bPdu, 6 + 2 * i);
        b = bPdu.left(5);
        break;
    }
    if (bWrit)
        RunHooks(t, true);
    return b;
}

bool ModSim::Pause(int nMs)
{
    pollfd p{m_aStop[0], POLLIN, 0};
    return ::poll(&p, 1, nMs) == 0;
}

bool ModSim::GateHold()
{
    m_nGateHeld = ++m_nGateCnt;
    pollfd aPoll[2] = {{m_aGate[0], POLLIN, 0}, {m_aStop[0], POLLIN, 0}};
    for (;;) {
        if (::poll(aPoll, 2, -1) < 0 && errno != EINTR)
            break;
        if (aPoll[1].revents)
            break;
        char c;
        if ((aPoll[0].revents & POLLIN) && ::read(m_aGate[0], &c, 1) == 1) {
            m_nGateHeld = 0;
            return true;
        }
    }
    m_nGateHeld = 0;
    return false;
}

bool ModSim::PauseUs(int nUs, const timespec &tFrom)
{
    // The line carried the request from the moment it arrived: what the simulator spent reading
    // and answering it since then is part of the wire time, not added to it.
    const auto Left = [&] {
        timespec tNow;
        clock_gettime(CLOCK_MONOTONIC, &tNow);
        return int64_t(nUs) * 1000 - ((tNow.tv_sec - tFrom.tv_sec) * 1000000000LL + (tNow.tv_nsec - tFrom.tv_nsec));
    };
    // A thread woken from a sleep runs a tenth of a millisecond or more late on a quiet machine:
    // the sleep ends that much early and the rest is waited out awake, so that the answer leaves
    // when the line would have carried it.
    constexpr int64_t nWake = 300000;
    const int64_t nLeft = Left();
    if (nLeft > nWake) {
        pollfd p{m_aStop[0], POLLIN, 0};
        const int64_t nSlep = nLeft - nWake;
        const timespec ts{time_t(nSlep / 1000000000), long(nSlep % 1000000000)};
        if (::ppoll(&p, 1, &ts, nullptr) != 0)
            return false;
    }
    while (Left() > 0) {
    }
    return true;
}

void ModSim::WireSet(int nBaud, int nBits)
{
    m_nBaud = nBaud > 0 ? nBaud : 0;
    m_nBits = nBits > 0 ? nBits : 10;
}

int ModSim::WireUs(int nRqst, int nPdu) const
{
    const int nBaud = m_nBaud;
    if (nBaud <= 0)
        return 0;
    // The answer is framed like the request: address and CRC around the PDU in RTU; colon, hex
    // of address, PDU and LRC, then CR LF in ASCII.
    const int nAnsw = m_eMode == Rtu ? nPdu + 3 : 2 * (nPdu + 2) + 3;
    return int(int64_t(nRqst + nAnsw) * m_nBits * 1000000 / nBaud);
}

bool ModSim::WriteAll(const QByteArray &b)
{
    const int nFd = m_nFd;
    int nDone = 0;
    while (nDone < b.size()) {
        const ssize_t n = ::write(nFd, b.constData() + nDone, size_t(b.size() - nDone));
        if (n < 0) {
            if (errno != EAGAIN && errno != EINTR)
                return false;
            pollfd p{nFd, POLLOUT, 0};
            ::poll(&p, 1, 100);
            continue;
        }
        nDone += int(n);
    }
    return true;
}

void ModSim::Serve()
{
    // An emulated line's pauses end when they should: the kernel's default slack of 50 us would
    // add itself to every transaction.
    prctl(PR_SET_TIMERSLACK, 1UL);
    if (m_eMode == Rtu)
        ServeRtu();
    else
        ServeAscii();
}

void ModSim::ServeRtu()
{
    auto *pCtx = static_cast<modbus_t *>(m_pCtx);
    const int nFd = modbus_get_socket(pCtx);
    int nSlav = m_nSlav;
    uint8_t aRqst[MODBUS_RTU_MAX_ADU_LENGTH];
    for (;;) {
        pollfd aPoll[2] = {{nFd, POLLIN, 0}, {m_aStop[0], POLLIN, 0}};
        if (::poll(aPoll, 2, -1) < 0 && errno != EINTR)
            return;
        if (aPoll[1].revents)
            return;
        if (!(aPoll[0].revents & POLLIN)) {
            if (aPoll[0].revents & (POLLHUP | POLLERR | POLLNVAL))
                return;
            continue;
        }
        timespec tArrv;
        clock_gettime(CLOCK_MONOTONIC, &tArrv);
        if (m_nSlav != nSlav) {
            nSlav = m_nSlav;
            modbus_set_slave(pCtx, nSlav);
        }
        const int n = modbus_receive(pCtx, aRqst);
        ModSimTran t;
        if (n < 0) {
            if (errno == EMBBADCRC) {
                t.eKind = ModSimTran::BadFram;
                LogAdd(t);
            }
            modbus_flush(pCtx);
            continue;
        }
        if (n == 0) {  // addressed to another node
            t.eKind = ModSimTran::Othr;
            LogAdd(t);
            // libmodbus now takes the next frame for that node's answer and drops it. On this
            // line no other node answers: waiting out the short time-out here, before the master
            // has given up on that node, leaves the next frame, ours again, to be answered.
            modbus_receive(pCtx, aRqst);
            continue;
        }
        t.bRaw = QByteArray(reinterpret_cast<const char *>(aRqst), n);
        t.nNode = aRqst[0];
        const QByteArray bPdu = t.bRaw.mid(1, n - 3);
        Parse(bPdu, t);
        const ModSimFalt f = Falt(t);
        if ((f.nDlay > 0 && !Pause(f.nDlay)) || (f.bGate && !GateHold()))
            return;
        if (m_nBaud > 0 && !f.bSlnt) {
            t.nWireUs = WireUs(n, f.nExcp ? 2 : AnswLen(t));
            if (!PauseUs(t.nWireUs, tArrv))
                return;
        }
        if (!f.bPrfx.isEmpty())
            WriteAll(f.bPrfx);
        // The log has the transaction before the answer goes out, so that a master that has its
        // answer finds it there.
        if (f.bSlnt) {
            t.eKind = ModSimTran::Slnt;
            LogAdd(t);
        } else if (f.nExcp) {
            t.eKind = ModSimTran::Excp;
            t.nExcp = f.nExcp;
            LogAdd(t);
            modbus_reply_exception(pCtx, aRqst, unsigned(f.nExcp));
        } else {
            // The answer's content is the module's; libmodbus frames it and adds the CRC.
            QByteArray bPdu1 = Answer(bPdu, t);
            if (f.bShrt && t.eKind == ModSimTran::Rply)
                Shorten(bPdu1);
            const QByteArray bAnsw = char(t.nNode) + bPdu1;
            if (f.bBadCrc) {
                t.eKind = ModSimTran::BadCrc;
                LogAdd(t);
                QByteArray bFram = bAnsw;
                const uint16_t c = Crc16(bFram) ^ 0x0101;
                bFram.append(char(c & 0xFF));
                bFram.append(char(c >> 8));
                WriteAll(bFram);
            } else {
                LogAdd(t);
                if (t.nNode != 0)
                    modbus_send_raw_request(pCtx, reinterpret_cast<const uint8_t *>(bAnsw.constData()), int(bAnsw.size()));
            }
        }
    }
}

void ModSim::ServeAscii()
{
    QByteArray bRecv;
    for (;;) {
        pollfd aPoll[2] = {{m_nFd, POLLIN, 0}, {m_aStop[0], POLLIN, 0}};
        if (::poll(aPoll, 2, -1) < 0 && errno != EINTR)
            return;
        if (aPoll[1].revents)
            return;
        if (aPoll[0].revents & (POLLHUP | POLLERR | POLLNVAL))
            return;
        char aBuf[512];
        const ssize_t nRead = ::read(m_nFd, aBuf, sizeof aBuf);
        if (nRead <= 0)
            continue;
        timespec tArrv;
        clock_gettime(CLOCK_MONOTONIC, &tArrv);
        bRecv.append(aBuf, int(nRead));
        for (int nLf; (nLf = bRecv.indexOf('\n')) >= 0;) {
            const QByteArray bLine = bRecv.left(nLf + 1);
            bRecv.remove(0, nLf + 1);
            const int nColn = bLine.lastIndexOf(':');
            if (nColn < 0)
                continue;
            ModSimTran t;
            t.bRaw = bLine.mid(nColn);
            const QByteArray bHex = t.bRaw.mid(1, t.bRaw.size() - 3);
            const QByteArray bBody = QByteArray::fromHex(bHex);
            const bool bHexOk = t.bRaw.endsWith("\r\n") && bHex.size() >= 6 && bHex.size() % 2 == 0
                && bBody.toHex().toUpper() == bHex.toUpper();
            if (!bHexOk || Lrc(bBody.left(bBody.size() - 1)) != uint8_t(bBody.back())) {
                t.eKind = ModSimTran::BadFram;
                LogAdd(t);
                continue;
            }
            t.nNode = uint8_t(bBody.at(0));
            if (t.nNode != m_nSlav && t.nNode != 0) {
                t.eKind = ModSimTran::Othr;
                LogAdd(t);
                continue;
            }
            const QByteArray bPdu = bBody.mid(1, bBody.size() - 2);
            Parse(bPdu, t);
            const ModSimFalt f = Falt(t);
            if ((f.nDlay > 0 && !Pause(f.nDlay)) || (f.bGate && !GateHold()))
                return;
            if (!f.bPrfx.isEmpty())
                WriteAll(f.bPrfx);
            QByteArray bAnsw;
            if (f.bSlnt) {
                t.eKind = ModSimTran::Slnt;
            } else if (f.nExcp) {
                t.eKind = ModSimTran::Excp;
                t.nExcp = f.nExcp;
                bAnsw = Excp(t.nFctn, f.nExcp);
            } else {
                bAnsw = Answer(bPdu, t);
                if (f.bShrt && t.eKind == ModSimTran::Rply)
                    Shorten(bAnsw);
                if (f.bBadCrc)
                    t.eKind = ModSimTran::BadCrc;
            }
            // As in RTU, the answer waits out its wire time and the log has the transaction, wire
            // time included, before the answer goes out.
            const bool bAnsw1 = !bAnsw.isEmpty() && t.nNode != 0;
            if (bAnsw1) {
                t.nWireUs = WireUs(int(t.bRaw.size()), int(bAnsw.size()));
                if (t.nWireUs > 0 && !PauseUs(t.nWireUs, tArrv))
                    return;
            }
            LogAdd(t);
            if (bAnsw1) {
                QByteArray bFram = char(t.nNode) + bAnsw;
                uint8_t nLrc = Lrc(bFram);
                if (f.bBadCrc)
                    nLrc ^= 0x01;
                bFram.append(char(nLrc));
                WriteAll(':' + bFram.toHex().toUpper() + "\r\n");
            }
        }
    }
}
