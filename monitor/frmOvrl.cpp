/*
 * Shows the meters of the module type in columns, two at a time, and reads a chosen set of them in
 * each poll. The constructor builds 16 columns from OvrlRowTabl, binds the handlers and loads;
 * after that columns are shown or hidden and never rebuilt. OvrlPoll reads the meters whose bit is
 * set in m_nMask, builds the report and then redraws. OvrlShow calls Layo for meters whose
 * PollFlag changed and writes just the texts that differ. The left column, m_nLeft, belongs to
 * this window and is separate from the program's current meter.
 */
#include "monitor/frmOvrl.h"

#include "editors/frmLogf.h"
#include "forms/CmndGard.h"
#include "forms/CtrlKit.h"
#include "forms/EntryUtil.h"
#include "forms/FormName.h"
#include "forms/FormUtil.h"
#include "link/CommCnct.h"
#include "link/MbusUtil.h"
#include "link/MetrSync.h"
#include "model/ApplGlob.h"
#include "model/LinkState.h"
#include "model/MdlType.h"
#include "model/MsysInfo.h"
#include "model/UnitUtil.h"
#include "monitor/MonrRpt.h"
#include "monitor/MonrUtil.h"
#include "monitor/OvrlRow.h"
#include "platform/MsgBox.h"
#include "platform/PrntSink.h"
#include "projfile/PrntCnfg.h"
#include "projfile/PrntPage.h"

#include <QCloseEvent>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

namespace {
constexpr int Tw = 15;
// 2550 / 15 gives 170 pixels, the least width of a meter column.
constexpr int ColmW = 2550 / Tw;
// Captions and meter rows share this height, which keeps them level across the columns.
constexpr int RowH = 24;

// The box is 22 pixels high, two less than its row, so that it fits inside the row's frame.
QLineEdit *Box(QWidget *pPrnt, const QString &sName)
{
    auto *p = CtrlMake<QLineEdit>(pPrnt, sName);
    p->setFixedHeight(RowH - 2);
    return p;
}

} // namespace

void OvrlFormReg()
{
    FormMakerSet(FormName::frmOvrl, [] { return new frmOvrl; });
}

frmOvrl::frmOvrl(QWidget *pParent) : QWidget(pParent)
{
    FormActvBind(this, [this] { FormActv(); });
    setObjectName(FormName::frmOvrl);
    setWindowTitle(QStringLiteral("Overall Monitor"));
    m_lock.emplace();
    MetrPnlMake();
    m_poll = new MonrPoll(this, QStringLiteral("meters are"));
    m_poll->fnPoll = [this] { OvrlPoll(); };
    // Choosing Auto selects all meters again, including those that earlier rounds dropped. With 4
    // meters the mask is (1 << 4) - 1 = 15, one bit for each of meters 1 to 4.
    m_poll->fnAutoSlct = [this] { m_nMask = (1u << MdlTCurr.Mtrs) - 1; };
    auto *names = NamePnlMake();
    auto *cols = ColsMake();
    auto *pnlMbus = MbusPnlMake();
    // Fills in the button members, so it comes before the bottom row and HndlBind use them.
    lblNote = MonrFootMake(this, cmdLogf, cmdPrnt, cmdClos);

    auto *top = new QHBoxLayout;
    top->addWidget(pnlMetr);
    top->addWidget(m_poll->pnlPoll);
    top->addLayout(names);
    top->addStretch(1);
    auto *bot = new QHBoxLayout;
    bot->addWidget(pnlMbus, 1);
    bot->addWidget(cmdLogf);
    bot->addWidget(cmdPrnt);
    bot->addWidget(cmdClos);
    auto *all = new QVBoxLayout(this);
    all->addLayout(top);
    all->addLayout(cols);
    all->addLayout(bot);
    all->addWidget(lblNote);
    HndlBind();
    OvrlLoad();
}

// Meter selector.
void frmOvrl::MetrPnlMake()
{
    pnlMetr = CtrlMake<QGroupBox>(this, QStringLiteral("pnlMetr"), QStringLiteral("Select Meter"));
    txtMetr = Box(pnlMetr, QStringLiteral("txtMetr"));
    txtMetr->setFixedWidth(40);
    // cmdClos is still null when this lambda is made and is read only when the user steps, after
    // the constructor has set it.
    spnMetr = MonrSpin(pnlMetr, QStringLiteral("spnMetr"), [this](int nStep) {
        if (!FocusValidate(txtMetr, cmdClos))
            OvrlMetrStep(nStep);
    });
    auto *lblMetr = CtrlMake<QLabel>(pnlMetr, QStringLiteral("lblMetr"), QStringLiteral("Meter (on left)"));
    auto *hm = new QHBoxLayout(pnlMetr);
    hm->addWidget(txtMetr);
    hm->addWidget(spnMetr);
    hm->addWidget(lblMetr);
}

