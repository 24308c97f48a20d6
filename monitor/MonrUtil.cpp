/*
 * Gives the monitor windows their common controls and report actions, and runs their polling. A
 * click on Auto goes through OptClick to the timer, whose ticks reach the window's fnPoll through
 * Tick. Notes take another path: MonrHook puts a filter on a control, and its focus hook writes to
 * the label named lblNote, which MonrFootMake creates. Log and Print take finished report text and
 * refuse an empty one.
 */
#include "monitor/MonrUtil.h"

#include "editors/frmLogf.h"
#include "forms/CmndGard.h"
#include "forms/CtrlKit.h"
#include "forms/EntryUtil.h"
#include "forms/FormUtil.h"
#include "link/CommCnct.h"
#include "model/ApplGlob.h"
#include "model/ApplNtfy.h"
#include "model/LogCat.h"
#include "platform/MsgBox.h"
#include "platform/NumText.h"
#include "platform/PrntSink.h"
#include "projfile/PrntCnfg.h"
#include "projfile/PrntPage.h"

#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTimer>
#include <cmath>

// The threshold is warning, so the info and debug lines written below stay silent until a logging
// rule turns on qmx.monitor.
Q_LOGGING_CATEGORY(lcMonitor, "qmx.monitor", QtWarningMsg)

void MonrNote(QWidget *pForm, const QString &sNote)
{
    if (!pForm)
        return;
    // The label is looked up by name at each call, so a note sent before the foot exists is simply
    // dropped. Plain text keeps a character such as < from being read as markup.
    if (auto *p = pForm->findChild<QLabel *>(QStringLiteral("lblNote"))) {
        p->setTextFormat(Qt::PlainText);
        p->setText(sNote);
    }
}

void MonrLogf(QWidget *pForm, const QString &sText, const QString &sCsv)
{
    if (sText.isEmpty()) {
        MsgBox(QStringLiteral("No polled data available."), vbExclamation);
        return;
    }
    LogfShow(pForm, sText, sCsv);
}

void MonrPrnt(const QWidget *pForm, const QString &sText)
{
    if (sText.isEmpty()) {
        MsgBox(QStringLiteral("No polled data available."), vbExclamation);
        return;
    }
    // bFail carries the outcome out of the inner block, so the message box comes up after the busy
    // guard has been destroyed. A PrntSlct that returns false prints nothing and leaves bFail
    // false, so no message follows.
    bool bFail = false;
    {
        BusyGard busy;
        if (PrntSlct(1, pForm ? pForm->windowTitle() : QString())) {
            PrntTop();
            PrntDev().Print(sText, true);
            bFail = !PrntDone();
        }
    }
    if (bFail)
        MsgBox(PrntFailMsg(), vbExclamation);
}

namespace {
class HookFltr : public QObject {
public:
    // The control is the filter's parent, so the filter is deleted with it.
    HookFltr(QWidget *pCtrl, MonrHooks h) : QObject(pCtrl), m_h(std::move(h)) {}

protected:
    // Runs before the control sees the event. Only a key hook that returns true swallows it; after
    // a focus or click hook the control still gets the event.
    bool eventFilter(QObject *o, QEvent *e) override
    {
        switch (e->type()) {
        case QEvent::FocusIn:
            if (m_h.Focus)
                m_h.Focus();
            break;
        case QEvent::KeyPress:
            if (m_h.Key) {
                auto *k = static_cast<QKeyEvent *>(e);
                if (m_h.Key(k->key(), k->modifiers()))
                    return true;
            }
            break;
        case QEvent::MouseButtonRelease:
            if (m_h.Click && static_cast<QMouseEvent *>(e)->button() == Qt::LeftButton)
                m_h.Click();
            break;
        default:
            break;
        }
        return QObject::eventFilter(o, e);
    }

private:
    MonrHooks m_h;
};
} // namespace

void MonrHook(QWidget *pCtrl, MonrHooks h)
{
    // Each call adds another filter and replaces none. Qt asks the last one installed first, so a
    // later key hook that returns true hides the key from earlier ones.
    if (pCtrl)
        pCtrl->installEventFilter(new HookFltr(pCtrl, std::move(h)));
}

