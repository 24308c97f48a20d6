/*
 * Shows one meter from the shared MetrOnln and OnlnData records and reads it from the module on
 * request or in Auto. The constructor builds the rows from MtrdRowTabl, binds the handlers and
 * then loads; later code finds the boxes by object name, so those names tie the stages together.
 * MtrdPoll reads the meter, redraws through MtrdShow and then stores the report that Print and Log
 * use. MtrdShow runs MtrdLayoShow first when the layout may be stale, then fills the boxes and
 * refreshes the open detail windows. Unload ends the session once, on closing or on destruction.
 */
#include "monitor/frmMtrd.h"
#include "forms/FormSlct.h"
#include "model/DomnText.h"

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
#include "model/PjctData.h"
#include "monitor/MonrRpt.h"
#include "monitor/MonrUtil.h"
#include "monitor/MtrdRow.h"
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
constexpr int BoxW = 100;
// The detail windows: the monitor refreshes the open ones after each poll and layout change.
constexpr QLatin1String DetlName[] = {FormName::frmAcma, FormName::frmFlow, FormName::frmPvin,
                                      FormName::frmPuls, FormName::frmCtpw, FormName::frmTPfc};

// The panel comes with a QVBoxLayout already set. Item adds rows through that layout, and
// ValuPnlMake casts it back to QVBoxLayout, so another layout type here would break the cast.
QGroupBox *Panl(QWidget *pPrnt, const QString &sName, const QString &sTitl = QString())
{
    auto *p = CtrlMake<QGroupBox>(pPrnt, sName, sTitl);
    auto *v = new QVBoxLayout(p);
    v->setSpacing(2);
    return p;
}

// A detail window follows the part of the monitor it belongs to: its sub-window shows or hides.
void DetlShow(const QString &sName, bool bShow)
{
    QWidget *w = FormFind(sName);
    if (!w)
        return;
    // Inside the MDI area the sub-window has to be hidden, since hiding just the inner widget
    // would leave its frame on screen.
    if (auto *pSub = qobject_cast<QMdiSubWindow *>(w->parentWidget()))
        pSub->setVisible(bShow);
    else
        w->setVisible(bShow);
}

// The table's row of the box named sName.
const MtrdRowRec *RowOf(const QString &sName)
{
    // Box names are "txt" plus the row's key. A box outside the table, such as txtWclk, gives
    // null, so callers must test the result.
    for (const MtrdRowRec &r : MtrdRowTabl())
        if (r.pKey && sName == QStringLiteral("txt") + QLatin1String(r.pKey))
            return &r;
    return nullptr;
}

// The boxes that open something take a click or any key as the same request.
bool AnyKey(int nKey, Qt::KeyboardModifiers)
{
    // Tab and Shift+Tab, which Qt reports as Key_Backtab, are left out, so that moving through the
    // boxes by keyboard opens nothing.
    return nKey != Qt::Key_Tab && nKey != Qt::Key_Backtab;
}
} // namespace

void MtrdFormReg()
{
    FormMakerSet(FormName::frmMtrd, [] { return new frmMtrd; });
}

// Builds one row as a frame "pnl", a label "lbl" and a box "txt", each name ending in sSfx. These
// names are how the handlers and the display code find the parts again. The panel must already
// have a layout. A second box, if asked for, stands between the label and the main box, and the
// main box is the one returned.
QLineEdit *frmMtrd::Item(QGroupBox *pPnl, const QString &sSfx, const QString &sCptn, QLineEdit **ppSecd)
{
    auto *f = CtrlMake<QFrame>(pPnl, QStringLiteral("pnl") + sSfx);
    auto *h = new QHBoxLayout(f);
    h->setContentsMargins(0, 0, 0, 0);
    auto *l = CtrlMake<QLabel>(f, QStringLiteral("lbl") + sSfx, sCptn);
    h->addWidget(l, 1);
    auto *t = CtrlMake<QLineEdit>(f, QStringLiteral("txt") + sSfx);
    t->setFixedWidth(BoxW);
    if (ppSecd) {
        *ppSecd = CtrlMake<QLineEdit>(f, QString());
        h->addWidget(*ppSecd);
        (*ppSecd)->setFixedWidth(BoxW);
    }
    h->addWidget(t);
    pPnl->layout()->addWidget(f);
    return t;
}