QGridLayout *frmOvrl::NamePnlMake()
{
    txtSnam = Box(this, QStringLiteral("txtSnam"));
    txtPjct = Box(this, QStringLiteral("txtPjct"));
    txtWclk = Box(this, QStringLiteral("txtWclk"));
    auto *lblSnam = CtrlMake<QLabel>(this, QStringLiteral("lblSnam"), QStringLiteral("Site Name"));
    auto *lblPjct = CtrlMake<QLabel>(this, QStringLiteral("lblPjct"), QStringLiteral("Project"));
    auto *lblWclk = CtrlMake<QLabel>(this, QStringLiteral("lblWclk"), QStringLiteral("Wallclock"));
    txtSnam->setMinimumWidth(260);
    txtWclk->setMinimumWidth(150);
    auto *names = new QGridLayout;
    names->addWidget(lblSnam, 0, 0);
    names->addWidget(txtSnam, 0, 1);
    names->addWidget(lblPjct, 1, 0);
    names->addWidget(txtPjct, 1, 1);
    names->addWidget(lblWclk, 2, 0);
    names->addWidget(txtWclk, 2, 1);
    return names;
}

// Row captions, then one column per meter.
// The caption column has a blank title line as high as the meter columns' titles, and its
// first caption is as high as their tag boxes, so that each caption stays level with its row.
QHBoxLayout *frmOvrl::ColsMake()
{
    auto *pnlCptn = CtrlMake<QGroupBox>(this, QStringLiteral("pnlPvbl(0)"), QStringLiteral(" "));
    auto *vc = new QVBoxLayout(pnlCptn);
    vc->setSpacing(2);
    // Left empty here; OvrlLoad chooses the text by whether the module type has streams to show.
    lblMtag = CtrlMake<QLabel>(pnlCptn, QStringLiteral("lblMtag"), QString());
    lblMtag->setFixedHeight(RowH - 2);
    vc->addWidget(lblMtag);
    for (int r = 0; r < RowCount; ++r) {
        // The same index r picks the table's row, its caption and the frame, box and unit label in
        // each column, so the table's order must match constants such as DifP.
        const OvrlRowRec &w = OvrlRowTabl()[size_t(r)];
        QLabel *l = CtrlMake<QLabel>(pnlCptn, QStringLiteral("lbl%1").arg(QLatin1String(w.pKey)), QString::fromUtf8(w.pCptn));
        l->setFixedHeight(RowH);
        vc->addWidget(l);
    }
    vc->addStretch(1);
    auto *cols = new QHBoxLayout;
    cols->addWidget(pnlCptn);
    // All 16 columns are built whatever the module type, so that a change in the meter count needs
    // no more than showing and hiding.
    for (int i = 1; i <= 16; ++i) {
        // Columns are indexed by meter number from 1, while MetrOnln, OnlnData and m_aSeen start
        // at 0 for meter 1.
        Colm &c = m_col[i];
        c.pnlPvbl = CtrlMake<QGroupBox>(this, "pnlPvbl", i, QStringLiteral("Meter %1").arg(i));
        c.pnlPvbl->setMinimumWidth(ColmW);
        auto *v = new QVBoxLayout(c.pnlPvbl);
        v->setSpacing(2);
        auto *tag = new QHBoxLayout;
        c.txtMtag = Box(c.pnlPvbl, CtrlIndx(QStringLiteral("txtMtag"), i));
        c.txtStmA = Box(c.pnlPvbl, CtrlIndx(QStringLiteral("txtStmA"), i));
        c.txtStmA->setFixedWidth(24);
        tag->addWidget(c.txtMtag);
        tag->addWidget(c.txtStmA);
        v->addLayout(tag);
        for (int r = 0; r < RowCount; ++r) {
            const QString sKey = QLatin1String(OvrlRowTabl()[size_t(r)].pKey);
            c.pnl[r] = CtrlMake<QFrame>(c.pnlPvbl, QStringLiteral("pnl") + sKey, i);
            c.pnl[r]->setFixedHeight(RowH);
            // A hidden row keeps its place, so that the rows stay level with their captions.
            QSizePolicy sp = c.pnl[r]->sizePolicy();
            sp.setRetainSizeWhenHidden(true);
            c.pnl[r]->setSizePolicy(sp);
            auto *h = new QHBoxLayout(c.pnl[r]);
            h->setContentsMargins(0, 0, 0, 0);
            c.txt[r] = Box(c.pnl[r], CtrlIndx(QStringLiteral("txt") + sKey, i));
            c.txt[r]->setFixedWidth(100);
            c.lblUn[r] = CtrlMake<QLabel>(c.pnl[r], QStringLiteral("lblUn") + sKey, i);
            // Layo can hide the box and its unit inside a visible row. Keeping their space stops
            // the rest of the row from moving.
            for (QWidget *w : {static_cast<QWidget *>(c.txt[r]), static_cast<QWidget *>(c.lblUn[r])}) {
                QSizePolicy p = w->sizePolicy();
                p.setRetainSizeWhenHidden(true);
                w->setSizePolicy(p);
            }
            h->addWidget(c.txt[r]);
            h->addWidget(c.lblUn[r], 1);
            v->addWidget(c.pnl[r]);
            MonrHook(c.txt[r], {[this] { MonrNote(this, QString()); }, [](int, Qt::KeyboardModifiers) { return true; }, {}});
        }
        v->addStretch(1);
        cols->addWidget(c.pnlPvbl);
        MonrHook(c.txtStmA, {[this] { MonrNote(this, QString()); }, [](int, Qt::KeyboardModifiers) { return true; }, {}});
    }
    cols->addStretch(1);
    return cols;
}

