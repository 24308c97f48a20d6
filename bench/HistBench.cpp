// The readers against the simulated module emulating a 19200 baud line: an archive Add of ages 0
// to 85 in the Meter Archive window, 1,000 events through a 2.07 download session (Brief),
// 1,000 single event reads on 2.05 and an audit Read of 8 scans of a gas differential meter. Each
// gives the wall time of the command against the time its transactions spend on the wire; the
// program may add at most a twentieth to the line's own time. Bare reads give the floor that the
// serial master and the simulator set for small transactions on this machine, and libmodbus's master
// the same reads on the same line, for what the rig alone sets.
#include "bench/BenchRow.h"
#include "forms/FormName.h"
#include "forms/FormUtil.h"
#include "history/AudtRead.h"
#include "history/EvlgXchg.h"
#include "history/frmRkiv.h"
#include "history/RkivRead.h"
#include "link/CommCnct.h"
#include "link/MbusUtil.h"
#include "link/XferTran.h"
#include "model/ApplGlob.h"
#include "model/LinkState.h"
#include "model/MdlType.h"
#include "platform/MbusCtrl.h"
#include "project/StrmData.h"
#include "regmap/RegBlk.h"
#include "tests/modsim/ModSim.h"
#include "tests/modsim/SimAudt.h"
#include "tests/modsim/SimEvlg.h"
#include "tests/modsim/SimRkiv.h"
#include "tests/support/ProgLoad.h"
#include "tests/support/SimLink.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <functional>
#include <memory>

#include <modbus.h>

