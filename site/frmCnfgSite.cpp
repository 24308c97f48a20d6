/*
 * Builds the site window, fills it from the project's SiteCnfg and the module's SiteImage, and
 * runs the commands that exchange data with the module. The constructor makes the widgets, lays
 * them out, binds notes and handlers, and loads values last, because the later steps use the
 * pointers set by the earlier ones. Typed edits go through SiteFldEntr and return to the screen
 * through DsplCnfg, while DsplStat shows the module's own report and decides which rows and
 * buttons are visible. Handlers that talk to the module leave early on FocusTest, get the
 * connection level they need from CommCnctNeed, then transfer and redraw.
 */
#include "site/frmCnfgSite.h"
#include "project/PjctOper.h"
#include "editors/frmBmap.h"
#include "forms/CmndGard.h"
#include "forms/CtrlKit.h"
#include "forms/EntryUtil.h"
#include "forms/FormName.h"
#include "forms/FormUtil.h"
#include "link/CommCnct.h"
#include "link/frmPswd.h"
#include "link/MbusUtil.h"
#include "link/SiteXfer.h"
#include "link/XferTran.h"
#include "model/ApplGlob.h"
#include "model/LinkState.h"
#include "model/LogCat.h"
#include "model/MdlType.h"
#include "model/PjctData.h"
#include "platform/MsgBox.h"
#include "site/frmMchg.h"
#include "site/frmPortRmot.h"
#include "site/SiteEdit.h"
#include "site/SiteEntr.h"
#include "site/SiteForm.h"
#include <QCloseEvent>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Indexed by SiteFld, so the order must follow that enumeration. The header declares txtFld with
// 14 elements to match; a further field needs a caption here and a larger array there, since
// FldMake indexes both up to SiteFldCount without a check.
const char *const FldLabl[SiteFldCount] = {
    "Site name", "Project name", "Primary Modbus slave address", "Virtual Modbus slave address",
    "End-of-day minute", "End-of-hour minute", "Barometric pressure (kPaa)", "Event log download timeout",
    "Event log download vrt slv location", "Pass-thru: Max PLC window size", "Pass-thru: Word region address",
    "Pass-thru: Word region size", "Pass-thru: Bit region address", "Pass-thru: Bit region size",
};

const QString RdOnly = QStringLiteral("Read-only.");
const QString ClckView = QStringLiteral("Click the box or press any key to view.");

// A key that acts on a box that opens something instead of taking text.
bool KeyActs(const QKeyEvent *k)
{
    // Tab and Shift+Tab must go on moving the focus. Tab carries a text character, so the test
    // below would take it for an action.
    if (k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab)
        return false;
    // Arrow and Shift keys carry no text and are left to the box, while a letter or the space bar
    // acts. Return and Enter are named outright so that they act whatever text the event holds.
    return !k->text().isEmpty() || k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter;
}

} // namespace

frmCnfgSite::frmCnfgSite(QWidget *pParent) : SiteChld("frmCnfgSite", QStringLiteral("Site Configuration"), true, pParent)
{
    auto *grdFld = FldMake();
    auto *fraStat = StatMake();
    // Has to run before aBtn is filled, because the list copies the button pointers and would
    // otherwise hold nulls.
    BtnsMake();
    auto *pnlMbus = MbusMake();
    auto *grdBtn = new QGridLayout;
    const QList<QPushButton *> aBtn{cmdPoll, cmdRead, cmdWrit, cmdAckC, cmdMetr, cmdPrvr, cmdDone,
                                    cmdRmot[0], cmdRmot[1], cmdRmot[2], cmdRmap, cmdPswd, cmdPlcG};
    // Fills downwards, seven to a column: index 6 (Done) lands in row 6 of column 0, index 7 (Port
    // 1) in row 0 of column 1, and index 12 (PLC Image) in row 5 of column 1.
    for (int i = 0; i < aBtn.size(); ++i)
        grdBtn->addWidget(aBtn[i], i % 7, i / 7);
    // Row 7 lies below the last button row and takes the spare height, which keeps the buttons
    // together at the top.
    grdBtn->setRowStretch(7, 1);

    auto *lay = new QGridLayout(this);
    lay->addLayout(grdFld, 0, 0, 2, 1);
    lay->addWidget(fraStat, 0, 1);
    lay->addLayout(grdBtn, 1, 1);
    lay->addWidget(pnlMbus, 2, 1);
    lay->addWidget(lblNote, 2, 0);
    NoteBind();
    FldBind();
    SiteLoad();
}

