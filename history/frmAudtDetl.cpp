/*
 * Shows one audit scan of the current meter as up to 60 value and label pairs, with a second
 * window for the scan's molar fractions. DetlList picks the items for the meter's kind and gives
 * each a function that reads its value out of a scan. The details window builds its labels from
 * that list once, then runs the list again at each scan change to fill the values, so the two
 * passes match by position alone. The selection is AudtStor.ScanSlct, which lives outside these
 * windows and keeps a step made here after they close.
 */
#include "history/frmAudtDetl.h"
#include "model/DomnText.h"

#include "forms/CtrlKit.h"
#include "forms/EntryUtil.h"
#include "forms/FormName.h"
#include "forms/FormUtil.h"
#include "history/AudtRead.h"
#include "history/frmAudt.h"
#include "history/HistCtrl.h"
#include "model/ApplGlob.h"
#include "model/IsclTabl.h"
#include "model/LinkState.h"
#include "model/MdlType.h"
#include "model/MsysInfo.h"
#include "model/UnitUtil.h"
#include "platform/MsgBox.h"
#include "regmap/RegHist.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

namespace {

// Meters count from 1 and the table from 0, so meter 1 reads entry 0. The clamp keeps the index
// within 0 to 15 even when CurrMetr is out of range.
const MetrOnlnRec &Onln() { return MetrOnln[size_t(std::clamp<int>(CurrMetr, 1, 16) - 1)]; }

} // namespace

namespace {

// The details list of the current meter's kind, built by parts: an item's text and its value's
// number (-1: the analysis).
struct DetlList {
    // Members are initialised in the order they stand, and those below read o, so it must stay
    // first and g must stay ahead of the flags that test it.
    const MetrOnlnRec &o = Onln();
    const int16_t g = o.Clss.PrdGrup;
    // bPuls is read two ways. For a linear meter it adds the pulse count items; for the other
    // devices the same zero PrmInpt means a differential pressure input, and a non-zero one means
    // a flow rate and no orifice items.
    const bool bGas = g == 0, bLinr = o.Clss.Devc == 1, bPuls = o.Clss.PrmInpt == 0;
    const bool bEmul = g == 4 || g == 6, bNoTx = g == 5 || g == 6;
    const MsysInfoRec &ms = MsysInfo[size_t(o.Clss.UnitSyst == 1 ? 1 : 0)];
    // True when the meter's base temperature differs from Temp60F by more than one part in 10,000,
    // so that float rounding does not count as a difference. At a Temp60F of 60 the tolerance is
    // 0.006; the 1.0 floor keeps it from vanishing near zero.
    const bool bBase = std::fabs(o.RefTemp - ms.Temp60F) > 1e-4f * std::max(1.0f, std::fabs(ms.Temp60F));
    const QString T = ms.TempUnit, P = ms.PrsUnit, DP = ms.DfPrUnit;
    const QString D = DnsUInfo[size_t(std::clamp<int>(o.Clss.DnsUnit, 0, 2))].Unit;
    const QString R = o.Unit.UnitText[10];
    const QString V = QStringLiteral("Vapo") + VapoSpel();
    QString F(int k) const { return IsclRcrdFmat(o.Iscl[size_t(k)]); }
    QList<std::pair<QString, AudtDetlValu>> a;

