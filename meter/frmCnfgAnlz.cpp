/*
 * Edits which components a meter's analysis uses, the normalization tolerance, the precision of up
 * to four analysis slots and the slot of each stream. FormLoad copies the record into m_work, the
 * handlers change that copy, and cmdOkOk_Click checks it and writes it back; Cancel simply drops
 * it. CmptClck is the single path from a component box to the map, while clicks on the second tab
 * alter m_work and have ZpSaRfsh redraw the page from it. m_nDslc remembers components deselected
 * while fractions were stored, so that those are cleared on OK and not before.
 */
#include "meter/frmCnfgAnlz.h"
#include "project/PjctOper.h"

#include "forms/CtrlKit.h"
#include "forms/EntryUtil.h"
#include "forms/FormUtil.h"
#include "meter/MdlgUtil.h"
#include "model/ApplGlob.h"
#include "model/IsclTabl.h"
#include "model/MdlType.h"
#include "model/PjctData.h"
#include "platform/MsgBox.h"
#include "platform/NumText.h"
#include "project/StrmData.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <cmath>

namespace {
void LablColr(QWidget *w, const QColor &c)
{
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, c);
    w->setPalette(p);
}

void Bold(QWidget *w, bool b)
{
    QFont f = w->font();
    f.setBold(b);
    w->setFont(f);
}

const QString NmetNote = QStringLiteral("A number between 0.0000 and 0.0255.");
} // namespace

frmCnfgAnlz::frmCnfgAnlz(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmCnfgAnlz"));
    setWindowTitle(QStringLiteral("Analysis Configuration"));
    m_nMetr = std::clamp<int16_t>(CurrMetr, 1, MetrMax);
    auto *lay = new QVBoxLayout(this);
    tabCfAz = CtrlMake<QTabWidget>(this, QStringLiteral("tabCfAz"));
    tabCfAz->installEventFilter(this);
    tabCfAz->tabBar()->installEventFilter(this);
    for (int t = 0; t < 2; ++t) {
        pnlCfAz[t] = CtrlMake<QWidget>(nullptr, QStringLiteral("pnlCfAz"), t);
    }
    tabCfAz->addTab(pnlCfAz[0], QStringLiteral("Component Selection Map"));
    tabCfAz->addTab(pnlCfAz[1], QStringLiteral("Precision and Stream Assignment"));
    lay->addWidget(tabCfAz);
    Tab0Make();
    Tab1Make();
    auto *bot = new QHBoxLayout;
    lblNote = CtrlMake<QLabel>(this, QStringLiteral("lblNote"));
    lblNote->setWordWrap(true);
    lblNote->setMinimumHeight(2 * fontMetrics().lineSpacing() + 4);
    bot->addWidget(lblNote, 1);
    cmdOkOk = CtrlMake<QPushButton>(this, QStringLiteral("cmdOkOk"), QStringLiteral("&OK"));
    cmdCncl = CtrlMake<QPushButton>(this, QStringLiteral("cmdCncl"), QStringLiteral("&Cancel"));
    for (QPushButton *b : {cmdOkOk, cmdCncl}) {
        b->setAutoDefault(false);
        b->installEventFilter(this);
        bot->addWidget(b, 0, Qt::AlignBottom);
    }
    connect(cmdOkOk, &QPushButton::clicked, this, [this] { cmdOkOk_Click(); });
    connect(cmdCncl, &QPushButton::clicked, this, [this] { reject(); });
    lay->addLayout(bot);
    lay->setSizeConstraint(QLayout::SetFixedSize);
    NmetBind();
    FormLoad();
}