// One row counter serves the plain rows, the framed rows and the options row, so each gets a grid
// row of its own. The grid is returned without a parent and belongs to the window once the
// constructor adds it to the outer layout.
QGridLayout *frmCnfgSite::FldMake()
{
    auto *grdFld = new QGridLayout;
    int nRow = 0;
    const auto Row = [&](QGridLayout *g, QLabel *l, QLineEdit *e) {
        g->addWidget(l, nRow, 0);
        g->addWidget(e, nRow, 1);
        ++nRow;
    };
    for (int f = 0; f < SiteFldCount; ++f) {
        const SiteFld e = SiteFld(f);
        txtFld[size_t(f)] = CtrlMake<QLineEdit>(this, SiteFldCtrl(e));
        // The caption's object name is the box's name with its first three characters replaced by
        // lbl, so a control name needs a three-character prefix.
        auto *l = CtrlMake<QLabel>(this, QStringLiteral("lbl") + SiteFldCtrl(e).mid(3), QString::fromUtf8(FldLabl[f]));
        // Kept because DsplCnfg replaces this caption at run time.
        if (e == SiteFldBrPs)
            lblBrPs = l;
        // This row and the next framed one get a panel each, so that DsplStat can show or hide
        // caption and box together according to the firmware.
        if (e == SiteFldEdTo) {
            pnlEdTo = PanlMake("pnlEdTo", l, txtFld[size_t(f)]);
            grdFld->addWidget(pnlEdTo, nRow++, 0, 1, 2);
        } else if (e == SiteFldEdLc) {
            pnlEdLc = PanlMake("pnlEdLc", l, txtFld[size_t(f)]);
            grdFld->addWidget(pnlEdLc, nRow++, 0, 1, 2);
        } else {
            Row(grdFld, l, txtFld[size_t(f)]);
        }
        // The options box is no SiteFld, so it is slipped in here by hand, right under the
        // barometric pressure. It is read-only because its value is changed through BmapEdit,
        // which eventFilter reaches by way of txtIopt_Click.
        if (e == SiteFldBrPs) {
            txtIopt = CtrlMake<QLineEdit>(this, QStringLiteral("txtIopt"));
            txtIopt->setReadOnly(true);
            txtIopt->installEventFilter(this);
            auto *lo = CtrlMake<QLabel>(this, QStringLiteral("lblIopt"), QStringLiteral("Site options"));
            Row(grdFld, lo, txtIopt);
        }
    }
    // The rows in frames of their own (shown by firmware) line their boxes up with the grid's:
    // their caption takes the width of the caption column, their box the rest.
    int nLabl = 0;
    // The widest caption decides: with hints of 120, 200 and 260 pixels, each framed caption is
    // fixed at 260 and the column gets that as its minimum. Framed captions are found by their
    // parent, since the grid holds only their frames and indexOf returns -1 for them.
    for (const QLabel *l : findChildren<QLabel *>())
        if (grdFld->indexOf(l) >= 0 || l->parentWidget() == pnlEdTo || l->parentWidget() == pnlEdLc)
            nLabl = std::max(nLabl, l->sizeHint().width());
    grdFld->setColumnMinimumWidth(0, nLabl);
    for (QFrame *p : {pnlEdTo, pnlEdLc}) {
        // The cast and the item numbers rely on PanlMake, which gives the frame a horizontal box
        // layout with the caption as item 0 and the box as item 1. PanlMake lets the caption
        // stretch; here that is turned round so the box does.
        auto *h = static_cast<QBoxLayout *>(p->layout());
        h->itemAt(0)->widget()->setFixedWidth(nLabl);
        h->setStretch(0, 0);
        h->setStretch(1, 1);
    }
    txtFld[SiteFldSnam]->setMaxLength(64);
    txtFld[SiteFldPjct]->setMaxLength(20);
    // Shows about 40 wide characters at once; longer names, up to the limit of 64, scroll inside
    // the box.
    txtFld[SiteFldSnam]->setMinimumWidth(fontMetrics().horizontalAdvance(QString(40, QLatin1Char('M'))));
    return grdFld;
}

