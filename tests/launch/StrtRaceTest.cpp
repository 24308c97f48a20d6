// The built program started again and again as a user starts it, on a virtual X server, sharing one
// CPU with a process that never sleeps: the order in which its start-up's steps get that CPU changes
// from start to start. Every start must map the main window and its about box, close the box at
// Esc, and say nothing of threads (a thread that won Qt's race to be taken for the main one makes
// Qt complain, and can leave the program deaf to every key). No Qt here: the launcher must not
// share any of Qt's start-up with the program.
#include "tests/support/XcbWatch.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <sched.h>
#include <sys/stat.h>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr int Starts = 20;
// A sanitized build on a shared CPU takes seconds for what takes a fraction of one on its own.
constexpr int StepWaitMs = 60000;
constexpr uint32_t KeySymEscape = 0xff1b;

int CpuOne()
{
    cpu_set_t s;
    CPU_ZERO(&s);
    if (sched_getaffinity(0, sizeof s, &s) == 0)
        for (int i = 0; i < CPU_SETSIZE; ++i)
            if (CPU_ISSET(i, &s))
                return i;
    return 0;
}

void CpuPin(int nCpu)
{
    cpu_set_t s;
    CPU_ZERO(&s);
    CPU_SET(nCpu, &s);
    sched_setaffinity(0, sizeof s, &s);
}

xcb_keycode_t KeyCode(xcb_connection_t *c, uint32_t nSym)
{
    const xcb_setup_t *pSetup = xcb_get_setup(c);
    const int nFrst = pSetup->min_keycode;
    const int nCnt = pSetup->max_keycode - nFrst + 1;
    xcb_get_keyboard_mapping_reply_t *r =
        xcb_get_keyboard_mapping_reply(c, xcb_get_keyboard_mapping(c, xcb_keycode_t(nFrst), uint8_t(nCnt)), nullptr);
    xcb_keycode_t nCode = 0;
    if (r) {
        const xcb_keysym_t *a = xcb_get_keyboard_mapping_keysyms(r);
        const int nPer = r->keysyms_per_keycode;
        for (int i = 0; i < nCnt * nPer && !nCode; ++i)
            if (a[i] == nSym)
                nCode = xcb_keycode_t(nFrst + i / nPer);
        std::free(r);
    }
    return nCode;
}

void KeySend(xcb_connection_t *c, xcb_window_t nRoot, xcb_window_t nWndw, xcb_keycode_t nCode)
{
    for (const uint8_t nType : {uint8_t(XCB_KEY_PRESS), uint8_t(XCB_KEY_RELEASE)}) {
        xcb_key_press_event_t ev{};
        ev.response_type = nType;
        ev.detail = nCode;
        ev.time = XCB_CURRENT_TIME;
        ev.root = nRoot;
        ev.event = nWndw;
        ev.child = XCB_NONE;
        ev.same_screen = 1;
        xcb_send_event(c, 0, nWndw, nType == XCB_KEY_PRESS ? XCB_EVENT_MASK_KEY_PRESS : XCB_EVENT_MASK_KEY_RELEASE,
                       reinterpret_cast<const char *>(&ev));
    }
    xcb_flush(c);
}

std::string FileText(const std::string &sPath)
{
    std::ifstream f(sPath);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

// The lines of the program's output that speak of threads, or that a sanitizer wrote.
std::string BadLines(const std::string &sText)
{
    std::string sBad, sLine;
    std::istringstream in(sText);
    while (std::getline(in, sLine)) {
        std::string s = sLine;
        for (char &c : s)
            c = char(std::tolower(static_cast<unsigned char>(c)));
        if (s.find("thread") != std::string::npos || s.find("sanitizer") != std::string::npos ||
            s.find("runtime error") != std::string::npos)
            sBad += sLine + '\n';
    }
    return sBad;
}

struct Dir {
    std::string sPath;
    Dir()
    {
        char a[] = "/tmp/qmx-start-XXXXXX";
        if (mkdtemp(a))
            sPath = a;
    }
    ~Dir()
    {
        if (!sPath.empty())
            std::system(("rm -rf '" + sPath + "'").c_str());
    }
};

} // namespace

