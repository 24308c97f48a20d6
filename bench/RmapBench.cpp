// The remap editor's Write on a module older than 2.05 (all 249 definition blocks) against the
// simulated module emulating a 19200 baud line: the wall time of the command against the time its
// transactions spend on the wire. The program may add at most a twentieth to the line's own time.
#include "forms/FormUtil.h"
#include "model/RmapTabl.h"
#include "platform/MsgBox.h"
#include "project/PjctOper.h"
#include "site/SiteForm.h"
#include "tests/modsim/SimRmap.h"
#include "tests/support/PjctFull.h"
#include "tests/support/SimProg.h"

#include "bench/BenchRow.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPushButton>

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

constexpr int Baud = 19200;

void BM_RmapWrit(benchmark::State &state)
{
    SimProg rig;
    if (!rig.Init()) {
        state.SkipWithError("tables not loaded");
        return;
    }
    SiteFormReg();
    MsgBoxHookSet([](const MsgBoxCall &) { return int(vbYes); });
    const int16_t t = PjctXferMdlT(0x0204);
    if (!rig.Start(t)) {
        state.SkipWithError("simulator not started");
        rig.Term();
        return;
    }
    SimRmapInstall(rig.sim, false);
    PjctNew(t);
    CommReset();
    rig.Link();
    for (int a = RmapAddrFrst; a <= RmapAddrLast; a += 7) {
        RmapEntr e;
        e.SrcReg = a % 65536;
        e.WritEnbl = (a & 1) != 0;
        RmapSet(a, e);
    }
    QWidget *pForm = FormOpen(QStringLiteral("frmRmap"));
    auto *pWrit = pForm ? pForm->findChild<QPushButton *>(QStringLiteral("cmdWrit")) : nullptr;
    // On line and cleared for writing before the timing starts.
    if (!pWrit || !CommCnctNeed(pForm, CnctLvlWrit, MdlTCurr.MdlTIndx)) {
        state.SkipWithError("editor not ready");
        rig.Term();
        return;
    }
    rig.sim.WireSet(Baud);

    double dWall = 0, dWire = 0;
    int nTran = 0;
    for (auto _ : state) {
        rig.sim.LogClr();
        QElapsedTimer tmr;
        tmr.start();
        pWrit->click();
        const double dOne = double(tmr.nsecsElapsed()) / 1e9;
        state.SetIterationTime(dOne);
        dWall += dOne;
        for (const ModSimTran &r : rig.sim.Log()) {
            dWire += r.nWireUs / 1e6;
            ++nTran;
        }
    }
    const double n = double(state.iterations());
    state.counters["wall_s"] = dWall / n;
    state.counters["wire_s"] = dWire / n;
    state.counters["ratio"] = dWire > 0 ? dWall / dWire : 0;
    state.counters["transactions"] = nTran / n;
    std::fprintf(stderr, "Remap Write at %d baud: %d transactions, wall %.3f s, wire %.3f s, ratio %.4f\n", Baud,
                 int(nTran / n), dWall / n, dWire / n, dWire > 0 ? dWall / dWire : 0.0);
    if (nTran / n != 249)
        state.SkipWithError("the write did not send every block");
    else
        BenchWire(QStringLiteral("Remap Write of 249 blocks"), Baud, dWall / n, dWire / n);
    pForm->close();
    MsgBoxHookSet({});
    rig.Term();
}
BENCHMARK(BM_RmapWrit)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
