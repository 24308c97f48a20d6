#pragma once
// A connection to an X server that watches the windows made on its root: what a launcher needs to
// tell when a program it started has mapped a window, without any hook in the program.
#include "tests/support/XvfbRun.h"

#include <xcb/xcb.h>

#include <cerrno>
#include <cstdlib>
#include <poll.h>
#include <string>

class XcbWatch
{
public:
    XcbWatch() = default;
    XcbWatch(const XcbWatch &) = delete;
    XcbWatch &operator=(const XcbWatch &) = delete;
    ~XcbWatch()
    {
        if (m_pConn)
            xcb_disconnect(m_pConn);
    }

    bool Open(const std::string &sDisp)
    {
        m_pConn = xcb_connect(sDisp.c_str(), nullptr);
        if (xcb_connection_has_error(m_pConn))
            return false;
        m_nRoot = xcb_setup_roots_iterator(xcb_get_setup(m_pConn)).data->root;
        const uint32_t nMask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_void_cookie_t c = xcb_change_window_attributes_checked(m_pConn, m_nRoot, XCB_CW_EVENT_MASK, &nMask);
        if (xcb_generic_error_t *e = xcb_request_check(m_pConn, c)) {
            std::free(e);
            return false;
        }
        return true;
    }

    xcb_connection_t *Conn() const { return m_pConn; }
    xcb_window_t Root() const { return m_nRoot; }

    // Takes the server's events until fnDone says so (true) or nWaitMs from t0 have run out (false).
    template <class Fn>
    bool Wait(double t0, int nWaitMs, Fn fnDone)
    {
        const int fd = xcb_get_file_descriptor(m_pConn);
        for (;;) {
            while (xcb_generic_event_t *e = xcb_poll_for_event(m_pConn)) {
                const bool bDone = fnDone(e);
                std::free(e);
                if (bDone)
                    return true;
            }
            const int nLeft = int(nWaitMs - (XvfbNowMs() - t0));
            if (nLeft <= 0 || xcb_connection_has_error(m_pConn))
                return false;
            pollfd p{fd, POLLIN, 0};
            if (poll(&p, 1, nLeft) < 0 && errno != EINTR)
                return false;
        }
    }

    // The top-level window that the event maps on the root, XCB_NONE for any other event.
    xcb_window_t MapOnRoot(const xcb_generic_event_t *e) const
    {
        if ((e->response_type & 0x7f) != XCB_MAP_NOTIFY)
            return XCB_NONE;
        const auto *m = reinterpret_cast<const xcb_map_notify_event_t *>(e);
        return m->event == m_nRoot && !m->override_redirect ? m->window : XCB_NONE;
    }

private:
    xcb_connection_t *m_pConn = nullptr;
    xcb_window_t m_nRoot = XCB_NONE;
};
