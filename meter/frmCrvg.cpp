/*
 * Lets the user edit a stream's linearization points directly in MetrCnfg, so a value that passes
 * its range check belongs to the project as soon as its box is left. CrvgRfsh carries the record
 * to the window; the hooks made by BoxBind carry single values back. Read has the module's curve
 * put into the project and then refreshes the window, while Write sends what the project holds,
 * never the text in the boxes. CrvgChek judges the curve as a whole, and both Write and closing
 * depend on it. Closing ends the link and enables the owner window again.
 */
#include "meter/frmCrvg.h"
#include "project/PjctOper.h"

#include "forms/CmndGard.h"
#include "forms/CtrlKit.h"
#include "forms/EntryUtil.h"
#include "forms/FormName.h"
#include "forms/FormUtil.h"
#include "link/AnlzXfer.h"
#include "link/CommCnct.h"
#include "link/MbusUtil.h"
#include "meter/MdlgUtil.h"
#include "model/ApplGlob.h"
#include "model/MdlType.h"
#include "model/PjctData.h"
#include "model/UnitUtil.h"
#include "platform/MsgBox.h"
#include "platform/NumText.h"
#include "project/StrmData.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>


namespace {
QString Num(float x) { return SnglText(x, Appl.DcmlSymb); }

} // namespace

