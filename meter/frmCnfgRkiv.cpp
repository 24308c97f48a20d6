/*
 * Lets the user lay out the records of two archive files of one meter by placing dictionary items
 * in a grid. FormLoad copies both layouts from MetrCnfg into m_work; edits change that copy until
 * OK converts it back and stores what changed, while Cancel leaves MetrCnfg alone. A layout change
 * goes through a helper that yields the new layout, then RkCfGrid redraws it and ButnRule enables
 * the buttons that suit the new state. Selected rows count from 1, with -1 for none, while the
 * table widgets count from 0.
 */
#include "meter/frmCnfgRkiv.h"
#include "project/PjctOper.h"

#include "dict/DictMetr.h"
#include "dict/DictText.h"
#include "editors/frmBmap.h"
#include "editors/frmEnum.h"
#include "forms/CtrlFit.h"
#include "forms/CtrlKit.h"
#include "forms/EntryUtil.h"
#include "forms/FormName.h"
#include "forms/FormUtil.h"
#include "meter/frmRkivAddr.h"
#include "meter/MdlgUtil.h"
#include "model/ApplGlob.h"
#include "model/MdlType.h"
#include "model/PjctData.h"
#include "model/RkivTabl.h"
#include "model/UnitUtil.h"
#include "platform/MsgBox.h"
#include "regmap/RegBlk.h"

#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVariant>
#include <QVBoxLayout>

namespace {
constexpr uint32_t BtnTextColr = 0x80000012;
const QColor Yelw(255, 255, 0);
// The hex value has blue in its high byte, so 0x004080 reads as red 0x80, green 0x40, blue 0.
const QColor FixdColr(0x80, 0x40, 0x00); // &H4080

// Rows at the head of the record that the user cannot move or replace. The offsets are ready-made
// text: "+" marks a value that takes two registers, so "0+" covers 0 and 1 and the next row starts
// at 2. RkCfGrid shows the first RkTpFixdItms of them, so their order matters.
struct FixdRow { const char *ofs; const char *desc; };
const FixdRow FixdRows[7] = {
    {"0+", "Closing timestamp"}, {"2  ", "Flowing period, fraction e-4"}, {"3  ", "Cumulative meter alarms"},
    {"4  ", "Cumulative meter status"}, {"5  ", "Event Number of last-written event"},
    {"6+", "Flowing period, seconds"}, {"8+", "Opening timestamp"},
};

// Indexed by bit number. The empty texts at bits 3 and 12 to 15 are the same bits that the edit
// mask in cmdRkOp_Click leaves out, so the two must change together.
const char *const OptsLabl[16] = {"Period-select, hourly", "Archive upon period end", "Archive upon event", "",
                                  "Reset accumulator 1 upon period-end", "Reset accumulator 2 upon period-end",
                                  "Reset accumulator 3 upon period-end", "Reset accumulator 4 upon period-end",
                                  "Reset accumulator 1 upon event", "Reset accumulator 2 upon event",
                                  "Reset accumulator 3 upon event", "Reset accumulator 4 upon event",
                                  "", "", "", ""};

// Makes a read-only table whose rows are picked by click handlers and painted by GridRowSlct,
// which is why Qt's own selection is off. lWdth needs an entry for every heading.
QTableWidget *Grid(QWidget *parent, const QString &sName, const QStringList &lHead, const QList<int> &lWdth)
{
    auto *g = CtrlMake<QTableWidget>(parent, sName);
    g->setColumnCount(int(lHead.size()));
    g->setHorizontalHeaderLabels(lHead);
    g->verticalHeader()->hide();
    g->setSelectionMode(QAbstractItemView::NoSelection);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Each text on one line; a column grows to its widest text (GridFit), and the grid scrolls.
    g->setWordWrap(false);
    const QFontMetrics fm(g->font());
    QVariantList lLeast;
    for (int c = 0; c < lHead.size(); ++c) {
        // The least width is the larger of the given width divided by 15 and the heading with two
        // spare digits plus 8 pixels. A width of 4800 gives 320 pixels, and 360 gives 24, where
        // the heading may well win.
        lLeast << std::max(lWdth[c] / 15, fm.horizontalAdvance(lHead[c] + QStringLiteral("00")) + 8);
        g->setColumnWidth(c, lLeast.last().toInt());
        if (auto *h = g->horizontalHeaderItem(c))
            h->setTextAlignment(c + 1 < lHead.size() ? Qt::AlignRight | Qt::AlignVCenter : Qt::AlignLeft | Qt::AlignVCenter);
    }
    // Kept on the widget so that GridFit can find the least widths again after each refill.
    g->setProperty("ColmLeast", lLeast);
    return g;
}

// The row must already exist, so callers set the row count first. The table takes ownership of the
// new item and deletes the one it replaces.
void Cell(QTableWidget *g, int r, int c, const QString &s, bool bRight, const QColor *pColr = nullptr)
{
    auto *it = new QTableWidgetItem(s);
    it->setTextAlignment(bRight ? Qt::AlignRight | Qt::AlignVCenter : Qt::AlignLeft | Qt::AlignVCenter);
    if (pColr)
        it->setForeground(*pColr);
    g->setItem(r, c, it);
}

// Every column as wide as its widest text, never narrower than Grid made it.
void GridFit(QTableWidget *g)
{
    const QVariantList lLeast = g->property("ColmLeast").toList();
    for (int c = 0; c < g->columnCount(); ++c)
        GridColmFit(g, c, lLeast.value(c).toInt());
}

// The range test comes first because it guards the table index. Number 0 stands for an empty place
// and so counts as a single register.
bool TwoReg(int16_t d) { return d > 0 && d <= DictCnt && (DictList[size_t(d)].FlagA & DictFlagATwoReg); }
} // namespace