TEST(StartUp, EveryStartOnABusyCpuMapsAnswersEscAndSaysNothingOfThreads)
{
    const Dir dir;
    ASSERT_FALSE(dir.sPath.empty());
    pid_t nXvfb = 0;
    const std::string sDisp = XvfbStrt(nXvfb, dir.sPath + "/xvfb.log");
    ASSERT_FALSE(sDisp.empty()) << "no X server (Xvfb)";
    XcbWatch x;
    ASSERT_TRUE(x.Open(sDisp));
    const xcb_keycode_t nEsc = KeyCode(x.Conn(), KeySymEscape);
    ASSERT_NE(nEsc, 0);

    const int nCpu = CpuOne();
    pid_t nBusy = ChldStrt(std::string(), [nCpu] {
        CpuPin(nCpu);
        for (;;)
            __asm__ volatile("" ::: "memory");
    });
    const std::string sHome = dir.sPath + "/home";
    ASSERT_EQ(mkdir(sHome.c_str(), 0700), 0);
    const std::string sProg = QMX_BIN_DIR "/QmxMgr";

    for (int i = 0; i < Starts; ++i) {
        SCOPED_TRACE("start " + std::to_string(i + 1));
        const std::string sLog = dir.sPath + "/start" + std::to_string(i + 1) + ".log";
        pid_t nProg = ChldStrt(sLog, [&] {
            CpuPin(nCpu);
            setenv("DISPLAY", sDisp.c_str(), 1);
            setenv("QT_QPA_PLATFORM", "xcb", 1);
            setenv("HOME", sHome.c_str(), 1);
            unsetenv("XDG_CONFIG_HOME");
            unsetenv("XDG_DATA_HOME");
            execl(sProg.c_str(), sProg.c_str(), static_cast<char *>(nullptr));
        });
        // The main window maps first, then the about box that start-up shows over it.
        std::vector<xcb_window_t> aMap;
        const bool bMapd = x.Wait(XvfbNowMs(), StepWaitMs, [&](xcb_generic_event_t *e) {
            if (const xcb_window_t w = x.MapOnRoot(e))
                aMap.push_back(w);
            return aMap.size() >= 2;
        });
        bool bGone = false;
        if (bMapd) {
            // Sent until the box goes: the first may come before the box has taken the keyboard.
            const xcb_window_t nBox = aMap[1];
            const double t0 = XvfbNowMs();
            while (!bGone && XvfbNowMs() - t0 < StepWaitMs) {
                KeySend(x.Conn(), x.Root(), nBox, nEsc);
                bGone = x.Wait(XvfbNowMs(), 500, [&](xcb_generic_event_t *e) {
                    const uint8_t t = e->response_type & 0x7f;
                    return (t == XCB_UNMAP_NOTIFY && reinterpret_cast<xcb_unmap_notify_event_t *>(e)->window == nBox) ||
                           (t == XCB_DESTROY_NOTIFY && reinterpret_cast<xcb_destroy_notify_event_t *>(e)->window == nBox);
                });
            }
        }
        kill(nProg, SIGKILL);
        waitpid(nProg, nullptr, 0);
        const std::string sText = FileText(sLog);
        EXPECT_TRUE(bMapd) << "the main window and its about box did not both map\n" << sText;
        EXPECT_TRUE(bGone) << "the about box did not close at Esc\n" << sText;
        EXPECT_EQ(BadLines(sText), "");
        if (HasFailure())
            break;
        // The next start begins once the server has let this one's windows go.
        x.Wait(XvfbNowMs(), 5000, [&](xcb_generic_event_t *e) {
            return (e->response_type & 0x7f) == XCB_DESTROY_NOTIFY &&
                   reinterpret_cast<xcb_destroy_notify_event_t *>(e)->window == aMap[0];
        });
    }
    kill(nBusy, SIGKILL);
    waitpid(nBusy, nullptr, 0);
    ChldStop(nXvfb);
}
