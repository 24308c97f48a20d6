/*
 * Shows which bits are set in the configuration-changed words held in SiteImage and names the bit
 * under the selected cell. The constructor builds both grids and the table of names. MchgBaseShow
 * or MchgStrmShow then fills a grid through GridHead and GridRow and ends in MchgBitNote, which
 * turns a cell position into a row kind and a bit number. m_nStrm is the stream on show; arrow
 * keys, spin buttons and typed numbers change it through SetStrm. While a grid is being filled
 * m_bFill is set, so selection signals raised then have no effect.
 */
#include "site/frmMchg.h"

#include "forms/CtrlKit.h"
#include "forms/EntryUtil.h"
#include "forms/FormUtil.h"
#include "model/LinkState.h"
#include "model/MdlType.h"
#include "platform/MsgBox.h"
#include "site/SiteEntr.h"
#include "site/SpinPair.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <QApplication>
#include <algorithm>

// Builds the names in layers: the whole table starts as reserved, then the bits with a meaning are
// overwritten, so a bit without a name of its own keeps the reserved text. The first index is the
// row kind and the second the bit number, the same pair MchgBitNote looks up.
CnfgChngTabl CnfgChngBits(bool bPrvr)
{
    CnfgChngTabl t;
    const QString sRsvd = QStringLiteral("[reserved]");
    for (auto &r : t)
        r.fill(sRsvd);
    const bool b206 = FirmVrsn >= 0x0206;
    const bool bPlc = FirmVrsn >= 0x0205 && MdlTCurr.PlcI;
    if (bPrvr) {
        const char *const a[] = {"Process input alarm", "Prover classification", "Prover options", "Prover run counts",
                                 "Prover input format codes", "Prover size characteristics",
                                 "Prover reference conditions", "Prover parameter value", "Prover variation limits",
                                 "Prover process input scaling"};
        for (int b = 0; b < 10; ++b)
            t[0][size_t(b)] = QLatin1String(a[b]);
        if (bPlc)
            t[0][15] = QStringLiteral("PLC addresses, prover");
    } else {
        // Without a prover row, kind 0 gets empty names. It keeps its slot, so the numbers of the
        // other kinds do not shift.
        t[0].fill(QString());
    }
    t[1][0] = QStringLiteral("Site options");
    t[1][1] = QStringLiteral("Site parameter value");
    t[1][8] = QStringLiteral("Arbitrary event-logged value");
    if (bPlc)
        t[1][15] = QStringLiteral("PLC addresses, site");
    const char *const m[] = {"Process input calibration / alarm", "Meter classification", "Reference conditions",
                             "Meter options", "Input scaling", "Analysis component selection map",
                             "Pulse input rollover", "Units", "Accumulator rollovers", "Meter parameter value"};
    for (int b = 0; b < 10; ++b)
        t[2][size_t(b)] = QLatin1String(m[b]);
    if (b206)
        t[2][10] = QStringLiteral("Analysis precision, stream assignment");
    t[2][11] = QStringLiteral("Densitometer");
    if (bPlc)
        t[2][15] = QStringLiteral("PLC addresses, meter");
    t[3][0] = QStringLiteral("Stream options");
    t[3][1] = QStringLiteral("Stream parameter value");
    t[3][2] = QStringLiteral("Meter factor curve");
    t[3][3] = b206 ? QStringLiteral("Analysis mole fraction, Ushort") : QStringLiteral("Analysis mole fraction");
    if (b206)
        t[3][4] = QStringLiteral("Analysis mole fraction, Float");
    return t;
}