frmCnfgRkiv::frmCnfgRkiv(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmCnfgRkiv"));
    setWindowTitle(QStringLiteral("Archive Configuration"));
    // Kept within 1 to MetrMax, because every later access uses MetrCnfg[m_nMetr - 1].
    m_nMetr = int16_t(std::clamp<int>(CurrMetr, 1, MetrMax));
    auto *lay = new QHBoxLayout(this);
    lay->addWidget(PnlRkCfMake(), 1);
    lay->addLayout(DictMake(), 1);
    // Both halves of the form must exist before the signals are bound, since TabShow ends in
    // ButnRule, which touches buttons from either half. Adding the first tab also changes the
    // current tab, and at that time nothing is connected yet.
    BindMake();
    FormLoad();
}

// The archive files' items, a tab each.
QGroupBox *frmCnfgRkiv::PnlRkCfMake()
{
    auto *pnlRkCf = CtrlMake<QGroupBox>(this, QStringLiteral("pnlRkCf"), QStringLiteral("Configuration, Meter ") + QString::number(m_nMetr));
    auto *vc = new QVBoxLayout(pnlRkCf);
    tabRkFi = CtrlMake<QTabWidget>(pnlRkCf, QStringLiteral("tabRkFi"));
    for (int f = 0; f < 2; ++f) {
        pnlRkFi[f] = CtrlMake<QWidget>(nullptr, QStringLiteral("pnlRkFi"), f);
        auto *v = new QVBoxLayout(pnlRkFi[f]);
        auto *h = new QHBoxLayout;
        h->addWidget(CtrlMake<QLabel>(pnlRkFi[f], QString(), QStringLiteral("Record Size")));
        cboRkTp[f] = CtrlMake<QComboBox>(pnlRkFi[f], "cboRkTp", f);
        cboRkTp[f]->addItems({QStringLiteral("10"), QStringLiteral("20"), QStringLiteral("30"), QStringLiteral("40")});
        h->addWidget(cboRkTp[f]);
        h->addWidget(CtrlMake<QLabel>(pnlRkFi[f], QString(), QStringLiteral("Extended File Size")));
        txtXsiz[f] = CtrlMake<QLineEdit>(pnlRkFi[f], "txtXsiz", f);
        txtXsiz[f]->setFixedWidth(fontMetrics().horizontalAdvance(QStringLiteral("000000")) + 12);
        h->addWidget(txtXsiz[f]);
        h->addStretch(1);
        v->addLayout(h);
        auto *hb = new QHBoxLayout;
        cmdRkOp[f] = MdlgButn(pnlRkFi[f], this, CtrlIndx(QStringLiteral("cmdRkOp"), f), QStringLiteral("Op&tions"));
        cmdAcmK[f] = MdlgButn(pnlRkFi[f], this, CtrlIndx(QStringLiteral("cmdAcmK"), f), QStringLiteral("A&ccumulator Select"));
        cmdAddr[f] = MdlgButn(pnlRkFi[f], this, CtrlIndx(QStringLiteral("cmdAddr"), f), QStringLiteral("  Modbus &Addresses"));
        for (QPushButton *b : {cmdRkOp[f], cmdAcmK[f], cmdAddr[f]})
            hb->addWidget(b);
        hb->addStretch(1);
        v->addLayout(hb);
        grdRkCf[f] = Grid(pnlRkFi[f], CtrlIndx(QStringLiteral("grdRkCf"), f),
                          {QStringLiteral("Ofs"), QStringLiteral("Reg"), QStringLiteral("Description")}, {360, 510, 4800});
        grdRkCf[f]->setMinimumSize(400, 320);
        v->addWidget(grdRkCf[f]);
        tabRkFi->addTab(pnlRkFi[f], RkivPerdName(int16_t(f)));
        connect(cboRkTp[f], &QComboBox::activated, this, [this, f](int n) { RkTpClck(f, n); });
        connect(cmdRkOp[f], &QPushButton::clicked, this, [this, f] { cmdRkOp_Click(f); });
        connect(cmdAcmK[f], &QPushButton::clicked, this, [this, f] { cmdAcmK_Click(f); });
        connect(cmdAddr[f], &QPushButton::clicked, this, [this, f] { cmdAddr_Click(f); });
        // The table reports rows from 0; the handlers expect them from 1.
        connect(grdRkCf[f], &QTableWidget::cellClicked, this, [this, f](int r, int) { LayoClck(f, r + 1); });
        QLineEdit *e = txtXsiz[f];
        FieldHooks hk;
        // Accepts the extended file size when the field is left. The upper limit depends on the
        // archive and the firmware, and a value outside it leaves the stored size in m_work
        // unchanged.
        hk.LostFocus = [this, f, e] {
            const int16_t nMax = RkivXsizMax(int16_t(f), FirmVrsn);
            int32_t n = 0;
            if (!EntrInt32(e->text(), n, 0, nMax)) {
                // Leaving the field may have been a switch to the other tab, so its own tab is
                // brought back before the message and the return of the focus.
                TabShow(f);
                BusyMsgBox(QStringLiteral("Value must lie between 0 and ") + QString::number(nMax) + QLatin1Char('.'),
                           vbOKOnly);
                FocusBack(e);
                return;
            }
            m_work[f].Xsiz = int16_t(n);
            // Writes the number back in plain form, so that an entry such as "007" shows as 7.
            e->setText(QString::number(n));
        };
        hk.Stored = [this, f] { return QString::number(m_work[f].Xsiz); };
        FieldBind(e, hk);
    }
    vc->addWidget(tabRkFi);
    auto *hm = new QHBoxLayout;
    cmdMvUp = MdlgButn(pnlRkCf, this, QStringLiteral("cmdMvUp"), QStringLiteral("Move &Up"));
    cmdMvDn = MdlgButn(pnlRkCf, this, QStringLiteral("cmdMvDn"), QStringLiteral("Move &Down"));
    cmdRmvI = MdlgButn(pnlRkCf, this, QStringLiteral("cmdRmvI"), QStringLiteral("&Remove Item ==>"));
    for (QPushButton *b : {cmdMvUp, cmdMvDn, cmdRmvI}) {
        // Nothing is selected yet; ButnRule takes over from here.
        b->setEnabled(false);
        hm->addWidget(b);
    }
    vc->addLayout(hm);
    return pnlRkCf;
}

