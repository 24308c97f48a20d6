// The monitors' polls of a 16-meter 4-stream 2.07 module emulating a 19200 baud line: the wall time
// of one poll (reads, report, refresh) against the time its transactions spend on the wire, which
// the program may exceed by a twentieth at most; and, while Auto polls at an update time of
// 0.001 s, the longest gap between the ticks of a 10 ms timer, which must stay under 16 ms (a
// frame at 60 Hz). The overall
// monitor polls all sixteen meters; the meter monitor one meter with four enabled streams, its
// alarm viewer and every detail window open.
#include "bench/BenchRow.h"
#include "forms/FormName.h"
#include "forms/FormSlct.h"
#include "forms/FormUtil.h"
#include "forms/frmMain_MDI.h"
#include "link/CommCnct.h"
#include "link/MbusUtil.h"
#include "link/MetrSync.h"
#include "model/ApplGlob.h"
#include "model/LinkState.h"
#include "model/MdlType.h"
#include "model/MetrClss.h"
#include "model/MsysInfo.h"
#include "model/PjctData.h"
#include "model/UnitUtil.h"
#include "monitor/frmMtrd.h"
#include "monitor/frmOvrl.h"
#include "monitor/MonrReg.h"
#include "monitor/MonrUtil.h"
#include "platform/MbusCtrl.h"
#include "platform/MsgBox.h"
#include "project/PjctOper.h"
#include "regmap/RegBlk.h"
#include "start/ApplInit.h"
#include "tests/modsim/ModSim.h"
#include "tests/modsim/SimIdnt.h"
#include "tests/modsim/SimMdul.h"
#include "tests/modsim/SimMonr.h"
#include "tests/support/ProgLoad.h"
#include "tests/support/SimLink.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <functional>
#include <memory>

namespace {
constexpr int Baud = 19200;

// The program with a main window, the monitors registered and the link at level 3 to a module
// whose meters are all enabled with streams 1 and 2.
class MonrRig {
public:
    bool Init()
    {
        ApplStateReset();
        MsgBoxHookSet([](const MsgBoxCall &) { ++MsgCount; return int(vbOK); });
        if (!ProgLoad())
            return false;
        MonrFormReg();
        MainWndw()->show();
        const int16_t t = MdlTFind(1756, 164, 0x0207);
        if (t < 1)
            return false;
        PjctNew(t);
        SiteImage.MdlTIndx = t;
        m_link.Bind();
        if (!m_link.Start())
            return false;
        SimIdntRec idnt;
        SimMdulInstall(m_sim, idnt, 16, 4);
        for (int m = 1; m <= 16; ++m) {
            MetrOnlnRec &o = MetrOnln[m - 1];
            o.Clss.ClssWord = m % 2 ? 0x10 : 0x01;
            o.Clss.PrdGrup = int16_t(m % 3 == 0 ? 2 : 0);
            ClassDcod(o.Clss);
            UnitDflt(o.Unit, t, o.Clss);
            o.Tag = QStringLiteral("FT-%1").arg(100 + m);
            o.PollFlag = -1;
            SimMonrRec r;
            r.StrmBits = 0x03;
            for (int k = 0; k < 6; ++k) {
                r.Acum[k].Totl = uint32_t(1000 * m + k);
                r.Rate[k] = float(m) + 0.25f * float(k);
            }
            SimMonrSet(m_sim, m, r);
        }
        m_link.PortPut(PortLocl, 1, 1000);
        PortLocl.CnctLvl = CnctLvlPort;
        if (!MbusPortCnfg(m_link.Ocx(), PortLocl))
            return false;
        PortLocl.CnctLvl = CnctLvlPoll;
        m_sim.WireSet(Baud);
        return true;
    }
    void Term()
    {
        ApplStateReset();
        m_link.Stop();
        MsgBoxHookSet({});
        QCoreApplication::processEvents();
    }
    double WireSecs() const
    {
        double d = 0;
        for (const ModSimTran &r : m_sim.Log())
            d += r.nWireUs / 1e6;
        return d;
    }