void MonrBtnNote(QWidget *pForm, QWidget *cmdPoll, QWidget *cmdLogf, QWidget *cmdPrnt, QWidget *cmdClos,
                 const QString &sRead)
{
    MonrHook(cmdPoll, {[pForm, sRead] { MonrNote(pForm, sRead); }, {}, {}});
    MonrHook(cmdLogf, {[pForm] {
                           if (!LogfDone)
                               MonrNote(pForm, QStringLiteral("Log data into a file."));
                       }, {}, {}});
    MonrHook(cmdPrnt, {[pForm] { MonrNote(pForm, QStringLiteral("Print data as a formatted report.")); }, {}, {}});
    MonrHook(cmdClos, {[pForm] { MonrNote(pForm, QString()); }, {}, {}});
}

QScrollBar *MonrSpin(QWidget *pPrnt, const QString &sName, std::function<void(int)> fnStep)
{
    // A scroll bar with no room to scroll: only its two arrows are left, each a step.
    auto *p = CtrlMake<QScrollBar>(pPrnt, sName);
    p->setOrientation(Qt::Vertical);
    p->setRange(0, 2);
    p->setValue(1);
    p->setFixedSize(16, 22);
    p->setFocusPolicy(Qt::NoFocus);
    // Qt emits this signal after moving the slider position but before taking it over as the
    // value, so setting it back to 1 undoes the move. The upper arrow takes 1 to 0, the position
    // returns to 1 and fnStep gets +1; the lower arrow gives -1. Page and drag actions give 0 and
    // are only undone.
    QObject::connect(p, &QScrollBar::actionTriggered, p, [p, fnStep](int nActn) {
        const int nStep = nActn == QAbstractSlider::SliderSingleStepSub ? 1
                        : nActn == QAbstractSlider::SliderSingleStepAdd ? -1 : 0;
        p->setSliderPosition(1);
        if (nStep != 0)
            FormPost(p, [fnStep, nStep] { fnStep(nStep); });
    });
    return p;
}

MonrPoll::MonrPoll(QWidget *pForm, const QString &sWhat) : QObject(pForm), m_pForm(pForm)
{
    pnlPoll = CtrlMake<QGroupBox>(pForm, QStringLiteral("pnlPoll"), QStringLiteral("Polling"));
    cmdPoll = CtrlMake<QPushButton>(pnlPoll, QStringLiteral("cmdPoll"), QStringLiteral("&Read"));
    cmdPoll->setAutoDefault(false);
    optPoll[0] = CtrlMake<QRadioButton>(pnlPoll, QStringLiteral("optPoll"), 0, QStringLiteral("&Manual"));
    optPoll[1] = CtrlMake<QRadioButton>(pnlPoll, QStringLiteral("optPoll"), 1, QStringLiteral("&Auto"));
    optPoll[0]->setChecked(true);
    txtPoll = CtrlMake<QLineEdit>(pnlPoll, QStringLiteral("txtPoll"));
    txtPoll->setFixedWidth(60);
    lblPoll = CtrlMake<QLabel>(pnlPoll, QStringLiteral("lblPoll"), QStringLiteral("Update time (sec)"));
    auto *g = new QGridLayout(pnlPoll);
    g->addWidget(cmdPoll, 0, 0, 2, 1);
    g->addWidget(optPoll[0], 0, 1);
    g->addWidget(optPoll[1], 1, 1);
    g->addWidget(txtPoll, 0, 2);
    g->addWidget(lblPoll, 1, 2);
    StylSlct(txtPoll);
    txtPoll->setText(SnglText(m_nUpdt, Appl.DcmlSymb));

    tmrPoll = new QTimer(this);
    tmrPoll->setObjectName(QStringLiteral("tmrPoll"));
    // Matches the starting m_nUpdt of 4 s and must change with it. The timer stays idle until
    // OptClick starts it.
    tmrPoll->setInterval(4000);
    connect(tmrPoll, &QTimer::timeout, this, [this] { Tick(); });
    // Auto polling between two reads when the user disconnects ends too: its next tick would
    // connect again behind the user's back.
    connect(ApplNtfy(), &ApplNtfyObj::LinkDscn, this, [this] {
        ++nDscn;
        if (m_bAuto)
            ManlSlct();
    });

    const QString sNote = QStringLiteral("Manual: Each time Read is clicked, the ") + sWhat +
                          QStringLiteral(" polled once.") + CRLF + QStringLiteral("Auto: After Read is clicked, the ") +
                          sWhat + QStringLiteral(" polled automatically") + CRLF +
                          QStringLiteral("    every X seconds, where X is the update time.");
    for (QRadioButton *p : optPoll) {
        MonrHook(p, {[this, sNote] { MonrNote(m_pForm, sNote); }, {}, {}});
        connect(p, &QRadioButton::clicked, this, [this] { OptClick(); });
    }

    FieldBind(txtPoll, {[this] {
                            MonrNote(m_pForm, QStringLiteral("The period in seconds of polling in Auto mode;") + CRLF +
                                                  QStringLiteral("a number between 0.001 and 32.000."));
                        },
                        [this] {
                            float x = 0;
                            // Both limits are allowed. A refused entry leaves m_nUpdt and the
                            // timer as they were.
                            if (!EntrFlot(txtPoll->text(), x) || x < 0.001f || x > 32.0f) {
                                MsgBox(QStringLiteral("Value must lie between 0.001 and 32.000."), vbOKOnly);
                                FocusBack(txtPoll);
                                return;
                            }
                            if (x != m_nUpdt) {
                                m_nUpdt = x;
                                // Seconds become whole milliseconds: 2.5 gives 2500 and 0.001
                                // gives 1. The floor of 1 matters because a QTimer at 0 fires
                                // whenever the event queue is empty. Setting the interval restarts
                                // a running count, which the test above avoids for an unchanged
                                // value.
                                tmrPoll->setInterval(std::max(1, int(std::lround(double(m_nUpdt) * 1000.0))));
                            }
                            txtPoll->setText(SnglText(m_nUpdt, Appl.DcmlSymb));
                        },
                        [this] { return SnglText(m_nUpdt, Appl.DcmlSymb); }});
}