// Tab 0: three columns of eight components, the map, the tolerance and Select All.
void frmCnfgAnlz::Tab0Make()
{
    auto *t0 = new QVBoxLayout(pnlCfAz[0]);
    auto *gc = new QGridLayout;
    for (int i = 0; i < 24; ++i) {
        ckbCmpt[i] = CtrlMake<QCheckBox>(pnlCfAz[0], "ckbCmpt", i, QStringLiteral("  %1").arg(i + 1));
        // Room for the bold caption.
        QFont f = ckbCmpt[i]->font();
        f.setBold(true);
        ckbCmpt[i]->setMinimumWidth(QFontMetrics(f).horizontalAdvance(QStringLiteral("  24")) + 24);
        ckbCmpt[i]->installEventFilter(this);
        lblCmpt[i] = CtrlMake<QLabel>(pnlCfAz[0], "lblCmpt", i, CmptName(i));
        lblCmpt[i]->setMinimumWidth(QFontMetrics(f).horizontalAdvance(CmptName(i)) + 4);
        lblCmpt[i]->installEventFilter(this);
        gc->addWidget(ckbCmpt[i], i % 8, 2 * (i / 8));
        gc->addWidget(lblCmpt[i], i % 8, 2 * (i / 8) + 1);
        // clicked is sent for the user's clicks, not for setChecked. CmptRfsh can therefore set
        // the boxes without raising questions, but code that means a real change, such as Select
        // All and the label click, must call CmptClck itself.
        connect(ckbCmpt[i], &QCheckBox::clicked, this, [this, i] { CmptClck(i); });
    }
    t0->addLayout(gc);
    auto *h0 = new QHBoxLayout;
    auto *vm = new QVBoxLayout;
    vm->addWidget(CtrlMake<QLabel>(pnlCfAz[0], QString(), QStringLiteral("Component map")));
    txtCmap = CtrlMake<QLineEdit>(pnlCfAz[0], QStringLiteral("txtCmap"));
    txtCmap->setReadOnly(true);
    txtCmap->setFocusPolicy(Qt::NoFocus);
    txtCmap->setFixedWidth(fontMetrics().horizontalAdvance(QStringLiteral("FFFFFFFh")) + 12);
    vm->addWidget(txtCmap);
    h0->addLayout(vm);
    auto *vn = new QVBoxLayout;
    vn->addWidget(CtrlMake<QLabel>(pnlCfAz[0], QString(), QStringLiteral("Normalization total error tolerance")));
    txtNmet = CtrlMake<QLineEdit>(pnlCfAz[0], QStringLiteral("txtNmet"));
    txtNmet->setFixedWidth(fontMetrics().horizontalAdvance(QStringLiteral("0.00000000")) + 12);
    vn->addWidget(txtNmet);
    h0->addLayout(vn);
    h0->addStretch(1);
    cmdSlcA = CtrlMake<QPushButton>(pnlCfAz[0], QStringLiteral("cmdSlcA"), QStringLiteral("Select &All"));
    cmdSlcA->setAutoDefault(false);
    cmdSlcA->installEventFilter(this);
    connect(cmdSlcA, &QPushButton::clicked, this, [this] { cmdSlcA_Click(); });
    h0->addWidget(cmdSlcA, 0, Qt::AlignBottom);
    t0->addLayout(h0);
}

// Tab 1: slots and streams.
void frmCnfgAnlz::Tab1Make()
{
    auto *g1 = new QGridLayout(pnlCfAz[1]);
    g1->addWidget(CtrlMake<QLabel>(pnlCfAz[1], QString(), QStringLiteral("Slot precision")), 0, 0, 1, 4);
    g1->addWidget(CtrlMake<QLabel>(pnlCfAz[1], QString(), QStringLiteral("Analysis")), 0, 4);
    g1->addWidget(CtrlMake<QLabel>(pnlCfAz[1], QString(), QStringLiteral("Stream assignment")), 0, 5, 1, 3);
    for (int i = 1; i <= 4; ++i) {
        cptZprc[i] = CtrlMake<QLabel>(pnlCfAz[1], "cptZprc", i, QStringLiteral("Slot %1").arg(i));
        g1->addWidget(cptZprc[i], i, 0);
        // Low buttons have indexes 1 to 4 and high ones 11 to 14, so j > 10 tells the precision
        // and slot i pairs with i + 10.
        for (int j : {i, i + 10}) {
            optZprc[j] = CtrlMake<QRadioButton>(pnlCfAz[1], "optZprc", j, j > 10 ? QStringLiteral("High") : QStringLiteral("Low"));
            // The buttons share one parent, so automatic exclusion would allow a single choice
            // across all slots. Which ones are checked is decided by ZpSaRfsh from m_work.
            optZprc[j]->setAutoExclusive(false);
            optZprc[j]->installEventFilter(this);
            const int16_t s = int16_t(i), p = int16_t(j > 10 ? 2 : 1);
            connect(optZprc[j], &QRadioButton::clicked, this, [this, s, p] { ZprcClckUi(s, p); });
            shpZprc[j] = CtrlMake<QFrame>(pnlCfAz[1], "shpZprc", j);
            shpZprc[j]->setFrameShape(QFrame::Box);
            shpZprc[j]->setFixedWidth(6);
            shpZprc[j]->hide();
        }
        g1->addWidget(optZprc[i], i, 1);
        g1->addWidget(optZprc[i + 10], i, 2);
        g1->addWidget(shpZprc[i], i, 3);
        // The mark of a high slot spans the slot and its extension.
        g1->addWidget(shpZprc[i + 10], i, 3, i < 4 ? 2 : 1, 1);
        lblAzId[i] = CtrlMake<QLabel>(pnlCfAz[1], "lblAzId", i);
        lblAzId[i]->setAlignment(Qt::AlignCenter);
        g1->addWidget(lblAzId[i], i, 4);
        cptZslt[i] = CtrlMake<QLabel>(pnlCfAz[1], "cptZslt", i, QStringLiteral("Stream %1").arg(i));
        g1->addWidget(cptZslt[i], i, 5);
        cboZslt[i] = CtrlMake<QComboBox>(pnlCfAz[1], "cboZslt", i);
        cboZslt[i]->setMinimumContentsLength(2);
        cboZslt[i]->installEventFilter(this);
        // activated reports a choice by the user, so refilling the list in ZpSaRfsh does not come
        // back here.
        connect(cboZslt[i], &QComboBox::activated, this, [this, i] { ZsltClck(i); });
        g1->addWidget(cboZslt[i], i, 6);
        lblZslt[i] = CtrlMake<QLabel>(pnlCfAz[1], "lblZslt", i);
        lblZslt[i]->setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("Slot 4, High precision")) + 4);
        g1->addWidget(lblZslt[i], i, 7);
    }
}