// Status boxes.
QGroupBox *frmCnfgSite::StatMake()
{
    auto *fraStat = CtrlMake<QGroupBox>(this, QStringLiteral("fraStat"), QStringLiteral("Module"));
    auto *grdStat = new QGridLayout(fraStat);
    int nStat = 0;
    // Makes one read-only status row and returns its box for the caller to keep. The event filter
    // is installed on every one, but eventFilter opens something only for txtStat, txtEdPt and
    // txtMchg. The name needs a three-character prefix here too: txtSrnr gives lblSrnr.
    const auto Stat = [&](const char *sName, const char *sLabl) {
        QLineEdit *e = CtrlMake<QLineEdit>(this, QLatin1String(sName));
        e->setReadOnly(true);
        e->installEventFilter(this);
        auto *l = CtrlMake<QLabel>(this, QStringLiteral("lbl") + QLatin1String(sName + 3), QLatin1String(sLabl));
        // Framed so that DsplStat can hide the whole row. Unlike the framed rows of FldMake, this
        // one keeps the stretch that PanlMake set.
        if (qstrcmp(sName, "txtEdPt") == 0) {
            pnlEdPt = PanlMake("pnlEdPt", l, e);
            grdStat->addWidget(pnlEdPt, nStat++, 0, 1, 2);
        } else {
            grdStat->addWidget(l, nStat, 0);
            grdStat->addWidget(e, nStat++, 1);
        }
        return e;
    };
    txtSrnr = Stat("txtSrnr", "Serial number");
    txtFvrs = Stat("txtFvrs", "Firmware version/revision number");
    txtPlcS = Stat("txtPlcS", "PLC status");
    txtStat = Stat("txtStat", "Site status");
    txtEdPt = Stat("txtEdPt", "Event log download sessions");
    txtMchg = Stat("txtMchg", "Configuration changed");
    // DsplStat switches this box between two texts; the width is reserved for the longer one, with
    // 16 pixels to spare for the frame and margins.
    txtMchg->setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("*Click Me*")) + 16);
    return fraStat;
}

void frmCnfgSite::BtnsMake()
{
    cmdPoll = BtnMake(QStringLiteral("cmdPoll"), "&Poll");
    cmdRead = BtnMake(QStringLiteral("cmdRead"), "&Read");
    cmdWrit = BtnMake(QStringLiteral("cmdWrit"), "&Write");
    cmdAckC = BtnMake(QStringLiteral("cmdAckC"), "&Ack Chg");
    cmdMetr = BtnMake(QStringLiteral("cmdMetr"), "Me&ters");
    cmdPrvr = BtnMake(QStringLiteral("cmdPrvr"), "Pro&ver");
    cmdDone = BtnMake(QStringLiteral("cmdDone"), "&Done");
    // Port indexes run from 0 to 2 and the captions from 1 to 3, with the digit as the shortcut
    // key. The temporary UTF-8 buffer lives until the call ends, which is enough because BtnMake
    // copies the text into a QString.
    for (int i = 0; i < 3; ++i)
        cmdRmot[size_t(i)] = BtnMake(CtrlIndx(QStringLiteral("cmdRmot"), i), QStringLiteral("Port &%1").arg(i + 1).toUtf8().constData());
    cmdRmap = BtnMake(QStringLiteral("cmdRmap"), "Re&mapping");
    cmdPswd = BtnMake(QStringLiteral("cmdPswd"), "Pas&sword");
    cmdPlcG = BtnMake(QStringLiteral("cmdPlcG"), "PLC Ima&ge");
}

QGroupBox *frmCnfgSite::MbusMake()
{
    auto *pnlMbus = CtrlMake<QGroupBox>(this, QStringLiteral("pnlMbus"), QStringLiteral("Result"));
    lblMbusStat = CtrlMake<QLabel>(pnlMbus, QStringLiteral("lblMbusStat"));
    lblMbusStat->setWordWrap(true);
    // Reserves two text lines, so a message that wraps once does not push the layout about.
    lblMbusStat->setMinimumHeight(2 * fontMetrics().height() + 4);
    lblMbusTime = CtrlMake<QLabel>(pnlMbus, QStringLiteral("lblMbusTime"));
    {
        auto *g = new QGridLayout(pnlMbus);
        g->addWidget(lblMbusStat, 0, 0);
        g->addWidget(lblMbusTime, 0, 1, Qt::AlignRight | Qt::AlignTop);
        g->setColumnStretch(0, 1);
    }
    // Its parent is the window and not the result group, because the constructor places it under
    // the field grid.
    lblNote = CtrlMake<QLabel>(this, QStringLiteral("lblNote"));
    lblNote->setWordWrap(true);
    lblNote->setMinimumHeight(3 * fontMetrics().height() + 6);
    return pnlMbus;
}

