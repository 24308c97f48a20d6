// Start-up as a user meets it: from the fork of the program to the first map of its main window on
// an X server, QmxMgr beside two bare Qt Widgets main windows built the same way (bench_bare): a
// plain one, and one with a menu bar and an MDI area. This launcher is no Qt program, so that
// nothing of Qt's start-up is shared with or added to what it measures; it watches the server for
// the map itself, so the programs carry no hook for it. One Xvfb of its own serves the whole run,
// and the programs are launched in turns, so that a change of load on the machine falls on all.
//
//   bench_start [runs] [program[,argument] ...]
// Without programs: QmxMgr, bench_bare and "bench_bare,menu" from its own folder. The first
// program is compared with each of the others. The run ends each program once it is mapped.
// Options that start with "--", which `make bench` gives every benchmark, are passed over.
#include "tests/support/XcbWatch.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <poll.h>
#include <string>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

// Odd, so that the median is one launch; enough that a few launches slowed by other work on the
// machine do not move it.
constexpr int RunsDflt = 31;
constexpr int MapWaitMs = 10000;

struct Prog {
    std::string sPath, sArg, sName;
    std::vector<double> aMs;
    std::vector<double> aRato; // the first program over this one, launch by launch
};

double Quant(std::vector<double> a, double q)
{
    if (a.empty())
        return 0;
    std::sort(a.begin(), a.end());
    return a[size_t(q * double(a.size() - 1) + 0.5)];
}

class Lnch
{
public:
    bool Open(const std::string &sDisp)
    {
        m_sDisp = sDisp;
        return m_x.Open(sDisp);
    }

    // Milliseconds from the fork to the first map of a top-level window; negative when none came.
    double Run(const Prog &pg)
    {
        const double t0 = XvfbNowMs();
        const pid_t nPid = fork();
        if (nPid == 0) {
            prctl(PR_SET_PDEATHSIG, SIGKILL);
            const int fd = open("/dev/null", O_WRONLY);
            dup2(fd, 1);
            dup2(fd, 2);
            setenv("DISPLAY", m_sDisp.c_str(), 1);
            setenv("QT_QPA_PLATFORM", "xcb", 1);
            char *aArg[] = {const_cast<char *>(pg.sPath.c_str()), pg.sArg.empty() ? nullptr : const_cast<char *>(pg.sArg.c_str()),
                            nullptr};
            execv(aArg[0], aArg);
            _exit(127);
        }
        if (nPid < 0)
            return -1;
        xcb_window_t nWndw = XCB_NONE;
        double nMs = -1;
        m_x.Wait(t0, MapWaitMs, [&](xcb_generic_event_t *e) {
            nWndw = m_x.MapOnRoot(e);
            if (nWndw == XCB_NONE)
                return false;
            nMs = XvfbNowMs() - t0;
            return true;
        });
        kill(nPid, SIGKILL);
        waitpid(nPid, nullptr, 0);
        // The next launch starts once the server has let this one's windows go.
        if (nWndw != XCB_NONE)
            m_x.Wait(XvfbNowMs(), MapWaitMs, [&](xcb_generic_event_t *e) {
                return (e->response_type & 0x7f) == XCB_DESTROY_NOTIFY &&
                       reinterpret_cast<xcb_destroy_notify_event_t *>(e)->window == nWndw;
            });
        return nMs;
    }

private:
    std::string m_sDisp;
    XcbWatch m_x;
};

std::vector<Prog> ProgsGet(int argc, char **argv, int &nRuns)
{
    int i = 1;
    if (i < argc && std::atoi(argv[i]) > 0)
        nRuns = std::atoi(argv[i++]);
    std::vector<Prog> a;
    for (; i < argc; ++i) {
        const std::string s = argv[i];
        if (s.rfind("--", 0) == 0)
            continue;
        const size_t n = s.find(',');
        a.push_back({s.substr(0, n), n == std::string::npos ? std::string() : s.substr(n + 1), s, {}, {}});
    }
    if (!a.empty())
        return a;
    char aExe[4096];
    const ssize_t n = readlink("/proc/self/exe", aExe, sizeof aExe - 1);
    std::string sDir = n > 0 ? std::string(aExe, size_t(n)) : std::string("./x");
    sDir.erase(sDir.rfind('/') + 1);
    return {{sDir + "QmxMgr", "", "QmxMgr", {}, {}},
            {sDir + "bench_bare", "", "a plain window", {}, {}},
            {sDir + "bench_bare", "menu", "a menu and MDI window", {}, {}}};
}

} // namespace

int main(int argc, char **argv)
{
    int nRuns = RunsDflt;
    std::vector<Prog> aProg = ProgsGet(argc, argv, nRuns);
    pid_t nXvfb = 0;
    const std::string sDisp = XvfbStrt(nXvfb, std::string());
    Lnch l;
    if (sDisp.empty() || !l.Open(sDisp)) {
        std::fprintf(stderr, "bench_start: no X server (Xvfb) to start the programs on\n");
        if (nXvfb > 0)
            kill(nXvfb, SIGKILL);
        return 1;
    }
    // One launch of each first, unmeasured, to warm the file cache.
    for (const Prog &pg : aProg)
        l.Run(pg);
    const size_t nProg = aProg.size();
    bool bOk = true;
    for (int i = 0; i < nRuns && bOk; ++i) {
        // Each program starts each round in turn at another place, so that none always follows
        // the same one.
        std::vector<double> aMs(nProg);
        for (size_t j = 0; j < nProg && bOk; ++j) {
            const size_t k = (j + size_t(i)) % nProg;
            bOk = (aMs[k] = l.Run(aProg[k])) > 0;
        }
        for (size_t k = 0; k < nProg && bOk; ++k) {
            aProg[k].aMs.push_back(aMs[k]);
            aProg[k].aRato.push_back(aMs[0] / aMs[k]);
        }
    }
    kill(nXvfb, SIGTERM);
    waitpid(nXvfb, nullptr, 0);
    if (!bOk) {
        std::fprintf(stderr, "bench_start: a program did not map a window\n");
        return 1;
    }
    for (const Prog &pg : aProg)
        std::fprintf(stderr, "bench_start: %-24s median %6.1f ms, quartiles %6.1f-%6.1f, range %6.1f-%6.1f\n",
                     pg.sName.c_str(), Quant(pg.aMs, 0.5), Quant(pg.aMs, 0.25), Quant(pg.aMs, 0.75), Quant(pg.aMs, 0),
                     Quant(pg.aMs, 1));
    // The table's rows: medians over the launches, the spread of the ratio launch by launch.
    const double nGoal = 1.3;
    const double nOurs = Quant(aProg[0].aMs, 0.5);
    for (size_t k = 1; k < nProg; ++k) {
        const double nPeer = Quant(aProg[k].aMs, 0.5);
        const double nRato = nOurs / nPeer;
        std::printf("QMXBENCH\tstart-up, fork to first map, against %s, median ms\t%.3f\t%.3f\t%.3f\t<= %.2f\t%s\t"
                    "%.2f-%.2f\n",
                    aProg[k].sName.c_str(), nOurs, nPeer, nRato, nGoal, nRato <= nGoal ? "yes" : "NO",
                    Quant(aProg[k].aRato, 0.25), Quant(aProg[k].aRato, 0.75));
    }
    return 0;
}
