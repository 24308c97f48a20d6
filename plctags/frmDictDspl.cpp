/*
 * Shows the register dictionary as a grid of register, type and description, with a detail box for
 * the selected row, a note line for the focused control and a phrase search. The source, section,
 * bits and meter controls each change one piece of state and then call DictGridFill, which
 * rebuilds the rows from DictList. Each row carries its DictList index in the first cell, and
 * selection, detail text and reselection after a refill all go through that index. The yellow mark
 * is kept by DictRowSlct and m_nSlct, apart from the grid's own selection; m_bGard keeps the two
 * from triggering each other. During construction m_bLoad holds back the fills until the controls
 * are set up.
 */
#include "plctags/frmDictDspl.h"
#include "forms/CtrlKit.h"
#include "forms/FormSlct.h"
#include "plctags/frmPlcTagGn.h"

#include "dict/DictMetr.h"
#include "dict/DictText.h"
#include "forms/EntryUtil.h"
#include "forms/FormUtil.h"
#include "forms/SpinBtn.h"
#include "model/ApplGlob.h"
#include "model/MdlType.h"
#include "model/PjctData.h"
#include "platform/MsgBox.h"
#include "regmap/RegBlk.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>

namespace {

// Sizes in this form are given in twips, 1440 to the inch; at 96 dpi that is 15 to the pixel, so
// 480 / Twip is 32 pixels.
constexpr int Twip = 15;
// The detail box wraps at the width the form gives it, not at the widget's pixels, so that a
// text wraps the same on every screen: (8970 - 330) \ 105.
constexpr int16_t DscrWrap = (8970 - 330) / 105;
const QColor SlctColr(255, 255, 0);

class PlainDlgt : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem *o, const QModelIndex &ix) const override
    {
        QStyledItemDelegate::initStyleOption(o, ix);
        // The base call has just filled in the state, so the two flags must be cleared after it;
        // cleared before, they would be set again.
        o->state &= ~(QStyle::State_Selected | QStyle::State_HasFocus);
    }
};
// The type column's own width, in pixels.
constexpr int DatmWdth = 1200 / 15;

// The style hint makes Qt fall back to another fixed-pitch font where the named family is not
// installed, which keeps the register column aligned.
QFont MonoFont(qreal nPt)
{
    QFont f(QStringLiteral("Liberation Mono"));
    f.setStyleHint(QFont::Monospace);
    f.setPointSizeF(nPt);
    return f;
}

// A meter number typed into the box: a whole number in the meter range, a fraction taken to the
// nearest whole number with halves to even; anything else is refused.
std::optional<int> MetrNmbr(const QString &sText, int nHigh)
{
    bool bOk = false;
    const double x = sText.trimmed().toDouble(&bOk);
    if (!bOk || !std::isfinite(x))
        return std::nullopt;
    const double r = std::nearbyint(x);
    // The range is tested after rounding: 0.6 becomes 1 and is taken, 0.5 goes to the even 0 and
    // is refused, and with nHigh 16 an entry of 16.5 becomes 16 and is taken.
    if (r < 1 || r > nHigh)
        return std::nullopt;
    return int(r);
}

// Runs a routine when the control gets the focus (the note of each control).
class FocusNote : public QObject {
public:
    // The watched widget is the parent and deletes the filter with itself, so callers create it
    // with new and keep no pointer.
    FocusNote(QWidget *p, std::function<void()> fn) : QObject(p), m_fn(std::move(fn)) { p->installEventFilter(this); }

protected:
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == QEvent::FocusIn)
            m_fn();
        // False lets the event go on to the widget, which still has to take the focus.
        return false;
    }

private:
    std::function<void()> m_fn;
};

// Keys of a box that act before the field protocol sees them: the arrows of the meter box step
// the meter, Enter in the search box asks for the search once the entry is validated.
class KeyHook : public QObject {
public:
    KeyHook(QWidget *p, std::function<bool(QKeyEvent *)> fn) : QObject(p), m_fn(std::move(fn)) { p->installEventFilter(this); }

protected:
    bool eventFilter(QObject *, QEvent *e) override
    {
        // The cast holds because the type is tested first. A true result from the routine swallows
        // the key; false passes it on to the box.
        return e->type() == QEvent::KeyPress && m_fn(static_cast<QKeyEvent *>(e));
    }

private:
    std::function<bool(QKeyEvent *)> m_fn;
};

} // namespace