frmCrvg::frmCrvg(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmCrvg"));
    // Both numbers are clamped because they are used minus one as array indexes: a CurrMetr of 0
    // becomes meter 1 and so reads element 0, not element -1.
    m_nMetr = std::clamp<int16_t>(CurrMetr, 1, MetrMax);
    m_nStrm = std::clamp<int16_t>(CurrStrm, 1, StrmMax);
    // The owner is held through a QPointer, which turns null if that window is destroyed first, so
    // it is tested before each use.
    m_ownr = FormFind(FormName::frmCnfgMetr);

    auto *lay = new QVBoxLayout(this);
    auto *top = new QHBoxLayout;
    auto *grid = new QGridLayout;
    grid->addWidget(CtrlMake<QLabel>(this, QStringLiteral("lblItem"), QStringLiteral("No.")), 0, 0);
    lblFctr = CtrlMake<QLabel>(this, QStringLiteral("lblFctr"));
    grid->addWidget(lblFctr, 0, 1);
    grid->addWidget(CtrlMake<QLabel>(this, QStringLiteral("lblRate"), QStringLiteral("Flow rate")), 0, 2);
    const int nBoxW = fontMetrics().horizontalAdvance(QStringLiteral("-0.0000000E+00")) + 12;
    // k serves as point number, box index and grid row at once. Row 0 holds the headings and
    // element 0 of the box arrays stays null, while the stored points count from 0: box 5 shows
    // Crvg[4]. The arrays have six elements, so CrvgPoinCount cannot grow past 5 without enlarging
    // them.
    for (int k = 1; k <= CrvgPoinCount; ++k) {
        auto *n = CtrlMake<QLabel>(this, QStringLiteral("lblMfip"), k, QString::number(k));
        n->setAlignment(Qt::AlignCenter);
        grid->addWidget(n, k, 0);
        txtFctr[k] = CtrlMake<QLineEdit>(this, QStringLiteral("txtFctr"), k);
        txtRate[k] = CtrlMake<QLineEdit>(this, QStringLiteral("txtRate"), k);
        for (QLineEdit *e : {txtFctr[k], txtRate[k]})
            e->setMinimumWidth(nBoxW);
        grid->addWidget(txtFctr[k], k, 1);
        grid->addWidget(txtRate[k], k, 2);
        BoxBind(txtFctr[k], k, false);
        BoxBind(txtRate[k], k, true);
    }
    top->addLayout(grid);
    auto *side = new QVBoxLayout;
    lblUnit = CtrlMake<QLabel>(this, QStringLiteral("lblUnit"));
    lblKfUn = CtrlMake<QLabel>(this, QStringLiteral("lblKfUn"));
    side->addWidget(lblUnit);
    side->addWidget(lblKfUn);
    auto *butn = new QHBoxLayout;
    cmdRead = MdlgButn(this, this, QStringLiteral("cmdRead"), QStringLiteral("&Read"));
    cmdWrit = MdlgButn(this, this, QStringLiteral("cmdWrit"), QStringLiteral("&Write"));
    butn->addWidget(cmdRead);
    butn->addWidget(cmdWrit);
    side->addLayout(butn);
    auto *pnlMbus = MdlgMbusPnl(this);
    // MdlgMbusPnl makes these labels and they are found by object name, so the names must match
    // the ones it gives. lblMbusTime is used right below and must exist.
    lblMbusStat = pnlMbus->findChild<QLabel *>(QStringLiteral("lblMbusStat"));
    lblMbusTime = pnlMbus->findChild<QLabel *>(QStringLiteral("lblMbusTime"));
    lblMbusTime->hide();
    side->addWidget(pnlMbus);
    cmdDone = MdlgButn(this, this, QStringLiteral("cmdDone"), QStringLiteral("&Done"));
    side->addWidget(cmdDone);
    side->addStretch(1);
    top->addLayout(side);
    lay->addLayout(top);
    lblNote = CtrlMake<QLabel>(this, QStringLiteral("lblNote"));
    lblNote->setWordWrap(true);
    // Room for two lines is reserved, because the note changes with the focus while the window
    // keeps a fixed size.
    lblNote->setMinimumHeight(2 * fontMetrics().lineSpacing() + 4);
    lay->addWidget(lblNote);
    lblHelp = CtrlMake<QLabel>(this, QStringLiteral("lblHelp"));
    lay->addWidget(lblHelp);
    connect(cmdRead, &QPushButton::clicked, this, [this] { cmdRead_Click(); });
    connect(cmdWrit, &QPushButton::clicked, this, [this] { cmdWrit_Click(); });
    connect(cmdDone, &QPushButton::clicked, this, [this] { cmdDone_Click(); });

    // Load.
    FormInit(this);
    for (int k = 1; k <= CrvgPoinCount; ++k) {
        StylEdit(txtFctr[k], false);
        StylEdit(txtRate[k], false);
    }
    FormPlace(this, 0, 0);
    CrvgRfsh();
    // CrvgRfsh has to run before this point: it fills the two words from which the help text is
    // put together.
    const QString &W = m_sWordIns, &Q = m_sQnty;
    lblHelp->setText(QStringLiteral("Up to 5 pairs of ( ") + W + QStringLiteral("factor , ") + Q +
                     QStringLiteral(" flow rate ) --") + CRLF + QStringLiteral("  - At least one ") + W +
                     QStringLiteral("factor must be non-zero.") + CRLF + QStringLiteral("  - If the ") + W +
                     QStringLiteral("factor is zero, the flow rate must also be zero.") + CRLF +
                     QStringLiteral("  - Flow rates for non-zero ") + W + QStringLiteral("factors must be all different.") +
                     CRLF + QStringLiteral("Interpolation of this table over ") + Q +
                     QStringLiteral(" flow rate yields the actual ") + W + QStringLiteral("factor."));
    // The size is frozen only now, since the help text and the filled labels decide how large the
    // hint is.
    setFixedSize(sizeHint());
    FormActvBind(this, [this] { MbusCnfg(this); });
}

frmCrvg::~frmCrvg()
{
    // However the window goes, the meter window it disabled comes back.
    if (m_ownr)
        m_ownr->setEnabled(true);
}

