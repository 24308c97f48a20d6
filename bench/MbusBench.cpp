// Reads of 125 holding registers from the simulated module over a pseudo-terminal: our serial
// master (Refresh, then the access layer's wait) beside libmodbus's own master on the same
// simulator. Prints the median time per request of each and their ratio.
#include "LinkState.h"
#include "MbusCtrl.h"
#include "MbusUtil.h"
#include "ModSim.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryFile>

#include <benchmark/benchmark.h>
#include <modbus.h>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int ReqCount = 1000;
// The two masters take turns in rounds, so that a change of load on the machine falls on both.
constexpr int RondCount = 10;
ModSim *Sim = nullptr;
std::vector<double> TimeOurs, TimeLibm;

double Median(std::vector<double> a)
{
    std::sort(a.begin(), a.end());
    return a.empty() ? 0 : a[a.size() / 2];
}

// One round of our master: open, ReqCount / RondCount reads, release.
bool RondOurs(benchmark::State &state, int nReq)
{
    MbusCtrl ocx;
    PortLoclRec p;
    p.Baud = 6;
    p.RspTmot = 1000;
    MbusPortCnfg(&ocx, p);
    MbusTranSet(&ocx, 3, 0, 125);
    QElapsedTimer t;
    for (int i = 0; i < nReq; ++i) {
        t.start();
        ocx.Refresh();
        MbusWait(&ocx);
        TimeOurs.push_back(double(t.nsecsElapsed()) / 1000.0);
        if (ocx.Result() != 0)
            return false;
    }
    MbusPortRlse(&ocx);
    return true;
}

bool RondLibm(int nReq)
{
    modbus_t *pCtx = modbus_new_rtu(Sim->MstrDvce().toLocal8Bit().constData(), 19200, 'N', 8, 1);
    if (!pCtx || modbus_connect(pCtx) != 0) {
        if (pCtx)
            modbus_free(pCtx);
        return false;
    }
    modbus_set_slave(pCtx, 1);
    uint16_t aWord[125];
    QElapsedTimer t;
    bool bOk = true;
    for (int i = 0; i < nReq && bOk; ++i) {
        t.start();
        bOk = modbus_read_registers(pCtx, 0, 125, aWord) == 125;
        TimeLibm.push_back(double(t.nsecsElapsed()) / 1000.0);
    }
    modbus_close(pCtx);
    modbus_free(pCtx);
    return bOk;
}

void BM_ReadRegisters125(benchmark::State &state)
{
    QTemporaryFile conf;
    conf.open();
    conf.write(QStringLiteral("COM1=%1\n").arg(Sim->MstrDvce()).toUtf8());
    conf.flush();
    MbusCtrl::PortConfSet(conf.fileName());
    for (auto _ : state) {
        TimeOurs.clear();
        TimeLibm.clear();
        for (int r = 0; r < RondCount; ++r) {
            if (!RondOurs(state, ReqCount / RondCount)) {
                state.SkipWithError("our master failed");
                break;
            }
            if (!RondLibm(ReqCount / RondCount)) {
                state.SkipWithError("libmodbus failed");
                break;
            }
        }
    }
    MbusCtrl::PortConfSet(QString());
    state.counters["ours_median_us"] = Median(TimeOurs);
    state.counters["libmodbus_median_us"] = Median(TimeLibm);
    state.counters["ratio"] = Median(TimeOurs) / Median(TimeLibm);
}

BENCHMARK(BM_ReadRegisters125)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    ModSim sim;
    if (!sim.Start(ModSim::Rtu, 1)) {
        std::fprintf(stderr, "bench_mbus: %s\n", qPrintable(sim.Error()));
        return 1;
    }
    for (int i = 0; i < 125; ++i)
        sim.HoldSet(i, uint16_t(i * 257));
    Sim = &sim;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    Sim = nullptr;
    sim.Stop();
    const double nOurs = Median(TimeOurs), nLibm = Median(TimeLibm);
    if (nOurs > 0 && nLibm > 0)
        std::printf("%zu + %zu reads of 125 registers, median per request: ours %.0f us, libmodbus %.0f us, "
                    "ratio %.2f\n", TimeOurs.size(), TimeLibm.size(), nOurs, nLibm, nOurs / nLibm);
    return 0;
}