// Notes of the buttons and the status boxes.
void frmCnfgSite::NoteBind()
{
    NoteSet(cmdPoll, QStringLiteral("Read site status from the Module."));
    NoteSet(cmdRead, QStringLiteral("Read the site configuration from the Module."));
    NoteSet(cmdWrit, QStringLiteral("Write the site configuration to the Module."));
    NoteSet(cmdAckC, QStringLiteral("Clear the \"Measurement configuration changed\" notification."));
    NoteSet(cmdMetr, QStringLiteral("Go to Meter Configuration."));
    NoteSet(cmdPrvr, QStringLiteral("Go to Prover Configuration."));
    NoteSet(cmdDone, QString());
    for (int i = 0; i < 3; ++i)
        NoteSet(cmdRmot[size_t(i)], QStringLiteral("Configure the Module's serial port %1.").arg(i + 1));
    NoteSet(cmdRmap, QStringLiteral("Remap Modbus addresses."));
    NoteSet(cmdPswd, QStringLiteral("Password-protect the Module."));
    NoteSet(cmdPlcG, QStringLiteral("Locations in the PLC of image files --") + CRLF
                         + QStringLiteral("  0 => not defined (file will not be scanned)") + CRLF
                         + QStringLiteral("  else must lie between 400001 and 465535."));
    NoteSet(txtSrnr, RdOnly);
    NoteSet(txtFvrs, RdOnly);
    NoteSet(txtPlcS, RdOnly + CRLF + QStringLiteral("0 PLC on-line, 1 PLC off-line."));
    NoteSet(txtStat, RdOnly + CRLF + ClckView);
    NoteSet(txtEdPt, RdOnly + CRLF + ClckView);
    NoteSet(txtMchg, RdOnly + CRLF + ClckView + CRLF
                         + QStringLiteral("To acknowledge the changes, click the \"Ack Chg\" button."));
    NoteSet(txtIopt, QStringLiteral("Click the box or press any key to edit."));

    connect(cmdPoll, &QPushButton::clicked, this, &frmCnfgSite::cmdPoll_Click);
    connect(cmdRead, &QPushButton::clicked, this, &frmCnfgSite::cmdRead_Click);
    connect(cmdWrit, &QPushButton::clicked, this, &frmCnfgSite::cmdWrit_Click);
    connect(cmdAckC, &QPushButton::clicked, this, &frmCnfgSite::cmdAckC_Click);
    connect(cmdMetr, &QPushButton::clicked, this, &frmCnfgSite::cmdMetr_Click);
    connect(cmdPrvr, &QPushButton::clicked, this, &frmCnfgSite::cmdPrvr_Click);
    connect(cmdDone, &QPushButton::clicked, this, &frmCnfgSite::cmdDone_Click);
    // The index is captured by value, because the loop variable is gone by the time a click
    // arrives.
    for (int i = 0; i < 3; ++i)
        connect(cmdRmot[size_t(i)], &QPushButton::clicked, this, [this, i] { cmdRmot_Click(i); });
    connect(cmdRmap, &QPushButton::clicked, this, &frmCnfgSite::cmdRmap_Click);
    connect(cmdPswd, &QPushButton::clicked, this, &frmCnfgSite::cmdPswd_Click);
    connect(cmdPlcG, &QPushButton::clicked, this, &frmCnfgSite::cmdPlcG_Click);
}

// The typed fields.
void frmCnfgSite::FldBind()
{
    for (int f = 0; f < SiteFldCount; ++f) {
        const SiteFld e = SiteFld(f);
        QLineEdit *pFld = txtFld[size_t(f)];
        SiteFieldBind(this, pFld, {[this, e] { lblNote->setText(SiteFldNote(e)); },
                         [this, e, pFld] {
                             QString sMsg;
                             // A refused entry returns before DsplCnfg, which would otherwise
                             // replace the typed text with the stored value before the user could
                             // correct it.
                             if (!SiteFldEntr(e, pFld->text(), sMsg)) {
                                 MsgBox(sMsg, vbOKOnly);
                                 FocusBack(pFld);
                                 return;
                             }
                             // Other fields may have been cleared by the rules.
                             DsplCnfg();
                         },
                         [e] { return SiteFldText(e); }});
    }
}

