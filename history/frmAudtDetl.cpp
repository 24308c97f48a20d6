#include "frmAudtDetl.h"

#include "ApplGlob.h"
#include "AudtRead.h"
#include "CtrlKit.h"
#include "EntryUtil.h"
#include "FormName.h"
#include "FormUtil.h"
#include "HistCtrl.h"
#include "IsclTabl.h"
#include "LinkState.h"
#include "MdlType.h"
#include "MsgBox.h"
#include "MsysInfo.h"
#include "UnitUtil.h"
#include "frmAudt.h"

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

const MetrOnlnRec &Onln() { return MetrOnln[size_t(std::clamp<int>(CurrMetr, 1, 16) - 1)]; }

} // namespace

namespace {

// The details list of the current meter's kind, built by parts: an item's text and its value's
// number (-1: the analysis).
struct DetlList {
    const MetrOnlnRec &o = Onln();
    const int16_t g = o.Clss.PrdGrup;
    const bool bGas = g == 0, bLinr = o.Clss.Devc == 1, bPuls = o.Clss.PrmInpt == 0;
    const bool bEmul = g == 4 || g == 6, bNoTx = g == 5 || g == 6;
    const MsysInfoRec &ms = MsysInfo[size_t(o.Clss.UnitSyst == 1 ? 1 : 0)];
    const bool bBase = std::fabs(o.RefTemp - ms.Temp60F) > 1e-4f * std::max(1.0f, std::fabs(ms.Temp60F));
    const QString T = ms.TempUnit, P = ms.PrsUnit, DP = ms.DfPrUnit;
    const QString D = DnsUInfo[size_t(std::clamp<int>(o.Clss.DnsUnit, 0, 2))].Unit;
    const QString R = o.Unit.UnitText[10];
    const QString V = QStringLiteral("Vapo") + VapoSpel();
    QList<std::pair<QString, int>> a;

    QString F(int k) const { return IsclRcrdFmat(o.Iscl[size_t(k)]); }
    void I(const QString &s, int n) { a.append({s, n}); }
    void R1()
    {
        I(QStringLiteral("Temperature ") + F(0), 0);
    }
    void R2()
    {
        I(QStringLiteral("Pressure ") + F(1), 1);
    }
    void R3()
    {
        I((bPuls ? QStringLiteral("Differential pressure ") : QStringLiteral("Flow rate ")) + F(2), 2);
    }
    void R45()
    {
        I(QStringLiteral("Flowing density ") + F(3), 3);
        I(QStringLiteral("Water content ") + F(4), 4);
    }
    void V12()
    {
        I(QStringLiteral("Temperature (") + T + u')', 5);
        I(QStringLiteral("Pressure (") + P + QStringLiteral("g)"), 6);
    }
    void V3()
    {
        I(bPuls ? QStringLiteral("Differential pressure (") + DP + u')' : QStringLiteral("Flow rate (") + R + u')', 7);
    }
    void V45()
    {
        I(QStringLiteral("Flowing density (") + D + u')', 8);
        I(QStringLiteral("Water content (%)"), 9);
    }
    void Pulses()
    {
        if (bPuls) {
            I(QStringLiteral("Current input pulse count"), 36);
            I(QStringLiteral("Pulse increment"), 37);
        }
        I(QStringLiteral("Pulse frequency (Hz)"), 38);
        I(QStringLiteral("K factor"), 76);
        I(QStringLiteral("Meter factor"), 77);
    }
    void Liqd()
    {
        if (bBase)
            I(QStringLiteral("Density at API base temp (") + D + u')', 47);
        I(QStringLiteral("Reference density (") + D + u')', 48);
        I(V + QStringLiteral("r pressure (") + P + QStringLiteral("a)"), 46);
        I(V + QStringLiteral("r pressure (") + P + QStringLiteral("g)"), 49);
        I(QStringLiteral("Ctl"), 50);
        I(QStringLiteral("Cpl"), 51);
        if (FirmVrsn >= 0x205) {
            if (!bNoTx)
                I(QStringLiteral("Thermal exp'n coef (/") + T + u')', 39);
            I(QStringLiteral("Ctpl"), 40);
        }
        I(QStringLiteral("Csw"), 52);
    }
    void Orfc()
    {
        if (!bPuls)
            return;
        I(QStringLiteral("Diameter at T, tube"), 60);
        I(QStringLiteral("Diameter at T, orifice"), 59);
        I(QStringLiteral("Velocity of approach factor, ev"), 61);
        I(QStringLiteral("Pressure extension, xt"), 62);
        I(QStringLiteral("Coefficient of discharge, cd"), 63);
        I(QStringLiteral("Expansion factor, y"), 64);
    }
    void Errs()
    {
        I(QStringLiteral("Reference density error"), 71);
        I(QStringLiteral("Temperature correction error"), 72);
        I(V + QStringLiteral("r pressure error"), 73);
        I(QStringLiteral("Pressure correction error"), 74);
    }
    void Watr()
    {
        if (!bEmul)
            return;
        I(QStringLiteral("Water temperature correction error"), 75);
        I(QStringLiteral("Water salinity percent by mass"), 45);
        I(QStringLiteral("Water temperature correction, API base"), 44);
        I(QStringLiteral("Water temperature correction, user base"), 43);
        I(QStringLiteral("Water density, flowing"), 42);
        I(QStringLiteral("Clean oil mass fraction"), 41);
    }
    void Gasf(bool bSg)
    {
        I(bSg ? QStringLiteral("Specific gravity") : QStringLiteral("Relative density, reference"), 53);
        I(QStringLiteral("Fpv"), 54);
        I(QStringLiteral("Compressibility, flowing"), 55);
        I(QStringLiteral("Compressibility, reference"), 56);
    }
    void Acc(int c)
    {
        const int q = c == 0 ? 0 : c == 1 ? 1 : 2;
        const QString A = CvalAbbr(int16_t(c), g), U = o.Unit.UnitText[size_t(3 * q + 3)], Q = o.Unit.UnitText[size_t(3 * q + 2)];
        I(A + QStringLiteral(" accum: totalizer (") + U + u')', 78 + c);
        I(A + QStringLiteral(" accum: residue (") + U + u')', 84 + c);
        I(A + QStringLiteral(" increment (") + U + u')', 90 + c);
        I(A + QStringLiteral(" flow rate (") + Q + u')', 96 + c);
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
    void Pick()
    {
        if (bLinr && !bGas) {
            R1(), R2(), R45(), V12(), V45(), Pulses(), Liqd(), Errs(), Watr(), AccLiq();
        } else if (bLinr) {
            R1(), R2(), V12(), Pulses(), Gasf(true);
            I(QStringLiteral("Temperature factor"), 57);
            I(QStringLiteral("Pressure factor"), 58);
            I(QStringLiteral("C prime, C'"), 66);
            I(QStringLiteral("Analysis characterization error"), 69);
            I(QStringLiteral("Compressibility calculation error"), 70);
            AccGas();
        } else if (!bGas) {
            R1(), R2(), R3(), R45(), V12(), V3(), V45();
            I(QStringLiteral("Scan period (second)"), 35);
            Liqd(), Orfc();
            I(QStringLiteral("Composition factor"), 65);
            I(QStringLiteral("Mass flow, Qh"), 67);
            I(QStringLiteral("Orifice characterization error"), 68);
            Errs(), Watr(), AccLiq();
        } else {
            R1(), R2(), R3(), V12(), V3();
            I(QStringLiteral("Scan period (second)"), 35);
            Gasf(false), Orfc();
            I(QStringLiteral("Composition factor"), 65);
            I(QStringLiteral("Mass flow, Qh"), 67);
            I(QStringLiteral("Orifice characterization error"), 68);
            I(QStringLiteral("Analysis characterization error"), 69);
            I(QStringLiteral("Compressibility calculation error"), 70);
            AccGas();
        }
        if (o.CmptSlct != 0)
            I(QStringLiteral("Analysis"), -1);
    }
};

} // namespace

QList<std::pair<QString, int>> AudtDetlItems()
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
        grid->addWidget(w, i % 20, i / 20);
    }
    lay->addLayout(grid);

    // Load
    FormInit(this);
    StylIdnt(txtMtag, false, 0, 0);
    StylSlct(txtAscn);
    FormPlace(this, 0, 0);
    txtMtag->setText(Onln().Tag);
    for (const auto &[s, n] : AudtDetlItems()) {
        if (n < 0)
            nAnlz = nLabl;
        AudtDetlAdd(s, n < 0);
    }
    AudtDetlFit();
    txtAscn->setText(QString::number(AudtStor.ScanSlct));
    Form_Rfsh();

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