    void I(const QString &s, AudtDetlValu f) { a.append({s, std::move(f)}); }
    template <class T> void I(const QString &s, T AudtScan::*p)
    {
        // Only the member pointer is captured, not this list, so the function still works after
        // the DetlList is gone and reads whichever scan it is handed.
        I(s, [p](const AudtScan &S) { return AudtText(S, S.*p); });
    }
    template <class T, size_t N> void I(const QString &s, std::array<T, N> AudtScan::*p, int k)
    {
        I(s, [p, k](const AudtScan &S) { return AudtText(S, (S.*p)[size_t(k)]); });
    }
    void R1()
    {
        I(QStringLiteral("Temperature ") + F(0), &AudtScan::PinpRaw, 0);
    }
    void R2()
    {
        I(QStringLiteral("Pressure ") + F(1), &AudtScan::PinpRaw, 1);
    }
    void R3()
    {
        I((bPuls ? QStringLiteral("Differential pressure ") : QStringLiteral("Flow rate ")) + F(2),
          &AudtScan::PinpRaw, 2);
    }
    void R45()
    {
        I(QStringLiteral("Flowing density ") + F(3), &AudtScan::PinpRaw, 3);
        I(QStringLiteral("Water content ") + F(4), &AudtScan::PinpRaw, 4);
    }
    void V12()
    {
        I(QStringLiteral("Temperature (") + T + u')', &AudtScan::PinpScal, 0);
        I(QStringLiteral("Pressure (") + P + QStringLiteral("g)"), &AudtScan::PinpScal, 1);
    }
    void V3()
    {
        I(bPuls ? QStringLiteral("Differential pressure (") + DP + u')' : QStringLiteral("Flow rate (") + R + u')',
          &AudtScan::PinpScal, 2);
    }
    void V45()
    {
        I(QStringLiteral("Flowing density (") + D + u')', &AudtScan::PinpScal, 3);
        I(QStringLiteral("Water content (%)"), &AudtScan::PinpScal, 4);
    }
    void Pulses()
    {
        if (bPuls) {
            I(QStringLiteral("Current input pulse count"), &AudtScan::CurrPuls);
            I(QStringLiteral("Pulse increment"), &AudtScan::PulsIncr);
        }
        I(QStringLiteral("Pulse frequency (Hz)"), &AudtScan::PulsFreq);
        I(QStringLiteral("K factor"), &AudtScan::Kfac);
        I(QStringLiteral("Meter factor"), &AudtScan::MetrFctr);
    }
    // Firmware before 0x205 gets neither the expansion coefficient nor Ctpl, and product groups 5
    // and 6 go without the coefficient at any firmware.
    void Liqd()
    {
        if (bBase)
            I(QStringLiteral("Density at API base temp (") + D + u')', &AudtScan::DensApi);
        I(QStringLiteral("Reference density (") + D + u')', &AudtScan::RefDens);
        I(V + QStringLiteral("r pressure (") + P + QStringLiteral("a)"), &AudtScan::VaprPres);
        I(V + QStringLiteral("r pressure (") + P + QStringLiteral("g)"), &AudtScan::VaprPresGaug);
        I(QStringLiteral("Ctl"), &AudtScan::Ctl);
        I(QStringLiteral("Cpl"), &AudtScan::Cpl);
        if (FirmVrsn >= 0x205) {
            if (!bNoTx)
                I(QStringLiteral("Thermal exp'n coef (/") + T + u')', &AudtScan::ThrmCoef);
            I(QStringLiteral("Ctpl"), &AudtScan::Ctpl);
        }
        I(QStringLiteral("Csw"), &AudtScan::Csw);
    }
    void Orfc()
    {
        if (!bPuls)
            return;
        I(QStringLiteral("Diameter at T, tube"), &AudtScan::TubeDmtr);
        I(QStringLiteral("Diameter at T, orifice"), &AudtScan::OrfcDmtr);
        I(QStringLiteral("Velocity of approach factor, ev"), &AudtScan::Ev);
        I(QStringLiteral("Pressure extension, xt"), &AudtScan::PresExtn);
        I(QStringLiteral("Coefficient of discharge, cd"), &AudtScan::Cd);
        I(QStringLiteral("Expansion factor, y"), &AudtScan::Yfac);
    }
    void Errs()
    {
        I(QStringLiteral("Reference density error"), &AudtScan::ErrCode, 3);
        I(QStringLiteral("Temperature correction error"), &AudtScan::ErrCode, 4);
        I(V + QStringLiteral("r pressure error"), &AudtScan::ErrCode, 5);
        I(QStringLiteral("Pressure correction error"), &AudtScan::ErrCode, 6);
    }
    void Watr()
    {
        if (!bEmul)
            return;
        I(QStringLiteral("Water temperature correction error"), &AudtScan::ErrCode, 7);
        I(QStringLiteral("Water salinity percent by mass"), &AudtScan::WtrSaln);
        I(QStringLiteral("Water temperature correction, API base"), &AudtScan::WtrCorrApi);
        I(QStringLiteral("Water temperature correction, user base"), &AudtScan::WtrCorrUser);
        I(QStringLiteral("Water density, flowing"), &AudtScan::WtrDens);
        I(QStringLiteral("Clean oil mass fraction"), &AudtScan::OilMass);
    }
    void Gasf(bool bSg)
    {
        I(bSg ? QStringLiteral("Specific gravity") : QStringLiteral("Relative density, reference"), &AudtScan::RelDens);
        I(QStringLiteral("Fpv"), &AudtScan::Fpv);
        I(QStringLiteral("Compressibility, flowing"), &AudtScan::FlowZ);
        I(QStringLiteral("Compressibility, reference"), &AudtScan::RefZ);
    }
    // Adds four items for accumulator c. UnitText holds the rate unit at 3q + 2 and the amount
    // unit at 3q + 3, so c = 0 takes entries 2 and 3, c = 1 takes 5 and 6, and 2 to 5 share 8 and
    // 9.
    void Acc(int c)
    {
        const int q = c == 0 ? 0 : c == 1 ? 1 : 2;
        const QString A = CvalAbbr(int16_t(c), g), U = o.Unit.UnitText[size_t(3 * q + 3)], Q = o.Unit.UnitText[size_t(3 * q + 2)];
        I(A + QStringLiteral(" accum: totalizer (") + U + u')', &AudtScan::AcumTotl, c);
        I(A + QStringLiteral(" accum: residue (") + U + u')', &AudtScan::AcumResd, c);
        I(A + QStringLiteral(" increment (") + U + u')', &AudtScan::Incr, c);
        I(A + QStringLiteral(" flow rate (") + Q + u')', &AudtScan::Rate, c);
    }
    void AccGas()
    {
        Acc(3);
        Acc(2);
        if (FirmVrsn >= 0x201)
            Acc(1);
        Acc(0);
    }
    void AccLiq()
    {
        for (int c : {3, 2, 0, 4, 5})
            Acc(c);
    }
    // The order of the calls is the order on the screen. The longest sequence is the non-linear
    // liquid one with differential pressure, product group 4, its own base temperature, firmware
    // from 0x205 and an analysis: 10 inputs, 1 scan period, 9 from Liqd, 6 from Orfc, 3 single
    // items, 4 from Errs, 6 from Watr, 20 from AccLiq and 1 analysis make 60. That is exactly
    // PairMax, so one more item there needs a larger PairMax.
    void Pick()
    {
        if (bLinr && !bGas) {
            R1(), R2(), R45(), V12(), V45(), Pulses(), Liqd(), Errs(), Watr(), AccLiq();
        } else if (bLinr) {
            R1(), R2(), V12(), Pulses(), Gasf(true);
            I(QStringLiteral("Temperature factor"), &AudtScan::TempFctr);
            I(QStringLiteral("Pressure factor"), &AudtScan::PresFctr);
            I(QStringLiteral("C prime, C'"), &AudtScan::Cprm);
            I(QStringLiteral("Analysis characterization error"), &AudtScan::ErrCode, 1);
            I(QStringLiteral("Compressibility calculation error"), &AudtScan::ErrCode, 2);
            AccGas();
        } else if (!bGas) {
            R1(), R2(), R3(), R45(), V12(), V3(), V45();
            I(QStringLiteral("Scan period (second)"), &AudtScan::ScanPerd);
            Liqd(), Orfc();
            I(QStringLiteral("Composition factor"), &AudtScan::CmpsFctr);
            I(QStringLiteral("Mass flow, Qh"), &AudtScan::MassFlow);
            I(QStringLiteral("Orifice characterization error"), &AudtScan::ErrCode, 0);
            Errs(), Watr(), AccLiq();
        } else {
            R1(), R2(), R3(), V12(), V3();
            I(QStringLiteral("Scan period (second)"), &AudtScan::ScanPerd);
            Gasf(false), Orfc();
            I(QStringLiteral("Composition factor"), &AudtScan::CmpsFctr);
            I(QStringLiteral("Mass flow, Qh"), &AudtScan::MassFlow);
            I(QStringLiteral("Orifice characterization error"), &AudtScan::ErrCode, 0);
            I(QStringLiteral("Analysis characterization error"), &AudtScan::ErrCode, 1);
            I(QStringLiteral("Compressibility calculation error"), &AudtScan::ErrCode, 2);
            AccGas();
        }
        if (o.CmptSlct != 0)
            I(QStringLiteral("Analysis"), AudtDetlValu());
    }
};

} // namespace