// Builds a text of ten characters, "H-", five for the register and three for the suffix, so that
// the rows line up in the fixed-pitch column. An index outside the dictionary gives ten blanks.
QString DictRegText(int n, int16_t m)
{
    if (n < 1 || n > DictCnt)
        return QString(10, QLatin1Char(' '));
    const DictItem &e = DictList[size_t(n)];
    int32_t nReg = e.Reg;
    // Entries in a meter block hold the register relative to the meter, so the offset of meter m
    // is added; other blocks are the same for each meter.
    if (RegBlkAt(e.Blok).Flags & RegBlkFlagMetr)
        nReg += MetrAddr(m);
    const bool bDwrd = e.FlagC & DictFlagCDwrd;
    const bool bHalf = e.FlagB & (DictFlagBLow | DictFlagBHigh);
    QString sSufx;
    // A 16-bit entry may be the low or high half of a register, marked .L or .H; a full 32-bit one
    // gets + for the second register it takes up.
    if (!bDwrd)
        sSufx = (e.FlagB & DictFlagBLow) ? QStringLiteral(".L") : (e.FlagB & DictFlagBHigh) ? QStringLiteral(".H") : QString();
    else if (!bHalf)
        sSufx = QStringLiteral("+");
    if (e.Wdth > 0) {
        int nBit = e.BitNmbr;
        // In a 32-bit value the low 16 bits lie in the register that follows.
        if (bDwrd && !bHalf) {
            // Bit 5 of a 32-bit value at register 100 is shown as 101.5, and bit 20 as 100.4.
            if (nBit < 16)
                ++nReg;
            else
                nBit -= 16;
        }
        // For a bit the number replaces any suffix chosen above.
        sSufx = QLatin1Char('.') + QString::number(nBit);
    } else if (e.Wdth < 0) {
        sSufx = QStringLiteral("*");
    }
    // right(5) drops the leading digits of a longer number, and the true argument cuts a long
    // suffix to three characters, so the width holds in either case.
    return QStringLiteral("H-") + QString::number(nReg).rightJustified(5, QLatin1Char(' ')).right(5) +
           sSufx.leftJustified(3, QLatin1Char(' '), true);
}

// The order matters: the three Make methods create the controls that the layout places, DictLoad
// fills the section list before anything is connected, and BindMake connects the signals and makes
// the first fill.
frmDictDspl::frmDictDspl(QWidget *pParent) : QWidget(pParent)
{
    setObjectName(QStringLiteral("frmDictDspl"));
    setWindowTitle(QStringLiteral("Modbus Dictionary"));
    // The form deletes itself on close, so a pointer to it must not be used after that.
    setAttribute(Qt::WA_DeleteOnClose);
    auto *top = TopMake();
    auto *pnlSrch = SrchMake();
    GridMake();
    auto *l = new QGridLayout(this);
    l->addLayout(top, 0, 0, 1, 2);
    l->addWidget(pnlSrch, 1, 0, 1, 2);
    l->addWidget(grdDict, 2, 0, 1, 2);
    l->addWidget(txtDscr, 3, 0, 1, 2);
    l->addWidget(lblNote, 4, 0);
    l->addWidget(cmdClos, 4, 1, Qt::AlignRight | Qt::AlignBottom);
    l->setRowStretch(2, 1);
    DictLoad();
    BindMake();
}

