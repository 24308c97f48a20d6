/*
 * Edits the indirect address table through a window of RowCount rows onto one block of a bank, and
 * starts the transfer of the table to or from the module. The position is held in m_nBank, m_nBlok
 * and m_nScrl, which RowAddr turns into a table address; SetBank calls SetBlok, which calls
 * DsplWndw, which draws the rows. An edit takes a copy of the entry with RmapGet, changes it,
 * stores it with RmapSet and calls PjctChng. m_bScrlSupp and m_bFlagSupp mute the scroll bar and
 * the check boxes while code sets them.
 */
#include "site/frmRmap.h"
#include "project/PjctOper.h"

#include "forms/CmndGard.h"
#include "forms/CtrlKit.h"
#include "forms/EntryUtil.h"
#include "forms/FormUtil.h"
#include "link/CommCnct.h"
#include "link/MbusUtil.h"
#include "link/RmapXfer.h"
#include "model/LinkState.h"
#include "model/MdlType.h"
#include "model/PjctData.h"
#include "model/RmapTabl.h"
#include "platform/MsgBox.h"
#include "site/SiteEntr.h"
#include "site/SpinPair.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QVBoxLayout>
#include <algorithm>

namespace {

constexpr int DscrMax = 72;
constexpr int BlokSpan = 100;

// A write enable is not allowed on an input register, nor, from firmware 2.05 on, on an entry
// whose source is 0. DsplFlag clears it in these cases.
bool WenbBad(const RmapEntr &e)
{
    return e.WritEnbl && (e.InptFlag || (FirmVrsn >= 0x0205 && e.SrcReg == 0));
}

} // namespace

// Decides what a search stops at. A description alone is enough, and so is the input flag with
// source 0, since that maps input register 0.
bool RmapDefd(const RmapEntr &e)
{
    return !e.Desc.trimmed().isEmpty() || e.SrcReg != 0 || e.InptFlag || e.WritEnbl;
}

// RmapLoad comes last because it fills controls made by the earlier steps. The handlers are
// connected by then, so the first fill relies on the mute flags to keep it from being taken for
// user input.
frmRmap::frmRmap(QWidget *pParent) : SiteChld("frmRmap", QStringLiteral("Indirect Address Remapping"), false, pParent)
{
    QLayout *top = TopMake();
    RowsMake();
    auto *pnlMbus = MbusMake();
    cmdRead = BtnMake("cmdRead", "&Read");
    cmdWrit = BtnMake("cmdWrit", "&Write");
    cmdDone = BtnMake("cmdDone", "&Done");
    lblNote = CtrlMake<QLabel>(this, QStringLiteral("lblNote"), QString());
    lblNote->setWordWrap(true);
    lblNote->setMinimumHeight(2 * fontMetrics().height() + 4);

    auto *mid = new QHBoxLayout;
    mid->addWidget(pnlRows);
    mid->addWidget(scbWndw);
    auto *bot = new QHBoxLayout;
    bot->addWidget(pnlMbus, 1);
    bot->addWidget(cmdRead);
    bot->addWidget(cmdWrit);
    bot->addWidget(cmdDone);
    auto *lay = new QVBoxLayout(this);
    lay->addLayout(top);
    lay->addLayout(mid);
    lay->addLayout(bot);
    lay->addWidget(lblNote);
    HndlBind();
    RmapLoad();
}

