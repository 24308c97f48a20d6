/*
 * Runs the meter audit window: the user picks a meter and a number of scans, and CmdRead passes
 * AudtHead and the window itself to AudtRead. AudtShow copies the header into the boxes,
 * AudtLabels fits captions and visible frames to the current meter, and AudtScanDone builds the
 * record Rpt that CmdLogf and CmdPrnt later use. FormActv configures the link and empties the
 * display on first activation; closeEvent clears the storage and drops the link. Events are still
 * handled during a Read, so m_bRead, m_bStop and m_bClsd decide what the handlers may do.
 */
#include "history/frmAudt.h"

#include "editors/frmLogf.h"
#include "forms/CmndGard.h"
#include "forms/CtrlKit.h"
#include "forms/EntryUtil.h"
#include "forms/FormName.h"
#include "forms/FormUtil.h"
#include "history/frmAudtDetl.h"
#include "history/HistCtrl.h"
#include "link/CommCnct.h"
#include "link/MetrSync.h"
#include "model/ApplGlob.h"
#include "model/LinkState.h"
#include "model/MdlType.h"
#include "model/MsysInfo.h"
#include "model/PjctData.h"
#include "platform/MsgBox.h"
#include "projfile/PrntCnfg.h"
#include "projfile/PrntPage.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// CurrMetr counts from 1; the clamp makes 0 read the record of meter 1 and 17 that of meter 16.
const MetrOnlnRec &Onln() { return MetrOnln[size_t(std::clamp<int>(CurrMetr, 1, 16) - 1)]; }

} // namespace

// Registers a maker under each form name, so that a caller can open a window by name without
// knowing its type; CmdDetl opens the detail window by such a name.
void AudtFormReg()
{
    FormMakerSet(FormName::frmAudt, [] { return new frmAudt; });
    FormMakerSet(FormName::frmAudtDetl, [] { return new frmAudtDetl; });
}

frmAudt::frmAudt(QWidget *pParent) : HistForm(pParent)
{
    setObjectName(FormName::frmAudt);
    setWindowTitle(QStringLiteral("Meter Audit Scan"));
    setAttribute(Qt::WA_DeleteOnClose);
    // The three layout makers create widgets that FormLoad styles and BindMake connects, so they
    // have to run before both.
    auto *lay = new QVBoxLayout(this);
    lay->addLayout(TopMake());
    auto *mid = new QHBoxLayout;
    mid->addLayout(LeftMake());
    mid->addLayout(RightMake());
    cmdLogf = CtrlMake<QPushButton>(this, "cmdLogf", "&Log");
    cmdPrnt = CtrlMake<QPushButton>(this, "cmdPrnt", "&Print");
    cmdClos = CtrlMake<QPushButton>(this, "cmdClos", "&Close");
    lblNote = CtrlMake<QLabel>(this, QStringLiteral("lblNote"));
    lblNote->setWordWrap(true);
    lblNote->setMinimumHeight(3 * fontMetrics().height());
    lay->addLayout(mid);
    lay->addWidget(lblNote);
    auto *bot = new QHBoxLayout;
    bot->addWidget(cmdLogf);
    bot->addWidget(cmdPrnt);
    bot->addStretch();
    bot->addWidget(cmdClos);
    lay->addLayout(bot);
    FormLoad();
    BindMake();
}

// A frame of a label and a value box.
QWidget *frmAudt::PairMake(const char *sKey, const QString &sLabl, QLineEdit *&pBox, QLabel **ppLabl)
{
    // The key makes the three object names: "Snam" gives pnlSnam, lblSnam and txtSnam. The box is
    // returned through pBox, a reference to the caller's member.
    auto *w = CtrlMake<QWidget>(this, QStringLiteral("pnl") + QLatin1String(sKey));
    auto *l = new QHBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    QLabel *lb = CtrlMake<QLabel>(w, QStringLiteral("lbl") + QLatin1String(sKey), sLabl);
    pBox = CtrlMake<QLineEdit>(w, QStringLiteral("txt") + QLatin1String(sKey));
    pBox->setReadOnly(true);
    pBox->setMinimumWidth(110);
    l->addWidget(lb, 1);
    l->addWidget(pBox);
    // Callers ask for the label where AudtLabels later rewrites the caption with the units in use.
    if (ppLabl)
        *ppLabl = lb;
    return w;
}