QHBoxLayout *frmDictDspl::TopMake()
{
    auto *pnlSrce = CtrlMake<QGroupBox>(this, QStringLiteral("pnlSrce"), QStringLiteral("Source Configuration"));
    auto *ls = new QHBoxLayout(pnlSrce);
    const char *const aSrce[2] = {"&Local", "&On-line"};
    // The position in optSrce is the number SrceClick receives: 0 local, 1 on-line.
    for (int i = 0; i < 2; ++i) {
        optSrce[size_t(i)] = CtrlMake<QRadioButton>(pnlSrce, "optSrce", i, QLatin1String(aSrce[i]));
        ls->addWidget(optSrce[size_t(i)]);
    }
    auto *pnlDcSc = CtrlMake<QGroupBox>(this, QStringLiteral("pnlDcSc"), QStringLiteral("&Dictionary Section"));
    auto *lc = new QHBoxLayout(pnlDcSc);
    cboDcSc = CtrlMake<QComboBox>(pnlDcSc, QStringLiteral("cboDcSc"));
    cboDcSc->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    lc->addWidget(cboDcSc);
    auto *pnlMetr = CtrlMake<QGroupBox>(this, QStringLiteral("pnlMetr"), QStringLiteral("&Meter"));
    auto *lm = new QHBoxLayout(pnlMetr);
    txtMetr = CtrlMake<QLineEdit>(pnlMetr, QStringLiteral("txtMetr"));
    txtMetr->setFixedWidth(480 / Twip);
    txtMetr->setAlignment(Qt::AlignCenter);
    spnMetr = CtrlMake<SpinBtn>(pnlMetr, QStringLiteral("spnMetr"));
    lm->addWidget(txtMetr);
    lm->addWidget(spnMetr);
    ckbBits = CtrlMake<QCheckBox>(this, QStringLiteral("ckbBits"), QStringLiteral("Show &bits"));

    auto *top = new QHBoxLayout;
    top->addWidget(pnlSrce);
    top->addWidget(pnlDcSc);
    top->addWidget(pnlMetr);
    top->addWidget(ckbBits);
    top->addStretch(1);
    return top;
}

QWidget *frmDictDspl::SrchMake()
{
    auto *pnlSrch = CtrlMake<QWidget>(this, QStringLiteral("pnlSrch"));
    auto *lr = new QHBoxLayout(pnlSrch);
    lr->setContentsMargins(0, 0, 0, 0);
    lblSrch = CtrlMake<QLabel>(pnlSrch, QStringLiteral("lblSrch"), QStringLiteral("&Search"));
    txtSrch = CtrlMake<QLineEdit>(pnlSrch, QStringLiteral("txtSrch"));
    txtSrch->setMinimumWidth(2400 / Twip);
    // As the label's buddy, the box gets the focus when the label's Alt+S is pressed.
    lblSrch->setBuddy(txtSrch);
    cmdSrch = CtrlMake<QPushButton>(pnlSrch, QStringLiteral("cmdSrch"), QStringLiteral("&Go"));
    lr->addWidget(lblSrch);
    lr->addWidget(txtSrch, 1);
    lr->addWidget(cmdSrch);
    return pnlSrch;
}

// The grid's own headers are hidden; row 0 takes the place of the column header, so entries start
// at row 1 throughout the form.
void frmDictDspl::GridMake()
{
    grdDict = CtrlMake<QTableWidget>(this, QStringLiteral("grdDict"));
    grdDict->setColumnCount(3);
    grdDict->horizontalHeader()->hide();
    grdDict->verticalHeader()->hide();
    grdDict->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdDict->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdDict->setSelectionMode(QAbstractItemView::SingleSelection);
    grdDict->setWordWrap(false);
    // The selection is shown by the yellow mark alone: the grid draws selected cells as any other,
    // so that the mark (the cell's own background) shows.
    grdDict->setItemDelegate(new PlainDlgt(grdDict));
    const int aWdth[3] = {1140, DatmWdth * Twip, 6300};
    for (int c = 0; c < 3; ++c)
        grdDict->setColumnWidth(c, aWdth[c] / Twip);
    grdDict->setMinimumSize(8970 / Twip, 5100 / Twip);
    // The register column holds ten characters of the monospaced font.
    grdDict->setColumnWidth(0, std::max(aWdth[0] / Twip, QFontMetrics(MonoFont(9)).horizontalAdvance(QString(11, QLatin1Char('0')))));
    grdDict->verticalHeader()->setDefaultSectionSize(QFontMetrics(font()).height() + 4);

    txtDscr = CtrlMake<QPlainTextEdit>(this, QStringLiteral("txtDscr"));
    txtDscr->setReadOnly(true);
    txtDscr->setFont(MonoFont(9));
    // The text arrives already broken into lines by DictMarkup at DscrWrap, which comes to 82;
    // wrapping here as well would break it a second time.
    txtDscr->setLineWrapMode(QPlainTextEdit::NoWrap);
    txtDscr->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtDscr->setMinimumSize(8970 / Twip, 1170 / Twip);
    cmdClos = CtrlMake<QPushButton>(this, QStringLiteral("cmdClos"), QStringLiteral("&Close"));
    CtrlBold(cmdClos);
    lblNote = CtrlMake<QLabel>(this, QStringLiteral("lblNote"));
    lblNote->setWordWrap(true);
    lblNote->setTextFormat(Qt::PlainText);
    // Room for two lines is held from the start, since the note on the source buttons has two and
    // the layout should not jump when it appears.
    lblNote->setMinimumHeight(2 * QFontMetrics(font()).height() + 8);
}

