/*
 * Builds the meter configuration window, ties its boxes to the records of the current meter and
 * stream, and runs its commands. The constructor creates the controls frame by frame, arranges
 * them last, and the arranging step ends in FormLoad, which styles, binds and first fills them.
 * Nearly everything afterwards reads the globals CurrMetr and CurrStrm through Metr() and Strm(),
 * so one set of controls serves whichever meter and stream are selected. Commands first let the
 * field being edited validate and then act on the records. MetrShow recomputes visibility, locks
 * and captions from the record and passes on to MetrTextShow for the values. Unloading sets
 * m_bUnld, after which the field hooks do nothing.
 */
#include "meter/frmCnfgMetr.h"
#include "forms/FormSlct.h"
#include "project/PjctOper.h"

#include "forms/CmndGard.h"
#include "forms/CtrlKit.h"
#include "forms/EntryUtil.h"
#include "forms/FormName.h"
#include "forms/FormUtil.h"
#include "forms/SpinBtn.h"
#include "link/CommCnct.h"
#include "meter/frmDfme.h"
#include "meter/frmIdntMetr.h"
#include "meter/frmRaSl.h"
#include "meter/MetrEdit.h"
#include "meter/MetrText.h"
#include "model/ApplGlob.h"
#include "model/LinkState.h"
#include "model/MdlType.h"
#include "model/MsysInfo.h"
#include "model/PjctData.h"
#include "model/UnitUtil.h"
#include "platform/MsgBox.h"
#include "regmap/RegMap.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDialog>
#include <QEventLoop>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include <utility>

namespace {

// Returns a reference to the live record, not a copy, so a lambda that calls this later reaches
// the meter current at that moment. The number is one-based and clamped before the subtraction:
// CurrMetr 3 gives element 2, and a CurrMetr of 0 gives element 0 instead of an index of -1. Do
// not keep the reference across a change of CurrMetr, since it would go on naming the old meter.
MetrCnfgRec &Metr()
{
    return MetrCnfg[qBound<int>(1, CurrMetr, MetrMax) - 1];
}

// Streams live inside the meter's record, so this depends on both CurrMetr and CurrStrm. The
// stream number is clamped in the same way as the meter's.
StrmCnfg &Strm()
{
    return Metr().Strm[size_t(qBound<int>(1, CurrStrm, StrmMax) - 1)];
}

} // namespace

// Ties form names to makers that create a new window on each call. DlgShow opens three of these
// dialogs by the same name constants, so a dialog added here needs both its maker and a handler
// that uses the matching name.
void MetrFormReg()
{
    FormMakerSet(FormName::frmCnfgMetr, [] { return new frmCnfgMetr; });
    FormMakerSet(FormName::frmIdntMetr, [] { return new frmIdntMetr; });
    FormMakerSet(FormName::frmDfme, [] { return new frmDfme; });
    FormMakerSet(FormName::frmRaSl, [] { return new frmRaSl; });
}

// ---- Layout -----------------------------------------------------------------------------------

frmCnfgMetr::frmCnfgMetr(QWidget *pParent) : QWidget(pParent)
{
    FormActvBind(this, [this] { FormActv(); });
    setObjectName(FormName::frmCnfgMetr);
    setWindowTitle(QStringLiteral("Meter Configuration"));
    // The order matters at the end: LayoMake places controls that the other steps have created,
    // and it finishes by calling FormLoad. A new step that makes controls must therefore come
    // before it.
    HeadMake();
    CopyMake();
    ClssMake();
    RfncMake();
    PanlMake();
    AcfrMake();
    StrmHeadMake();
    StrmPanlMake();
    MbusMake();
    LayoMake();
}

// Meter header
void frmCnfgMetr::HeadMake()
{
    fraMtSl = CtrlMake<QFrame>(this, QStringLiteral("fraMtSl"));
    fraMtSl->setFrameShape(QFrame::Box);
    lblMtSl = CtrlMake<QLabel>(this, QStringLiteral("lblMtSl"));
    // The label is as wide as a two-digit meter number needs, so that stepping from Meter 9 to
    // Meter 10 does not shift the controls beside it.
    lblMtSl->setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("Meter 16")) + 16);
    (new QHBoxLayout(fraMtSl))->addWidget(lblMtSl);
    pnlMtSl = CtrlMake<QGroupBox>(this, "pnlMtSl", "Select Meter");
    txtMetr = SlctMake("txtMetr");
    spnMetr = CtrlMake<SpinBtn>(this, "spnMetr");
    SlctGrupMake(pnlMtSl, txtMetr, spnMetr, "Meter number");
    pnlMetrEnab = CtrlMake<QFrame>(this, QStringLiteral("pnlMetrEnab"));
    pnlMetrEnab->setFrameShape(QFrame::Box);
    lblMetrEnab = CtrlMake<QLabel>(this, QStringLiteral("lblMetrEnab"));
    lblMetrEnab->setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("Meter Disabled")) + 16);
    (new QHBoxLayout(pnlMetrEnab))->addWidget(lblMetrEnab);
}

// Copy
void frmCnfgMetr::CopyMake()
{
    pnlCopy = CtrlMake<QGroupBox>(this, "pnlCopy", "Copy Config From");
    txtCpMt = SlctMake("txtCpMt");
    spnCpMt = CtrlMake<SpinBtn>(this, "spnCpMt");
    cmdCpMt = CtrlMake<QPushButton>(this, "cmdCpMt", "Co&py");
    {
        auto *l = new QHBoxLayout(pnlCopy);
        l->addWidget(txtCpMt);
        l->addWidget(spnCpMt);
        l->addWidget(CtrlMake<QLabel>(this, QString(), "Meter number"));
        l->addWidget(cmdCpMt);
    }
}

// Tag and classification
void frmCnfgMetr::ClssMake()
{
    pnlMtag = CtrlMake<QGroupBox>(this, "pnlMtag", "Meter Tag");
    txtMtag = CtrlMake<QLineEdit>(this, QStringLiteral("txtMtag"));
    txtMtag->setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("MMMMMMMMMMMMMMMM")) + 12);
    (new QHBoxLayout(pnlMtag))->addWidget(txtMtag);
    pnlMcls = CtrlMake<QGroupBox>(this, "pnlMcls", "Meter Type, Product Group, and Units");
    cboPrdG = CtrlMake<QComboBox>(this, QStringLiteral("cboPrdG"));
    cboPrdG->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    pnlDvce = CtrlMake<QGroupBox>(this, "pnlDvce", "Device");
    // The position in each of these button arrays is the value stored in the record: MetrShow
    // checks optDvce[1] when Devc is 1, and uses optMsys, optDnsU and optPrmI in the same manner.
    // Reordering an array would change the meaning of the stored choice; reordering the layout
    // below does not.
    optDvce = {CtrlMake<QRadioButton>(this, CtrlIndx("optDvce", 0), "Differential"), CtrlMake<QRadioButton>(this, CtrlIndx("optDvce", 1), "Linear")};
    pnlMsys = CtrlMake<QGroupBox>(this, "pnlMsys", "System of units");
    optMsys = {CtrlMake<QRadioButton>(this, CtrlIndx("optMsys", 0), "SI"), CtrlMake<QRadioButton>(this, CtrlIndx("optMsys", 1), "US")};
    pnlDnsU = CtrlMake<QGroupBox>(this, "pnlDnsU", "Density units");
    optDnsU = {CtrlMake<QRadioButton>(this, CtrlIndx("optDnsU", 0), "kg/m3"), CtrlMake<QRadioButton>(this, CtrlIndx("optDnsU", 1), "RelDen Tbse/60°F"),
               CtrlMake<QRadioButton>(this, CtrlIndx("optDnsU", 2), "API Gravity")};
    pnlPrmI = CtrlMake<QGroupBox>(this, "pnlPrmI", "Primary Input");
    // The refresh gives these their captions by device; they start wide enough for either.
    optPrmI = {CtrlMake<QRadioButton>(this, CtrlIndx("optPrmI", 0), "Differential Pres"), CtrlMake<QRadioButton>(this, CtrlIndx("optPrmI", 1), "Pulse Frequency")};
    for (QRadioButton *p : optPrmI)
        p->setMinimumWidth(p->sizeHint().width());
    {
        // The buttons were created as children of the window. Adding them to a frame's layout
        // moves them into that frame, and since Qt makes radio buttons exclusive among siblings,
        // this is what gives the four groups independent choices.
        auto *l = new QVBoxLayout(pnlDvce);
        for (QRadioButton *p : optDvce)
            l->addWidget(p);
        auto *m = new QVBoxLayout(pnlMsys);
        // The "US" button stands first.
        m->addWidget(optMsys[1]);
        m->addWidget(optMsys[0]);
        auto *d = new QVBoxLayout(pnlDnsU);
        for (QRadioButton *p : optDnsU)
            d->addWidget(p);
        auto *p = new QVBoxLayout(pnlPrmI);
        for (QRadioButton *o : optPrmI)
            p->addWidget(o);
        auto *g = new QGridLayout(pnlMcls);
        g->addWidget(cboPrdG, 0, 0, 1, 2);
        g->addWidget(pnlDvce, 1, 0);
        g->addWidget(pnlMsys, 1, 1);
        g->addWidget(pnlPrmI, 2, 0);
        g->addWidget(pnlDnsU, 2, 1);
    }
    cmdIdnt = CtrlMake<QPushButton>(this, "cmdIdnt", "Ide&ntification");
}

