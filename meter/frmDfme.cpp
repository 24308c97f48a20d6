/*
 * Edits six numbers of a differential meter through one table, in which each entry joins a box to
 * a float in the meter's record and to the kind of value it holds. FldText turns the stored number
 * into text, and FldLost checks an entry and stores it when the box is left. The two diameters are
 * compared only in done(), through which the dialog's ways of closing pass. There is no
 * cancelling: numbers already stored stay, whatever the result code.
 */
#include "meter/frmDfme.h"
#include "project/PjctOper.h"

#include "forms/CtrlKit.h"
#include "forms/EntryUtil.h"
#include "forms/FormUtil.h"
#include "meter/MetrFld.h"
#include "model/ApplGlob.h"
#include "model/MsysInfo.h"
#include "model/PjctData.h"
#include "platform/MsgBox.h"
#include "platform/NumText.h"

#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QString Flot(float x)
{
    return SnglText(x, Appl.DcmlSymb);
}

// Picks the limits and unit texts for the meter's unit system: a UnitSyst of 1 takes entry 1, and
// every other value falls to entry 0.
const MsysInfoRec &Msys(int16_t m)
{
    return MsysInfo[size_t(MetrCnfg[m - 1].Clss.UnitSyst == 1 ? 1 : 0)];
}

} // namespace

