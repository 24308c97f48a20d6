/*
 * Builds the meter proving window, polls the prover and sends its commands. A poll goes through
 * PrvgPollRun, which refreshes PrvgData and m_st; PrvgStatDspl, PrvgSetpDspl and PrvgCmdEnab then
 * show the outcome, in that order. The user's entries gather in m_setp and go out only with the
 * Enable and Accept commands, and a poll replaces them only when m_st.Rlod is set. Polls and alarm
 * windows let events run, so the code after them checks that the form still exists before it
 * touches a member.
 */
#include "proving/frmPrvg.h"

#include "editors/frmBmap.h"
#include "forms/CmndGard.h"
#include "forms/CtrlFit.h"
#include "forms/CtrlKit.h"
#include "forms/EntryUtil.h"
#include "forms/FormName.h"
#include "forms/FormUtil.h"
#include "link/CommCnct.h"
#include "link/PrvgRead.h"
#include "model/ApplGlob.h"
#include "model/LinkState.h"
#include "model/MdlType.h"
#include "platform/MsgBox.h"
#include "platform/NumText.h"
#include "proving/PrvgPoll.h"
#include "proving/PrvgView.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QEventLoop>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace {

constexpr uint32_t LampOn = 0x80FF80, LampOff = 0xE0E0E0;
// Twips per pixel, for widths given in twips: 960 / 15 makes a column 64 pixels wide, 3420 / 15
// makes 228.
constexpr int Twip = 15;
constexpr int OprtLen = 32;
// Highest curve point the entry box and the spinner accept; 0 is also valid and stands for the
// point with the nearest flow rate.
constexpr int16_t CrveMax = 5;

const QColor GridBack(0, 0, 0);
const QColor GridText(0, 255, 0);
const QColor CellGood(0, 192, 0);
const QColor CellBad(255, 0, 0);
const QColor CellGrey(128, 128, 128);

} // namespace

// The panel makers come first because the outer layout takes widgets they create: pnlEnAc comes
// from EnAcMake, cmdClos and lblNote from MbusMake. FormLoad must follow both the makers and the
// timer, since it fills the boxes, sets the timer's interval and may already poll.
frmPrvg::frmPrvg(QWidget *pParent) : QWidget(pParent)
{
    setObjectName(QStringLiteral("frmPrvg"));
    setWindowTitle(QStringLiteral("Meter Proving"));
    EnAcMake();
    auto *pnlOprn = OprnMake();
    auto *pnlStag = StagMake();
    auto *pnlPoll = PollMake();
    auto *pnlRslt = RsltMake();
    auto *pnlMbus = MbusMake();
    auto *lay = new QGridLayout(this);
    auto *left = new QVBoxLayout;
    left->addWidget(pnlEnAc);
    auto *mid = new QHBoxLayout;
    mid->addWidget(pnlOprn);
    mid->addWidget(pnlStag, 1);
    left->addLayout(mid);
    left->addWidget(pnlPoll);
    auto *bot = new QHBoxLayout;
    bot->addWidget(pnlMbus, 1);
    bot->addWidget(cmdClos);
    left->addLayout(bot);
    left->addWidget(lblNote);
    left->addStretch();
    lay->addLayout(left, 0, 0);
    lay->addWidget(pnlRslt, 0, 1);
    lay->setColumnStretch(1, 1);

    tmrPoll = new QTimer(this);
    tmrPoll->setObjectName(QStringLiteral("tmrPoll"));

    FormLoad();
    FormActvBind(this, [this] { FormActv(); });
}

// Setup and acceptance.
void frmPrvg::EnAcMake()
{
    pnlEnAc = CtrlMake<QGroupBox>(this, "pnlEnAc", " Setup and Acceptance ");
    pnlEnab = CtrlMake<QWidget>(this, "pnlEnab");
    pnlMtr1 = CtrlMake<QWidget>(this, "pnlMtr1");
    txtMtr1 = CtrlMake<QLineEdit>(this, QStringLiteral("txtMtr1"));
    spnMtr1 = SpinMake("spnMtr1");
    lblMtr1 = CtrlMake<QLabel>(this, QStringLiteral("lblMtr1"), QStringLiteral("Meter number"));
    // The index of an option box is its bit number in the options word, which is why the numbering
    // jumps from 1 to 13. BtnBind passes the index to OptnClck as the bit to set or clear, so
    // renumbering a box changes what is sent to the module.
    ckbVCtl[0] = CtrlMake<QCheckBox>(this, "ckbVCtl", 0, "Accept prove automatically");
    ckbVCtl[1] = CtrlMake<QCheckBox>(this, "ckbVCtl", 1, "Continue next run automatically");
    cmdEnab = CtrlMake<QPushButton>(this, "cmdEnab", "&Enable Prove");
    pnlVErr = CtrlMake<QWidget>(this, "pnlVErr");
    txtVErr = CtrlMake<QLineEdit>(this, QStringLiteral("txtVErr"));
    lblVErr = CtrlMake<QLabel>(this, QStringLiteral("lblVErr"), QStringLiteral("Error"));
    {
        auto *m = new QHBoxLayout(pnlMtr1);
        m->setContentsMargins(0, 0, 0, 0);
        m->addWidget(txtMtr1);
        m->addWidget(spnMtr1);
        m->addWidget(lblMtr1);
        m->addStretch();
        auto *e = new QHBoxLayout(pnlVErr);
        e->setContentsMargins(0, 0, 0, 0);
        e->addWidget(lblVErr);
        e->addWidget(txtVErr, 1);
        auto *l = new QVBoxLayout(pnlEnab);
        l->setContentsMargins(0, 0, 0, 0);
        l->addWidget(pnlMtr1);
        l->addWidget(ckbVCtl[0]);
        l->addWidget(ckbVCtl[1]);
        l->addWidget(cmdEnab);
        l->addWidget(pnlVErr);
        l->addStretch();
    }
    pnlAcpt = CtrlMake<QWidget>(this, "pnlAcpt");
    pnlOprt = CtrlMake<QWidget>(this, "pnlOprt");
    txtOprt = CtrlMake<QLineEdit>(this, QStringLiteral("txtOprt"));
    lblOprt = CtrlMake<QLabel>(this, QStringLiteral("lblOprt"), QStringLiteral("Operator"));
    ckbVCtl[15] = CtrlMake<QCheckBox>(this, "ckbVCtl", 15, "Apply new factor");
    pnlRqIp = CtrlMake<QWidget>(this, "pnlRqIp");
    txtRqIp = CtrlMake<QLineEdit>(this, QStringLiteral("txtRqIp"));
    spnRqIp = SpinMake("spnRqIp");
    lblRqIp = CtrlMake<QLabel>(this, QStringLiteral("lblRqIp"), QStringLiteral("and rate, to point"));
    lblRqIp2 = CtrlMake<QLabel>(this, QStringLiteral("lblRqIp2"), QStringLiteral("(0 nearest)"));
    ckbVCtl[14] = CtrlMake<QCheckBox>(this, "ckbVCtl", 14, "Shift entire curve");
    ckbVCtl[13] = CtrlMake<QCheckBox>(this, "ckbVCtl", 13, "Apply to all streams");
    cmdAcpt = CtrlMake<QPushButton>(this, "cmdAcpt", "&Accept Prove");
    cmdRjct = CtrlMake<QPushButton>(this, "cmdRjct", "Re&ject Prove");
    {
        auto *o = new QHBoxLayout(pnlOprt);
        o->setContentsMargins(0, 0, 0, 0);
        o->addWidget(lblOprt);
        o->addWidget(txtOprt, 1);
        auto *q = new QHBoxLayout(pnlRqIp);
        q->setContentsMargins(0, 0, 0, 0);
        q->addWidget(lblRqIp);
        q->addWidget(txtRqIp);
        q->addWidget(spnRqIp);
        q->addWidget(lblRqIp2);
        q->addStretch();
        auto *l = new QVBoxLayout(pnlAcpt);
        l->setContentsMargins(0, 0, 0, 0);
        l->addWidget(pnlOprt);
        l->addWidget(ckbVCtl[15]);
        l->addWidget(pnlRqIp);
        l->addWidget(ckbVCtl[14]);
        l->addWidget(ckbVCtl[13]);
        auto *b = new QHBoxLayout;
        b->addWidget(cmdAcpt);
        b->addWidget(cmdRjct);
        l->addLayout(b);
    }
    {
        auto *l = new QHBoxLayout(pnlEnAc);
        l->addWidget(pnlEnab);
        l->addWidget(pnlAcpt);
    }
    // Room for five digits plus a margin, measured in the form's font so that the boxes follow a
    // font change made before they are built.
    const int nDgts = fontMetrics().horizontalAdvance(QStringLiteral("00000")) + 12;
    txtMtr1->setFixedWidth(nDgts);
    txtRqIp->setFixedWidth(nDgts);
}