// The tolerance box: its note, its check and what it stores.
void frmCnfgAnlz::NmetBind()
{
    FieldHooks h;
    h.GotFocus = [this] { lblNote->setText(NmetNote); };
    h.LostFocus = [this] {
        float x = 0;
        // -1 stands for text that is not a number, so one range test refuses both that and a value
        // out of range. The unit is a ten-thousandth: 0.0015 is stored as 15, and 255 is the limit
        // 0.0255.
        int32_t n = -1;
        if (EntrFlot(txtNmet->text(), x))
            n = FracToInt(x);
        if (n < 0 || n > 255) {
            // The box sits on the first page, which must be showing before the focus can return to
            // it.
            TabShow(0);
            BusyMsgBox(QStringLiteral("Value must lie between 0.0000 and 0.0255."), vbOKOnly);
            FocusBack(txtNmet);
            return;
        }
        m_work.Nmet = int16_t(n);
        txtNmet->setText(SnglText(float(m_work.Nmet) / 10000.0f, Appl.DcmlSymb));
    };
    h.Stored = [this] { return SnglText(float(m_work.Nmet) / 10000.0f, Appl.DcmlSymb); };
    FieldBind(txtNmet, h);
}

void frmCnfgAnlz::FormLoad()
{
    FormInit(this);
    StylEdit(txtNmet, false);
    const int16_t n = MdlTCurr.Strs;
    for (int i = 1; i <= 4; ++i) {
        StylEdit(cboZslt[i], false);
        // Rows beyond the module type's streams are not set up.
        for (QWidget *w : {static_cast<QWidget *>(cptZprc[i]), static_cast<QWidget *>(optZprc[i]),
                           static_cast<QWidget *>(optZprc[i + 10]), static_cast<QWidget *>(lblAzId[i]),
                           static_cast<QWidget *>(cptZslt[i]), static_cast<QWidget *>(cboZslt[i]),
                           static_cast<QWidget *>(lblZslt[i])})
            w->setVisible(i <= n);
    }
    // A high precision slot also takes the slot after it, and slot 4 has none.
    optZprc[14]->setEnabled(false);
    tabCfAz->setTabEnabled(1, FirmVrsn >= 0x206);
    connect(tabCfAz, &QTabWidget::currentChanged, this, [this](int t) { TabShow(t); });
    // Called directly because the first tab is already current, so currentChanged would not be
    // sent and the second page would stay enabled.
    TabShow(0);
    const MetrCnfgRec &mc = MetrCnfg[m_nMetr - 1];
    m_work.Cmap = mc.CmptSlct;
    m_work.Nmet = mc.NormTolr;
    m_work.Prcs = mc.SlotPrcs;
    m_work.Slot = mc.StrmSlot;
    CmptRfsh();
    ZpSaRfsh();
    FormPlace(this, 0, 0);
}