// The meter and audit selectors and the read buttons.
QLayout *frmAudt::TopMake()
{
    txtMetr = CtrlMake<QLineEdit>(this, QStringLiteral("txtMetr"));
    spnMetr = new SpinBtn(QStringLiteral("spnMetr"), this);
    auto *pnlMetr = CtrlMake<QGroupBox>(this, QStringLiteral("pnlMetr"), QStringLiteral("Select Meter"));
    {
        auto *l = new QHBoxLayout(pnlMetr);
        l->addWidget(CtrlMake<QLabel>(pnlMetr, QStringLiteral("lblMetr"), QStringLiteral("Meter number")));
        l->addWidget(txtMetr);
        l->addWidget(spnMetr);
        txtMetr->setFixedWidth(40);
    }
    txtAscn = CtrlMake<QLineEdit>(this, QStringLiteral("txtAscn"));
    spnAscn = new SpinBtn(QStringLiteral("spnAscn"), this);
    auto *pnlAscn = CtrlMake<QGroupBox>(this, QStringLiteral("pnlAscn"), QStringLiteral("Select Audit"));
    {
        auto *l = new QHBoxLayout(pnlAscn);
        l->addWidget(CtrlMake<QLabel>(pnlAscn, QStringLiteral("lblAscn"), QStringLiteral("Number of scans")));
        l->addWidget(txtAscn);
        l->addWidget(spnAscn);
        txtAscn->setFixedWidth(40);
    }
    cmdRead = CtrlMake<QPushButton>(this, "cmdRead", "&Read");
    cmdDetl = CtrlMake<QPushButton>(this, "cmdDetl", "&Details");

    auto *top = new QHBoxLayout;
    top->addWidget(pnlMetr);
    top->addWidget(pnlAscn);
    top->addWidget(cmdRead);
    top->addWidget(cmdDetl);
    top->addStretch();
    return top;
}

// The audit's values, a frame each.
QLayout *frmAudt::LeftMake()
{
    QWidget *pnlSnam = PairMake("Snam", QStringLiteral("Site Name"), txtSnam);
    QWidget *pnlPjct = PairMake("Pjct", QStringLiteral("Project"), txtPjct);
    QWidget *pnlMtag = PairMake("Mtag", QStringLiteral("Meter Tag"), txtMtag);
    for (QLineEdit *e : {txtSnam, txtPjct, txtMtag}) {
        e->setReadOnly(false);
        e->setMinimumWidth(220);
    }
    pnlStmA = PairMake("StmA", QStringLiteral("Active Stream"), txtStmA);
    QWidget *pnlWclk = PairMake("Wclk", QStringLiteral("Wallclock at audit start"), txtWclk);
    txtWclk->setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("0000/00/00.00:00:00")) + 20);
    QWidget *pnlCtUp = PairMake("CtUp", QStringLiteral("Up-counter"), txtCtUp);
    QWidget *pnlCtDn = PairMake("CtDn", QStringLiteral("Down-counter"), txtCtDn);
    QWidget *pnlBrPs = PairMake("BrPs", QStringLiteral("Barometric pressure (psia)"), txtBrPs, &lblBrPs);
    pnlBnDn = PairMake("BnDn", QStringLiteral("Water density at 60°F (kg/m3)"), txtBnDn, &lblBnDn);
    pnlShrk = PairMake("Shrk", QStringLiteral("Shrinkage factor"), txtShrk);
    pnlVisc = PairMake("Visc", QStringLiteral("Viscosity"), txtVisc);
    pnlFacT = PairMake("FacT", QStringLiteral("Temperature base factor"), txtFacT);
    pnlFacP = PairMake("FacP", QStringLiteral("Pressure base factor"), txtFacP);

    auto *left = new QVBoxLayout;
    for (QWidget *w : {pnlSnam, pnlPjct, pnlMtag, pnlStmA, pnlWclk, pnlCtUp, pnlCtDn, pnlBrPs, pnlBnDn, pnlShrk,
                       pnlVisc, pnlFacT, pnlFacP})
        left->addWidget(w);
    left->addStretch();
    return left;
}