// Reference conditions
void frmCnfgMetr::RfncMake()
{
    pnlRfnc = CtrlMake<QGroupBox>(this, "pnlRfnc", "Reference Conditions");
    {
        auto *l = new QVBoxLayout(pnlRfnc);
        // Rows are given a pointer to a record member rather than the address of a value, because
        // the record they show changes with the selected meter.
        RowBox(l, "txtRefT", &MetrCnfgRec::RefTemp);
        RowBox(l, "txtRefP", &MetrCnfgRec::RefPres);
    }

    // Indicated quantity
    pnlKfac = CtrlMake<QGroupBox>(this, "pnlKfac", "Primary Input Characteristics");
    // These three boxes display text derived from the unit codes and are filled by MetrTextShow.
    // They are read-only and are not bound to a record field.
    txtKfMq = CtrlMake<QLineEdit>(this, QStringLiteral("txtKfMq"));
    txtKfUn = CtrlMake<QLineEdit>(this, QStringLiteral("txtKfUn"));
    txtKfPd = CtrlMake<QLineEdit>(this, QStringLiteral("txtKfPd"));
    for (QLineEdit *p : {txtKfMq, txtKfUn, txtKfPd})
        p->setReadOnly(true);
    {
        auto *l = new QVBoxLayout(pnlKfac);
        pnlKfMq = RowMake(l, CtrlMake<QLabel>(this, QString(), "Measured quantity"), txtKfMq, QStringLiteral("pnlKfMq"));
        pnlKfUn = RowMake(l, CtrlMake<QLabel>(this, QString(), "Flow input unit"), txtKfUn, QStringLiteral("pnlKfUn"));
        pnlKfPd = RowMake(l, CtrlMake<QLabel>(this, QString(), "Flow rate period"), txtKfPd, QStringLiteral("pnlKfPd"));
        // Unit names run long ("1000000 cu feet", "pulses per ...").
        const int w = fontMetrics().horizontalAdvance(QStringLiteral("Oil-wtr emulsions (NGL)")) + 12;
        // RowMake has already fixed these boxes at the width of a number, so the wider setting
        // must follow the RowMake calls or it would be overwritten.
        for (QLineEdit *p : {txtKfMq, txtKfUn, txtKfPd})
            p->setFixedWidth(w);
    }
}

// Meter panels
void frmCnfgMetr::PanlMake()
{
    // The thresholds: one pair of values in a pair of boxes for each kind of meter.
    pnlDfme_M = CtrlMake<QGroupBox>(this, "pnlDfme_M", "Differential Meter ( Orifice )");
    {
        auto *l = new QVBoxLayout(pnlDfme_M);
        // FlowThrs and AlrmThrs are bound here and again in the flow rate and pulse frames. The
        // three sets of boxes edit the same two values, so an entry made in one frame is also what
        // another frame shows if the device or primary input is changed later.
        RowBox(l, "txtDpft", &MetrCnfgRec::FlowThrs);
        RowBox(l, "txtDpat", &MetrCnfgRec::AlrmThrs);
        RowBox(l, "txtVdcf", &MetrCnfgRec::VconCoef);
        cmdDfme = CtrlMake<QPushButton>(this, "cmdDfme", "O&rifice");
        l->addWidget(cmdDfme, 0, Qt::AlignRight);
    }
    pnlRate_M = CtrlMake<QGroupBox>(this, "pnlRate_M", "Differential Meter ( Flow Rate )");
    {
        auto *l = new QVBoxLayout(pnlRate_M);
        RowBox(l, "txtFrft", &MetrCnfgRec::FlowThrs);
        RowBox(l, "txtFrat", &MetrCnfgRec::AlrmThrs);
    }
    pnlPuls_M = CtrlMake<QGroupBox>(this, "pnlPuls_M", "Linear Meter ( Pulse Frequency )");
    {
        // Hidden rows give up their place: the rollover row comes first when it stands alone.
        auto *l = new QVBoxLayout(pnlPuls_M);
        // The row panels are kept so that PnlPuls can hide a caption and its box as one unit.
        pnlFqft = RowBox(l, "txtFqft", &MetrCnfgRec::FlowThrs, QStringLiteral("pnlFqft"));
        pnlFqat = RowBox(l, "txtFqat", &MetrCnfgRec::AlrmThrs, QStringLiteral("pnlFqat"));
        // The lambda looks the record up on each call and returns a reference, so the row can both
        // read and store the value of whichever meter is then current.
        RowBind(QStringLiteral("txtPlrv"), []() -> int32_t & { return Metr().PulsRovr; });
        pnlPlrv = RowCapt(l, QStringLiteral("pnlPlrv"));
        l->addStretch();
    }

    // Meter dialog buttons
    cmdIscl = CtrlMake<QPushButton>(this, "cmdIscl", "Process &Input");
    cmdCfAz = CtrlMake<QPushButton>(this, "cmdCfAz", "Anal&ysis Config");
    cmdMopC = CtrlMake<QPushButton>(this, "cmdMopC", "&Control Opts");
    cmdMopA = CtrlMake<QPushButton>(this, "cmdMopA", "C&alculation Opts");
    cmdRkCf = CtrlMake<QPushButton>(this, "cmdRkCf", "Archi&ve Config");
    cmdRaSl = CtrlMake<QPushButton>(this, "cmdRaSl", "Rese&ttable Accum");
    cmdDmtr = CtrlMake<QPushButton>(this, "cmdDmtr", "D&ensitometer");
    cmdPlcG = CtrlMake<QPushButton>(this, "cmdPlcG", "PLC Ima&ge");
}

