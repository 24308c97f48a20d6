#include "frmPrvg.h"

#include "ApplGlob.h"
#include "CmndGard.h"
#include "CommCnct.h"
#include "CtrlFit.h"
#include "EntryUtil.h"
#include "FormName.h"
#include "FormUtil.h"
#include "LinkState.h"
#include "MdlType.h"
#include "MsgBox.h"
#include "NumText.h"
#include "PrvgPoll.h"
#include "PrvgRead.h"
#include "PrvgView.h"
#include "frmBmap.h"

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
constexpr int Twip = 15;
constexpr int OprtLen = 32;
constexpr int16_t CrveMax = 5;

const QColor GridBack(0, 0, 0);
const QColor GridText(0, 255, 0);
const QColor CellGood(0, 192, 0);
const QColor CellBad(255, 0, 0);
const QColor CellGrey(128, 128, 128);

QString Indx(const char *sName, int i) { return QStringLiteral("%1(%2)").arg(QLatin1String(sName)).arg(i); }

void BackSet(QWidget *p, uint32_t nBgr)
{
    QPalette pal = p->palette();
    pal.setColor(QPalette::Window, WinColr(nBgr));
    p->setPalette(pal);
    p->setAutoFillBackground(true);
}

void ForeSet(QWidget *p, uint32_t nBgr)
{
    QPalette pal = p->palette();
    pal.setColor(QPalette::WindowText, WinColr(nBgr));
    p->setPalette(pal);
}

} // namespace