// The orifice geometry, the linearization points and the result.
QLayout *frmAudt::RightMake()
{
    pnlDfme = CtrlMake<QGroupBox>(this, QStringLiteral("pnlDfme"), QStringLiteral("Orifice/pipe geometric parameters"));
    {
        auto *l = new QGridLayout(pnlDfme);
        l->addWidget(CtrlMake<QLabel>(pnlDfme, QStringLiteral("lblOrfc"), QStringLiteral("Orifice")), 0, 1);
        l->addWidget(CtrlMake<QLabel>(pnlDfme, QStringLiteral("lblTube"), QStringLiteral("Meter Tube")), 0, 2);
        // Each row gives its key, the members that receive the two boxes, the member for its label
        // and the caption. The diameter row passes null for the label because AudtLabels leaves
        // that caption alone.
        const std::array<std::tuple<const char *, QLineEdit **, QLineEdit **, QLabel **, const char *>, 3> aRow{{
            {"T", &txtOrfT, &txtTubT, &lblDfmT, "Temperature (°F)"},
            {"D", &txtOrfD, &txtTubD, nullptr, "Diameter (inches)"},
            {"A", &txtOrfA, &txtTubA, &lblDfmA, "Coefficient (/°F e-6)"}}};
        int r = 1;
        for (const auto &[k, ppO, ppT, ppL, s] : aRow) {
            QLabel *lb = CtrlMake<QLabel>(pnlDfme, QStringLiteral("lblDfm") + QLatin1String(k), QString::fromUtf8(s));
            if (ppL)
                *ppL = lb;
            *ppO = CtrlMake<QLineEdit>(pnlDfme, QStringLiteral("txtOrf") + QLatin1String(k));
            *ppT = CtrlMake<QLineEdit>(pnlDfme, QStringLiteral("txtTub") + QLatin1String(k));
            l->addWidget(lb, r, 0);
            l->addWidget(*ppO, r, 1);
            l->addWidget(*ppT, r, 2);
            ++r;
        }
    }
    pnlCrvg = CtrlMake<QGroupBox>(this, QStringLiteral("pnlCrvg"), QStringLiteral("Meter Factor Linearization "));
    {
        auto *l = new QGridLayout(pnlCrvg);
        l->addWidget(CtrlMake<QLabel>(pnlCrvg, QStringLiteral("lblItem"), QStringLiteral("No.")), 0, 0);
        l->addWidget(CtrlMake<QLabel>(pnlCrvg, QStringLiteral("lblFctr"), QStringLiteral("Meter factor")), 0, 1);
        l->addWidget(CtrlMake<QLabel>(pnlCrvg, QStringLiteral("lblRate"), QStringLiteral("Flow rate")), 0, 2);
        // The arrays are used from index 1, so that k is the point's number, its grid row and its
        // index alike; element 0 is not used.
        for (int k = 1; k <= 5; ++k) {
            l->addWidget(CtrlMake<QLabel>(pnlCrvg, "lblMfip", k, QString::number(k)), k, 0);
            txtFctr[size_t(k)] = CtrlMake<QLineEdit>(pnlCrvg, "txtFctr", k);
            txtRate[size_t(k)] = CtrlMake<QLineEdit>(pnlCrvg, "txtRate", k);
            l->addWidget(txtFctr[size_t(k)], k, 1);
            l->addWidget(txtRate[size_t(k)], k, 2);
        }
    }
    lblMbusStat = CtrlMake<QLabel>(this, QStringLiteral("lblMbusStat"));
    lblMbusStat->setMinimumWidth(240);
    lblMbusTime = CtrlMake<QLabel>(this, QStringLiteral("lblMbusTime"));
    pnlMbus = CtrlMake<QGroupBox>(this, QStringLiteral("pnlMbus"), QStringLiteral("Result"));
    {
        auto *l = new QVBoxLayout(pnlMbus);
        l->addWidget(lblMbusStat);
        l->addWidget(lblMbusTime);
    }
    auto *right = new QVBoxLayout;
    right->addWidget(pnlDfme);
    right->addWidget(pnlCrvg);
    right->addWidget(pnlMbus);
    right->addStretch();
    return right;
}

void frmAudt::FormLoad()
{
    // Held for as long as the window is open: closeEvent releases it.
    m_lock.emplace();
    FormInit(this);
    StylIdnt(txtSnam, false, 0, 0);
    StylIdnt(txtPjct, false, 0, 0);
    StylSlct(txtMetr);
    StylSlct(txtAscn);
    StylIndc(txtStmA);
    for (QLineEdit *e : {txtWclk, txtCtUp, txtCtDn, txtBrPs, txtBnDn, txtShrk, txtVisc, txtFacT, txtFacP, txtOrfT,
                         txtTubT, txtOrfD, txtTubD, txtOrfA, txtTubA})
        StylDspl(e, false, false);
    for (int k = 1; k <= 5; ++k) {
        StylDspl(txtFctr[size_t(k)], false, false);
        StylDspl(txtRate[size_t(k)], false, false);
    }
    // Depends on the model, not on the meter, so it is set once here; the frames that vary by
    // meter are handled in AudtLabels.
    pnlStmA->setVisible(MdlTCurr.Mult);
    FormPlace(this, 0, 0);
    m_sNote = QStringLiteral("\nTo read audits, select a meter and number of audits,\nthen click Read.");
    cmdDetl->setEnabled(false);
    cmdLogf->setEnabled(false);
    cmdPrnt->setEnabled(false);
    LogfDone = false;
}

