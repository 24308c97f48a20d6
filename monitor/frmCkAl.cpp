/*
 * Shows the checksum alarm words of the site and its meters as a grid of 16 bit columns, with a
 * note that names the bit under the cursor. The constructor builds the controls, the bit names and
 * the header row; CkAlShow then fills the other rows from the site image and the meter records,
 * and runs again after a successful poll. Clearing writes a command to the device and ends in a
 * poll, so the grid shows what was read back. Unload ends the connection and releases the lock,
 * once, however the form goes away.
 */
#include "monitor/frmCkAl.h"

#include "forms/CmndGard.h"
#include "forms/CtrlFit.h"
#include "forms/CtrlKit.h"
#include "forms/FormName.h"
#include "forms/FormUtil.h"
#include "link/CommCnct.h"
#include "link/MbusUtil.h"
#include "link/XferTran.h"
#include "model/ApplGlob.h"
#include "model/LinkState.h"
#include "model/MdlType.h"
#include "platform/MsgBox.h"

#include <QCloseEvent>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {
// Sizes are divided by this to get pixels: 855 gives a first column of 57 and 345 a bit column of
// at least 23.
constexpr int Tw = 15;
const QString Rsvd = QStringLiteral("[reserved]");

// The caller passes the new item to setItem; the table then owns it and deletes the one it
// replaces, so refilling the grid does not leak.
QTableWidgetItem *Cell(const QString &sText, bool bFixd)
{
    auto *p = new QTableWidgetItem(sText);
    p->setTextAlignment(Qt::AlignCenter);
    // The header row and column show what a cell stands for and cannot be chosen.
    p->setFlags(bFixd ? Qt::ItemIsEnabled : Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    if (bFixd)
        p->setBackground(QPalette().button());
    return p;
}
} // namespace

void CkAlFormReg()
{
    FormMakerSet(FormName::frmCkAl, [] { return new frmCkAl; });
}

frmCkAl::frmCkAl(QWidget *pParent) : QWidget(pParent)
{
    FormActvBind(this, [this] { FormActv(); });
    setObjectName(FormName::frmCkAl);
    setWindowTitle(QStringLiteral("Checksum Alarms"));
    // Held from here until Unload resets it.
    m_lock.emplace();

    grdCkAl = CtrlMake<QTableWidget>(this, QStringLiteral("grdCkAl"));
    grdCkAl->setColumnCount(17);
    grdCkAl->horizontalHeader()->hide();
    grdCkAl->verticalHeader()->hide();
    grdCkAl->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdCkAl->setSelectionMode(QAbstractItemView::SingleSelection);
    QFont f = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    f.setBold(true);
    grdCkAl->setFont(f);
    lblNote = CtrlMake<QLabel>(this, QStringLiteral("lblNote"));
    lblNote->setWordWrap(true);
    lblNote->setFrameShape(QFrame::Box);
    lblNote->setMinimumSize(3600 / Tw, 2 * fontMetrics().height() + 6);
    cmdCler = CtrlMake<QPushButton>(this, QStringLiteral("cmdCler"), QStringLiteral("&Clear"));
    cmdPoll = CtrlMake<QPushButton>(this, QStringLiteral("cmdPoll"), QStringLiteral("&Poll"));
    cmdDone = CtrlMake<QPushButton>(this, QStringLiteral("cmdDone"), QStringLiteral("&Done"));
    FormCnclSet(this, cmdDone);
    for (QPushButton *b : {cmdCler, cmdPoll, cmdDone}) {
        b->setAutoDefault(false);
        CtrlBold(b);
    }
    auto *bot = new QHBoxLayout;
    bot->addWidget(lblNote, 1);
    bot->addWidget(cmdCler, 0, Qt::AlignTop);
    bot->addWidget(cmdPoll, 0, Qt::AlignTop);
    bot->addWidget(cmdDone, 0, Qt::AlignTop);
    auto *all = new QVBoxLayout(this);
    all->addWidget(grdCkAl, 1);
    all->addLayout(bot);
    // The window has no size of its own: it follows its contents, and so changes when CkAlShow
    // gives the grid a new fixed size.
    all->setSizeConstraint(QLayout::SetFixedSize);

    // Both signals are needed: currentCellChanged covers moves by keyboard, while a click on the
    // cell that is already current raises only cellClicked.
    connect(grdCkAl, &QTableWidget::currentCellChanged, this, [this] { CellNote(); });
    connect(grdCkAl, &QTableWidget::cellClicked, this, [this] { CellNote(); });
    connect(cmdPoll, &QPushButton::clicked, this, [this] { cmdPoll_Click(); });
    connect(cmdCler, &QPushButton::clicked, this, [this] { cmdCler_Click(); });
    connect(cmdDone, &QPushButton::clicked, this, &QWidget::close);

    // Load.
    FormInit(this);
    m_pOcx = ocxMbus();
    const bool b207 = FirmVrsn >= 0x207;
    // Every bit starts as reserved and the known ones are then overwritten. The list index is the
    // bit number, and the three prover entries are named only from firmware 0x207 on.
    for (int b = 0; b < 16; ++b) {
        m_aSite << Rsvd;
        m_aMetr << Rsvd;
    }
    m_aSite[0] = QStringLiteral("Site configuration");
    m_aSite[2] = QStringLiteral("Virtual slave indirect address table");
    m_aSite[3] = QStringLiteral("Event log");
    if (b207) {
        m_aSite[8] = QStringLiteral("Prover configuration");
        m_aSite[9] = QStringLiteral("Prove results");
        m_aMetr[4] = QStringLiteral("Meter previous prove summary");
    }
    m_aMetr[0] = QStringLiteral("Meter configuration");
    m_aMetr[1] = QStringLiteral("Meter component analysis");
    m_aMetr[2] = QStringLiteral("Meter accumulators");
    m_aMetr[7] = QStringLiteral("Meter archive status");
    m_aMetr[8] = QStringLiteral("Meter archive detail, daily");
    m_aMetr[12] = QStringLiteral("Meter archive detail, hourly");

    // The header row is made once here. CkAlShow changes the row count but never goes below two,
    // so row 0 survives each refill.
    grdCkAl->setRowCount(1);
    grdCkAl->setItem(0, 0, Cell(QStringLiteral("Bits"), true));
    grdCkAl->setColumnWidth(0, 855 / Tw);
    for (int b = 0; b < 16; ++b) {
        grdCkAl->setColumnWidth(b + 1, std::max(345 / Tw, grdCkAl->fontMetrics().horizontalAdvance(QStringLiteral("15")) + 8));
        grdCkAl->setItem(0, b + 1, Cell(QString::number(b), true));
    }
    CkAlShow();
    FormPlace(this, 0, 0);
}