// Accumulators and flow rates
void frmCnfgMetr::AcfrMake()
{
    pnlAcFR = CtrlMake<QGroupBox>(this, "pnlAcFR", "Accumulators and Flow Rates");
    tabAcFR = CtrlMake<QTabWidget>(this, QStringLiteral("tabAcFR"));
    // The tabs take the focus when clicked, so that the field left validates first.
    tabAcFR->tabBar()->setFocusPolicy(Qt::StrongFocus);
    {
        const char *const aTab[3] = {"Volumes", "Energy", "Mass"};
        const char *const aFram[3] = {"Volume", "Energy", "Mass"};
        // Two numberings run through this loop: k is the position of the tab and q the index of
        // the quantity in the record. Tab 0, Volumes, has q = 2; tab 1, Energy, has q = 1; tab 2,
        // Mass, has q = 0. The frames pnlAc_P are indexed by k, while the unit boxes and AcumRovr
        // are indexed by q, so mixing the two would swap volume and mass.
        for (int k = 0; k < 3; ++k) {
            const int q = 2 - k;
            pnlAc_P[size_t(k)] = CtrlMake<QGroupBox>(this, "", aFram[k]);
            pnlAc_P[size_t(k)]->setObjectName(CtrlIndx("pnlAc_P", k));
            txtUntP[size_t(q)] = CtrlMake<QLineEdit>(this, CtrlIndx("txtUntP", q));
            txtUntR[size_t(q)] = CtrlMake<QLineEdit>(this, CtrlIndx("txtUntR", q));
            txtUntA[size_t(q)] = CtrlMake<QLineEdit>(this, CtrlIndx("txtUntA", q));
            // The accessor captures q by value because it is called long after the loop has ended.
            QLineEdit *txtArvr = RowBind(CtrlIndx("txtArvr", q),
                                         [q]() -> int32_t & { return Metr().AcumRovr[size_t(q)]; }, AcfrTab(q));
            auto *l = new QVBoxLayout(pnlAc_P[size_t(k)]);
            RowMake(l, CtrlMake<QLabel>(this, QString(), "Flow rate period unit"), txtUntP[size_t(q)]);
            RowMake(l, CtrlMake<QLabel>(this, QString(), "Flow rate unit"), txtUntR[size_t(q)]);
            RowMake(l, CtrlMake<QLabel>(this, QString(), "Accumulation unit"), txtUntA[size_t(q)]);
            RowMake(l, CtrlMake<QLabel>(this, QString(), "Accumulator rollover"), txtArvr);
            const int w = fontMetrics().horizontalAdvance(QStringLiteral("1000000 cu feet")) + 16;
            // As with the primary input boxes, this width replaces the one RowMake has set and so
            // has to come after it. The rollover box is left out, because it holds a number.
            for (QLineEdit *p : {txtUntP[size_t(q)], txtUntR[size_t(q)], txtUntA[size_t(q)]}) {
                p->setReadOnly(true);
                p->setFixedWidth(w);
            }
            // The page is created without a parent; addTab hands it to the tab widget, which then
            // owns it.
            auto *pTab = new QWidget;
            (new QVBoxLayout(pTab))->addWidget(pnlAc_P[size_t(k)]);
            tabAcFR->addTab(pTab, QLatin1String(aTab[k]));
        }
        (new QVBoxLayout(pnlAcFR))->addWidget(tabAcFR);
    }
}

// Stream header
void frmCnfgMetr::StrmHeadMake()
{
    sprMtSm = CtrlMake<QFrame>(this, QStringLiteral("sprMtSm"));
    sprMtSm->setFrameShape(QFrame::HLine);
    fraSmSl = CtrlMake<QFrame>(this, QStringLiteral("fraSmSl"));
    fraSmSl->setFrameShape(QFrame::Box);
    lblSmSl = CtrlMake<QLabel>(this, QStringLiteral("lblSmSl"));
    lblSmSl->setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("Stream 4")) + 16);
    (new QHBoxLayout(fraSmSl))->addWidget(lblSmSl);
    pnlSmSl = CtrlMake<QGroupBox>(this, "pnlSmSl", "Select Stream");
    txtStrm = SlctMake("txtStrm");
    spnStrm = CtrlMake<SpinBtn>(this, "spnStrm");
    SlctGrupMake(pnlSmSl, txtStrm, spnStrm, "Stream number");
    pnlStrmEnab = CtrlMake<QFrame>(this, QStringLiteral("pnlStrmEnab"));
    pnlStrmEnab->setFrameShape(QFrame::Box);
    lblStrmEnab = CtrlMake<QLabel>(this, QStringLiteral("lblStrmEnab"));
    lblStrmEnab->setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("Stream Disabled")) + 16);
    (new QHBoxLayout(pnlStrmEnab))->addWidget(lblStrmEnab);
}

// Stream panels
void frmCnfgMetr::StrmPanlMake()
{
    pnlDfme_S = CtrlMake<QGroupBox>(this, "pnlDfme_S", "Differential Meter ( Orifice )");
    RowBox(new QVBoxLayout(pnlDfme_S), "txtPsVs", &StrmCnfg::Visc);
    pnlPuls_S = CtrlMake<QGroupBox>(this, "pnlPuls_S", "Linear Meter ( Pulse Frequency )");
    lblPsKf = CtrlMake<QLabel>(this, QStringLiteral("lblPsKf"));
    // Room for the longest K-factor wording ("K-factor (pul/1000bbl)").
    lblPsKf->setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("K-factor (pul/0.001USG)")) + 8);
    QLineEdit *txtPsKf = RowBind("txtPsKf", &StrmCnfg::DfltKfac);
    cmdCrvg = CtrlMake<QPushButton>(this, "cmdCrvg", "&Meter Factors");
    // The minimum is taken while the button shows "Meter Factors", the longer of the two captions
    // KfacCapt gives it, so changing to "K-Factors" does not shrink the button.
    cmdCrvg->setMinimumWidth(cmdCrvg->sizeHint().width());
    {
        auto *l = new QVBoxLayout(pnlPuls_S);
        RowMake(l, lblPsKf, txtPsKf);
        l->addWidget(cmdCrvg, 0, Qt::AlignRight);
    }
    pnlGass_S = CtrlMake<QGroupBox>(this, "pnlGass_S", "Gas");
    {
        auto *l = new QVBoxLayout(pnlGass_S);
        RowBox(l, "txtPsIk", &StrmCnfg::IsxExp);
        RowBox(l, "txtPsRd", &StrmCnfg::DfltRd);
        RowBox(l, "txtPsFv", &StrmCnfg::DfltFpv);
        RowBox(l, "txtPsEg", &StrmCnfg::DfltEngy);
        // RowBox has just appended this row, so back() is the heating value row for as long as no
        // other row is added in between. The box and caption are kept because MetrTextShow enables
        // or disables them by firmware version.
        txtPsEg = m_aRow.back().pBox;
        lblPsEg = m_aRow.back().pCapt;
    }
    pnlLiqd_S = CtrlMake<QGroupBox>(this, "pnlLiqd_S", "Liquid");
    {
        // Boxes are made in the order the focus visits them.
        auto *l = new QVBoxLayout(pnlLiqd_S);
        RowBox(l, "txtPsDn", &StrmCnfg::DfltDens);
        RowBox(l, "txtPsVp", &StrmCnfg::DfltVapr);
        RowBox(l, "txtPsCt", &StrmCnfg::DfltCtl);
        RowBox(l, "txtPsCp", &StrmCnfg::DfltCpl);
        // These three rows are named and kept because they apply to some product groups and not
        // others: MetrShow shows the first two for groups 4 and 6 and the third for group 8.
        pnlPsBd = RowBox(l, "txtPsBd", &StrmCnfg::WtrDens, QStringLiteral("pnlPsBd"));
        pnlPsSf = RowBox(l, "txtPsSf", &StrmCnfg::Shrk, QStringLiteral("pnlPsSf"));
        pnlPsAf = RowBox(l, "txtPsAf", &StrmCnfg::Alfa, QStringLiteral("pnlPsAf"));
    }
    cmdSopt = CtrlMake<QPushButton>(this, "cmdSopt", "&Stream Opts");
    cmdAnlz = CtrlMake<QPushButton>(this, "cmdAnlz", "Analy&sis");
}