// The dictionary to pick items from, and OK and Cancel.
QLayout *frmCnfgRkiv::DictMake()
{
    auto *vr = new QVBoxLayout;
    auto *pnlDict = CtrlMake<QGroupBox>(this, QStringLiteral("pnlDict"), QStringLiteral("Dictionary"));
    auto *vd = new QVBoxLayout(pnlDict);
    auto *fraDcSc = CtrlMake<QGroupBox>(pnlDict, QString(), QStringLiteral("Select Dictionary Section"));
    auto *hs = new QHBoxLayout(fraDcSc);
    cboDcSc = CtrlMake<QComboBox>(fraDcSc, QStringLiteral("cboDcSc"));
    cboDcSc->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    hs->addWidget(cboDcSc);
    vd->addWidget(fraDcSc);
    grdDict = Grid(pnlDict, QStringLiteral("grdDict"), {QStringLiteral("Reg"), QStringLiteral("Description")}, {510, 4800});
    grdDict->setMinimumSize(400, 320);
    vd->addWidget(grdDict);
    cmdInsI = MdlgButn(pnlDict, this, QStringLiteral("cmdInsI"), QStringLiteral("<== &Insert Item"));
    cmdInsI->setEnabled(false);
    vd->addWidget(cmdInsI, 0, Qt::AlignLeft);
    vr->addWidget(pnlDict, 1);
    auto *hk = new QHBoxLayout;
    hk->addStretch(1);
    cmdOkOk = MdlgButn(this, this, QStringLiteral("cmdOkOk"), QStringLiteral("&OK"));
    cmdCncl = MdlgButn(this, this, QStringLiteral("cmdCncl"), QStringLiteral("&Cancel"));
    hk->addWidget(cmdOkOk);
    hk->addWidget(cmdCncl);
    vr->addLayout(hk);
    return vr;
}