// Builds the list afresh on each call, so callers that pair two results by position need the
// meter, its set-up and the firmware number unchanged in between.
QList<std::pair<QString, AudtDetlValu>> AudtDetlItems()
{
    DetlList l;
    l.Pick();
    return l.a;
}

frmAudtDetl::frmAudtDetl(QWidget *pParent) : QWidget(pParent)
{
    setObjectName(FormName::frmAudtDetl);
    setWindowTitle(QStringLiteral("Audit Scan Data Display"));
    setAttribute(Qt::WA_DeleteOnClose);
    txtMtag = CtrlMake<QLineEdit>(this, QStringLiteral("txtMtag"));
    txtMtag->setMinimumWidth(200);
    txtAscn = CtrlMake<QLineEdit>(this, QStringLiteral("txtAscn"));
    txtAscn->setFixedWidth(40);
    spnAscn = new SpinBtn(QStringLiteral("spnAscn"), this);
    cmdClos = CtrlMake<QPushButton>(this, QStringLiteral("cmdClos"), QStringLiteral("&Close"));
    auto *lay = new QVBoxLayout(this);
    auto *top = new QHBoxLayout;
    top->addWidget(CtrlMake<QLabel>(this, QStringLiteral("lblMtag"), QStringLiteral("Meter Tag")));
    top->addWidget(txtMtag);
    top->addWidget(CtrlMake<QLabel>(this, QStringLiteral("lblAscn"), QStringLiteral("Scan")));
    top->addWidget(txtAscn);
    top->addWidget(spnAscn);
    top->addStretch();
    top->addWidget(cmdClos);
    lay->addLayout(top);
    auto *grid = m_pGrid = new QGridLayout;
    for (int i = 0; i < PairMax; ++i) {
        auto *w = CtrlMake<QWidget>(this, "pnlItem", i);
        auto *l = new QHBoxLayout(w);
        l->setContentsMargins(0, 0, 0, 0);
        txtItem[size_t(i)] = CtrlMake<QLineEdit>(w, "txtItem", i);
        txtItem[size_t(i)]->setFixedWidth(1155 / 15);
        txtItem[size_t(i)]->setReadOnly(true);
        txtItem[size_t(i)]->installEventFilter(this);
        lblItem[size_t(i)] = CtrlMake<QLabel>(w, "lblItem", i);
        l->addWidget(txtItem[size_t(i)]);
        l->addWidget(lblItem[size_t(i)], 1);
        pnlItem[size_t(i)] = w;
        // Pairs run down 20 rows and then on to the next of three columns: pair 45 lands in row 5,
        // column 2.
        grid->addWidget(w, i % 20, i / 20);
    }
    lay->addLayout(grid);

    // Load
    FormInit(this);
    StylIdnt(txtMtag, false, 0, 0);
    StylSlct(txtAscn);
    FormPlace(this, 0, 0);
    txtMtag->setText(Onln().Tag);
    for (const auto &[s, f] : AudtDetlItems()) {
        // An empty function marks the analysis item. Its index is nLabl as it stands now, so it
        // must be noted before AudtDetlAdd moves the count on.
        if (!f)
            nAnlz = nLabl;
        AudtDetlAdd(s, !f);
    }
    AudtDetlFit();
    txtAscn->setText(QString::number(AudtStor.ScanSlct));
    Form_Rfsh(false);

    FieldBind(txtAscn, {nullptr, [this] { AscnLost(); }, [] { return QString::number(AudtStor.ScanSlct); }});
    ArrwStepBind(txtAscn, [this](int d) { AudtDetlStep(d); });
    spnAscn->Step = [this](int d) {
        if (!FocusValidate(txtAscn, cmdClos))
            AudtDetlStep(d);
    };
    connect(cmdClos, &QPushButton::clicked, this, [this] {
        if (!FocusTest(cmdClos))
            close();
    });
}