// Gives null when no label has that name; the layout code calls it with keys whose rows
// ValuPnlMake has built.
QLabel *frmMtrd::Labl(const char *pSfx) const
{
    return findChild<QLabel *>(QStringLiteral("lbl") + QLatin1String(pSfx));
}

frmMtrd::frmMtrd(QWidget *pParent) : QWidget(pParent)
{
    FormActvBind(this, [this] { FormActv(); });
    setObjectName(FormName::frmMtrd);
    setWindowTitle(QStringLiteral("Meter Monitor"));
    // Held from here until Unload resets it.
    m_lock.emplace();
    auto *pnlMetr = MetrPnlMake();
    m_poll = new MonrPoll(this, QStringLiteral("meter is"));
    m_poll->fnPoll = [this] { MtrdPoll(); };
    auto *names = NamePnlMake();
    ValuPnlMake();
    auto *pnlMbus = MbusPnlMake();
    // The three button members are null up to this point, so this call has to come before the
    // bottom row and HndlBind, which use them.
    auto *lblNote = MonrFootMake(this, cmdLogf, cmdPrnt, cmdClos);

    auto *top = new QHBoxLayout;
    top->addWidget(pnlMetr);
    top->addWidget(m_poll->pnlPoll);
    top->addLayout(names);
    top->addStretch(1);
    auto *col1 = new QVBoxLayout;
    col1->addWidget(pnlComn);
    col1->addWidget(pnlDfme);
    col1->addWidget(pnlLinr);
    col1->addStretch(1);
    auto *mid = new QHBoxLayout;
    mid->addLayout(col1);
    mid->addWidget(pnlGass, 0, Qt::AlignTop);
    mid->addWidget(pnlLiqd, 0, Qt::AlignTop);
    mid->addStretch(1);
    auto *bot = new QHBoxLayout;
    bot->addWidget(pnlMbus, 1);
    bot->addWidget(cmdLogf);
    bot->addWidget(cmdPrnt);
    bot->addWidget(cmdClos);
    auto *all = new QVBoxLayout(this);
    all->addLayout(top);
    all->addLayout(mid, 1);
    all->addLayout(bot);
    all->addWidget(lblNote);
    // The handlers look the boxes up by name, so binding waits until all panels exist. Loading
    // comes last because it styles and fills those boxes and uses m_poll.
    HndlBind();
    MtrdLoad();
}

QGroupBox *frmMtrd::MetrPnlMake()
{
    auto *pnlMetr = CtrlMake<QGroupBox>(this, QStringLiteral("pnlMetr"), QStringLiteral("Select Meter"));
    txtMetr = CtrlMake<QLineEdit>(pnlMetr, QStringLiteral("txtMetr"));
    txtMetr->setFixedWidth(40);
    // The lambda reads cmdClos when the user steps, not now: the button is not made until later in
    // the constructor. The meter moves only if FocusValidate returns false for the number box.
    spnMetr = MonrSpin(pnlMetr, QStringLiteral("spnMetr"), [this](int nStep) {
        if (!FocusValidate(txtMetr, cmdClos))
            MtrdMetrStep(nStep);
    });
    auto *lblMetr = CtrlMake<QLabel>(pnlMetr, QStringLiteral("lblMetr"), QStringLiteral("Meter number"));
    auto *hm = new QHBoxLayout(pnlMetr);
    hm->addWidget(txtMetr);
    hm->addWidget(spnMetr);
    hm->addWidget(lblMetr);
    return pnlMetr;
}