// The combo boxes use activated, which fires on a user's choice but not on setCurrentIndex. Code
// that sets a combo box must therefore call the handler itself. The tab widget differs:
// currentChanged also fires when code changes the tab.
void frmCnfgRkiv::BindMake()
{
    connect(cboDcSc, &QComboBox::activated, this, [this](int n) { DictFill(n); });
    connect(grdDict, &QTableWidget::cellClicked, this, [this](int r, int) { DictClck(r + 1); });
    connect(cmdInsI, &QPushButton::clicked, this, [this] { cmdInsI_Click(); });
    connect(cmdRmvI, &QPushButton::clicked, this, [this] { cmdRmvI_Click(); });
    connect(cmdMvUp, &QPushButton::clicked, this, [this] { Move(true); });
    connect(cmdMvDn, &QPushButton::clicked, this, [this] { Move(false); });
    connect(cmdOkOk, &QPushButton::clicked, this, [this] { cmdOkOk_Click(); });
    connect(cmdCncl, &QPushButton::clicked, this, [this] { reject(); });
    connect(tabRkFi, &QTabWidget::currentChanged, this, [this](int f) { TabShow(f); });
}

void frmCnfgRkiv::FormLoad()
{
    FormInit(this);
    for (int f = 0; f < 2; ++f) {
        StylEdit(cboRkTp[f], false);
        StylEdit(txtXsiz[f], false);
    }
    StylSlct(cboDcSc);
    const MetrCnfgRec &mc = MetrCnfg[m_nMetr - 1];
    // Marks the register blocks that hold at least one item applicable to this meter and are
    // flagged for archiving. This must be finished before DictFill(0), because the "All" section
    // shows the marked blocks. The sign and range tests come before RegBlkInfo is indexed.
    for (int n = 1; n <= DictCnt; ++n)
        if (DictApplies(n, false, true, mc.Clss.AplcMask, mc.SlotPrcs)) {
            const int b = DictList[size_t(n)].Blok;
            if (b >= 0 && b < 16 && b <= RegBlkCount && (RegBlkInfo[b].Flags & RegBlkFlagRkiv))
                m_bBlok[b] = true;
        }
    // The item data carries the block number, since list positions shift when blocks are left out.
    // The value -1 means all marked blocks.
    cboDcSc->addItem(QStringLiteral("All"), -1);
    for (int b = 0; b < 16 && b <= RegBlkCount; ++b)
        if (m_bBlok[b])
            cboDcSc->addItem(RegBlkInfo[b].Name, b);
    cboDcSc->setCurrentIndex(0);
    DictFill(0);
    for (int f = 0; f < 2; ++f) {
        RkivWorkFrom(m_work[f], mc.Rkiv[f], m_nMetr);
        const int16_t t = m_work[f].RcrdType;
        // Types 1 to 4 sit at list positions 0 to 3. For another type no size is shown and the
        // grid stays hidden until the user picks a size, when RkCfGrid makes it visible.
        if (t >= 1 && t <= 4) {
            cboRkTp[f]->setCurrentIndex(t - 1);
            RkTpClck(f, t - 1);
        } else {
            cboRkTp[f]->setCurrentIndex(-1);
            grdRkCf[f]->hide();
        }
        txtXsiz[f]->setText(QString::number(m_work[f].Xsiz));
    }
    tabRkFi->setCurrentIndex(0);
    // Called directly because setting a tab that is already current sends no signal.
    TabShow(0);
    FormPlace(this, 0, 0);
}

