#pragma once
// A virtual X server of the test's or benchmark's own, and the children started beside it. No Qt
// here: the launchers that use it are no Qt programs, so that nothing of Qt's start-up is shared
// with what they start.
#include <cerrno>
#include <csignal>
#include <ctime>
#include <fcntl.h>
#include <functional>
#include <poll.h>
#include <string>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

inline double XvfbNowMs()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// A child whose output goes to sLog (empty: nowhere) and that dies with this process, however
// this process ends. fnExec execs; a child whose exec fails ends at once.
inline pid_t ChldStrt(const std::string &sLog, const std::function<void()> &fnExec)
{
    const pid_t nPid = fork();
    if (nPid != 0)
        return nPid;
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    const int fd = sLog.empty() ? open("/dev/null", O_WRONLY) : open(sLog.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd >= 0) {
        dup2(fd, 1);
        dup2(fd, 2);
    }
    fnExec();
    _exit(127);
}

// Asks the child to end, and makes it end after two seconds.
inline void ChldStop(pid_t &nPid)
{
    if (nPid <= 0)
        return;
    kill(nPid, SIGTERM);
    for (int i = 0; i < 200; ++i) {
        if (waitpid(nPid, nullptr, WNOHANG) == nPid) {
            nPid = 0;
            return;
        }
        usleep(10000);
    }
    kill(nPid, SIGKILL);
    waitpid(nPid, nullptr, 0);
    nPid = 0;
}

// The X server picks a free display itself and writes its number into a pipe once it takes
// clients. Answers the display (":N"), empty when none came within 20 s.
inline std::string XvfbStrt(pid_t &nPid, const std::string &sLog, const char *pGeom = "1366x768x24")
{
    int aFd[2];
    if (pipe(aFd) != 0)
        return {};
    nPid = ChldStrt(sLog, [&] {
        close(aFd[0]);
        const std::string sFd = std::to_string(aFd[1]);
        execlp("Xvfb", "Xvfb", "-displayfd", sFd.c_str(), "-screen", "0", pGeom, "-nolisten", "tcp", "-dpi", "96",
               static_cast<char *>(nullptr));
    });
    close(aFd[1]);
    std::string sNum;
    pollfd p{aFd[0], POLLIN, 0};
    const double t0 = XvfbNowMs();
    while (XvfbNowMs() - t0 < 20000 && sNum.find('\n') == std::string::npos) {
        if (poll(&p, 1, 200) <= 0)
            continue;
        char c[16];
        const ssize_t n = read(aFd[0], c, sizeof c);
        if (n <= 0)
            break;
        sNum.append(c, size_t(n));
    }
    close(aFd[0]);
    if (sNum.find('\n') == std::string::npos)
        return {};
    return ":" + sNum.substr(0, sNum.find('\n'));
}
