/*
 * Edits a densitometer's type and parameters directly in the meter's record, so Done has nothing
 * left to save. The type governs the rest: it gives the rows their labels, hides rows without one
 * and sets the limits of the boxes. TypeClck stores a new type with its default parameters and
 * then has DmtrRfsh redraw the window. The hooks from BoxBind store single parameters as their
 * boxes are left.
 */
#include "meter/frmDmtr.h"
#include "project/PjctOper.h"

#include "forms/CtrlKit.h"
#include "forms/EntryUtil.h"
#include "forms/FormUtil.h"
#include "model/ApplGlob.h"
#include "model/IsclTabl.h"
#include "model/MetrClss.h"
#include "model/PjctData.h"
#include "platform/MsgBox.h"
#include "platform/NumText.h"

#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>


namespace {
QString Num(float x) { return SnglText(x, Appl.DcmlSymb); }
} // namespace

frmDmtr::frmDmtr(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmDmtr"));
    setWindowTitle(QStringLiteral("Densitometer Data"));
    // The clamp keeps the later m_nMetr - 1 inside MetrCnfg even when CurrMetr is 0.
    m_nMetr = std::clamp<int16_t>(CurrMetr, 1, MetrMax);
    auto *lay = new QVBoxLayout(this);
    auto *pnlDmtT = CtrlMake<QWidget>(this, QStringLiteral("pnlDmtT"));
    auto *ht = new QHBoxLayout(pnlDmtT);
    ht->setContentsMargins(0, 0, 0, 0);
    auto *lblDmtT = CtrlMake<QLabel>(pnlDmtT, QStringLiteral("lblDmtT"), QStringLiteral("Densitometer type"));
    ht->addWidget(lblDmtT);
    cboDmtT = CtrlMake<QComboBox>(pnlDmtT, QStringLiteral("cboDmtT"));
    cboDmtT->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    cboDmtT->installEventFilter(this);
    ht->addWidget(cboDmtT);
    ht->addStretch(1);
    lay->addWidget(pnlDmtT);
    // The widest label of any type sizes every row, so that a change of type keeps the window.
    int nLablW = 0;
    for (int16_t t = 1; t <= 3; ++t)
        for (int16_t p = 0; p < RowCount; ++p)
            nLablW = std::max(nLablW, fontMetrics().horizontalAdvance(DmtrParmName(t, p)));
    for (int i = 0; i < RowCount; ++i) {
        pnlDmtC[i] = CtrlMake<QWidget>(this, "pnlDmtC", i);
        auto *h = new QHBoxLayout(pnlDmtC[i]);
        h->setContentsMargins(0, 0, 0, 0);
        txtDmtC[i] = CtrlMake<QLineEdit>(pnlDmtC[i], "txtDmtC", i);
        txtDmtC[i]->setFixedWidth(fontMetrics().horizontalAdvance(QStringLiteral("-0.0000000E+00")) + 12);
        lblDmtC[i] = CtrlMake<QLabel>(pnlDmtC[i], "lblDmtC", i);
        lblDmtC[i]->setMinimumWidth(nLablW + 4);
        h->addWidget(txtDmtC[i]);
        h->addWidget(lblDmtC[i], 1);
        QSizePolicy sp = pnlDmtC[i]->sizePolicy();
        // A hidden row keeps its space. Without this the fixed-size layout would shrink the window
        // whenever a type with fewer parameters is chosen.
        sp.setRetainSizeWhenHidden(true);
        pnlDmtC[i]->setSizePolicy(sp);
        lay->addWidget(pnlDmtC[i]);
        BoxBind(i);
    }
    auto *bot = new QHBoxLayout;
    lblNote = CtrlMake<QLabel>(this, QStringLiteral("lblNote"));
    lblNote->setWordWrap(true);
    lblNote->setMinimumHeight(2 * fontMetrics().lineSpacing() + 4);
    bot->addWidget(lblNote, 1);
    cmdDone = CtrlMake<QPushButton>(this, QStringLiteral("cmdDone"), QStringLiteral("&Done"));
    // Dialog buttons are auto-default in Qt, so Enter in an edit box could otherwise press Done.
    cmdDone->setAutoDefault(false);
    cmdDone->installEventFilter(this);
    connect(cmdDone, &QPushButton::clicked, this, [this] { cmdDone_Click(); });
    bot->addWidget(cmdDone, 0, Qt::AlignBottom);
    lay->addLayout(bot);
    // The window follows the layout's size hint and cannot be resized by the user.
    lay->setSizeConstraint(QLayout::SetFixedSize);

    // Load.
    FormInit(this);
    for (QLineEdit *e : txtDmtC)
        StylEdit(e, false);
    // The position in the list is the type number: TypeClck stores it as the type and DmtrRfsh
    // selects by it. Items must therefore start at type 0 and stay in order.
    for (int16_t t = 0; t <= 3; ++t)
        cboDmtT->addItem(DmtrTypeName(t));
    // activated fires only for a choice made by the user. The setCurrentIndex in DmtrRfsh does not
    // trigger it and so cannot reset the parameters.
    connect(cboDmtT, &QComboBox::activated, this, [this](int n) { TypeClck(n); });
    DmtrRfsh();
    FormPlace(this, 0, 0);
}

