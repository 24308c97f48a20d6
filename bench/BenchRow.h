#pragma once
// One row of the table `make bench` prints: figure, ours, peer, ratio, goal, met. Each benchmark
// prints its rows on stdout as tab-separated lines that start with "QMXBENCH"; the Makefile lays
// them out. A goal is the highest ratio of ours to the peer that meets it.
#include <QString>

#include <sched.h>

#include <cstdio>

inline void BenchRow(const QString &sFigr, double nOurs, double nPeer, double nGoal)
{
    const double nRatio = nPeer > 0 ? nOurs / nPeer : 0;
    std::printf("QMXBENCH\t%s\t%.3f\t%.3f\t%.3f\t<= %.2f\t%s\n", qPrintable(sFigr), nOurs, nPeer, nRatio, nGoal,
                nPeer > 0 && nRatio <= nGoal ? "yes" : "NO");
    std::fflush(stdout);
}

// A transfer against the time its transactions spend on the wire: the program may add a
// twentieth, the serial master's own floor included.
inline constexpr double WireGoal = 1.05;
inline void BenchWire(const QString &sWhat, int nBaud, double nWall, double nWire)
{
    BenchRow(QStringLiteral("%1 at %2 baud, wall/wire s").arg(sWhat).arg(nBaud), nWall, nWire, WireGoal);
}

// " (pinned to CPU n)" when the process may run on one CPU only, else "".
inline QString BenchWhere()
{
    cpu_set_t s;
    CPU_ZERO(&s);
    if (sched_getaffinity(0, sizeof s, &s) != 0 || CPU_COUNT(&s) != 1)
        return QString();
    for (int i = 0; i < CPU_SETSIZE; ++i)
        if (CPU_ISSET(i, &s))
            return QStringLiteral(" (pinned to CPU %1)").arg(i);
    return QString();
}

// Rows over the whole run, printed by the benchmarks' main after the benchmarks; a benchmark that
// has such rows defines it.
void BenchTail();
