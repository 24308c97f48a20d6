/*
 * Builds the meter monitor's small display windows and fills them from the polled records of the
 * current meter. Each constructor adds its rows to m_pRows and ends with Load, which lays the
 * window out, runs the first Rfsh and places it. After that Form_Rfsh calls the same Rfsh, which
 * reads the records afresh through Onln and Data, so the windows follow CurrMetr. Polled values
 * are blank while Vald is false.
 */
#include "monitor/MtrdDetl.h"

#include "forms/CtrlKit.h"
#include "forms/FormName.h"
#include "forms/FormUtil.h"
#include "link/CommCnct.h"
#include "link/MetrSync.h"
#include "model/ApplGlob.h"
#include "model/LinkState.h"
#include "model/MdlType.h"
#include "model/MsysInfo.h"
#include "model/UnitUtil.h"
#include "monitor/frmAcma.h"
#include "monitor/frmMtrd.h"
#include "monitor/frmPvin.h"
#include "monitor/MonrRpt.h"

#include <QCloseEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
constexpr int BoxW = 1380 / 15;

const MetrOnlnRec &Onln()
{
    // CurrMetr counts from 1 and the array from 0. The clamp keeps the index in range: 0 gives
    // element 0 and 17 gives element 15. Data below does the same, so both describe one meter.
    return MetrOnln[std::clamp<int>(CurrMetr, 1, 16) - 1];
}

const OnlnDataRec &Data()
{
    return OnlnData[std::clamp<int>(CurrMetr, 1, 16) - 1];
}
} // namespace

void MtrdDetlFormReg()
{
    // Must run before any of these windows is asked for by name. Each maker returns a new object
    // and leaves its ownership to the caller.
    FormMakerSet(FormName::frmFlow, [] { return new frmFlow; });
    FormMakerSet(FormName::frmPuls, [] { return new frmPuls; });
    FormMakerSet(FormName::frmCtpw, [] { return new frmCtpw; });
    FormMakerSet(FormName::frmTPfc, [] { return new frmTPfc; });
    FormMakerSet(FormName::frmPvin, [] { return new frmPvin; });
    FormMakerSet(FormName::frmAcma, [] { return new frmAcma; });
}

MonrDetl::MonrDetl(const QString &sName, const QString &sCptn, int16_t nPlcX, int16_t nPlcY)
    : m_nPlcX(nPlcX), m_nPlcY(nPlcY)
{
    FormActvBind(this, [this] { FormActv(); });
    setObjectName(sName);
    setWindowTitle(sCptn);
    // The row layout has no parent until Load adds it to the window's; derived constructors fill
    // it in between.
    m_pRows = new QVBoxLayout;
    m_pRows->setSpacing(2);
    cmdClos = CtrlMake<QPushButton>(this, QStringLiteral("cmdClos"), QStringLiteral("&Close"));
    cmdClos->setAutoDefault(false);
    CtrlBold(cmdClos);
    connect(cmdClos, &QPushButton::clicked, this, [this] { ClosClck(); });
}

MonrDetl::~MonrDetl() = default;

// To be called last in a derived constructor: it runs the virtual Rfsh, which writes to boxes that
// must exist by then and which is pure in MonrDetl.
void MonrDetl::Load()
{
    auto *all = new QVBoxLayout(this);
    all->addLayout(m_pRows);
    auto *bot = new QHBoxLayout;
    bot->addStretch(1);
    bot->addWidget(cmdClos);
    all->addLayout(bot);
    // The window keeps to its layout's size hint, so it shrinks or grows as Rfsh hides or shows
    // rows.
    all->setSizeConstraint(QLayout::SetFixedSize);
    FormInit(this);
    Rfsh(true);
    FormPlace(this, m_nPlcX, m_nPlcY);
}

QLineEdit *MonrDetl::Box(QWidget *pPrnt, const QString &sName)
{
    auto *t = CtrlMake<QLineEdit>(pPrnt, sName);
    t->setFixedWidth(BoxW);
    StylDspl(t, false, false);
    return t;
}

// The suffix names all parts: Alfa gives pnlAlfa, lblAlfa and txtAlfa, and callers find the frame
// and label by those names. Hiding the frame hides the whole row. A second box is made without a
// name, for the caller to set.
QLineEdit *MonrDetl::Row(QVBoxLayout *pLayo, const QString &sSfx, const QString &sLabl, QLineEdit **ppSecd)
{
    auto *f = CtrlMake<QFrame>(this, QStringLiteral("pnl") + sSfx);
    auto *h = new QHBoxLayout(f);
    h->setContentsMargins(0, 0, 0, 0);
    auto *l = CtrlMake<QLabel>(f, QStringLiteral("lbl") + sSfx, sLabl);
    h->addWidget(l, 1);
    QLineEdit *t = Box(f, QStringLiteral("txt") + sSfx);
    h->addWidget(t);
    if (ppSecd) {
        *ppSecd = Box(f, QString());
        h->addWidget(*ppSecd);
    }
    pLayo->addWidget(f);
    return t;
}


