// Upload Project of a full 2.07 project (16 meters, 4 streams, analyses, curves, archive layouts,
// prover) from the simulated module emulating a 19200 baud line: the wall time of the command
// against the time its transactions spend on the wire. The counters give both and their ratio;
// the program may add at most a twentieth to the line's own time.
#include "app/PjctCmnd.h"
#include "bench/BenchRow.h"
#include "project/PjctOper.h"
#include "tests/support/PjctFull.h"
#include "tests/support/SimProg.h"

#include "platform/MsgBox.h"

#include <QApplication>
#include <QElapsedTimer>

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

constexpr int Baud = 19200;
double Wall = 0, Wire = 0;  // seconds per upload

// Answers every question Yes and every message OK; counts the messages that are not the
// command's own questions or its closing word.
int MsgOdd = 0;
int MsgAnsw(const MsgBoxCall &c)
{
    if ((c.nStyle & 7) == vbYesNo)
        return vbYes;
    if (c.sPrompt != QStringLiteral("Download is finished.") && c.sPrompt != QStringLiteral("Upload is finished"))
        ++MsgOdd;
    return vbOK;
}

void BM_PjctUpld(benchmark::State &state)
{
    SimProg rig;
    if (!rig.Init()) {
        state.SkipWithError("tables not loaded");
        return;
    }
    PjctCmndBind();
    MsgBoxHookSet(MsgAnsw);
    const int16_t t = PjctXferMdlT(0x0207);
    if (!rig.Start(t)) {
        state.SkipWithError("simulator not started");
        rig.Term();
        return;
    }
    // The module gets the full project at full speed first.
    PjctNew(t);
    PjctFullMake();
    PjctChngFlag = false;
    mnuPjctDnld_Click();
    rig.sim.WireSet(Baud);

    double dWall = 0, dWire = 0;
    int nTran = 0;
    for (auto _ : state) {
        PjctNew(t);
        PjctChngFlag = false;
        rig.sim.LogClr();
        QElapsedTimer tmr;
        tmr.start();
        mnuPjctUpld_Click();
        const double dOne = double(tmr.nsecsElapsed()) / 1e9;
        state.SetIterationTime(dOne);
        dWall += dOne;
        for (const ModSimTran &r : rig.sim.Log()) {
            dWire += r.nWireUs / 1e6;
            ++nTran;
        }
    }
    const double n = double(state.iterations());
    Wall = dWall / n;
    Wire = dWire / n;
    state.counters["wall_s"] = dWall / n;
    state.counters["wire_s"] = dWire / n;
    state.counters["ratio"] = dWire > 0 ? dWall / dWire : 0;
    state.counters["transactions"] = nTran / n;
    std::fprintf(stderr, "Upload Project at %d baud: %d transactions, wall %.3f s, wire %.3f s, ratio %.4f\n", Baud,
                 int(nTran / n), dWall / n, dWire / n, dWire > 0 ? dWall / dWire : 0.0);
    if (MsgOdd)
        state.SkipWithError("the upload showed an error message");
    MsgBoxHookSet({});
    rig.Term();
}
BENCHMARK(BM_PjctUpld)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

void BenchTail()
{
    if (Wire > 0)
        BenchWire(QStringLiteral("Upload Project"), Baud, Wall, Wire);
}