// Names, stream and clock.
QGridLayout *frmMtrd::NamePnlMake()
{
    auto *names = new QGridLayout;
    // The label goes in column c and its box in column c + 1, so the wallclock at column 2 has its
    // box in column 3.
    const auto Name = [this, names](const QString &sSfx, const QString &sCptn, int r, int c) {
        auto *l = CtrlMake<QLabel>(this, QStringLiteral("lbl") + sSfx, sCptn);
        auto *t = CtrlMake<QLineEdit>(this, QStringLiteral("txt") + sSfx);
        names->addWidget(l, r, c);
        names->addWidget(t, r, c + 1);
        return t;
    };
    txtSnam = Name(QStringLiteral("Snam"), QStringLiteral("Site Name"), 0, 0);
    txtPjct = Name(QStringLiteral("Pjct"), QStringLiteral("Project"), 1, 0);
    txtMtag = Name(QStringLiteral("Mtag"), QStringLiteral("Meter Tag"), 2, 0);
    txtWclk = Name(QStringLiteral("Wclk"), QStringLiteral("Wallclock"), 0, 2);
    txtSnam->setMinimumWidth(260);
    txtWclk->setMinimumWidth(150);
    // The label and box share a group, so that MtrdLoad can show or hide the pair with one call.
    pnlStmA = CtrlMake<QGroupBox>(this, QStringLiteral("pnlStmA"));
    pnlStmA->setFlat(true);
    auto *hs = new QHBoxLayout(pnlStmA);
    hs->setContentsMargins(0, 0, 0, 0);
    auto *lblStmA = CtrlMake<QLabel>(pnlStmA, QStringLiteral("lblStmA"), QStringLiteral("Active Stream"));
    txtStmA = CtrlMake<QLineEdit>(pnlStmA, QStringLiteral("txtStmA"));
    txtStmA->setFixedWidth(40);
    hs->addWidget(lblStmA);
    hs->addWidget(txtStmA);
    hs->addStretch(1);
    names->addWidget(pnlStmA, 1, 2, 1, 2);
    return names;
}

// The value panels, row by row as the table lists them.
void frmMtrd::ValuPnlMake()
{
    pnlComn = Panl(this, QStringLiteral("pnlComn"));
    pnlDfme = Panl(this, QStringLiteral("pnlDfme"));
    pnlLinr = Panl(this, QStringLiteral("pnlLinr"));
    pnlGass = Panl(this, QStringLiteral("pnlGass"));
    pnlLiqd = Panl(this, QStringLiteral("pnlLiqd"));
    // Item uses the returned panel at once, so a table row that has a key must name a real panel
    // and not None.
    const auto Pnl = [this](MtrdPnl e) {
        switch (e) {
        case MtrdPnl::Comn: return pnlComn;
        case MtrdPnl::Dfme: return pnlDfme;
        case MtrdPnl::Linr: return pnlLinr;
        case MtrdPnl::Gass: return pnlGass;
        case MtrdPnl::Liqd: return pnlLiqd;
        case MtrdPnl::None: break;
        }
        // The cast keeps the lambda's deduced return type the same on each path; a bare nullptr
        // would not compile here.
        return static_cast<QGroupBox *>(nullptr);
    };
    for (const MtrdRowRec &r : MtrdRowTabl()) {
        if (!r.pKey)
            continue;
        // A Scan row is the one kind with two boxes. Item leaves the second unnamed, so it gets
        // its name below and can then be found like the others.
        QLineEdit *txtScnC = nullptr;
        Item(Pnl(r.ePnl), QLatin1String(r.pKey), QString::fromUtf8(r.pDsgn),
             r.eBox == MtrdBox::Scan ? &txtScnC : nullptr);
        if (txtScnC)
            txtScnC->setObjectName(QStringLiteral("txtScnC"));
    }
    // Added after the rows, the stretch takes the spare height below them and keeps them packed at
    // the top.
    for (QGroupBox *p : {pnlComn, pnlDfme, pnlLinr, pnlGass, pnlLiqd})
        static_cast<QVBoxLayout *>(p->layout())->addStretch(1);
}

QGroupBox *frmMtrd::MbusPnlMake()
{
    auto *pnlMbus = CtrlMake<QGroupBox>(this, QStringLiteral("pnlMbus"), QStringLiteral("Result"));
    auto *lblMbusStat = CtrlMake<QLabel>(pnlMbus, QStringLiteral("lblMbusStat"));
    lblMbusStat->setMinimumWidth(300);
    auto *lblMbusTime = CtrlMake<QLabel>(pnlMbus, QStringLiteral("lblMbusTime"));
    auto *hr = new QHBoxLayout(pnlMbus);
    hr->addWidget(lblMbusStat, 1);
    hr->addWidget(lblMbusTime);
    return pnlMbus;
}