void frmAudtDetl::OwnrSet(QWidget *pOwnr)
{
    m_pOwnr = pOwnr;
    if (pOwnr)
        pOwnr->setEnabled(false);
}

frmAudtDetl::~frmAudtDetl()
{
    if (Anlz)
        Anlz->close();
    if (m_pOwnr)
        m_pOwnr->setEnabled(true);
}

void frmAudtDetl::closeEvent(QCloseEvent *e)
{
    if (Anlz)
        Anlz->close();
    if (m_pOwnr)
        m_pOwnr->setEnabled(true);
    QWidget::closeEvent(e);
}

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

void frmAudtDetl::AudtDetlValu(const QString &sText)
{
    if (nValu < PairMax)
        txtItem[size_t(nValu)]->setText(sText);
    ++nValu;
}

void frmAudtDetl::Form_Rfsh(bool)
{
    nValu = 0;
    const int n = std::clamp<int>(AudtStor.ScanSlct, 0, AudtScanMax);
    for (const auto &[s, k] : AudtDetlItems())
        AudtDetlValu(k < 0 ? QStringLiteral("Click Me") : AudtStor.Scan[size_t(n)][size_t(k)]);
}

void frmAudtDetl::AudtDetlStep(int nStep)
{
    const int16_t n = int16_t(std::clamp(AudtStor.ScanSlct + nStep, 1, std::max<int>(AudtStor.ScanCnt, 1)));
    if (n == AudtStor.ScanSlct)
        return;
    AudtStor.ScanSlct = n;
    txtAscn->setText(QString::number(n));
    Form_Rfsh();
}

void frmAudtDetl::AscnLost()
{
    if (const auto n = BoxTake(txtAscn, 1, AudtStor.ScanCnt)) {
        AudtStor.ScanSlct = int16_t(*n);
        txtAscn->setText(QString::number(*n));
        Form_Rfsh();
    }
}

void frmAudtDetl::AnlzShow()
{
    if (!Anlz) {
        Anlz = new frmAudtAnlz;
        Anlz->setAttribute(Qt::WA_DeleteOnClose);
    }
    Anlz->show();
    Anlz->raise();
}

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
        lay->addWidget(w, 1 + i % 12, i / 12);
        StylDspl(txtCmpt[size_t(i)], false, false);
        txtCmpt[size_t(i)]->setText(AudtStor.Scan[size_t(n)][size_t(10 + i)]);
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