// Link result
void frmCnfgMetr::MbusMake()
{
    pnlMbus = CtrlMake<QGroupBox>(this, "pnlMbus", "Result");
    lblMbusStat = CtrlMake<QLabel>(this, QStringLiteral("lblMbusStat"));
    lblMbusStat->setWordWrap(true);
    lblMbusStat->setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("Please wait for I/O to complete.")) + 8);
    // Room is reserved for two lines of status text, so that a wrapped message does not push the
    // command buttons down.
    lblMbusStat->setMinimumHeight(2 * fontMetrics().height() + 4);
    lblMbusTime = CtrlMake<QLabel>(this, QStringLiteral("lblMbusTime"));
    lblMbusTime->setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("000000")) + 8);
    {
        auto *l = new QHBoxLayout(pnlMbus);
        l->addWidget(lblMbusStat, 1);
        l->addWidget(CtrlMake<QLabel>(this, QString(), "ms"));
        l->addWidget(lblMbusTime);
    }

    // Commands and note
    cmdSite = CtrlMake<QPushButton>(this, "cmdSite", "&Site");
    cmdRead = CtrlMake<QPushButton>(this, "cmdRead", "&Read");
    cmdWrit = CtrlMake<QPushButton>(this, "cmdWrit", "&Write");
    cmdDone = CtrlMake<QPushButton>(this, "cmdDone", "&Done");
    lblNote = CtrlMake<QLabel>(this, QStringLiteral("lblNote"));
    lblNote->setWordWrap(true);
    lblNote->setMinimumHeight(3 * fontMetrics().height() + 6);
}

// Arrangement, so that the whole window fits a screen of 768 lines: the meter's header and
// selectors, then its choices, then its conditions and panels, then its accumulators and
// dialog buttons, side by side; the stream below the separator, with the result and the
// commands beside it; the note at the bottom.
void frmCnfgMetr::LayoMake()
{
    auto *top = new QHBoxLayout;
    {
        auto *c = new QVBoxLayout;
        auto *h = new QHBoxLayout;
        h->addWidget(fraMtSl);
        h->addWidget(pnlMetrEnab);
        c->addLayout(h);
        c->addWidget(pnlMtSl);
        c->addWidget(pnlCopy);
        c->addWidget(pnlMtag);
        c->addStretch();
        top->addLayout(c);
    }
    {
        auto *c = new QVBoxLayout;
        c->addWidget(pnlMcls);
        c->addWidget(cmdIdnt, 0, Qt::AlignLeft);
        c->addStretch();
        top->addLayout(c);
    }
    {
        auto *c = new QVBoxLayout;
        c->addWidget(pnlRfnc);
        c->addWidget(pnlKfac);
        c->addWidget(pnlDfme_M);
        c->addWidget(pnlRate_M);
        c->addWidget(pnlPuls_M);
        c->addStretch();
        top->addLayout(c);
    }
    {
        auto *c = new QVBoxLayout;
        c->addWidget(pnlAcFR);
        auto *g = new QGridLayout;
        // The buttons fill the grid two to a row: item 1 goes to row 0, column 1, and item 7 to
        // row 3, column 1. The loop bound of 8 has to follow the length of this array.
        QPushButton *const aBtn[] = {cmdIscl, cmdCfAz, cmdMopC, cmdMopA, cmdRkCf, cmdRaSl, cmdDmtr, cmdPlcG};
        for (int i = 0; i < 8; ++i)
            g->addWidget(aBtn[i], i / 2, i % 2);
        c->addLayout(g);
        c->addStretch();
        top->addLayout(c);
    }
    auto *strm = new QHBoxLayout;
    {
        auto *c = new QVBoxLayout;
        auto *h = new QHBoxLayout;
        h->addWidget(fraSmSl);
        h->addWidget(pnlStrmEnab);
        c->addLayout(h);
        c->addWidget(pnlSmSl);
        c->addWidget(cmdSopt, 0, Qt::AlignLeft);
        c->addWidget(cmdAnlz, 0, Qt::AlignLeft);
        c->addStretch();
        strm->addLayout(c);
        auto *p = new QVBoxLayout;
        p->addWidget(pnlDfme_S);
        p->addWidget(pnlPuls_S);
        p->addStretch();
        strm->addLayout(p);
        strm->addWidget(pnlGass_S, 0, Qt::AlignTop);
        strm->addWidget(pnlLiqd_S, 0, Qt::AlignTop);
        strm->addStretch();
        auto *r = new QVBoxLayout;
        r->addWidget(pnlMbus);
        auto *b = new QHBoxLayout;
        for (QPushButton *p : {cmdSite, cmdRead, cmdWrit, cmdDone})
            b->addWidget(p);
        r->addLayout(b);
        r->addStretch();
        strm->addLayout(r);
    }
    auto *lay = new QVBoxLayout(this);
    lay->addLayout(top);
    lay->addWidget(sprMtSm);
    lay->addLayout(strm);
    lay->addWidget(lblNote);

    // Loading comes after the arrangement because it styles, hides, binds and fills the controls,
    // and therefore needs them to exist.
    FormLoad();
}

// A row of a frame: its caption label and its box, in a panel of its own when named.
QWidget *frmCnfgMetr::RowMake(QLayout *pLay, QLabel *pLabl, QLineEdit *pBox, const QString &sPanl)
{
    // Returns the row's panel so that a caller can hide caption and box together. The box is fixed
    // at the width of a signed number with exponent; callers that show longer text widen it
    // afterwards.
    QWidget *pRow = CtrlMake<QWidget>(this, sPanl);
    auto *l = new QHBoxLayout(pRow);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(pLabl, 1);
    pBox->setFixedWidth(fontMetrics().horizontalAdvance(QStringLiteral("-0.000000E+00")) + 12);
    l->addWidget(pBox);
    pLay->addWidget(pRow);
    return pRow;
}

QLineEdit *frmCnfgMetr::SlctMake(const char *sName)
{
    QLineEdit *p = CtrlMake<QLineEdit>(this, QLatin1String(sName));
    p->setFixedWidth(fontMetrics().horizontalAdvance(QStringLiteral("0000")) + 12);
    return p;
}

// A selector frame: box, spin button and the caption beside them.
void frmCnfgMetr::SlctGrupMake(QGroupBox *g, QLineEdit *pBox, SpinBtn *pSpin, const char *sCapt)
{
    auto *l = new QHBoxLayout(g);
    l->addWidget(pBox);
    l->addWidget(pSpin);
    l->addWidget(CtrlMake<QLabel>(this, QString(), sCapt));
}

frmCnfgMetr::~frmCnfgMetr()
{
    // Closing has usually unloaded the window already; the second call then returns at once. The
    // call is needed for a window that is destroyed without a close event, and it sets m_bUnld
    // before the focus is taken away below.
    FormUnld();
    // The children go after this object's own members: nothing of theirs may call back into it,
    // and a field that holds the focus must not validate on its way out.
    for (QObject *o : m_hStep.keys() + m_hNote.keys() + m_hPick.keys())
        o->removeEventFilter(this);
    // The focus is cleared when it lies inside this window, and a focus elsewhere in the
    // application is left alone. The lost-focus hooks still run here, but m_bUnld is already set,
    // so they return without validating or storing.
    if (QWidget *f = QApplication::focusWidget(); f && isAncestorOf(f))
        f->clearFocus();
}

// ---- Load, activation, unload -----------------------------------------------------------------