// Handlers.
void frmMtrd::HndlBind()
{
    connect(m_poll->cmdPoll, &QPushButton::clicked, this, [this] { cmdPoll_Click(); });
    connect(cmdLogf, &QPushButton::clicked, this, [this] { cmdLogf_Click(); });
    connect(cmdPrnt, &QPushButton::clicked, this, [this] { cmdPrnt_Click(); });
    connect(cmdClos, &QPushButton::clicked, this, [this] { cmdClos_Click(); });
    MonrBtnNote(this, m_poll->cmdPoll, cmdLogf, cmdPrnt, cmdClos, QStringLiteral("Poll the selected meter."));
    const QString sEdit = QStringLiteral("Changes made here will appear in the log and report only.");
    // These boxes get a note but no key handler, so they stay open to typing. MtrdPoll picks the
    // typed text up for the report.
    for (QLineEdit *p : {txtSnam, txtPjct, txtMtag})
        MonrHook(p, {[this, sEdit] { MonrNote(this, sEdit); }, {}, {}});
    const QString sClik = QStringLiteral("Click the box or press any key for details.");
    // Ties a box to a window. fnAllw is asked anew at each event, because a layout change can
    // allow or forbid the window while the box stays bound. A click opens at once, while a key
    // posts the opening. A key other than Tab is reported as handled even when fnAllw refuses.
    const auto Opener = [this, sClik](const char *pSfx, std::function<bool()> fnAllw, std::function<void()> fnOpen) {
        QLineEdit *t = findChild<QLineEdit *>(QStringLiteral("txt") + QLatin1String(pSfx));
        MonrHook(t, {[this, sClik, fnAllw] { MonrNote(this, fnAllw() ? sClik : QString()); },
                     [t, fnAllw, fnOpen](int nKey, Qt::KeyboardModifiers eMods) {
                         if (!AnyKey(nKey, eMods))
                             return false;
                         // Once the key is through; the monitor may close before then.
                         if (fnAllw())
                             FormPost(t, fnOpen);
                         return true;
                     },
                     [fnAllw, fnOpen] {
                         if (fnAllw())
                             fnOpen();
                     }});
    };
    const auto Always = [] { return true; };
    Opener("Acma", Always, [this] { DetlOpen(FormName::frmAcma); });
    Opener("Rate", Always, [this] { DetlOpen(FormName::frmFlow); });
    Opener("Pvin", Always, [this] { DetlOpen(FormName::frmPvin); });
    QWidget *pPuls = findChild<QWidget *>(QStringLiteral("pnlPuls"));
    // isHidden looks at a widget's own flag and not at its parents', so the panel and the row
    // inside it are both asked. isVisible would also be false whenever the window itself is not on
    // screen.
    Opener("Puls", [this, pPuls] { return !pnlLinr->isHidden() && !pPuls->isHidden(); },
           [this] { DetlOpen(FormName::frmPuls); });
    Opener("Ctpw", [this] { return !pnlLiqd->isHidden(); }, [this] { DetlOpen(FormName::frmCtpw); });
    // Outside T&P factor mode this box shows a plain value, and a click on it does nothing.
    Opener("I3cf", [this] { return m_bTPfc; }, [this] { DetlOpen(FormName::frmTPfc); });
    Opener("MtAl", Always, [this] { MtAlOpen(); });
    // Boxes that only display. The loop below adds the Valu rows; the two scan boxes are of
    // another kind and are listed by hand.
    QList<QLatin1String> aPlain = {QLatin1String("StmA"), QLatin1String("Wclk"), QLatin1String("ScnP"),
                                  QLatin1String("ScnC")};
    for (const MtrdRowRec &r : MtrdRowTabl())
        if (r.pKey && r.eBox == MtrdBox::Valu)
            aPlain.append(QLatin1String(r.pKey));
    for (const QLatin1String &p : aPlain)
        MonrHook(findChild<QLineEdit *>(QStringLiteral("txt") + p), {[this] { MonrNote(this, QString()); }, AnyKey, {}});

    // The upper limit is read from MdlTCurr at each use, so it follows the current module type. An
    // entry that EntrInt16Take refuses leaves the current meter as it was. The last function
    // supplies the text for the current meter.
    FieldBind(txtMetr, {[this] {
                            SelAllText(txtMetr);
                            MonrNote(this, QStringLiteral("The meter being monitored, between 1 and %1.").arg(MdlTCurr.Mtrs));
                        },
                        [this] {
                            int16_t n = 0;
                            if (!EntrInt16Take(txtMetr, n, 1, MdlTCurr.Mtrs))
                                return;
                            MetrSlct(n, false);
                        },
                        [] { return QString::number(CurrMetr); }});
    // Up raises the meter number and Down lowers it. Keys with Ctrl or Alt and all other keys
    // return false, so that digits and shortcuts keep their normal effect.
    MonrHook(txtMetr, {{}, [this](int nKey, Qt::KeyboardModifiers eMods) {
                           if (eMods & (Qt::ControlModifier | Qt::AltModifier))
                               return false;
                           if (nKey == Qt::Key_Up || nKey == Qt::Key_Down) {
                               MtrdMetrStep(nKey == Qt::Key_Up ? 1 : -1);
                               return true;
                           }
                           return false;
                       }, {}});
}

