// The meter window's fields: tag and classification, reference conditions, the indicated quantity
// and unit pickers, thresholds and rollovers, and the stream's parameters. Each handler changes the
// record of the current meter or stream and redraws through MetrShow.
#include "forms/FormSlct.h"
#include "meter/frmCnfgMetr.h"
#include "project/PjctOper.h"

#include "editors/frmEnum.h"
#include "forms/CtrlKit.h"
#include "forms/EntryUtil.h"
#include "forms/FormName.h"
#include "forms/FormUtil.h"
#include "meter/MetrEdit.h"
#include "meter/MetrFld.h"
#include "model/ApplGlob.h"
#include "model/LinkState.h"
#include "model/MdlType.h"
#include "model/MsysInfo.h"
#include "model/PjctData.h"
#include "model/UnitUtil.h"
#include "platform/MsgBox.h"
#include "platform/NumText.h"
#include "regmap/RegMap.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>

namespace {

QString Flot(float x)
{
    return SnglText(x, Appl.DcmlSymb);
}

MetrCnfgRec &Metr()
{
    return MetrCnfg[qBound<int>(1, CurrMetr, MetrMax) - 1];
}

StrmCnfg &Strm()
{
    return Metr().Strm[size_t(qBound<int>(1, CurrStrm, StrmMax) - 1)];
}

const MsysInfoRec &Msys()
{
    return MsysInfo[size_t(Metr().Clss.UnitSyst == 1 ? 1 : 0)];
}

const DnsUInfoRec &DnsU()
{
    return DnsUInfo[size_t(qBound<int>(0, Metr().Clss.DnsUnit, 2))];
}

QString Lowr(const QString &s)
{
    return s.toLower();
}

const QString GreaterMsg = QStringLiteral("Value must be greater than or equal to 0.");
const QString PickNote = QStringLiteral("Click the box or press any key to edit.");

} // namespace

// A float field: the stored value (of the current meter or stream when the handler runs), its
// check, its note and message, and the factor it is shown in (millionths: 1000000).
struct frmCnfgMetr::FlotSpec {
    std::function<float &()> Ref;
    std::function<bool(float)> Ok;
    std::function<QString()> Note;
    std::function<QString()> Msg;
    float Scal = 1.0f;
};

void frmCnfgMetr::FlotBind(QLineEdit *pBox, FlotSpec f)
{
    const auto Text = [f] { return Flot(f.Ref() * f.Scal); };
    FldBind(pBox, {[this, f] { NoteSet(f.Note()); },
                   [this, pBox, f, Text] {
                       float x = 0.0f;
                       if (!EntrFlot(pBox->text(), x) || !f.Ok(x)) {
                           BusyMsgBox(f.Msg(), vbOKOnly);
                           FocusBack(pBox);
                           return;
                       }
                       float &v = f.Ref();
                       // The same number again, however the scaling rounded, is no change.
                       const bool bSame = f.Scal == 1.0f ? x == v : (x == v * f.Scal || x / f.Scal == v);
                       if (!bSame) {
                           v = f.Scal == 1.0f ? x : x / f.Scal;
                           PjctChng();
                       }
                       pBox->setText(Text());
                   },
                   Text});
}

QLineEdit *frmCnfgMetr::RowAdd(const char *sName, const RegShow &s, double nLo, double nHi, std::function<float &()> fnRef)
{
    auto *pBox = CtrlMake<QLineEdit>(this, QLatin1String(sName));
    // The entry check compares in float, as the value is kept.
    m_aRow.push_back({pBox, &s, float(nLo), float(nHi), std::move(fnRef)});
    return pBox;
}

QLineEdit *frmCnfgMetr::RowBind(const char *sName, float MetrCnfgRec::*p)
{
    const RegFld<MetrCnfgRec> &f = *RegRowOf(MetrFlds(), p);
    return RowAdd(sName, f.Show, f.nLo, f.nHi, [p]() -> float & { return Metr().*p; });
}

QLineEdit *frmCnfgMetr::RowBind(const char *sName, float StrmCnfg::*p)
{
    const RegFld<StrmCnfg> &f = *RegRowOf(StrmFlds(), p);
    return RowAdd(sName, f.Show, f.nLo, f.nHi, [p]() -> float & { return Strm().*p; });
}