QGroupBox *frmOvrl::MbusPnlMake()
{
    auto *pnlMbus = CtrlMake<QGroupBox>(this, QStringLiteral("pnlMbus"), QStringLiteral("Result"));
    auto *lblMbusStat = CtrlMake<QLabel>(pnlMbus, QStringLiteral("lblMbusStat"), QString());
    auto *lblMbusTime = CtrlMake<QLabel>(pnlMbus, QStringLiteral("lblMbusTime"), QString());
    lblMbusStat->setMinimumWidth(300);
    auto *hr = new QHBoxLayout(pnlMbus);
    hr->addWidget(lblMbusStat, 1);
    hr->addWidget(lblMbusTime);
    return pnlMbus;
}

// Handlers.
void frmOvrl::HndlBind()
{
    connect(m_poll->cmdPoll, &QPushButton::clicked, this, [this] { cmdPoll_Click(); });
    connect(cmdLogf, &QPushButton::clicked, this, [this] { cmdLogf_Click(); });
    connect(cmdPrnt, &QPushButton::clicked, this, [this] { cmdPrnt_Click(); });
    connect(cmdClos, &QPushButton::clicked, this, [this] { cmdClos_Click(); });
    MonrBtnNote(this, m_poll->cmdPoll, cmdLogf, cmdPrnt, cmdClos, QStringLiteral("Poll the meters."));
    const QString sEdit = QStringLiteral("Changes made here will appear in the log and report only.");
    MonrHook(txtSnam, {[this, sEdit] { MonrNote(this, sEdit); }, {}, {}});
    MonrHook(txtPjct, {[this, sEdit] { MonrNote(this, sEdit); }, {}, {}});
    // A typed tag stays until Layo writes the stored one, on a forced redraw or a changed
    // PollFlag. The site and project names are rewritten at each OvrlShow.
    for (int i = 1; i <= 16; ++i)
        MonrHook(m_col[i].txtMtag, {[this, sEdit] { MonrNote(this, sEdit); }, {}, {}});
    MonrHook(txtWclk, {[this] { MonrNote(this, QString()); }, [](int, Qt::KeyboardModifiers) { return true; }, {}});
    FieldBind(txtMetr, {[this] {
                            SelAllText(txtMetr);
                            MonrNote(this, QStringLiteral("The meter shown in the left panel, between 1 and %1.")
                                               .arg(MdlTCurr.Mtrs - 1));
                        },
                        [this] {
                            // Two columns are on show, so the left one goes no further than the
                            // last meter but one: with 4 meters, a left column of 3 shows 3 and 4.
                            // With a single meter the limit would be 0, and max raises it to 1.
                            const int16_t nMax = int16_t(std::max<int>(1, MdlTCurr.Mtrs - 1));
                            int16_t n = 0;
                            if (!EntrInt16Take(txtMetr, n, 1, nMax))
                                return;
                            // Moves the view without a read and without changing CurrMetr.
                            m_nLeft = n;
                            txtMetr->setText(QString::number(m_nLeft));
                            OvrlPnlsArng();
                        },
                        [this] { return QString::number(m_nLeft); }});
    // Up and Down step the left column. Other keys, and those with Ctrl or Alt, return false and
    // so remain available for typing and shortcuts.
    MonrHook(txtMetr, {{}, [this](int nKey, Qt::KeyboardModifiers eMods) {
                           if (eMods & (Qt::ControlModifier | Qt::AltModifier))
                               return false;
                           if (nKey == Qt::Key_Up || nKey == Qt::Key_Down) {
                               OvrlMetrStep(nKey == Qt::Key_Up ? 1 : -1);
                               return true;
                           }
                           return false;
                       }, {}});
}