// Load.
void frmCnfgSite::SiteLoad()
{
    FormInit(this);
    for (QLineEdit *p : txtFld)
        StylEdit(p, false);
    // The boxes styled with true, here and below, are the ones on which eventFilter acts on a
    // click or key; keep the two lists in step.
    StylEdit(txtIopt, true);
    for (QLineEdit *p : {txtSrnr, txtFvrs, txtPlcS})
        StylDspl(p, false, false);
    for (QLineEdit *p : {txtStat, txtEdPt, txtMchg})
        StylDspl(p, true, false);
    FormPlace(this, 0, 0);
    // These two write to nearly every widget of the window, so they can run only after all the
    // parts have been made.
    DsplCnfg();
    DsplStat();
}

QPushButton *frmCnfgSite::BtnMake(const QString &sName, const char *sText)
{
    auto *p = CtrlMake<QPushButton>(this, sName, QString::fromUtf8(sText));
    // Sends the button's FocusIn events through eventFilter to SiteChld; clicks and keys pass on
    // to the button untouched.
    p->installEventFilter(this);
    return p;
}

// Adding the two widgets to the frame's layout also makes the frame their parent, so hiding the
// frame hides both.
QFrame *frmCnfgSite::PanlMake(const char *sName, QLabel *l, QLineEdit *e)
{
    auto *p = CtrlMake<QFrame>(this, QLatin1String(sName));
    auto *h = new QHBoxLayout(p);
    h->setContentsMargins(0, 0, 0, 0);
    h->addWidget(l, 1);
    h->addWidget(e);
    return p;
}

bool frmCnfgSite::eventFilter(QObject *o, QEvent *e)
{
    // Focus handling belongs to the base class and comes first, for every watched control.
    if (e->type() == QEvent::FocusIn)
        return SiteChld::eventFilter(o, e);
    const bool bClck = e->type() == QEvent::MouseButtonPress
        && static_cast<QMouseEvent *>(e)->button() == Qt::LeftButton;
    const bool bKey = e->type() == QEvent::KeyPress;
    if (!bClck && !bKey)
        return false;
    // Null for a mouse click, so the key tests below are skipped and a left click goes straight to
    // the action.
    const auto *k = bKey ? static_cast<QKeyEvent *>(e) : nullptr;
    if (o == txtIopt) {
        // Escape puts the stored options back in the box without opening the editor. Returning
        // true consumes the key, so it goes no further.
        if (k && k->key() == Qt::Key_Escape) {
            txtIopt->setText(HexFld(SiteCnfg.Opts, 4) + QLatin1Char('h'));
            return true;
        }
        if (k && !KeyActs(k))
            return false;
        txtIopt_Click();
        return true;
    }
    if (o == txtStat || o == txtEdPt || o == txtMchg) {
        // Here Escape opens the view like any other acting key. It is named separately so that
        // this does not depend on the event carrying text.
        if (k && !KeyActs(k) && k->key() != Qt::Key_Escape)
            return false;
        if (o == txtStat)
            txtStat_Click();
        else if (o == txtEdPt)
            txtEdPt_Click();
        else
            txtMchg_Click();
        return true;
    }
    return false;
}

// Redraws all configuration fields from the project, not just the one edited, since one entry can
// change others. It stores nothing, so it can be called at any time once the widgets exist.
void frmCnfgSite::DsplCnfg()
{
    for (int f = 0; f < SiteFldCount; ++f)
        txtFld[size_t(f)]->setText(SiteFldText(SiteFld(f)));
    txtIopt->setText(HexFld(SiteCnfg.Opts, 4) + QLatin1Char('h'));
    // Overrides the fixed caption from FldLabl, so this has to be refreshed along with the values.
    lblBrPs->setText(SiteBrPsLabl());
}