// Rebuilds the wording, units, title and boxes from the record. It runs at load and after a
// successful read, and it overwrites whatever the boxes contain.
void frmCrvg::CrvgRfsh()
{
    const MetrCnfgRec &mc = MetrCnfg[m_nMetr - 1];
    const StrmCnfg &st = mc.Strm[m_nStrm - 1];
    const int16_t t = MdlTCurr.MdlTIndx, q = mc.Unit.PrmQnty;
    m_sQnty = QntyNameGros(q).toLower();
    m_sKfac = UnitTextKfac(t, mc.Unit.UnitCode[0], q, mc.Clss.Devc);
    const int16_t i = UnitIndx(q, 1);
    // The unit symbol needs the code at i and the one before it, so an index of 0 would reach in
    // front of the array. Outside 1 to 9 the unit text stays empty.
    const QString sRate = i >= 1 && i <= 9 ? UnitSymb(t, mc.Unit.UnitCode[i], q, mc.Unit.UnitCode[i - 1]) : QString();
    lblUnit->setText(QStringLiteral("Rates as ") + sRate);
    // This option bit decides between K-factor and meter factor throughout the window. With it
    // set, the column heading reads "K-factor" and the title "K-Factor Linearization Curve";
    // without it they begin with "Meter ". The K-factor unit is shown only when the bit is set.
    m_bKfac = (st.Opts & 0x100) != 0;
    lblKfUn->setText(m_bKfac ? QStringLiteral("K-factors as ") + m_sKfac : QString());
    m_sWordBgn = m_bKfac ? QStringLiteral("K-") : QStringLiteral("Meter ");
    m_sWordIns = m_bKfac ? QStringLiteral("K-") : QStringLiteral("meter ");
    lblFctr->setText(m_sWordBgn + QStringLiteral("factor"));
    setWindowTitle(m_sWordBgn + QStringLiteral("Factor Linearization Curve") +
                   (MdlTCurr.Mult ? QStringLiteral(", Stream ") + QString::number(m_nStrm) : QString()));
    for (int k = 1; k <= CrvgPoinCount; ++k) {
        txtFctr[k]->setText(Num(st.Crvg[k - 1].Fctr));
        txtRate[k]->setText(Num(st.Crvg[k - 1].Rate));
    }
}

// Ties one box to one number of point k. The hooks check that number alone; rules that span a pair
// or the whole curve wait for CrvgChek, because a pair is entered one box at a time and may be
// inconsistent in between.
void frmCrvg::BoxBind(QLineEdit *e, int k, bool bRate)
{
    // The field is looked up afresh on each call, so the hooks hold no reference into the record
    // between events.
    auto fld = [this, k, bRate]() -> float & {
        CrvgPoin &p = MetrCnfg[m_nMetr - 1].Strm[m_nStrm - 1].Crvg[k - 1];
        return bRate ? p.Rate : p.Fctr;
    };
    FieldHooks h;
    h.GotFocus = [this, bRate] {
        lblNote->setText(bRate ? QStringLiteral("A number greater than or equal to 0.")
                               : QStringLiteral("0 or a number between 0.1 and 1.0e8."));
    };
    h.LostFocus = [e, bRate, fld] {
        float x = 0;
        // Zero is a legal factor although it lies below the lower limit: 0 and 0.1 pass, 0.05 is
        // refused. A rate only has to be non-negative. Text that is not a number fails before x is
        // compared.
        const bool bOk = EntrFlot(e->text(), x) &&
                         (bRate ? x >= 0 : (x == 0 || (x >= 0.1f && x <= 1.0e8f)));
        if (!bOk) {
            BusyMsgBox(bRate ? QStringLiteral("Value must be greater than or equal to 0.")
                             : QStringLiteral("Value must be 0 or between 0.1 and 1.0e8."),
                       vbOKOnly);
            // A refused entry leaves the stored value as it was and sends the user back to the
            // box.
            FocusBack(e);
            return;
        }
        float &v = fld();
        // Only a different number marks the project as changed, so tabbing through the boxes does
        // not.
        if (x != v) {
            v = x;
            PjctChng();
        }
        // The box is rewritten from the stored number, which replaces the typed form by the
        // standard one.
        e->setText(Num(v));
    };
    h.Stored = [fld] { return Num(fld()); };
    FieldBind(e, h);
}

QString frmCrvg::CurvName() const
{
    return QStringLiteral("meter ") + QString::number(m_nMetr) +
           (MdlTCurr.Mult ? QStringLiteral(" stream ") + QString::number(m_nStrm) : QString());
}

QString frmCrvg::StrmPart() const
{
    return MdlTCurr.Mult ? QStringLiteral(" for stream ") + QString::number(m_nStrm) : QString();
}