void frmDmtr::DmtrRfsh()
{
    const MetrCnfgRec &mc = MetrCnfg[m_nMetr - 1];
    cboDmtT->setCurrentIndex(mc.DmtrType);
    // Every box shows its value before a row hides: a box losing the focus that way takes its
    // text as typed.
    for (int i = 0; i < RowCount; ++i)
        txtDmtC[i]->setText(Num(mc.DmtrParm[i]));
    // A type without a name for parameter i does not use it, so that row disappears, while its
    // value stays in the record.
    for (int i = 0; i < RowCount; ++i) {
        const QString s = DmtrParmName(mc.DmtrType, int16_t(i));
        lblDmtC[i]->setText(s);
        pnlDmtC[i]->setVisible(!s.isEmpty());
    }
}

// Picking the type that is already set returns early and keeps the calibration as entered; only a
// real change loads defaults.
void frmDmtr::TypeClck(int nType)
{
    MetrCnfgRec &mc = MetrCnfg[m_nMetr - 1];
    if (nType < 0 || nType == mc.DmtrType)
        return;
    mc.DmtrType = int16_t(nType);
    // The type and its defaults both have to be stored before the refresh. A box that loses the
    // focus while its row is hidden is checked against the limits of the new type, and by then it
    // must show the new value.
    DmtrDflt(nType, mc.DmtrParm);
    DmtrRfsh();
    PjctChng();
}

void frmDmtr::BoxBind(int i)
{
    QLineEdit *e = txtDmtC[i];
    // The limits are fetched on every use, because the type can change while the hooks stay bound.
    auto lmt = [this, i](float &lo, float &hi) {
        const int16_t t = MetrCnfg[m_nMetr - 1].DmtrType;
        lo = DmtrLoLim(t, int16_t(i));
        hi = DmtrHiLim(t, int16_t(i));
    };
    FieldHooks h;
    h.GotFocus = [this, lmt] {
        float lo, hi;
        lmt(lo, hi);
        lblNote->setText(QStringLiteral("Between ") + Num(lo) + QStringLiteral(" and ") + Num(hi) + QLatin1Char('.'));
    };
    h.LostFocus = [this, i, e, lmt] {
        float lo, hi, x = 0;
        lmt(lo, hi);
        // The limits themselves are accepted. x is compared only once the text has proved to be a
        // number.
        if (!EntrFlot(e->text(), x) || x < lo || x > hi) {
            BusyMsgBox(QStringLiteral("Value must lie between ") + Num(lo) + QStringLiteral(" and ") + Num(hi) +
                           QLatin1Char('.'),
                       vbOKOnly);
            // Nothing has been stored at this point, so the meter keeps its previous parameter.
            FocusBack(e);
            return;
        }
        float &v = MetrCnfg[m_nMetr - 1].DmtrParm[i];
        // Leaving a box with the same number does not mark the project as changed.
        if (x != v) {
            v = x;
            PjctChng();
        }
        e->setText(Num(v));
    };
    h.Stored = [this, i] { return Num(MetrCnfg[m_nMetr - 1].DmtrParm[i]); };
    FieldBind(e, h);
}

// Covers the two controls that have no field hooks. The warning shows as soon as the list gains
// the focus, before a choice can replace the parameters. The event itself is passed on.
bool frmDmtr::eventFilter(QObject *o, QEvent *e)
{
    if (e->type() == QEvent::FocusIn) {
        if (o == cboDmtT)
            lblNote->setText(QStringLiteral("Select densitometer type.") + CRLF +
                             QStringLiteral("NOTE: Change resets all parameters!"));
        else if (o == cmdDone)
            lblNote->setText(QStringLiteral("Return to Meter Configuration."));
    }
    return QDialog::eventFilter(o, e);
}

void frmDmtr::cmdDone_Click()
{
    // A true result from FocusTest cancels the click and leaves the dialog open.
    if (FocusTest(cmdDone))
        return;
    accept();
}
