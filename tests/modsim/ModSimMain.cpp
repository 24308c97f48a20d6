// The simulated module on its own, for trying QMX Manager by hand:
//   modsim [--ascii] [--slave N] [--link PATH]
// prints the pseudo-terminal to map a COM port to (comports.conf: COM1=<that path>), or makes
// PATH a link to it, and serves until interrupted.
#include "ModSim.h"

#include <QCoreApplication>
#include <QFile>
#include <QStringList>

#include <csignal>
#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList aArg = app.arguments();
    ModSim::Mode eMode = ModSim::Rtu;
    int nSlav = 1;
    QString sLink;
    for (int i = 1; i < aArg.size(); ++i) {
        if (aArg[i] == u"--ascii") {
            eMode = ModSim::Ascii;
        } else if (aArg[i] == u"--slave" && i + 1 < aArg.size()) {
            nSlav = aArg[++i].toInt();
        } else if (aArg[i] == u"--link" && i + 1 < aArg.size()) {
            sLink = aArg[++i];
        } else {
            std::fprintf(stderr, "usage: modsim [--ascii] [--slave N] [--link PATH]\n");
            return 2;
        }
    }
    if (nSlav < 1 || nSlav > 247) {
        std::fprintf(stderr, "modsim: slave address must lie between 1 and 247\n");
        return 2;
    }
    // Interrupts are taken by sigwait below, on this thread only.
    sigset_t aSet;
    sigemptyset(&aSet);
    sigaddset(&aSet, SIGINT);
    sigaddset(&aSet, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &aSet, nullptr);

    ModSim sim;
    if (!sim.Start(eMode, nSlav)) {
        std::fprintf(stderr, "modsim: %s\n", qPrintable(sim.Error()));
        return 1;
    }
    if (!sLink.isEmpty()) {
        QFile::remove(sLink);
        if (!QFile::link(sim.MstrDvce(), sLink))
            std::fprintf(stderr, "modsim: cannot link %s\n", qPrintable(sLink));
    }
    std::printf("modsim: %s slave %d on %s\n", eMode == ModSim::Rtu ? "RTU" : "ASCII", nSlav,
                qPrintable(sim.MstrDvce()));
    std::fflush(stdout);
    int nSig = 0;
    sigwait(&aSet, &nSig);
    sim.Stop();
    if (!sLink.isEmpty())
        QFile::remove(sLink);
    return 0;
}