frmPrvg::frmPrvg(QWidget *pParent) : QWidget(pParent)
{
    setObjectName(QStringLiteral("frmPrvg"));
    setWindowTitle(QStringLiteral("Meter Proving"));

    const auto Edit = [this](const QString &sName) {
        auto *p = new QLineEdit(this);
        p->setObjectName(sName);
        return p;
    };
    const auto Labl = [this](const QString &sName, const QString &sText = QString()) {
        auto *p = new QLabel(sText, this);
        p->setObjectName(sName);
        p->setTextFormat(Qt::PlainText);
        return p;
    };
    const auto Btn = [this](const char *sName, const char *sText) {
        auto *p = new QPushButton(QLatin1String(sText), this);
        p->setObjectName(QLatin1String(sName));
        return p;
    };
    const auto Pnl = [this](const char *sName) {
        auto *p = new QWidget(this);
        p->setObjectName(QLatin1String(sName));
        return p;
    };
    const auto Frame = [this](const char *sName, const char *sText) {
        auto *p = new QGroupBox(QLatin1String(sText), this);
        p->setObjectName(QLatin1String(sName));
        return p;
    };
    const auto Spin = [this](const char *sName) {
        auto *p = new QScrollBar(Qt::Vertical, this);
        p->setObjectName(QLatin1String(sName));
        p->setRange(-1, 1);
        p->setValue(0);
        p->setFixedHeight(fontMetrics().height() + 8);
        return p;
    };
    const auto Dspl = [&](const char *sName) {
        QLabel *p = Labl(QLatin1String(sName));
        p->setFrameShape(QFrame::Panel);
        p->setFrameShadow(QFrame::Sunken);
        p->setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("0000")) + 8);
        return p;
    };
    const auto Lamp = [&](const QString &sName, const char *sText) {
        QLabel *p = Labl(sName, QLatin1String(sText));
        p->setAlignment(Qt::AlignCenter);
        p->setFrameShape(QFrame::Box);
        p->setMargin(2);
        BackSet(p, LampOff);
        return p;
    };

    // Setup and acceptance.
    pnlEnAc = Frame("pnlEnAc", " Setup and Acceptance ");
    pnlEnab = Pnl("pnlEnab");
    pnlMtr1 = Pnl("pnlMtr1");
    txtMtr1 = Edit(QStringLiteral("txtMtr1"));
    spnMtr1 = Spin("spnMtr1");
    lblMtr1 = Labl(QStringLiteral("lblMtr1"), QStringLiteral("Meter number"));
    ckbVCtl[0] = new QCheckBox(QStringLiteral("Accept prove automatically"), this);
    ckbVCtl[1] = new QCheckBox(QStringLiteral("Continue next run automatically"), this);
    cmdEnab = Btn("cmdEnab", "&Enable Prove");
    pnlVErr = Pnl("pnlVErr");
    txtVErr = Edit(QStringLiteral("txtVErr"));
    lblVErr = Labl(QStringLiteral("lblVErr"), QStringLiteral("Error"));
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
    pnlAcpt = Pnl("pnlAcpt");
    pnlOprt = Pnl("pnlOprt");
    txtOprt = Edit(QStringLiteral("txtOprt"));
    lblOprt = Labl(QStringLiteral("lblOprt"), QStringLiteral("Operator"));
    ckbVCtl[15] = new QCheckBox(QStringLiteral("Apply new factor"), this);
    pnlRqIp = Pnl("pnlRqIp");
    txtRqIp = Edit(QStringLiteral("txtRqIp"));
    spnRqIp = Spin("spnRqIp");
    lblRqIp = Labl(QStringLiteral("lblRqIp"), QStringLiteral("and rate, to point"));
    lblRqIp2 = Labl(QStringLiteral("lblRqIp2"), QStringLiteral("(0 nearest)"));
    ckbVCtl[14] = new QCheckBox(QStringLiteral("Shift entire curve"), this);
    ckbVCtl[13] = new QCheckBox(QStringLiteral("Apply to all streams"), this);
    cmdAcpt = Btn("cmdAcpt", "&Accept Prove");
    cmdRjct = Btn("cmdRjct", "Re&ject Prove");
    for (int b : {0, 1, 13, 14, 15})
        ckbVCtl[size_t(b)]->setObjectName(Indx("ckbVCtl", b));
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
    const int nDgts = fontMetrics().horizontalAdvance(QStringLiteral("00000")) + 12;
    txtMtr1->setFixedWidth(nDgts);
    txtRqIp->setFixedWidth(nDgts);

    // Operation.
    auto *pnlOprn = Frame("pnlOprn", " Operation ");
    cmdCtnu = Btn("cmdCtnu", "Co&ntinue Prove");
    cmdPaus = Btn("cmdPaus", "&Pause Prove");
    cmdRunC = Btn("cmdRunC", "&Cancel Run");
    cmdRept = Btn("cmdRept", "&Report");
    {
        auto *l = new QVBoxLayout(pnlOprn);
        for (QPushButton *p : {cmdCtnu, cmdPaus, cmdRunC, cmdRept})
            l->addWidget(p);
        l->addStretch();
    }

    // Staging.
    auto *pnlStag = Frame("pnlStag", " Staging ");
    pnlMRat = Pnl("pnlMRat");
    txtMRat = Edit(QStringLiteral("txtMRat"));
    lblMRat = Labl(QStringLiteral("lblMRat"));
    pnlRunP = Pnl("pnlRunP");
    dspRunP = Dspl("dspRunP");
    {
        auto *m = new QVBoxLayout(pnlMRat);
        m->setContentsMargins(0, 0, 0, 0);
        m->addWidget(lblMRat);
        m->addWidget(txtMRat);
        auto *r = new QHBoxLayout(pnlRunP);
        r->setContentsMargins(0, 0, 0, 0);
        r->addWidget(Labl(QStringLiteral("lblRunP"), QStringLiteral("Run")));
        r->addWidget(dspRunP);
        r->addStretch();
    }
    pnlUdir = Pnl("pnlUdir");
    {
        const char *const aText[] = {"Ready", "Sealed", "Gate 1", "Gate 2"};
        auto *l = new QHBoxLayout(pnlUdir);
        l->setContentsMargins(0, 0, 0, 0);
        for (int i = 0; i < 4; ++i)
            l->addWidget(shpUdir[size_t(i)] = Lamp(Indx("shpUdir", i), aText[i]));
    }
    pnlBdir = Pnl("pnlBdir");
    lblBdirSlGF = Labl(QStringLiteral("lblBdirSlGF"), QStringLiteral(" "));
    lblBdirGtGt = Labl(QStringLiteral("lblBdirGtGt"), QStringLiteral(" "));
    lblBdirSlGB = Labl(QStringLiteral("lblBdirSlGB"), QStringLiteral(" "));
    {
        const char *const aText[] = {"Ready", "Sealed", "Gate A", "Gate B", "Sealed", "Ready"};
        for (int i = 0; i < 6; ++i)
            shpBdir[size_t(i)] = Lamp(Indx("shpBdir", i), aText[i]);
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
    pnlMmtr = Pnl("pnlMmtr");
    {
        const char *const aText[] = {"Ready", "Running", "Complete"};
        auto *l = new QHBoxLayout(pnlMmtr);
        l->setContentsMargins(0, 0, 0, 0);
        for (int i = 0; i < 3; ++i)
            l->addWidget(shpMmtr[size_t(i)] = Lamp(Indx("shpMmtr", i), aText[i]));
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

    // Polling.
    auto *pnlPoll = Frame("pnlPoll", " Polling ");
    cmdPoll = Btn("cmdPoll", "&Read");
    optPoll[0] = new QRadioButton(QStringLiteral("&Manual"), this);
    optPoll[0]->setObjectName(Indx("optPoll", 0));
    optPoll[1] = new QRadioButton(QStringLiteral("&Auto"), this);
    optPoll[1]->setObjectName(Indx("optPoll", 1));
    txtPoll = Edit(QStringLiteral("txtPoll"));
    txtPoll->setFixedWidth(fontMetrics().horizontalAdvance(QStringLiteral("00.0000")) + 12);
    {
        auto *l = new QGridLayout(pnlPoll);
        l->addWidget(cmdPoll, 0, 0);
        l->addWidget(optPoll[0], 0, 1);
        l->addWidget(optPoll[1], 0, 2);
        l->addWidget(Labl(QStringLiteral("lblPoll"), QStringLiteral("Update time (sec)")), 1, 0, 1, 2);
        l->addWidget(txtPoll, 1, 2);
    }

    // Results.
    auto *pnlRslt = Frame("pnlRslt", " Results ");
    cmdCnct = Btn("cmdCnct", "Connect");
    lblVRslNone = Labl(QStringLiteral("lblVRslNone"), QStringLiteral("Never Proved"));
    pnlVRsl = Pnl("pnlVRsl");
    dspMMt1 = Dspl("dspMMt1");
    dspMSm1 = Dspl("dspMSm1");
    pnlVSm1 = Pnl("pnlVSm1");
    dspVSm1 = Dspl("dspVSm1");
    dspRCpl = Dspl("dspRCpl");
    dspRSlc = Dspl("dspRSlc");
    dspRAtm = Dspl("dspRAtm");
    const int nTs = fontMetrics().horizontalAdvance(QStringLiteral("0000-00-00.00:00")) + 12;
    dspTsBg = Dspl("dspTsBg");
    dspTsUp = Dspl("dspTsUp");
    dspTsAc = Dspl("dspTsAc");
    for (QLabel *p : {dspTsBg, dspTsUp, dspTsAc})
        p->setMinimumWidth(nTs);
    dspActv = Dspl("dspActv");
    dspActv->setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("Enabled, Run in progress")) + 12);
    lblAplCMain = Labl(QStringLiteral("lblAplCMain"), QStringLiteral("Factor application by stream ..."));
    dspAplCMain = Dspl("dspAplCMain");
    const int nApl = fontMetrics().horizontalAdvance(QStringLiteral("4: Event log full")) + 12;
    dspAplCMain->setMinimumWidth(nApl);
    pnlAplCStrm = Pnl("pnlAplCStrm");
    {
        auto *l = new QHBoxLayout(pnlAplCStrm);
        l->setContentsMargins(0, 0, 0, 0);
        for (int i = 1; i <= 4; ++i) {
            dspAplCStrm[size_t(i)] = Dspl(Indx("dspAplCStrm", i).toLatin1().constData());
            dspAplCStrm[size_t(i)]->setMinimumWidth(nApl);
            l->addWidget(dspAplCStrm[size_t(i)]);
        }
        l->addStretch();
    }
    {
        auto *v = new QHBoxLayout(pnlVSm1);
        v->setContentsMargins(0, 0, 0, 0);
        v->addWidget(Labl(QStringLiteral("lblVSm1"), QStringLiteral("MMstrm")));
        v->addWidget(dspVSm1);
    }
    grdVRdC = new QTableWidget(this);
    grdVRdC->setObjectName(QStringLiteral("grdVRdC"));
    {
        auto *l = new QGridLayout(pnlVRsl);
        l->setContentsMargins(0, 0, 0, 0);
        auto *top = new QHBoxLayout;
        top->addWidget(Labl(QStringLiteral("lblMMt1"), QStringLiteral("Meter")));
        top->addWidget(dspMMt1);
        top->addWidget(Labl(QStringLiteral("lblMSm1"), QStringLiteral("Stream")));
        top->addWidget(dspMSm1);
        top->addWidget(pnlVSm1);
        top->addWidget(Labl(QStringLiteral("lblRuns"), QStringLiteral("Runs:")));
        top->addWidget(dspRCpl);
        top->addWidget(Labl(QStringLiteral("lblRCpl"), QStringLiteral("completed")));
        top->addWidget(dspRSlc);
        top->addWidget(Labl(QStringLiteral("lblRSlc"), QStringLiteral("selected")));
        top->addWidget(dspRAtm);
        top->addWidget(Labl(QStringLiteral("lblRAtm"), QStringLiteral("attempted")));
        top->addStretch();
        auto *ts = new QHBoxLayout;
        ts->addWidget(Labl(QStringLiteral("lblTsBg"), QStringLiteral("Begun")));
        ts->addWidget(dspTsBg);
        ts->addWidget(Labl(QStringLiteral("lblTsUp"), QStringLiteral("Updated")));
        ts->addWidget(dspTsUp);
        ts->addWidget(Labl(QStringLiteral("lblTsAc"), QStringLiteral("Accepted")));
        ts->addWidget(dspTsAc);
        ts->addStretch();
        auto *st = new QHBoxLayout;
        st->addWidget(Labl(QStringLiteral("lblActv"), QStringLiteral("Prove")));
        st->addWidget(dspActv);
        st->addWidget(lblAplCMain);
        st->addWidget(dspAplCMain);
        st->addStretch();
        l->addLayout(top, 0, 0);
        l->addLayout(ts, 1, 0);
        l->addLayout(st, 2, 0);
        l->addWidget(pnlAplCStrm, 3, 0);
        l->addWidget(grdVRdC, 4, 0);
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

    // Poll status, close and notes.
    auto *pnlMbus = Frame("pnlMbus", " Poll ");
    lblMbusStat = Labl(QStringLiteral("lblMbusStat"));
    lblMbusStat->setWordWrap(true);
    lblMbusTime = Labl(QStringLiteral("lblMbusTime"));
    lblMbusTime->setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("000000")));
    {
        auto *l = new QHBoxLayout(pnlMbus);
        l->addWidget(lblMbusStat, 1);
        l->addWidget(lblMbusTime);
    }
    cmdClos = Btn("cmdClos", "&Close");
    lblNote = Labl(QStringLiteral("lblNote"));
    lblNote->setWordWrap(true);
    lblNote->setMinimumHeight(3 * fontMetrics().height() + 6);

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
}