void frmCnfgMetr::FormLoad()
{
    // Held from loading until FormUnld resets it, so its lifetime is that of the loaded window and
    // not of the C++ object, which may outlive the close.
    m_lock.emplace();
    FormInit(this);
    TextLimt(txtMtag, MetrTagChar());

    const bool bMult = MdlTCurr.Mult;
    pnlSmSl->setVisible(bMult);
    pnlStrmEnab->setVisible(bMult);

    // The list must be filled before the first MetrShow, which looks up the position of the
    // meter's product group in PrdGIndx.
    PrdGFill();

    cmdRkCf->setVisible(FirmVrsn >= 0x0201);
    cmdPlcG->setVisible(MdlTCurr.PlcI);
    cmdIdnt->setVisible(FirmVrsn >= 0x0207);

    for (QLineEdit *p : {txtMetr, txtCpMt, txtStrm})
        StylSlct(p);
    for (QLineEdit *p : {txtKfMq, txtKfUn, txtKfPd})
        StylEdit(p, true);
    for (int q = 0; q < 3; ++q)
        for (QLineEdit *p : {txtUntP[size_t(q)], txtUntR[size_t(q)], txtUntA[size_t(q)]})
            StylEdit(p, true);
    for (QWidget *p : std::initializer_list<QWidget *>{txtMtag, cboPrdG})
        StylEdit(p, false);
    for (const RowFld &r : m_aRow)
        StylEdit(r.pBox, false);
    for (QLabel *p : {lblMtSl, lblMetrEnab, lblSmSl, lblStrmEnab})
        StylLabl(p);
    setProperty("FormPlaceX", 0);
    setProperty("FormPlaceY", 0);
    FormPlace(this, 0, 0);

    // Selectors
    SlctBind(
        txtMetr, spnMetr, [] { return int(MdlTCurr.Mtrs); }, [] { return int(CurrMetr); },
        [](int n) { MetrSlct(n, false); }, [this](int n) { MetrStep(n); },
        [] { return QStringLiteral("The meter being edited, between 1 and %1.").arg(MdlTCurr.Mtrs); });
    // The limits, the current number and the notes are passed as functions and not as values,
    // because the model and the selection can differ by the time a box is entered or left.
    SlctBind(
        txtStrm, spnStrm, [] { return int(MdlTCurr.Strs); }, [] { return int(CurrStrm); },
        [](int n) { StrmSlct(n); }, [this](int n) { StrmStep(n); },
        [] { return QStringLiteral("The stream being edited, between 1 and %1.").arg(MdlTCurr.Strs); });
    SlctBind(
        txtCpMt, spnCpMt, [] { return int(MdlTCurr.Mtrs); }, [] { return int(CurrMetr); },
        [this](int n) { CpMtSet(n); }, [this](int n) { CpMtStep(n); },
        [] { return QStringLiteral("The meter being copied, between 1 and %1.").arg(MdlTCurr.Mtrs); });
    CmndBind();
    // Only the frame of the tab in front can be used.
    connect(tabAcFR, &QTabWidget::currentChanged, this, [this](int i) {
        // The range checks cover an m_nTab that names no frame and the index of -1 that Qt reports
        // when no tab is current.
        if (m_nTab >= 0 && m_nTab < 3)
            pnlAc_P[size_t(m_nTab)]->setEnabled(false);
        m_nTab = i;
        if (i >= 0 && i < 3)
            pnlAc_P[size_t(i)]->setEnabled(true);
    });

    // The copy source starts as the current meter, which leaves the copy button disabled until
    // another number is chosen. It must be set before Form_SlctMetr, which passes CpMtNmbr through
    // CpMtSet again.
    CpMtSet(CurrMetr);
    Form_SlctMetr();
    Form_SlctStrm();
    for (QGroupBox *p : pnlAc_P)
        p->setEnabled(false);
    m_nTab = AcfrTab(2);
    tabAcFR->setCurrentIndex(m_nTab);
    // Enabled explicitly because setCurrentIndex emits no signal when the tab is already in front,
    // and the handler above would then not undo the disabling done by the loop.
    pnlAc_P[size_t(m_nTab)]->setEnabled(true);
    MetrShow();
}

// Commands
void frmCnfgMetr::CmndBind()
{
    // These five handlers call FocusTest themselves, unlike the dialog buttons below, whose shared
    // lambda does it for them. The read and write handlers need their command guard in place
    // before the test.
    connect(cmdCpMt, &QPushButton::clicked, this, [this] { CpMtClck(); });
    connect(cmdRead, &QPushButton::clicked, this, [this] { ReadClck(); });
    connect(cmdWrit, &QPushButton::clicked, this, [this] { WritClck(); });
    connect(cmdSite, &QPushButton::clicked, this, [this] { SiteClck(); });
    connect(cmdDone, &QPushButton::clicked, this, [this] { DoneClck(); });
    NoteOnFocus(cmdCpMt, [] { return QStringLiteral("Copy all configuration from the selected meter."); });
    NoteOnFocus(cmdRead, [] { return QStringLiteral("Read the meter configuration from the Module."); });
    NoteOnFocus(cmdWrit, [] { return QStringLiteral("Write the meter configuration to the Module."); });
    NoteOnFocus(cmdSite, [] { return QStringLiteral("Go to Site Configuration."); });
    NoteOnFocus(cmdDone, [] { return QString(); });

    // The dialog row
    const std::pair<QPushButton *, void (frmCnfgMetr::*)()> aRow[] = {
        {cmdIdnt, &frmCnfgMetr::IdntClck}, {cmdDfme, &frmCnfgMetr::DfmeClck}, {cmdIscl, &frmCnfgMetr::IsclClck},
        {cmdCfAz, &frmCnfgMetr::CfAzClck}, {cmdMopC, &frmCnfgMetr::MopCClck}, {cmdMopA, &frmCnfgMetr::MopAClck},
        {cmdRkCf, &frmCnfgMetr::RkCfClck}, {cmdRaSl, &frmCnfgMetr::RaSlClck}, {cmdDmtr, &frmCnfgMetr::DmtrClck},
        {cmdPlcG, &frmCnfgMetr::PlcGClck}, {cmdSopt, &frmCnfgMetr::SoptClck}, {cmdAnlz, &frmCnfgMetr::AnlzClck},
        {cmdCrvg, &frmCnfgMetr::CrvgClck}};
    // When FocusTest returns true, the field being left has refused its entry and the dialog stays
    // closed; otherwise the dialog would open on a record that lacks the value still in the box.
    // The handlers in the table rely on this test and need none of their own.
    for (const auto &[p, fn] : aRow)
        connect(p, &QPushButton::clicked, this, [this, p, fn] {
            if (!FocusTest(p))
                (this->*fn)();
        });
    NoteOnFocus(cmdIdnt, [] {
        return QStringLiteral("General descriptive information for the meter,")
               + QStringLiteral(" for inclusion in proving reports.");
    });
    NoteOnFocus(cmdDfme, [] { return QStringLiteral("Orifice (or V-cone or wedge) and meter tube geometry."); });
    NoteOnFocus(cmdIscl, [] { return QStringLiteral("Configure the process input for this meter."); });
    NoteOnFocus(cmdMopC, [] {
        return QStringLiteral("Control options, 16 bits.") + CRLF +
               QStringLiteral("Check bit 15 to enable the meter calculation.");
    });
    NoteOnFocus(cmdMopA, [] { return QStringLiteral("Calculation options, 16 bits."); });
    NoteOnFocus(cmdSopt, [] { return QStringLiteral("Stream options, 16 bits."); });
    NoteOnFocus(cmdCfAz, [] {
        QString s = QStringLiteral("Select components of the molar analysis and the normalization error tolerance.");
        if (FirmVrsn >= 0x0206)
            s += QStringLiteral("  Specify precision of analyses and assignment to streams.");
        return s;
    });
    NoteOnFocus(cmdRkCf, [] { return QStringLiteral("Configure sizes and contents of meter archive files."); });
    NoteOnFocus(cmdRaSl, [] {
        return QStringLiteral("Configure quantities to be accumulated in the resettable accumulators.");
    });
    NoteOnFocus(cmdDmtr, [] { return QStringLiteral("Configure the densitometer to be used for this meter."); });
    NoteOnFocus(cmdPlcG, [] {
        return QStringLiteral("Locations in the PLC of image files --") + CRLF
               + QStringLiteral("  0 => not defined (file will not be scanned)") + CRLF
               + QStringLiteral("  else must lie between 400001 and 465535.");
    });
    NoteOnFocus(cmdAnlz, [] { return QStringLiteral("Enter the molar analysis for the current stream."); });
    // The note is put together when the button gains the focus, so it follows the stream and its
    // options. With bit 0x100 set and stream 2 of a multi-stream model it reads "The K-factor
    // linearization curve for stream 2."; with the bit clear and a single stream it reads "The
    // meter factor linearization curve." The bit is the one KfacCapt tests, and the two must
    // agree.
    NoteOnFocus(cmdCrvg, [] {
        QString s = QStringLiteral("The ") + ((Strm().Opts & 0x100) ? QStringLiteral("K-") : QStringLiteral("meter "))
                    + QStringLiteral("factor linearization curve");
        if (MdlTCurr.Mult)
            s += QStringLiteral(" for stream %1").arg(CurrStrm);
        return s + QStringLiteral(".");
    });

    FldLoad();
}

