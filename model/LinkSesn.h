#pragma once
// The link session: what the connection manager and the Modbus access layer keep between calls for
// the whole run (the serial control, the transaction in flight, the reads of going on line). One
// record, cleared by ApplStateReset.
#include <QMetaObject>
#include <QPointer>
#include <QWidget>

#include <cstdint>
#include <functional>

class MbusCtrl;

// The reads that going on line runs after the identification and the access check. The program's
// wiring sets them; a read that is not set is skipped.
struct CnctPollRec {
    // 0 success, 1 a read failed, 2 not a module of the project's type, 3 firmware too new.
    std::function<int16_t(QWidget *frmForm, MbusCtrl *pOcx)> SiteRead;
    std::function<bool(int16_t m, QWidget *frmForm, MbusCtrl *pOcx)> MetrPoll;
    std::function<bool(QWidget *frmForm, MbusCtrl *pOcx)> PrvrPoll;
};

// A window's status labels as the link found them; pointers that a deleted window or label clears.
struct LinkStatCache {
    QPointer<QWidget> Wndw, Stat, Time;
};

struct LinkSesnRec {
    MbusCtrl *Ocx = nullptr;     // the serial control every transfer uses
    MbusCtrl *OwnOcx = nullptr;  // the program's own control, when the bind made it (owned here)
    // The connections the bind made: the control's completion, the program's end, a link reset.
    QMetaObject::Connection OcxCnct, QuitCnct, RsetCnct;

    // The transaction in flight: its window, when it started, and whether the caller gave a
    // status. A window that closes without saying so is simply gone, never a dangling pointer.
    QPointer<QWidget> Wndw;
    double TmrStrt = 0.0;
    bool StatFlag = false;

    // Set while CommCnctNeed runs: the calling window's status labels stay still (the progress
    // window shows the progress instead).
    bool Quiet = false;
    // Set by a caller just before a write for which exception 1 counts as success; cleared when a
    // transaction succeeds. Such callers test the flag, not the control's Result.
    bool Xcp1Ok = false;
    // A climb of the connection levels is under way: another window asking meanwhile is turned
    // away, since two climbs at once would share the control and read each other's replies.
    bool Climb = false;

    CnctPollRec Poll;
    // Seconds on the completion display's clock, wrapped at a day; tests set a clock of their own.
    std::function<double()> TmrHook;
    LinkStatCache StatCache;
};
inline LinkSesnRec LinkSesn;

// Drops the session's connections, deletes the program's own control and clears the record.
void LinkSesnClr();
