/*
 * Runs an event log session from one window: poll the log's status, choose a range of events,
 * download them, log or print them, then commit or abandon. Xchg holds the session's step, the
 * header last read and the selected range, and the window redraws its fields and enables its
 * buttons from these. Each event row goes into the grid and into EvlgRpt together, and the log and
 * the printout are made from EvlgRpt, not from the grid. A saved log or printout moves the session
 * to the step at which Commit is enabled. Closing is refused while a transaction or command of the
 * window runs.
 */
#include "history/frmEvlg.h"

#include "editors/frmLogf.h"
#include "forms/CmndGard.h"
#include "forms/CtrlFit.h"
#include "forms/CtrlKit.h"
#include "forms/EntryUtil.h"
#include "forms/FormName.h"
#include "forms/FormUtil.h"
#include "history/HistCtrl.h"
#include "link/CommCnct.h"
#include "model/ApplGlob.h"
#include "model/LinkState.h"
#include "model/MdlType.h"
#include "platform/MsgBox.h"
#include "projfile/PrntCnfg.h"
#include "projfile/PrntPage.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Turns sizes given in twips into pixels, 15 to a pixel at 96 dpi: a width of 12000 becomes 800.
constexpr int Twip = 15;

QGroupBox *Fram(QWidget *p, const char *sName, const QString &sText)
{
    return CtrlMake<QGroupBox>(p, QString::fromLatin1(sName), sText);
}

// Firmware from 0x206 on supports sessions. Below that the range, the acknowledgement choice,
// Abandon and the session state are disabled or hidden.
bool Sesn() { return FirmVrsn >= 0x206; }

} // namespace

void EvlgFormReg()
{
    FormMakerSet(FormName::frmEvlg, [] { return new frmEvlg; });
}

// The order matters: LayoMake places controls the three parts before it have made, and FormLoad
// creates Xchg, which the handlers use. BindMake comes last, so filling the controls during the
// load does not set off handlers.
frmEvlg::frmEvlg(QWidget *pParent) : HistForm(pParent)
{
    setObjectName(FormName::frmEvlg);
    setWindowTitle(QStringLiteral("Event Log"));
    setAttribute(Qt::WA_DeleteOnClose);
    PnlStupMake();
    PnlEvhdMake();
    PnlCmndMake();
    LayoMake();
    FormLoad();
    HintMake();
    BindMake();
}

// The session set-up: the events to fetch and how fetches are acknowledged.
void frmEvlg::PnlStupMake()
{
    txtSnam = CtrlMake<QLineEdit>(this, "txtSnam");
    txtPjct = CtrlMake<QLineEdit>(this, "txtPjct");
    cmdPoll = CtrlMake<QPushButton>(this, "cmdPoll", "&Poll");
    txtEvSt = CtrlMake<QLineEdit>(this, "txtEvSt");
    txtEvEn = CtrlMake<QLineEdit>(this, "txtEvEn");
    spnEvSt = new SpinBtn(QStringLiteral("spnEvSt"), this);
    spnEvEn = new SpinBtn(QStringLiteral("spnEvEn"), this);
    ckbEvMn = CtrlMake<QCheckBox>(this, QStringLiteral("ckbEvMn"), QStringLiteral("Manual selection"));
    // The slot numbers 1 and 2 are the values Xchg->Ackn takes, so slot and value can be compared
    // directly.
    optAckn[1] = CtrlMake<QRadioButton>(this, "optAckn", 1, "Brief");
    optAckn[2] = CtrlMake<QRadioButton>(this, "optAckn", 2, "Verbose");
    lblAckn = CtrlMake<QLabel>(this, QStringLiteral("lblAckn"), QStringLiteral("Acknowledgement method"));
    lblEvCt = CtrlMake<QLabel>(this, QStringLiteral("lblEvCt"));
    pnlStup = Fram(this, "pnlStup", QStringLiteral("Set Up Session"));
    {
        // Adding a control to this layout makes pnlStup its parent, so disabling the group box
        // disables everything in it as well.
        auto *l = new QGridLayout(pnlStup);
        l->addWidget(CtrlMake<QLabel>(pnlStup, QString(), QStringLiteral("First event")), 0, 0);
        l->addWidget(txtEvSt, 0, 1);
        l->addWidget(spnEvSt, 0, 2);
        // The end of the range is exclusive: to fetch events 10 to 14 the boxes hold 10 and 15.
        l->addWidget(CtrlMake<QLabel>(pnlStup, QString(), QStringLiteral("Last event + 1")), 1, 0);
        l->addWidget(txtEvEn, 1, 1);
        l->addWidget(spnEvEn, 1, 2);
        l->addWidget(ckbEvMn, 2, 0, 1, 3);
        l->addWidget(lblAckn, 3, 0, 1, 3);
        l->addWidget(optAckn[1], 4, 0);
        l->addWidget(optAckn[2], 4, 1, 1, 2);
        l->addWidget(lblEvCt, 5, 0, 1, 3);
        txtEvSt->setFixedWidth(70);
        txtEvEn->setFixedWidth(70);
    }
}