// Gives the register number with a "+" for two-register items, or two spaces otherwise. A
// two-register item at 7000 reads "7000+". Number 0 and numbers beyond the dictionary give an
// empty text.
QString frmCnfgRkiv::ItemReg(int16_t d) const
{
    if (d <= 0 || d > DictCnt)
        return QString();
    return QString::number(DictList[size_t(d)].Reg) + (TwoReg(d) ? QStringLiteral("+") : QStringLiteral("  "));
}

// Indexes the dictionary without a range test, so callers must handle 0 themselves, as DictFill
// and RkCfGrid do. The description is built in the context of this meter and of the item's own
// stream.
QString frmCnfgRkiv::ItemDesc(int16_t d) const
{
    MetrCntx ctx;
    DictMetrCntx(ctx, false, m_nMetr);
    StrmCntx sctx;
    DictStrmCntx(sctx, false, m_nMetr, DictList[size_t(d)].Strm);
    return DictMarkup(DictDesc(d, ctx, sctx), 0, m_nMetr);
}

// Moves the yellow highlight to nRow and records it in nKept, the caller's own selection variable.
// A value below 1 clears the highlight.
void frmCnfgRkiv::GridRowSlct(QTableWidget *g, int16_t &nKept, int nRow)
{
    // A row beyond the end counts as no selection: with 10 rows, 10 is accepted and 11 becomes -1.
    // This covers a grid that became shorter while its old row number was kept.
    if (nRow >= g->rowCount() + 1)
        nRow = -1;
    const QBrush back = g->palette().base();
    for (int c = 0; c < g->columnCount(); ++c) {
        // The old row is cleared before the new one is painted, so clicking the selected row again
        // leaves it yellow.
        if (nKept >= 1 && nKept <= g->rowCount())
            if (auto *it = g->item(nKept - 1, c))
                it->setBackground(back);
        if (nRow >= 1)
            if (auto *it = g->item(nRow - 1, c))
                it->setBackground(Yelw);
    }
    nKept = int16_t(nRow);
}

void frmCnfgRkiv::DictFill(int nPosn)
{
    // Choosing the section already shown keeps the current selection and skips the refill.
    if (nPosn == m_nDcSc)
        return;
    m_nDcSc = nPosn;
    const int nBlok = cboDcSc->itemData(nPosn).toInt();
    // The selection is dropped before the rows are replaced, since the same row number would then
    // point at a different item. Insert is switched off with it.
    GridRowSlct(grdDict, m_nDictSlct, -1);
    cmdInsI->setEnabled(false);
    const MetrCnfgRec &mc = MetrCnfg[m_nMetr - 1];
    // The leading 0 becomes the "<empty>" row, which is offered in every section.
    QList<int16_t> lDict{0};
    for (int n = 1; n <= DictCnt; ++n) {
        const DictItem &e = DictList[size_t(n)];
        // An item belongs to the list if its block is the chosen one or, under "All", any block
        // marked in FormLoad. It must also fit the number of streams of the current model and
        // apply to the meter.
        const bool bBlok = e.Blok == nBlok || (nBlok == -1 && e.Blok >= 0 && e.Blok < 16 && m_bBlok[e.Blok]);
        if (bBlok && e.Strm <= MdlTCurr.Strs && DictApplies(n, false, true, mc.Clss.AplcMask, mc.SlotPrcs))
            lDict << int16_t(n);
    }
    // Going through zero rows removes the old cells along with their highlight.
    grdDict->setRowCount(0);
    grdDict->setRowCount(int(lDict.size()));
    for (int r = 0; r < lDict.size(); ++r) {
        const int16_t d = lDict[r];
        Cell(grdDict, r, 0, ItemReg(d), true);
        Cell(grdDict, r, 1, d == 0 ? QStringLiteral("<empty>") : ItemDesc(d), false);
        // Rows and dictionary numbers do not match after filtering, so the number travels with the
        // cell. ButnRule and cmdInsI_Click read it back from here.
        grdDict->item(r, 0)->setData(Qt::UserRole, int(d));
    }
    GridFit(grdDict);
}