// The owner is held in a QPointer, so if it is deleted first, enabling it again is simply skipped.
void frmAudtDetl::OwnrSet(QWidget *pOwnr)
{
    m_pOwnr = pOwnr;
    if (pOwnr)
        pOwnr->setEnabled(false);
}

// Covers a window deleted without a close event, when the owner would otherwise stay disabled.
frmAudtDetl::~frmAudtDetl()
{
    if (Anlz)
        Anlz->close();
    if (m_pOwnr)
        m_pOwnr->setEnabled(true);
}

// Enables the owner at the close itself, as the deletion through WA_DeleteOnClose comes later. The
// analysis window has no parent, so it has to be closed here too.
void frmAudtDetl::closeEvent(QCloseEvent *e)
{
    if (Anlz)
        Anlz->close();
    if (m_pOwnr)
        m_pOwnr->setEnabled(true);
    QWidget::closeEvent(e);
}

// Items past PairMax are counted in gnOvfl and not shown, yet nLabl still moves on. Only a bHigh
// item, the analysis, can take the focus, so Tab passes over the plain values.
void frmAudtDetl::AudtDetlAdd(const QString &sLabl, bool bHigh)
{
    if (nLabl < PairMax) {
        lblItem[size_t(nLabl)]->setText(sLabl);
        StylDspl(txtItem[size_t(nLabl)], bHigh, false);
        txtItem[size_t(nLabl)]->setFocusPolicy(bHigh ? Qt::StrongFocus : Qt::NoFocus);
    } else
        ++gnOvfl;
    ++nLabl;
}