void MonrPoll::OptClick()
{
    const bool bAuto = optPoll[1]->isChecked();
    // m_bAuto still holds the old mode here, so a repeated click on the same button logs nothing.
    if (bAuto && !m_bAuto)
        qCInfo(lcMonitor).noquote() << m_pForm->objectName() << "polls every" << m_nUpdt << "s";
    else if (!bAuto && m_bAuto)
        qCInfo(lcMonitor).noquote() << m_pForm->objectName() << "polls on Read only";
    m_bAuto = bAuto;
    if (m_bAuto)
        tmrPoll->start();
    else
        tmrPoll->stop();
    // Comes last, with mode and timer already set, so the callback finds Auto() true and may call
    // ManlSlct itself.
    if (m_bAuto && fnAutoSlct)
        fnAutoSlct();
}

void MonrPoll::ManlSlct()
{
    // setChecked sends no clicked signal, so OptClick has to be called directly. Manual must be
    // checked first, since OptClick reads the mode from the Auto button, which the exclusive pair
    // has then released.
    optPoll[0]->setChecked(true);
    OptClick();
}

// bPolling is only read here; the window has to hold it during its poll. With a 4 s period and a
// poll of 10 s, the ticks at 4 and 8 s are dropped and the one at 12 s polls.
void MonrPoll::Tick()
{
    // A window that is to close once its command ends starts no new one.
    if (bPolling || CmndClosPend(m_pForm) || MbusBusy(m_pForm))
        return;
    if (m_bAuto && fnPoll) {
        qCDebug(lcMonitor).noquote() << m_pForm->objectName() << "poll";
        fnPoll();
    }
}

QLabel *MonrFootMake(QWidget *pForm, QPushButton *&cmdLogf, QPushButton *&cmdPrnt, QPushButton *&cmdClos)
{
    cmdLogf = CtrlMake<QPushButton>(pForm, QStringLiteral("cmdLogf"), QStringLiteral("&Log"));
    cmdPrnt = CtrlMake<QPushButton>(pForm, QStringLiteral("cmdPrnt"), QStringLiteral("&Print"));
    cmdClos = CtrlMake<QPushButton>(pForm, QStringLiteral("cmdClos"), QStringLiteral("&Close"));
    FormCnclSet(pForm, cmdClos);
    for (QPushButton *b : {cmdLogf, cmdPrnt, cmdClos})
        b->setAutoDefault(false);
    auto *lblNote = CtrlMake<QLabel>(pForm, QStringLiteral("lblNote"));
    lblNote->setMinimumHeight(3 * pForm->fontMetrics().height() + 4);
    lblNote->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return lblNote;
}