    static inline int MsgCount = 0;
    SimLink m_link;
    ModSim &m_sim = m_link.sim;
};

// Runs the event loop while fnBusy holds, sleeping between events as the program's own loop does
// (a loop that spins keeps a CPU busy, and a loaded machine then takes it away for longer). The
// timer that measures the gaps wakes it at least every 10 ms.
void Pump(const std::function<bool()> &fnBusy)
{
    while (fnBusy())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

// The longest gap between ticks of a 10 ms timer while fnRun runs the event loop, in ms.
double Gap(const std::function<void()> &fnRun)
{
    QElapsedTimer clk;
    clk.start();
    qint64 nLast = clk.elapsed(), nMaxm = 0;
    QTimer tmr;
    tmr.setInterval(10);
    QObject::connect(&tmr, &QTimer::timeout, [&] {
        const qint64 n = clk.elapsed();
        nMaxm = std::max(nMaxm, n - nLast);
        nLast = n;
    });
    tmr.start();
    fnRun();
    tmr.stop();
    return double(nMaxm);
}

void Report(benchmark::State &state, const char *pName, double dWall, double dWire, double dGap, double dBare,
            double dBareGap, double dIdleGap)
{
    state.counters["bare_ratio"] = dBare;
    state.counters["wall_s"] = dWall;
    state.counters["wire_s"] = dWire;
    state.counters["ratio"] = dWire > 0 ? dWall / dWire : 0;
    state.counters["gap_ms"] = dGap;
    std::fprintf(stderr,
                 "%s at %d baud: wall %.3f s, wire %.3f s, ratio %.4f (the bare reads alone %.4f); "
                 "Auto at 0.001 s: longest gap %.0f ms (the bare reads alone %.0f ms, idle %.0f ms)\n",
                 pName, Baud, dWall, dWire, dWire > 0 ? dWall / dWire : 0.0, dBare, dGap, dBareGap, dIdleGap);
    BenchWire(QLatin1String(pName), Baud, dWall, dWire);
    // The gap's goal is a bound, not a peer: under one frame at 60 Hz.
    BenchRow(QStringLiteral("%1, Auto 0.001 s: longest 10 ms timer gap, ms / 16").arg(QLatin1String(pName)), dGap, 16, 0.99);
    BenchRow(QStringLiteral("%1, idle as long: longest 10 ms timer gap, ms / 16").arg(QLatin1String(pName)), dIdleGap, 16, 0.99);
    if (MonrRig::MsgCount)
        state.SkipWithError("a message box came up");
}

// Times the window's Read (fnDone tells whether a poll read all it should), then the same reads
// without the window (fnBare), then four Auto polls at an update time of 0.001 s, and reports.
void PollBench(benchmark::State &state, MonrRig &rig, MonrPoll *pPoll, const char *pName,
               const std::function<void()> &fnBare, const std::function<bool()> &fnDone)
{
    double dWall = 0, dWire = 0;
    for (auto _ : state) {
        rig.m_sim.LogClr();
        QElapsedTimer tmr;
        tmr.start();
        pPoll->cmdPoll->click();
        const double dOne = double(tmr.nsecsElapsed()) / 1e9;
        state.SetIterationTime(dOne);
        dWall += dOne;
        dWire += rig.WireSecs();
        if (!fnDone())
            state.SkipWithError("the poll did not read all it should");
    }
    const double n = double(state.iterations());
    // The bare reads: what the link itself costs over the wire time, and their longest pause of the
    // user interface, for comparison on a loaded machine.
    rig.m_sim.LogClr();
    QElapsedTimer tBare;
    tBare.start();
    fnBare();
    const double dBare = double(tBare.nsecsElapsed()) / 1e9, dBareWire = rig.WireSecs();
    const double dBareGap = Gap(fnBare);
    pPoll->tmrPoll->setInterval(1);
    rig.m_sim.LogClr();
    const auto Polls = [&rig] {
        int k = 0;
        for (const ModSimTran &r : rig.m_sim.Log())
            k += r.nStrt == 8000 && r.nQnty == 28;
        return k;
    };
    QElapsedTimer tAuto;
    tAuto.start();
    const double dGap = Gap([&] {
        pPoll->optPoll[1]->click();
        Pump([&] { return Polls() < 4; });
        pPoll->optPoll[0]->click();
        Pump([pPoll] { return pPoll->bPolling; });
    });
    // The machine's own: the same timer over as long, with nothing else to do. A loaded machine
    // leaves gaps of its own that no program can close.
    const qint64 nAuto = tAuto.elapsed();
    const double dIdleGap = Gap([nAuto] {
        QElapsedTimer t;
        t.start();
        Pump([&t, nAuto] { return t.elapsed() < nAuto; });
    });
    Report(state, pName, dWall / n, dWire / n, dGap, dBare / dBareWire, dBareGap, dIdleGap);
}

void BM_OvrlPoll(benchmark::State &state)
{
    MonrRig rig;
    if (!rig.Init()) {
        state.SkipWithError("rig not started");
        rig.Term();
        return;
    }
    auto *w = qobject_cast<frmOvrl *>(FormOpen(FormName::frmOvrl));
    PollBench(state, rig, w->Poll(), "Overall monitor poll",
              [&] {
                  for (int16_t m = 1; m <= 16; ++m)
                      MetrMonrRead(m, w, rig.m_link.Ocx());
              },
              [] { return true; });
    rig.Term();
}
BENCHMARK(BM_OvrlPoll)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(2);

// Presses a key in one of the monitor's boxes that open a window, as the user would.
void Press(QWidget *w, const char *pName)
{
    QWidget *p = w->findChild<QWidget *>(QLatin1String(pName));
    if (!p)
        return;
    QKeyEvent e(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
    QCoreApplication::sendEvent(p, &e);
    QCoreApplication::processEvents();
}

void BM_MtrdPoll(benchmark::State &state)
{
    MonrRig rig;
    if (!rig.Init()) {
        state.SkipWithError("rig not started");
        rig.Term();
        return;
    }
    // Meter 1 a linear gas meter with its four streams enabled, so that every detail window applies
    // and the poll reads every stream.
    MetrOnlnRec &o = MetrOnln[0];
    o.Clss.ClssWord = 0x01;
    o.Clss.PrdGrup = 0;
    ClassDcod(o.Clss);
    UnitDflt(o.Unit, SiteImage.MdlTIndx, o.Clss);
    SimMonrRec r;
    r.StrmBits = 0x0F;
    r.AlrmWord = 0x0081;
    for (int k = 0; k < 6; ++k) {
        r.Acum[size_t(k)].Totl = uint32_t(1000 + k);
        r.Rate[size_t(k)] = 1.5f + float(k);
        for (size_t s = 0; s < 4; ++s)
            r.StrmAcum[s][size_t(k)].Totl = uint32_t(100 * s + size_t(k));
    }
    SimMonrSet(rig.m_sim, 1, r);
    // The volume correction factors window opens on a liquid meter and stays open, hidden, on meter 1.
    MetrSlct(3, false);
    auto *w = qobject_cast<frmMtrd *>(FormOpen(FormName::frmMtrd));
    Press(w, "txtCtpw");
    MetrSlct(1, false);
    for (const char *p : {"txtAcma", "txtRate", "txtPvin", "txtPuls", "txtI3cf", "txtMtAl"})
        Press(w, p);
    bool bOpen = w->AlrmView() != nullptr;
    for (QLatin1String sName : {FormName::frmAcma, FormName::frmFlow, FormName::frmPvin, FormName::frmPuls,
                                FormName::frmCtpw, FormName::frmTPfc})
        bOpen = bOpen && FormIsOpen(sName);
    if (!bOpen) {
        state.SkipWithError("the detail windows or the alarm viewer did not open");
        rig.Term();
        return;
    }
    // Each poll: the meter's state, its accumulators, four streams, three calculation groups, the
    // rates and the clock.
    PollBench(state, rig, w->Poll(), "Meter monitor poll",
              [&] {
                  for (int i = 0; i < 3; ++i)
                      MetrMonrRead(1, w, rig.m_link.Ocx());
              },
              [&] { return rig.m_sim.Log().size() == 11 && !w->MtrdText(1).isEmpty(); });
    rig.Term();
}
BENCHMARK(BM_MtrdPoll)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
