// The simulated module on its own, for trying QMX Manager by hand:
//   modsim [--ascii] [--slave N] [--link PATH] [--module CODE1,CODE2,FIRMWARE,METERS,STREAMS]
// prints the pseudo-terminal to map a COM port to (comports.conf: COM1=<that path>), or makes
// PATH a link to it, and serves until interrupted. It answers as a module of the type given
// (codes and firmware as ProcType.dat writes them; by default a 16-meter, 4-stream module of
// firmware 2.07 on slave 244, the address of a new project).
#include "SimMdul.h"
#include "ModSim.h"
#include "SimIdnt.h"
#include "SimLive.h"
#include "SimMetr.h"
#include "SimMonr.h"
#include "SimPrvg.h"
#include "SimPrvr.h"
#include "SimRmap.h"
#include "SimSite.h"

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
    int nSlav = 244;
    QString sLink;
    SimIdntRec idnt;
    int nMtrs = 16, nStrs = 4;
    for (int i = 1; i < aArg.size(); ++i) {
        if (aArg[i] == u"--ascii") {
            eMode = ModSim::Ascii;
        } else if (aArg[i] == u"--slave" && i + 1 < aArg.size()) {
            nSlav = aArg[++i].toInt();
        } else if (aArg[i] == u"--link" && i + 1 < aArg.size()) {
            sLink = aArg[++i];
        } else if (aArg[i] == u"--module" && i + 1 < aArg.size()) {
            const QStringList aFld = aArg[++i].split(QLatin1Char(','));
            bool bOk = aFld.size() == 5;
            int aNmbr[5] = {};
            for (int k = 0; bOk && k < 5; ++k)
                aNmbr[k] = aFld[k].trimmed().toInt(&bOk, 0);
            if (!bOk || aNmbr[3] < 1 || aNmbr[3] > 16 || aNmbr[4] < 1 || aNmbr[4] > 4) {
                std::fprintf(stderr, "modsim: --module takes CODE1,CODE2,FIRMWARE,METERS,STREAMS\n");
                return 2;
            }
            idnt.ProdCod1 = uint16_t(aNmbr[0]);
            idnt.ProdCod2 = uint16_t(aNmbr[1]);
            idnt.FirmCode = uint16_t(aNmbr[2]);
            nMtrs = aNmbr[3];
            nStrs = aNmbr[4];
        } else {
            std::fprintf(stderr, "usage: modsim [--ascii] [--slave N] [--link PATH] "
                                 "[--module CODE1,CODE2,FIRMWARE,METERS,STREAMS]\n");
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
    // The module's behaviours: identification with read and write granted, site, meters, prover,
    // proving on a bidirectional pipe prover, remap table, a running clock and live values that move.
    idnt.Grnt = 3;
    SimMdulInstall(sim, idnt, nMtrs, nStrs);
    SimPrvrInstall(sim);
    SimPrvgMdul prve;
    prve.bPrvrCnfg = true;
    SimPrvgInstall(sim, prve);
    SimRmapInstall(sim, idnt.FirmCode >= 0x205);
    SimLiveClockRun(sim);
    SimMonrDemo(sim, nMtrs);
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