// Redraws one archive's grid from its working copy and selects nSlct. Item index k is also the row
// number counted from 1, so the selection can index w.Item directly.
void frmCnfgRkiv::RkCfGrid(int f, int16_t nSlct)
{
    RkivWork &w = m_work[f];
    // Must come first, because the row count and the loop below rely on the derived fields of w.
    RkCfDerive(w);
    QTableWidget *g = grdRkCf[f];
    const int16_t nFixd = RkTpFixdItms(w.RcrdType);
    g->setRowCount(0);
    // End is one past the last item: with End 12 there are 11 rows.
    g->setRowCount(std::max(0, w.End - 1));
    for (int k = 1; k <= nFixd && k <= 7; ++k) {
        Cell(g, k - 1, 0, QString::fromLatin1(FixdRows[k - 1].ofs), true, &FixdColr);
        Cell(g, k - 1, 1, QString(), true, &FixdColr);
        Cell(g, k - 1, 2, QString::fromLatin1(FixdRows[k - 1].desc), false, &FixdColr);
    }
    for (int k = w.Frst; k < w.End; ++k) {
        const RkivItem &it = w.Item[k];
        const QString sSufx = TwoReg(it.Dict) ? QStringLiteral("+") : QStringLiteral("  ");
        Cell(g, k - 1, 0, QString::number(it.Ofst) + sSufx, true);
        Cell(g, k - 1, 1, ItemReg(it.Dict), true);
        Cell(g, k - 1, 2, it.Dict == 0 ? QStringLiteral("<available>") : ItemDesc(it.Dict), false);
    }
    GridFit(g);
    g->setVisible(w.RcrdType >= 1 && w.RcrdType <= 4);
    // The new cells carry no highlight, so the old row is forgotten first. GridRowSlct then sets
    // nSlct, or -1 if that row no longer exists.
    m_nSlct[f] = -1;
    GridRowSlct(g, m_nSlct[f], nSlct);
}

// Sets the four editing buttons from the visible archive and the two selections, so it must run
// after any change to them. With Frst 8 and End 12, row 8 can move down but not up, row 11 up but
// not down, and both can be removed.
void frmCnfgRkiv::ButnRule()
{
    const RkivWork &w = m_work[m_nFile];
    const int16_t s = m_nSlct[m_nFile];
    cmdRmvI->setEnabled(s >= w.Frst);
    cmdMvUp->setEnabled(s > w.Frst);
    cmdMvDn->setEnabled(s >= w.Frst && s < w.End - 1);
    // Insert needs a row selected on both sides. A dictionary item may occur once in a record, but
    // the empty item may be repeated.
    bool bIns = s >= w.Frst && m_nDictSlct >= 1;
    if (bIns) {
        const int16_t d = int16_t(grdDict->item(m_nDictSlct - 1, 0)->data(Qt::UserRole).toInt());
        bIns = d == 0 || !RkivHasDict(w, d);
    }
    cmdInsI->setEnabled(bIns);
}

// Reached both from the tab signal and from code. Setting the tab here sends the signal and enters
// this method again, but that inner call finds the tab already current and goes no deeper.
void frmCnfgRkiv::TabShow(int f)
{
    if (f < 0 || f > 1)
        return;
    if (tabRkFi->currentIndex() != f)
        tabRkFi->setCurrentIndex(f);
    // Set before ButnRule, which looks at the archive named by m_nFile.
    m_nFile = f;
    for (int i = 0; i < 2; ++i)
        pnlRkFi[i]->setEnabled(i == f);
    ButnRule();
}

// Applies a record size chosen by list position, where position 2 is type 3, or 30 words. If the
// grid already shows that type, the layout is left as it is.
void frmCnfgRkiv::RkTpClck(int f, int nPosn)
{
    const int16_t t = int16_t(nPosn + 1);
    if (t == m_nGridType[f]) {
        ButnRule();
        return;
    }
    m_nGridType[f] = t;
    int16_t nSlct = m_nSlct[f];
    // The selection is passed in a local variable; m_nSlct itself is updated in RkCfGrid once the
    // rows are rebuilt.
    RkTpChng(m_work[f], t, nSlct);
    RkCfGrid(f, nSlct);
    ButnRule();
}