// Operation.
QGroupBox *frmPrvg::OprnMake()
{
    auto *pnlOprn = CtrlMake<QGroupBox>(this, "pnlOprn", " Operation ");
    cmdCtnu = CtrlMake<QPushButton>(this, "cmdCtnu", "Co&ntinue Prove");
    cmdPaus = CtrlMake<QPushButton>(this, "cmdPaus", "&Pause Prove");
    cmdRunC = CtrlMake<QPushButton>(this, "cmdRunC", "&Cancel Run");
    cmdRept = CtrlMake<QPushButton>(this, "cmdRept", "&Report");
    {
        auto *l = new QVBoxLayout(pnlOprn);
        for (QPushButton *p : {cmdCtnu, cmdPaus, cmdRunC, cmdRept})
            l->addWidget(p);
        l->addStretch();
    }
    return pnlOprn;
}

// Staging.
QGroupBox *frmPrvg::StagMake()
{
    auto *pnlStag = CtrlMake<QGroupBox>(this, "pnlStag", " Staging ");
    pnlMRat = CtrlMake<QWidget>(this, "pnlMRat");
    txtMRat = CtrlMake<QLineEdit>(this, QStringLiteral("txtMRat"));
    lblMRat = CtrlMake<QLabel>(this, QStringLiteral("lblMRat"));
    pnlRunP = CtrlMake<QWidget>(this, "pnlRunP");
    dspRunP = DsplMake("dspRunP");
    {
        auto *m = new QVBoxLayout(pnlMRat);
        m->setContentsMargins(0, 0, 0, 0);
        m->addWidget(lblMRat);
        m->addWidget(txtMRat);
        auto *r = new QHBoxLayout(pnlRunP);
        r->setContentsMargins(0, 0, 0, 0);
        r->addWidget(CtrlMake<QLabel>(this, QStringLiteral("lblRunP"), QStringLiteral("Run")));
        r->addWidget(dspRunP);
        r->addStretch();
    }
    pnlUdir = CtrlMake<QWidget>(this, "pnlUdir");
    {
        // The order of the texts is the order of the lamp states: PrvgSetpDspl colours shpUdir[i]
        // from element i of the Udir array that PrvgLampMake returns. The same holds for the two
        // lamp rows below.
        const char *const aText[] = {"Ready", "Sealed", "Gate 1", "Gate 2"};
        auto *l = new QHBoxLayout(pnlUdir);
        l->setContentsMargins(0, 0, 0, 0);
        for (int i = 0; i < 4; ++i)
            l->addWidget(shpUdir[size_t(i)] = LampMake(CtrlIndx("shpUdir", i), aText[i]));
    }
    pnlBdir = CtrlMake<QWidget>(this, "pnlBdir");
    lblBdirSlGF = CtrlMake<QLabel>(this, QStringLiteral("lblBdirSlGF"), QStringLiteral(" "));
    lblBdirGtGt = CtrlMake<QLabel>(this, QStringLiteral("lblBdirGtGt"), QStringLiteral(" "));
    lblBdirSlGB = CtrlMake<QLabel>(this, QStringLiteral("lblBdirSlGB"), QStringLiteral(" "));
    {
        const char *const aText[] = {"Ready", "Sealed", "Gate A", "Gate B", "Sealed", "Ready"};
        for (int i = 0; i < 6; ++i)
            shpBdir[size_t(i)] = LampMake(CtrlIndx("shpBdir", i), aText[i]);
        // Each direction label keeps at least the width of one ">" even while it holds a blank, so
        // the lamps beside it do not shift when the text changes.
        const int w = fontMetrics().horizontalAdvance(QStringLiteral(">")) + 4;
        for (QLabel *p : {lblBdirSlGF, lblBdirGtGt, lblBdirSlGB}) {
            p->setMinimumWidth(w);
            p->setAlignment(Qt::AlignCenter);
        }
        auto *l = new QHBoxLayout(pnlBdir);
        l->setContentsMargins(0, 0, 0, 0);
        l->addWidget(shpBdir[0]);
        l->addWidget(shpBdir[1]);
        l->addWidget(lblBdirSlGF);
        l->addWidget(shpBdir[2]);
        l->addWidget(lblBdirGtGt);
        l->addWidget(shpBdir[3]);
        l->addWidget(lblBdirSlGB);
        l->addWidget(shpBdir[4]);
        l->addWidget(shpBdir[5]);
    }
    pnlMmtr = CtrlMake<QWidget>(this, "pnlMmtr");
    {
        const char *const aText[] = {"Ready", "Running", "Complete"};
        auto *l = new QHBoxLayout(pnlMmtr);
        l->setContentsMargins(0, 0, 0, 0);
        for (int i = 0; i < 3; ++i)
            l->addWidget(shpMmtr[size_t(i)] = LampMake(CtrlIndx("shpMmtr", i), aText[i]));
    }
    {
        auto *l = new QVBoxLayout(pnlStag);
        l->addWidget(pnlMRat);
        l->addWidget(pnlRunP);
        l->addWidget(pnlUdir);
        l->addWidget(pnlBdir);
        l->addWidget(pnlMmtr);
        l->addStretch();
    }
    return pnlStag;
}

// Polling.
QGroupBox *frmPrvg::PollMake()
{
    auto *pnlPoll = CtrlMake<QGroupBox>(this, "pnlPoll", " Polling ");
    cmdPoll = CtrlMake<QPushButton>(this, "cmdPoll", "&Read");
    optPoll[0] = CtrlMake<QRadioButton>(this, CtrlIndx("optPoll", 0), QStringLiteral("&Manual"));
    optPoll[1] = CtrlMake<QRadioButton>(this, CtrlIndx("optPoll", 1), QStringLiteral("&Auto"));
    txtPoll = CtrlMake<QLineEdit>(this, QStringLiteral("txtPoll"));
    txtPoll->setFixedWidth(fontMetrics().horizontalAdvance(QStringLiteral("00.0000")) + 12);
    {
        auto *l = new QGridLayout(pnlPoll);
        l->addWidget(cmdPoll, 0, 0);
        l->addWidget(optPoll[0], 0, 1);
        l->addWidget(optPoll[1], 0, 2);
        l->addWidget(CtrlMake<QLabel>(this, QStringLiteral("lblPoll"), QStringLiteral("Update time (sec)")), 1, 0, 1, 2);
        l->addWidget(txtPoll, 1, 2);
    }
    return pnlPoll;
}

