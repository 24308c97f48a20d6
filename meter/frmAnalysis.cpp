/*
 * Edits the molar fractions of one analysis slot, with the project record itself as the store: a
 * box that loses focus writes its value straight into MetrCnfg, so there is nothing to cancel.
 * AnlzRfsh derives the slot and its precision from the fixed meter and stream; the boxes, NormChek
 * and the commands index by that result, so it runs before they are used. Module traffic goes
 * through m_pak, which NormChek fills from the slot; reading unpacks it into the record, writing
 * sends it. Closing runs the same sum check before the owner window is enabled again.
 */
#include "meter/frmAnalysis.h"
#include "project/PjctOper.h"

#include "forms/CmndGard.h"
#include "forms/CtrlKit.h"
#include "forms/EntryUtil.h"
#include "forms/FormName.h"
#include "forms/FormUtil.h"
#include "forms/SpinBtn.h"
#include "link/AnlzXfer.h"
#include "link/CommCnct.h"
#include "link/MbusUtil.h"
#include "meter/AnlzCnfg.h"
#include "meter/MdlgUtil.h"
#include "model/ApplGlob.h"
#include "model/LinkState.h"
#include "model/MdlType.h"
#include "platform/MsgBox.h"
#include "platform/NumText.h"
#include "project/StrmData.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

namespace {
QString Num(float x) { return SnglText(x, Appl.DcmlSymb); }

} // namespace