frmPrvg::~frmPrvg() = default;

int frmPrvg::KindRow(int nKind) const
{
    return nKind >= 1 && nKind <= PrvgKindMax ? m_aKindRow[size_t(nKind)] : 0;
}

// ---- Load -------------------------------------------------------------------------------------

void frmPrvg::FormLoad()
{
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

    // The grid.
    grdVRdC->horizontalHeader()->hide();
    grdVRdC->verticalHeader()->hide();
    grdVRdC->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdVRdC->setSelectionMode(QAbstractItemView::SingleSelection);
    grdVRdC->setFocusPolicy(Qt::StrongFocus);
    {
        QPalette pal = grdVRdC->palette();
        pal.setColor(QPalette::Base, GridBack);
        pal.setColor(QPalette::Text, GridText);
        pal.setColor(QPalette::Highlight, GridBack);
        pal.setColor(QPalette::HighlightedText, GridText);
        grdVRdC->setPalette(pal);
    }
    grdVRdC->installEventFilter(this);
    connect(grdVRdC, &QTableWidget::cellClicked, this, [this](int r, int c) { GridClck(r, c); });
    PrvgRowsBild();

    // The update time.
    m_fUpdt = 4.0f;
    txtPoll->setText(QStringLiteral("4"));
    tmrPoll->setInterval(4000);
    optPoll[0]->setChecked(true);

    // Entries.
    const auto Refuse = [](QLineEdit *pBox, const QString &sText) {
        MsgBox(sText, vbOKOnly);
        FocusBack(pBox);
    };
    const auto MetrText = [this] { return m_setp.MetrBlnk ? QString() : QString::number(m_setp.Metr); };
    FieldBind(txtMtr1, {{}, [this, MetrText] {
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
        tmrPoll->setInterval(std::max(1, int(std::lround(double(m_fUpdt) * 1000.0))));
        txtPoll->setText(SnglText(m_fUpdt, Appl.DcmlSymb));
    }, [this] { return SnglText(m_fUpdt, Appl.DcmlSymb); }});
    for (QLineEdit *p : {txtMtr1, txtRqIp})
        p->installEventFilter(this);

    // Notes on focus.
    const QString sMtrs = QString::number(std::min<int>(MdlTCurr.Mtrs, MetrMax));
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

    // Buttons and options.
    connect(optPoll[0], &QRadioButton::toggled, this, [this](bool b) { if (b) PollOptClck(false); });
    connect(optPoll[1], &QRadioButton::toggled, this, [this](bool b) { if (b) PollOptClck(true); });
    connect(tmrPoll, &QTimer::timeout, this, [this] { PollTick(); });
    connect(cmdPoll, &QPushButton::clicked, this, [this] {
        if (!FocusTest(cmdPoll))
            PrvgPoll(true);
    });
    connect(cmdCnct, &QPushButton::clicked, this, [this] {
        if (!FocusTest(cmdCnct) && !MbusBusy(this))
            PrvgPoll(true);
    });
    connect(cmdEnab, &QPushButton::clicked, this, [this] { CmndClck(PrvgCmndEnab, true); });
    connect(cmdAcpt, &QPushButton::clicked, this, [this] { CmndClck(PrvgCmndAcpt, true); });
    connect(cmdRjct, &QPushButton::clicked, this, [this] { CmndClck(PrvgCmndRjct, false); });
    connect(cmdCtnu, &QPushButton::clicked, this, [this] { CmndClck(PrvgCmndCtnu, false); });
    connect(cmdRunC, &QPushButton::clicked, this, [this] { CmndClck(PrvgCmndRunC, false); });
    connect(cmdPaus, &QPushButton::clicked, this, [this] { CmndClck(PrvgCmndPaus, false); });
    connect(cmdRept, &QPushButton::clicked, this, [] { PrvgViewOpen(PrvgViewRept); });
    connect(cmdClos, &QPushButton::clicked, this, [this] { close(); });
    for (int b : {0, 1, 13, 14, 15})
        connect(ckbVCtl[size_t(b)], &QCheckBox::clicked, this, [this, b](bool bOn) { OptnClck(b, bOn); });
    connect(spnMtr1, &QScrollBar::actionTriggered, this, [this](int a) {
        if (a == QAbstractSlider::SliderSingleStepSub)
            MetrStep(+1);
        else if (a == QAbstractSlider::SliderSingleStepAdd)
            MetrStep(-1);
        QTimer::singleShot(0, spnMtr1, [p = spnMtr1] { p->setValue(0); });
    });
    connect(spnRqIp, &QScrollBar::actionTriggered, this, [this](int a) {
        if (a == QAbstractSlider::SliderSingleStepSub)
            CrveStep(+1);
        else if (a == QAbstractSlider::SliderSingleStepAdd)
            CrveStep(-1);
        QTimer::singleShot(0, spnRqIp, [p = spnRqIp] { p->setValue(0); });
    });

    // The prove state.
    m_st = PrvgStteRec{};
    m_st.Rlod = true;
    m_st.Shwn = PortLocl.CnctLvl > CnctLvlIdnt;
    if (m_st.Shwn)
        PrvgPoll(false);
    PrvgStatDspl(true);
    PrvgSetpDspl();
    PrvgCmdEnab();
}