frmCkAl::~frmCkAl()
{
    Unload();
}

// Both closeEvent and the destructor call this; m_bClsd lets only the first call disconnect and
// release the lock.
void frmCkAl::Unload()
{
    if (m_bClsd)
        return;
    m_bClsd = true;
    MbusDscn();
    m_lock.reset();
}


void frmCkAl::FormActv()
{
    if (m_bClsd)
        return;
    MbusCnfg(this);
    grdCkAl->setFocus();
    // Each activation puts the cursor back on the site's bit 0, which also fills the note when the
    // cell changes.
    grdCkAl->setCurrentCell(1, 1);
}

void frmCkAl::closeEvent(QCloseEvent *e)
{
    Unload();
    QWidget::closeEvent(e);
}

void frmCkAl::CkAlShow()
{
    // The count is held to 0 to 16 because it sizes the grid and indexes MetrOnln. With 3 meters
    // there are 5 rows: header, site, and meters 1 to 3 in rows 2 to 4.
    const int nMtrs = std::clamp<int>(MdlTCurr.Mtrs, 0, 16);
    grdCkAl->setRowCount(nMtrs + 2);
    grdCkAl->setItem(1, 0, Cell(QStringLiteral("Site"), true));
    for (int m = 1; m <= nMtrs; ++m)
        grdCkAl->setItem(m + 1, 0, Cell(QStringLiteral("Meter %1").arg(m), true));
    // The row captions in the grid's bold font on one line each.
    GridColmFit(grdCkAl, 0, 855 / Tw);
    CkAlGridRow(1, SiteImage.CkAlWord);
    for (int m = 1; m <= nMtrs; ++m)
        CkAlGridRow(m + 1, MetrOnln[m - 1].CkAlWord);
    // The whole grid shows without scrolling.
    int w = 4, h = 4;
    // Adds up the real widths and heights after the caption column has been fitted; the 4 pixels
    // at the start leave room for the border.
    for (int c = 0; c < 17; ++c)
        w += grdCkAl->columnWidth(c);
    for (int r = 0; r < grdCkAl->rowCount(); ++r)
        h += grdCkAl->rowHeight(r);
    grdCkAl->setFixedSize(w, h);
    // Clear is offered only while bit 1 of the site status is set.
    cmdCler->setEnabled((SiteImage.SiteStat >> 1) & 1);
}

// Marks the set bits of the low 16; 0x0005 puts an X under 0 and 2. Clear bits get an empty cell,
// which wipes marks from an earlier poll.
void frmCkAl::CkAlGridRow(int nRow, uint32_t nWord)
{
    for (int b = 0; b < 16; ++b)
        grdCkAl->setItem(nRow, b + 1, Cell((nWord >> b) & 1 ? QStringLiteral("X") : QString(), false));
}

void frmCkAl::CellNote()
{
    const int r = grdCkAl->currentRow(), c = grdCkAl->currentColumn();
    // Header cells, and the -1 Qt gives when no cell is current, leave the note as it is. Column 0
    // holds captions, so column c stands for bit c - 1.
    if (r < 1 || c < 1 || c > 16)
        return;
    lblNote->setText(r == 1 ? m_aSite[c - 1] : m_aMetr[c - 1]);
}

void frmCkAl::cmdPoll_Click()
{
    CmndGard cmnd(this);
    if (MbusBusy(this))
        return;
    CommCnctRlse(CnctLvlIdnt);
    // If the connection cannot be had, the grid keeps its earlier marks.
    if (CommCnctNeed(this, CnctLvlPoll, MdlTCurr.MdlTIndx))
        CkAlShow();
}

void frmCkAl::cmdCler_Click()
{
    // This guard is still alive when cmdPoll_Click makes its own, so CmndGard has to bear nesting.
    CmndGard cmnd(this);
    if (MbusBusy(this))
        return;
    // The connection is obtained before the question is asked, so a user who answers Yes is not
    // then stopped by a failed connection.
    if (!CommCnctNeed(this, CnctLvlWrit, MdlTCurr.MdlTIndx))
        return;
    if (MsgBox(QStringLiteral("Do you want to clear all checksum alarms?"), vbYesNo) != vbYes)
        return;
    MbusCtrl *pOcx = m_pOcx ? m_pOcx : ocxMbus();
    XferWritInit(pOcx, 200, 1);
    MbusWordPutU(pOcx, 0, 2);
    XferRun(this, pOcx, QStringLiteral("Clearing checksum alarms"));
    // The marks are not erased here; the poll redraws them, so an alarm still set in the data
    // stays on view.
    cmdPoll_Click();
}
