// Reading a project file: a whole 16-meter, 4-stream project, and a damaged file of 4 MB whose
// site section is mostly junk lines. The reader indexes the text once, so both cost one pass
// over the file; the counters give the time per read and the file's size. Then a save and a
// load of the whole project, progress window and all, against the time a user may notice.
#include "bench/BenchRow.h"
#include "projfile/CnfgRead.h"
#include "projfile/CnfgScript.h"
#include "projfile/CnfgText.h"

#include "model/PjctData.h"
#include "tests/support/ProgLoad.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

namespace {

QByteArray Full()
{
    QFile f(QStringLiteral(QMX_FIXTURES "/Dflt207.qmx"));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The whole project with junk lines after the site header until the file holds nBytes.
QByteArray Damaged(qsizetype nBytes)
{
    QByteArray b = Full();
    QByteArray junk;
    while (b.size() + junk.size() < nBytes)
        junk += " JUNK=" + QByteArray::number(junk.size()) + " 1 2 3 4 5 6 7 8 9\r\n";
    return b.replace("[SITE]\r\n", "[SITE]\r\n" + junk);
}

void ReadBench(benchmark::State &state, const QByteArray &b)
{
    if (!ProgLoad(false) || b.isEmpty()) {
        state.SkipWithError("tables or fixture not found");
        return;
    }
    QTemporaryDir dir;
    const QString sPath = dir.filePath(QStringLiteral("bench.qmx"));
    QFile f(sPath);
    if (!f.open(QIODevice::WriteOnly) || f.write(b) != b.size()) {
        state.SkipWithError("scratch file not written");
        return;
    }
    f.close();
    for (auto _ : state)
        benchmark::DoNotOptimize(CnfgRead(sPath));
    state.counters["bytes"] = double(b.size());
}

double SaveLoadMs = 0;

void BM_PjctSaveLoad(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString sPath = dir.filePath(QStringLiteral("full.qmx"));
    QFile f(sPath);
    const QByteArray b = Full();
    if (!ProgLoad(false) || b.isEmpty() || !f.open(QIODevice::WriteOnly) || f.write(b) != b.size()) {
        state.SkipWithError("tables or fixture not found");
        return;
    }
    f.close();
    if (CnfgRead(sPath) != 0) {
        state.SkipWithError("the fixture does not load");
        return;
    }
    std::vector<double> aMs;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        const bool bOk = CnfgSave(sPath) && CnfgRead(sPath) == 0;
        aMs.push_back(double(t.nsecsElapsed()) / 1e6);
        if (!bOk) {
            state.SkipWithError("save or load failed");
            return;
        }
    }
    std::sort(aMs.begin(), aMs.end());
    SaveLoadMs = aMs[aMs.size() / 2];
    state.counters["median_ms"] = SaveLoadMs;
}

void BM_CnfgReadFull(benchmark::State &state) { ReadBench(state, Full()); }
void BM_CnfgReadDamaged4M(benchmark::State &state) { ReadBench(state, Damaged(4 * 1024 * 1024)); }

} // namespace

BENCHMARK(BM_CnfgReadFull)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CnfgReadDamaged4M)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_PjctSaveLoad)->Unit(benchmark::kMillisecond)->Iterations(51);

void BenchTail()
{
    // The budget is absolute: a save and a load that the user does not wait for.
    if (SaveLoadMs > 0)
        BenchRow(QStringLiteral("project save plus load (16 meters, 4 streams), median ms against 5 ms"), SaveLoadMs, 5.0, 1.0);
}