bool frmPrvg::event(QEvent *e)
{
    PrvgActvWatch(this, e, [this] { FormActv(); });
    return QWidget::event(e);
}

void frmPrvg::FormActv()
{
    if (!m_bClsd)
        MbusCnfg(this);
}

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
    QPointer<frmPrvg> self(this);
    bool bFmat = false;
    const PrvgPollRslt r = PrvgPollRun(this, m_st, m_setp.Metr, &bFmat);
    if (!self)
        return r != PrvgPollRslt::Fail;
    if (r == PrvgPollRslt::Fail) {
        optPoll[0]->setChecked(true);
        return false;
    }
    if (r == PrvgPollRslt::Done && bDspl) {
        PrvgStatDspl(bFmat);
        PrvgSetpDspl();
        PrvgCmdEnab();
    }
    return true;
}

void frmPrvg::PollOptClck(bool bAuto)
{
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
    while (MbusBusy(this)) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        if (!self || m_bClsd) {
            if (self)
                m_bTick = false;
            return;
        }
    }
    if (m_bAuto)
        PrvgPoll(true);
    if (self)
        m_bTick = false;
}

bool frmPrvg::PrvgInstPut(int16_t nBit, bool bSetp)
{
    CmndGard cmnd(this);
    return ::PrvgInstPut(this, m_st, m_setp, nBit, bSetp);
}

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
    uint32_t &n = nBit < 2 ? m_setp.SetpBits : m_setp.AcptBits;
    if (bOn)
        n |= uint32_t(1) << nBit;
    else
        n &= ~(uint32_t(1) << nBit);
    RqIpEnab();
}