// Serves both as the tab signal's handler and as the way to switch pages. setCurrentIndex raises
// the signal and so re-enters here once; the index then matches, and the nesting ends.
void frmCnfgAnlz::TabShow(int n)
{
    if (tabCfAz->currentIndex() != n)
        tabCfAz->setCurrentIndex(n);
    // Controls of the page not shown count as disabled through their parent, so cmdOkOk_Click must
    // switch pages before it tests isEnabled on one.
    for (int t = 0; t < 2; ++t)
        pnlCfAz[t]->setEnabled(t == n);
    lblNote->setText(n == 0 ? QStringLiteral("Select components of the molar analysis and the normalization error tolerance.")
                            : QStringLiteral("Specify precision of analyses and assignment to streams."));
}

// Gray marks a component the meter does not support, green a selected one. A disabled box stays
// gray even if its bit is set, though the bold type still tells that it is. Call this after both
// the enabled and the checked state are final.
void frmCnfgAnlz::CmptShow(int i)
{
    QCheckBox *b = ckbCmpt[i];
    const bool bSet = b->isChecked();
    if (!b->isEnabled())
        LablColr(lblCmpt[i], QColor(128, 128, 128));
    else if (bSet)
        LablColr(lblCmpt[i], QColor(0, 128, 0));
    else
        LablColr(lblCmpt[i], palette().color(QPalette::ButtonText));
    Bold(lblCmpt[i], bSet);
    Bold(b, bSet);
    if (i < 9)
        b->setText((bSet ? QStringLiteral(" ") : QStringLiteral("  ")) + QString::number(i + 1));
}

void frmCnfgAnlz::CmapShow()
{
    txtCmap->setText(HexFld(m_work.Cmap, 6) + QLatin1Char('h'));
}

void frmCnfgAnlz::CmptRfsh()
{
    const int32_t nSupp = MetrCnfg[m_nMetr - 1].Clss.CmptSupp;
    for (int i = 0; i < 24; ++i) {
        ckbCmpt[i]->setEnabled((nSupp >> i) & 1);
        ckbCmpt[i]->setChecked((m_work.Cmap >> i) & 1);
        CmptShow(i);
    }
    CmapShow();
    txtNmet->setText(SnglText(float(m_work.Nmet) / 10000.0f, Appl.DcmlSymb));
}

// Brings the map into line with box i, which must already show the wanted state. Deselecting may
// ask first, and a refusal puts the check back.
void frmCnfgAnlz::CmptClck(int i)
{
    QCheckBox *b = ckbCmpt[i];
    const bool bSet = b->isChecked();
    const int32_t nBit = int32_t(1) << i;
    // Nothing is asked or changed when box and map agree, so Select All raises no questions for
    // components already selected.
    if (bSet != bool(m_work.Cmap & nBit)) {
        if (bSet) {
            m_work.Cmap |= nBit;
        } else {
            const MetrCnfgRec &mc = MetrCnfg[m_nMetr - 1];
            QList<int16_t> lStrm;
            // Collects the streams whose stored slot has a fraction for this component. It goes by
            // the record's assignment, not by the one being edited; a slot number outside 1 to 4
            // is skipped before it can index Anlz.
            for (int16_t s = 1; s <= MdlTCurr.Strs && s <= StrmMax; ++s) {
                const int16_t k = mc.StrmSlot[s - 1];
                if (k >= 1 && k <= 4 && mc.Anlz[k - 1].MolFlot[i] != 0.0f)
                    lStrm << s;
            }
            if (!lStrm.isEmpty() &&
                BusyMsgBox(CmptDslcText(lStrm), vbOKCancel + vbQuestion + vbDefaultButton2,
                           QStringLiteral("Component Selection")) != vbOK) {
                b->setChecked(true);
                CmptShow(i);
                return;
            }
            m_work.Cmap &= ~nBit;
            if (!lStrm.isEmpty()) {
                // The fractions go when OK stores the selection; Cancel keeps them.
                m_nDslc |= nBit;
                BusyMsgBox(CmptRvewText(lStrm), vbExclamation);
            }
        }
    }
    CmapShow();
    CmptShow(i);
}