void frmAudt::BindMake()
{
    FieldBind(txtMetr, {[this] {
                            lblNote->setText(QStringLiteral("The meter selected, between 1 and %1.").arg(MdlTCurr.Mtrs)
                                             + m_sNote);
                        },
                        [this] { MetrLost(); }, [] { return QString::number(CurrMetr); }});
    FieldBind(txtAscn, {[this] { lblNote->setText(QStringLiteral("1 is the first record, 2 is the second, and so on.") + m_sNote); },
                        [this] { AscnLost(); }, [] { return QString::number(AudtStor.ScanSlct); }});
    ArrwStepBind(txtMetr, [this](int d) { AudtMetrStep(d); });
    ArrwStepBind(txtAscn, [this](int d) { AudtScanStep(d); });
    // The step goes ahead when FocusValidate returns false, which keeps a click on the arrows from
    // stepping over an entry that has not been settled.
    spnMetr->Step = [this](int d) {
        if (!FocusValidate(txtMetr, cmdClos))
            AudtMetrStep(d);
    };
    spnAscn->Step = [this](int d) {
        if (!FocusValidate(txtAscn, cmdClos))
            AudtScanStep(d);
    };
    const QString sNames = QStringLiteral("Changes made here will appear in the log and report only.");
    const std::pair<QWidget *, QString> aHint[] = {
        {cmdRead, QStringLiteral("Audit the selected meter.\n  After the reading is completed, select an audit to view.")},
        {cmdDetl, QStringLiteral("View audit details.")},
        {cmdLogf, QStringLiteral("Log data into a file.")},
        {cmdPrnt, QStringLiteral("Print the current data.")},
        {cmdClos, QString()}, {txtSnam, sNames}, {txtPjct, sNames}, {txtMtag, sNames},
        {txtWclk, QString()}, {txtCtUp, QString()}, {txtCtDn, QString()},
    };
    for (const auto &[p, s] : aHint)
        HintSet(p, s);
    connect(cmdRead, &QPushButton::clicked, this, &frmAudt::CmdRead);
    connect(cmdDetl, &QPushButton::clicked, this, &frmAudt::CmdDetl);
    connect(cmdLogf, &QPushButton::clicked, this, &frmAudt::CmdLogf);
    connect(cmdPrnt, &QPushButton::clicked, this, &frmAudt::CmdPrnt);
    connect(cmdClos, &QPushButton::clicked, this, [this] {
        // During a Read the close waits for it, and the Read ends at its next transaction.
        if (m_bRead || (!FocusTest(cmdClos) && !MbusBusy(this)))
            close();
    });
}

frmAudt::~frmAudt() = default;

void frmAudt::FormActv()
{
    // An activation can still arrive between the close and the deletion; it must not configure the
    // link again.
    if (m_bClsd)
        return;
    MbusCnfg(this);
    // The link is configured on each activation, but the display is reset on the first one alone;
    // otherwise switching to another window and back would wipe the audit just read.
    if (m_bActv)
        return;
    m_bActv = true;
    txtMetr->setText(QString::number(CurrMetr));
    AudtClear();
    AudtLabels();
}

// A close is refused while the link is busy, and the window stays open. Once it is let through,
// the stored audits and the log texts are cleared, the link is dropped and the lock released, in
// that order. m_bClsd makes sure this happens once even if a second close event arrives.
void frmAudt::closeEvent(QCloseEvent *e)
{
    if (!m_bClsd) {
        if (MbusBusy(this)) {
            e->ignore();
            return;
        }
        m_bClsd = true;
        m_bActv = false;
        AudtStorClr();
        LogfText.clear();
        LogfCsv.clear();
        MbusDscn();
        m_lock.reset();
    }
    HistForm::closeEvent(e);
}

void frmAudt::keyPressEvent(QKeyEvent *e)
{
    // Plain Esc during a Read just asks it to stop, and the event is accepted so that the base
    // class does not act on it too. At other times, or with a modifier, Esc goes to the base
    // class.
    if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier && m_bRead) {
        m_bStop = true;
        e->accept();
        return;
    }
    HistForm::keyPressEvent(e);
}

