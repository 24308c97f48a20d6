// The one main of the benchmarks: the offscreen platform unless another is given, a QApplication
// (the benchmarked code shows windows and yields to their event loop), the benchmarks, then the
// rows a benchmark prints over the whole run (BenchTail).
#include "bench/BenchRow.h"

#include <QApplication>

#include <benchmark/benchmark.h>

// A benchmark with rows over the whole run defines its own.
__attribute__((weak)) void BenchTail() {}

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    BenchTail();
    return 0;
}