namespace {

constexpr int RowHigh = 16;  // 240 twips

// Makes an empty grid of 17 columns: column 0 for the row name and columns 1 to 16 for bits 0 to
// 15. Both scroll bars are off, so the caller has to size the grid to its full content or cells
// would be out of sight.
QTableWidget *Grid(QWidget *pOwnr, const char *sName)
{
    auto *g = CtrlMake<QTableWidget>(pOwnr, QLatin1String(sName));
    g->setColumnCount(17);
    g->horizontalHeader()->hide();
    g->verticalHeader()->hide();
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    g->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    g->verticalHeader()->setMinimumSectionSize(RowHigh);
    g->verticalHeader()->setDefaultSectionSize(RowHigh);
    const QFontMetrics fm(g->font());
    g->setColumnWidth(0, std::max(62, fm.horizontalAdvance(QStringLiteral("Meter 16")) + 10));
    for (int c = 1; c <= 16; ++c)
        g->setColumnWidth(c, std::max(24, fm.horizontalAdvance(QStringLiteral("15")) + 8));
    return g;
}

QTableWidgetItem *Cell(const QString &s, bool bSlct)
{
    auto *p = new QTableWidgetItem(s);
    p->setTextAlignment(Qt::AlignCenter);
    p->setFlags(bSlct ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::ItemIsEnabled);
    if (!bSlct)
        p->setBackground(QApplication::palette().color(QPalette::Button));
    return p;
}

int GridWdth(const QTableWidget *g)
{
    int w = 2 * g->frameWidth();
    for (int c = 0; c < g->columnCount(); ++c)
        w += g->columnWidth(c);
    return w;
}

} // namespace