void frmDictDspl::DictLoad()
{
    FormInit(this);
    StylSlct(txtMetr);
    // Makes DictGridFill return at once until BindMake has set up the controls and the state it
    // reads.
    m_bLoad = true;

    // The blocks that hold at least one entry of this module type.
    for (int n = 1; n <= DictCnt; ++n)
        if (DictApplies(n, false, false, 0)) {
            const int b = DictList[size_t(n)].Blok;
            // The block number is used as an index into m_aSctn, so one outside the array is
            // passed over.
            if (b >= 0 && b < int(m_aSctn.size()))
                m_aSctn[size_t(b)] = true;
        }
    // The item data holds the block number, with -1 for all, because list positions and block
    // numbers differ: if blocks 0 and 3 alone have entries, block 3 stands at position 2.
    cboDcSc->addItem(QStringLiteral("All"), -1);
    for (int b = 0; b < int(m_aSctn.size()); ++b)
        if (m_aSctn[size_t(b)])
            cboDcSc->addItem(RegBlkAt(b).Name, b);

    const QStringList aHead{QStringLiteral("Bank & Reg"), QStringLiteral("Datum Type"), QStringLiteral("Description")};
    grdDict->setRowCount(2);
    for (int c = 0; c < 3; ++c) {
        auto *it = new QTableWidgetItem(aHead[c]);
        // Enabled but not selectable, so the heading row cannot be picked as an entry.
        it->setFlags(Qt::ItemIsEnabled);
        it->setBackground(palette().color(QPalette::Button));
        grdDict->setItem(0, c, it);
    }
}

void frmDictDspl::BindMake()
{
    connect(optSrce[0], &QRadioButton::clicked, this, [this] { SrceClick(0); });
    connect(optSrce[1], &QRadioButton::clicked, this, [this] { SrceClick(1); });
    connect(cboDcSc, qOverload<int>(&QComboBox::currentIndexChanged), this, [this] { SctnClick(); });
    connect(ckbBits, &QCheckBox::clicked, this, [this] { BitsClick(); });
    connect(cmdSrch, &QPushButton::clicked, this, [this] { SrchGo(); });
    connect(cmdClos, &QPushButton::clicked, this, [this] { close(); });
    connect(grdDict, &QTableWidget::itemSelectionChanged, this, [this] { SelChange(); });
    connect(spnMetr, &SpinBtn::SpinUp, this, [this] {
        // The meter steps only if FocusValidate returns false; otherwise the click on the spin
        // button has no effect.
        if (!FocusValidate(txtMetr, cmdClos))
            DictMetrStep(+1);
    });
    connect(spnMetr, &SpinBtn::SpinDown, this, [this] {
        if (!FocusValidate(txtMetr, cmdClos))
            DictMetrStep(-1);
    });

    const QString sMetrNote = QStringLiteral("The meter being displayed, between 1 and %1.").arg(MdlTCurr.Mtrs);
    new KeyHook(txtMetr, [this](QKeyEvent *k) {
        // With Ctrl or Alt held the arrows keep their usual meaning. A plain arrow is swallowed
        // even at the end of the meter range, where DictMetrStep changes nothing.
        if ((k->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) == 0 && (k->key() == Qt::Key_Up || k->key() == Qt::Key_Down)) {
            DictMetrStep(k->key() == Qt::Key_Up ? +1 : -1);
            return true;
        }
        return false;
    });
    FieldBind(txtMetr, {[this, sMetrNote] { NoteShow(sMetrNote); }, [this] { MetrLost(); },
                        [] { return QString::number(CurrMetr); }});
    FieldBind(txtSrch, {[this] { NoteShow(QStringLiteral("Enter a word or phrase for which to search.")); },
                        [this] { SrchLost(); }, [this] { return m_sSrch; }});
    // Enter in the search box: once the field protocol has taken the phrase, search as by "Go".
    new KeyHook(txtSrch, [this](QKeyEvent *k) {
        // The flag only notes the key; SrchLost reads it once the phrase has been checked and
        // stored. Returning false lets the key go on, without which that check would not be
        // reached from here.
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter)
            m_bSrchEntr = true;
        return false;
    });
    const QString sSrceNote = QStringLiteral("Select \"Local\" to show points for your open configuration (QMX file).") + CRLF +
                              QStringLiteral("Select \"On-line\" to show points for the configuration of your connected module.");
    for (QRadioButton *p : optSrce)
        new FocusNote(p, [this, sSrceNote] { NoteShow(sSrceNote); });
    new FocusNote(cboDcSc, [this] { NoteShow(QStringLiteral("Allows you to choose smaller blocks of points to be displayed.")); });
    new FocusNote(ckbBits, [this] { NoteShow(QStringLiteral("Enable/disable display of individual bits.")); });
    new FocusNote(cmdSrch, [this] { NoteShow(QStringLiteral("Find the next occurrence of the search phrase.")); });
    new FocusNote(grdDict, [this] { NoteShow(QStringLiteral("Select (highlight) any row to show more detail in the lower box.")); });
    new FocusNote(txtDscr, [this] { NoteShow(QStringLiteral("Details of the point selected in the grid.")); });
    new FocusNote(cmdClos, [this] { NoteShow(QString()); });

    m_bOnln = false;
    m_nBits = 0;
    // No button or list position has the number -1, so the first SrceClick and SctnClick below are
    // taken as changes and not dropped as repeats.
    m_nSrce = -1;
    m_nSctn = -1;
    m_nSlct = -1;
    m_sSrch.clear();
    optSrce[0]->setChecked(true);
    SrceClick(0);
    cboDcSc->setCurrentIndex(0);
    // Called directly because the list already stands at position 0 after its first item was
    // added, and setCurrentIndex sends no signal when nothing changes.
    SctnClick();
    ckbBits->setChecked(false);
    m_bGard = false;
    // From here on DictGridFill works; the calls above set their state without filling, so the
    // grid is built once, just below.
    m_bLoad = false;
    txtMetr->setText(QString::number(CurrMetr));
    txtSrch->clear();
    DictGridFill();
    FormPlace(this, 0, 0);
}