// The caption is named after the box: txtPsVs, lblPsVs.
QWidget *frmCnfgMetr::RowCapt(QLayout *pLay, QLineEdit *pBox, const QString &sPanl)
{
    const RegShow &s = *m_aRow.back().pShow;
    const QString sName = QStringLiteral("lbl") + pBox->objectName().mid(3);
    return RowMake(pLay, CtrlMake<QLabel>(this, sName, QString::fromUtf8(s.pCapt ? s.pCapt : s.pLabl)), pBox, sPanl);
}

QWidget *frmCnfgMetr::RowBox(QLayout *pLay, const char *sName, float MetrCnfgRec::*p, const QString &sPanl)
{
    return RowCapt(pLay, RowBind(sName, p), sPanl);
}

QWidget *frmCnfgMetr::RowBox(QLayout *pLay, const char *sName, float StrmCnfg::*p, const QString &sPanl)
{
    return RowCapt(pLay, RowBind(sName, p), sPanl);
}

void frmCnfgMetr::RowFldBind()
{
    for (const RowFld &r : m_aRow) {
        const float nLo = r.nLo, nHi = r.nHi;
        const RegShow *s = r.pShow;
        FlotBind(r.pBox, {r.Ref, [nLo, nHi](float x) { return x >= nLo && x <= nHi; }, [s] { return RegShowNote(*s); },
                          [s] { return RegShowRfse(*s); }});
    }
}

void frmCnfgMetr::RowFldShow()
{
    for (const RowFld &r : m_aRow)
        r.pBox->setText(Flot(r.Ref()));
}

// A whole-number field from 0 up (rollovers); nTab is the tab that holds it, or -1.
void frmCnfgMetr::LongBind(QLineEdit *pBox, std::function<int32_t &()> fnRef, std::function<QString()> fnNote,
                           int nTab)
{
    FldBind(pBox, {[this, fnNote] { NoteSet(fnNote()); },
                   [this, pBox, fnRef, nTab] {
                       int32_t n = 0;
                       if (!EntrInt32(pBox->text(), n, 0)) {
                           if (nTab >= 0)
                               tabAcFR->setCurrentIndex(nTab);
                           BusyMsgBox(GreaterMsg, vbOKOnly);
                           FocusBack(pBox);
                           return;
                       }
                       if (n != fnRef()) {
                           fnRef() = n;
                           PjctChng();
                       }
                       pBox->setText(QString::number(fnRef()));
                   },
                   [fnRef] { return QString::number(fnRef()); }});
}

// Reference temperature (bPres false) or pressure: the range, the rounding step and its question.
void frmCnfgMetr::RfncBind(QLineEdit *pBox, bool bPres)
{
    struct Lmt {
        float nLo, nHi, nFctr, nDflt;
        QString sUnit;
    };
    const auto Get = [bPres] {
        const MsysInfoRec &y = Msys();
        if (bPres)
            return Lmt{y.BrPsMin, y.BrPsMax, y.PresRefrStep,
                       Metr().Clss.PrdGrup == 0 ? y.PresRefrGas : y.PresRefrLiqd, y.PrsUnit + QStringLiteral("a")};
        return Lmt{y.TempRefrMin, y.TempRefrMax, y.TempRefrStep, y.TempRefr, y.TempUnit};
    };
    const auto Ref = [bPres]() -> float & { return bPres ? Metr().RefPres : Metr().RefTemp; };
    FldBind(pBox, {[this, Get] {
                       const Lmt l = Get();
                       NoteSet(QStringLiteral("A number between ") + Flot(l.nLo) + QStringLiteral(" and ") + Flot(l.nHi)
                               + QStringLiteral(" ") + l.sUnit + QStringLiteral(", rounded to the nearest ")
                               + Flot(1.0f / l.nFctr) + QStringLiteral(" ") + l.sUnit + QStringLiteral("; default is ")
                               + Flot(l.nDflt) + QStringLiteral("."));
                   },
                   [this, pBox, Get, Ref] {
                       // The control the user is moving to, for the focus order after a question.
                       QWidget *pActv = QApplication::focusWidget();
                       const Lmt l = Get();
                       float x = 0.0f;
                       if (!EntrFlot(pBox->text(), x) || x < l.nLo || x > l.nHi) {
                           BusyMsgBox(QStringLiteral("Value must lie between ") + Flot(l.nLo) + QStringLiteral(" and ")
                                          + Flot(l.nHi) + QStringLiteral(" ") + l.sUnit + QStringLiteral("."),
                                      vbOKOnly);
                           FocusBack(pBox);
                           return;
                       }
                       const float r = RfncRond(x, l.nFctr);
                       bool bAskd = false;
                       if (r != x) {
                           if (BusyMsgBox(QStringLiteral("Entered value will be rounded to ") + Flot(r) + QStringLiteral(" ")
                                              + l.sUnit + QStringLiteral("."),
                                          vbOKCancel)
                               != vbOK) {
                               pBox->setText(Flot(Ref()));
                               FocusBack(pBox);
                               return;
                           }
                           bAskd = true;
                       }
                       if (r != Ref()) {
                           Ref() = r;
                           PjctChng();
                       }
                       pBox->setText(Flot(Ref()));
                       if (bAskd)
                           FocusRedo(pActv, pBox);
                   },
                   [Ref] { return Flot(Ref()); }});
}