// Results.
QGroupBox *frmPrvg::RsltMake()
{
    auto *pnlRslt = CtrlMake<QGroupBox>(this, "pnlRslt", " Results ");
    cmdCnct = CtrlMake<QPushButton>(this, "cmdCnct", "Connect");
    lblVRslNone = CtrlMake<QLabel>(this, QStringLiteral("lblVRslNone"), QStringLiteral("Never Proved"));
    pnlVRsl = CtrlMake<QWidget>(this, "pnlVRsl");
    dspMMt1 = DsplMake("dspMMt1");
    dspMSm1 = DsplMake("dspMSm1");
    pnlVSm1 = CtrlMake<QWidget>(this, "pnlVSm1");
    dspVSm1 = DsplMake("dspVSm1");
    dspRCpl = DsplMake("dspRCpl");
    dspRSlc = DsplMake("dspRSlc");
    dspRAtm = DsplMake("dspRAtm");
    // The sample has 16 characters, the length to which PrvgStatDspl cuts the time stamps.
    const int nTs = fontMetrics().horizontalAdvance(QStringLiteral("0000-00-00.00:00")) + 12;
    dspTsBg = DsplMake("dspTsBg");
    dspTsUp = DsplMake("dspTsUp");
    dspTsAc = DsplMake("dspTsAc");
    for (QLabel *p : {dspTsBg, dspTsUp, dspTsAc})
        p->setMinimumWidth(nTs);
    dspActv = DsplMake("dspActv");
    dspActv->setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("Enabled, Run in progress")) + 12);
    lblAplCMain = CtrlMake<QLabel>(this, QStringLiteral("lblAplCMain"), QStringLiteral("Factor application by stream ..."));
    dspAplCMain = DsplMake("dspAplCMain");
    const int nApl = fontMetrics().horizontalAdvance(QStringLiteral("4: Event log full")) + 12;
    dspAplCMain->setMinimumWidth(nApl);
    pnlAplCStrm = CtrlMake<QWidget>(this, "pnlAplCStrm");
    {
        auto *l = new QHBoxLayout(pnlAplCStrm);
        l->setContentsMargins(0, 0, 0, 0);
        // These displays are indexed by stream number, so element 0 gets no label here, while the
        // factor results in PrvgData count from 0.
        for (int i = 1; i <= 4; ++i) {
            // The temporary byte array lives until the end of the whole statement, so the pointer
            // stays valid during the DsplMake call; keeping the pointer in a variable for later
            // use would leave it dangling.
            dspAplCStrm[size_t(i)] = DsplMake(CtrlIndx("dspAplCStrm", i).toLatin1().constData());
            dspAplCStrm[size_t(i)]->setMinimumWidth(nApl);
            l->addWidget(dspAplCStrm[size_t(i)]);
        }
        l->addStretch();
    }
    {
        auto *v = new QHBoxLayout(pnlVSm1);
        v->setContentsMargins(0, 0, 0, 0);
        v->addWidget(CtrlMake<QLabel>(this, QStringLiteral("lblVSm1"), QStringLiteral("MMstrm")));
        v->addWidget(dspVSm1);
    }
    grdVRdC = CtrlMake<QTableWidget>(this, QStringLiteral("grdVRdC"));
    {
        auto *l = new QGridLayout(pnlVRsl);
        l->setContentsMargins(0, 0, 0, 0);
        auto *top = new QHBoxLayout;
        top->addWidget(CtrlMake<QLabel>(this, QStringLiteral("lblMMt1"), QStringLiteral("Meter")));
        top->addWidget(dspMMt1);
        top->addWidget(CtrlMake<QLabel>(this, QStringLiteral("lblMSm1"), QStringLiteral("Stream")));
        top->addWidget(dspMSm1);
        top->addWidget(pnlVSm1);
        top->addWidget(CtrlMake<QLabel>(this, QStringLiteral("lblRuns"), QStringLiteral("Runs:")));
        top->addWidget(dspRCpl);
        top->addWidget(CtrlMake<QLabel>(this, QStringLiteral("lblRCpl"), QStringLiteral("completed")));
        top->addWidget(dspRSlc);
        top->addWidget(CtrlMake<QLabel>(this, QStringLiteral("lblRSlc"), QStringLiteral("selected")));
        top->addWidget(dspRAtm);
        top->addWidget(CtrlMake<QLabel>(this, QStringLiteral("lblRAtm"), QStringLiteral("attempted")));
        top->addStretch();
        auto *ts = new QHBoxLayout;
        ts->addWidget(CtrlMake<QLabel>(this, QStringLiteral("lblTsBg"), QStringLiteral("Begun")));
        ts->addWidget(dspTsBg);
        ts->addWidget(CtrlMake<QLabel>(this, QStringLiteral("lblTsUp"), QStringLiteral("Updated")));
        ts->addWidget(dspTsUp);
        ts->addWidget(CtrlMake<QLabel>(this, QStringLiteral("lblTsAc"), QStringLiteral("Accepted")));
        ts->addWidget(dspTsAc);
        ts->addStretch();
        auto *st = new QHBoxLayout;
        st->addWidget(CtrlMake<QLabel>(this, QStringLiteral("lblActv"), QStringLiteral("Prove")));
        st->addWidget(dspActv);
        st->addWidget(lblAplCMain);
        st->addWidget(dspAplCMain);
        st->addStretch();
        l->addLayout(top, 0, 0);
        l->addLayout(ts, 1, 0);
        l->addLayout(st, 2, 0);
        l->addWidget(pnlAplCStrm, 3, 0);
        l->addWidget(grdVRdC, 4, 0);
        // The grid's row takes the spare height, so enlarging the window shows more result rows
        // rather than stretching the displays above.
        l->setRowStretch(4, 1);
    }
    {
        auto *l = new QVBoxLayout(pnlRslt);
        auto *h = new QHBoxLayout;
        h->addWidget(cmdCnct);
        h->addWidget(lblVRslNone);
        h->addStretch();
        l->addLayout(h);
        l->addWidget(pnlVRsl, 1);
    }
    return pnlRslt;
}

// Poll status, close and notes.
QGroupBox *frmPrvg::MbusMake()
{
    auto *pnlMbus = CtrlMake<QGroupBox>(this, "pnlMbus", " Poll ");
    lblMbusStat = CtrlMake<QLabel>(this, QStringLiteral("lblMbusStat"));
    lblMbusStat->setWordWrap(true);
    lblMbusTime = CtrlMake<QLabel>(this, QStringLiteral("lblMbusTime"));
    lblMbusTime->setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("000000")));
    {
        auto *l = new QHBoxLayout(pnlMbus);
        l->addWidget(lblMbusStat, 1);
        l->addWidget(lblMbusTime);
    }
    cmdClos = CtrlMake<QPushButton>(this, "cmdClos", "&Close");
    lblNote = CtrlMake<QLabel>(this, QStringLiteral("lblNote"));
    lblNote->setWordWrap(true);
    // Space for three lines, as the note on the polling options needs, so the layout does not jump
    // as the focus moves between short and long notes.
    lblNote->setMinimumHeight(3 * fontMetrics().height() + 6);
    return pnlMbus;
}

// A scroll bar serves as a spinner. It rests at 0 in a range of -1 to 1, which leaves one step
// free in each direction; the handlers in BtnBind act on the step itself and put the value back to
// 0.
QScrollBar *frmPrvg::SpinMake(const char *sName)
{
    auto *p = CtrlMake<QScrollBar>(this, QLatin1String(sName));
    p->setOrientation(Qt::Vertical);
    p->setRange(-1, 1);
    p->setValue(0);
    p->setFixedHeight(fontMetrics().height() + 8);
    return p;
}

QLabel *frmPrvg::DsplMake(const char *sName)
{
    QLabel *p = CtrlMake<QLabel>(this, QLatin1String(sName));
    p->setFrameShape(QFrame::Panel);
    p->setFrameShadow(QFrame::Sunken);
    p->setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("0000")) + 8);
    return p;
}

// A lamp is a label whose window background carries its state. It starts in the off colour, and
// PrvgSetpDspl repaints it after a poll while a prove is enabled.
QLabel *frmPrvg::LampMake(const QString &sName, const char *sText)
{
    QLabel *p = CtrlMake<QLabel>(this, sName, QLatin1String(sText));
    p->setAlignment(Qt::AlignCenter);
    p->setFrameShape(QFrame::Box);
    p->setMargin(2);
    CtrlBack(p, WinColr(LampOff), {QPalette::Window});
    return p;
}

frmPrvg::~frmPrvg() = default;