void MonrDetl::FormActv()
{
    // The first activation leaves the focus on Close.
    if (!m_bActv) {
        m_bActv = true;
        cmdClos->setFocus();
    }
    // Only a window that sets m_bLink sets up the link; the four built here leave it false.
    if (m_bLink)
        MbusCnfg(this);
}

void MonrDetl::closeEvent(QCloseEvent *e)
{
    if (m_bLink)
        MbusDscn();
    m_bActv = false;
    QWidget::closeEvent(e);
}

// Flow Rates: one row per value class of the meter's product group, with its rate unit.
frmFlow::frmFlow() : MonrDetl(FormName::frmFlow, QStringLiteral("Flow Rates"), -4, 10)
{
    FormCnclSet(this, cmdClos);
    // All six rows are made once and left without captions; Rfsh decides which are used. The
    // lookups must match the names Row built, as Rfsh uses the pointers without a test.
    for (int i = 0; i < 6; ++i) {
        txtRate[size_t(i)] = Row(m_pRows, CtrlIndx(QStringLiteral("Rate"), i), QString());
        pnlRate[size_t(i)] = findChild<QFrame *>(CtrlIndx(QStringLiteral("pnlRate"), i));
        lblRate[size_t(i)] = findChild<QLabel *>(CtrlIndx(QStringLiteral("lblRate"), i));
    }
    Load();
}

void frmFlow::Rfsh(bool bFmat)
{
    const MetrOnlnRec &o = Onln();
    // Captions and visible rows are redone only on request or for another meter; the values below
    // are set each time.
    if (bFmat || m_nMetr != CurrMetr) {
        ++m_nLayo;
        m_nRows = 0;
        // This is the order of display. Classes that do not apply are skipped and the rest close
        // up: if only 3, 1 and 0 apply, m_aCval starts 3, 1, 0, m_nRows is 3 and the last three
        // rows are hidden. Entries past m_nRows are left over from before.
        for (int16_t k : {3, 4, 2, 1, 0, 5}) {
            if (!CvalApplies(k, o.Clss))
                continue;
            m_aCval[size_t(m_nRows)] = k;
            // The unit index is shifted by one, as UnitText[0] holds the K-factor's unit.
            lblRate[size_t(m_nRows)]->setText(CvalName(k, o.Clss.PrdGrup) + QStringLiteral(" (") +
                                              o.Unit.UnitText[size_t(CvalUnitBase(k) + 1)] + u')');
            ++m_nRows;
        }
        for (int i = 0; i < 6; ++i)
            pnlRate[size_t(i)]->setVisible(i < m_nRows);
        m_nMetr = CurrMetr;
    }
    const OnlnDataRec &d = Data();
    for (int i = 0; i < m_nRows; ++i)
        txtRate[size_t(i)]->setText(d.Vald ? MonrNmbr(d.Rate[size_t(m_aCval[size_t(i)])]) : QString());
}

// Pulse Counts: the four counts of a linear meter that counts pulses.
frmPuls::frmPuls() : MonrDetl(FormName::frmPuls, QStringLiteral("Pulse Counts"), 1, 10)
{
    FormCnclSet(this, cmdClos);
    m_aBox[0] = Row(m_pRows, QStringLiteral("PlsP"), QStringLiteral("Previous input pulse count"));
    m_aBox[1] = Row(m_pRows, QStringLiteral("PlsM"), QStringLiteral("Current master pulse count"));
    m_aBox[2] = Row(m_pRows, QStringLiteral("PlsS"), QStringLiteral("Startup input pulse count"));
    m_aBox[3] = Row(m_pRows, QStringLiteral("PlsC"), QStringLiteral("Current input pulse count"));
    Load();
}

void frmPuls::Rfsh(bool)
{
    const OnlnDataRec &d = Data();
    const int32_t aPuls[4] = {d.PrevPuls, d.MstrPuls, d.StrtPuls, d.CurrPuls};
    for (int i = 0; i < 4; ++i)
        m_aBox[size_t(i)]->setText(d.Vald ? MonrNmbr(aPuls[i]) : QString());
}

