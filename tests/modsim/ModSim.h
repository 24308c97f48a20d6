#pragma once
// The simulated module: a Modbus slave on the master side of a pseudo-terminal pair, the
// terminal end left for the program. RTU is served by libmodbus, so that our master meets framing
// and CRC it did not write; ASCII by a framer of the simulator's own. Register banks of 65,536 words and
// bits, one slave address, fault injection per function and start address, a transaction log.
//
// Behaviours of the module grow as hooks: a read hook runs before a read is answered (to fill
// the registers it returns), a write hook after a write has been stored. Hooks run on the
// simulator's thread and may use the bank accessors.
#include <QByteArray>
#include <QList>
#include <QString>

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <time.h>
#include <thread>

struct _modbus_mapping_t;

// What the module does wrong on one function and start address.
struct ModSimFalt {
    int nExcp = 0;        // answer with this exception code
    bool bSlnt = false;   // answer nothing
    bool bBadCrc = false; // answer correctly but with a broken CRC (LRC in ASCII)
    int nDlay = 0;        // ms to wait before answering
    QByteArray bPrfx;     // raw bytes sent ahead of the answer (another node's frame, noise)
    bool bShrt = false;   // answer a read with one register (or byte of bits) less, and say so
    bool bGate = false;   // hold the answer until the test lets it go (GateOpen)

    static ModSimFalt Excp(int nCode) { ModSimFalt f; f.nExcp = nCode; return f; }
    static ModSimFalt Slnt() { ModSimFalt f; f.bSlnt = true; return f; }
    static ModSimFalt BadCrc() { ModSimFalt f; f.bBadCrc = true; return f; }
    static ModSimFalt Dlay(int nMs) { ModSimFalt f; f.nDlay = nMs; return f; }
    static ModSimFalt Prfx(const QByteArray &b) { ModSimFalt f; f.bPrfx = b; return f; }
    static ModSimFalt Shrt() { ModSimFalt f; f.bShrt = true; return f; }
    static ModSimFalt Gate() { ModSimFalt f; f.bGate = true; return f; }
};

// One request as the module saw it.
struct ModSimTran {
    enum Kind { Rply, Excp, Slnt, BadCrc, Othr, BadFram };
    Kind eKind = Rply;
    int nNode = 0;
    int nFctn = 0;
    int nStrt = 0;
    int nQnty = 0;     // registers or bits; 1 for functions 5 and 6
    int nExcp = 0;
    QByteArray bRaw;   // the request as it came off the line
    int nWireUs = 0;   // request and answer on the emulated line (WireSet), in microseconds
};

class ModSim
{
public:
    enum Mode { Rtu, Ascii };
    using Hook = std::function<void(ModSim &, const ModSimTran &)>;

    ModSim();
    ~ModSim();  // stops
    ModSim(const ModSim &) = delete;
    ModSim &operator=(const ModSim &) = delete;

    // Opens the pseudo-terminal pair and starts the slave. False (with the reason in Error()) when
    // either fails.
    bool Start(Mode eMode, int nSlav = 1);
    void Stop();
    bool Running() const { return m_bRun; }
    QString Error() const { return m_sErr; }
    // The pseudo-terminal the master opens.
    QString MstrDvce() const { return m_sMstr; }
    Mode ModeGet() const { return m_eMode; }

    int Slav() const { return m_nSlav; }
    void SlavSet(int nSlav) { m_nSlav = nSlav; }

    uint16_t Hold(int nAddr) const;
    void HoldSet(int nAddr, uint16_t nValu);
    void HoldSet(int nAddr, const QList<uint16_t> &aValu);
    uint16_t Inpt(int nAddr) const;
    void InptSet(int nAddr, uint16_t nValu);
    void InptSet(int nAddr, const QList<uint16_t> &aValu);
    bool Coil(int nAddr) const;
    void CoilSet(int nAddr, bool bValu);
    bool Dinp(int nAddr) const;
    void DinpSet(int nAddr, bool bValu);

    // Emulates a line of nBaud (0: off, the default): each answer leaves only once its request and
    // itself would have crossed the line, nBits to a character. The log keeps each wire time.
    void WireSet(int nBaud, int nBits = 10);

    void FaltSet(int nFctn, int nStrt, const ModSimFalt &f);
    void FaltClr();

    QList<ModSimTran> Log() const;
    void LogClr();
    // Yields to the event loop until the log holds n transactions (a transaction is logged just
    // before its answer goes out); false after nMs without.
    bool LogWait(int n, int nMs = 5000) const;

    // A request held at its gate (ModSimFalt::Gate) is answered; when none is held, the next one
    // to come passes its gate at once.
    void GateOpen();
    // Yields to the event loop until a request is held at its gate; false after nMs without. A
    // test that must act while a transaction is on the line waits on this, not on a delay.
    bool GateWait(int nMs = 5000) const;
    // The request held at its gate now, counted from 1 since the start; 0 when none is held.
    int GateHeld() const { return m_nGateHeld; }

    // Raw bytes onto the line now, unasked (noise, a stray answer).
    bool Send(const QByteArray &bRaw);
    // Bytes that have reached the master's end and wait there unread.
    int MstrPend() const;

    // CPU time the simulator's thread has used, in seconds (benchmarks take it off the process's).
    double CpuSecs() const;

    void ReadHookAdd(Hook h);
    void WritHookAdd(Hook h);

private:
    void Serve();
    void ServeRtu();
    void ServeAscii();
    // The answer PDU to a request PDU, banks updated for writes; exceptions as the standard says.
    QByteArray Answer(const QByteArray &bPdu, ModSimTran &t);
    static void Parse(const QByteArray &bPdu, ModSimTran &t);
    ModSimFalt Falt(const ModSimTran &t) const;
    bool Pause(int nMs);  // false when stopping
    bool GateHold();      // until GateOpen; false when stopping
    bool PauseUs(int nUs, const timespec &tFrom);
    // Wire time of a request of nRqst characters and an answer PDU of nPdu bytes; 0 when off.
    int WireUs(int nRqst, int nPdu) const;
    void LogAdd(const ModSimTran &t);
    void RunHooks(const ModSimTran &t, bool bWrit);
    bool WriteAll(const QByteArray &b);

    mutable std::recursive_mutex m_mx;
    _modbus_mapping_t *m_pMap = nullptr;
    std::map<std::pair<int, int>, ModSimFalt> m_aFalt;
    QList<ModSimTran> m_aLog;
    QList<Hook> m_aReadHook, m_aWritHook;

    std::thread m_thrd;
    int m_aStop[2] = {-1, -1};
    int m_aGate[2] = {-1, -1};
    std::atomic<int> m_nGateHeld{0};
    int m_nGateCnt = 0;  // the simulator's thread's
    int m_nHold = -1;   // keeps the master's end alive while the master has it closed
    int m_nFd = -1;     // the simulator's end, the pair's master side
    void *m_pCtx = nullptr;  // libmodbus context (RTU)
    std::atomic<bool> m_bRun{false};
    std::atomic<int> m_nSlav{1};
    std::atomic<int> m_nBaud{0};
    std::atomic<int> m_nBits{10};
    Mode m_eMode = Rtu;
    QString m_sMstr, m_sErr;
};
