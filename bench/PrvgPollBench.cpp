// One poll of the proving window with a prove of eight completed runs (the instruction echo,
// status, setup, acceptance, prover configuration, global calculations, sixteen run blocks, the
// average and the line meter's flow rate) against the simulated module emulating a 19200 baud
// line: the wall time of the poll against the time its transactions spend on the wire. The
// program may add at most a twentieth to the line's own time.
#include "link/CommCnct.h"
#include "link/MbusUtil.h"
#include "link/PrvgRead.h"
#include "model/LinkState.h"
#include "platform/MbusCtrl.h"
#include "proving/PrvgLogc.h"
#include "proving/PrvgPoll.h"
#include "tests/modsim/ModSim.h"
#include "tests/modsim/SimPrvg.h"
#include "tests/support/ProgLoad.h"
#include "tests/support/SimLink.h"

#include "bench/BenchRow.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

namespace {

constexpr int Baud = 19200;

void BM_PrvgPoll(benchmark::State &state)
{
    SimLink link;
    if (!ProgLoad(false) || !link.Start() || !link.Bind(2000, CnctLvlPoll)) {
        state.SkipWithError("program or simulator not started");
        return;
    }
    ModSim &sim = link.sim;

    // An enabled prove of line meter 4 on a bidirectional prover with eight runs done.
    SimPrvgStat(sim, 0x0100, 8, 8);
    SimPrvgMsup(sim, 10, 4, 1, 0, 1, 1, "FT-104");
    SimPrvgMsup(sim, 70, 0, 2, 0, 1, 1, "PRV-1");
    SimPrvgPcfg(sim, 2, 0, 8, 2, 3);
    for (int r = 0; r <= 8; ++r)
        SimPrvgRun(sim, r, float(10 * r));
    SimPrvgRate(sim, 4, 250.0f);
    PrvrTypeOnln = 2;
    sim.WireSet(Baud);

    QWidget form;
    PrvgStteRec st;
    double dWall = 0, dWire = 0;
    int nTran = 0;
    bool bFail = false;
    for (auto _ : state) {
        sim.LogClr();
        QElapsedTimer tmr;
        tmr.start();
        bFail |= PrvgPollRun(&form, st, 4, nullptr) != PrvgPollRslt::Done;
        const double dOne = double(tmr.nsecsElapsed()) / 1e9;
        state.SetIterationTime(dOne);
        dWall += dOne;
        for (const ModSimTran &r : sim.Log()) {
            dWire += r.nWireUs / 1e6;
            ++nTran;
        }
    }
    const double n = double(state.iterations());
    state.counters["wall_s"] = dWall / n;
    state.counters["wire_s"] = dWire / n;
    state.counters["ratio"] = dWire > 0 ? dWall / dWire : 0;
    state.counters["transactions"] = nTran / n;
    std::fprintf(stderr, "Proving poll, 8 runs, at %d baud: %d transactions, wall %.3f s, wire %.3f s, ratio %.4f\n",
                 Baud, int(nTran / n), dWall / n, dWire / n, dWire > 0 ? dWall / dWire : 0.0);
    if (bFail)
        state.SkipWithError("a poll failed");
    else
        BenchWire(QStringLiteral("Proving poll of 8 runs"), Baud, dWall / n, dWire / n);
    link.Stop();
}
BENCHMARK(BM_PrvgPoll)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