frmMchg::frmMchg(QWidget *pParent) : QDialog(pParent)
{
    setObjectName(QStringLiteral("frmMchg"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setModal(true);

    grdBase = Grid(this, "grdBase");
    grdStrm = Grid(this, "grdStrm");
    optBase = CtrlMake<QRadioButton>(this, QStringLiteral("optBase"), QStringLiteral("&Base"));
    optStrm = CtrlMake<QRadioButton>(this, QStringLiteral("optStrm"), QStringLiteral("&Stream"));
    txtStrm = CtrlMake<QLineEdit>(this, QStringLiteral("txtStrm"));
    txtStrm->setFixedWidth(fontMetrics().horizontalAdvance(QStringLiteral("000")) + 12);
    spnStrm = new SpinPair(QStringLiteral("spnStrm"), this);
    cmdClos = CtrlMake<QPushButton>(this, QStringLiteral("cmdClos"), QStringLiteral("&Close"));
    cmdClos->setAutoDefault(false);
    lblNote = CtrlMake<QLabel>(this, QStringLiteral("lblNote"));
    lblNote->setWordWrap(true);
    lblNote->setMinimumHeight(2 * fontMetrics().height() + 4);

    auto *pnlOpt = new QHBoxLayout;
    pnlOpt->addWidget(optBase);
    pnlOpt->addWidget(optStrm);
    pnlOpt->addWidget(txtStrm);
    pnlOpt->addWidget(spnStrm);
    pnlOpt->addStretch();
    pnlOpt->addWidget(cmdClos);
    auto *lay = new QVBoxLayout(this);
    lay->addWidget(grdBase);
    lay->addWidget(grdStrm);
    lay->addLayout(pnlOpt);
    lay->addWidget(lblNote);

    // Load.
    FormInit(this);
    StylSlct(txtStrm);
    m_bPrvr = SiteImage.FirmCode >= 0x0207;
    m_aBits = CnfgChngBits(m_bPrvr);
    const int nMtrs = std::clamp<int>(MdlTCurr.Mtrs, 1, 16);
    const int p = m_bPrvr ? 1 : 0;
    const int nFram = 2 * grdBase->frameWidth();
    // The rows are the heading, the prover if shown, the site and the meters. With a prover and 4
    // meters that is 1 + 2 + 4 = 7 rows, or 112 pixels plus the frame.
    grdBase->setFixedSize(GridWdth(grdBase), (p + 2 + nMtrs) * RowHigh + nFram);
    grdStrm->setFixedSize(GridWdth(grdStrm), (1 + nMtrs) * RowHigh + nFram);
    m_nStrm = 1;
    txtStrm->setText(QStringLiteral("1"));
    txtStrm->setVisible(MdlTCurr.Mult);
    spnStrm->setVisible(MdlTCurr.Mult);

    // A clicked signal comes from the user and not from setChecked, which is why the constructor
    // sets up the base view by hand at its end.
    connect(optBase, &QRadioButton::clicked, this, [this] {
        grdStrm->hide();
        grdBase->show();
        txtStrm->setEnabled(false);
        spnStrm->setEnabled(false);
        MchgBaseShow();
    });
    connect(optStrm, &QRadioButton::clicked, this, [this] {
        grdBase->hide();
        grdStrm->show();
        txtStrm->setEnabled(true);
        spnStrm->setEnabled(true);
        MchgStrmShow();
    });
    for (QTableWidget *g : {grdBase, grdStrm})
        connect(g, &QTableWidget::currentCellChanged, this, [this, g] { MchgBitNote(g); });
    SiteFieldBind(this, txtStrm, {{}, [this] { txtStrm_Lost(); }, [this] { return QString::number(m_nStrm); }});
    txtStrm->installEventFilter(this);
    connect(spnStrm, &SpinPair::SpinDown, this, [this] {
        if (!FocusValidate(txtStrm, cmdClos))
            StrmStep(-1);
    });
    connect(spnStrm, &SpinPair::SpinUp, this, [this] {
        if (!FocusValidate(txtStrm, cmdClos))
            StrmStep(+1);
    });
    connect(cmdClos, &QPushButton::clicked, this, &QDialog::reject);

    grdStrm->hide();
    grdBase->show();
    optBase->setChecked(true);
    txtStrm->setEnabled(false);
    spnStrm->setEnabled(false);
    MchgBaseShow();
    FormPlace(this, 0, 0);
}

bool frmMchg::eventFilter(QObject *o, QEvent *e)
{
    if (o == txtStrm && e->type() == QEvent::KeyPress) {
        const auto *k = static_cast<QKeyEvent *>(e);
        if (k->key() == Qt::Key_Escape) {
            reject();
            return true;
        }
        // Up and Down step from m_nStrm, not from a number typed but not yet taken over. With Ctrl
        // or Alt held the key goes on to the dialog.
        if ((k->key() == Qt::Key_Up || k->key() == Qt::Key_Down)
            && !(k->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
            StrmStep(k->key() == Qt::Key_Up ? 1 : -1);
            return true;
        }
    }
    return QDialog::eventFilter(o, e);
}

void frmMchg::GridHead(QTableWidget *g, const QString &sText, int n)
{
    setWindowTitle(QStringLiteral("Measurement Configuration Changed (%1)").arg(sText));
    g->clear();
    g->setRowCount(n + 1);
    g->setItem(0, 0, Cell(QStringLiteral("Bits"), false));
    for (int b = 0; b < 16; ++b)
        g->setItem(0, 1 + b, Cell(QString::number(b), false));
}

// The word is read as unsigned, lowest bit first. A word of 5 puts an X in the columns of bits 0
// and 2, while -32768 is 0x8000 and marks bit 15 alone.
void frmMchg::GridRow(QTableWidget *g, int r, const QString &sName, int16_t nWord)
{
    g->setItem(r, 0, Cell(sName, false));
    for (int b = 0; b < 16; ++b)
        g->setItem(r, 1 + b, Cell((uint16_t(nWord) >> b) & 1 ? QStringLiteral("X") : QString(), true));
}

// ChngFlag holds the prover at 0, the site at 1 and meter m at 1 + m. The grid has its heading in
// row 0, so with a prover row a word sits one row below its index, and without one the two numbers
// are equal.
void frmMchg::MchgBaseShow()
{
    const int p = m_bPrvr ? 1 : 0;
    const int nMtrs = std::clamp<int>(MdlTCurr.Mtrs, 1, 16);
    m_bFill = true;
    GridHead(grdBase, QStringLiteral("site") + (m_bPrvr ? QStringLiteral(", prover,") : QString())
                          + QStringLiteral(" & meter base"),
             p + 1 + nMtrs);
    if (m_bPrvr)
        GridRow(grdBase, 1, QStringLiteral("Prover"), SiteImage.ChngFlag[0]);
    GridRow(grdBase, p + 1, QStringLiteral("Site"), SiteImage.ChngFlag[1]);
    for (int m = 1; m <= nMtrs; ++m)
        GridRow(grdBase, p + 1 + m, QStringLiteral("Meter %1").arg(m), SiteImage.ChngFlag[1 + m]);
    m_bFill = false;
    // Selects bit 0 of the site row. Cell changes were ignored during the fill, and no signal is
    // raised if the current cell stays the same, so the note is set directly and does not rely on
    // the signal.
    grdBase->setCurrentCell(p + 1, 1);
    MchgBitNote(grdBase);
}

void frmMchg::MchgStrmShow()
{
    const int nMtrs = std::clamp<int>(MdlTCurr.Mtrs, 1, 16);
    m_bFill = true;
    GridHead(grdStrm, MdlTCurr.Mult ? QStringLiteral("stream %1").arg(m_nStrm) : QStringLiteral("stream"), nMtrs);
    for (int m = 1; m <= nMtrs; ++m)
        GridRow(grdStrm, m, QStringLiteral("Meter %1").arg(m), SiteImage.StrmChng[m_nStrm - 1][m - 1]);
    m_bFill = false;
    grdStrm->setCurrentCell(1, 1);
    MchgBitNote(grdStrm);
}

void frmMchg::MchgBitNote(QTableWidget *g)
{
    if (m_bFill)
        return;
    const int r = g->currentRow(), c = g->currentColumn();
    if (r < 1 || c < 1) {
        lblNote->setText(QString());
        return;
    }
    int nKind = 3;
    if (g == grdBase) {
        // k counts rows from the site row. With a prover row, row 1 gives -1 (prover), row 2 gives
        // 0 (site) and row 5 gives 3 (a meter). Without one, row 1 is already the site.
        const int k = r - (m_bPrvr ? 1 : 0) - 1;
        nKind = k < 0 ? 0 : k == 0 ? 1 : 2;
    }
    lblNote->setText(m_aBits[size_t(nKind)][size_t(c - 1)]);
}

// The clamp keeps the first index into StrmChng between 0 and 3 whatever the caller passes. This
// refills the stream grid but does not switch the view to it; the radio buttons do that.
void frmMchg::SetStrm(int16_t nValu)
{
    m_nStrm = std::clamp<int16_t>(nValu, 1, 4);
    txtStrm->setText(QString::number(m_nStrm));
    MchgStrmShow();
}

// Steps between 1 and the stream count, with a count below 1 taken as 1. At either end nothing
// changes, so the grid is not refilled and the selected cell stays.
void frmMchg::StrmStep(int d)
{
    const int n = std::clamp<int>(m_nStrm + d, 1, std::max<int>(1, MdlTCurr.Strs));
    if (n != m_nStrm)
        SetStrm(int16_t(n));
}

// Text that is no number and a number out of range give the same message and leave m_nStrm
// unchanged. A valid number equal to the present one skips the refill, but the text is still
// rewritten in plain form.
void frmMchg::txtStrm_Lost()
{
    int32_t n = 0;
    const int nStrs = std::max<int>(1, MdlTCurr.Strs);
    if (!EntrInt32(txtStrm->text(), n, INT16_MIN, INT16_MAX) || n < 1 || n > nStrs) {
        MsgBox(QStringLiteral("Value must lie between 1 and %1.").arg(nStrs), vbOKOnly);
        FocusBack(txtStrm);
        return;
    }
    if (n != m_nStrm)
        SetStrm(int16_t(n));
    else
        txtStrm->setText(QString::number(m_nStrm));
}