void frmCnfgAnlz::cmdSlcA_Click()
{
    if (FocusTest(cmdSlcA))
        return;
    for (int i = 0; i < 24; ++i) {
        // A box that is disabled is unchecked, so a component in the map that the meter does not
        // support is removed. This goes through CmptClck and can ask like a manual click.
        ckbCmpt[i]->setChecked(ckbCmpt[i]->isEnabled());
        CmptClck(i);
    }
}

// Redraws the second page from m_work: first the slots, then the stream lists, which offer what
// the slots hold. While m_bRfsh is set, ZprcClckUi ignores clicks.
void frmCnfgAnlz::ZpSaRfsh()
{
    m_bRfsh = true;
    const int16_t n = std::min<int16_t>(MdlTCurr.Strs, 4);
    for (int i = 1; i <= n; ++i) {
        optZprc[i]->setChecked(false);
        optZprc[i + 10]->setChecked(false);
        shpZprc[i]->hide();
        shpZprc[i + 10]->hide();
        cptZprc[i]->setEnabled(false);
        lblAzId[i]->hide();
        const int16_t p = m_work.Prcs[i - 1];
        // High wins when both bits are set. On the last row in use the one-row mark is shown, as
        // the tall one would reach into a row that is not set up: with two streams, slot 2 uses
        // shpZprc[2].
        if (p & 2) {
            optZprc[i + 10]->setChecked(true);
            (i == n ? shpZprc[i] : shpZprc[i + 10])->show();
        } else if (p & 1) {
            optZprc[i]->setChecked(true);
            shpZprc[i]->show();
        }
        if (p & 3) {
            cptZprc[i]->setEnabled(true);
            lblAzId[i]->setText(QString::number(i));
            lblAzId[i]->show();
        }
    }
    for (int i = 1; i <= n; ++i) {
        QComboBox *c = cboZslt[i];
        c->clear();
        // The slot number is kept as item data because positions differ from numbers: when slots 1
        // and 3 hold an analysis, slot 3 is at position 1.
        for (int k = 1; k <= n; ++k)
            if (m_work.Prcs[k - 1] & 3)
                c->addItem(QString::number(k), k);
        const int16_t k = m_work.Slot[i - 1];
        // findData answers -1 for a slot that is not offered, which leaves the box blank until the
        // user picks one.
        c->setCurrentIndex(c->findData(int(k)));
        lblZslt[i]->setText(QStringLiteral("Slot ") + QString::number(k) + QStringLiteral(", ") +
                            ((k >= 1 && k <= 4 && (m_work.Prcs[k - 1] & 2)) ? QStringLiteral("High")
                                                                             : QStringLiteral("Low")) +
                            QStringLiteral(" precision"));
    }
    m_bRfsh = false;
}

void frmCnfgAnlz::ZprcClckUi(int16_t s, int16_t p)
{
    if (m_bRfsh)
        return;
    // The redraw is needed even if the working copy is unchanged: with automatic exclusion off, a
    // click unchecks a button that was checked, and ZpSaRfsh restores it.
    ZprcClck(m_work, s, p);
    ZpSaRfsh();
}

void frmCnfgAnlz::ZsltClck(int i)
{
    const int k = cboZslt[i]->currentData().toInt();
    if (k < 1 || k == m_work.Slot[i - 1])
        return;
    m_work.Slot[i - 1] = int16_t(k);
    ZpSaRfsh();
}