void frmAudtDetl::AudtDetlFit()
{
    int nWdth = 3630 / 15;
    for (int i = 0; i < PairMax; ++i) {
        pnlItem[size_t(i)]->setVisible(i < nLabl);
        if (i < nLabl)
            nWdth = std::max(nWdth, pnlItem[size_t(i)]->sizeHint().width());
    }
    // An empty column has no width of its own: the grid would fold it away.
    m_pGrid->setColumnMinimumWidth(2, nLabl >= 40 ? nWdth : 0);
    adjustSize();
}

// Counts past PairMax as AudtDetlAdd does, so values and labels stay aligned. Within the class
// this name hides the function type of the same name.
void frmAudtDetl::AudtDetlValu(const QString &sText)
{
    if (nValu < PairMax)
        txtItem[size_t(nValu)]->setText(sText);
    ++nValu;
}

// Refills the values from the selected scan. nValu must go back to 0 first, or they would be
// written after the last ones.
void frmAudtDetl::Form_Rfsh(bool)
{
    nValu = 0;
    // Selection 0 is accepted and reads Scan[0]; the highest index is AudtScanMax itself, so the
    // array needs one entry more than that.
    const int n = std::clamp<int>(AudtStor.ScanSlct, 0, AudtScanMax);
    for (const auto &[s, f] : AudtDetlItems())
        AudtDetlValu(f ? f(AudtStor.Scan[size_t(n)]) : QStringLiteral("Click Me"));
}

// Moves the selection and stops at both ends: with 5 scans, scan 4 stepped by 3 gives 5, and a
// further step up changes nothing. With no scans the upper bound is raised to 1, since std::clamp
// requires it not to lie below the lower one.
void frmAudtDetl::AudtDetlStep(int nStep)
{
    const int16_t n = int16_t(std::clamp(AudtStor.ScanSlct + nStep, 1, std::max<int>(AudtStor.ScanCnt, 1)));
    if (n == AudtStor.ScanSlct)
        return;
    AudtStor.ScanSlct = n;
    txtAscn->setText(QString::number(n));
    Form_Rfsh(false);
}

void frmAudtDetl::AscnLost()
{
    if (const auto n = BoxTake(txtAscn, 1, AudtStor.ScanCnt)) {
        AudtStor.ScanSlct = int16_t(*n);
        txtAscn->setText(QString::number(*n));
        Form_Rfsh(false);
    }
}