// Bank and block.
QLayout *frmRmap::TopMake()
{
    auto *fraBank = CtrlMake<QGroupBox>(this, QStringLiteral("fraBank"), QStringLiteral("Select Register Block"));
    optBank[0] = CtrlMake<QRadioButton>(fraBank, QStringLiteral("optBank"), 0, QStringLiteral("Holding"));
    optBank[1] = CtrlMake<QRadioButton>(fraBank, QStringLiteral("optBank"), 1, QStringLiteral("Input"));
    txtBlok = CtrlMake<QLineEdit>(fraBank, QStringLiteral("txtBlok"));
    txtBlok->setFixedWidth(fontMetrics().horizontalAdvance(QStringLiteral("000000")) + 12);
    spnBlok = new SpinPair(QStringLiteral("spnBlok"), fraBank);
    {
        auto *g = new QGridLayout(fraBank);
        for (int b = 0; b < 2; ++b) {
            optBank[size_t(b)]->installEventFilter(this);
            g->addWidget(optBank[size_t(b)], b, 0);
        }
        g->addWidget(CtrlMake<QLabel>(fraBank, QStringLiteral("lblBlok"), QStringLiteral("Start Address")), 0, 1, 1, 2);
        g->addWidget(txtBlok, 1, 1);
        g->addWidget(spnBlok, 1, 2);
    }
    cmdPrev = BtnMake("cmdPrev", "&Previous");
    cmdNext = BtnMake("cmdNext", "&Next");
    auto *fraSrch = new QVBoxLayout;
    fraSrch->addWidget(CtrlMake<QLabel>(this, QStringLiteral("lblSrch"), QStringLiteral("Search")));
    fraSrch->addWidget(cmdPrev);
    fraSrch->addWidget(cmdNext);

    auto *top = new QHBoxLayout;
    top->addWidget(fraBank);
    top->addLayout(fraSrch);
    top->addStretch();
    return top;
}

// The rows.
void frmRmap::RowsMake()
{
    pnlRows = CtrlMake<QWidget>(this, QStringLiteral("pnlRows"));
    auto *grdRows = new QGridLayout(pnlRows);
    grdRows->setContentsMargins(0, 0, 0, 0);
    grdRows->setVerticalSpacing(2);
    {
        // The headings form a grid of their own above the rows, so their columns line up with the
        // rows only through the minimum widths, which are the row widths plus a small margin.
        auto *h = new QGridLayout;
        const QFontMetrics fm = fontMetrics();
        const int wDscr = fm.horizontalAdvance(QString(36, QLatin1Char('n')));
        const int wPsrA = fm.horizontalAdvance(QStringLiteral("H 00000")) + 8;
        const int wAddr = fm.horizontalAdvance(QStringLiteral("000000")) + 12;
        h->addWidget(CtrlMake<QLabel>(this, QStringLiteral("cptDscr"), QStringLiteral("Description")), 1, 0);
        h->addWidget(CtrlMake<QLabel>(this, QStringLiteral("cptMain"), QStringLiteral("When addressing")), 0, 1, 1, 2);
        h->addWidget(CtrlMake<QLabel>(this, QStringLiteral("cptPsrA"), QStringLiteral("Access")), 1, 2);
        h->addWidget(CtrlMake<QLabel>(this, QStringLiteral("cptFil1"), QStringLiteral("as ")), 0, 3);
        h->addWidget(CtrlMake<QLabel>(this, QStringLiteral("cptInRg"), QStringLiteral("Inpt Reg")), 1, 3);
        h->addWidget(CtrlMake<QLabel>(this, QStringLiteral("cptFil2"), QStringLiteral("with ")), 0, 4);
        h->addWidget(CtrlMake<QLabel>(this, QStringLiteral("cptWenb"), QStringLiteral("Wrt Enb")), 1, 4);
        h->setColumnMinimumWidth(0, wDscr + 8);
        h->setColumnMinimumWidth(1, wPsrA + 4);
        h->setColumnMinimumWidth(2, wAddr + 4);
        grdRows->addLayout(h, 0, 0);
        for (int r = 0; r < RowCount; ++r) {
            auto *p = CtrlMake<QFrame>(pnlRows, CtrlIndx("pnlRmap", r));
            p->setAutoFillBackground(true);
            p->installEventFilter(this);
            pnlRmap[size_t(r)] = p;
            txtDscr[size_t(r)] = CtrlMake<QLineEdit>(p, CtrlIndx("txtDscr", r));
            txtDscr[size_t(r)]->setMaxLength(DscrMax);
            txtDscr[size_t(r)]->setFixedWidth(wDscr);
            lblPsrA[size_t(r)] = CtrlMake<QLabel>(p, CtrlIndx("lblPsrA", r), QString());
            lblPsrA[size_t(r)]->setFixedWidth(wPsrA);
            lblPsrA[size_t(r)]->installEventFilter(this);
            txtPsrA[size_t(r)] = CtrlMake<QLineEdit>(p, CtrlIndx("txtPsrA", r));
            txtPsrA[size_t(r)]->setFixedWidth(wAddr);
            ckbInRg[size_t(r)] = CtrlMake<QCheckBox>(p, CtrlIndx("ckbInRg", r));
            ckbWenb[size_t(r)] = CtrlMake<QCheckBox>(p, CtrlIndx("ckbWenb", r));
            auto *l = new QGridLayout(p);
            l->setContentsMargins(2, 1, 2, 1);
            l->addWidget(txtDscr[size_t(r)], 0, 0);
            l->addWidget(lblPsrA[size_t(r)], 0, 1);
            l->addWidget(txtPsrA[size_t(r)], 0, 2);
            l->addWidget(ckbInRg[size_t(r)], 0, 3, Qt::AlignHCenter);
            l->addWidget(ckbWenb[size_t(r)], 0, 4, Qt::AlignHCenter);
            l->setColumnMinimumWidth(3, fm.horizontalAdvance(QStringLiteral("Inpt Reg")));
            l->setColumnMinimumWidth(4, fm.horizontalAdvance(QStringLiteral("Wrt Enb")));
            h->setColumnMinimumWidth(3, fm.horizontalAdvance(QStringLiteral("Inpt Reg")) + 6);
            h->setColumnMinimumWidth(4, fm.horizontalAdvance(QStringLiteral("Wrt Enb")) + 6);
            grdRows->addWidget(p, r + 1, 0);
            for (QWidget *w : std::initializer_list<QWidget *>{txtDscr[size_t(r)], txtPsrA[size_t(r)],
                                                                ckbInRg[size_t(r)], ckbWenb[size_t(r)]})
                w->installEventFilter(this);
        }
    }
    scbWndw = CtrlMake<QScrollBar>(this, QStringLiteral("scbWndw"));
    scbWndw->setOrientation(Qt::Vertical);
    scbWndw->installEventFilter(this);
}

