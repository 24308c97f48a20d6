#pragma once
// Pieces the monitor windows share: the note line, focus, key and click hooks on a control, the
// spin button of a selector, and the polling controls (update time, Manual and Auto, the timer).
#include <QObject>
#include <QString>
#include <functional>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QScrollBar;
class QTimer;
class QWidget;

// The window's note line (lblNote), as plain text; a window without one is left alone.
void MonrNote(QWidget *pForm, const QString &sNote);

// Log and Print of a monitor's report: "No polled data available." while there is none; Print
// sends the text as it stands to the chosen printer, which starts new pages as they fill; the PDF
// file offered is named after the window.
void MonrLogf(QWidget *pForm, const QString &sText, const QString &sCsv);
void MonrPrnt(const QWidget *pForm, const QString &sText);

// What a control does on gaining the focus, on a key (true swallows it) and on a click.
struct MonrHooks {
    std::function<void()> Focus;
    std::function<bool(int nKey, Qt::KeyboardModifiers eMods)> Key;
    std::function<void()> Click;
};
void MonrHook(QWidget *pCtrl, MonrHooks h);

// The notes of a monitor's Read, Log, Print and Close buttons; sRead says what Read polls.
void MonrBtnNote(QWidget *pForm, QWidget *cmdPoll, QWidget *cmdLogf, QWidget *cmdPrnt, QWidget *cmdClos,
                 const QString &sRead);

// A monitor's foot: Log, Print and Close (the window's cancel button), none a default button, and
// the three-line note under them. Returns the note.
QLabel *MonrFootMake(QWidget *pForm, QPushButton *&cmdLogf, QPushButton *&cmdPrnt, QPushButton *&cmdClos);

// A selector's spin button: fnStep(+1) for the upper half, fnStep(-1) for the lower.
QScrollBar *MonrSpin(QWidget *pPrnt, const QString &sName, std::function<void(int)> fnStep);

// The polling controls of a monitor: "&Read", "&Manual" / "&Auto", the update time with its entry
// rules and the timer. A tick that finds the window polling or the link busy is dropped; it never
// waits. The window gives the poll itself and what it owes when Auto is chosen.
class MonrPoll : public QObject {
    Q_OBJECT
public:
    MonrPoll(QWidget *pForm, const QString &sWhat);

    QGroupBox *pnlPoll = nullptr;
    QPushButton *cmdPoll = nullptr;
    QRadioButton *optPoll[2] = {};
    QLineEdit *txtPoll = nullptr;
    QLabel *lblPoll = nullptr;
    QTimer *tmrPoll = nullptr;

    std::function<void()> fnPoll;     // one poll, after Read or a tick in Auto
    std::function<void()> fnAutoSlct; // when the user chooses Auto
    bool bPolling = false;            // the window's poll runs
    int nDscn = 0;                    // times the user let the link go while the window was open

    bool Auto() const { return m_bAuto; }
    float UpdtTime() const { return m_nUpdt; }
    // Selects Manual, which stops the timer.
    void ManlSlct();
    // The timer's tick.
    void Tick();

private:
    void OptClick();

    QWidget *m_pForm;
    bool m_bAuto = false;
    float m_nUpdt = 4.0f;
};