// Gives the grid row that shows a kind of value. A kind out of range and a kind absent from the
// present rows both give 0, which cannot be mistaken for a value row because row 0 is the heading.
int frmPrvg::KindRow(int nKind) const
{
    return nKind >= 1 && nKind <= PrvgKindMax ? m_aKindRow[size_t(nKind)] : 0;
}

// ---- Load -------------------------------------------------------------------------------------

void frmPrvg::FormLoad()
{
    // Held for as long as the window is open; closeEvent releases it.
    m_lock.emplace();
    FormInit(this);
    StylSlct(txtMtr1);
    StylSlct(txtRqIp);
    StylSlct(txtPoll);
    StylRdon(txtVErr);
    StylEdit(txtOprt, false);
    txtOprt->setMaxLength(OprtLen);
    StylDspl(txtMRat, false, false);
    txtMRat->setReadOnly(true);
    txtVErr->setReadOnly(true);
    FormPlace(this, 0, 0);
    GridLoad();
    // The update time.
    m_fUpdt = 4.0f;
    // The box text, m_fUpdt and the timer interval state one period in three forms, 4 seconds and
    // 4000 milliseconds, and must be changed together.
    txtPoll->setText(QStringLiteral("4"));
    tmrPoll->setInterval(4000);
    // Done before BtnBind connects the toggled signals, so this first selection does not run
    // PollOptClck.
    optPoll[0]->setChecked(true);
    EntrBind();
    NoteBind();
    BtnBind();
    // The prove state.
    m_st = PrvgStteRec{};
    m_st.Rlod = true;
    // Past the identification level the window starts as a connected one and polls straight away;
    // otherwise PrvgLayout offers only the Connect button. Setting Rlod beforehand makes
    // PrvgSetpDspl fill the entry boxes even if this poll is refused or fails.
    m_st.Shwn = PortLocl.CnctLvl > CnctLvlIdnt;
    // Without display, because the three calls below draw the window in either case, and with a
    // full layout that the poll itself might not ask for.
    if (m_st.Shwn)
        PrvgPoll(false);
    PrvgStatDspl(true);
    PrvgSetpDspl();
    PrvgCmdEnab();
}

// The grid.
void frmPrvg::GridLoad()
{
    grdVRdC->horizontalHeader()->hide();
    grdVRdC->verticalHeader()->hide();
    grdVRdC->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdVRdC->setSelectionMode(QAbstractItemView::SingleSelection);
    grdVRdC->setFocusPolicy(Qt::StrongFocus);
    {
        QPalette pal = grdVRdC->palette();
        pal.setColor(QPalette::Base, GridBack);
        pal.setColor(QPalette::Text, GridText);
        // The highlight colours equal the normal ones, so the current cell does not get a
        // selection bar that would hide the meaning of the cell colours.
        pal.setColor(QPalette::Highlight, GridBack);
        pal.setColor(QPalette::HighlightedText, GridText);
        grdVRdC->setPalette(pal);
    }
    // The filter takes over the grid's key presses: eventFilter turns Space and Enter into a cell
    // click and swallows the rest.
    grdVRdC->installEventFilter(this);
    connect(grdVRdC, &QTableWidget::cellClicked, this, [this](int r, int c) { GridClck(r, c); });
    PrvgRowsBild();
}

// Entries.
void frmPrvg::EntrBind()
{
    // Used when an entry fails its check. The caller returns without storing anything, so the
    // record keeps the last accepted value while the focus goes back to the box.
    const auto Refuse = [](QLineEdit *pBox, const QString &sText) {
        MsgBox(sText, vbOKOnly);
        FocusBack(pBox);
    };
    // A blank meter number is a state of its own, apart from 0: the box stays empty until a number
    // is entered or stepped to.
    const auto MetrText = [this] { return m_setp.MetrBlnk ? QString() : QString::number(m_setp.Metr); };
    FieldBind(txtMtr1, {{}, [this, MetrText] {
        // The upper limit is worked out at each entry, so it follows the module type current at
        // that moment. A refused entry returns before MetrBlnk is cleared, so a blank box still
        // counts as blank.
        if (!EntrInt16Take(txtMtr1, m_setp.Metr, 0, int16_t(std::min<int>(MdlTCurr.Mtrs, MetrMax))))
            return;
        m_setp.MetrBlnk = false;
        txtMtr1->setText(MetrText());
    }, MetrText});
    FieldBind(txtRqIp, {{}, [this] {
        if (EntrInt16Take(txtRqIp, m_setp.CrvePoin, 0, CrveMax))
            txtRqIp->setText(QString::number(m_setp.CrvePoin));
    }, [this] { return QString::number(m_setp.CrvePoin); }});
    FieldBind(txtOprt, {{}, [this, Refuse] {
        const QString s = txtOprt->text().trimmed();
        if (s.size() > OprtLen)
            return Refuse(txtOprt, QStringLiteral("Length must not exceed %1").arg(OprtLen));
        m_setp.Oprt = s;
        txtOprt->setText(s);
    }, [this] { return m_setp.Oprt; }});
    FieldBind(txtPoll, {{}, [this, Refuse] {
        float x = 0;
        if (!EntrFlot(txtPoll->text(), x) || x < 0.001f || x > 32.0f)
            return Refuse(txtPoll, QStringLiteral("Value must lie between 0.001 and 32.000."));
        m_fUpdt = x;
        // Seconds become whole milliseconds: 0.5 gives 500, and the smallest entry, 0.001, gives
        // 1. The floor of 1 matters because a Qt timer with interval 0 fires on each pass of the
        // event loop.
        tmrPoll->setInterval(std::max(1, int(std::lround(double(m_fUpdt) * 1000.0))));
        txtPoll->setText(SnglText(m_fUpdt, Appl.DcmlSymb));
    }, [this] { return SnglText(m_fUpdt, Appl.DcmlSymb); }});
    // For the Up and Down keys. NoteBind installs the same filter on these boxes again, but Qt
    // keeps a filter object only once per target, so one key press still makes one step.
    for (QLineEdit *p : {txtMtr1, txtRqIp})
        p->installEventFilter(this);
}

// Notes on focus.
void frmPrvg::NoteBind()
{
    const QString sMtrs = QString::number(std::min<int>(MdlTCurr.Mtrs, MetrMax));
    // Each note is stored on its widget as the dynamic property PrvgNote, and eventFilter shows it
    // when the widget gains the focus. A new control needs only an entry here to have a note.
    const struct {
        QWidget *p;
        QString s;
    } aNote[] = {
        {cmdCnct, QStringLiteral("Read prove status and results from the Module.")},
        {optPoll[0], QStringLiteral("Manual: Each time Read is clicked, the prover is polled once.") + CRLF
                         + QStringLiteral("Auto: After Read is clicked, the prover is polled automatically") + CRLF
                         + QStringLiteral("    every X seconds, where X is the update time.")},
        {txtPoll, QStringLiteral("The period in seconds of polling in Auto mode;") + CRLF
                      + QStringLiteral("a number between 0.001 and 32.000.")},
        {cmdPoll, QStringLiteral("Poll the prover.")},
        {cmdEnab, QStringLiteral("Set up for a prove; select meter and setup options first.")},
        {cmdAcpt, QStringLiteral("Accept an enabled prove having at least one completed run; select acceptance "
                                 "options first.")},
        {cmdRjct, QStringLiteral("Reject an enabled prove.")},
        {cmdRunC, QStringLiteral("Cancel the active proving run, discarding its results.")},
        {cmdCtnu, QStringLiteral("Continue proving (start the next run).")},
        {cmdPaus, QStringLiteral("Pause proving (before the next run starts)")},
        {cmdRept, QStringLiteral("Show the prove report.")},
        {cmdClos, QStringLiteral("Close this window.")},
        {txtMtr1, QStringLiteral("The line meter to be proved, between 0 and ") + sMtrs + QStringLiteral(".") + CRLF
                      + QStringLiteral("Must be non-zero and a liquid pulse meter to be effective.")},
        {ckbVCtl[0], QStringLiteral("Automatically accept the prove.")
                         + QStringLiteral("  If this option is selected, then at-accept options (below)")
                         + QStringLiteral(" must be chosen when enabling the prove.")
                         + QStringLiteral(" Otherwise, choosing at-accept options may wait")
                         + QStringLiteral(" until manual acceptance.")},
        {ckbVCtl[1], QStringLiteral("Automatically continue next run.")},
        {ckbVCtl[13], QStringLiteral("Apply change in factor to all streams.")},
        {ckbVCtl[14], QStringLiteral("Apply change in factor to all curve points.")},
        {ckbVCtl[15], QStringLiteral("Apply new factor upon acceptance.")},
        {txtOprt, QStringLiteral("Up to %1 characters").arg(OprtLen)},
        {txtRqIp, QStringLiteral("The curve point to which the new factor is to be applied, ")
                      + QStringLiteral("between 0 and %1, ").arg(CrveMax)
                      + QStringLiteral("where 0 means to choose the one with the nearest flow rate.") + CRLF
                      + QStringLiteral("Not used when shifting the entire curve.")},
        {grdVRdC, QStringLiteral("Prove readings and results.") + CRLF + QStringLiteral("Click ") + QLatin1Char('"')
                      + QStringLiteral("Alarm") + QLatin1Char('"') + QStringLiteral(" cells to see more detail.")},
    };
    for (const auto &n : aNote) {
        n.p->setProperty("PrvgNote", n.s);
        n.p->installEventFilter(this);
    }
    optPoll[1]->setProperty("PrvgNote", optPoll[0]->property("PrvgNote"));
    optPoll[1]->installEventFilter(this);
}

