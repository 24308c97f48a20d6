// The meter window's fields: tag and classification, the indicated quantity and unit pickers, and
// the boxes bound to their register-table rows (reference conditions, thresholds, rollovers and the
// stream's parameters). Each handler changes the record of the current meter or stream and redraws
// through MetrShow.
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

// Turns the 1-based CurrMetr into an index, clamped first so that a number outside 1 to MetrMax
// still yields a record: 0 becomes 1 and picks index 0. The lookup runs anew at each call, so
// handlers that call it follow the current meter without being bound again.
MetrCnfgRec &Metr()
{
    return MetrCnfg[qBound<int>(1, CurrMetr, MetrMax) - 1];
}

// Clamps the stream number the same way, within the meter that Metr() finds, so both selections
// are read at each call.
StrmCnfg &Strm()
{
    return Metr().Strm[size_t(qBound<int>(1, CurrStrm, StrmMax) - 1)];
}

// The meter whose units the rows follow.
RegCtx Ctx()
{
    return RegCtx{.pMetr = &Metr()};
}

QString Lowr(const QString &s)
{
    return s.toLower();
}

const QString PickNote = QStringLiteral("Click the box or press any key to edit.");

} // namespace

// The new row goes to the end of m_aRow, where RowCapt picks it up with back(). The returned
// pointer is to the widget and stays good when the vector grows; a reference to the row itself
// would not.
QLineEdit *frmCnfgMetr::RowAdd(const QString &sName, RowFld r)
{
    r.pBox = CtrlMake<QLineEdit>(this, sName);
    m_aRow.push_back(std::move(r));
    return m_aRow.back().pBox;
}

QLineEdit *frmCnfgMetr::RowBind(const char *sName, float MetrCnfgRec::*p)
{
    // The result is dereferenced at once, so p must have a row in MetrFlds(). The row must also
    // outlive the window, because pShow and the limit handler keep pointing to it.
    const RegFld<MetrCnfgRec> &f = *RegRowOf(MetrFlds(), p);
    // Limits and value are functions rather than stored results: each call goes through Metr()
    // again, so one box serves whichever meter is current and its limits follow that meter's
    // settings.
    return RowAdd(QLatin1String(sName), {.pShow = &f.Show, .bZero = f.eChek == RegChek::RangNz,
                                         .Lmt = [&f] { return RegEntr(f, Metr(), Ctx()); },
                                         .Ref = [p]() -> float & { return Metr().*p; }});
}

QLineEdit *frmCnfgMetr::RowBind(const char *sName, float StrmCnfg::*p)
{
    // Value and limits come from the current stream, but the context is still the meter's, since
    // the units belong to the meter.
    const RegFld<StrmCnfg> &f = *RegRowOf(StrmFlds(), p);
    return RowAdd(QLatin1String(sName), {.pShow = &f.Show, .bZero = f.eChek == RegChek::RangNz,
                                         .Lmt = [&f] { return RegEntr(f, Strm(), Ctx()); },
                                         .Ref = [p]() -> float & { return Strm().*p; }});
}

QLineEdit *frmCnfgMetr::RowBind(const QString &sName, std::function<int32_t &()> fnRef, int nTab)
{
    // A whole number has no member pointer to search by, so its row is found from the field that
    // fnRef refers to right now. That field must lie in the record Metr() returns. The call has to
    // come before fnRef is moved into the row below.
    const RegFld<MetrCnfgRec> &f = *RegRowOf(MetrFlds(), Metr(), fnRef());
    return RowAdd(sName, {.pShow = &f.Show, .Lmt = [&f] { return RegEntr(f, Metr(), Ctx()); },
                          .RefL = std::move(fnRef), .nTab = nTab});
}

// The caption of the box made last, named after it: txtPsVs, lblPsVs.
QWidget *frmCnfgMetr::RowCapt(QLayout *pLay, const QString &sPanl)
{
    // Takes the row added last, so this must follow its RowBind directly; another box made in
    // between would get the caption instead.
    RowFld &r = m_aRow.back();
    const QString sName = QStringLiteral("lbl") + r.pBox->objectName().mid(3);
    r.pCapt = CtrlMake<QLabel>(this, sName, RegShowCapt(*r.pShow, Ctx()));
    return RowMake(pLay, r.pCapt, r.pBox, sPanl);
}

QWidget *frmCnfgMetr::RowBox(QLayout *pLay, const char *sName, float MetrCnfgRec::*p, const QString &sPanl)
{
    RowBind(sName, p);
    return RowCapt(pLay, sPanl);
}