frmAnalysis::frmAnalysis(QWidget *parent) : QWidget(parent)
{
    FormActvBind(this, [this] { MbusCnfg(this); });
    setObjectName(QStringLiteral("frmAnalysis"));
    m_nMetr = std::clamp<int16_t>(CurrMetr, 1, MetrMax);
    m_nStrm = std::clamp<int16_t>(CurrStrm, 1, StrmMax);
    m_ownr = FormFind(FormName::frmCnfgMetr);

    auto *lay = new QVBoxLayout(this);
    auto *grid = new QGridLayout;
    const int nBoxW = fontMetrics().horizontalAdvance(QStringLiteral("0.00000000")) + 12;
    for (int i = 0; i < CmptCount; ++i) {
        // Eight rows a column, three grid columns a block: component 10 has i = 9, so it lands in
        // row 1, grid columns 3 to 5.
        const int r = i % 8, c = 3 * (i / 8);
        lblMolf_N[i] = CtrlMake<QLabel>(this, QStringLiteral("lblMolf_N"), i, QString::number(i + 1));
        lblMolf_N[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        txtMolf[i] = CtrlMake<QLineEdit>(this, QStringLiteral("txtMolf"), i);
        txtMolf[i]->setFixedWidth(nBoxW);
        lblMolf_T[i] = CtrlMake<QLabel>(this, QStringLiteral("lblMolf_T"), i, CmptName(i));
        grid->addWidget(lblMolf_N[i], r, c);
        grid->addWidget(txtMolf[i], r, c + 1);
        grid->addWidget(lblMolf_T[i], r, c + 2);
        MolfBind(i);
    }
    lay->addLayout(grid);

    auto *bot = new QHBoxLayout;
    auto *fraCpAz = CtrlMake<QGroupBox>(this, QStringLiteral("fraCpAz"), QStringLiteral("Copy Analysis From"));
    auto *hc = new QHBoxLayout(fraCpAz);
    const int nNumW = fontMetrics().horizontalAdvance(QStringLiteral("000")) + 12;
    auto srcBox = [&](QWidget *pnl, const QString &sCptn, QLineEdit *&e, SpinBtn *&s, const QString &sTxt,
                      const QString &sSpn) {
        auto *v = new QVBoxLayout(pnl);
        v->setContentsMargins(0, 0, 0, 0);
        v->addWidget(CtrlMake<QLabel>(pnl, QString(), sCptn));
        auto *h = new QHBoxLayout;
        e = CtrlMake<QLineEdit>(pnl, sTxt);
        e->setFixedWidth(nNumW);
        s = CtrlMake<SpinBtn>(pnl, sSpn);
        h->addWidget(e);
        h->addWidget(s);
        h->addStretch(1);
        v->addLayout(h);
    };
    auto *pnlCpMt = CtrlMake<QWidget>(fraCpAz, QStringLiteral("pnlCpMt"));
    srcBox(pnlCpMt, QStringLiteral("Meter number"), txtCpMt, spnCpMt, QStringLiteral("txtCpMt"), QStringLiteral("spnCpMt"));
    pnlCpSm = CtrlMake<QWidget>(fraCpAz, QStringLiteral("pnlCpSm"));
    srcBox(pnlCpSm, QStringLiteral("Stream number"), txtCpSm, spnCpSm, QStringLiteral("txtCpSm"), QStringLiteral("spnCpSm"));
    hc->addWidget(pnlCpMt);
    hc->addWidget(pnlCpSm);
    cmdCpAz = MdlgButn(fraCpAz, this, QStringLiteral("cmdCpAz"), QStringLiteral("C&opy"));
    hc->addWidget(cmdCpAz, 0, Qt::AlignBottom);
    bot->addWidget(fraCpAz);
    auto *vb = new QVBoxLayout;
    cmdRead = MdlgButn(this, this, QStringLiteral("cmdRead"), QStringLiteral("&Read"));
    cmdWrit = MdlgButn(this, this, QStringLiteral("cmdWrit"), QStringLiteral("&Write"));
    cmdDone = MdlgButn(this, this, QStringLiteral("cmdDone"), QStringLiteral("&Done"));
    vb->addWidget(cmdRead);
    vb->addWidget(cmdWrit);
    vb->addWidget(cmdDone);
    bot->addLayout(vb);
    auto *pnlMbus = MdlgMbusPnl(this);
    lblMbusStat = pnlMbus->findChild<QLabel *>(QStringLiteral("lblMbusStat"));
    lblMbusTime = pnlMbus->findChild<QLabel *>(QStringLiteral("lblMbusTime"));
    bot->addWidget(pnlMbus, 1);
    lay->addLayout(bot);
    lblNote = CtrlMake<QLabel>(this, QStringLiteral("lblNote"));
    lblNote->setWordWrap(true);
    lblNote->setMinimumHeight(2 * fontMetrics().lineSpacing() + 4);
    lay->addWidget(lblNote);

    connect(cmdRead, &QPushButton::clicked, this, [this] { cmdRead_Click(); });
    connect(cmdWrit, &QPushButton::clicked, this, [this] { cmdWrit_Click(); });
    connect(cmdCpAz, &QPushButton::clicked, this, [this] { cmdCpAz_Click(); });
    connect(cmdDone, &QPushButton::clicked, this, [this] { cmdDone_Click(); });
    for (auto [s, bStrm] : {std::pair{spnCpMt, false}, std::pair{spnCpSm, true}}) {
        const bool b = bStrm;
        // A number typed but not yet left must be settled first: CpStep counts from m_nCpMt or
        // m_nCpSm, which the box updates when it loses focus, not from the text.
        auto step = [this, b](int n) {
            if (!FocusValidate(b ? txtCpSm : txtCpMt, cmdDone))
                CpStep(b, n);
        };
        connect(s, &SpinBtn::SpinUp, this, [step] { step(1); });
        connect(s, &SpinBtn::SpinDown, this, [step] { step(-1); });
    }
    CpBind(txtCpMt, false);
    CpBind(txtCpSm, true);

    // Load.
    FormInit(this);
    FormPlace(this, 0, 0);
    AnlzRfsh();
    // A hidden panel takes no room in the layout, so its visibility is decided before sizeHint
    // fixes the window's size.
    pnlCpSm->setVisible(MdlTCurr.Mult);
    // The source starts out equal to the target, which leaves Copy disabled until another meter or
    // stream is chosen.
    CpAzSet(m_nMetr, m_nStrm);
    setFixedSize(sizeHint());
}

// Covers a window destroyed without passing through closeEvent, which would otherwise leave the
// owner disabled. The QPointer is null when the owner went first.
frmAnalysis::~frmAnalysis()
{
    if (m_ownr)
        m_ownr->setEnabled(true);
}

// Run this after the record changes by another way than the boxes, as read and copy do; otherwise
// they keep showing the old values.
void frmAnalysis::AnlzRfsh()
{
    const MetrCnfgRec &mc = MetrCnfg[m_nMetr - 1];
    // A stored slot outside 1 to 4, such as 0, is taken as the nearest valid one.
    m_nSlot = std::clamp<int16_t>(mc.StrmSlot[m_nStrm - 1], 1, 4);
    m_bHigh = (mc.SlotPrcs[m_nSlot - 1] & 2) != 0;
    QString s = QStringLiteral("Component Analysis");
    if (MdlTCurr.Mult) {
        s += QStringLiteral(", Stream ") + QString::number(m_nStrm);
        if (FirmVrsn >= 0x206)
            s += QStringLiteral(" (Slot ") + QString::number(m_nSlot) + QLatin1Char(')');
    }
    setWindowTitle(s);
    StylSlct(txtCpMt);
    StylSlct(txtCpSm);
    const AnlzSlot &a = mc.Anlz[m_nSlot - 1];
    for (int i = 0; i < CmptCount; ++i) {
        StylEdit(txtMolf[i], false);
        // A low precision slot counts in ten-thousandths: a stored 9500 shows as 0.95. A high one
        // shows its single precision value directly.
        txtMolf[i]->setText(Num(m_bHigh ? a.MolFlot[i] : float(double(a.MolFrac[i]) / 10000.0)));
        const bool bOn = (mc.CmptSlct >> i) & 1;
        for (QWidget *w : {static_cast<QWidget *>(txtMolf[i]), static_cast<QWidget *>(lblMolf_N[i]),
                           static_cast<QWidget *>(lblMolf_T[i])})
            w->setEnabled(bOn);
    }
}

void frmAnalysis::MolfBind(int i)
{
    QLineEdit *e = txtMolf[i];
    FieldHooks h;
    h.GotFocus = [this, i] {
        lblNote->setText(QStringLiteral("The concentration in the fluid of \"") + CmptName(i) +
                         QStringLiteral("\" as a molar fraction; a number between 0 and 1."));
    };
    h.LostFocus = [this, i, e] {
        float v = 0;
        if (!EntrFlot(e->text(), v) || v < 0 || v > 1) {
            BusyMsgBox(QStringLiteral("Value must lie between 0 and 1."), vbOKOnly);
            FocusBack(e);
            return;
        }
        AnlzSlot &a = MetrCnfg[m_nMetr - 1].Anlz[m_nSlot - 1];
        const int32_t n = FracToInt(v);
        // The comparison uses the slot's own precision, so in a low slot an entry that gives the
        // stored integer again does not mark the project changed.
        if (m_bHigh ? v != a.MolFlot[i] : n != a.MolFrac[i]) {
            a.MolFrac[i] = n;
            // Both forms are kept in step. In a low slot the single is derived from the integer,
            // so 0.12344 becomes 1234 and then 0.1234; the box is rewritten below to show it.
            a.MolFlot[i] = m_bHigh ? v : float(double(n) / 10000.0);
            PjctChng();
        }
        e->setText(Num(a.MolFlot[i]));
    };
    h.Stored = [this, i] { return Num(MetrCnfg[m_nMetr - 1].Anlz[m_nSlot - 1].MolFlot[i]); };
    FieldBind(e, h);
}

// Packs the slot into m_pak before any early return: cmdRead_Click calls it with no prompt just
// for that, and cmdWrit_Click sends what it packed. The sum is then compared with 1 in the slot's
// precision.
int frmAnalysis::NormChek(const QString &sPrmt, bool bYesDflt)
{
    const MetrCnfgRec &mc = MetrCnfg[m_nMetr - 1];
    AnlzPack(m_pak, mc.Anlz[m_nSlot - 1], mc.CmptSlct, m_bHigh ? 2 : 1);
    if (sPrmt.isEmpty() || m_pak.CmptCnt == 0)
        return 0;
    float fDevn = 0, fPcnt = 0;
    if (!m_bHigh) {
        // Low precision sums are integers, so the test is exact. A sum of 9985 gives a deviation
        // of -0.0015, shown as -0.15 percent.
        if (m_pak.SumInt == 10000)
            return 0;
        fDevn = float(double(m_pak.SumInt - 10000) / 10000.0);
        fPcnt = float(double(m_pak.SumInt - 10000) / 100.0);
    } else {
        // Rounding to millionths keeps the noise of adding singles from counting as an error:
        // 0.9999997 rounds to 1000000 and passes, while 0.99999 gives 999990 and is reported as
        // -0.00001.
        const double d = std::nearbyint(double(m_pak.SumFlot) * 1000000.0);
        if (d == 1000000.0)
            return 0;
        fDevn = float((d - 1000000.0) / 1000000.0);
        fPcnt = fDevn * 100.0f;
    }
    // The default button is the cautious one for the caller's question: No for continuing a write,
    // Yes for going back to correct on closing.
    const int nAnsw = BusyMsgBox(QStringLiteral("Analysis is unnormalized by ") + Num(fDevn) + QStringLiteral(" (") +
                                     Num(fPcnt) + QStringLiteral("%).") + CRLF + sPrmt + QStringLiteral(" ?"),
                                 vbYesNo + (bYesDflt ? 0 : vbDefaultButton2), QStringLiteral("Normalization Error"));
    return nAnsw == vbYes ? 1 : -1;
}

// Source numbers, their boxes and the Copy button change together here. Callers pass numbers
// already in range, as they are not checked again.
void frmAnalysis::CpAzSet(int16_t nMetr, int16_t nStrm)
{
    m_nCpMt = nMetr;
    m_nCpSm = nStrm;
    txtCpMt->setText(QString::number(nMetr));
    txtCpSm->setText(QString::number(nStrm));
    cmdCpAz->setEnabled(nMetr != m_nMetr || nStrm != m_nStrm);
}

void frmAnalysis::CpStep(bool bStrm, int nStep)
{
    const int16_t nMax = bStrm ? MdlTCurr.Strs : MdlTCurr.Mtrs;
    const int16_t n = int16_t(std::clamp((bStrm ? m_nCpSm : m_nCpMt) + nStep, 1, int(nMax)));
    if (bStrm)
        CpAzSet(m_nCpMt, n);
    else
        CpAzSet(n, m_nCpSm);
}

void frmAnalysis::CpBind(QLineEdit *e, bool bStrm)
{
    auto nMax = [bStrm] { return bStrm ? MdlTCurr.Strs : MdlTCurr.Mtrs; };
    FieldHooks h;
    h.GotFocus = [this, bStrm, nMax] {
        lblNote->setText((bStrm ? QStringLiteral("The stream being copied, between 1 and ")
                                : QStringLiteral("The meter being copied, between 1 and ")) +
                         QString::number(nMax()) + QLatin1Char('.'));
    };
    h.LostFocus = [this, e, bStrm, nMax] {
        int32_t n = 0;
        if (!EntrInt32(e->text(), n) || n < 1 || n > nMax()) {
            BusyMsgBox(QStringLiteral("Value must lie between 1 and ") + QString::number(nMax()) + QLatin1Char('.'),
                       vbOKOnly);
            FocusBack(e);
            return;
        }
        if (bStrm)
            CpAzSet(m_nCpMt, int16_t(n));
        else
            CpAzSet(int16_t(n), m_nCpSm);
    };
    h.Stored = [this, bStrm] { return QString::number(bStrm ? m_nStrm : m_nMetr); };
    FieldBind(e, h);
    e->installEventFilter(this);
}

QString frmAnalysis::StrmPart() const
{
    return MdlTCurr.Mult ? QStringLiteral(" for stream ") + QString::number(m_nStrm) : QString();
}

bool frmAnalysis::eventFilter(QObject *o, QEvent *e)
{
    if (e->type() == QEvent::KeyPress && (o == txtCpMt || o == txtCpSm)) {
        auto *k = static_cast<QKeyEvent *>(e);
        // Plain Up and Down step the source number, and the key press stops here. With Ctrl or Alt
        // held the event goes on to the box.
        if ((k->key() == Qt::Key_Up || k->key() == Qt::Key_Down) &&
            !(k->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
            CpStep(o == txtCpSm, k->key() == Qt::Key_Up ? 1 : -1);
            return true;
        }
    } else if (e->type() == QEvent::FocusIn) {
        if (o == cmdCpAz)
            lblNote->setText(QStringLiteral("Copy the analysis from the selected") +
                             (MdlTCurr.Mult ? QStringLiteral(" stream of the selected") : QString()) +
                             QStringLiteral(" meter."));
        else if (o == cmdRead)
            lblNote->setText(QStringLiteral("Read the molar analysis") + StrmPart() + QStringLiteral(" from the Module."));
        else if (o == cmdWrit)
            lblNote->setText(QStringLiteral("Write the molar analysis") + StrmPart() + QStringLiteral(" to the Module."));
        else if (o == cmdDone)
            lblNote->setText(QStringLiteral("Return to Meter Configuration."));
    }
    return QWidget::eventFilter(o, e);
}

// AnlzPack works from the local component map, so a transfer makes sense only while the module's
// map for this meter is the same. One differing bit is enough to refuse.
bool frmAnalysis::CmptMtch(const QString &sWhat, const QString &sHow)
{
    if (MetrCnfg[m_nMetr - 1].CmptSlct == MetrOnln[m_nMetr - 1].CmptSlct)
        return true;
    BusyMsgBox(QStringLiteral("Components selected locally do not match components selected in the module; cannot ") +
                   sWhat + QStringLiteral(" analysis.") + CRLF + QStringLiteral("  Read the module's configuration") +
                   sHow + QStringLiteral(" and try again."),
               vbOKOnly);
    return false;
}

void frmAnalysis::cmdRead_Click()
{
    CmndGard cmnd(this);
    if (FocusTest(cmdRead) || MbusBusy(this) || !CommCnctNeed(this, 3, MdlTCurr.MdlTIndx))
        return;
    if (!CmptMtch(QStringLiteral("read"), QString()))
        return;
    // With an empty prompt this asks nothing; it prepares m_pak, whose component count is tested
    // next and which AnlzRead then receives.
    NormChek(QString(), false);
    if (m_pak.CmptCnt == 0) {
        BusyMsgBox(QStringLiteral("No components selected; no analysis to read."), vbOKOnly);
        return;
    }
    // A failed read returns before the unpacking, so the project keeps the fractions it had.
    if (!AnlzRead(m_pak, m_nMetr, m_nSlot, this, ocxMbus()))
        return;
    AnlzUnpk(m_pak, MetrCnfg[m_nMetr - 1].Anlz[m_nSlot - 1]);
    // The project now holds what the module has, which the saved file may not.
    PjctChng();
    AnlzRfsh();
}

void frmAnalysis::cmdWrit_Click()
{
    CmndGard cmnd(this);
    if (FocusTest(cmdWrit) || MbusBusy(this))
        return;
    const QString sMetr = QString::number(m_nMetr);
    const QString sStrm = MdlTCurr.Mult ? QStringLiteral(" stream ") + QString::number(m_nStrm) : QString();
    if (BusyMsgBox(QStringLiteral("Writing new analysis for meter ") + sMetr + sStrm + QLatin1Char('.') + CRLFCRLF +
                       QStringLiteral("Continue ?"),
                   vbYesNo + vbQuestion) != vbYes)
        return;
    if (!CommCnctNeed(this, 4, MdlTCurr.MdlTIndx))
        return;
    if (!CmptMtch(QStringLiteral("write"), QStringLiteral(", verify analysis,")))
        return;
    // 0 and 1 both go on: the sum is right, nothing is selected, or the user chose to continue.
    // This call also packs the data, so it must come before the count test and AnlzWrit.
    if (NormChek(QStringLiteral("Continue"), false) < 0)
        return;
    if (m_pak.CmptCnt == 0) {
        BusyMsgBox(QStringLiteral("No components selected; no analysis to write."), vbOKOnly);
        return;
    }
    // The option is read from the module's configuration, not from the project's, because it is
    // the module that would replace the written values.
    if ((MetrOnln[m_nMetr - 1].CtrlOpts & 0x400) &&
        BusyMsgBox(QStringLiteral("Meter ") + sMetr +
                       QStringLiteral(" is configured in the module for \"Treat analysis as process input\", which is "
                                      "often enabled when the PLC supplies the analysis frequently from an external "
                                      "source.") +
                       CRLFCRLF + QStringLiteral("Writing this analysis now will overwrite in the module any "
                                                 "externally-derived analysis") +
                       StrmPart() + QStringLiteral(", which will be restored only when the PLC transfers the next one.") +
                       CRLFCRLF + QStringLiteral("Really write this analysis ?"),
                   vbYesNo + vbQuestion) != vbYes)
        return;
    AnlzWrit(m_pak, m_nMetr, m_nSlot, this, ocxMbus());
}

void frmAnalysis::cmdCpAz_Click()
{
    if (FocusTest(cmdCpAz))
        return;
    const MetrCnfgRec &src = MetrCnfg[m_nCpMt - 1];
    MetrCnfgRec &dst = MetrCnfg[m_nMetr - 1];
    // Taken by value: source and target may be one slot, when two streams of a meter share it, and
    // the loop below writes the target while reading the source.
    const AnlzSlot a = src.Anlz[std::clamp<int16_t>(src.StrmSlot[m_nCpSm - 1], 1, 4) - 1];
    int32_t nMask = src.CmptSlct;
    bool bWarn = false;
    // Between two meters the components they share are copied. With source map 0111 and target map
    // 0101, 0010 is dropped and 0101 copied; the warning comes when the dropped component has a
    // fraction other than zero. Within one meter the map is the same.
    if (m_nCpMt != m_nMetr) {
        const int32_t nDrop = nMask & ~dst.CmptSlct;
        nMask &= dst.CmptSlct;
        for (int i = 0; i < CmptCount; ++i)
            if (((nDrop >> i) & 1) && (a.MolFrac[i] != 0 || a.MolFlot[i] != 0.0f))
                bWarn = true;
    }
    const bool bMult = MdlTCurr.Mult;
    QString s = QStringLiteral("Copying analysis from Meter ") + QString::number(m_nCpMt) +
                (bMult ? QStringLiteral(" Stream ") + QString::number(m_nCpSm) : QString()) +
                QStringLiteral(" to Meter ") + QString::number(m_nMetr) +
                (bMult ? QStringLiteral(" Stream ") + QString::number(m_nStrm) : QString()) + QLatin1Char('.');
    if (bWarn)
        s += CRLFCRLF + QStringLiteral("At least one molar fraction from the source analysis will not be copied, "
                                       "because that component is not selected for the target meter.");
    s += CRLFCRLF + QStringLiteral("Continue ?");
    if (BusyMsgBox(s, vbYesNo + vbQuestion + (bWarn ? vbDefaultButton2 : 0)) != vbYes)
        return;
    AnlzSlot &d = dst.Anlz[m_nSlot - 1];
    // Components outside the mask are set to zero rather than left alone, so the target does not
    // mix old fractions with copied ones.
    for (int i = 0; i < CmptCount; ++i) {
        const bool bTake = (nMask >> i) & 1;
        d.MolFrac[i] = bTake ? a.MolFrac[i] : 0;
        d.MolFlot[i] = bTake ? a.MolFlot[i] : 0.0f;
    }
    PjctChng();
    AnlzRfsh();
    if (bWarn)
        BusyMsgBox(QStringLiteral("Be sure to verify the analysis."), vbOKOnly);
}

void frmAnalysis::cmdDone_Click()
{
    if (FocusTest(cmdDone))
        return;
    close();
}

void frmAnalysis::closeEvent(QCloseEvent *e)
{
    // The question lets events run: the window may be gone once it is answered.
    const QPointer<frmAnalysis> self(this);
    const int nAnsw = NormChek(QStringLiteral("Return to correct it"), true);
    if (!self)
        return;
    // 1 is the wish to go back and correct, so the window stays open. No, a correct sum and an
    // empty selection all let it close.
    if (nAnsw == 1) {
        e->ignore();
        return;
    }
    // Comes after the question: a refused close must leave the communication and the disabled
    // owner as they were.
    MbusDscn();
    if (m_ownr)
        m_ownr->setEnabled(true);
    QWidget::closeEvent(e);
}