// Buttons and options.
void frmPrvg::BtnBind()
{
    // Changing the choice makes both radio buttons emit toggled, one with false and one with true.
    // Acting only on true makes one change of mode run PollOptClck once.
    connect(optPoll[0], &QRadioButton::toggled, this, [this](bool b) { if (b) PollOptClck(false); });
    connect(optPoll[1], &QRadioButton::toggled, this, [this](bool b) { if (b) PollOptClck(true); });
    connect(tmrPoll, &QTimer::timeout, this, [this] { PollTick(); });
    // FocusTest can veto the click, and then nothing is polled. A busy link needs no test here,
    // since PrvgPollRun answers it with Idle.
    connect(cmdPoll, &QPushButton::clicked, this, [this] {
        if (!FocusTest(cmdPoll))
            PrvgPoll(true);
    });
    connect(cmdCnct, &QPushButton::clicked, this, [this] {
        if (!FocusTest(cmdCnct) && !MbusBusy(this))
            PrvgPoll(true);
    });
    // Only Enable and Accept pass true: they are the commands that need the meter, operator, curve
    // point and options from m_setp. The others write the command word alone and leave the setup
    // words in the module as they are.
    connect(cmdEnab, &QPushButton::clicked, this, [this] { CmndClck(PrvgCmndEnab, true); });
    connect(cmdAcpt, &QPushButton::clicked, this, [this] { CmndClck(PrvgCmndAcpt, true); });
    connect(cmdRjct, &QPushButton::clicked, this, [this] { CmndClck(PrvgCmndRjct, false); });
    connect(cmdCtnu, &QPushButton::clicked, this, [this] { CmndClck(PrvgCmndCtnu, false); });
    connect(cmdRunC, &QPushButton::clicked, this, [this] { CmndClck(PrvgCmndRunC, false); });
    connect(cmdPaus, &QPushButton::clicked, this, [this] { CmndClck(PrvgCmndPaus, false); });
    connect(cmdRept, &QPushButton::clicked, this, [] { PrvgViewOpen(PrvgViewRept); });
    connect(cmdClos, &QPushButton::clicked, this, [this] { close(); });
    // Bound to clicked, not toggled: setChecked in PrvgSetpDspl emits toggled only, so filling the
    // boxes from the module does not run OptnClck and alter m_setp.
    for (int b : {0, 1, 13, 14, 15})
        connect(ckbVCtl[size_t(b)], &QCheckBox::clicked, this, [this, b](bool bOn) { OptnClck(b, bOn); });
    // On a vertical bar the upper arrow is the subtracting step, so it is turned round here to
    // raise the number.
    connect(spnMtr1, &QScrollBar::actionTriggered, this, [this](int a) {
        if (a == QAbstractSlider::SliderSingleStepSub)
            MetrStep(+1);
        else if (a == QAbstractSlider::SliderSingleStepAdd)
            MetrStep(-1);
        // The signal is emitted before the bar takes over its new value, so a reset made at once
        // would be overwritten. The zero timer runs after that, and with the bar as its context it
        // is dropped if the bar is destroyed first.
        QTimer::singleShot(0, spnMtr1, [p = spnMtr1] { p->setValue(0); });
    });
    connect(spnRqIp, &QScrollBar::actionTriggered, this, [this](int a) {
        if (a == QAbstractSlider::SliderSingleStepSub)
            CrveStep(+1);
        else if (a == QAbstractSlider::SliderSingleStepAdd)
            CrveStep(-1);
        QTimer::singleShot(0, spnRqIp, [p = spnRqIp] { p->setValue(0); });
    });
}

// Activation may still be reported after closeEvent has called MbusDscn; the flag keeps the link
// from being configured for a window that is closing.
void frmPrvg::FormActv()
{
    if (!m_bClsd)
        MbusCnfg(this);
}

// The teardown runs once, however often a close event comes. The flag goes up first, so that a
// PollTick still waiting for the link sees it and gives up; the timer stops before MbusDscn so
// that no new tick asks for the link, and the lock is released last.
void frmPrvg::closeEvent(QCloseEvent *e)
{
    if (!m_bClsd) {
        m_bClsd = true;
        PrvgViewClos();
        tmrPoll->stop();
        m_bAuto = false;
        MbusDscn();
        m_lock.reset();
    }
    QWidget::closeEvent(e);
}

// ---- Polling ----------------------------------------------------------------------------------

bool frmPrvg::PrvgPoll(bool bDspl)
{
    CmndGard cmnd(this);
    // The poll can let events run, and one of them may destroy the form. The guarded pointer then
    // turns null, and the lines below return without touching members.
    QPointer<frmPrvg> self(this);
    bool bFmat = false;
    const PrvgPollRslt r = PrvgPollRun(this, m_st, m_setp.Metr, &bFmat);
    if (!self)
        return r != PrvgPollRslt::Fail;
    if (r == PrvgPollRslt::Fail) {
        // Selecting Manual has an effect beyond the button: its toggled signal runs
        // PollOptClck(false), which stops the timer. A failed poll thus ends automatic polling
        // instead of failing again each period, and the user has to select Auto to resume.
        optPoll[0]->setChecked(true);
        return false;
    }
    // An Idle poll read nothing, so the displays stay as they are, yet the method returns true,
    // because only a failed read counts as failure. The status display goes first since it also
    // lays out the window for the other two.
    if (r == PrvgPollRslt::Done && bDspl) {
        PrvgStatDspl(bFmat);
        PrvgSetpDspl();
        PrvgCmdEnab();
    }
    return true;
}

void frmPrvg::PollOptClck(bool bAuto)
{
    // Kept apart from the timer's own state because stopping the timer does not end a tick that is
    // already waiting for the link; PollTick looks at this flag again before it polls.
    m_bAuto = bAuto;
    if (bAuto)
        tmrPoll->start();
    else
        tmrPoll->stop();
}

void frmPrvg::PollTick()
{
    // A tick that comes while the previous one still polls, or still waits for the link, is
    // dropped: the next tick polls again.
    if (m_bTick || m_st.Poll || m_bClsd)
        return;
    m_bTick = true;
    QPointer<frmPrvg> self(this);
    // Waits in the event loop until another user of the link has finished. WaitForMoreEvents puts
    // the thread to sleep between events instead of spinning.
    while (MbusBusy(this)) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        // The form may have been closed or destroyed by an event just handled. The pointer is
        // tested first because m_bClsd may be read only while the form exists, and m_bTick is
        // reset only in that case.
        if (!self || m_bClsd) {
            if (self)
                m_bTick = false;
            return;
        }
    }
    // Manual may have been chosen during the wait, and then this tick must not poll any more.
    if (m_bAuto)
        PrvgPoll(true);
    // PrvgPoll runs events as well, so the form is checked once more before the flag is written.
    if (self)
        m_bTick = false;
}