void frmCnfgRkiv::LayoClck(int f, int nRow)
{
    // Rows before Frst are fixed, so a click on one clears the selection instead of selecting it.
    if (nRow < m_work[f].Frst)
        nRow = -1;
    GridRowSlct(grdRkCf[f], m_nSlct[f], nRow);
    ButnRule();
}

void frmCnfgRkiv::DictClck(int nRow)
{
    GridRowSlct(grdDict, m_nDictSlct, nRow);
    ButnRule();
}

void frmCnfgRkiv::cmdInsI_Click()
{
    // An enabled button means ButnRule found a selected row in both grids, so neither of the row
    // numbers read below is -1.
    if (FocusTest(cmdInsI) || !cmdInsI->isEnabled())
        return;
    const int f = m_nFile;
    RkivWork &w = m_work[f];
    const int16_t s = m_nSlct[f];
    const int16_t d = int16_t(grdDict->item(m_nDictSlct - 1, 0)->data(Qt::UserRole).toInt());
    int16_t nHigh = 0;
    // The new layout is held apart from w until the user has agreed to its consequences; answering
    // No leaves the record as it was.
    const RkivWork list = ItemInsertList(w, s, d, nHigh);
    const int16_t t = w.RcrdType;
    // The record overflows when nHigh passes the header and data sizes together. Types 1 to 3 can
    // then grow by one step, so type 2 is announced as 30 words. Type 4 has no larger size, and
    // its last items are lost.
    const bool bOver = nHigh > RkTpHedrSize(t) + RkTpDataSize(t);
    if (bOver) {
        const QString s1 = t < 4 ? QStringLiteral("Archive record size will be extended to ") +
                                       QString::number((t + 1) * 10) + QStringLiteral(" words.")
                                 : QStringLiteral("Item(s) at the end of the archive record will be lost.");
        if (BusyMsgBox(s1 + CRLF + QStringLiteral("Continue ?"), vbYesNo + vbQuestion, QStringLiteral("Insert Item")) !=
            vbYes)
            return;
    }
    // Stored before RkTpClck runs, since that works on m_work[f], to which w refers.
    w = list;
    m_nSlct[f] = s;
    if (bOver && t < 4) {
        // Position t is type t + 1, the next larger size. The combo box sends no activated signal
        // here, so RkTpClck is called directly and also redraws the grid.
        cboRkTp[f]->setCurrentIndex(t);
        RkTpClck(f, t);
    } else {
        RkCfGrid(f, s);
    }
    ButnRule();
}

void frmCnfgRkiv::cmdRmvI_Click()
{
    if (FocusTest(cmdRmvI) || !cmdRmvI->isEnabled())
        return;
    const int f = m_nFile;
    const int16_t s = m_nSlct[f];
    m_work[f] = ItemRemoveList(m_work[f], s);
    // The same row number stays selected after the removal, and RkCfGrid clears it if the grid no
    // longer reaches that far.
    RkCfGrid(f, s);
    ButnRule();
}

void frmCnfgRkiv::Move(bool bUp)
{
    QPushButton *b = bUp ? cmdMvUp : cmdMvDn;
    if (FocusTest(b) || !b->isEnabled())
        return;
    const int f = m_nFile;
    // ItemMove returns the row to select afterwards, which RkCfGrid then highlights.
    const int16_t nSlct = ItemMove(m_work[f], m_nSlct[f], bUp);
    RkCfGrid(f, nSlct);
    ButnRule();
}

void frmCnfgRkiv::cmdRkOp_Click(int f)
{
    if (FocusTest(cmdRkOp[f]))
        return;
    BmapDefn d;
    BmapDefnInit(d);
    d.Cptn = QStringLiteral("Archive Options");
    d.HelpId = 26411;
    d.GrupCptn[0] = d.GrupCptn[1] = QStringLiteral(" ");
    for (int n = 0; n < 16; ++n)
        d.BitLabl[n] = QString::fromLatin1(OptsLabl[n]);
    for (int g = 0; g < 2; ++g) {
        d.ClerColr[g] = BtnTextColr;
        d.SetColr[g] = 0x8000;
        d.GreyGrup[g] = true;
    }
    // Bits 0 to 2 and 4 to 11, the ones that have a label in OptsLabl.
    d.EditMask = 0xFF7;
    d.OkStyl = true;
    d.Ownr = this;
    d.Valu = m_work[f].Opts;
    BmapEdit(d, true);
    if (d.Valu != m_work[f].Opts)
        m_work[f].Opts = d.Valu;
}

