// Our serial master (Refresh, then the access layer's wait) beside libmodbus's own master against
// the same simulated module over a pseudo-terminal: the median round trip of three requests, the
// CPU time the master spends per 1,000 requests, and ASCII at an emulated 19200 baud against the
// time its bytes take on the wire. Prints its rows of `make bench`'s table.
#include "bench/BenchRow.h"
#include "link/MbusUtil.h"
#include "model/LinkState.h"
#include "platform/MbusCtrl.h"
#include "tests/modsim/ModSim.h"
#include "tests/support/SimLink.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <benchmark/benchmark.h>
#include <modbus.h>

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

// For counting system calls from outside (strace -f -c), the environment can give the number of
// requests (QMX_BENCH_REQS), run one master alone (QMX_BENCH_ONLY=ours or libmodbus) and point both
// at a slave of another process (QMX_BENCH_SLAVE=/dev/pts/N, e.g. modsim's), so that the counts
// hold the masters' calls only.
int ReqCount = 1000;
QString OnlyMstr;
QString SlavDvce;
constexpr int SlavNode = 1;
// The two masters take turns in rounds, so that a change of load on the machine falls on both.
constexpr int RondCount = 10;

struct Tran {
    const char *sName;
    int nFctn, nQnty;
};
const Tran Trans[] = {{"read 125 registers", 3, 125}, {"read 1 register", 3, 1}, {"write 123 registers", 16, 123}};

double Median(std::vector<double> a)
{
    std::sort(a.begin(), a.end());
    return a.empty() ? 0 : a[a.size() / 2];
}

double CpuSecs()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

// What one master did: the time of each request and the CPU time of the process without the
// simulator's thread.
struct Run {
    std::vector<double> aUs;
    double nCpu = 0;
};

// Times fReq nReq times; false as soon as a request fails.
bool Time(ModSim &sim, Run &r, int nReq, const std::function<bool()> &fReq)
{
    const double nCpu0 = CpuSecs() - sim.CpuSecs();
    QElapsedTimer t;
    bool bOk = true;
    for (int i = 0; i < nReq && bOk; ++i) {
        t.start();
        bOk = fReq();
        r.aUs.push_back(double(t.nsecsElapsed()) / 1000.0);
    }
    r.nCpu += CpuSecs() - sim.CpuSecs() - nCpu0;
    return bOk;
}

bool RondOurs(ModSim &sim, const Tran &x, Run &r, int nReq, bool bAsci = false)
{
    MbusCtrl ocx;
    PortLoclRec p;
    SimLink::PortPut(p, SlavNode, 1000, bAsci);
    MbusPortCnfg(&ocx, p);
    MbusTranSet(&ocx, int16_t(x.nFctn), 0, int16_t(x.nQnty));
    for (int i = 0; i < x.nQnty; ++i)
        ocx.setDataWord(i, int16_t(i));
    // The port opens with the first request, outside the timing.
    ocx.Refresh();
    MbusWait(&ocx);
    const bool bOk = Time(sim, r, nReq, [&ocx] {
        ocx.Refresh();
        MbusWait(&ocx);
        return ocx.Result() == 0;
    });
    MbusPortRlse(&ocx);
    return bOk;
}

bool RondLibm(ModSim &sim, const Tran &x, Run &r, int nReq)
{
    modbus_t *pCtx = modbus_new_rtu(SlavDvce.toLocal8Bit().constData(), 19200, 'N', 8, 1);
    if (!pCtx || modbus_connect(pCtx) != 0) {
        if (pCtx)
            modbus_free(pCtx);
        return false;
    }
    modbus_set_slave(pCtx, SlavNode);
    uint16_t aWord[125] = {};
    for (int i = 0; i < 125; ++i)
        aWord[i] = uint16_t(i);
    const bool bOk = Time(sim, r, nReq, [&] {
        return x.nFctn == 3 ? modbus_read_registers(pCtx, 0, x.nQnty, aWord) == x.nQnty
                            : modbus_write_registers(pCtx, 0, x.nQnty, aWord) == x.nQnty;
    });
    modbus_close(pCtx);
    modbus_free(pCtx);
    return bOk;
}

ModSim *Sim = nullptr;
Run Ours[3], Libm[3];
double AsciWall = 0, AsciWire = 0;