// The event log header as last read.
void frmEvlg::PnlEvhdMake()
{
    txtWclk = CtrlMake<QLineEdit>(this, "txtWclk");
    txtEhEv = CtrlMake<QLineEdit>(this, "txtEhEv");
    txtEhDl = CtrlMake<QLineEdit>(this, "txtEhDl");
    txtDnld = CtrlMake<QLineEdit>(this, "txtDnld");
    pnlEvhd = Fram(this, "pnlEvhd", QStringLiteral("Event Log Status"));
    {
        auto *l = new QGridLayout(pnlEvhd);
        const std::pair<const char *, QLineEdit *> aRow[] = {{"Wallclock", txtWclk},
                                                             {"Next event to be written", txtEhEv},
                                                             {"Next event to be downloaded", txtEhDl},
                                                             {"Events not yet downloaded", txtDnld}};
        int r = 0;
        for (const auto &[s, e] : aRow) {
            l->addWidget(CtrlMake<QLabel>(pnlEvhd, QString(), QLatin1String(s)), r, 0);
            l->addWidget(e, r++, 1);
        }
    }
}

// The command buttons, the result and the grid.
void frmEvlg::PnlCmndMake()
{
    cmdDnld = CtrlMake<QPushButton>(this, "cmdDnld", "&Download");
    lblMbusStat = CtrlMake<QLabel>(this, QStringLiteral("lblMbusStat"));
    lblMbusStat->setMinimumWidth(220);
    lblMbusTime = CtrlMake<QLabel>(this, QStringLiteral("lblMbusTime"));
    pnlMbus = Fram(this, "pnlMbus", QStringLiteral("Result"));
    {
        auto *l = new QVBoxLayout(pnlMbus);
        l->addWidget(lblMbusStat);
        l->addWidget(lblMbusTime);
    }
    grdEvlg = CtrlMake<QTableWidget>(this, QStringLiteral("grdEvlg"));
    grdEvlg->horizontalHeader()->hide();
    grdEvlg->verticalHeader()->hide();
    grdEvlg->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdEvlg->setSelectionMode(QAbstractItemView::NoSelection);
    cmdLogf = CtrlMake<QPushButton>(this, "cmdLogf", "&Log");
    cmdPrnt = CtrlMake<QPushButton>(this, "cmdPrnt", "P&rint");
    pnlSave = Fram(this, "pnlSave", QStringLiteral("Save Session Data"));
    {
        auto *l = new QHBoxLayout(pnlSave);
        l->addWidget(cmdLogf);
        l->addWidget(cmdPrnt);
    }
    cmdCmit = CtrlMake<QPushButton>(this, "cmdCmit", "Co&mmit");
    cmdAbdn = CtrlMake<QPushButton>(this, "cmdAbdn", "&Abandon");
    pnlExit = Fram(this, "pnlExit", QStringLiteral("Exit Session"));
    {
        auto *l = new QHBoxLayout(pnlExit);
        l->addWidget(cmdCmit);
        l->addWidget(cmdAbdn);
    }
    cmdClos = CtrlMake<QPushButton>(this, "cmdClos", "&Close");
    lblSnSt = CtrlMake<QLabel>(this, QStringLiteral("lblSnSt"));
    CtrlBold(lblSnSt);
    lblStep = CtrlMake<QLabel>(this, QStringLiteral("lblStep"));
    lblStep->setWordWrap(true);
    lblNote = CtrlMake<QLabel>(this, QStringLiteral("lblNote"));
    lblNote->setWordWrap(true);
    lblNote->setMinimumHeight(3 * fontMetrics().height());
}