void frmPrvg::RqIpEnab()
{
    const bool bOn = m_bAcptOn && !ckbVCtl[14]->isChecked();
    for (QWidget *p : std::initializer_list<QWidget *>{pnlRqIp, txtRqIp, spnRqIp, lblRqIp, lblRqIp2})
        p->setEnabled(bOn);
}

void frmPrvg::MetrStep(int nStep)
{
    if (FocusValidate(txtMtr1, cmdClos))
        return;
    const int nMax = std::min<int>(MdlTCurr.Mtrs, MetrMax);
    const int n = std::clamp(int(m_setp.Metr) + nStep, 0, nMax);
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
            if (k == Qt::Key_Space || k == Qt::Key_Return || k == Qt::Key_Enter)
                GridClck(grdVRdC->currentRow(), grdVRdC->currentColumn());
            // Every key is the grid's own: none moves or edits it.
            return true;
        }
    }
    if (e->type() == QEvent::FocusIn) {
        const QVariant v = o->property("PrvgNote");
        if (v.isValid())
            lblNote->setText(v.toString());
    }
    if (e->type() == QEvent::KeyPress && (o == txtMtr1 || o == txtRqIp)) {
        auto *k = static_cast<QKeyEvent *>(e);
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
    if (m_st.Shwn) {
        cmdCnct->hide();
        if (m_st.Exst) {
            lblVRslNone->hide();
            pnlVRsl->show();
            pnlVSm1->setVisible(m_st.Mode == 4);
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
            uint32_t c = 0;
            p->setText(PrvgNmbrText(n, nLow, nHigh, &c));
            ForeSet(p, c);
        };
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
        for (int a = std::clamp<int>(MdlTCurr.Strs, 1, 4); a >= 1; --a) {
            uint32_t c = 0;
            const QString s = PrvgAplCText(d.Acpt.FctrAppl[size_t(a - 1)], &c);
            dspAplCStrm[size_t(a)]->setText(QString::number(a) + QStringLiteral(": ") + s);
            ForeSet(dspAplCStrm[size_t(a)], c);
            if (a == 1) {
                dspAplCMain->setText(s);
                ForeSet(dspAplCMain, c);
            }
        }
        PrvgGridFill();
    }
    PrvgViewRfsh(bFmat);
}