bool frmPrvg::PrvgInstPut(int16_t nBit, bool bSetp)
{
    CmndGard cmnd(this);
    // The leading :: calls the free function of the same name; without it the lookup would stop at
    // this member. The function refuses while m_st.Poll is set, so a command does not cut into a
    // poll.
    return ::PrvgInstPut(this, m_st, m_setp, nBit, bSetp);
}

// Finds the clicked button through sender(), which works because the connections in BtnBind name
// this form as receiver; called outside a signal it yields null and the focus test is skipped. The
// result of the write is not used: the window keeps its present state until a later poll reports
// what the module made of the command.
void frmPrvg::CmndClck(int16_t nBit, bool bSetp)
{
    auto *pBtn = qobject_cast<QWidget *>(sender());
    if (pBtn && FocusTest(pBtn))
        return;
    PrvgInstPut(nBit, bSetp);
}

// ---- Inputs -----------------------------------------------------------------------------------

void frmPrvg::OptnClck(int nBit, bool bOn)
{
    // Bits 0 and 1 belong to the setup, 13 to 15 to the acceptance, and PrvgInstPut joins both
    // parts in one word. Clearing bit 14 in 0xC000 leaves 0x8000, so the other options are
    // untouched.
    uint32_t &n = nBit < 2 ? m_setp.SetpBits : m_setp.AcptBits;
    if (bOn)
        n |= uint32_t(1) << nBit;
    else
        n &= ~(uint32_t(1) << nBit);
    // Option 14, shifting the entire curve, makes a single curve point meaningless, so the point
    // entry is switched to match.
    RqIpEnab();
}

void frmPrvg::RqIpEnab()
{
    // Reads the check box rather than the option bits, so a caller that loads new options must set
    // box 14 and m_bAcptOn before calling.
    const bool bOn = m_bAcptOn && !ckbVCtl[14]->isChecked();
    for (QWidget *p : std::initializer_list<QWidget *>{pnlRqIp, txtRqIp, spnRqIp, lblRqIp, lblRqIp2})
        p->setEnabled(bOn);
}

void frmPrvg::MetrStep(int nStep)
{
    // The step starts from the stored number, so text still being edited has to be settled first;
    // when FocusValidate returns true, the step is dropped.
    if (FocusValidate(txtMtr1, cmdClos))
        return;
    const int nMax = std::min<int>(MdlTCurr.Mtrs, MetrMax);
    const int n = std::clamp(int(m_setp.Metr) + nStep, 0, nMax);
    // A blank box counts as a change even if the number does not: stepping down from blank with 0
    // stored gives 0 again, and that 0 must still be written to the box.
    if (n == m_setp.Metr && !m_setp.MetrBlnk)
        return;
    m_setp.Metr = int16_t(n);
    m_setp.MetrBlnk = false;
    txtMtr1->setText(QString::number(n));
}

void frmPrvg::CrveStep(int nStep)
{
    if (FocusValidate(txtRqIp, cmdClos))
        return;
    // Computed in int and held between 0 and 5, so a step up from 5 gives 5 again and ends at the
    // test below. Unlike the meter number, the point has no blank state to check.
    const int n = std::clamp(int(m_setp.CrvePoin) + nStep, 0, int(CrveMax));
    if (n == m_setp.CrvePoin)
        return;
    m_setp.CrvePoin = int16_t(n);
    txtRqIp->setText(QString::number(n));
}

bool frmPrvg::eventFilter(QObject *o, QEvent *e)
{
    if (o == grdVRdC) {
        if (e->type() == QEvent::KeyPress) {
            const int k = static_cast<QKeyEvent *>(e)->key();
            // These keys stand in for a mouse click on the current cell. With no current cell, row
            // and column are -1 and GridClck ignores the call.
            if (k == Qt::Key_Space || k == Qt::Key_Return || k == Qt::Key_Enter)
                GridClck(grdVRdC->currentRow(), grdVRdC->currentColumn());
            // Every key is the grid's own: none moves or edits it.
            return true;
        }
    }
    // The focus event is only observed and still goes on to its widget; consuming it here would
    // keep the widget from taking the focus properly.
    if (e->type() == QEvent::FocusIn) {
        const QVariant v = o->property("PrvgNote");
        if (v.isValid())
            lblNote->setText(v.toString());
    }
    if (e->type() == QEvent::KeyPress && (o == txtMtr1 || o == txtRqIp)) {
        auto *k = static_cast<QKeyEvent *>(e);
        // Up and Down step the number as the spinner arrows do. With Ctrl or Alt held the key is
        // passed on; otherwise it is consumed, so the entry box does not handle it too.
        if (!(k->modifiers() & (Qt::ControlModifier | Qt::AltModifier))
            && (k->key() == Qt::Key_Up || k->key() == Qt::Key_Down)) {
            const int nStep = k->key() == Qt::Key_Up ? 1 : -1;
            if (o == txtMtr1)
                MetrStep(nStep);
            else
                CrveStep(nStep);
            return true;
        }
    }
    return QWidget::eventFilter(o, e);
}

// ---- Displays ---------------------------------------------------------------------------------

void frmPrvg::PrvgLayout()
{
    // There are three pictures: before the first complete poll only the Connect button, after it
    // either the "Never Proved" label or, once a prove exists, the results panel.
    if (m_st.Shwn) {
        cmdCnct->hide();
        if (m_st.Exst) {
            lblVRslNone->hide();
            pnlVRsl->show();
            pnlVSm1->setVisible(m_st.Mode == 4);
            // With several streams each has its own display: on a module with 3 streams, displays
            // 1 to 3 are shown and 4 is hidden. A single stream uses dspAplCMain, without a number
            // before the text.
            if (MdlTCurr.Strs > 1) {
                lblAplCMain->setText(QStringLiteral("Factor application by stream ..."));
                dspAplCMain->hide();
                pnlAplCStrm->show();
                for (int i = 1; i <= 4; ++i)
                    dspAplCStrm[size_t(i)]->setVisible(i <= MdlTCurr.Strs);
            } else {
                lblAplCMain->setText(QStringLiteral("Factor application"));
                dspAplCMain->show();
                pnlAplCStrm->hide();
            }
            // Rebuilding clears the grid, values included, so PrvgStatDspl fills the columns after
            // the layout and not before.
            PrvgRowsBild();
        } else {
            lblVRslNone->show();
            pnlVRsl->hide();
        }
    } else {
        cmdCnct->show();
        lblVRslNone->hide();
        pnlVRsl->hide();
    }
    const QString sCptn = PrvgCptn(m_st.Mode);
    // For a mode without a caption the title and the three staging panels stay as they were.
    // Otherwise no more than one panel is visible, since each asks for a different mode, and none
    // is while the prove is not enabled.
    if (!sCptn.isEmpty()) {
        setWindowTitle(sCptn);
        pnlUdir->setVisible(m_st.Mode == 1 && m_st.Enab);
        pnlBdir->setVisible(m_st.Mode == 2 && m_st.Enab);
        pnlMmtr->setVisible(m_st.Mode == 4 && m_st.Enab);
    }
}