void frmEvlg::LayoMake()
{
    auto *lay = new QVBoxLayout(this);
    auto *top = new QHBoxLayout;
    {
        auto *g1 = Fram(this, nullptr, QStringLiteral("Site name"));
        (new QVBoxLayout(g1))->addWidget(txtSnam);
        auto *g2 = Fram(this, nullptr, QStringLiteral("Project"));
        (new QVBoxLayout(g2))->addWidget(txtPjct);
        top->addWidget(g1, 3);
        top->addWidget(g2, 2);
    }
    lay->addLayout(top);
    auto *mid = new QHBoxLayout;
    auto *col = new QVBoxLayout;
    col->addWidget(cmdPoll);
    col->addWidget(cmdDnld);
    col->addWidget(lblSnSt);
    col->addStretch();
    mid->addLayout(col);
    mid->addWidget(pnlStup);
    mid->addWidget(pnlEvhd);
    mid->addWidget(pnlMbus, 1);
    lay->addLayout(mid);
    lay->addWidget(grdEvlg, 1);
    lay->addWidget(lblStep);
    lay->addWidget(lblNote);
    auto *bot = new QHBoxLayout;
    bot->addWidget(pnlSave);
    bot->addWidget(pnlExit);
    bot->addStretch();
    bot->addWidget(cmdClos);
    lay->addLayout(bot);
    resize(12000 / Twip, 8400 / Twip);
}

void frmEvlg::FormLoad()
{
    // Made before anything is shown, because the display methods take the step, the header and the
    // range from it.
    Xchg = new EvlgXchg(this, this);

    // Load
    m_lock.emplace();
    FormInit(this);
    StylIdnt(txtSnam, false, 0, 0);
    StylIdnt(txtPjct, false, 0, 0);
    StylSlct(txtEvSt);
    StylSlct(txtEvEn);
    for (QLineEdit *e : {txtWclk, txtEhEv, txtEhDl, txtDnld})
        StylDspl(e, false, false);
    // The wallclock in the display style's font, or the note of a clock never set.
    BoxFit(txtWclk, {QStringLiteral("0000-00-00.00:00:00"), QStringLiteral("<clock not set>")});
    // While this flag is set, EvlgGridReset and EvlgGridAdd do nothing, so they cannot disturb the
    // grid before its columns and titles are in. It has to be cleared before the first step is
    // set.
    m_bLoad = true;
    EvlgNameShow();
    EvlgRptInit(EvlgRpt);
    const EvlgRow t = EvlgTitlRow();
    grdEvlg->setColumnCount(6);
    // Row 0 carries the titles, as the table's own headers are hidden, and row 1 stays empty until
    // the first event arrives.
    grdEvlg->setRowCount(2);
    const int aWdth[6] = {600, 1050, 3390, 1800, 1560, 1560};
    const Qt::Alignment aAlgn[6] = {Qt::AlignRight | Qt::AlignVCenter, Qt::AlignCenter, Qt::AlignLeft | Qt::AlignVCenter,
                                    Qt::AlignCenter, Qt::AlignCenter, Qt::AlignCenter};
    for (int c = 0; c < 6; ++c) {
        grdEvlg->setColumnWidth(c, aWdth[c] / Twip);
        auto *p = new QTableWidgetItem(t[size_t(c)]);
        p->setTextAlignment(aAlgn[c]);
        p->setBackground(palette().color(QPalette::Button));
        grdEvlg->setItem(0, c, p);
        // A column grows to its widest text, the title included.
        GridCellFit(grdEvlg, 0, c);
    }
    LogfDone = false;
    m_bLoad = false;
    Xchg->EvlgStepSet(EvlgStepStrt);
    FormPlace(this, 0, 0);
}

