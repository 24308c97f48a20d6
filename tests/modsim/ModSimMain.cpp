// The simulated module on its own, for trying QMX Manager by hand. `modsim --help` tells the
// options. It serves a whole module of one type from the program's table: its identification,
// and the site, meters (analyses and archive layouts included) and prover of a new project of
// that type, put into the module by the program's own download, so that what the user uploads
// first is what a new project holds; meter 1 is enabled. Beside them it holds archive records,
// audit scans and an event log (SimHand), and it proves with whatever prover is written to it
// (SimPrvg). No password is asked for. It prints the pseudo-terminal to map a COM port to
// (comports.conf: COM1=<that path>), or makes PATH a link to it, and serves until interrupted.
#include "project/PjctOper.h"
#include "start/ApplInit.h"
#include "tests/support/SimLink.h"

#include "model/PjctData.h"
#include "platform/MsgBox.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <csignal>
#include <cstdio>

namespace {

const char Usage[] =
    "usage: modsim [options]\n"
    "Serves a simulated module on a pseudo-terminal until interrupted (Ctrl+C).\n"
    "\n"
    "  --type N     the module type of row N of --list (default: 16 meters, 4 streams,\n"
    "               firmware 2.07)\n"
    "  --list       lists the module types and ends\n"
    "  --slave N    the module's primary slave address, 1 to 247 (default: that of a new\n"
    "               project, 244)\n"
    "  --ascii      Modbus ASCII instead of RTU\n"
    "  --link PATH  makes PATH a link to the pseudo-terminal (removed again at the end)\n"
    "  --help       shows this text and ends\n"
    "\n"
    "The module holds the site, meters and prover of a new project of its type (meter 1\n"
    "enabled), archive records of every meter, audit scans and 40 events not yet downloaded;\n"
    "no password is asked for. A prove runs with the prover last written to the module (a\n"
    "new project has none: write one from Prover Configuration first). Map a COM number to\n"
    "the pseudo-terminal (or PATH) in ~/.config/QmxMgr/comports.conf, e.g.\n"
    "COM1=/tmp/qmx-com1, and connect from the program.\n";

int Fail(const char *pText)
{
    std::fprintf(stderr, "modsim: %s\n", pText);
    return 2;
}

} // namespace

int main(int argc, char **argv)
{
    // The program's routines fill the module; they need a GUI application, never a screen.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList aArg = app.arguments();
    ModSim::Mode eMode = ModSim::Rtu;
    int nSlav = 0, nType = -1;
    bool bList = false;
    QString sLink;
    for (int i = 1; i < aArg.size(); ++i) {
        bool bOk = true;
        if (aArg[i] == u"--help" || aArg[i] == u"-h") {
            std::fputs(Usage, stdout);
            return 0;
        } else if (aArg[i] == u"--list") {
            bList = true;
        } else if (aArg[i] == u"--ascii") {
            eMode = ModSim::Ascii;
        } else if (aArg[i] == u"--slave" && i + 1 < aArg.size()) {
            nSlav = aArg[++i].toInt(&bOk);
            if (!bOk || nSlav < 1 || nSlav > 247)
                return Fail("the slave address must lie between 1 and 247");
        } else if (aArg[i] == u"--type" && i + 1 < aArg.size()) {
            nType = aArg[++i].toInt(&bOk);
            if (!bOk)
                return Fail("--type takes a row number of --list");
        } else if (aArg[i] == u"--link" && i + 1 < aArg.size()) {
            // Taken before the program's start-up moves into its own folder.
            sLink = QFileInfo(aArg[++i]).absoluteFilePath();
        } else {
            std::fputs(Usage, stderr);
            return 2;
        }
    }
    // The tables beside the program, as the program reads them.
    MsgBoxHookSet([](const MsgBoxCall &c) {
        std::fprintf(stderr, "modsim: %s\n", qPrintable(c.sPrompt));
        return int(vbOK);
    });
    if (!ApplInit())
        return Fail("cannot read ProcType.dat and DictMetr.dat beside the program");
    if (bList) {
        for (int t = 1; t < MdlTCnt; ++t)
            std::printf("%4d  %s\n", t, qPrintable(MdlTInfo[t].Desc));
        return 0;
    }
    if (nType < 0)
        nType = MdlTFind(1756, 164, 0x0207);
    if (nType < 1 || nType >= MdlTCnt)
        return Fail("no such module type (see --list)");
    PjctNew(int16_t(nType));
    if (nSlav != 0)
        SiteCnfg.SlavPrim = int16_t(nSlav);
    // The module answers in the framing it is started with, on every port.
    for (PortCnfg &p : SiteCnfg.Port)
        p.Mode = eMode == ModSim::Ascii ? 1 : 0;

    // Interrupts are taken by sigwait below, on this thread only.
    sigset_t aSet;
    sigemptyset(&aSet);
    sigaddset(&aSet, SIGINT);
    sigaddset(&aSet, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &aSet, nullptr);

    // The module holds the new project, put there by the program's own download on a control of
    // this program's.
    SimLink link;
    ModSim &sim = link.sim;
    if (!link.Start(eMode, SiteCnfg.SlavPrim)) {
        std::fprintf(stderr, "modsim: %s\n", qPrintable(sim.Error()));
        return 1;
    }
    MbusCtrl ocx;
    CommCnctBind(&ocx);
    QString sErr;
    const bool bOk = link.Hand(&ocx, sErr);
    CommCnctUnbind();
    if (!bOk) {
        std::fprintf(stderr, "modsim: %s\n", qPrintable(sErr));
        return 1;
    }
    if (!sLink.isEmpty()) {
        QFile::remove(sLink);
        if (!QFile::link(sim.MstrDvce(), sLink))
            std::fprintf(stderr, "modsim: cannot link %s\n", qPrintable(sLink));
    }
    std::printf("modsim: %s, %s slave %d on %s\n", qPrintable(MdlTInfo[nType].Desc), eMode == ModSim::Rtu ? "RTU" : "ASCII",
                sim.Slav(), qPrintable(sim.MstrDvce()));
    std::fflush(stdout);
    int nSig = 0;
    sigwait(&aSet, &nSig);
    sim.Stop();
    if (!sLink.isEmpty())
        QFile::remove(sLink);
    return 0;
}