QWidget *frmCnfgMetr::RowBox(QLayout *pLay, const char *sName, float StrmCnfg::*p, const QString &sPanl)
{
    RowBind(sName, p);
    return RowCapt(pLay, sPanl);
}

QString frmCnfgMetr::RowText(const RowFld &r)
{
    // RefL decides the kind of row: if it is set the number is shown as stored, otherwise the
    // stored float is multiplied by nScal for display. With nScal 100, a stored 0.25 shows as 25,
    // and RowLeave divides by the same factor on the way back.
    return r.RefL ? QString::number(r.RefL()) : Flot(r.Ref() * r.pShow->nScal);
}

void frmCnfgMetr::RowFldBind()
{
    // The handlers keep the index, not a reference, because m_aRow may move its rows when it
    // grows. Boxes added after this loop get no handlers, so all rows must have been made before
    // it runs.
    for (size_t i = 0; i < m_aRow.size(); ++i)
        FldBind(m_aRow[i].pBox, {[this, i] { NoteSet(RegShowNote(*m_aRow[i].pShow, Ctx(), m_aRow[i].bZero)); },
                                 [this, i] { RowLeave(m_aRow[i]); }, [this, i] { return RowText(m_aRow[i]); }});
}

// The captions follow the meter's units and kind.
void frmCnfgMetr::RowFldShow()
{
    for (const RowFld &r : m_aRow) {
        r.pBox->setText(RowText(r));
        // A caption is reworded just where the row made one and has pText; boxes whose caption the
        // window words itself have no pCapt and are left alone.
        if (r.pCapt && r.pShow->pText)
            r.pCapt->setText(RegShowCapt(*r.pShow, Ctx()));
    }
}

// The entry checked against the row's limits and stored; a whole number from its own tab, a value
// of a rounding step after the question.
void frmCnfgMetr::RowLeave(const RowFld &r)
{
    // The control the user is moving to, for the focus order after a question.
    QWidget *pActv = QApplication::focusWidget();
    const RegCtx x = Ctx();
    const auto [nLo, nHi] = r.Lmt();
    // Shared refusal for both kinds of number: it stores nothing, brings the box's tab to the
    // front if it has one, so that the box is visible when the focus returns, then shows the
    // message and sends the focus back.
    const auto Rfse = [&] {
        if (r.nTab >= 0)
            tabAcFR->setCurrentIndex(r.nTab);
        BusyMsgBox(RegShowRfse(*r.pShow, x, r.bZero), vbOKOnly);
        FocusBack(r.pBox);
    };
    if (r.RefL) {
        int32_t n = 0;
        if (!EntrInt32(r.pBox->text(), n, int32_t(nLo), int32_t(nHi)))
            return Rfse();
        // PjctChng is called just for a different number, so passing through the field does not
        // count as an edit. The box is rewritten from the record either way, which puts the text
        // into its standard form.
        if (n != r.RefL()) {
            r.RefL() = n;
            PjctChng();
        }
        r.pBox->setText(RowText(r));
        return;
    }
    // The check compares in float, as the value is kept.
    float v = 0.0f;
    // Casting the limits to float keeps the end points enterable: 0.1 as a float is slightly above
    // 0.1 as a double, so an upper limit of 0.1 compared in double would refuse its own value.
    // With bZero, 0 passes even outside the range. NaN fails every comparison and is refused.
    if (!EntrFlot(r.pBox->text(), v) || !((r.bZero && v == 0.0f) || (v >= float(nLo) && v <= float(nHi))))
        return Rfse();
    const RegText t = RegShowText(*r.pShow, x);
    // Rows with a rounding step are finished entirely in this branch. It stores the value without
    // dividing by nScal, while RowText multiplies by it, so a row with a step relies on an nScal
    // of 1.
    if (t.nStep != 0.0f) {
        const float w = RfncRond(v, t.nStep);
        // The question is asked when rounding alters the entry; a value already on a step is
        // stored silently.
        const bool bAskd = w != v;
        if (bAskd
            && BusyMsgBox(QStringLiteral("Entered value will be rounded to ") + Flot(w) + QLatin1Char(' ') + t.sUnit
                              + QLatin1Char('.'),
                          vbOKCancel)
                   != vbOK) {
            // On anything but OK the record is untouched, the box returns to the stored value and
            // the focus stays with the field.
            r.pBox->setText(RowText(r));
            FocusBack(r.pBox);
            return;
        }
        if (w != r.Ref()) {
            r.Ref() = w;
            PjctChng();
        }
        r.pBox->setText(RowText(r));
        // The message box interrupts the move to the next control, so the focus is put in order
        // again with the target noted on entry. Without a question nothing was interrupted.
        if (bAskd)
            FocusRedo(pActv, r.pBox);
        return;
    }
    // The same number again, however the scaling rounded, is no change.
    const float nScal = r.pShow->nScal;
    float &f = r.Ref();
    // Two tests are needed because multiplying and dividing round separately. The first recognizes
    // the number the box displayed: stored 0.25 with nScal 100 shows 25, and 25 == 0.25 * 100. The
    // second recognizes an entry that would be stored as the very value already there. Either one
    // alone could report a change when the user merely passes through.
    const bool bSame = nScal == 1.0f ? v == f : (v == f * nScal || v / nScal == f);
    if (!bSame) {
        f = nScal == 1.0f ? v : v / nScal;
        PjctChng();
    }
    r.pBox->setText(RowText(r));
}