// The hint line of each control.
void frmEvlg::HintMake()
{
    const QString sNames = QStringLiteral("Changes made here will appear in the log and report only.");
    const std::pair<QWidget *, QString> aHint[] = {
        {cmdPoll, QStringLiteral("Learn how many events have not been logged yet.  After this, click Download to read all of those events.")},
        {cmdDnld, QStringLiteral("Download the selected events.  After the download is complete, view them in the grid, "
                                 "then \"Log\" or \"Print\" them, then either \"Commit\" or \"Abandon\" the session.")},
        {cmdLogf, QStringLiteral("Log the downloaded events into a CSV file.")},
        {cmdPrnt, QStringLiteral("Print the downloaded events.")},
        {cmdCmit, QStringLiteral("Commit the session by updating the event log header to show that the downloaded events "
                                 "are available for reuse.")},
        {cmdAbdn, QStringLiteral("Close the session without updating the event log header.")},
        {cmdClos, QString()},
        {txtSnam, sNames},
        {txtPjct, sNames},
        {txtWclk, QStringLiteral("The module's current wallclock.")},
        {txtEhEv, QStringLiteral("The next event to be written; 1 greater than the latest event on file.")},
        {txtEhDl, QStringLiteral("The earliest event not yet downloaded.")},
        {txtDnld, QStringLiteral("Number of events recorded but not yet downloaded.")},
        {txtEvSt, QStringLiteral("The first event to be downloaded, between 0 and 65535.")},
        {txtEvEn, QStringLiteral("The event beyond the last to be downloaded, between 0 and 65535.")},
        {ckbEvMn, QStringLiteral("Enable selection of a different range of events.")},
        {optAckn[1], QStringLiteral("Select the method to use for acknowledging fetches during download.\n"
                                    "Use \"Brief\" for low bandwidth usage on a reliable link.\n"
                                    "Use \"Verbose\" on an unreliable link, especially for ASCII mode.")},
        {grdEvlg, QStringLiteral("Details of downloaded events.")},
    };
    for (const auto &[p, s] : aHint)
        HintSet(p, s);
    // The second button takes its text back from the first one's \"Hint\" property, so this must
    // follow the loop that sets it.
    HintSet(optAckn[2], optAckn[1]->property("Hint").toString());
    for (QLineEdit *e : {txtWclk, txtEhEv, txtEhDl, txtDnld})
        e->setReadOnly(true);
}