// Load.
void frmMtrd::MtrdLoad()
{
    FormInit(this);
    StylSlct(txtMetr);
    m_pOcx = ocxMbus();
    StylIdnt(txtSnam, false, 0, 0);
    StylIdnt(txtPjct, false, 0, 0);
    StylIndc(txtStmA);
    // Boxes with a style of their own are passed over. Those not in the table, such as the
    // wallclock, have no row and get the plain display style; Open and Alrm rows get the style
    // flag for boxes that open something. The TPfc box is settled later by MtrdLayoShow, since it
    // changes with the meter.
    for (QLineEdit *p : findChildren<QLineEdit *>()) {
        const QString s = p->objectName();
        if (p == txtMetr || p == m_poll->txtPoll || p == txtSnam || p == txtPjct || p == txtMtag || p == txtStmA)
            continue;
        const MtrdRowRec *r = RowOf(s);
        StylDspl(p, r && (r->eBox == MtrdBox::Open || r->eBox == MtrdBox::Alrm), false);
    }
    txtSnam->setText(SiteImage.SiteName);
    txtPjct->setText(SiteImage.PjctName);
    pnlStmA->setVisible(MdlTCurr.Mult);
    txtMetr->setText(QString::number(CurrMetr));
    // Has to come before MtrdShow, which draws the first display from OnlnData.
    OnlnDataClr();
    LogfDone = false;
    // Zero can equal the meter's PollFlag, which would skip the layout, so the first MtrdShow is
    // called with true to force it.
    m_nChngLast = 0;
    MtrdShow(true);
    FormPlace(this, 0, 0);
}

// Covers a window deleted without a close event. After a normal close, Unload finds m_bClsd set
// and returns. It runs while the child widgets still exist, so the poll timer can be reached.
frmMtrd::~frmMtrd()
{
    Unload();
}


// After Unload the link has been let go, and a late activation must not configure it again.
void frmMtrd::FormActv()
{
    if (!m_bClsd)
        MbusCnfg(this);
}

void frmMtrd::closeEvent(QCloseEvent *e)
{
    Unload();
    QWidget::closeEvent(e);
}

// The flag is set first, because closing the windows below can bring this window an activation or
// another close. The timer stops before MbusDscn, so that no tick polls over a link that is being
// let go. The menu lock is released last, when nothing of the session is left.
void frmMtrd::Unload()
{
    if (m_bClsd)
        return;
    m_bClsd = true;
    for (const QLatin1String &sName : DetlName)
        if (FormIsOpen(sName))
            FormFind(sName)->close();
    if (loBmapMtAl)
        loBmapMtAl->close();
    loBmapMtAl = nullptr;
    m_poll->tmrPoll->stop();
    LogfText.clear();
    LogfCsv.clear();
    MbusDscn();
    m_lock.reset();
}

// Redraws from the stored records without reading the module. The layout is forced because the new
// meter may differ in kind yet have the same PollFlag as the one shown before.
void frmMtrd::Form_SlctMetr()
{
    txtMetr->setText(QString::number(CurrMetr));
    MtrdShow(true);
}

// The step is held within 1 to the module type's meter count. With 4 meters, a step up from 4
// gives 4 again, and the method returns without selecting anything.
void frmMtrd::MtrdMetrStep(int nStep)
{
    const int n = std::clamp<int>(CurrMetr + nStep, 1, MdlTCurr.Mtrs);
    if (n == CurrMetr)
        return;
    MetrSlct(n, false);
    setFocus();
}