bool frmAudt::AudtStop() const
{
    return m_bStop || (m_pCmnd && m_pCmnd->Gone());
}

// Treats a change of meter like a first activation: what was shown belongs to the previous meter,
// so it is cleared. AudtClear goes first because AudtLabels uses the ReadFlag that it resets.
void frmAudt::Form_SlctMetr()
{
    txtMetr->setText(QString::number(CurrMetr));
    AudtClear();
    AudtLabels();
}

void frmAudt::AudtShow()
{
    const AudtHeadRec &h = AudtHead;
    const std::pair<QLineEdit *, const QString *> a[] = {
        {txtStmA, &h.StmA}, {txtWclk, &h.Wclk}, {txtCtUp, &h.CtUp}, {txtCtDn, &h.CtDn}, {txtBrPs, &h.BrPs},
        {txtOrfT, &h.OrfT}, {txtOrfD, &h.OrfD}, {txtOrfA, &h.OrfA}, {txtTubT, &h.TubT}, {txtTubD, &h.TubD},
        {txtTubA, &h.TubA}, {txtVisc, &h.Visc}, {txtBnDn, &h.BnDn}, {txtShrk, &h.Shrk}, {txtFacT, &h.FacT},
        {txtFacP, &h.FacP}};
    for (const auto &[e, s] : a)
        e->setText(*s);
    // The boxes count from 1 and the header's arrays from 0: point 5 comes from element 4.
    for (int k = 1; k <= 5; ++k) {
        txtFctr[size_t(k)]->setText(h.Fctr[size_t(k - 1)]);
        txtRate[size_t(k)]->setText(h.Rate[size_t(k - 1)]);
    }
}

// Puts the window back to its state before a Read. The header is replaced before AudtShow is
// called, since AudtShow writes whatever AudtHead holds at that moment.
void frmAudt::AudtClear()
{
    AudtStor.ScanSlct = 0;
    AudtStorClr();
    txtAscn->setText(QStringLiteral("0"));
    ReadFlag = false;
    AudtHead = AudtHeadRec();
    AudtShow();
}

void frmAudt::AudtLabels()
{
    const MetrOnlnRec &o = Onln();
    // Unit system 1 takes entry 1, other values entry 0. The barometric pressure below has a unit
    // of its own, chosen from the site options and not from the meter.
    const MsysInfoRec &ms = MsysInfo[size_t(o.Clss.UnitSyst == 1 ? 1 : 0)];
    txtSnam->setText(SiteImage.SiteName.trimmed());
    txtPjct->setText(SiteImage.PjctName.trimmed());
    txtMtag->setText(o.Tag);
    lblDfmT->setText(QStringLiteral("Temperature (") + ms.TempUnit + u')');
    lblDfmA->setText(QStringLiteral("Coefficient (/") + ms.TempUnit + QStringLiteral(" e-6)"));
    lblBrPs->setText(QStringLiteral("Barometric pressure (") + MsysInfo[size_t(BrPsUnit(SiteImage.Opts))].PrsUnit
                     + QStringLiteral("a)"));
    lblBnDn->setText(QStringLiteral("Water density at ") + ms.TempBaseText + QStringLiteral(" (kg/m3)"));
    const int16_t g = o.Clss.PrdGrup;
    // Chooses the frames by the kind of meter. Device 1 shows the linearization, and the base
    // factors as well if its product group is 0. Another device shows the geometry and viscosity
    // unless bit 0x10 of the class word is set, in which case neither set appears. Density and
    // shrinkage depend on the product group alone, 4 or 6.
    const bool bLinr = o.Clss.Devc == 1;
    const bool bDfpr = !bLinr && !(o.Clss.ClssWord & 0x10);
    pnlBnDn->setVisible(g == 4 || g == 6);
    pnlShrk->setVisible(g == 4 || g == 6);
    pnlCrvg->setVisible(bLinr);
    pnlDfme->setVisible(bDfpr);
    pnlVisc->setVisible(bDfpr);
    pnlFacT->setVisible(bLinr && g == 0);
    pnlFacP->setVisible(bLinr && g == 0);
    const int m = std::clamp<int>(CurrMetr, 1, 16);
    StylIdnt(txtMtag, ReadFlag, o.CtrlOpts, int32_t(OnlnData[size_t(m - 1)].AlrmWord));
}

void frmAudt::MetrLost()
{
    MetrBoxLost(txtMetr);
}