frmDictDspl::~frmDictDspl() = default;

void frmDictDspl::NoteShow(const QString &s) { lblNote->setText(s); }

// Takes over CurrMetr as it stands; the refill is needed because register numbers, types and
// descriptions are worked out for the current meter.
void frmDictDspl::Form_SlctMetr()
{
    txtMetr->setText(QString::number(CurrMetr));
    DictGridFill();
}

// A second click on the chosen button is ignored, which saves a full rebuild of the grid.
void frmDictDspl::SrceClick(int nIndx)
{
    if (nIndx == m_nSrce)
        return;
    m_nSrce = nIndx;
    m_bOnln = nIndx == 1;
    DictGridFill();
}

void frmDictDspl::SctnClick()
{
    const int i = cboDcSc->currentIndex();
    if (i == m_nSctn)
        return;
    m_nSctn = i;
    DictGridFill();
}

void frmDictDspl::BitsClick()
{
    const int n = ckbBits->isChecked() ? 1 : 0;
    if (n == m_nBits)
        return;
    m_nBits = n;
    DictGridFill();
}

// Rebuilds the rows in one pass over DictList: an entry must belong to the chosen section, fit the
// module's meters and streams, not be a bit while bits are off, and pass DictApplies. Afterwards
// the row that was selected before is looked up again. m_nRows counts the rows in use with the
// heading, so three entries make it 4.
void frmDictDspl::DictGridFill()
{
    if (m_bLoad)
        return;
    BusyGard busy;
    const int nSctn = cboDcSc->itemData(std::max(m_nSctn, 0)).toInt();
    // The dictionary index is taken before the rows go, since the row number means nothing after
    // the refill.
    const int nPrev = m_nSlct >= 1 ? grdDict->item(m_nSlct, 0)->data(Qt::UserRole).toInt() : 0;
    // Must run before m_nRows is reset, because DictRowSlct clears the mark only from a row below
    // m_nRows.
    DictRowSlct(-1);
    grdDict->setUpdatesEnabled(false);
    // Removing rows and clearing the selection send selection signals; the guard makes SelChange
    // ignore them while the grid is half built.
    m_bGard = true;
    m_nRows = 1;
    grdDict->setRowCount(2);
    // Row 1 stays so that an empty result shows a blank line, but its old cells must go. takeItem
    // hands the cell over, so it is deleted here.
    for (int c = 0; c < 3; ++c)
        delete grdDict->takeItem(1, c);

    MetrCntx ctx;
    DictMetrCntx(ctx, m_bOnln, CurrMetr);
    const QFont fMono = MonoFont(font().pointSizeF());
    for (int n = 1; n <= DictCnt; ++n) {
        const DictItem &e = DictList[size_t(n)];
        const bool bBlok = e.Blok >= 0 && e.Blok < int(m_aSctn.size()) && m_aSctn[size_t(e.Blok)];
        // For all sections the block must be one marked in DictLoad; otherwise it must be the
        // chosen block itself.
        if (!((bBlok && nSctn == -1) || nSctn == e.Blok))
            continue;
        if (e.Metr > MdlTCurr.Mtrs || e.Strm > MdlTCurr.Strs)
            continue;
        if (m_nBits == 0 && e.Wdth > 0)
            continue;
        if (!DictApplies(n, false, false, ctx.Clss.AplcMask, ctx.SlotPrcs))
            continue;
        StrmCntx sctx;
        // The stream context is made anew for each entry, since neighbouring entries may belong to
        // different streams.
        DictStrmCntx(sctx, m_bOnln, CurrMetr, e.Strm);
        grdDict->setRowCount(m_nRows + 1);
        auto *a = new QTableWidgetItem(DictRegText(n, int16_t(CurrMetr)));
        // The link from the row back to its entry; DictRowSlct and the lookup of the former row
        // read it.
        a->setData(Qt::UserRole, n);
        a->setFont(fMono);
        a->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        grdDict->setItem(m_nRows, 0, a);
        auto *b = new QTableWidgetItem(DictTypeName(n, ctx));
        b->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        grdDict->setItem(m_nRows, 1, b);
        auto *d = new QTableWidgetItem(DictMarkup(DictDesc(n, ctx, sctx), 0, int16_t(CurrMetr)));
        d->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        grdDict->setItem(m_nRows, 2, d);
        ++m_nRows;
    }
    if (m_nRows < 2)
        grdDict->setRowCount(2);
    grdDict->clearSelection();
    m_bGard = false;

    if (nPrev > 0) {
        const DictItem &p = DictList[size_t(nPrev)];
        for (int r = m_nRows - 1; r >= 1; --r) {
            const DictItem &e = DictList[size_t(grdDict->item(r, 0)->data(Qt::UserRole).toInt())];
            // A row for the whole register also matches, so when bits are switched off with bit 3
            // of a register selected, the selection falls back to that register's row.
            if (e.Blok == p.Blok && e.Reg == p.Reg && (e.Wdth == 0 || e.Wdth == p.Wdth)) {
                DictRowSlct(r);
                TopRowSet(r);
                break;
            }
        }
    }
    // The type column takes the width of its longest type name, never less than its own.
    int nType = DatmWdth;
    // Starts at row 0 so that the heading text fits too; the 12 pixels leave a margin around the
    // text.
    for (int r = 0; r < m_nRows; ++r)
        if (const QTableWidgetItem *it = grdDict->item(r, 1))
            nType = std::max(nType, grdDict->fontMetrics().horizontalAdvance(it->text()) + 12);
    grdDict->setColumnWidth(1, nType);
    grdDict->setUpdatesEnabled(true);
}