// Load.
void frmOvrl::OvrlLoad()
{
    FormInit(this);
    StylSlct(txtMetr);
    m_pOcx = ocxMbus();
    StylIdnt(txtSnam, false, 0, 0);
    StylIdnt(txtPjct, false, 0, 0);
    // The display below is drawn from OnlnData, so this precedes OvrlShow.
    OnlnDataClr();
    m_aSeen.fill(0);
    lblMtag->setText(MdlTCurr.Mult ? QStringLiteral("Meter Tag & Active Strm") : QStringLiteral("Meter Tag"));
    for (int i = 1; i <= 16; ++i) {
        Colm &c = m_col[i];
        c.txtStmA->setVisible(MdlTCurr.Mult);
        StylIndc(c.txtStmA);
        for (QLineEdit *p : c.txt)
            StylDspl(p, false, false);
    }
    m_nLeft = 1;
    // Zero differs from a real meter count, so OvrlMetrCount does its full work on the next line:
    // number box, selector and columns.
    m_nArng = 0;
    OvrlMetrCount();
    OvrlShow(true);
    // These texts are shared by the whole program. Emptying them makes the CSV, which grows with
    // each poll, start with this window's first poll.
    LogfText.clear();
    LogfCsv.clear();
    LogfDone = false;
    FormPlace(this, 0, 0);
}

frmOvrl::~frmOvrl()
{
    Unload();
}

// Runs once, from the close event or the destructor, whichever comes first. The timer is stopped
// before the link is let go, so that no tick can use it afterwards, and the menu lock is released
// at the end.
void frmOvrl::Unload()
{
    if (m_bClsd)
        return;
    m_bClsd = true;
    m_poll->tmrPoll->stop();
    LogfText.clear();
    LogfCsv.clear();
    MbusDscn();
    m_lock.reset();
}


// Once the window is unloaded, an activation must not configure the link that MbusDscn let go.
void frmOvrl::FormActv()
{
    if (!m_bClsd)
        MbusCnfg(this);
}

void frmOvrl::closeEvent(QCloseEvent *e)
{
    Unload();
    QWidget::closeEvent(e);
}

// A change of the program's current meter redraws all columns but leaves m_nLeft, and so the pair
// on show, as it is.
void frmOvrl::Form_SlctMetr()
{
    OvrlShow(true);
}

// Shows the left column and its right neighbour, as far as the module type has them. With m_nLeft
// 3 and 4 meters these are 3 and 4; with one meter, column 2 fails the last test and stays hidden.
void frmOvrl::OvrlPnlsArng()
{
    // The layout puts the visible columns side by side in meter order, the left one first.
    for (int i = 1; i <= 16; ++i)
        m_col[i].pnlPvbl->setVisible(i >= m_nLeft && i <= m_nLeft + 1 && i <= MdlTCurr.Mtrs);
}

// Fits the selector and columns to the module type's meter count, and returns at once when the
// count is unchanged. Going from 8 meters to 4 with 7 on the left, 7 exceeds 3, so the left column
// becomes 3. With two meters or fewer all are on show, and the selector is hidden.
void frmOvrl::OvrlMetrCount()
{
    const int16_t n = MdlTCurr.Mtrs;
    if (n == m_nArng)
        return;
    m_nArng = n;
    if (m_nLeft > n - 1)
        m_nLeft = int16_t(std::max(1, n - 1));
    txtMetr->setText(QString::number(m_nLeft));
    pnlMetr->setVisible(n > 2);
    OvrlPnlsArng();
}