bool frmCnfgAnlz::eventFilter(QObject *o, QEvent *e)
{
    if (e->type() == QEvent::FocusIn) {
        QString s;
        for (int i = 0; i < 24 && s.isEmpty(); ++i)
            if (o == ckbCmpt[i])
                s = QStringLiteral("Check to include \"") + CmptName(i) +
                    QStringLiteral("\" in the set of selected components.");
        for (int i = 1; i <= 4 && s.isEmpty(); ++i) {
            if (o == optZprc[i])
                s = QStringLiteral("Slot ") + QString::number(i) + QStringLiteral(" (only) to contain low precision analysis.");
            else if (o == optZprc[i + 10])
                s = QStringLiteral("Slots ") + QString::number(i) + QStringLiteral(" and ") + QString::number(i + 1) +
                    QStringLiteral(" to contain high precision analysis.");
            else if (o == cboZslt[i])
                s = QStringLiteral("Select the analysis to be assigned to stream ") + QString::number(i) +
                    QLatin1Char('.');
        }
        if (o == cmdSlcA)
            s = QStringLiteral("Select all components.");
        else if (o == cmdOkOk)
            s = QStringLiteral("Save edits and return to Meter Configuration.");
        else if (o == cmdCncl)
            s = QStringLiteral("Cancel edits and return to Meter Configuration.");
        else if (o == tabCfAz || o == tabCfAz->tabBar())
            TabShow(tabCfAz->currentIndex());
        if (!s.isEmpty())
            lblNote->setText(s);
    } else if (e->type() == QEvent::MouseButtonRelease) {
        for (int i = 0; i < 24; ++i)
            if (o == lblCmpt[i]) {
                // A click on the name acts like one on the box, except that setChecked is silent,
                // so CmptClck is called by hand. Disabled components swallow the click.
                if (ckbCmpt[i]->isEnabled()) {
                    ckbCmpt[i]->setFocus();
                    ckbCmpt[i]->setChecked(!ckbCmpt[i]->isChecked());
                    CmptClck(i);
                }
                return true;
            }
    }
    return QDialog::eventFilter(o, e);
}

void frmCnfgAnlz::cmdOkOk_Click()
{
    if (FocusTest(cmdOkOk))
        return;
    // Only the 24 component bits count. An empty selection is allowed if the user answers No.
    if ((m_work.Cmap & 0xFFFFFF) == 0 &&
        BusyMsgBox(QStringLiteral("No components selected.") + CRLF + QStringLiteral("Return to select some ?"), vbYesNo,
                   QStringLiteral("Component Selection")) == vbYes) {
        TabShow(0);
        return;
    }
    int16_t nStrm = 0, nSlot = 0;
    bool bHigh = false;
    // ZpSaChek names the offending stream or slot through its reference arguments. Below, a stream
    // takes precedence, and a slot leads to its low or high button according to bHigh.
    const QString sErr = ZpSaChek(m_work.Prcs, m_work.Slot, nStrm, nSlot, bHigh);
    if (!sErr.isEmpty()) {
        BusyMsgBox(sErr, vbExclamation, QStringLiteral("Analysis precision, stream assignment"));
        TabShow(1);
        QWidget *w = nullptr;
        if (nStrm >= 1 && nStrm <= 4)
            w = cboZslt[nStrm];
        else if (nSlot >= 1 && nSlot <= 4)
            w = bHigh ? optZprc[nSlot + 10] : optZprc[nSlot];
        // A control that is not set up for this module type cannot take the focus.
        if (!w || !w->isVisibleTo(this) || !w->isEnabled())
            w = tabCfAz;
        w->setFocus(Qt::OtherFocusReason);
        return;
    }
    MetrCnfgRec &mc = MetrCnfg[m_nMetr - 1];
    bool bChng = false;
    // A component deselected and then selected again has its bit in both maps, so the mask takes
    // it out and its fractions stay. Deselecting component 3 and leaving it so gives bit 2, value
    // 4.
    const int32_t nClr = m_nDslc & ~m_work.Cmap;
    for (int i = 0; i < 24; ++i)
        if ((nClr >> i) & 1)
            for (int16_t k = 1; k <= MdlTCurr.Strs && k <= 4; ++k) {
                // Cleared in each slot up to the module type's streams, whether or not a stream is
                // assigned to it; both number forms go together.
                AnlzSlot &a = mc.Anlz[k - 1];
                if (a.MolFrac[i] != 0 || a.MolFlot[i] != 0.0f) {
                    a.MolFrac[i] = 0;
                    a.MolFlot[i] = 0.0f;
                    bChng = true;
                }
            }
    bool bSame = m_work.Nmet == mc.NormTolr && m_work.Cmap == mc.CmptSlct;
    for (int i = 0; i < MdlTCurr.Strs && i < 4; ++i)
        bSame = bSame && m_work.Prcs[i] == mc.SlotPrcs[i] && m_work.Slot[i] == mc.StrmSlot[i];
    if (!bSame) {
        mc.CmptSlct = m_work.Cmap;
        mc.NormTolr = m_work.Nmet;
        mc.SlotPrcs = m_work.Prcs;
        mc.StrmSlot = m_work.Slot;
        bChng = true;
    }
    // OK without a change leaves the project unmarked. Cleared fractions count as a change even
    // when the settings compare equal.
    if (bChng)
        PjctChng();
    accept();
}