frmDfme::frmDfme(QWidget *pParent) : QDialog(pParent)
{
    setObjectName(QStringLiteral("frmDfme"));
    setWindowTitle(QStringLiteral("Orifice and Meter Tube Parameters"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    // A number outside the range falls back to meter 1 and not to the nearest limit, so MetrMax +
    // 1 also opens meter 1.
    m_nMetr = CurrMetr >= 1 && CurrMetr <= MetrMax ? CurrMetr : int16_t(1);
    MetrCnfgRec &c = MetrCnfg[m_nMetr - 1];
    const MsysInfoRec &y = Msys(m_nMetr);

    auto *g = new QGridLayout;
    g->addWidget(CtrlMake<QLabel>(this, "lblOrfc", (c.CalcOpts & 0x10) ? QStringLiteral("Cone") : QStringLiteral("Orifice")), 0, 1);
    g->addWidget(CtrlMake<QLabel>(this, "lblTube", QStringLiteral("Meter Tube")), 0, 2);
    g->addWidget(CtrlMake<QLabel>(this, "lblDfmT", QStringLiteral("Temperature (") + y.TempUnit + QStringLiteral(")")), 1, 0);
    g->addWidget(CtrlMake<QLabel>(this, "lblDfmD", QStringLiteral("Diameter (") + y.LngtUnit + QStringLiteral(")")), 2, 0);
    g->addWidget(CtrlMake<QLabel>(this, "lblDfmA", QStringLiteral("Thermal expansion coefficient (/") + y.TempUnit + QStringLiteral(" e-6)")),
                 3, 0);
    const char *const aName[6] = {"txtOrfT", "txtOrfD", "txtOrfA", "txtTubT", "txtTubD", "txtTubA"};
    // These addresses are kept in m_aFld for as long as the dialog lives, so the record must stay
    // where it is. The order has to match aName.
    float *const aValu[6] = {&c.OrfcTemp, &c.OrfcDiam, &c.OrfcCoef, &c.TubeTemp, &c.TubeDiam, &c.TubeCoef};
    // Kind, column and row all follow from i. For i = 4 the kind is 1 (diameter), bTube is true
    // and the box goes to row 2, column 2: txtTubD. done() counts on the diameters being entries 1
    // and 4.
    for (int i = 0; i < 6; ++i) {
        Fld &f = m_aFld[size_t(i)];
        f.pBox = CtrlMake<QLineEdit>(this, QLatin1String(aName[i]));
        f.pBox->setFixedWidth(fontMetrics().horizontalAdvance(QStringLiteral("-0.000000E+00")) + 12);
        f.pValu = aValu[i];
        f.nKind = i % 3;
        f.bTube = i >= 3;
        g->addWidget(f.pBox, 1 + i % 3, 1 + i / 3);
    }
    cmdDone = CtrlMake<QPushButton>(this, QStringLiteral("cmdDone"), QStringLiteral("&Done"));
    cmdDone->setDefault(true);
    auto *lay = new QVBoxLayout(this);
    lay->addLayout(g);
    lay->addWidget(cmdDone, 0, Qt::AlignRight);

    FormInit(this);
    for (Fld &f : m_aFld) {
        StylEdit(f.pBox, false);
        f.pBox->setText(FldText(f));
        // The hooks keep a pointer to the array element, which does not move while the dialog
        // exists. The empty first hook means that nothing happens when a box gains the focus.
        Fld *p = &f;
        FieldBind(f.pBox, {{},
                           [this, p] {
                               if (!m_bUnld)
                                   FldLost(*p);
                           },
                           [this, p] { return FldText(*p); }});
    }
    FormPlace(this, 0, 0);
    connect(cmdDone, &QPushButton::clicked, this, [this] {
        // accept() ends in done(), where the diameters are checked before the dialog may close.
        if (!FocusTest(cmdDone))
            accept();
    });
}

frmDfme::~frmDfme()
{
    // The flag must be set before the focus is cleared. Clearing it fires the lost-focus hook,
    // which would otherwise validate, and perhaps open a message box, during destruction.
    m_bUnld = true;
    if (QWidget *f = QApplication::focusWidget(); f && isAncestorOf(f))
        f->clearFocus();
}

// The coefficients are shown and entered in millionths.
QString frmDfme::FldText(const Fld &f) const
{
    // A stored 0.000012 is shown as 12.
    return Flot(f.nKind == 2 ? *f.pValu * 1000000.0f : *f.pValu);
}

// Checks one entry and stores it. The limits are in the unit the user sees, so a coefficient is
// compared in millionths and divided only when it is stored.
void frmDfme::FldLost(Fld &f)
{
    const MsysInfoRec &y = Msys(m_nMetr);
    const QString sLngt = QStringLiteral(" ") + y.LngtUnit;
    float x = 0.0f;
    const bool bNmbr = EntrFlot(f.pBox->text(), x);
    // Zero is the lower limit for diameters and coefficients; only temperatures take theirs from
    // the table.
    float nLo = 0.0f, nHi = 0.0f;
    QString sMsg;
    switch (f.nKind) {
    case 0:
        nLo = y.OrfcTempMin;
        nHi = y.OrfcTempMax;
        sMsg = QStringLiteral("Value must lie between ") + y.OrfcTempMinText + QStringLiteral(" and ") + y.OrfcTempMaxText
               + QStringLiteral(".");
        break;
    case 1:
        nHi = y.DiamMax;
        // Only 0 to DiamMax is enforced in this box. The smallest sensible diameter and the
        // relation to the other one are given as advice, since the other box may not be filled in
        // yet.
        sMsg = QStringLiteral("Value must lie between 0 and ") + y.DiamMaxText + sLngt + QStringLiteral(",") + CRLF
               + QStringLiteral("and should be greater than ")
               + Flot(f.bTube ? DfmeTubeMin(m_nMetr) : DfmeOrfcMin(m_nMetr)) + sLngt + CRLF
               + (f.bTube ? QStringLiteral("and greater than the orifice diameter.")
                          : QStringLiteral("and less than the tube diameter."));
        break;
    default:
        nHi = y.CoefMaxM;
        sMsg = QStringLiteral("Value must lie between 0 and ") + y.CoefMaxText + QStringLiteral(" millionths per ")
               + y.TempUnit + QStringLiteral(".");
        break;
    }
    if (!bNmbr || x < nLo || x > nHi) {
        BusyMsgBox(sMsg, vbOKOnly);
        FocusBack(f.pBox);
        return;
    }
    // Zero is inside the enforced range, so it brings up this notice and is then stored like other
    // values.
    if (f.nKind == 1 && x == 0.0f) {
        BusyMsgBox(QStringLiteral("Value should be greater than ")
                       + Flot(f.bTube ? DfmeTubeMin(m_nMetr) : DfmeOrfcMin(m_nMetr)) + sLngt + QStringLiteral("."),
                   vbOKOnly);
    }
    if (f.nKind == 2) {
        // The same millionths again, however the division rounded, are no change.
        if (x != *f.pValu * 1000000.0f && x / 1000000.0f != *f.pValu) {
            *f.pValu = x / 1000000.0f;
            PjctChng();
        }
    } else if (x != *f.pValu) {
        *f.pValu = x;
        PjctChng();
    }
    f.pBox->setText(FldText(f));
}

// An empty sText means there is nothing to report and the dialog closes without a question. Yes
// returns before QDialog::done, which keeps the dialog open; No closes it with the diameters as
// they are.
void frmDfme::done(int r)
{
    const DfmeProb p = DfmeChek(m_nMetr);
    if (!p.sText.isEmpty()
        && BusyMsgBox(p.sText + QStringLiteral(" will cause a measurement alarm.") + CRLF + QStringLiteral("Return to correct ")
                          + p.sWord + QStringLiteral(" ?"),
                      vbYesNo, QStringLiteral("Improbable Diameters"))
               == vbYes) {
        // Entry 1 is the orifice diameter and entry 4 the tube diameter.
        m_aFld[p.nFld == 0 ? 1 : 4].pBox->setFocus(Qt::OtherFocusReason);
        return;
    }
    QDialog::done(r);
}