// Draws from memory and never reads the link, so it also serves a change of meter. bFmat forces a
// new layout and is passed on to the detail windows.
void frmMtrd::MtrdShow(bool bFmat)
{
    // Keeps the index inside the 16 meter records: a CurrMetr of 0 is shown as meter 1, at index
    // 0.
    const int m = std::clamp<int>(CurrMetr, 1, 16);
    const MetrOnlnRec &o = MetrOnln[m - 1];
    const OnlnDataRec &d = OnlnData[m - 1];
    const auto Box = [this](const char *pSfx) { return findChild<QLineEdit *>(QStringLiteral("txt") + QLatin1String(pSfx)); };

    // One flag is remembered for whichever meter is on show, not one per meter, so a caller that
    // changes the meter has to pass true.
    if (m_nChngLast != o.PollFlag || bFmat)
        MtrdLayoShow();
    m_nChngLast = o.PollFlag;

    txtSnam->setText(SiteImage.SiteName);
    txtPjct->setText(SiteImage.PjctName);
    txtMtag->setText(o.Tag);
    const bool bVald = d.Vald != 0;
    StylIdnt(txtMtag, bVald, o.CtrlOpts, int32_t(d.AlrmWord));

    QLineEdit *txtMtAl = Box("MtAl");
    QString sWclk;
    if (bVald) {
        cmdLogf->setEnabled(true);
        cmdPrnt->setEnabled(true);
        txtStmA->setText(QString::number(o.ActvStrm));
        Box("ScnP")->setText(QString::number(d.InptScan));
        Box("ScnC")->setText(QString::number(d.CalcScan));
        // The low 16 bits, the ones MtrdLayoShow gives texts, decide the alarm style. A word of
        // 0x10000 leaves the box unmarked, 0x0001 marks it.
        StylDspl(txtMtAl, true, (d.AlrmWord & 0xFFFF) != 0);
        txtMtAl->setText(MonrAlrm(d.AlrmWord));
        m_alDefn.Valu = int32_t(d.AlrmWord);
        sWclk = d.WallText;
    } else {
        // Without valid values there is nothing to log or print. Auto is ended, and the boxes are
        // emptied so that no figures of another meter or poll remain.
        cmdLogf->setEnabled(false);
        cmdPrnt->setEnabled(false);
        m_poll->ManlSlct();
        txtStmA->clear();
        Box("ScnP")->clear();
        Box("ScnC")->clear();
        txtMtAl->clear();
        StylDspl(txtMtAl, true, false);
        m_alDefn.Valu = 0;
    }
    // With T&P factor mode the factor's box keeps "Click Me".
    for (const MtrdRowRec &r : MtrdRowTabl()) {
        // Open, Alrm and Scan rows are skipped here; MtrdLayoShow or the code above writes them.
        if (!r.pKey || !(r.eBox == MtrdBox::Valu || (r.eBox == MtrdBox::TPfc && !m_bTPfc)))
            continue;
        if (bVald)
            Box(r.pKey)->setText(r.pValu(o, d, m_bTPfc));
        else
            Box(r.pKey)->clear();
    }
    txtWclk->setText(sWclk);
    // A wallclock text that begins with '<' is marked. The empty text of an invalid record is not,
    // so clearing also removes an earlier mark.
    StylDspl(txtWclk, false, sWclk.startsWith(u'<'));

    // Comes after the layout step, so that a window which MtrdLayoShow has just shown or hidden is
    // refreshed against the current meter.
    for (const QLatin1String &sName : DetlName)
        if (FormIntf *f = FormIsOpen(sName) ? FormIf(FormFind(sName)) : nullptr)
            f->Form_Rfsh(bFmat);
    if (loBmapMtAl) {
        // m_alDefn was brought up to date above, so an open viewer gets the new alarm word
        // together with the bit texts of this meter.
        loBmapMtAl->ShowDefn(m_alDefn);
        loBmapMtAl->Form_Rfsh(bFmat);
    }
}