// eKind is cast to ClssKind unchecked, so callers must pass one of its values, as FldClssBind
// does. When ClssChng accepts, the meter is selected again before the redraw, so that MetrShow
// works from the new classification.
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
    // A true result means that the field being left refused its entry, so the click is dropped
    // before the chooser opens.
    if (FocusTest(pBox))
        return;
    // The number is taken once and used for the opening selection, the stored choice and the
    // reselection, so all three concern the same meter even though a dialog runs in between.
    const int16_t m = CurrMetr;
    const MetrCnfgRec &c = MetrCnfg[m - 1];
    const int16_t t = MdlTCurr.MdlTIndx;
    // The definition is built locally and copied to the global EnumWork just before the chooser
    // opens. The chooser's answer is read back from SlctValu[0] there, not from d.
    EnumDefn d;
    d.PnlCptn = {QStringLiteral(" "), QString()};
    d.NormColr = {EnumNormColr, EnumNormColr};
    d.SlctColr = {EnumSlctColr, EnumSlctColr};
    d.FrstValu = 0;
    // Period codes run from 0 to 3 and are worded alike for the K-factor period and for the
    // quantities' flow rate periods, so both branches share this.
    const auto Perd = [&d] {
        d.LastValu = 3;
        for (int16_t v = 0; v <= 3; ++v)
            d.ItemLabl[0][size_t(v)] = QStringLiteral("per ") + RatePerdName(v);
    };
    // The slot alone selects the K-factor pickers here, for which q is passed as 0 and not used.
    // The branches after them compare the slot with UnitIndx for q, so there the two must belong
    // together.
    if (nSlot == UnitSlotQnty) {
        d.Cptn = m_sKfacName + QStringLiteral(" Measured Quantity");
        d.HelpId = 57672;
        d.LastValu = 2;
        for (int16_t v = 0; v <= 2; ++v)
            d.ItemLabl[0][size_t(v)] = QntyNameGros(v);
        // The mask has one bit per item: 1 << 1 blocks code 1, the middle of the three quantities,
        // for product groups other than 0.
        if (c.Clss.PrdGrup != 0)
            d.DsblMask[0] = 1 << 1;
    } else if (nSlot == UnitSlotPerd) {
        d.Cptn = m_sKfacName + QStringLiteral(" Flow Rate Period");
        d.HelpId = 0;
        Perd();
    } else if (nSlot == 0) {
        d.Cptn = m_sKfacName + QStringLiteral(" Flow Input Unit");
        d.HelpId = 57672;
        // The list of units depends on the measured quantity chosen for the input, so the highest
        // code is asked for that quantity.
        d.LastValu = UnitCodeMax(c.Unit.PrmQnty, 1);
        for (int16_t v = 0; v <= d.LastValu; ++v)
            d.ItemLabl[0][size_t(v)] = UnitNameKfac(t, v, c.Unit.PrmQnty, c.Clss.Devc);
    } else if (nSlot == UnitIndx(q, 0)) {
        d.Cptn = QntyName(q) + QStringLiteral(" Flow Rate Period Unit");
        d.HelpId = 57794;
        Perd();
    } else {
        // The period slot was handled above, so what is left for this quantity is the rate slot
        // or, failing that, the accumulation slot.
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
    // The window can be destroyed while the chooser is open. The guarded pointer then becomes
    // null, and the function leaves without storing the choice or touching a member.
    QPointer<frmCnfgMetr> self(this);
    EnumShow(this);
    if (!self)
        return;
    unsetCursor();
    // UnitChng decides whether the choice counts as a change. If it does not, the reselection and
    // PjctChng are skipped and the redraw below puts the stored unit back in the box.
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
    // The box is the key under which PickFltr finds this handler. Slot and quantity are copied
    // into it, while the meter is looked up when it runs.
    m_hPick.insert(pBox, [this, pBox, nSlot, q] { PickRun(pBox, nSlot, q); });
    pBox->installEventFilter(this);
}