void frmEvlg::BindMake()
{
    FieldBind(txtEvSt, {nullptr, [this] { EvLost(false); }, [this] { return QString::number(Xchg->EvSt); }});
    FieldBind(txtEvEn, {nullptr, [this] { EvLost(true); }, [this] { return QString::number(Xchg->EvEn); }});
    ArrwStepBind(txtEvSt, [this](int d) { EvlgEvStStep(d); }, 10);
    ArrwStepBind(txtEvEn, [this](int d) { EvlgEvEnStep(d); }, 10);
    spnEvSt->Step = [this](int d) {
        if (!FocusValidate(txtEvSt, cmdClos))
            EvlgEvStStep(d);
    };
    spnEvEn->Step = [this](int d) {
        if (!FocusValidate(txtEvEn, cmdClos))
            EvlgEvEnStep(d);
    };
    connect(ckbEvMn, &QCheckBox::toggled, this, [this] { MnClck(); });
    for (int i = 1; i <= 2; ++i)
        connect(optAckn[size_t(i)], &QRadioButton::toggled, this, [this, i](bool b) {
            // A change of choice fires toggled for both buttons, once for the one going off; only
            // the one going on counts.
            if (b)
                AcknClck(i);
        });
    // Each of the module's commands holds the window to its end: a close asked between two of its
    // transactions is refused as one asked during a transaction is.
    connect(cmdPoll, &QPushButton::clicked, this, [this] {
        // The guard is made before the test and lives to the end of the handler, so it covers the
        // whole command. The other three module commands follow the same pattern.
        CmndGard cmnd(this, CmndGard::HoldRfse);
        if (Test(cmdPoll))
            Xchg->Poll();
    });
    connect(cmdDnld, &QPushButton::clicked, this, [this] {
        CmndGard cmnd(this, CmndGard::HoldRfse);
        if (Test(cmdDnld))
            Xchg->Dnld();
    });
    connect(cmdCmit, &QPushButton::clicked, this, [this] {
        CmndGard cmnd(this, CmndGard::HoldRfse);
        if (Test(cmdCmit))
            Xchg->Cmit();
    });
    connect(cmdAbdn, &QPushButton::clicked, this, [this] {
        CmndGard cmnd(this, CmndGard::HoldRfse);
        if (Test(cmdAbdn))
            Xchg->Abdn();
    });
    connect(cmdLogf, &QPushButton::clicked, this, &frmEvlg::CmdLogf);
    connect(cmdPrnt, &QPushButton::clicked, this, &frmEvlg::CmdPrnt);
    // Takes no guard, since close() runs closeEvent at once and that refuses while a command of
    // this window is running.
    connect(cmdClos, &QPushButton::clicked, this, [this] { if (Test(cmdClos)) close(); });
}

frmEvlg::~frmEvlg() = default;

// True means the button's command may go ahead. Each button's handler asks this before it acts.
bool frmEvlg::Test(QWidget *pBtn) { return !FocusTest(pBtn); }

// Sets up the link on the first activation only; later ones, and any that arrive after the close,
// return at once. The flag is set before MbusCnfg, so an activation during that call does not
// start it again.
void frmEvlg::FormActv()
{
    if (m_bActv || m_bClsd)
        return;
    m_bActv = true;
    MbusCnfg(this);
    cmdPoll->setFocus();
}

// The first accepted close ends the session's resources; m_bClsd keeps a repeated close event from
// doing so twice. A refused close changes nothing, and the user can close again once the command
// has ended.
void frmEvlg::closeEvent(QCloseEvent *e)
{
    if (!m_bClsd) {
        // A transaction or command of this window is under way: it ends first.
        if (MbusBusy(this) || CmndRuns(this)) {
            e->ignore();
            return;
        }
        m_bClsd = true;
        // Stopped first, so that the session timer cannot fire between this close and the later
        // deletion of the window.
        Xchg->tmrSesn->stop();
        EvlgRptInit(EvlgRpt);
        LogfText.clear();
        LogfCsv.clear();
        MbusDscn();
        // Releases what FormLoad took with emplace, after the link has been dropped.
        m_lock.reset();
        m_bActv = false;
    }
    HistForm::closeEvent(e);
}

// ---- Display ------------------------------------------------------------------------------------

void frmEvlg::EvlgNameShow()
{
    txtSnam->setText(SiteImage.SiteName.trimmed());
    txtPjct->setText(SiteImage.PjctName.trimmed());
}

// Before a poll there is no header to show, so the four boxes are emptied and the wallclock goes
// back to its plain style.
void frmEvlg::EvlgHeadShow()
{
    const EvlgHeadRec &h = Xchg->Head;
    if (Xchg->Step == EvlgStepStrt) {
        for (QLineEdit *e : {txtWclk, txtEhEv, txtEhDl, txtDnld})
            e->clear();
        StylDspl(txtWclk, false, false);
        return;
    }
    txtWclk->setText(h.Wclk);
    // A text that opens with an angle bracket is a note such as that of a clock never set, not a
    // time, and is shown in the other style.
    StylDspl(txtWclk, false, h.Wclk.startsWith(QLatin1Char('<')));
    txtEhEv->setText(QString::number(h.NextWrit));
    txtEhDl->setText(QString::number(h.NextDnld));
    txtDnld->setText(QString::number(h.Pend));
}