void BM_RoundTrip(benchmark::State &state)
{
    const int n = int(state.range(0));
    const Tran &x = Trans[n];
    for (auto _ : state) {
        // A round of each, not counted, first: the first requests of a freshly started program
        // pay for pages and caches that no later request does.
        Run wOurs, wLibm;
        if ((OnlyMstr != u"libmodbus" && !RondOurs(*Sim, x, wOurs, ReqCount / RondCount))
            || (OnlyMstr != u"ours" && !RondLibm(*Sim, x, wLibm, ReqCount / RondCount))) {
            state.SkipWithError("a warm-up round failed");
            break;
        }
        Ours[n] = Run();
        Libm[n] = Run();
        for (int r = 0; r < RondCount; ++r) {
            if (OnlyMstr != u"libmodbus" && !RondOurs(*Sim, x, Ours[n], ReqCount / RondCount)) {
                state.SkipWithError("our master failed");
                break;
            }
            if (OnlyMstr != u"ours" && !RondLibm(*Sim, x, Libm[n], ReqCount / RondCount)) {
                state.SkipWithError("libmodbus failed");
                break;
            }
        }
    }
    state.SetLabel(x.sName);
    state.counters["ours_median_us"] = Median(Ours[n].aUs);
    state.counters["libmodbus_median_us"] = Median(Libm[n].aUs);
}
BENCHMARK(BM_RoundTrip)->DenseRange(0, 2)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// ASCII reads of 125 registers against a simulator that lets each answer out only once request
// and answer would have crossed a 19200 baud line.
void BM_AsciiWire(benchmark::State &state)
{
    SimLink link;
    ModSim &sim = link.sim;
    if (!link.Start(ModSim::Ascii, SlavNode)) {
        state.SkipWithError("simulator not started");
        return;
    }
    sim.WireSet(19200);
    for (auto _ : state) {
        sim.LogClr();
        Run r;
        if (!RondOurs(sim, Trans[0], r, 50, true)) {
            state.SkipWithError("our master failed");
            break;
        }
        // The first transaction opened the port, outside the timing.
        const QList<ModSimTran> aLog = sim.Log();
        double nWire = 0;
        for (int i = 1; i < aLog.size(); ++i)
            nWire += aLog[i].nWireUs;
        AsciWall = Median(r.aUs) / 1000.0;
        AsciWire = aLog.size() > 1 ? nWire / (aLog.size() - 1) / 1000.0 : 0;
    }
    state.counters["wall_ms"] = AsciWall;
    state.counters["wire_ms"] = AsciWire;
}
BENCHMARK(BM_AsciiWire)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    ReqCount = qEnvironmentVariableIntValue("QMX_BENCH_REQS") > 0 ? qEnvironmentVariableIntValue("QMX_BENCH_REQS") : 1000;
    OnlyMstr = qEnvironmentVariable("QMX_BENCH_ONLY");
    SlavDvce = qEnvironmentVariable("QMX_BENCH_SLAVE");
    SimLink link;
    ModSim &sim = link.sim;
    if (SlavDvce.isEmpty()) {
        if (!link.Start(ModSim::Rtu, SlavNode)) {
            std::fprintf(stderr, "bench_mbus: %s\n", qPrintable(sim.Error()));
            return 1;
        }
        for (int i = 0; i < 125; ++i)
            sim.HoldSet(i, uint16_t(i * 257));
        SlavDvce = sim.MstrDvce();
    } else {
        link.conf.Set(QStringLiteral("COM3=%1\n").arg(SlavDvce));
    }
    Sim = &sim;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    Sim = nullptr;
    link.Stop();

    const QString sWhr = BenchWhere();
    // Within a twentieth of libmodbus in time and a tenth in CPU, for each kind of request.
    for (int n = 0; n < 3; ++n) {
        BenchRow(QStringLiteral("%1, median us%2").arg(QLatin1String(Trans[n].sName), sWhr), Median(Ours[n].aUs),
                 Median(Libm[n].aUs), 1.05);
        BenchRow(QStringLiteral("%1, CPU ms per 1,000%2").arg(QLatin1String(Trans[n].sName), sWhr),
                 Ours[n].nCpu * 1000, Libm[n].nCpu * 1000, 1.10);
    }
    BenchRow(QStringLiteral("ASCII read 125 at 19200 baud, wall/wire ms%1").arg(sWhr), AsciWall, AsciWire, 1.10);
    return 0;
}