void frmPrvg::SetpShow(bool bSetp, bool bAcpt)
{
    for (QWidget *p : std::initializer_list<QWidget *>{pnlMtr1, txtMtr1, spnMtr1, lblMtr1, ckbVCtl[0], ckbVCtl[1],
                                                       cmdEnab, pnlVErr, txtVErr, lblVErr})
        p->setEnabled(bSetp);
    for (QWidget *p : std::initializer_list<QWidget *>{pnlOprt, txtOprt, lblOprt, ckbVCtl[13], ckbVCtl[14], ckbVCtl[15]})
        p->setEnabled(bAcpt);
}

void frmPrvg::PrvgSetpDspl()
{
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
        RqIpEnab();
        m_st.Rlod = false;
    }
    txtVErr->setText(m_bSetpOn ? PrvgErrText(PrvgInst.SetpErr) : QString());

    // The staging panel: only a line meter of this module type has a flow rate to show.
    const bool bRate = m_st.Enab && PrvgMetrOk(m_setp.Metr);
    pnlMRat->setVisible(bRate);
    pnlRunP->setVisible(m_st.Enab);
    if (!m_st.Enab)
        return;
    if (bRate) {
        lblMRat->setText(PrvgRateLabl(m_setp.Metr));
        txtMRat->setText(m_st.RateText);
    }
    if (m_st.RunActv) {
        uint32_t c = 0;
        dspRunP->setText(PrvgNmbrText(PrvgData.Stat.RunsDone + 1, 1, PrvgRunMax, &c));
        ForeSet(dspRunP, c);
    }
    const PrvgLampRec l = PrvgLampMake(m_st.Mode, PrvgInst);
    for (size_t i = 0; i < l.Udir.size(); ++i)
        BackSet(shpUdir[i], l.Udir[i] ? LampOn : LampOff);
    for (size_t i = 0; i < l.Bdir.size(); ++i)
        BackSet(shpBdir[i], l.Bdir[i] ? LampOn : LampOff);
    for (size_t i = 0; i < l.Mmtr.size(); ++i)
        BackSet(shpMmtr[i], l.Mmtr[i] ? LampOn : LampOff);
    if (m_st.Mode == 2) {
        lblBdirSlGF->setText(l.Arrw[0]);
        lblBdirGtGt->setText(l.Arrw[1]);
        lblBdirSlGB->setText(l.Arrw[2]);
    }
}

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
    ++m_nBild;
    grdVRdC->clear();
    m_aRowKind.assign(1, 0);
    m_aKindRow.fill(0);
    const std::vector<PrvgRowRec> rows = PrvgData.Pcfg.Type != 0 || m_st.Exst ? PrvgRowsMake()
                                                                              : std::vector<PrvgRowRec>{};
    grdVRdC->setRowCount(int(rows.size()) + 1);
    PrvgColsSet(0);
    auto *pCrnr = new QTableWidgetItem(QStringLiteral("Description \\ Run"));
    pCrnr->setForeground(GridText);
    grdVRdC->setItem(0, 0, pCrnr);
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
        if (rows[i].Kind > 0)
            m_aKindRow[size_t(rows[i].Kind)] = r;
        nWdth = std::max(nWdth, grdVRdC->fontMetrics().horizontalAdvance(rows[i].Text) + 16);
    }
    grdVRdC->horizontalHeader()->resizeSection(0, nWdth);
    m_bits = PrvgBitsMake();
    --m_nBild;
}