bool frmCnfgMetr::PickFltr(QObject *o, QEvent *e)
{
    const auto it = m_hPick.constFind(o);
    // False lets the event go on, so objects that are not unit boxes keep their normal handling.
    if (it == m_hPick.constEnd())
        return false;
    if (e->type() == QEvent::MouseButtonRelease) {
        // The handler is called through a copy because it opens a dialog: if the window and
        // m_hPick go away meanwhile, the function being run still exists. No member is used after
        // the call for the same reason.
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
        // Consuming the key, Esc included, keeps typed characters out of the box, so its text
        // changes through the chooser and the refresh alone.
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
                          // Spaces at both ends are removed before the length is checked, so a tag
                          // of blanks counts as empty and is refused, and the trimmed text is what
                          // gets stored.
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
    RowFldBind();
}

// Classification: the user's clicks only, so that the refresh's own selection resets nothing.
void frmCnfgMetr::FldClssBind()
{
    // The value stored is the item's data, not its position, so the list may show the product
    // groups in another order than their codes.
    connect(cboPrdG, &QComboBox::activated, this,
            [this](int i) { ClssClck(ClssPrdG, int16_t(cboPrdG->itemData(i).toInt())); });
    NoteOnFocus(cboPrdG, [] { return QStringLiteral("Select the overall class of product that this meter will measure."); });
    // A button's index in its array is the value it stores: clicking optDvce[1] runs
    // ClssClck(ClssDvce, 1). Reordering an array would therefore change what its buttons mean.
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
        // Tested when the note is shown, so the wording follows the current meter's device: 1
        // gives the pulse texts, anything else the differential and flow rate texts.
        if (Metr().Clss.Devc == 1)
            return QStringLiteral("Select \"Pulse Count\" when you are supplying an actual pulse count to the Module.") + CRLF
                   + QStringLiteral("Select \"Pulse Frequency\" if you have only a pulse rate available.");
        return QStringLiteral("Select \"Differential Pres\" for an orifice (or v-cone/wedge) meter.") + CRLF
               + QStringLiteral("Select \"Flow Rate\" if your primary input is a flow rate.");
    });
}

// Indicated quantity
void frmCnfgMetr::FldLimtBind()
{
    PickBind(txtKfMq, UnitSlotQnty, 0,
             [] { return QStringLiteral("The measured quantity ") + QStringLiteral(" of the primary process input."); });
    PickBind(txtKfUn, 0, 0, [] { return QStringLiteral("K-factor unit."); });
    PickBind(txtKfPd, UnitSlotPerd, 0, [] {
        return QStringLiteral("The period for which") + QStringLiteral(" the primary process input rate is represented.");
    });
}

// Accumulators and flow rates
void frmCnfgMetr::FldAcfrBind()
{
    NoteOnFocus(tabAcFR->tabBar(),
                [] { return QStringLiteral("Configure accumulator and flow rate units, and accumulator rollovers."); });
    tabAcFR->tabBar()->installEventFilter(this);
    // Each quantity has three slots: 0 the period, 1 the rate unit, 2 the accumulation unit. For q
    // = 1, txtUntA[1] is bound to UnitIndx(1, 2). The notes capture q by value because they run
    // long after the loop has ended.
    for (int16_t q = 0; q < 3; ++q) {
        PickBind(txtUntP[size_t(q)], UnitIndx(q, 0), q, [q] {
            return QStringLiteral("The period for which ") + Lowr(QntyName(q)) + QStringLiteral(" flow rates are calculated.");
        });
        PickBind(txtUntR[size_t(q)], UnitIndx(q, 1), q, [q] { return QntyName(q) + QStringLiteral(" flow rate unit."); });
        PickBind(txtUntA[size_t(q)], UnitIndx(q, 2), q,
                 [q] { return QntyName(q) + QStringLiteral(" accumulation unit."); });
    }
}