void frmOvrl::OvrlMetrStep(int nStep)
{
    // The upper limit is applied before the lower one. With one meter the first line gives 0 and
    // the second brings it back to 1; std::clamp would not allow a lower bound above the upper.
    int n = std::min<int>(m_nLeft + nStep, MdlTCurr.Mtrs - 1);
    n = std::max(n, 1);
    if (n == m_nLeft)
        return;
    m_nLeft = int16_t(n);
    txtMetr->setText(QString::number(m_nLeft));
    OvrlPnlsArng();
}

// Sets what depends on the meter's configuration and not on its values: which rows it has, their
// units and its tag. The tag is written over whatever the user typed.
void frmOvrl::Layo(int i)
{
    const MetrOnlnRec &o = MetrOnln[i - 1];
    Colm &c = m_col[i];
    for (int r = 0; r < RowCount; ++r) {
        const OvrlRowRec &w = OvrlRowTabl()[size_t(r)];
        c.pnl[r]->setVisible(w.pHas(o));
        c.lblUn[r]->setText(w.pUnit(o));
    }
    // The primary input row has a second test. Its frame follows pHas like the others, while its
    // box and unit can be hidden on their own.
    const bool bDifP = OvrlPrimShowWndw(o);
    c.txt[DifP]->setVisible(bDifP);
    c.lblUn[DifP]->setVisible(bDifP);
    c.txtMtag->setText(o.Tag);
}

// Redraws from memory without a read. bForce lays out each meter again, needed when the records
// may have changed without a new PollFlag.
void frmOvrl::OvrlShow(bool bForce)
{
    // Holds the loops inside the 16 records and columns.
    const int nMtrs = std::clamp<int>(MdlTCurr.Mtrs, 0, 16);
    for (int i = 1; i <= nMtrs; ++i)
        if (bForce || MetrOnln[i - 1].PollFlag != m_aSeen[i - 1]) {
            Layo(i);
            // The flag is kept per meter, so one meter's change does not lay out the others.
            m_aSeen[i - 1] = MetrOnln[i - 1].PollFlag;
        }
    txtSnam->setText(SiteImage.SiteName);
    txtPjct->setText(SiteImage.PjctName);

    // Only what changed is written: a refresh in Auto then costs the window no new layout.
    const auto Put = [](QLineEdit *p, const QString &s) {
        if (p->text() != s)
            p->setText(s);
    };
    bool bAny = false;
    QString sWclk;
    for (int i = 1; i <= nMtrs; ++i) {
        const MetrOnlnRec &o = MetrOnln[i - 1];
        const OnlnDataRec &d = OnlnData[i - 1];
        Colm &c = m_col[i];
        const bool bVald = d.Vald != 0;
        // Sums up what decides the tag's look: 0 for no valid data, 1 for valid with bit 0x8000
        // clear, 2 for that bit set with an alarm, 3 for it set without one. A valid meter with
        // 0x8000 set and AlrmWord 0 gives 3, and is restyled only if the last look was another.
        const int nLook = !bVald ? 0 : !(o.CtrlOpts & 0x8000) ? 1 : d.AlrmWord != 0 ? 2 : 3;
        if (nLook != c.nLook) {
            StylIdnt(c.txtMtag, bVald, o.CtrlOpts, int32_t(d.AlrmWord));
            c.nLook = nLook;
        }
        if (bVald) {
            bAny = true;
            Put(c.txtStmA, QString::number(o.ActvStrm));
            for (int r = 0; r < RowCount; ++r) {
                const OvrlRowRec &w = OvrlRowTabl()[size_t(r)];
                // The primary row takes its text from OvrlPrimValuWndw and not from the table's
                // pValu.
                Put(c.txt[r], w.bPrim ? OvrlPrimValuWndw(o, d) : w.pValu(o, d));
            }
        } else {
            Put(c.txtStmA, QString());
            for (QLineEdit *p : c.txt)
                Put(p, QString());
        }
        // The box ends with the wallclock of the highest meter of the module type.
        sWclk = bVald ? d.WallText : QString();
    }
    Put(txtWclk, sWclk);
    // m_bWclkSet makes the first call apply a style even if the mark is off; later calls restyle
    // only when the leading '<' comes or goes.
    if (sWclk.startsWith(u'<') != m_bWclkRed || !m_bWclkSet) {
        m_bWclkRed = sWclk.startsWith(u'<');
        m_bWclkSet = true;
        StylDspl(txtWclk, false, m_bWclkRed);
    }
    // One valid meter is enough to allow Log and Print. With none, Auto ends too.
    cmdLogf->setEnabled(bAny);
    cmdPrnt->setEnabled(bAny);
    if (!bAny)
        m_poll->ManlSlct();
}