void frmCnfgMetr::ClssClck(int eKind, int16_t nValu)
{
    const int16_t m = CurrMetr;
    if (ClssChng(m, ClssKind(eKind), nValu)) {
        MetrSlct(m, true);
        MetrShow();
        PjctChng();
        return;
    }
    // A refused choice leaves the controls showing what is stored.
    MetrShow();
}

// The picker sequence of a unit box: the chooser over EnumWork, then the choice stored.
void frmCnfgMetr::PickRun(QLineEdit *pBox, int nSlot, int16_t q)
{
    if (FocusTest(pBox))
        return;
    const int16_t m = CurrMetr;
    const MetrCnfgRec &c = MetrCnfg[m - 1];
    const int16_t t = MdlTCurr.MdlTIndx;
    EnumDefn d;
    d.PnlCptn = {QStringLiteral(" "), QString()};
    d.NormColr = {EnumNormColr, EnumNormColr};
    d.SlctColr = {EnumSlctColr, EnumSlctColr};
    d.FrstValu = 0;
    const auto Perd = [&d] {
        d.LastValu = 3;
        for (int16_t v = 0; v <= 3; ++v)
            d.ItemLabl[0][size_t(v)] = QStringLiteral("per ") + RatePerdName(v);
    };
    if (nSlot == UnitSlotQnty) {
        d.Cptn = m_sKfacName + QStringLiteral(" Measured Quantity");
        d.HelpId = 57672;
        d.LastValu = 2;
        for (int16_t v = 0; v <= 2; ++v)
            d.ItemLabl[0][size_t(v)] = QntyNameGros(v);
        if (c.Clss.PrdGrup != 0)
            d.DsblMask[0] = 1 << 1;
    } else if (nSlot == UnitSlotPerd) {
        d.Cptn = m_sKfacName + QStringLiteral(" Flow Rate Period");
        d.HelpId = 0;
        Perd();
    } else if (nSlot == 0) {
        d.Cptn = m_sKfacName + QStringLiteral(" Flow Input Unit");
        d.HelpId = 57672;
        d.LastValu = UnitCodeMax(c.Unit.PrmQnty, 1);
        for (int16_t v = 0; v <= d.LastValu; ++v)
            d.ItemLabl[0][size_t(v)] = UnitNameKfac(t, v, c.Unit.PrmQnty, c.Clss.Devc);
    } else if (nSlot == UnitIndx(q, 0)) {
        d.Cptn = QntyName(q) + QStringLiteral(" Flow Rate Period Unit");
        d.HelpId = 57794;
        Perd();
    } else {
        const bool bRate = nSlot == UnitIndx(q, 1);
        d.Cptn = QntyName(q) + (bRate ? QStringLiteral(" Flow Rate Unit") : QStringLiteral(" Accumulation Unit"));
        d.HelpId = bRate ? 57655 : 57620;
        d.LastValu = UnitCodeMax(q, 1);
        for (int16_t v = 0; v <= d.LastValu; ++v)
            d.ItemLabl[0][size_t(v)] = UnitName(t, v, q);
    }
    d.SlctValu[0] = UnitCodeGet(m, nSlot);
    EnumWork = d;
    setCursor(Qt::WaitCursor);
    QPointer<frmCnfgMetr> self(this);
    EnumShow(this);
    if (!self)
        return;
    unsetCursor();
    if (UnitChng(m, nSlot, EnumWork.SlctValu[0])) {
        MetrSlct(m, true);
        MetrShow();
        PjctChng();
    }
    MetrShow();
}