// Fills the list with the product groups the firmware knows and records where each one landed.
// PrdGIndx holds one-based positions, with 0 for a group that is not listed. From 2.05 the order
// is 0, 2, 5, 3, 7, 8, 4, 6, so group 3 stands at position 4; before 2.03 the list is 0, 2, 3, so
// group 3 stands at position 3 and group 4 has 0. The group number itself travels as the item's
// data, since positions vary with the firmware.
void frmCnfgMetr::PrdGFill()
{
    PrdGIndx.fill(0);
    cboPrdG->clear();
    const auto Add = [this](int16_t g) {
        cboPrdG->addItem(PrdGName(g, FirmVrsn), int(g));
        // Taken after the item is added, so the count equals the new item's one-based position.
        PrdGIndx[size_t(g)] = int16_t(cboPrdG->count());
    };
    const bool b203 = FirmVrsn >= 0x0203, b205 = FirmVrsn >= 0x0205;
    Add(0);
    Add(2);
    if (b205)
        Add(5);
    Add(3);
    if (b205) {
        Add(7);
        Add(8);
    }
    if (b203)
        Add(4);
    if (b205)
        Add(6);
}

// An activation can still arrive while the window is closing. Ignoring it keeps MbusCnfg from
// being called again for a window that FormUnld has already taken through MbusDscn.
void frmCnfgMetr::FormActv()
{
    if (!m_bUnld)
        MbusCnfg(this);
}

void frmCnfgMetr::closeEvent(QCloseEvent *e)
{
    FormUnld();
    QWidget::closeEvent(e);
}

// Reached from both closeEvent and the destructor, and does its work once. The flag is set first
// so that anything triggered by the two steps after it already finds the field hooks silent.
void frmCnfgMetr::FormUnld()
{
    if (m_bUnld)
        return;
    m_bUnld = true;
    MbusDscn();
    m_lock.reset();
}

// ---- Current meter and stream -----------------------------------------------------------------

void frmCnfgMetr::Form_SlctMetr()
{
    txtMetr->setText(QString::number(CurrMetr));
    lblMtSl->setText(QStringLiteral("Meter %1").arg(CurrMetr));
    MetrShow();
    // The source number has not changed, but the current meter has, so the copy button must be
    // judged again. With source 2, moving from meter 1 to meter 2 disables it.
    CpMtSet(CpMtNmbr);
}

void frmCnfgMetr::Form_SlctStrm()
{
    txtStrm->setText(QString::number(CurrStrm));
    lblSmSl->setText(MdlTCurr.Mult ? QStringLiteral("Stream %1").arg(CurrStrm) : QStringLiteral("Stream"));
    MetrShow();
}

// ---- Selectors and copy -----------------------------------------------------------------------

void frmCnfgMetr::SlctBind(QLineEdit *pBox, SpinBtn *pSpin, std::function<int()> fnMax, std::function<int()> fnEsc,
                           std::function<void(int)> fnTake, std::function<void(int)> fnStep,
                           std::function<QString()> fnNote)
{
    // Three hooks serve a selector: entering shows the note, leaving takes the number, and the
    // last supplies the text that stands for the current selection. The upper limit is asked for
    // at the moment of leaving, and fnTake runs when the entry was accepted as a number from 1 to
    // that limit.
    FldBind(pBox, {[this, fnNote] { NoteSet(fnNote()); },
                     [pBox, fnMax, fnTake] {
                         int16_t n = 0;
                         if (EntrInt16Take(pBox, n, 1, int16_t(fnMax())))
                             fnTake(n);
                     },
                     [fnEsc] { return QString::number(fnEsc()); }});
    m_aSlct.append(pBox);
    // The same step function serves the arrow keys, through eventFilter, and the spin button
    // below, so both move the selection by the same rules.
    m_hStep.insert(pBox, fnStep);
    pBox->installEventFilter(this);
    // A number typed into the box is validated before the step. If it is refused the click does
    // nothing; if it is accepted the step starts from the typed number and not from the earlier
    // one.
    const auto Spin = [this, pBox, fnStep](int n) {
        if (FocusValidate(pBox, cmdDone))
            return;
        fnStep(n);
    };
    connect(pSpin, &SpinBtn::SpinUp, this, [Spin] { Spin(1); });
    connect(pSpin, &SpinBtn::SpinDown, this, [Spin] { Spin(-1); });
}

// One filter serves several kinds of control, told apart by the maps they were entered in.
// Returning true swallows the event: this happens when PickFltr claims it, for a tab click refused
// by the field being edited, and for arrow keys in a selector. Focus events update the note and
// are then passed on, since the control itself still has to receive them.
bool frmCnfgMetr::eventFilter(QObject *o, QEvent *e)
{
    if (PickFltr(o, e))
        return true;
    // A tab change is a click like any other: a field that refuses its entry keeps its tab.
    if (o == tabAcFR->tabBar() && e->type() == QEvent::MouseButtonPress && FocusTest(tabAcFR->tabBar()))
        return true;
    if (e->type() == QEvent::KeyPress) {
        const auto it = m_hStep.constFind(o);
        if (it != m_hStep.constEnd()) {
            auto *k = static_cast<QKeyEvent *>(e);
            // Up means one higher and Down one lower. Combinations with Ctrl or Alt are left to
            // their normal handling, while Shift does not prevent the step.
            if (!(k->modifiers() & (Qt::ControlModifier | Qt::AltModifier))
                && (k->key() == Qt::Key_Up || k->key() == Qt::Key_Down)) {
                (*it)(k->key() == Qt::Key_Up ? 1 : -1);
                return true;
            }
        }
    }
    if (e->type() == QEvent::FocusIn) {
        const auto it = m_hNote.constFind(o);
        if (it != m_hNote.constEnd())
            NoteSet((*it)());
    }
    return QWidget::eventFilter(o, e);
}

// Wraps the two focus hooks before handing them to FieldBind. Each capture moves the original hook
// out first, and only then is the wrapper assigned to the same member, so the wrapper does not
// call itself. An empty hook is allowed and skipped. The remaining hook passes through unchanged.
void frmCnfgMetr::FldBind(QLineEdit *pBox, FieldHooks h)
{
    // An unloading window takes no entries: its fields neither note nor validate.
    h.GotFocus = [this, f = std::move(h.GotFocus)] {
        if (!m_bUnld && f)
            f();
    };
    h.LostFocus = [this, f = std::move(h.LostFocus)] {
        if (!m_bUnld && f)
            f();
    };
    FieldBind(pBox, std::move(h));
}

// The text is a function, evaluated at each focus, so notes may depend on the firmware or the
// current stream. Binding a control a second time replaces its earlier note.
void frmCnfgMetr::NoteOnFocus(QWidget *pCtrl, std::function<QString()> fnNote)
{
    m_hNote.insert(pCtrl, std::move(fnNote));
    pCtrl->installEventFilter(this);
}

void frmCnfgMetr::NoteSet(const QString &sText)
{
    lblNote->setText(sText);
}