// Scrolls so that up to ten rows stay in view above the given one: row 25 puts row 15 at the top,
// and rows up to 11 put row 1 there.
void frmDictDspl::TopRowSet(int nRow)
{
    const int nTop = std::max(nRow - 10, 1);
    // Through the grid's own scrollTo, which keeps the columns where they are: QTableWidget's
    // scrollToItem goes past it.
    if (nTop < grdDict->rowCount())
        grdDict->scrollTo(grdDict->model()->index(nTop, 0), QAbstractItemView::PositionAtTop);
}

// Moves the yellow mark and the detail text from the old row to the new one. Any row below 1 or
// past the rows in use clears both; m_nSlct must still hold the old row when the cells are
// repainted, so it is set after the loop.
void frmDictDspl::DictRowSlct(int nRow)
{
    if (nRow >= m_nRows)
        nRow = -1;
    grdDict->setUpdatesEnabled(false);
    for (int c = 0; c < 3; ++c) {
        if (m_nSlct >= 1 && m_nSlct < m_nRows)
            if (QTableWidgetItem *it = grdDict->item(m_nSlct, c))
                it->setData(Qt::BackgroundRole, QVariant());
        if (nRow >= 1)
            if (QTableWidgetItem *it = grdDict->item(nRow, c))
                it->setBackground(SlctColr);
    }
    grdDict->setUpdatesEnabled(true);
    m_nSlct = nRow;
    if (nRow < 1) {
        txtDscr->clear();
        return;
    }
    const int n = grdDict->item(nRow, 0)->data(Qt::UserRole).toInt();
    txtDscr->setPlainText(DictDscrText(DictList[size_t(n)].Detl));
}