// What the meter's kind shows: the panels, the captions with units and the alarm bits' texts.
void frmMtrd::MtrdLayoShow()
{
    const int m = std::clamp<int>(CurrMetr, 1, 16);
    const MetrOnlnRec &o = MetrOnln[m - 1];
    const MetrClss &c = o.Clss;
    const auto Box = [this](const char *pSfx) { return findChild<QLineEdit *>(QStringLiteral("txt") + QLatin1String(pSfx)); };
    QWidget *pnlPuls = findChild<QWidget *>(QStringLiteral("pnlPuls"));
    QWidget *pnlErrW = findChild<QWidget *>(QStringLiteral("pnlErrW"));
    const QString sClik = QStringLiteral("Click Me");

    ++m_nLayo;
    // T&P factor mode starts as true and is withdrawn by either test below, so it holds only for
    // Devc 1 with PrdGrup 0. With Devc 1 and PrdGrup 4, the linear and liquid panels show, pnlErrW
    // shows and the mode is off.
    m_bTPfc = true;
    if (c.Devc == 1) {
        pnlDfme->hide();
        pnlLinr->show();
        pnlPuls->setVisible(c.PrmInpt != 1);
    } else {
        pnlDfme->setVisible(c.PrmInpt != 1);
        pnlLinr->hide();
        m_bTPfc = false;
    }
    if (c.PrdGrup != 0) {
        pnlGass->hide();
        pnlLiqd->show();
        pnlErrW->setVisible(c.PrdGrup == 4 || c.PrdGrup == 6);
        m_bTPfc = false;
    } else {
        pnlGass->show();
        pnlLiqd->hide();
    }
    if (FormIsOpen(FormName::frmPuls))
        DetlShow(FormName::frmPuls, !pnlPuls->isHidden());
    if (FormIsOpen(FormName::frmCtpw))
        DetlShow(FormName::frmCtpw, !pnlLiqd->isHidden());
    // The window is hidden and not closed, so it comes back when a meter in this mode is chosen
    // again.
    if (FormIsOpen(FormName::frmTPfc))
        DetlShow(FormName::frmTPfc, m_bTPfc);

    for (const MtrdRowRec &r : MtrdRowTabl()) {
        if (!r.pKey || !r.pCptn)
            continue;
        const QString sCptn = r.pCptn(o, m_bTPfc);
        // A null caption means that the label keeps its text. An empty string that is not null
        // would blank it.
        if (!sCptn.isNull())
            Labl(r.pKey)->setText(sCptn);
    }
    // VapoSpel supplies the letters between "Vapo" and "r": with "u" the text reads "Vapour
    // pressure".
    const QString sVapo = QStringLiteral("Vapo") + VapoSpel() + QStringLiteral("r pressure");

    // MtrdShow sets Valu after this method returns, so the definition can be started afresh here
    // without losing the alarm word.
    BmapDefnInit(m_alDefn);
    m_alDefn.Cptn = QStringLiteral("Meter Alarms");
    m_alDefn.HelpId = 27130;
    m_alDefn.GrupCptn[0] = m_alDefn.GrupCptn[1] = QStringLiteral(" ");
    const QString sPrmI = PrmIName(c.Devc, c.PrmInpt, false);
    // The firmware version decides the texts of bits 9 and 10. At 0x204 bit 9 reads "Analysis
    // total zero"; from 0x205 on it has no text and bit 10 changes its meaning.
    const bool bOld = FirmVrsn < 0x205;
    // The position in the array is the bit number, so the order must not change. A word of 0x0081
    // has bits 0 and 7 set: temperature out of range and accumulation overflow.
    const QString aLabl[16] = {
        QStringLiteral("Input out of range: temperature"),
        QStringLiteral("Input out of range: pressure"),
        QStringLiteral("Input out of range: ") + sPrmI,
        QStringLiteral("Input out of range: density"),
        QStringLiteral("Input out of range: water content"),
        PrmIName(c.Devc, c.PrmInpt, true) + QStringLiteral(" low"),
        QStringLiteral("Orifice pressure exception"),
        QStringLiteral("Accumulation overflow"),
        QStringLiteral("Orifice characterization error"),
        bOld ? QStringLiteral("Analysis total zero") : QString(),
        bOld ? QStringLiteral("Analysis total not normalized") : QStringLiteral("Analysis characterization error"),
        (c.PrdGrup != 0 ? QStringLiteral("High water") : QStringLiteral("Compressibility calculation")) +
            QStringLiteral(" error"),
        QStringLiteral("Reference density error"),
        QStringLiteral("Temperature correction error"),
        sVapo + QStringLiteral(" error"),
        QStringLiteral("Pressure correction error"),
    };
    for (int b = 0; b < 16; ++b)
        m_alDefn.BitLabl[size_t(b)] = aLabl[b];
    for (int g = 0; g < 2; ++g) {
        m_alDefn.ClerColr[size_t(g)] = 0x80000012u;
        m_alDefn.SetColr[size_t(g)] = 255;
    }
    m_alDefn.Ownr = this;

    // The TPfc box changes its role with the meter: in the mode it gets the opener's style and
    // "Click Me", otherwise MtrdShow writes its value right after this.
    for (const MtrdRowRec &r : MtrdRowTabl()) {
        if (r.eBox == MtrdBox::TPfc)
            StylDspl(Box(r.pKey), m_bTPfc, false);
        if (r.eBox == MtrdBox::Open || (r.eBox == MtrdBox::TPfc && m_bTPfc))
            Box(r.pKey)->setText(sClik);
    }
}