QGroupBox *frmRmap::MbusMake()
{
    auto *pnlMbus = CtrlMake<QGroupBox>(this, QStringLiteral("pnlMbus"), QStringLiteral("Result"));
    lblMbusStat = CtrlMake<QLabel>(pnlMbus, QStringLiteral("lblMbusStat"), QString());
    lblMbusStat->setWordWrap(true);
    lblMbusStat->setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("Reading indirect address definition block 249 of 249")));
    lblMbusStat->setMinimumHeight(2 * fontMetrics().height() + 4);
    lblMbusTime = CtrlMake<QLabel>(pnlMbus, QStringLiteral("lblMbusTime"), QString());
    {
        auto *g = new QGridLayout(pnlMbus);
        g->addWidget(lblMbusStat, 0, 0);
        g->addWidget(lblMbusTime, 0, 1, Qt::AlignRight | Qt::AlignTop);
        g->setColumnStretch(0, 1);
    }
    return pnlMbus;
}

// Handlers.
void frmRmap::HndlBind()
{
    SiteFieldBind(this, txtBlok, {[this] { Note(txtBlok); }, [this] { txtBlok_Lost(); }, [this] { return QString::number(m_nBlok); }});
    txtBlok->installEventFilter(this);
    // The callbacks keep the row number and ask RowAddr when they run, so they work on the entry
    // the row stands for at that moment, whatever bank, block or scroll position is set.
    for (int r = 0; r < RowCount; ++r) {
        SiteFieldBind(this, txtDscr[size_t(r)], {{}, [this, r] { txtDscr_Lost(r); }, [this, r] { return RmapGet(RowAddr(r)).Desc; }});
        SiteFieldBind(this, txtPsrA[size_t(r)], {{}, [this, r] { txtPsrA_Lost(r); }, [this, r] {
                                           const RmapEntr e = RmapGet(RowAddr(r));
                                           return e.SrcReg != 0 || e.InptFlag ? QString::number(e.SrcReg) : QString();
                                       }});
        connect(ckbInRg[size_t(r)], &QCheckBox::toggled, this, [this, r] { ckbInRg_Click(r); });
        connect(ckbWenb[size_t(r)], &QCheckBox::toggled, this, [this, r] { ckbWenb_Click(r); });
    }
    for (int b = 0; b < 2; ++b)
        connect(optBank[size_t(b)], &QRadioButton::clicked, this, [this, b] {
            if (b != m_nBank)
                SetBank(b);
        });
    connect(spnBlok, &SpinPair::SpinDown, this, [this] {
        if (!FocusValidate(txtBlok, cmdDone))
            BlokStep(-BlokSpan);
    });
    connect(spnBlok, &SpinPair::SpinUp, this, [this] {
        if (!FocusValidate(txtBlok, cmdDone))
            BlokStep(+BlokSpan);
    });
    // By the time this runs the bar has moved, but m_nScrl, and with it RowAddr, still holds the
    // old position, so an edit finished during FocusTest goes to the entry it was typed for. If
    // FocusTest returns true the bar is put back to m_nScrl, muted so that this does not run the
    // handler's work again.
    connect(scbWndw, &QScrollBar::valueChanged, this, [this](int) {
        if (m_bScrlSupp)
            return;
        if (FocusTest(scbWndw)) {
            m_bScrlSupp = true;
            scbWndw->setValue(m_nScrl);
            m_bScrlSupp = false;
            return;
        }
        DsplWndw();
    });
    connect(cmdPrev, &QPushButton::clicked, this, [this] { Srch(false); });
    connect(cmdNext, &QPushButton::clicked, this, [this] { Srch(true); });
    connect(cmdRead, &QPushButton::clicked, this, [this] { Xfer(false); });
    connect(cmdWrit, &QPushButton::clicked, this, [this] { Xfer(true); });
    connect(cmdDone, &QPushButton::clicked, this, [this] {
        if (!FocusTest(cmdDone))
            close();
    });
}