// Shows the last report held in SiteImage and does not ask the module; callers that want fresh
// values run SiteRead or SiteUpld first.
void frmCnfgSite::DsplStat()
{
    const SiteImageRec &s = SiteImage;
    txtSrnr->setText(QString::number(s.SrlNmbr));
    txtFvrs->setText(VrsnRvsnText(int32_t(s.FirmCode), int32_t(s.FirmRvsn)));
    txtPlcS->setText(QString::number(s.PlcStat));
    // Only the low 16 bits go into the four-digit box, and only the low 8 into the two-digit one
    // below: a session value of 0x01A3 is passed on as 0xA3.
    txtStat->setText(HexFld(int32_t(s.SiteStat & 0xFFFF), 4) + QLatin1Char('h'));
    txtEdPt->setText(HexFld(s.EvlgSesn & 0xFF, 2) + QLatin1Char('h'));
    // One summary value drives both the text and the button, so the acknowledge command is enabled
    // exactly when the box invites a click.
    const uint16_t nSumm = SiteChngSumm();
    txtMchg->setText(nSumm != 0 ? QStringLiteral("*Click Me*") : QStringLiteral("<none>"));
    cmdAckC->setEnabled(nSumm != 0);
    // With FirmVrsn at 0x0205 the event log rows and the Prover button are all hidden; 0x0206
    // brings in the three rows, and 0x0207 the button as well.
    pnlEdTo->setVisible(FirmVrsn >= 0x0206);
    pnlEdLc->setVisible(FirmVrsn >= 0x0206);
    pnlEdPt->setVisible(FirmVrsn >= 0x0206);
    cmdPrvr->setVisible(FirmVrsn >= 0x0207);
    cmdPlcG->setVisible(MdlTCurr.PlcI);
}

void frmCnfgSite::cmdPoll_Click()
{
    CmndGard cmnd(this);
    if (FocusTest(cmdPoll) || MbusBusy(this))
        return;
    // Taken before CommCnctNeed, which may raise the level; afterwards it could no longer be told
    // whether connecting had already done the poll.
    const bool bLow = PortLocl.CnctLvl < CnctLvlPoll;
    if (!CommCnctNeed(this, CnctLvlPoll, MdlTCurr.MdlTIndx))
        return;
    // Going on line has just polled the site.
    if (!bLow && !SiteReadShow(this, SiteRead(this, ocxMbus())))
        return;
    DsplStat();
}

void frmCnfgSite::cmdRead_Click()
{
    CmndGard cmnd(this);
    if (FocusTest(cmdRead) || MbusBusy(this) || !CommCnctNeed(this, CnctLvlPoll, MdlTCurr.MdlTIndx))
        return;
    // The upload overwrites SiteCnfg, so a copy is needed to tell whether the project really
    // changed. Reading back identical values does not call PjctChng.
    const SiteCnfgRec old = SiteCnfg;
    int16_t nRslt = 0;
    qCInfo(lcSite) << "reading the site";
    if (!SiteUpld(this, ocxMbus(), &nRslt)) {
        qCInfo(lcSite) << "site not read:" << nRslt;
        SiteReadShow(this, nRslt);
        return;
    }
    if (!SiteSame(old, SiteCnfg))
        PjctChng();
    DsplStat();
    DsplCnfg();
}

void frmCnfgSite::cmdWrit_Click()
{
    CmndGard cmnd(this);
    if (FocusTest(cmdWrit) || MbusBusy(this))
        return;
    if (MsgBox(QStringLiteral("Writing new configuration for site.") + CRLFCRLF + QStringLiteral("Continue ?"),
               vbQuestion + vbYesNo) != vbYes)
        return;
    // A second question comes up only when the address or port settings differ. Both are asked
    // before going on line, so a refusal costs no connection.
    if (SlavPortChng()
        && MsgBox(QStringLiteral("Slave address and/or port parameters are changing.") + CRLFCRLF
                      + QStringLiteral("Continue ?"),
                  vbQuestion + vbYesNo) != vbYes)
        return;
    if (!CommCnctNeed(this, CnctLvlWrit, MdlTCurr.MdlTIndx))
        return;
    qCInfo(lcSite) << "writing the site";
    if (!SiteDnld(this, ocxMbus())) {
        qCInfo(lcSite) << "site not written";
        return;
    }
    // Reads the status again so that DsplStat shows the module as it is after the write.
    SiteRead(this, ocxMbus());
    DsplStat();
}