// Chooses the accumulator for one archive from values 0 to 6. Value 0 is none, and value v carries
// the name of accumulator v - 1 in the meter's product group.
void frmCnfgRkiv::cmdAcmK_Click(int f)
{
    if (FocusTest(cmdAcmK[f]))
        return;
    const int16_t g = MetrCnfg[m_nMetr - 1].Clss.PrdGrup;
    EnumDefn e;
    e.Cptn = QStringLiteral("Archive Period Accumulator Select");
    e.HelpId = 43518;
    e.FrstValu = 0;
    e.LastValu = 6;
    e.PnlCptn[0] = QStringLiteral(" ");
    e.ItemLabl[0][0] = QStringLiteral("[none]");
    for (int v = 1; v <= 6; ++v)
        e.ItemLabl[0][v] = CvalNameLong(int16_t(v - 1), g);
    e.NormColr[0] = BtnTextColr;
    e.SlctColr[0] = 0x8000;
    // With a nonzero group the mask has bit 2 set; with group 0 it has bits 5 and 6.
    e.DsblMask[0] = g != 0 ? 0x4 : 0x60;
    e.SlctValu[0] = m_work[f].AcmK;
    // The request and the answer both pass through the global EnumWork, so it is filled before
    // EnumShow and read straight after it.
    EnumWork = e;
    int32_t nBusy;
    BusySave(nBusy);
    EnumShow(this);
    BusyRstr(nBusy);
    if (EnumWork.SlctValu[0] != m_work[f].AcmK)
        m_work[f].AcmK = EnumWork.SlctValu[0];
}

// Shows the addresses for the layout as edited so far, including changes not yet accepted with OK.
// A record type of size 0 has no addresses to show.
void frmCnfgRkiv::cmdAddr_Click(int f)
{
    if (FocusTest(cmdAddr[f]))
        return;
    const RkivWork &w = m_work[f];
    if (RkTpRcrdSize(w.RcrdType) == 0) {
        BusyMsgBox(QStringLiteral("Archive file not defined."), vbOKOnly);
        return;
    }
    const int16_t s = m_nSlct[f];
    // Also guards the index into w.Item. Without a selected item the dialog receives offset -1 and
    // no two-register mark.
    const bool bItem = s >= w.Frst && s < w.End;
    const RkivAddrParmRec parm{int16_t(f), w.RcrdType, w.Xsiz, bItem ? w.Item[s].Ofst : int16_t(-1),
                               bItem && TwoReg(w.Item[s].Dict)};
    int32_t nBusy;
    BusySave(nBusy);
    frmRkivAddr dlg(parm);
    DlgExec(dlg);
    BusyRstr(nBusy);
}

// Works in two passes: the first converts and classifies both archives and asks the questions, the
// second stores. A No for the second archive therefore leaves the first one unstored too, and the
// dialog stays open with the edits intact.
void frmCnfgRkiv::cmdOkOk_Click()
{
    if (FocusTest(cmdOkOk))
        return;
    MetrCnfgRec &mc = MetrCnfg[m_nMetr - 1];
    std::array<RkivCnfg, 2> cand;
    std::array<int, 2> nClss{};
    for (int f = 0; f < 2; ++f) {
        cand[f] = RkivWorkCnfg(m_work[f]);
        nClss[f] = RkivChngClss(cand[f], mc.Rkiv[f]);
        // Class 2 needs the user's consent because the archive file would be reinitialized. Class
        // 0 is not stored, and other classes are stored without a question.
        if (nClss[f] == 2) {
            const QString n = RkivPerdName(int16_t(f));
            if (BusyMsgBox(QStringLiteral("If this ") + n + QStringLiteral(" Archive configuration is downloaded to a "
                                                                           "running module") +
                               CRLF + QStringLiteral("then the ") + n +
                               QStringLiteral(" Archive file will be reinitialized") + CRLF +
                               QStringLiteral("and all data in it will be lost.") + CRLF + QStringLiteral("Continue ?"),
                           vbYesNo + vbQuestion, QStringLiteral("Accept Archive Changes")) != vbYes)
                return;
        }
    }
    for (int f = 0; f < 2; ++f)
        if (nClss[f] != 0) {
            mc.Rkiv[f] = cand[f];
            PjctChng();
        }
    accept();
}