void frmCnfgMetr::PickBind(QLineEdit *pBox, int nSlot, int16_t q, std::function<QString()> fnNote)
{
    NoteOnFocus(pBox, [fnNote] { return fnNote() + CRLF + PickNote; });
    m_hPick.insert(pBox, [this, pBox, nSlot, q] { PickRun(pBox, nSlot, q); });
    pBox->installEventFilter(this);
}

bool frmCnfgMetr::PickFltr(QObject *o, QEvent *e)
{
    const auto it = m_hPick.constFind(o);
    if (it == m_hPick.constEnd())
        return false;
    if (e->type() == QEvent::MouseButtonRelease) {
        const auto fn = *it;
        fn();
        return true;
    }
    if (e->type() == QEvent::KeyPress) {
        const int k = static_cast<QKeyEvent *>(e)->key();
        // Keys that move the focus keep doing so; Esc does nothing; any other opens the chooser.
        if (k == Qt::Key_Tab || k == Qt::Key_Backtab)
            return false;
        if (k != Qt::Key_Escape) {
            const auto fn = *it;
            fn();
        }
        return true;
    }
    return false;
}

void frmCnfgMetr::FldLoad()
{
    // Tag: as many characters as its row keeps
    const int nTag = MetrTagChar();
    FldBind(txtMtag, {[this, nTag] { NoteSet(QStringLiteral("Between 1 and %1 characters.").arg(nTag)); },
                      [this, nTag] {
                          const QString s = txtMtag->text().trimmed();
                          if (s.isEmpty() || s.size() > nTag) {
                              BusyMsgBox(QStringLiteral("Length must lie between 1 and %1.").arg(nTag), vbOKOnly);
                              FocusBack(txtMtag);
                              return;
                          }
                          if (s != Metr().Tag) {
                              Metr().Tag = s;
                              PjctChng();
                          }
                          txtMtag->setText(Metr().Tag);
                      },
                      [] { return Metr().Tag; }});
    FldClssBind();
    FldLimtBind();
    FldAcfrBind();
    FldStrmBind();
    RowFldBind();
}

// Classification: the user's clicks only, so that the refresh's own selection resets nothing.
void frmCnfgMetr::FldClssBind()
{
    connect(cboPrdG, &QComboBox::activated, this,
            [this](int i) { ClssClck(ClssPrdG, int16_t(cboPrdG->itemData(i).toInt())); });
    NoteOnFocus(cboPrdG, [] { return QStringLiteral("Select the overall class of product that this meter will measure."); });
    const auto OptBind = [this](auto &aOpt, int eKind, std::function<QString()> fnNote) {
        for (int i = 0; i < int(aOpt.size()); ++i) {
            connect(aOpt[size_t(i)], &QRadioButton::clicked, this, [this, eKind, i] { ClssClck(eKind, int16_t(i)); });
            NoteOnFocus(aOpt[size_t(i)], fnNote);
        }
    };
    OptBind(optDvce, ClssDvce, [] {
        return QStringLiteral("Select \"Differential\" for an orifice (or v-cone/wedge) meter, or if your primary input is a "
                              "flow rate.")
               + CRLF + QStringLiteral("Select \"Linear\" if your primary input is a pulse count or pulse frequency.");
    });
    OptBind(optMsys, ClssMsys, [] {
        return QStringLiteral("US units: temperature in °F, pressure in psi, differential pressure in hw@60°F,") + CRLF
               + QStringLiteral("SI units: temperature in °C, pressure and differential pressure in kPa.");
    });
    OptBind(optDnsU, ClssDnsU, [] {
        return QStringLiteral(
            "Select the units of liquid hydrocarbon density values to be used for all inputs and in all displays.");
    });
    OptBind(optPrmI, ClssPrmI, [] {
        if (Metr().Clss.Devc == 1)
            return QStringLiteral("Select \"Pulse Count\" when you are supplying an actual pulse count to the Module.") + CRLF
                   + QStringLiteral("Select \"Pulse Frequency\" if you have only a pulse rate available.");
        return QStringLiteral("Select \"Differential Pres\" for an orifice (or v-cone/wedge) meter.") + CRLF
               + QStringLiteral("Select \"Flow Rate\" if your primary input is a flow rate.");
    });
}