// Writes the range, the count and the acknowledgement choice from Xchg into the controls. bFild is
// false before a poll and leaves the boxes blank. m_bRdsp is set throughout because setChecked
// fires toggled, and MnClck and AcknClck would otherwise take the redraw for a user's choice. The
// range boxes also need manual selection to be on.
void frmEvlg::EvlgSetupShow(bool bFild)
{
    m_bRdsp = true;
    const bool bEnbl = bFild && Sesn();
    const bool bBox = bEnbl && Xchg->Manl;
    for (QWidget *p : {static_cast<QWidget *>(txtEvSt), static_cast<QWidget *>(spnEvSt),
                       static_cast<QWidget *>(txtEvEn), static_cast<QWidget *>(spnEvEn)})
        p->setEnabled(bBox);
    txtEvSt->setText(bFild ? QString::number(Xchg->EvSt) : QString());
    txtEvEn->setText(bFild ? QString::number(Xchg->EvEn) : QString());
    ckbEvMn->setEnabled(bEnbl);
    ckbEvMn->setChecked(Xchg->Manl);
    lblEvCt->setText(bFild ? QStringLiteral("Event count: %1").arg(Xchg->EvCnt()) : QString());
    lblAckn->setEnabled(bEnbl);
    for (int i = 1; i <= 2; ++i) {
        optAckn[size_t(i)]->setEnabled(bEnbl);
        // An auto-exclusive radio button that is checked cannot be unchecked by code, so
        // exclusiveness is lifted for the moment in which both may have to go off.
        optAckn[size_t(i)]->setAutoExclusive(false);
        optAckn[size_t(i)]->setChecked(bEnbl && Xchg->Ackn == i);
        optAckn[size_t(i)]->setAutoExclusive(true);
    }
    pnlStup->setEnabled(bEnbl);
    m_bRdsp = false;
}

// Redraws the window for the session's step. With bChng false only the header and set-up fields
// are refreshed; the buttons, the grid and the step text are left alone, so rows already shown
// survive.
void frmEvlg::EvlgStepShow(bool bChng)
{
    EvlgHeadShow();
    const int16_t s = Xchg->Step;
    EvlgSetupShow(s != EvlgStepStrt);
    if (!bChng)
        return;
    const bool bSesn = Sesn();
    cmdPoll->setEnabled(s == EvlgStepStrt || s == EvlgStepPold || s == EvlgStepEndd);
    cmdDnld->setEnabled(s == EvlgStepPold);
    const bool bSave = s == EvlgStepDnld || s == EvlgStepSavd || s == EvlgStepTmot;
    cmdLogf->setEnabled(bSave);
    cmdPrnt->setEnabled(bSave);
    // Commit opens only after a log or printout has been made, so that events are not released in
    // the module while unsaved.
    cmdCmit->setEnabled(s == EvlgStepSavd);
    // The range tests rely on the numeric order of the step constants: polled first, timed out
    // last, with downloaded and saved between them. CmdLogf and CmdPrnt rely on it too.
    cmdAbdn->setEnabled(bSesn && s >= EvlgStepPold && s <= EvlgStepTmot);
    lblSnSt->setVisible(bSesn && s >= EvlgStepDnld && s <= EvlgStepTmot);
    lblSnSt->setText(QStringLiteral("Session ") + (s == EvlgStepTmot ? QStringLiteral("Timed Out") : QStringLiteral("Open")));
    lblSnSt->setStyleSheet(QStringLiteral("color: %1").arg(WinColr(s == EvlgStepTmot ? 0x0000C0 : 0x008000).name()));
    // The start and the end of a session drop the rows from the grid and the report together, so
    // that the next download begins empty.
    if (s == EvlgStepStrt || s == EvlgStepEndd) {
        EvlgGridReset();
        EvlgRptReset(EvlgRpt);
    }
    switch (s) {
    case EvlgStepPold: lblStep->setText(QStringLiteral("Step 2: \"Download\" to fetch all selected events.")); break;
    case EvlgStepDnld: lblStep->setText(QStringLiteral("Step 3: \"Log\" or \"Print\" to save downloaded events.")); break;
    case EvlgStepSavd:
        lblStep->setText(QStringLiteral("Step 4: \"Commit\" to mark saved events as downloaded, or \"Abandon\" to leave "
                                        "event log status unchanged."));
        break;
    case EvlgStepTmot: lblStep->setText(QStringLiteral("\"Abandon\" to reset for a new session.")); break;
    default:
        lblStep->setText(QStringLiteral("Step 1: \"Poll\" to fetch event log status and prepare to set up session."));
        break;
    }
}