void frmAudt::AudtMetrStep(int nDelta)
{
    MetrBoxStep(this, nDelta);
}

void frmAudt::AscnLost()
{
    // When BoxTake returns no number, ScanSlct keeps its value; otherwise the number is stored and
    // written back, so that the box shows it as stored.
    if (const auto n = BoxTake(txtAscn, 0, AudtScanMax)) {
        AudtStor.ScanSlct = int16_t(*n);
        txtAscn->setText(QString::number(*n));
    }
}

void frmAudt::AudtScanStep(int nDelta)
{
    // Stops at the ends instead of wrapping: at 0 a step of -1 gives 0 again and returns, and so
    // does +1 at AudtScanMax.
    const int16_t n = int16_t(std::clamp(AudtStor.ScanSlct + nDelta, 0, AudtScanMax));
    if (n == AudtStor.ScanSlct)
        return;
    AudtStor.ScanSlct = n;
    txtAscn->setText(QString::number(n));
}

void frmAudt::AudtReadFlag()
{
    // The flag comes first because AudtLabels passes it on to the styling of the tag box.
    ReadFlag = true;
    AudtShow();
    AudtLabels();
}

AudtRptName frmAudt::Names() const { return {txtSnam->text(), txtPjct->text(), txtMtag->text()}; }

void frmAudt::AudtScanDone(int16_t n)
{
    // Changes the text of the box but not ScanSlct. The report is rebuilt from the header as it
    // stands at each call, so the last call decides what Rpt holds.
    txtAscn->setText(QString::number(n));
    AudtRptBuild(Rpt, AudtHead, Names());
}

void frmAudt::CmdRead()
{
    // A second click while a Read is running would start another one on the same storage, so it is
    // turned away.
    if (m_bRead || FocusTest(cmdRead))
        return;
    // A close of this window or of the main window waits for the Read, which stops at its next
    // transaction (AudtStop).
    CmndGard cmnd(this);
    // AudtStop looks at the guard through this pointer. The guard lives on the stack, so the
    // pointer is set back to null before the method returns.
    m_pCmnd = &cmnd;
    m_bRead = true;
    // Cleared so that an Esc from an earlier Read does not stop this one.
    m_bStop = false;
    const bool bDone = AudtRead(this, AudtHead, *this);
    m_bRead = false;
    m_pCmnd = nullptr;
    if (bDone) {
        cmdDetl->setEnabled(true);
        cmdLogf->setEnabled(true);
        cmdPrnt->setEnabled(true);
    }
}

void frmAudt::CmdDetl()
{
    if (FocusTest(cmdDetl))
        return;
    auto *d = qobject_cast<frmAudtDetl *>(FormOpen(FormName::frmAudtDetl));
    if (d)
        d->OwnrSet(this);
    if (d && d->gnOvfl > 0)
        MsgBox(QStringLiteral("Need %1 more items in AudtDetl.").arg(d->gnOvfl));
    // The window deletes itself on closing, which can happen during the wait, so a QPointer, which
    // turns null on deletion, is tested before another member is touched.
    const QPointer<frmAudt> self(this);
    WaitEnbl(this);
    if (!self)
        return;
    activateWindow();
    // Puts the box back in step with ScanSlct, which may have changed during the wait.
    txtAscn->setText(QString::number(AudtStor.ScanSlct));
}

void frmAudt::CmdLogf()
{
    if (FocusTest(cmdLogf))
        return;
    // Cleared before the test, so that a refusal leaves no texts of an earlier log behind.
    LogfText.clear();
    LogfCsv.clear();
    if (Rpt.AudtRptDone != 1) {
        MsgBox(QStringLiteral("No data has been read."), vbExclamation);
        return;
    }
    LogfShow(this, AudtLogText(Rpt), AudtLogCsv(Rpt));
}

void frmAudt::CmdPrnt()
{
    if (FocusTest(cmdPrnt))
        return;
    if (Rpt.AudtRptDone != 1) {
        MsgBox(QStringLiteral("No data has been read."), vbExclamation);
        return;
    }
    bool bFail;
    {
        // The inner block ends the guard's life before a message box can open.
        BusyGard busy;
        // Counts as a failure when PrntSlct returned true and the printing then failed; a false
        // PrntSlct ends the command without a message.
        bFail = PrntSlct(-1, windowTitle()) && !AudtRptPrnt(Rpt);
    }
    if (bFail)
        MsgBox(PrntFailMsg(), vbExclamation);
}