// Reference conditions
void frmCnfgMetr::FldLimtBind()
{
    RfncBind(txtRefT, false);
    RfncBind(txtRefP, true);

    // Indicated quantity
    PickBind(txtKfMq, UnitSlotQnty, 0,
             [] { return QStringLiteral("The measured quantity ") + QStringLiteral(" of the primary process input."); });
    PickBind(txtKfUn, 0, 0, [] { return QStringLiteral("K-factor unit."); });
    PickBind(txtKfPd, UnitSlotPerd, 0, [] {
        return QStringLiteral("The period for which") + QStringLiteral(" the primary process input rate is represented.");
    });

    // Thresholds: one pair of values in three pairs of boxes
    const auto Thrs = [this](QLineEdit *pFlow, QLineEdit *pAlrm, std::function<float()> fnMax,
                             std::function<QString()> fnMaxText) {
        const auto Note = [fnMaxText] { return QStringLiteral("A number between 0 and ") + fnMaxText() + QStringLiteral("; default is 0.0."); };
        const auto Msg = [fnMaxText] { return QStringLiteral("Value must lie between 0 and ") + fnMaxText() + QStringLiteral("."); };
        const auto Ok = [fnMax](float x) { return x >= 0.0f && x <= fnMax(); };
        FlotBind(pFlow, {[]() -> float & { return Metr().FlowThrs; }, Ok, Note, Msg});
        FlotBind(pAlrm, {[]() -> float & { return Metr().AlrmThrs; }, Ok, Note, Msg});
    };
    Thrs(txtDpft, txtDpat, [] { return Msys().DfPrMax; },
         [] { return Msys().DfPrMaxText + QStringLiteral(" ") + Msys().DfPrUnit; });
    Thrs(txtFrft, txtFrat, [] { return LmtCnst.FlowMax; },
         [] { return LmtCnst.FlowMaxText + QStringLiteral(" ") + Metr().Unit.UnitText[10]; });
    Thrs(txtFqft, txtFqat, [] { return LmtCnst.FreqMax; }, [] { return LmtCnst.FreqMaxText + QStringLiteral(" Hz"); });
    LongBind(
        txtPlrv, [] () -> int32_t & { return Metr().PulsRovr; },
        [] {
            return QStringLiteral("A number whose value is 1 greater")
                   + QStringLiteral(" than the highest value that the pulse input card will return.")
                   + QStringLiteral("  Enter 0 for a free-running pulse input, which rolls over to 0 from")
                   + QStringLiteral(" 655359999 (split) or 4294967295 (32-bit).")
                   + QStringLiteral("  Enter 16777216 for a 24-bit pulse input.");
        },
        -1);
}