void frmPrvg::PrvgStatDspl(bool bFmat)
{
    if (bFmat)
        PrvgLayout();
    const PrvgDataRec &d = PrvgData;
    if (d.Pcfg.Type != 0) {
        // What the module reports is shown as it is; a number no meter, stream or run record can
        // have is marked, never looked up.
        const auto Nmbr = [](QLabel *p, int32_t n, int32_t nLow, int32_t nHigh) {
            // Starts at 0, which is black, and PrvgNmbrText may replace it to mark a number
            // outside its limits.
            uint32_t c = 0;
            p->setText(PrvgNmbrText(n, nLow, nHigh, &c));
            CtrlFore(p, WinColr(c), {QPalette::WindowText});
        };
        // The clamp keeps the limits usable when the module type reports no streams: 0 becomes 1.
        // The loop below clamps in the same way because its counter indexes the stream displays,
        // which end at 4.
        const int nStrs = std::clamp<int>(MdlTCurr.Strs, 1, 4);
        Nmbr(dspMMt1, d.Msup[0].MetrNmbr, 1, std::clamp<int>(MdlTCurr.Mtrs, 1, MetrMax));
        Nmbr(dspMSm1, d.Msup[0].StrmNmbr, 1, nStrs);
        Nmbr(dspVSm1, d.Msup[1].StrmNmbr, 1, nStrs);
        Nmbr(dspRCpl, d.Stat.RunsDone, 0, PrvgRunMax);
        Nmbr(dspRSlc, d.Stat.RunsSlct, 0, PrvgRunMax);
        dspRAtm->setText(QString::number(d.Stat.RunsAtmp));
        dspTsBg->setText(d.Acpt.Dttm1Text.left(16));
        dspTsUp->setText(d.Acpt.Dttm2Text.left(16));
        dspTsAc->setText(d.Acpt.AcptDttmText.left(16));
        dspActv->setText(PrvgActvText(d.Stat.Flag));
        // Streams count from 1 and the results from 0, so stream 2 shows "2: " and the text of
        // FctrAppl[1]. Stream 1 also feeds dspAplCMain, so that display is current whichever of
        // the two layouts is in use.
        for (int a = std::clamp<int>(MdlTCurr.Strs, 1, 4); a >= 1; --a) {
            uint32_t c = 0;
            const QString s = PrvgAplCText(d.Acpt.FctrAppl[size_t(a - 1)], &c);
            dspAplCStrm[size_t(a)]->setText(QString::number(a) + QStringLiteral(": ") + s);
            CtrlFore(dspAplCStrm[size_t(a)], WinColr(c), {QPalette::WindowText});
            if (a == 1) {
                dspAplCMain->setText(s);
                CtrlFore(dspAplCMain, WinColr(c), {QPalette::WindowText});
            }
        }
        PrvgGridFill();
    }
    // Outside the type test, so open result views are refreshed even when no prover type is set
    // and this window's own values are left alone.
    PrvgViewRfsh(bFmat);
}

void frmPrvg::SetpShow(bool bSetp, bool bAcpt)
{
    // Enables or disables the entries; nothing is hidden here. The curve point entry is left to
    // RqIpEnab because it also depends on box 14, and the Accept and Reject buttons follow
    // m_bAcptBtns.
    for (QWidget *p : std::initializer_list<QWidget *>{pnlMtr1, txtMtr1, spnMtr1, lblMtr1, ckbVCtl[0], ckbVCtl[1],
                                                       cmdEnab, pnlVErr, txtVErr, lblVErr})
        p->setEnabled(bSetp);
    for (QWidget *p : std::initializer_list<QWidget *>{pnlOprt, txtOprt, lblOprt, ckbVCtl[13], ckbVCtl[14], ckbVCtl[15]})
        p->setEnabled(bAcpt);
}

void frmPrvg::PrvgSetpDspl()
{
    // This test protects what the user is typing. An ordinary poll leaves Rlod false, and the
    // entries and m_setp stay as edited; only a change in the prove state, such as a run starting
    // or the prove being enabled, loads them afresh from the module.
    if (m_st.Rlod) {
        const PrvgRlodRec r = PrvgRlod(m_st, PrvgInst, PrvgData);
        m_setp = r.Setp;
        m_bSetpOn = r.SetpOn;
        m_bAcptOn = r.AcptOn;
        m_bAcptBtns = r.AcptBtns;
        SetpShow(m_bSetpOn, m_bAcptOn);
        txtMtr1->setText(m_setp.MetrBlnk ? QString() : QString::number(m_setp.Metr));
        ckbVCtl[0]->setChecked(m_setp.SetpBits & PrvgOptAutoAcpt);
        ckbVCtl[1]->setChecked(m_setp.SetpBits & PrvgOptAutoCtnu);
        txtOprt->setText(m_setp.Oprt);
        txtRqIp->setText(QString::number(m_setp.CrvePoin));
        ckbVCtl[13]->setChecked(m_setp.AcptBits & PrvgOptAllStrm);
        ckbVCtl[14]->setChecked(m_setp.AcptBits & PrvgOptShftCrve);
        ckbVCtl[15]->setChecked(m_setp.AcptBits & PrvgOptAplyFctr);
        cmdAcpt->setEnabled(m_bAcptBtns);
        cmdRjct->setEnabled(m_bAcptBtns);
        // Comes after box 14 and m_bAcptOn have their new values, since it reads both.
        RqIpEnab();
        m_st.Rlod = false;
    }
    // Refreshed at each displayed poll, outside the reload, because the module can report a setup
    // error without any change in the prove state.
    txtVErr->setText(m_bSetpOn ? PrvgErrText(PrvgInst.SetpErr) : QString());

    // The staging panel: only a line meter of this module type has a flow rate to show.
    const bool bRate = m_st.Enab && PrvgMetrOk(m_setp.Metr);
    pnlMRat->setVisible(bRate);
    pnlRunP->setVisible(m_st.Enab);
    // With no prove enabled the staging displays are hidden, so filling them would serve nothing.
    if (!m_st.Enab)
        return;
    if (bRate) {
        lblMRat->setText(PrvgRateLabl(m_setp.Metr));
        txtMRat->setText(m_st.RateText);
    }
    if (m_st.RunActv) {
        uint32_t c = 0;
        // The run in progress comes after the completed ones: with 2 done, this shows 3.
        dspRunP->setText(PrvgNmbrText(PrvgData.Stat.RunsDone + 1, 1, PrvgRunMax, &c));
        CtrlFore(dspRunP, WinColr(c), {QPalette::WindowText});
    }
    // The three lamp groups are repainted whatever the mode, as only the panel for the current
    // mode is visible. Each loop runs to the size of the lamp record's array, so the label arrays
    // must have at least as many elements.
    const PrvgLampRec l = PrvgLampMake(m_st.Mode, PrvgInst);
    for (size_t i = 0; i < l.Udir.size(); ++i)
        CtrlBack(shpUdir[i], WinColr(l.Udir[i] ? LampOn : LampOff), {QPalette::Window});
    for (size_t i = 0; i < l.Bdir.size(); ++i)
        CtrlBack(shpBdir[i], WinColr(l.Bdir[i] ? LampOn : LampOff), {QPalette::Window});
    for (size_t i = 0; i < l.Mmtr.size(); ++i)
        CtrlBack(shpMmtr[i], WinColr(l.Mmtr[i] ? LampOn : LampOff), {QPalette::Window});
    if (m_st.Mode == 2) {
        lblBdirSlGF->setText(l.Arrw[0]);
        lblBdirGtGt->setText(l.Arrw[1]);
        lblBdirSlGB->setText(l.Arrw[2]);
    }
}

// Works from PrvgData alone and does not wait for Rlod, so these buttons follow each displayed
// poll. Enable, Accept and Reject are handled in PrvgSetpDspl instead.
void frmPrvg::PrvgCmdEnab()
{
    const PrvgCmdRec c = PrvgCmdMake(PrvgData);
    cmdCtnu->setEnabled(c.Ctnu);
    cmdRunC->setEnabled(c.RunC);
    cmdPaus->setEnabled(c.Paus);
    cmdRept->setEnabled(c.Rept);
}

// ---- Grid -------------------------------------------------------------------------------------

void frmPrvg::PrvgColsSet(int n)
{
    // Makes column n the last one, so n = 3 gives 4 columns with the descriptions in column 0.
    // With n = 0 the grid shrinks to the descriptions and one hidden column, which drops the
    // columns of runs from an earlier prove.
    QHeaderView *h = grdVRdC->horizontalHeader();
    if (n != 0) {
        grdVRdC->setColumnCount(n + 1);
        return;
    }
    grdVRdC->setColumnCount(2);
    h->resizeSection(1, 0);
    grdVRdC->setColumnHidden(1, true);
}