// Cutting the table to the title row deletes the event items; growing it to two rows then brings
// back one empty row. The next event goes into that row 1.
void frmEvlg::EvlgGridReset()
{
    if (m_bLoad)
        return;
    grdEvlg->setRowCount(1);
    grdEvlg->setRowCount(2);
    m_nRowNext = 1;
}

// The first event fills the empty row 1, so the row count stays at 2; the second makes it 3.
// m_nRowNext is thus both the row to write and, after the call, the number of rows.
void frmEvlg::EvlgGridAdd(const EvlgRow &row)
{
    if (m_bLoad)
        return;
    grdEvlg->setRowCount(m_nRowNext + 1);
    const Qt::Alignment aAlgn[6] = {Qt::AlignRight | Qt::AlignVCenter, Qt::AlignCenter, Qt::AlignLeft | Qt::AlignVCenter,
                                    Qt::AlignCenter, Qt::AlignCenter, Qt::AlignCenter};
    static const QFont fMono(QStringLiteral("Liberation Mono"));
    for (int c = 0; c < 6; ++c) {
        auto *p = new QTableWidgetItem(row[size_t(c)]);
        p->setTextAlignment(aAlgn[c]);
        if (c < 2)
            p->setFont(fMono);
        grdEvlg->setItem(m_nRowNext, c, p);
        GridCellFit(grdEvlg, m_nRowNext, c);
    }
    ++m_nRowNext;
}

// The one place where a row enters both the grid and the report, which keeps what is saved equal
// to what is seen.
void frmEvlg::EvlgRowAdd(const EvlgRow &row)
{
    EvlgGridAdd(row);
    EvlgRptLine(EvlgRpt, row);
}

// Remembers the next row and a full copy of the report, so that EvlgRowUndo can drop the rows
// added since. A new mark replaces the old one.
void frmEvlg::EvlgRowMark()
{
    m_nRowMark = m_nRowNext;
    m_rptMark = EvlgRpt;
}

// Takes grid and report back to the last mark, which must have been set before. With the mark at
// 4, rows 4 and up go and the next event goes into row 4. With the mark at 1, the table is cut to
// the titles and then grown to 2, which leaves row 1 empty again.
void frmEvlg::EvlgRowUndo()
{
    // Shrinking the grid deletes the rows' items; the empty first row of a fresh grid stays.
    grdEvlg->setRowCount(std::max(m_nRowMark, 1));
    grdEvlg->setRowCount(std::max(m_nRowMark, 2));
    m_nRowNext = m_nRowMark;
    EvlgRpt = m_rptMark;
}

// ---- Selection ----------------------------------------------------------------------------------

void frmEvlg::EvLost(bool bEn)
{
    QLineEdit *pBox = bEn ? txtEvEn : txtEvSt;
    // The range given here is exactly that of a 16-bit number, so the cast below loses nothing.
    // Without a valid entry the selection stays as it was.
    const auto n = BoxTake(pBox, 0, 65535);
    if (!n)
        return;
    (bEn ? Xchg->EvEn : Xchg->EvSt) = uint16_t(*n);
    EvlgSetupShow(Xchg->Step != EvlgStepStrt);
}