// Accumulators and flow rates
void frmCnfgMetr::FldAcfrBind()
{
    NoteOnFocus(tabAcFR->tabBar(),
                [] { return QStringLiteral("Configure accumulator and flow rate units, and accumulator rollovers."); });
    tabAcFR->tabBar()->installEventFilter(this);
    for (int16_t q = 0; q < 3; ++q) {
        PickBind(txtUntP[size_t(q)], UnitIndx(q, 0), q, [q] {
            return QStringLiteral("The period for which ") + Lowr(QntyName(q)) + QStringLiteral(" flow rates are calculated.");
        });
        PickBind(txtUntR[size_t(q)], UnitIndx(q, 1), q, [q] { return QntyName(q) + QStringLiteral(" flow rate unit."); });
        PickBind(txtUntA[size_t(q)], UnitIndx(q, 2), q,
                 [q] { return QntyName(q) + QStringLiteral(" accumulation unit."); });
        LongBind(
            txtArvr[size_t(q)], [q]() -> int32_t & { return Metr().AcumRovr[size_t(q)]; },
            [q] {
                return QStringLiteral("A number whose value is 1 greater")
                       + QStringLiteral(" than the highest value that the ") + Lowr(QntyName(q))
                       + QStringLiteral(" accumulator may contain.")
                       + QStringLiteral("  Enter 0 for a free-running accumulator, which rolls over to 0 from")
                       + QStringLiteral(" 655359999 (split) or 4294967295 (32-bit).");
            },
            AcfrTab(q));
    }
}

// Stream parameters
void frmCnfgMetr::FldStrmBind()
{
    const auto Rng = [](float nLo, float nHi) { return [nLo, nHi](float x) { return x >= nLo && x <= nHi; }; };
    FlotBind(txtPsBd, {[]() -> float & { return Strm().WtrDens; }, Rng(900.0f, 1200.0f),
                       [] {
                           return QStringLiteral("A number between 900.0 and 1200.0") + QStringLiteral("; default is ")
                                  + Flot(Msys().WtrDens) + QStringLiteral(".");
                       },
                       [] { return QStringLiteral("Value must lie between 900.0 and 1200.0."); }});
    const auto EgText = [] {
        return QStringLiteral("0 and ") + Msys().HtVlMaxText + QStringLiteral(" ") + Msys().EngyUnit + QStringLiteral("/")
               + Msys().MassUnit;
    };
    FlotBind(txtPsEg, {[]() -> float & { return Strm().DfltEngy; }, [](float x) { return x >= 0.0f && x <= Msys().HtVlMax; },
                       [EgText] { return QStringLiteral("A number between ") + EgText() + QStringLiteral("; default is 0.0."); },
                       [EgText] { return QStringLiteral("Value must lie between ") + EgText() + QStringLiteral("."); }});
    const auto DnText = [] {
        return Flot(DnsU().Min) + QStringLiteral(" and ") + Flot(DnsU().Max) + QStringLiteral(" ") + DnsU().Unit;
    };
    FlotBind(txtPsDn, {[]() -> float & { return Strm().DfltDens; },
                       [](float x) { return x >= DnsU().Min && x <= DnsU().Max; },
                       [DnText] { return QStringLiteral("A number between ") + DnText() + QStringLiteral("; default is 0.0."); },
                       [DnText] { return QStringLiteral("Value must lie between ") + DnText() + QStringLiteral("."); }});
    FlotBind(txtPsVp, {[]() -> float & { return Strm().DfltVapr; }, [](float x) { return x >= 0.0f && x <= Msys().VapPMax; },
                       [] {
                           return QStringLiteral("A number between 0 and ") + Msys().VapPMaxText + QStringLiteral(" ")
                                  + Msys().PrsUnit + QStringLiteral("g; default is 0.");
                       },
                       [] {
                           return QStringLiteral("Value must lie between 0 and ") + Msys().VapPMaxText + QStringLiteral(" ")
                                  + Msys().PrsUnit + QStringLiteral(".");
                       }});
    const auto AfText = [] {
        return Msys().AlfaMinText + QStringLiteral(" and ") + Msys().AlfaMaxText + QStringLiteral(" millionths")
               + QStringLiteral(" per ") + Msys().TempUnit;
    };
    FlotBind(txtPsAf, {[]() -> float & { return Strm().Alfa; },
                       [](float x) { return x == 0.0f || (x >= Msys().AlfaMinM && x <= Msys().AlfaMaxM); },
                       [AfText] {
                           return QStringLiteral("0 or a number between ") + AfText() + QStringLiteral(";") + CRLF
                                  + QStringLiteral("default is 0 which will cause a measurement alarm.");
                       },
                       [AfText] { return QStringLiteral("Value must be 0 or between ") + AfText() + QStringLiteral("."); },
                       1000000.0f});
}