// Volume Correction Factors: the rows the product group and firmware have.
frmCtpw::frmCtpw() : MonrDetl(FormName::frmCtpw, QStringLiteral("Volume Correction Factors"), -10, 10)
{
    FormCnclSet(this, cmdClos);
    // These names, the captions and the arrays in Rfsh share one index; a row added or moved has
    // to change in all of them.
    const char *const aSfx[8] = {"Alfa", "CtlC", "CplA", "CplB", "CplF", "CplC", "CtpC", "CswF"};
    const char *const aLbl[8] = {"Thermal exp'n coef", "Ctl", "Cpl A factor (low density)", "Cpl B factor (low density)",
                                 "Cpl F factor", "Cpl", "Ctpl", "Csw"};
    for (int i = 0; i < 8; ++i) {
        const QString s = QLatin1String(aSfx[i]);
        m_aBox[size_t(i)] = Row(m_pRows, s, QLatin1String(aLbl[i]));
        m_aPnl[size_t(i)] = findChild<QFrame *>(QStringLiteral("pnl") + s);
        m_aLbl[size_t(i)] = findChild<QLabel *>(QStringLiteral("lbl") + s);
        m_aLbl[size_t(i)]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
    Load();
}

void frmCtpw::Rfsh(bool)
{
    const MetrOnlnRec &o = Onln();
    const OnlnDataRec &d = Data();
    const MsysInfoRec &sys = MonrSyst(o.Clss);
    const int16_t G = o.Clss.PrdGrup;
    const bool b205 = FirmVrsn >= 0x205;
    const bool bNgl = G == 5 || G == 6;
    const QString aCptn[8] = {QStringLiteral("Thermal exp'n coef (/") + sys.TempUnit + u')', QString(),
                              QStringLiteral("Cpl A factor (low density) (") + sys.PrsUnit + u')', QString(),
                              QStringLiteral("Cpl F factor (/") + sys.PrsUnit + u')', QString(), QString(), QString()};
    // From 2.05 on, group 3 shows the expansion coefficient and Ctpl but not the A and B factors;
    // group 5 shows A, B and Ctpl but no coefficient. Before 2.05, any group shows A and B and
    // neither of the other two.
    const bool aVsbl[8] = {b205 && !bNgl, true, bNgl || !b205, bNgl || !b205, true, true, b205, true};
    const float aValu[8] = {d.ThrmCoef, d.Ctl, d.CplA, d.CplB, d.CplF, d.Cpl, d.Ctpl, d.Csw};
    for (int i = 0; i < 8; ++i) {
        m_aPnl[size_t(i)]->setVisible(aVsbl[i]);
        if (aVsbl[i] && !aCptn[i].isEmpty())
            m_aLbl[size_t(i)]->setText(aCptn[i]);
        m_aBox[size_t(i)]->setText(d.Vald ? MonrNmbr(aValu[i]) : QString());
    }
}

// Temperature & Pressure Factors of a linear gas meter.
frmTPfc::frmTPfc()
    : MonrDetl(FormName::frmTPfc, QStringLiteral("Temperature & Pressure Factors"), -10, 10)
{
    FormCnclSet(this, cmdClos);
    auto *head = new QHBoxLayout;
    auto *lblFctr = CtrlMake<QLabel>(this, QStringLiteral("lblFctr"), QStringLiteral("Factor"));
    auto *lblBase = CtrlMake<QLabel>(this, QStringLiteral("lblBase"), QStringLiteral("Base fac"));
    for (QLabel *l : {lblFctr, lblBase}) {
        l->setFixedWidth(BoxW);
        l->setAlignment(Qt::AlignCenter);
    }
    head->addStretch(1);
    head->addWidget(lblFctr);
    head->addWidget(lblBase);
    m_pRows->addLayout(head);
    const char *const aLbl[2] = {"Temperature", "Pressure"};
    for (int i = 0; i < 2; ++i) {
        QLineEdit *pBase = nullptr;
        // Row returns the factor box and, through pBase, the base box to its right, in the order
        // of the headings. Both are then renamed; the frame and label keep the TPfc names.
        txtFctr[size_t(i)] = Row(m_pRows, CtrlIndx(QStringLiteral("TPfc"), i), QLatin1String(aLbl[i]), &pBase);
        txtFctr[size_t(i)]->setObjectName(CtrlIndx(QStringLiteral("txtFctr"), i));
        pBase->setObjectName(CtrlIndx(QStringLiteral("txtBase"), i));
        txtBase[size_t(i)] = pBase;
    }
    Load();
}

void frmTPfc::Rfsh(bool)
{
    const OnlnDataRec &d = Data();
    const float aFctr[2] = {d.TempFctr, d.PresFctr}, aBase[2] = {d.TempBase, d.PresBase};
    for (int i = 0; i < 2; ++i) {
        txtFctr[size_t(i)]->setText(d.Vald ? MonrNmbr(aFctr[i]) : QString());
        txtBase[size_t(i)]->setText(d.Vald ? MonrNmbr(aBase[i]) : QString());
    }
}