// Steps stop at the ends and do not wrap around: with 8 meters, stepping up from meter 8 gives 8
// again and returns without reselecting. After a real change the focus moves from the control to
// the window itself.
void frmCnfgMetr::MetrStep(int n)
{
    const int m = qBound(1, CurrMetr + n, int(MdlTCurr.Mtrs));
    if (m == CurrMetr)
        return;
    MetrSlct(m, false);
    setFocus();
}

void frmCnfgMetr::StrmStep(int n)
{
    const int s = qBound(1, CurrStrm + n, int(MdlTCurr.Strs));
    if (s == CurrStrm)
        return;
    StrmSlct(s);
    setFocus();
}

// Changes the number of the copy source and nothing else; the meter being edited stays selected,
// so no refresh of the record's fields is needed.
void frmCnfgMetr::CpMtStep(int n)
{
    const int m = qBound(1, CpMtNmbr + n, int(MdlTCurr.Mtrs));
    if (m != CpMtNmbr)
        CpMtSet(m);
}

void frmCnfgMetr::CpMtSet(int n)
{
    CpMtNmbr = int16_t(n);
    txtCpMt->setText(QString::number(CpMtNmbr));
    // A meter cannot be copied onto itself, so the button is off while source and target are
    // equal. Setting CpMtNmbr through this method keeps box, number and button in step.
    cmdCpMt->setEnabled(CpMtNmbr != CurrMetr);
}

void frmCnfgMetr::CpMtClck()
{
    if (FocusTest(cmdCpMt))
        return;
    // Taken after FocusTest, because leaving the source box can still change CpMtNmbr. From here
    // on the permission check, the question and the copy all use this same pair, with the target
    // first.
    const int16_t t = CurrMetr, s = CpMtNmbr;
    if (!CpMtAlow(t, s)) {
        BusyMsgBox(QStringLiteral("Cannot change gross characterization for an enabled meter.")
                       + QStringLiteral("  Please disable the target meter first."),
                   vbOKOnly);
        return;
    }
    // The question names source and target, and an answer other than Yes leaves the target as it
    // was.
    if (BusyMsgBox(QStringLiteral("Copying entire configuration from Meter %1 to Meter %2.").arg(s).arg(t) + CRLFCRLF
                       + QStringLiteral("Continue ?"),
                   vbQuestion | vbYesNo)
        != vbYes)
        return;
    CpMtCopy(t, s);
    // The copy replaces a whole meter: the project must count as changed.
    PjctChng();
    MetrShow();
}

// ---- Commands ---------------------------------------------------------------------------------

void frmCnfgMetr::ReadClck()
{
    // The guard stands for the whole handler, including the validation, and ends when the method
    // returns.
    CmndGard cmnd(this);
    if (FocusTest(cmdRead))
        return;
    // The window may be closed and deleted while the transfer is under way. The pointer then
    // becomes null, and the refresh is skipped instead of touching a dead object. A failed read
    // leaves the display as it was.
    QPointer<frmCnfgMetr> self(this);
    if (MetrRead(CurrMetr, this) && self)
        MetrShow();
}

void frmCnfgMetr::WritClck()
{
    CmndGard cmnd(this);
    if (FocusTest(cmdWrit))
        return;
    // Writing sends the record as it stands and does not alter what the window shows, so no
    // refresh follows.
    MetrWrit(CurrMetr, this);
}

void frmCnfgMetr::SiteClck()
{
    if (FocusTest(cmdSite))
        return;
    // FormOpen holds the busy level while it opens the window.
    QWidget *p = FormOpen(FormName::frmCnfgSite);
    if (p)
        p->setFocus();
}

void frmCnfgMetr::DoneClck()
{
    if (FocusTest(cmdDone))
        return;
    // Inside the main window this widget sits in an MDI frame. Closing the frame takes the
    // contents with it and still delivers closeEvent here; closing just the widget would address
    // the wrong window. Standing alone, it closes itself.
    if (auto *pSub = qobject_cast<QMdiSubWindow *>(parentWidget()))
        pSub->close();
    else
        close();
}

void frmCnfgMetr::IdntClck() { DlgShow(FormName::frmIdntMetr); }
void frmCnfgMetr::DfmeClck() { DlgShow(FormName::frmDfme); }
void frmCnfgMetr::RaSlClck() { DlgShow(FormName::frmRaSl); }

// Runs a dialog by name and returns its result. The busy level is saved before the dialog and put
// back after it, so that the dialog can be used even when opened from a busy state. The window can
// disappear while the dialog runs, hence the check before the cursor is reset.
int frmCnfgMetr::DlgShow(const QString &sName)
{
    setCursor(Qt::WaitCursor);
    QPointer<frmCnfgMetr> self(this);
    int32_t nSaved = 0;
    BusySave(nSaved);
    const int nRslt = FormOpenModal(sName);
    BusyRstr(nSaved);
    if (self)
        unsetCursor();
    return nRslt;
}

// Makes a separately opened window behave like a modal one: this window is disabled and events are
// processed here until it is enabled again, the child is gone, or this window itself is gone. It
// is disabled before the child opens, so a child that closes during opening can already release
// it. If FormOpen returns null the loop is not entered and the window is enabled at once.
void frmCnfgMetr::ChldShow(const QString &sName)
{
    QPointer<frmCnfgMetr> self(this);
    setCursor(Qt::WaitCursor);
    setEnabled(false);
    QPointer<QWidget> pChld = FormOpen(sName);
    // The child enables this window as it closes; one that is gone without doing so must not
    // leave it disabled.
    while (self && !isEnabled() && pChld)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    if (!self)
        return;
    setEnabled(true);
    unsetCursor();
}

// ---- Refresh ----------------------------------------------------------------------------------

void frmCnfgMetr::KfacCapt()
{
    const MetrCnfgRec &c = Metr();
    // Bit 0x100 of the stream's options swaps the two roles. When it is set, the single value is a
    // meter factor and the curve holds K-factors; when clear, the value is a K-factor, captioned
    // with its unit, and the curve holds meter factors. The box stays bound to DfltKfac in both
    // cases, so the same stored number is merely captioned differently.
    if (Strm().Opts & 0x100) {
        lblPsKf->setText(QStringLiteral("Meter factor"));
        cmdCrvg->setText(QStringLiteral("&K-Factors"));
    } else {
        lblPsKf->setText(QStringLiteral("K-factor (")
                         + UnitTextKfac(MdlTCurr.MdlTIndx, c.Unit.UnitCode[0], c.Unit.PrmQnty, c.Clss.Devc)
                         + QStringLiteral(")"));
        cmdCrvg->setText(QStringLiteral("&Meter Factors"));
    }
}