// Load.
void frmRmap::RmapLoad()
{
    FormInit(this);
    StylSlct(txtBlok);
    for (int r = 0; r < RowCount; ++r) {
        StylEdit(txtDscr[size_t(r)], false);
        StylEdit(txtPsrA[size_t(r)], false);
    }
    // Holding entries lie at table addresses 100 to 9999 and input entries at 10000 to 19999.
    // Block numbers count within the bank, from 100 for holding and from 0 for input, and the
    // upper limits are exclusive.
    m_aBank[0] = {QStringLiteral("Holding"), QLatin1Char('H'), 0, 100, 10000, 100, 10000};
    m_aBank[1] = {QStringLiteral("Input"), QLatin1Char('I'), 10000, 0, 10000, 10000, 20000};
    FormPlace(this, 0, 0);
    m_bScrlSupp = true;
    scbWndw->setPageStep(RowCount);
    optBank[0]->setChecked(true);
    m_bScrlSupp = false;
    SetBank(0);
    HiltRow(-1);
}

QPushButton *frmRmap::BtnMake(const char *sName, const char *sText)
{
    auto *p = CtrlMake<QPushButton>(this, QLatin1String(sName), QLatin1String(sText));
    p->installEventFilter(this);
    return p;
}

// For the input bank, block 200, scroll 5 and row 3 this gives 10000 + 200 + 5 + 3 = 10208.
int32_t frmRmap::RowAddr(int r) const
{
    return m_aBank[size_t(m_nBank)].Base + m_nBlok + m_nScrl + r;
}

// The bank has to change first because SetBlok takes its limits from it. The redraw is forced
// since both banks can have the same block number: going from input block 100 to holding, which
// starts at 100, would otherwise leave the input rows on show.
void frmRmap::SetBank(int b)
{
    m_nBank = b;
    optBank[size_t(b)]->setChecked(true);
    SetBlok(m_aBank[size_t(b)].Lwst, true, true);
}

// Moves the block and returns whether the request was in range. Without bClmp a request out of
// range changes nothing. One in range may still be moved down so that a full window of rows fits
// before the end: 9999 is accepted and becomes 10000 - RowCount.
bool frmRmap::SetBlok(int32_t nRqst, bool bClmp, bool bForc)
{
    const RmapBankRec &k = m_aBank[size_t(m_nBank)];
    const bool bIn = nRqst >= k.Lwst && nRqst <= k.Limt - 1;
    if (!bIn && !bClmp)
        return false;
    const int32_t n = std::clamp(nRqst, k.Lwst, k.Limt - RowCount);
    if (n != m_nBlok || bForc) {
        // The bar is muted because m_nBlok still holds the old block; a redraw now would mix the
        // old block with the new scroll position.
        m_bScrlSupp = true;
        // A full block allows 100 - RowCount scroll steps. Near the end of the bank fewer
        // registers are left, and at the last start, Limt - RowCount, the result is 0 and the bar
        // cannot move.
        const int nMax = std::min(k.Limt - n, BlokSpan) - RowCount;
        if (scbWndw->value() > nMax)
            scbWndw->setValue(nMax);
        scbWndw->setMaximum(nMax);
        m_nBlok = n;
        m_bScrlSupp = false;
        DsplWndw();
    }
    txtBlok->setText(QString::number(m_nBlok));
    return bIn;
}