// Supplies the notes for the three buttons; the edit boxes set theirs in their GotFocus hook. The
// event is only observed and goes on to the base class.
bool frmCrvg::eventFilter(QObject *o, QEvent *e)
{
    if (e->type() == QEvent::FocusIn) {
        const QString sCurv = m_sWordIns + QStringLiteral("factor linearization curve") + StrmPart();
        if (o == cmdRead)
            lblNote->setText(QStringLiteral("Read the ") + sCurv + QStringLiteral(" from the Module."));
        else if (o == cmdWrit)
            lblNote->setText(QStringLiteral("Write the ") + sCurv + QStringLiteral(" to the Module."));
        else if (o == cmdDone)
            lblNote->setText(QStringLiteral("Return to Meter Configuration."));
    }
    return QWidget::eventFilter(o, e);
}

// FocusTest, a busy link, a missing connection or a failed read each end the click early, before
// the project is marked as changed and the boxes are rewritten.
void frmCrvg::cmdRead_Click()
{
    CmndGard cmnd(this);
    if (FocusTest(cmdRead))
        return;
    if (MbusBusy(this))
        return;
    if (!CommCnctNeed(this, 3, MdlTCurr.MdlTIndx))
        return;
    if (!CrvgRead(m_nMetr, m_nStrm, this, ocxMbus()))
        return;
    // The project now holds what the module has, which the saved file may not.
    PjctChng();
    CrvgRfsh();
}

void frmCrvg::cmdWrit_Click()
{
    CmndGard cmnd(this);
    if (FocusTest(cmdWrit))
        return;
    // Either sign of a non-zero result means an ambiguous curve. It is refused before the link is
    // used or the user is asked to confirm.
    if (CrvgChek(MetrCnfg[m_nMetr - 1].Strm[m_nStrm - 1].Crvg) != 0) {
        BusyMsgBox(m_sWordBgn + QStringLiteral("factor linearization curve for ") + CurvName() +
                       QStringLiteral(" is ambiguous.") + CRLFCRLF + QStringLiteral("Cannot download it."),
                   vbOKOnly);
        return;
    }
    if (MbusBusy(this))
        return;
    // The question comes after the busy test, so nobody confirms a write that could not start, and
    // before the connection, so a refusal needs none.
    if (BusyMsgBox(QStringLiteral("Writing new ") + m_sWordIns + QStringLiteral("factor linearization curve for ") +
                       CurvName() + QLatin1Char('.') + CRLFCRLF + QStringLiteral("Continue ?"),
                   vbYesNo + vbQuestion) != vbYes)
        return;
    if (!CommCnctNeed(this, 4, MdlTCurr.MdlTIndx))
        return;
    // Writing leaves the project as it is, hence no PjctChng here, unlike after a read.
    CrvgWrit(m_nMetr, m_nStrm, this, ocxMbus());
}

void frmCrvg::cmdDone_Click()
{
    if (FocusTest(cmdDone))
        return;
    // close() leads to closeEvent, so Done and the window's own close button pass the same check.
    close();
}

void frmCrvg::closeEvent(QCloseEvent *e)
{
    const int16_t r = CrvgChek(MetrCnfg[m_nMetr - 1].Strm[m_nStrm - 1].Crvg);
    // The question lets events run: the window may be gone once it is answered.
    const QPointer<frmCrvg> self(this);
    // The question is put only when r is non-zero. Answering No lets the window close and leaves
    // the ambiguous curve in the project, where cmdWrit_Click still refuses to send it.
    const bool bBack = r != 0 && BusyMsgBox(m_sWordBgn + QStringLiteral("factor linearization curve is ambiguous.") +
                                                CRLF + QStringLiteral("Return to correct it ?"),
                                            vbYesNo, QStringLiteral("Ambiguous Curve")) == vbYes;
    if (!self)
        return;
    if (bBack) {
        e->ignore();
        // The sign of r picks the column and its size the point: -3 puts the focus in txtRate[3],
        // 2 in txtFctr[2]. The clamp keeps the index on an existing box, away from the null
        // element 0.
        QLineEdit *pBox = r < 0 ? txtRate[std::clamp(-r, 1, CrvgPoinCount)] : txtFctr[std::clamp<int>(r, 1, CrvgPoinCount)];
        pBox->setFocus(Qt::OtherFocusReason);
        return;
    }
    // The link is dropped only once the window is really closing. The owner is enabled here as
    // well as in the destructor, because a closed widget may live on for a while before it is
    // deleted.
    MbusDscn();
    if (m_ownr)
        m_ownr->setEnabled(true);
    QWidget::closeEvent(e);
}