// Can be repeated at will: it derives the whole state of the window from the record, so it has to
// be called after anything that changes the record or the selection. Because the same controls
// pass from one meter to the next, whatever one branch hides must be shown again by another path.
void frmCnfgMetr::MetrShow()
{
    const MetrCnfgRec &c = Metr();
    const bool bEnab = c.CtrlOpts & 0x8000;
    const bool bLinr = c.Clss.Devc == 1;
    const bool bPrmI = c.Clss.PrmInpt == 1;
    const int16_t g = c.Clss.PrdGrup;
    // Groups 2 to 8 use the liquid panel. Everything else, group 0 included, falls to the gas
    // panel, so exactly one of the two is visible.
    const bool bLiqd = g >= 2 && g <= 8;
    const QColor ColrOn(0, 0xA0, 0), ColrOff(0x60, 0x60, 0x60);
    // 1, 2: enabled label and classification locks
    lblMetrEnab->setText(QStringLiteral("Meter ") + (bEnab ? QStringLiteral("En") : QStringLiteral("Dis"))
                         + QStringLiteral("abled"));
    CtrlFore(lblMetrEnab, bEnab ? ColrOn : ColrOff, {QPalette::WindowText});
    // An enabled meter locks its classification. Meter copying follows the same idea, since
    // CpMtAlow can refuse a change of gross characterization until the target is disabled.
    for (QWidget *p : std::initializer_list<QWidget *>{pnlDvce, pnlMsys, pnlDnsU, cboPrdG})
        p->setEnabled(!bEnab);
    pnlPrmI->setVisible(FirmVrsn >= 0x0201);
    pnlPrmI->setEnabled(!bEnab);

    // 3, 4, 5: indicated quantity and the panels of the device
    pnlKfac->setVisible(true);
    // The rows are made visible before the device is examined because the linear branch hides
    // pnlKfPd. Without this, going from a linear to a differential meter would leave the period
    // row missing.
    pnlKfMq->setVisible(true);
    pnlKfPd->setVisible(true);
    pnlKfUn->setVisible(true);
    optDvce[bLinr ? 1 : 0]->setChecked(true);
    // Device and primary input together pick one of the three meter frames. Devc 0 with PrmInpt 0
    // shows the orifice frames of meter and stream, Devc 0 with PrmInpt 1 shows the flow rate
    // frame, and Devc 1 shows the pulse frames whatever the input is.
    pnlDfme_M->setVisible(!bLinr && !bPrmI);
    pnlDfme_S->setVisible(!bLinr && !bPrmI);
    pnlRate_M->setVisible(!bLinr && bPrmI);
    pnlPuls_M->setVisible(bLinr);
    pnlPuls_S->setVisible(bLinr);
    if (bLinr) {
        m_sKfacName = QStringLiteral("K-factor");
        const QString s = bPrmI ? QStringLiteral("Linear Meter ( Pulse Frequency )")
                                : QStringLiteral("Linear Meter ( Pulse Count )");
        pnlPuls_M->setTitle(s);
        pnlPuls_S->setTitle(s);
        // The stored value of the primary input means something different for each device: 0 is a
        // pulse count or a differential pressure, 1 a pulse frequency or a flow rate. The captions
        // therefore have to be set in both branches.
        optPrmI[0]->setText(QStringLiteral("Pulse Count"));
        optPrmI[1]->setText(QStringLiteral("Pulse Frequency"));
        pnlKfac->setVisible(true);
        pnlKfPd->setVisible(false);
        KfacCapt();
    } else {
        m_sKfacName = QStringLiteral("Primary Input");
        optPrmI[0]->setText(QStringLiteral("Differential Pres"));
        optPrmI[1]->setText(QStringLiteral("Flow Rate"));
        // A differential meter that measures pressure has no input unit to describe, so the frame
        // appears just for the flow rate input.
        pnlKfac->setVisible(bPrmI);
    }
    PnlPuls();
    pnlKfac->setTitle(m_sKfacName + QStringLiteral(" Characteristics"));

    // 6, 7, 8: stream options, fluid panels, analysis buttons
    cmdSopt->setVisible(SoptMask(CurrMetr) != 0);
    pnlGass_S->setVisible(!bLiqd);
    pnlLiqd_S->setVisible(bLiqd);
    pnlPsBd->setVisible(g == 4 || g == 6);
    pnlPsSf->setVisible(g == 4 || g == 6);
    pnlPsAf->setVisible(g == 8);
    pnlDnsU->setVisible(bLiqd);
    cmdDmtr->setVisible(bLiqd);
    cmdCfAz->setVisible(c.Clss.CmptSupp != 0);
    cmdAnlz->setVisible(c.Clss.CmptSupp != 0);

    // 9, 10: the stored choices; a group without a list item shows none
    const int nPosn = g >= 0 && g <= 8 ? PrdGIndx[size_t(g)] : 0;
    // Positions are one-based, so 0 becomes -1, which clears a combo box's selection. A meter of
    // group 5 on firmware 2.03 shows an empty choice, while its record keeps the 5.
    cboPrdG->setCurrentIndex(nPosn - 1);
    optMsys[c.Clss.UnitSyst == 1 ? 1 : 0]->setChecked(true);
    // The value is clamped to the three buttons, so a stored 7 checks the last one and a negative
    // value the first. The record is not corrected here.
    optDnsU[size_t(qBound<int>(0, c.Clss.DnsUnit, 2))]->setChecked(true);
    optPrmI[bPrmI ? 1 : 0]->setChecked(true);

    // 11: tabs
    const bool bEngy = FirmVrsn >= 0x0201 && g == 0;
    // The energy tab needs firmware 2.01 and product group 0. If it is in front when it loses its
    // use, the view moves to the tab opened at load before the energy tab is disabled, so the
    // choice of the next tab is made here and not by the tab widget. The change of tab also
    // enables the matching frame.
    if (!bEngy && tabAcFR->currentIndex() == AcfrTab(1))
        tabAcFR->setCurrentIndex(AcfrTab(2));
    tabAcFR->setTabEnabled(AcfrTab(1), bEngy);
    MetrTextShow();
}

// 12, 13: the values, and the captions that follow the units
void frmCnfgMetr::MetrTextShow()
{
    const MetrCnfgRec &c = Metr();
    const StrmCnfg &r = Strm();
    const int16_t t = MdlTCurr.MdlTIndx;
    const QColor ColrOn(0, 0xA0, 0), ColrOff(0x60, 0x60, 0x60);
    // 13: the meter's values
    txtMtag->setText(c.Tag);
    // Fills the bound number boxes in one pass. The lines after it deal with the text derived from
    // unit codes and with the exceptions.
    RowFldShow();
    // UnitCode is one flat array, and UnitIndx turns the quantity and a role into a place in it:
    // role 0 is the rate period, 1 the flow rate unit, 2 the accumulation unit. The quantity is
    // passed to UnitName as well, which needs it to name the code.
    for (int16_t q = 0; q < 3; ++q) {
        txtUntP[size_t(q)]->setText(RatePerdName(c.Unit.UnitCode[size_t(UnitIndx(q, 0))]));
        txtUntR[size_t(q)]->setText(UnitName(t, c.Unit.UnitCode[size_t(UnitIndx(q, 1))], q));
        txtUntA[size_t(q)]->setText(UnitName(t, c.Unit.UnitCode[size_t(UnitIndx(q, 2))], q));
    }
    txtKfMq->setText(QntyNameGros(c.Unit.PrmQnty));
    txtKfPd->setText(RatePerdName(c.Unit.PrmPerd));
    // Takes the same arguments as the K-factor caption in KfacCapt, so that box and caption name
    // the same unit.
    txtKfUn->setText(UnitTextKfac(t, c.Unit.UnitCode[0], c.Unit.PrmQnty, c.Clss.Devc));

    // 14, 15: the stream
    const bool bStrm = r.Opts & 0x8000;
    lblStrmEnab->setText(QStringLiteral("Stream ") + (bStrm ? QStringLiteral("En") : QStringLiteral("Dis"))
                         + QStringLiteral("abled"));
    CtrlFore(lblStrmEnab, bStrm ? ColrOn : ColrOff, {QPalette::WindowText});

    // 16: no heating value before 2.01; the record keeps it
    const bool bEg = FirmVrsn >= 0x0201;
    txtPsEg->setEnabled(bEg);
    lblPsEg->setEnabled(bEg);
    // RowFldShow has already written the stored value into the box, so the clearing must come
    // after it.
    if (!bEg)
        txtPsEg->clear();
}

// The rows of the linear meter's frame: the frequency thresholds for a frequency input, and for a
// pulse count from 2.05 above the rollover.
void frmCnfgMetr::PnlPuls()
{
    // A frequency input shows the two thresholds and no rollover. A pulse count on firmware 2.04
    // shows the rollover alone, and on 2.05 all three rows. MetrShow calls this for differential
    // meters too, where it has no visible effect because the whole frame is hidden.
    const MetrCnfgRec &c = Metr();
    const bool bFreq = c.Clss.PrmInpt == 1;
    pnlPlrv->setVisible(!bFreq);
    pnlFqft->setVisible(bFreq || FirmVrsn >= 0x0205);
    pnlFqat->setVisible(bFreq || FirmVrsn >= 0x0205);
}