// Reads the masked meters in number order under one guard. A busy link skips the round and leaves
// Auto alone, while a failed connection ends it.
void frmOvrl::OvrlPoll()
{
    CmndGard cmnd(this);
    if (MbusBusy(this))
        return;
    if (!CommCnctNeed(this, CnctLvlPoll, MdlTCurr.MdlTIndx)) {
        m_poll->ManlSlct();
        return;
    }
    m_poll->bPolling = true;
    const int nMtrs = std::clamp<int>(MdlTCurr.Mtrs, 0, 16);
    // Gone is asked before each meter, so a close or a dropped link during one read stops the rest
    // of the round.
    for (int n = 1; n <= nMtrs && !cmnd.Gone(); ++n) {
        // Meter n has bit n - 1: meter 3 is read when the bit of value 4 is set.
        if (!((m_nMask >> (n - 1)) & 1))
            continue;
        // The result is not used, so a meter that fails does not keep the following ones from
        // being read.
        MetrMonrRead(int16_t(n), this, m_pOcx ? m_pOcx : ocxMbus());
        if (!(MetrOnln[n - 1].CtrlOpts & 0x8000)) {
            // A meter with this bit clear is left out of later rounds: clearing meter 3 turns a
            // mask of 15 into 11. Auto ends when no meter is left; a click on Poll or a new choice
            // of Auto fills the mask again.
            m_nMask &= ~(1u << (n - 1));
            if (m_nMask == 0)
                m_poll->ManlSlct();
        }
    }
    // Stopped (the window or the main window closes, or the link was let go): Auto ends with it,
    // so that no tick climbs the link again.
    if (cmnd.Gone()) {
        m_poll->ManlSlct();
    } else {
        // The texts are gathered before OvrlShow puts the stored names back, so that the user's
        // edits reach the report.
        OvrlRptBoxs box;
        box.Snam = txtSnam->text();
        box.Pjct = txtPjct->text();
        for (int i = 1; i <= nMtrs; ++i) {
            box.Mtag[i - 1] = m_col[i].txtMtag->text();
            // The active stream as this poll read it, which the refresh below shows.
            box.StmA[i - 1] = OnlnData[i - 1].Vald ? QString::number(MetrOnln[i - 1].ActvStrm) : QString();
        }
        // The log texts are the program's: the text is this poll's, the CSV grows by its block
        // whatever another window left in it.
        const OvrlRptRslt r = OvrlRptBuild(box);
        LogfText = r.Text;
        LogfCsv += r.Csv;
        // Comes before the redraw, so that a meter count changed since the last arrangement is
        // already reflected in the columns.
        OvrlMetrCount();
        OvrlShow(false);
    }
    m_poll->bPolling = false;
}

void frmOvrl::cmdPoll_Click()
{
    // The field check lets events run: a Read clicked before the user let the link go does not
    // climb it again afterwards.
    const int nDscn = m_poll->nDscn;
    if (FocusTest(m_poll->cmdPoll) || m_poll->nDscn != nDscn)
        return;
    // Set after the checks, so that a dropped click leaves the mask of a running Auto untouched. A
    // click reads all meters, including those dropped before.
    m_nMask = (1u << MdlTCurr.Mtrs) - 1;
    OvrlPoll();
}

void frmOvrl::cmdLogf_Click()
{
    if (FocusTest(cmdLogf))
        return;
    MonrLogf(this, LogfText, LogfCsv);
}

void frmOvrl::cmdPrnt_Click()
{
    if (FocusTest(cmdPrnt))
        return;
    // Prints the last poll's text, whereas Log also gets the CSV gathered over the polls.
    MonrPrnt(this, LogfText);
}

void frmOvrl::cmdClos_Click()
{
    if (FocusTest(cmdClos))
        return;
    close();
}