QString frmDictDspl::DictDscrText(const QString &sDetl) { return DictMarkup(sDetl, DscrWrap, int16_t(CurrMetr)); }

void frmDictDspl::SelChange()
{
    if (m_bGard)
        return;
    m_bGard = true;
    const int r = grdDict->currentRow();
    // The heading and the blank row of an empty grid fail this test and clear the selection.
    DictRowSlct(r >= 1 && r < m_nRows ? r : -1);
    m_bGard = false;
}

void frmDictDspl::DictMetrStep(int nStep)
{
    // The upper bound is held at 1 or more because std::clamp is undefined when it lies below the
    // lower one.
    const int n = std::clamp(CurrMetr + nStep, 1, std::max<int>(MdlTCurr.Mtrs, 1));
    if (n == CurrMetr)
        return;
    MetrSlct(n, false);
    activateWindow();
}

void frmDictDspl::MetrLost()
{
    const std::optional<int> n = MetrNmbr(txtMetr->text(), MdlTCurr.Mtrs);
    if (!n) {
        MsgBox(QStringLiteral("Value must lie between 1 and %1.").arg(MdlTCurr.Mtrs));
        // A refused entry leaves CurrMetr as it was and sends the user back to the box.
        FocusBack(txtMetr);
        return;
    }
    MetrSlct(*n, false);
    // Rewritten from CurrMetr so that the box shows what was taken: an entry of 2.4 turns into 2.
    txtMetr->setText(QString::number(CurrMetr));
}

void frmDictDspl::SrchLost()
{
    const bool bEntr = m_bSrchEntr;
    // Cleared before the length check, so that Enter on a phrase that is too long does not start a
    // search when the box is left later.
    m_bSrchEntr = false;
    const QString s = txtSrch->text().trimmed();
    // Blanks at the ends are trimmed first and do not count. On refusal m_sSrch keeps the former
    // phrase.
    if (s.size() > DictSrchMax) {
        MsgBox(QStringLiteral("Length must not exceed %1.").arg(DictSrchMax));
        FocusBack(txtSrch);
        return;
    }
    m_sSrch = s;
    txtSrch->setText(s);
    if (bEntr && !m_sSrch.isEmpty())
        SrchFind();
}

void frmDictDspl::SrchGo()
{
    if (FocusTest(cmdSrch))
        return;
    // The stored phrase is searched for, not the text in the box; SrchLost stores it.
    if (m_sSrch.isEmpty()) {
        MsgBox(QStringLiteral("Must specify a search string (maximum %1 characters).").arg(DictSrchMax));
        return;
    }
    SrchFind();
}

// Looks through the descriptions below the selected row, or from the first entry if none is
// selected, ignoring case. It does not wrap round: at the end the selection stays where it was.
void frmDictDspl::SrchFind()
{
    const int nStrt = m_nSlct < 1 ? 1 : m_nSlct + 1;
    const QString sFind = m_sSrch.toUpper();
    for (int r = nStrt; r < m_nRows; ++r) {
        const QTableWidgetItem *it = grdDict->item(r, 2);
        if (it && it->text().toUpper().contains(sFind)) {
            // setCurrentCell would reach DictRowSlct through SelChange; the guard leaves that to
            // the direct call below.
            m_bGard = true;
            grdDict->setCurrentCell(r, 0);
            m_bGard = false;
            DictRowSlct(r);
            TopRowSet(r);
            return;
        }
    }
    MsgBox(QStringLiteral("End of search."));
}

// Registers a maker under the form's name; each call gives a new form, which fits one that deletes
// itself on close. The tag form is registered along with it, so one call covers both.
void DictFormReg()
{
    FormMakerSet(QStringLiteral("frmDictDspl"), [] { return new frmDictDspl; });
    PlcTagFormReg();
}