namespace {

constexpr int Baud = 19200;

// The program loaded as it starts, without its main window, and the simulated link, on line at
// 19200 baud.
class HistRig {
public:
    bool Start()
    {
        if (!ProgLoad(false) || !m_link.Start() || !m_link.Bind(1000, CnctLvlPoll))
            return false;
        MdlTCurr.Mtrs = 16;
        MdlTCurr.Strs = 4;
        MdlTCurr.Mult = true;
        return true;
    }
    void Term() { m_link.Stop(); }
    // Runs fn once per iteration and reports wall and wire time.
    // The wall time of one run; the row against the wire is printed unless bRow is false.
    double Time(benchmark::State &state, const char *sWhat, const std::function<void()> &fnPrep,
                const std::function<void()> &fn, bool bRow = true)
    {
        m_sim.WireSet(Baud);
        double dWall = 0, dWire = 0;
        int nTran = 0;
        for (auto _ : state) {
            fnPrep();
            m_sim.LogClr();
            QElapsedTimer tmr;
            tmr.start();
            fn();
            const double dOne = double(tmr.nsecsElapsed()) / 1e9;
            state.SetIterationTime(dOne);
            dWall += dOne;
            for (const ModSimTran &r : m_sim.Log()) {
                dWire += r.nWireUs / 1e6;
                ++nTran;
            }
        }
        const double n = double(state.iterations());
        const double dRato = dWire > 0 ? dWall / dWire : 0;
        state.counters["wall_s"] = dWall / n;
        state.counters["wire_s"] = dWire / n;
        state.counters["ratio"] = dRato;
        state.counters["transactions"] = nTran / n;
        std::fprintf(stderr, "%s at %d baud: %d transactions, wall %.3f s, wire %.3f s, ratio %.4f\n", sWhat, Baud,
                     int(nTran / n), dWall / n, dWire / n, dRato);
        if (bRow)
            BenchWire(QString::fromLatin1(sWhat), Baud, dWall / n, dWire / n);
        return dWall / n;
    }
    SimLink m_link;
    ModSim &m_sim = m_link.sim;
};

void BM_RkivAdd(benchmark::State &state)
{
    HistRig rig;
    if (!rig.Start()) {
        state.SkipWithError("rig not started");
        return;
    }
    MdlTCurr.FirmVrsn = 0x0207;
    SimRkiv rkiv(rig.m_sim);
    rkiv.FileSet(3, 0, {3, 30, 35, 350});
    rig.m_sim.HoldSet(MetrAddr(3) + 27, 0x8000);
    CurrMetr = 3;
    MetrOnlnRec &o = MetrOnln[2];
    o.PollFlag = -1;
    o.CtrlOpts = 0x8000;
    RkivStatDflt(0, o.RkivStat[0]);
    o.RkivStat[0].HedrWord = {3, 30, 35, 350, 0, 0};
    RkivDflt(0, o.Rkiv[0], MetrClss{});
    RkivFormReg();
    auto *w = qobject_cast<frmRkiv *>(FormOpen(FormName::frmRkiv));
    QApplication::processEvents();
    w->RkivAgeFrom = 0;
    w->RkivAgeTo = 85;
    rig.Time(state, "Archive Add of ages 0 to 85", [w] { w->RkivClear(); w->RkivAgeTo = 85; w->RkivAddRmovRfsh(); },
             [w] { w->cmdRead->click(); });
    if (RkivStor.ColmCnt != 86)
        state.SkipWithError("not every age was read");
    w->close();
    delete w;
    rig.Term();
}
BENCHMARK(BM_RkivAdd)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(2);

class RowCnt : public EvlgView {
public:
    void EvlgRowAdd(const EvlgRow &) override { ++n; }
    void EvlgStepShow(bool) override {}
    int n = 0;
};

void EvlgBench(benchmark::State &state, int32_t nFirm, const char *sWhat)
{
    HistRig rig;
    if (!rig.Start()) {
        state.SkipWithError("rig not started");
        return;
    }
    MdlTCurr.FirmVrsn = nFirm;
    SimEvlg evlg(rig.m_sim);
    QWidget form;
    RowCnt rows;
    EvlgXchg x(&form, &rows);
    rig.Time(state, sWhat,
             [&] {
                 evlg.HeadSet(1200, 1000, 2000, 800, 1000);
                 rows.n = 0;
                 x.Step = EvlgStepNone;
                 x.Poll();
             },
             [&] { x.Dnld(); });
    if (rows.n != 1000)
        state.SkipWithError("not every event was read");
    rig.Term();
}

double BareWall = 0, LibmWall = 0;

// The floor: the same single reads with nothing of the reader around them.
void BM_BareRead(benchmark::State &state)
{
    HistRig rig;
    if (!rig.Start()) {
        state.SkipWithError("rig not started");
        return;
    }
    QWidget form;
    BareWall = rig.Time(state, "Bare reads of 8 registers", [] {}, [&] {
        for (int i = 0; i < 300; ++i) {
            MbusTranSet(ocxMbus(), 4, 40008 + 8 * i, 8);
            XferRun(&form, ocxMbus(), QString());
        }
    });
    rig.Term();
}
BENCHMARK(BM_BareRead)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
// libmodbus's master doing the same reads on the same line: what is left above the wire once the
// program is out of the way (the pseudo-terminal, the simulator, waking from idle).
void BM_BareLibm(benchmark::State &state)
{
    HistRig rig;
    modbus_t *pCtx = nullptr;
    if (!rig.Start()
        || !(pCtx = modbus_new_rtu(rig.m_sim.MstrDvce().toLocal8Bit().constData(), Baud, 'N', 8, 1))
        || modbus_connect(pCtx) != 0) {
        if (pCtx)
            modbus_free(pCtx);
        state.SkipWithError("libmodbus not connected");
        return;
    }
    modbus_set_slave(pCtx, rig.m_sim.Slav());
    bool bOk = true;
    LibmWall = rig.Time(state, "libmodbus's bare reads of 8 registers", [] {}, [&] {
        uint16_t aWord[8];
        for (int i = 0; i < 300 && bOk; ++i)
            bOk = modbus_read_input_registers(pCtx, 8 + 8 * i, 8, aWord) == 8;
    }, false);
    if (!bOk)
        state.SkipWithError("libmodbus failed");
    modbus_close(pCtx);
    modbus_free(pCtx);
    rig.Term();
}
BENCHMARK(BM_BareLibm)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_EvlgSesn(benchmark::State &state) { EvlgBench(state, 0x0207, "Event log session of 1000 events (Brief)"); }
void BM_EvlgRing(benchmark::State &state) { EvlgBench(state, 0x0205, "Event log ring of 1000 single reads"); }
BENCHMARK(BM_EvlgSesn)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_EvlgRing)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

class AudtSink : public AudtView {
public:
    void AudtShow() override {}
    void AudtReadFlag() override {}
    void AudtScanDone(int16_t) override {}
};

void BM_AudtRead(benchmark::State &state)
{
    HistRig rig;
    if (!rig.Start()) {
        state.SkipWithError("rig not started");
        return;
    }
    MdlTCurr.FirmVrsn = 0x0205;
    SimAudt audt(rig.m_sim);
    rig.m_sim.HoldSet(MetrAddr(3) + 27, 0x8000);
    CurrMetr = 3;
    MetrOnln[2] = MetrOnlnRec{};
    MetrOnln[2].PollFlag = -1;
    QWidget form;
    AudtSink view;
    AudtHeadRec head;
    rig.Time(state, "Audit Read of 8 scans of a gas differential meter", [] { AudtStor.ScanSlct = 8; },
             [&] { AudtRead(&form, head, view); });
    if (AudtStor.ScanCnt != 8 || audt.Polls() != 8)
        state.SkipWithError("the audit did not read 8 scans after 8 polls");
    rig.Term();
}
BENCHMARK(BM_AudtRead)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace

void BenchTail()
{
    if (BareWall > 0 && LibmWall > 0)
        BenchRow(QStringLiteral("Bare reads of 8 registers at %1 baud against libmodbus's, wall s").arg(Baud), BareWall,
                 LibmWall, WireGoal);
}