void frmRmap::DsplWndw()
{
    m_nScrl = scbWndw->value();
    for (int r = 0; r < RowCount; ++r)
        DsplRow(r);
}

// The bank letter comes from the address itself: 10208 is above 9999, so it is shown as I 0208. An
// entry that DsplFlag had to correct is stored back, which means that merely showing a row can
// change the table.
void frmRmap::DsplRow(int r)
{
    const int32_t a = RowAddr(r);
    const int b = a > 9999 ? 1 : 0;
    lblPsrA[size_t(r)]->setText(QStringLiteral("%1 %2").arg(m_aBank[size_t(b)].Letr).arg(a - m_aBank[size_t(b)].Base, 4, 10, QLatin1Char('0')));
    RmapEntr e = RmapGet(a);
    txtDscr[size_t(r)]->setText(e.Desc);
    if (DsplFlag(e, r))
        RmapSet(a, e);
    DsplAddr(e, r);
}

// Shows both check boxes and, if the write enable breaks the rule in WenbBad, clears it in e
// first. This changes the caller's copy and not the table, so the caller has to store e
// afterwards; the result tells whether e was corrected.
bool frmRmap::DsplFlag(RmapEntr &e, int r)
{
    m_bFlagSupp = true;
    const bool bBad = WenbBad(e);
    if (bBad) {
        e.WritEnbl = false;
        PjctChng();
    }
    ckbInRg[size_t(r)]->setChecked(e.InptFlag);
    ckbWenb[size_t(r)]->setChecked(e.WritEnbl);
    ckbWenb[size_t(r)]->setEnabled(!e.InptFlag && (e.SrcReg != 0 || FirmVrsn < 0x0205));
    m_bFlagSupp = false;
    return bBad;
}

void frmRmap::DsplAddr(const RmapEntr &e, int r)
{
    txtPsrA[size_t(r)]->setText(e.SrcReg != 0 || e.InptFlag ? QString::number(e.SrcReg) : QString());
}

void frmRmap::HiltRow(int r)
{
    if (r == m_nHilt)
        return;
    if (m_nHilt >= 0)
        CtrlBack(pnlRmap[size_t(m_nHilt)], QApplication::palette().color(QPalette::Button), {QPalette::Window}, false);
    m_nHilt = r;
    if (r >= 0)
        CtrlBack(pnlRmap[size_t(r)], QColor(0xC0, 0xFF, 0xC0), {QPalette::Window}, false);
}

// Sets the help text for a control and tints its row. The row loop ends at the first match. A
// control outside the rows leaves nRow at -1, which removes the tint, and one not listed here also
// empties the note.
void frmRmap::Note(QObject *o)
{
    const QString &sName = m_aBank[size_t(m_nBank)].Name;
    int nRow = -1;
    QString s;
    for (int r = 0; r < RowCount && nRow < 0; ++r) {
        if (o == txtDscr[size_t(r)])
            s = QStringLiteral("Enter the description of this remapped point, up to %1 characters.").arg(DscrMax);
        else if (o == txtPsrA[size_t(r)])
            s = QStringLiteral("Enter the address in the Primary Slave to remap.");
        else if (o == ckbInRg[size_t(r)])
            s = QStringLiteral("Check for Primary Slave Input Register; leave unchecked for Holding Register.");
        else if (o == ckbWenb[size_t(r)])
            s = QStringLiteral("Check to enable this Virtual Slave register for writing; leave unchecked for read-only.");
        else
            continue;
        nRow = r;
    }
    if (nRow < 0) {
        const RmapBankRec &k = m_aBank[size_t(m_nBank)];
        if (o == optBank[0] || o == optBank[1])
            s = QStringLiteral("Select to remap virtual slave %1 Register bank.").arg(o == optBank[0] ? m_aBank[0].Name : m_aBank[1].Name);
        else if (o == txtBlok)
            s = QStringLiteral("The starting address of the %1 Register block selected for edit (up to %2 registers), between %3 and %4.")
                    .arg(sName).arg(BlokSpan).arg(k.Lwst).arg(k.Limt - 1);
        else if (o == cmdPrev)
            s = QStringLiteral("Search backward for the previous defined entry.");
        else if (o == cmdNext)
            s = QStringLiteral("Search forward for the next defined entry.");
        else if (o == scbWndw)
            s = QStringLiteral("Scroll through the currently selected block of registers.");
        else if (o == cmdRead)
            s = QStringLiteral("Read indirect address map from module.");
        else if (o == cmdWrit)
            s = QStringLiteral("Write indirect address map to module.");
        else if (o == cmdDone)
            s = QStringLiteral("Return to Site Configuration.");
    }
    HiltRow(nRow);
    lblNote->setText(s);
}

