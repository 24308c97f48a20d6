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