void frmCnfgSite::cmdAckC_Click()
{
    CmndGard cmnd(this);
    if (FocusTest(cmdAckC))
        return;
    if (MsgBox(QStringLiteral("Really clear the \"Measurement configuration changed\" notification ?"), vbOKCancel)
        != vbOK)
        return;
    // Tested after the question has been answered, so a transaction begun while the box was open
    // is still noticed.
    if (MbusBusy(this) || !CommCnctNeed(this, CnctLvlWrit, MdlTCurr.MdlTIndx))
        return;
    // Chosen by the firmware code the module reported, not by FirmVrsn. From 0x0207 on, k is 1 and
    // the call gets 218 and 82; below that, it gets 219 and 81.
    const int k = SiteImage.FirmCode >= 0x0207 ? 1 : 0;
    XferWritInit(ocxMbus(), 219 - k, int16_t(81 + k));
    XferRun(this, ocxMbus(), QStringLiteral("Acknowledging change"));
    SiteRead(this, ocxMbus());
    DsplStat();
}

void frmCnfgSite::cmdMetr_Click()
{
    if (!FocusTest(cmdMetr))
        FormOpen(FormName::frmCnfgMetr);
}

void frmCnfgSite::cmdPrvr_Click()
{
    if (!FocusTest(cmdPrvr))
        FormOpen(FormName::frmCnfgPrvr);
}

void frmCnfgSite::cmdDone_Click()
{
    if (!FocusTest(cmdDone))
        close();
}

namespace {
// This window shows the busy pointer while a dialog it opened is up.
class WaitPtr {
public:
    explicit WaitPtr(QWidget *p) : m_p(p) { p->setCursor(Qt::WaitCursor); }
    ~WaitPtr()
    {
        // The dialog runs its own event loop, in which the window may be deleted; QPointer then
        // turns null and the cursor is left alone.
        if (m_p)
            m_p->unsetCursor();
    }
    // A second copy would unset the cursor when it went out of scope, while the dialog might still
    // be open.
    WaitPtr(const WaitPtr &) = delete;
    WaitPtr &operator=(const WaitPtr &) = delete;

private:
    QPointer<QWidget> m_p;
};
} // namespace

void frmCnfgSite::cmdRmot_Click(int i)
{
    if (FocusTest(cmdRmot[size_t(i)]))
        return;
    // Declared before the dialog, so it is destroyed after it: the normal pointer returns once the
    // dialog is gone.
    WaitPtr wait(this);
    frmPortRmot dlg(int16_t(i), this);
    DlgExec(dlg);
}

void frmCnfgSite::cmdRmap_Click()
{
    if (!FocusTest(cmdRmap))
        FormOpen(FormName::frmRmap);
}

// The dialog runs its own transactions, so a transaction in flight does not refuse it here.
void frmCnfgSite::cmdPswd_Click()
{
    CmndGard cmnd(this);
    if (FocusTest(cmdPswd) || !CommCnctNeed(this, CnctLvlWrit, MdlTCurr.MdlTIndx))
        return;
    WaitPtr wait(this);
    // PswdShow takes no arguments, so the mode is handed over in PswdParm and must be set before
    // the call.
    PswdParm.Mode = 2;
    PswdShow();
}

void frmCnfgSite::cmdPlcG_Click()
{
    if (FocusTest(cmdPlcG))
        return;
    SitePlcGEdit(this);
}

void frmCnfgSite::txtIopt_Click()
{
    if (FocusTest(txtIopt))
        return;
    BmapDefn d;
    SiteIoptDefn(d);
    d.Ownr = this;
    // The options are stored only when BmapEdit returns true. The redraw follows either way and
    // covers the whole form, because the options can affect more than this box.
    if (BmapEdit(d))
        SiteIoptSet(d.Valu);
    DsplCnfg();
}

// View only: the result of BmapEdit is ignored and d.Valu is not written back, unlike in
// txtIopt_Click. The same holds for txtStat_Click.
void frmCnfgSite::txtEdPt_Click()
{
    BmapDefn d;
    SiteEdPtDefn(d);
    d.Ownr = this;
    BmapEdit(d);
}

void frmCnfgSite::txtStat_Click()
{
    BmapDefn d;
    SiteStatDefn(d);
    d.Ownr = this;
    BmapEdit(d);
}

void frmCnfgSite::txtMchg_Click()
{
    WaitPtr wait(this);
    frmMchg dlg(this);
    DlgExec(dlg);
}
