#pragma once
// One command (a button's click, a menu item, a poll) holds what it takes for its whole length and
// gives it back however it ends: the busy level, the menu locks, the main window's caption and the
// progress window. A command on behalf of a window also holds that window: a close asked while
// the command runs (its Close button, Esc, the frame's close box, the main window closing) waits
// until the command ends, and the command learns of it through Gone() so that it stops at its next
// step (or, for a window that holds its commands with HoldRfse, the window refuses the close until
// then). So no handler of a window ever runs on after the window is gone, and the main window
// waits for every command before it closes.
#include <QPointer>
#include <QString>
#include <cstdint>
#include <optional>

class QWidget;

class CmndGard {
public:
    enum Hold : unsigned {
        HoldNone = 0,
        HoldBusy = 1, // the busy level (the wait cursor)
        HoldMenu = 2, // the five menu locks
        HoldTrak = 4, // the progress window, whoever opened it, goes at the end
        // The window refuses a close itself while the command runs (its closeEvent asks CmndRuns)
        // instead of closing once it ends.
        HoldRfse = 8,
    };
    explicit CmndGard(QWidget *pForm, unsigned nHold = HoldNone);
    ~CmndGard();
    CmndGard(const CmndGard &) = delete;
    CmndGard &operator=(const CmndGard &) = delete;

    // The window is gone, or the user asked it, or the main window, to close, or let go of the
    // link: the command stops at its next step.
    bool Gone() const;
    // The main window's caption shows sRun after the project's name now and sEnd once the command
    // ends (CptnEnd changes that; an empty optional leaves the caption as the command left it).
    void Cptn(const QString &sRun, const QString &sEnd);
    void CptnEnd(std::optional<QString> sEnd) { m_sCptnEnd = std::move(sEnd); }

private:
    QPointer<QWidget> m_pForm;
    bool m_bForm = false;
    unsigned m_nHold;
    std::optional<QString> m_sCptnEnd;
};

// True while a command of the window runs.
bool CmndRuns(const QWidget *pForm);
// True once a close of the window was asked while a command of it ran; it closes when the last
// one ends.
bool CmndClosPend(const QWidget *pForm);
// How many commands run now: the main window waits for them before it closes.
int32_t CmndCount();
// Asks every command that runs now to stop at its next transaction (the main window closes, or
// the user lets go of the link), until the last of them has ended; nothing when none runs.
void CmndStopAll();
// True while that is asked: no transaction starts and the link climbs no further.
bool CmndStopAskd();