// Event numbers wrap at 16 bits through the cast: 65535 stepped by 1 becomes 0, and 0 stepped by
// -1 becomes 65535. The redraw also brings the event count up to date.
void frmEvlg::EvlgEvStStep(int nDelta)
{
    const uint16_t n = uint16_t(Xchg->EvSt + nDelta);
    if (n == Xchg->EvSt)
        return;
    Xchg->EvSt = n;
    EvlgSetupShow(Xchg->Step != EvlgStepStrt);
}

// Wraps in the same way: 65530 stepped by 10 gives 4.
void frmEvlg::EvlgEvEnStep(int nDelta)
{
    const uint16_t n = uint16_t(Xchg->EvEn + nDelta);
    if (n == Xchg->EvEn)
        return;
    Xchg->EvEn = n;
    EvlgSetupShow(Xchg->Step != EvlgStepStrt);
}

// Ignores the toggles of a redraw and those that change nothing. Turning manual selection off
// drops the user's range and goes back to the events not yet downloaded, from NextDnld up to
// NextWrit; turning it on keeps the current range as a starting point.
void frmEvlg::MnClck()
{
    if (m_bRdsp || ckbEvMn->isChecked() == Xchg->Manl)
        return;
    Xchg->Manl = ckbEvMn->isChecked();
    if (!Xchg->Manl) {
        Xchg->EvSt = Xchg->Head.NextDnld;
        Xchg->EvEn = Xchg->Head.NextWrit;
    }
    EvlgSetupShow(Xchg->Step != EvlgStepStrt);
}

// Redraws of the set-up and a click on the choice already in force are dropped here.
void frmEvlg::AcknClck(int i)
{
    if (m_bRdsp || i == Xchg->Ackn)
        return;
    Xchg->Ackn = int16_t(i);
    EvlgSetupShow(Xchg->Step != EvlgStepStrt);
}

// ---- Saving -------------------------------------------------------------------------------------

void frmEvlg::CmdLogf()
{
    if (!Test(cmdLogf))
        return;
    // The step is tested here as well as through the button's state, so nothing is logged before a
    // download or after the session has ended.
    const int16_t s = Xchg->Step;
    if (s < EvlgStepDnld || s > EvlgStepTmot) {
        MsgBox(QStringLiteral("No data has been read."), vbExclamation);
        return;
    }
    // The names are taken from the boxes at this moment, so edits made there reach the report
    // without changing SiteImage.
    EvlgRptHead(EvlgRpt, txtSnam->text(), txtPjct->text());
    // Only a file written now holds this session's events: a log of an earlier session does not
    // let the module forget them.
    if (LogfShow(this, EvlgLogText(EvlgRpt), EvlgLogCsv(EvlgRpt)))
        Xchg->EvlgStepSet(EvlgStepSavd);
}

void frmEvlg::CmdPrnt()
{
    if (!Test(cmdPrnt))
        return;
    const int16_t s = Xchg->Step;
    if (s < EvlgStepDnld || s > EvlgStepTmot) {
        MsgBox(QStringLiteral("No data has been read."), vbExclamation);
        return;
    }
    // The result is only noted here, so that the failure message comes up after the busy guard has
    // ended with its block.
    bool bFail = false;
    {
        BusyGard busy;
        EvlgRptHead(EvlgRpt, txtSnam->text(), txtPjct->text());
        // When no printer is chosen the step stays as it is and no message appears. Only a
        // printout that succeeded counts as saving the session.
        if (PrntSlct(-1, windowTitle())) {
            if (EvlgRptPrnt(EvlgRpt))
                Xchg->EvlgStepSet(EvlgStepSavd);
            else
                bFail = true;
        }
    }
    if (bFail)
        MsgBox(PrntFailMsg(), vbExclamation);
}