void frmPrvg::PrvgRowsBild()
{
    // While this count is above 0, GridClck ignores clicks, because rows and kinds may not match
    // yet. It is a count and not a flag so that one build may run inside another.
    ++m_nBild;
    grdVRdC->clear();
    // The first entry stands for the heading row, which makes the grid row number the index into
    // this list.
    m_aRowKind.assign(1, 0);
    m_aKindRow.fill(0);
    const std::vector<PrvgRowRec> rows = PrvgData.Pcfg.Type != 0 || m_st.Exst ? PrvgRowsMake()
                                                                              : std::vector<PrvgRowRec>{};
    grdVRdC->setRowCount(int(rows.size()) + 1);
    PrvgColsSet(0);
    auto *pCrnr = new QTableWidgetItem(QStringLiteral("Description \\ Run"));
    pCrnr->setForeground(GridText);
    grdVRdC->setItem(0, 0, pCrnr);
    // The description column starts at 228 pixels and widens to the longest text plus a margin of
    // 16.
    int nWdth = 3420 / Twip;
    for (size_t i = 0; i < rows.size(); ++i) {
        const int r = int(i) + 1;
        auto *p = new QTableWidgetItem(rows[i].Text);
        p->setForeground(GridText);
        if (rows[i].Styl == 1) {
            QFont f = p->font();
            f.setBold(true);
            p->setFont(f);
        }
        grdVRdC->setItem(r, 0, p);
        m_aRowKind.push_back(rows[i].Kind);
        // The reverse map for KindRow takes only kinds above 0. The kind is used directly as an
        // index, so a new kind must stay within PrvgKindMax.
        if (rows[i].Kind > 0)
            m_aKindRow[size_t(rows[i].Kind)] = r;
        nWdth = std::max(nWdth, grdVRdC->fontMetrics().horizontalAdvance(rows[i].Text) + 16);
    }
    grdVRdC->horizontalHeader()->resizeSection(0, nWdth);
    // Made together with the rows and kept for AlrmShow, which hands it on to describe an alarm
    // word.
    m_bits = PrvgBitsMake();
    --m_nBild;
}

void frmPrvg::PrvgGridFill()
{
    ++m_nBild;
    PrvgColsSet(0);
    const int nDone = PrvgRunsDone(PrvgData);
    // Pass 0 is the prove as a whole and the later ones its runs: with 3 runs done, passes 0 to 3
    // fill columns 1 to 4.
    for (int r = 0; r <= nDone; ++r)
        PrvgColmFill(r);
    --m_nBild;
}

void frmPrvg::PrvgColmFill(int r)
{
    const int c = r + 1;
    // Cuts or extends the grid to end at this column, so the columns must be filled from left to
    // right; filling a lower one later would remove those to its right.
    PrvgColsSet(c);
    grdVRdC->setColumnHidden(c, false);
    // Reuses the cell's item when there is one, as in column 1 after a reset; a new item passes
    // into the table's ownership with setItem.
    const auto Item = [this, c](int nRow) {
        QTableWidgetItem *p = grdVRdC->item(nRow, c);
        if (!p) {
            p = new QTableWidgetItem;
            grdVRdC->setItem(nRow, c, p);
        }
        return p;
    };
    QTableWidgetItem *pHead = Item(0);
    pHead->setText(r == 0 ? QStringLiteral("Prove") : QStringLiteral("Run %1").arg(r));
    pHead->setTextAlignment(Qt::AlignCenter);
    pHead->setForeground(GridText);
    for (int nRow = 1; nRow < int(m_aRowKind.size()); ++nRow) {
        QTableWidgetItem *p = Item(nRow);
        p->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        const int k = m_aRowKind[size_t(nRow)];
        // Kind 0 marks a row without values, such as a heading, and gets an empty cell in place of
        // a lookup.
        const PrvgCellRec cell = k == 0 ? PrvgCellRec{} : PrvgCellMake(k, r);
        p->setText(cell.Text);
        p->setForeground(cell.Colr == PrvgCellColr::Alarm ? CellBad
                         : cell.Colr == PrvgCellColr::Value ? CellGood
                                                            : CellGrey);
        p->setBackground(cell.Colr == PrvgCellColr::Grey ? CellGrey : GridBack);
    }
    // As wide as its widest value (an alarm word), never narrower than the form's column.
    GridColmFit(grdVRdC, c, 960 / Twip);
}

// Opens the detail of an alarm cell. Clicks during a build, on the heading row, on the
// descriptions or beyond the last filled column are ignored; with 2 runs done the valid columns
// are 1 to 3.
void frmPrvg::GridClck(int nRow, int nCol)
{
    if (m_nBild > 0 || nRow < 1 || nRow >= int(m_aRowKind.size()))
        return;
    if (nCol < 1 || nCol > PrvgRunsDone(PrvgData) + 1)
        return;
    // Column 1 holds the whole prove, which is Run[0]; a click in column 3 therefore reads Run[2],
    // the second run.
    const PrvgRunRec &run = PrvgData.Run[size_t(nCol - 1)];
    switch (m_aRowKind[size_t(nRow)]) {
    case PrvgAlrmPinp: PrvgPinpAlrm(run.PinpAlrm); break;
    case PrvgAlrmRdng: PrvgRdngAlrm(run.RdngAlrm); break;
    case PrvgAlrmCalc: PrvgCalcAlrm(run.CalcAlrm); break;
    default: break;
    }
}

void frmPrvg::PrvgPinpAlrm(uint32_t nValu) { AlrmShow(PrvgAlrmPinp, nValu); }
void frmPrvg::PrvgRdngAlrm(uint32_t nValu) { AlrmShow(PrvgAlrmRdng, nValu); }
void frmPrvg::PrvgCalcAlrm(uint32_t nValu) { AlrmShow(PrvgAlrmCalc, nValu); }

void frmPrvg::AlrmShow(int nKind, uint32_t nValu)
{
    // Each alarm kind has its own pointer, so a second click on an open kind does nothing, while
    // windows of different kinds can be open together. It is a reference to a member, so it may be
    // used only while the form exists.
    QPointer<frmBmap> &ref = nKind == PrvgAlrmPinp ? loBmapValm : nKind == PrvgAlrmRdng ? loBmapVAlR : loBmapVAlC;
    if (ref)
        return;
    BmapDefn d;
    PrvgAlrmDefn(d, nKind, nValu, m_bits);
    d.Ownr = this;
    QWidget *top = window();
    ref = new frmBmap(top == this ? nullptr : top);
    QPointer<frmBmap> ed = ref;
    QPointer<frmPrvg> self(this);
    // A local event loop makes this call wait until the alarm window is unloaded.
    QEventLoop loop;
    connect(ed, &frmBmap::Unloaded, &loop, &QEventLoop::quit);
    // With the form as context, Qt drops this connection when the form is destroyed, so the
    // captured reference is not used after that.
    connect(ed, &frmBmap::Unloaded, this, [&ref] { ref = nullptr; });
    bool bGone = false;
    // Covers a window that unloads while ShowDefn is still running: a quit sent before exec has no
    // effect, so without this flag the loop would start and wait for a signal that has already
    // passed.
    connect(ed, &frmBmap::Unloaded, ed, [&bGone] { bGone = true; });
    ed->ShowDefn(d);
    // Polling by timer goes on meanwhile, through the events this wait lets run.
    if (!bGone)
        loop.exec();
    // The form may have been destroyed during the wait, and ref with it.
    if (self)
        ref = nullptr;
}

// ---- Registration -----------------------------------------------------------------------------

void PrvgFormReg()
{
    // Must run before the proving window is opened by name; it registers the result views as well,
    // so the Report button can make them on demand.
    FormMakerSet(FormName::frmPrvg, [] { return new frmPrvg; });
    PrvgViewReg();
}
