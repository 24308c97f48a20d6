// Start-up: from launch to the main window exposed on screen, QmxMgr beside two bare Qt Widgets
// main windows (bench_bare): a plain one, and one with a menu bar and an MDI area. The three are
// launched in turns so that a change of load falls on all. Each program ends by itself once its
// window is up (QMX_START_PROBE).
//
// On a real X server (an Xvfb of its own when one is installed) the start includes the connection
// to the server and the window's mapping; offscreen, neither. Both are measured when they can be.
#include "BenchRow.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QThread>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Odd, so that the median is one launch; enough that a few launches slowed by other work on the
// machine do not move it.
constexpr int Runs = 31;

struct Prog {
    const char *sName;
    const char *sArg;
};
const Prog Progs[] = {{"QmxMgr", nullptr}, {"bench_bare", nullptr}, {"bench_bare", "menu"}};
constexpr int ProgCnt = int(std::size(Progs));

struct Plat {
    QString sName;        // "offscreen", "xcb"
    QString sDisp;        // the X display for xcb
    std::vector<double> aTime[ProgCnt];
    std::vector<double> aRato[ProgCnt];  // ours over this one, launch by launch
};
std::vector<Plat> Plats;

double Median(std::vector<double> a)
{
    std::sort(a.begin(), a.end());
    return a.empty() ? 0 : a[a.size() / 2];
}

// Milliseconds from launch to "mapped"; negative when the program did not get there.
double Launch(const Plat &pl, const Prog &pg)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QMX_START_PROBE"), QStringLiteral("1"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), pl.sName);
    if (!pl.sDisp.isEmpty())
        env.insert(QStringLiteral("DISPLAY"), pl.sDisp);
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::SeparateChannels);
    QStringList aArg;
    if (pg.sArg)
        aArg << QString::fromLatin1(pg.sArg);
    QElapsedTimer t;
    t.start();
    p.start(QCoreApplication::applicationDirPath() + u'/' + QLatin1String(pg.sName), aArg);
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

// An Xvfb of our own on a free display; empty when there is none to start.
QString XvfbStart(QProcess &x)
{
    for (int n = 90; n < 140; ++n) {
        if (QFileInfo::exists(QStringLiteral("/tmp/.X%1-lock").arg(n)) || QFileInfo::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(n)))
            continue;
        x.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        x.start(QStringLiteral("Xvfb"), {QStringLiteral(":%1").arg(n), QStringLiteral("-screen"), QStringLiteral("0"),
                                         QStringLiteral("1366x768x24"), QStringLiteral("-nolisten"), QStringLiteral("tcp")});
        if (!x.waitForStarted(3000))
            return QString();
        for (int i = 0; i < 100 && x.state() == QProcess::Running; ++i) {
            if (QFileInfo::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(n)))
                return QStringLiteral(":%1").arg(n);
            QThread::msleep(50);
        }
        x.kill();
        x.waitForFinished(2000);
    }
    return QString();
}

void BM_StartUp(benchmark::State &state)
{
    Plat &pl = Plats[size_t(state.range(0))];
    for (auto _ : state) {
        // One launch of each first, unmeasured, to warm the file cache.
        for (const Prog &pg : Progs)
            Launch(pl, pg);
        for (int i = 0; i < Runs; ++i) {
            double aMs[ProgCnt];
            for (int k = 0; k < ProgCnt; ++k)
                if ((aMs[k] = Launch(pl, Progs[k])) < 0) {
                    state.SkipWithError("a program did not show its window");
                    return;
                }
            for (int k = 0; k < ProgCnt; ++k) {
                pl.aTime[k].push_back(aMs[k]);
                pl.aRato[k].push_back(aMs[0] / aMs[k]);
            }
        }
    }
    state.SetLabel(pl.sName.toStdString());
    state.counters["qmxmgr_ms"] = Median(pl.aTime[0]);
    state.counters["plain_ms"] = Median(pl.aTime[1]);
    state.counters["menu_ms"] = Median(pl.aTime[2]);
    state.counters["plain_pairwise"] = Median(pl.aRato[1]);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QProcess xvfb;
    Plats.push_back(Plat{QStringLiteral("offscreen"), QString(), {}, {}});
    if (const QString sDisp = XvfbStart(xvfb); !sDisp.isEmpty())
        Plats.push_back(Plat{QStringLiteral("xcb"), sDisp, {}, {}});
    else
        std::fprintf(stderr, "bench_start: no Xvfb, offscreen only\n");
    benchmark::RegisterBenchmark("BM_StartUp", BM_StartUp)
        ->DenseRange(0, int(Plats.size()) - 1)
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (xvfb.state() != QProcess::NotRunning) {
        xvfb.terminate();
        if (!xvfb.waitForFinished(3000))
            xvfb.kill();
    }
    for (const Plat &pl : Plats) {
        if (pl.aTime[0].empty())
            continue;
        const QString sWhr = pl.sName == u"xcb" ? QStringLiteral("under Xvfb") : QStringLiteral("offscreen");
        BenchRow(QStringLiteral("start-up %1 against a plain window, median ms").arg(sWhr), Median(pl.aTime[0]),
                 Median(pl.aTime[1]), 1.3);
        BenchRow(QStringLiteral("start-up %1 against a menu and MDI window, ms").arg(sWhr), Median(pl.aTime[0]),
                 Median(pl.aTime[2]), 1.3);
    }
    return 0;
}