void frmPrvg::PrvgGridFill()
{
    ++m_nBild;
    PrvgColsSet(0);
    const int nDone = PrvgRunsDone(PrvgData);
    for (int r = 0; r <= nDone; ++r)
        PrvgColmFill(r);
    --m_nBild;
}

void frmPrvg::PrvgColmFill(int r)
{
    const int c = r + 1;
    PrvgColsSet(c);
    grdVRdC->setColumnHidden(c, false);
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

void frmPrvg::GridClck(int nRow, int nCol)
{
    if (m_nBild > 0 || nRow < 1 || nRow >= int(m_aRowKind.size()))
        return;
    if (nCol < 1 || nCol > PrvgRunsDone(PrvgData) + 1)
        return;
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
    QEventLoop loop;
    connect(ed, &frmBmap::Unloaded, &loop, &QEventLoop::quit);
    connect(ed, &frmBmap::Unloaded, this, [&ref] { ref = nullptr; });
    bool bGone = false;
    connect(ed, &frmBmap::Unloaded, ed, [&bGone] { bGone = true; });
    ed->ShowDefn(d);
    // Polling by timer goes on meanwhile, through the events this wait lets run.
    if (!bGone)
        loop.exec();
    if (self)
        ref = nullptr;
}

// ---- Registration -----------------------------------------------------------------------------

void PrvgFormReg()
{
    FormMakerSet(FormName::frmPrvg, [] { return new frmPrvg; });
    PrvgViewReg();
}