// Opens the analysis window or raises the one already open. It deletes itself on close, which
// clears the QPointer, so the next call builds a new one from the scan then selected.
void frmAudtDetl::AnlzShow()
{
    if (!Anlz) {
        Anlz = new frmAudtAnlz;
        Anlz->setAttribute(Qt::WA_DeleteOnClose);
    }
    Anlz->show();
    Anlz->raise();
}

// The analysis box opens its window on a mouse press or on any key, and the press goes no further.
// Key presses in the other value boxes are swallowed, while their mouse events pass on to the base
// class.
bool frmAudtDetl::eventFilter(QObject *o, QEvent *e)
{
    if (nAnlz >= 0 && nAnlz < PairMax && o == txtItem[size_t(nAnlz)]) {
        if (e->type() == QEvent::MouseButtonPress || e->type() == QEvent::KeyPress) {
            AnlzShow();
            return true;
        }
    } else if (e->type() == QEvent::KeyPress) {
        for (QLineEdit *p : txtItem)
            if (o == p)
                return true;
    }
    return QWidget::eventFilter(o, e);
}

namespace {
// Both tables and the scan's Cmpt array share one order, so a change of order has to be made in
// all three: index 12 is iC5, Iso-Pentane.
const char *const CmptShrt[24] = {"C1", "N2", "CO2", "C2", "C3", "H2O", "H2S", "H2", "CO", "O2", "iC4", "nC4",
                                  "iC5", "nC5", "C6", "C7", "C8", "C9", "C10", "He", "Ar", "neoC5", "Ux", "Uy"};
const char *const CmptLong[24] = {"Methane", "Nitrogen", "Carbon Dioxide", "Ethane", "Propane", "Water",
                                  "Hydrogen Sulphide", "Hydrogen", "Carbon Monoxide", "Oxygen", "Iso-Butane",
                                  "Normal Butane", "Iso-Pentane", "Normal Pentane", "Hexane", "Heptane", "Octane",
                                  "Nonane", "Decane", "Helium", "Argon", "Neo-Pentane", "User 1", "User 2"};
} // namespace

frmAudtAnlz::frmAudtAnlz(QWidget *pParent) : QWidget(pParent)
{
    setObjectName(FormName::frmAudtAnlz);
    setWindowTitle(QStringLiteral("Analysis for audit"));
    auto *lay = new QGridLayout(this);
    lay->addWidget(CtrlMake<QLabel>(this, QStringLiteral("lblCptn(0)"), QStringLiteral("Molar fraction by component")), 0, 0, 1, 6);
    const int n = std::clamp<int>(AudtStor.ScanSlct, 0, AudtScanMax);
    for (int i = 0; i < 24; ++i) {
        auto *w = CtrlMake<QWidget>(this, "pnlCmpt", i);
        auto *l = new QHBoxLayout(w);
        l->setContentsMargins(0, 0, 0, 0);
        txtCmpt[size_t(i)] = CtrlMake<QLineEdit>(w, "txtCmpt", i);
        txtCmpt[size_t(i)]->setReadOnly(true);
        txtCmpt[size_t(i)]->setFixedWidth(90);
        l->addWidget(txtCmpt[size_t(i)]);
        l->addWidget(CtrlMake<QLabel>(w, "cptCmpt", i, QLatin1String(CmptShrt[i])));
        l->addWidget(CtrlMake<QLabel>(w, "lblCmpt", i, QLatin1String(CmptLong[i])), 1);
        // Row 0 holds the heading, so components fill rows 1 to 12 in two columns: index 12 goes
        // to row 1 of the second.
        lay->addWidget(w, 1 + i % 12, i / 12);
        StylDspl(txtCmpt[size_t(i)], false, false);
        const AudtScan &S = AudtStor.Scan[size_t(n)];
        txtCmpt[size_t(i)]->setText(AudtText(S, S.Cmpt[size_t(i)]));
    }
    cmdDone = CtrlMake<QPushButton>(this, QStringLiteral("cmdDone"), QStringLiteral("&Close"));
    lay->addWidget(cmdDone, 13, 1, Qt::AlignRight);
    connect(cmdDone, &QPushButton::clicked, this, [this] {
        if (!FocusTest(cmdDone))
            close();
    });
    FormInit(this);
    FormPlace(this, 0, 0);
}
