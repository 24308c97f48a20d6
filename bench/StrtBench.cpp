// Start-up: from launch to the main window exposed on screen, QmxMgr beside a bare Qt Widgets
// main window (bench_bare), launched in turns so that a change of load falls on both. Each
// program ends by itself once its window is up (QMX_START_PROBE).
#include "BenchRow.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Odd, so that the median is one launch; enough that a few launches slowed by other work on the
// machine do not move it.
constexpr int Runs = 31;
std::vector<double> TimeOurs, TimeBare;

double Median(std::vector<double> a)
{
    std::sort(a.begin(), a.end());
    return a.empty() ? 0 : a[a.size() / 2];
}

// Milliseconds from launch to "mapped"; negative when the program did not get there.
double Launch(const QString &sProg)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QMX_START_PROBE"), QStringLiteral("1"));
    if (!env.contains(QStringLiteral("DISPLAY")) && !env.contains(QStringLiteral("QT_QPA_PLATFORM")))
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::SeparateChannels);
    QElapsedTimer t;
    t.start();
    p.start(QCoreApplication::applicationDirPath() + u'/' + sProg, QStringList());
    QByteArray bOut;
    while (!bOut.contains("mapped")) {
        if (!p.waitForReadyRead(10000))
            break;
        bOut += p.readAllStandardOutput();
    }
    const double nMs = bOut.contains("mapped") ? double(t.nsecsElapsed()) / 1e6 : -1;
    if (!p.waitForFinished(5000)) {
        p.kill();
        p.waitForFinished(2000);
    }
    return nMs;
}

void BM_StartUp(benchmark::State &state)
{
    for (auto _ : state) {
        // One launch of each first, unmeasured, to warm the file cache.
        Launch(QStringLiteral("QmxMgr"));
        Launch(QStringLiteral("bench_bare"));
        for (int i = 0; i < Runs; ++i) {
            const double nOurs = Launch(QStringLiteral("QmxMgr"));
            const double nBare = Launch(QStringLiteral("bench_bare"));
            if (nOurs < 0 || nBare < 0) {
                state.SkipWithError("a program did not show its window");
                return;
            }
            TimeOurs.push_back(nOurs);
            TimeBare.push_back(nBare);
        }
    }
    state.counters["qmxmgr_ms"] = Median(TimeOurs);
    state.counters["bare_ms"] = Median(TimeBare);
}
BENCHMARK(BM_StartUp)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (!TimeOurs.empty())
        BenchRow(QStringLiteral("start-up to main window shown, median ms"), Median(TimeOurs), Median(TimeBare), 1.3);
    return 0;
}