// Serves both the Poll button and Auto. The guard lives through the whole poll, and Gone tells
// after the read whether the window or the link went away meanwhile.
void frmMtrd::MtrdPoll()
{
    CmndGard cmnd(this);
    // A busy link just skips this poll and leaves Auto as it is, whereas a failed connection below
    // ends Auto.
    if (MbusBusy(this))
        return;
    if (!CommCnctNeed(this, CnctLvlPoll, MdlTCurr.MdlTIndx)) {
        m_poll->ManlSlct();
        return;
    }
    m_poll->bPolling = true;
    // The number is copied because events can run during the read and change CurrMetr.
    const int16_t m = CurrMetr;
    const bool bOk = MetrMonrRead(m, this, m_pOcx ? m_pOcx : ocxMbus());
    // Stopped (a close, or the link let go): Auto ends with it, so that no tick climbs the link
    // again.
    if (cmnd.Gone())
        m_poll->ManlSlct();
    // A meter chosen while the read ran has been shown already; this poll's values are not its.
    if (!cmnd.Gone() && m == CurrMetr) {
        if (bOk) {
            // Typed names have to be taken before MtrdShow writes the stored ones back, so an edit
            // counts for this report and then vanishes from the box. The stream box is read after
            // MtrdShow, so that the report carries the stream just polled.
            const QString sSnam = txtSnam->text(), sPjct = txtPjct->text(), sMtag = txtMtag->text();
            MtrdShow(false);
            const MtrdRptRslt r = MtrdRptBuild(m, sSnam, sPjct, sMtag, txtStmA->text());
            m_aText[size_t(m - 1)] = r.Text;
            m_aCsv[size_t(m - 1)] = r.Csv;
        } else {
            // A failed read keeps the old display and the last good report, but ends Auto.
            m_poll->ManlSlct();
        }
        // When this bit is clear, Auto ends even after a good read.
        if (!(MetrOnln[m - 1].CtrlOpts & 0x8000))
            m_poll->ManlSlct();
    }
    // No path returns after bPolling was set, so the flag is always lowered here.
    m_poll->bPolling = false;
}

void frmMtrd::DetlOpen(const QString &sName)
{
    FormOpen(sName);
}

void frmMtrd::MtAlOpen()
{
    // One viewer exists at a time. It belongs to this window but floats as a window of its own.
    // Once it reports Unloaded the pointer is cleared, and the next request makes a new one. An
    // open viewer is merely raised, since MtrdShow keeps its contents current.
    if (!loBmapMtAl) {
        loBmapMtAl = new frmBmap(this);
        loBmapMtAl->setWindowFlag(Qt::Window);
        connect(loBmapMtAl, &frmBmap::Unloaded, this, [this] { loBmapMtAl = nullptr; });
        loBmapMtAl->ShowDefn(m_alDefn);
    } else {
        loBmapMtAl->raise();
        loBmapMtAl->activateWindow();
    }
}

void frmMtrd::cmdPoll_Click()
{
    // The field check lets events run: a Read clicked before the user let the link go does not
    // climb it again afterwards.
    const int nDscn = m_poll->nDscn;
    if (FocusTest(m_poll->cmdPoll) || m_poll->nDscn != nDscn)
        return;
    MtrdPoll();
}

void frmMtrd::cmdLogf_Click()
{
    if (FocusTest(cmdLogf))
        return;
    // Each meter has its own stored text, so going back to a meter polled earlier logs that
    // meter's last good poll and not the latest one of the window.
    const size_t m = size_t(std::clamp<int>(CurrMetr, 1, 16) - 1);
    MonrLogf(this, m_aText[m], m_aCsv[m]);
}

void frmMtrd::cmdPrnt_Click()
{
    if (FocusTest(cmdPrnt))
        return;
    MonrPrnt(this, m_aText[size_t(std::clamp<int>(CurrMetr, 1, 16) - 1)]);
}

void frmMtrd::cmdClos_Click()
{
    if (FocusTest(cmdClos))
        return;
    // Leads to closeEvent, which runs Unload.
    close();
}