bool frmRmap::eventFilter(QObject *o, QEvent *e)
{
    switch (e->type()) {
    case QEvent::FocusIn:
        Note(o);
        break;
    case QEvent::MouseButtonPress:
        // A click beside the input controls of a row takes focus to its description, and the
        // FocusIn that follows moves the tint. In the row already tinted the click passes through,
        // so focus does not jump.
        for (int r = 0; r < RowCount; ++r)
            if ((o == pnlRmap[size_t(r)] || o == lblPsrA[size_t(r)]) && m_nHilt != r) {
                txtDscr[size_t(r)]->setFocus(Qt::MouseFocusReason);
                return true;
            }
        break;
    case QEvent::KeyPress:
        if (o == txtBlok) {
            const auto *k = static_cast<QKeyEvent *>(e);
            if ((k->key() == Qt::Key_Up || k->key() == Qt::Key_Down)
                && !(k->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
                // With Shift a step is 1000 registers, otherwise 100. It starts from m_nBlok and
                // SetBlok rewrites the box, so a number typed but not yet taken over is dropped.
                const int d = (k->modifiers() & Qt::ShiftModifier) ? 10 * BlokSpan : BlokSpan;
                BlokStep(k->key() == Qt::Key_Up ? d : -d);
                return true;
            }
            if (k->key() == Qt::Key_Escape)
                return true;
        }
        break;
    default:
        break;
    }
    return SiteChld::eventFilter(o, e);
}

void frmRmap::BlokStep(int d)
{
    SetBlok(m_nBlok + d, true, false);
}

// SetBlok runs only if the text could be read as a number, and without clamping, so both kinds of
// bad entry end in the same message.
void frmRmap::txtBlok_Lost()
{
    const RmapBankRec &k = m_aBank[size_t(m_nBank)];
    int32_t n = 0;
    if (!EntrInt32(txtBlok->text(), n, INT16_MIN, INT16_MAX) || !SetBlok(n, false, false)) {
        MsgBox(QStringLiteral("Value must lie between %1 and %2.").arg(k.Lwst).arg(k.Limt - 1), vbOKOnly);
        FocusBack(txtBlok);
    }
}

void frmRmap::txtDscr_Lost(int r)
{
    QLineEdit *p = txtDscr[size_t(r)];
    const QString s = p->text().trimmed();
    if (s.size() > DscrMax) {
        MsgBox(QStringLiteral("Length must lie between 0 and %1.").arg(DscrMax), vbOKOnly);
        FocusBack(p);
        return;
    }
    const int32_t a = RowAddr(r);
    RmapEntr e = RmapGet(a);
    if (s != e.Desc) {
        e.Desc = s;
        RmapSet(a, e);
        PjctChng();
    }
    p->setText(e.Desc);
}

void frmRmap::txtPsrA_Lost(int r)
{
    QLineEdit *p = txtPsrA[size_t(r)];
    int32_t n = 0;
    // An empty box is accepted and means source 0, because n keeps its starting value.
    if (!p->text().trimmed().isEmpty() && (!EntrInt32(p->text(), n) || n < 0 || n > 65535)) {
        MsgBox(QStringLiteral("Address must lie between 0 and 65535."), vbOKOnly);
        FocusBack(p);
        return;
    }
    const int32_t a = RowAddr(r);
    RmapEntr e = RmapGet(a);
    if (n != e.SrcReg) {
        e.SrcReg = n;
        // The new source can make the write enable invalid, so DsplFlag has to run before the
        // entry is stored. Emptying the address of a writable entry under firmware 2.05 clears
        // WritEnbl too, and RmapSet then stores both changes.
        DsplFlag(e, r);
        RmapSet(a, e);
        PjctChng();
    }
    DsplAddr(e, r);
}

// DsplFlag sets this box as well, and m_bFlagSupp keeps that from being handled here as a click.
// Ticking the box also takes away the write enable through DsplFlag.
void frmRmap::ckbInRg_Click(int r)
{
    if (m_bFlagSupp)
        return;
    const int32_t a = RowAddr(r);
    RmapEntr e = RmapGet(a);
    const bool b = ckbInRg[size_t(r)]->isChecked();
    if (b == e.InptFlag)
        return;
    e.InptFlag = b;
    DsplFlag(e, r);
    // With source 0 the flag decides whether the address box is blank or shows 0.
    if (e.SrcReg == 0)
        DsplAddr(e, r);
    RmapSet(a, e);
    PjctChng();
}

void frmRmap::ckbWenb_Click(int r)
{
    if (m_bFlagSupp)
        return;
    const int32_t a = RowAddr(r);
    RmapEntr e = RmapGet(a);
    const bool b = ckbWenb[size_t(r)]->isChecked();
    if (b == e.WritEnbl)
        return;
    e.WritEnbl = b;
    DsplFlag(e, r);
    RmapSet(a, e);
    PjctChng();
}

// Looks for a defined entry outside the rows on show, forward from the last row or backward from
// the first. It stays in the current bank and stops at its end without wrapping around; if nothing
// is found the window does not move.
void frmRmap::Srch(bool bNext)
{
    QPushButton *pBtn = bNext ? cmdNext : cmdPrev;
    if (FocusTest(pBtn))
        return;
    const RmapBankRec &k = m_aBank[size_t(m_nBank)];
    int32_t a = RowAddr(bNext ? RowCount - 1 : 0);
    bool bFund = false;
    if (bNext) {
        while (!bFund && a < k.End - 1)
            bFund = RmapDefd(RmapGet(++a));
    } else {
        while (!bFund && a > k.Frst)
            bFund = RmapDefd(RmapGet(--a));
    }
    if (!bFund) {
        lblNote->setText(QStringLiteral("No more mapped %1 Registers %2 this point.")
                             .arg(k.Name, bNext ? QStringLiteral("after") : QStringLiteral("before")));
        return;
    }
    m_bScrlSupp = true;
    scbWndw->setValue(0);
    m_bScrlSupp = false;
    // A hit going forward becomes the top row and one going backward the bottom row. Forward to
    // 10208 in the input bank, the block starts at 208. Near an end of the bank the clamp can move
    // the window, and the hit is then on another row.
    SetBlok(a - k.Base - (bNext ? 0 : RowCount - 1), true, false);
    // SetBlok does not redraw when the block number stays the same, yet the scroll position was
    // just reset, so the rows are drawn here in any case.
    DsplWndw();
    Note(pBtn);
}

void frmRmap::Xfer(bool bWrit)
{
    CmndGard cmnd(this);
    QPushButton *pBtn = bWrit ? cmdWrit : cmdRead;
    if (FocusTest(pBtn) || MbusBusy(this))
        return;
    if (!CommCnctNeed(this, bWrit ? CnctLvlWrit : CnctLvlPoll, MdlTCurr.MdlTIndx))
        return;
    // Nothing of the table is edited while it moves.
    const QList<QWidget *> aLock{pnlRows, cmdPrev, cmdNext, cmdRead, cmdWrit, cmdDone};
    for (QWidget *p : aLock)
        p->setEnabled(false);
    // The window may be destroyed while RmapXfer runs. The pointer then turns null, and the method
    // returns without touching its members.
    QPointer<frmRmap> pSelf(this);
    RmapXfer(this, ocxMbus(), bWrit);
    if (!pSelf)
        return;
    // Enabling pnlRows does not enable a write box that DsplFlag disabled on its own, since Qt
    // keeps that state for the child.
    for (QWidget *p : aLock)
        p->setEnabled(true);
    // A read can replace entries behind the rows on show, so they are drawn again.
    if (!bWrit)
        DsplWndw();
}
