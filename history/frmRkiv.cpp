#include "history/frmRkiv.h"

#include "editors/frmBmap.h"
#include "editors/frmLogf.h"
#include "forms/CmndGard.h"
#include "forms/CtrlKit.h"
#include "forms/EntryUtil.h"
#include "forms/FormName.h"
#include "forms/FormUtil.h"
#include "history/frmArbi.h"
#include "history/frmRkivPlot.h"
#include "history/HistCtrl.h"
#include "link/CommCnct.h"
#include "link/MbusUtil.h"
#include "model/ApplGlob.h"
#include "model/LinkState.h"
#include "model/MdlType.h"
#include "model/PjctData.h"
#include "platform/MsgBox.h"
#include "projfile/PrntCnfg.h"
#include "projfile/PrntPage.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr int Twip = 15;
const QColor ColrGrnd(0, 0, 0);
const QColor ColrText(0, 255, 0);

QColor Colr(uint32_t n, const QColor &dflt) { return n == RkivColrGrid ? dflt : WinColr(n); }

QGroupBox *Fram(QWidget *p, const char *sName, const char *sText, QWidget *pCtrl)
{
    auto *g = CtrlMake<QGroupBox>(p, QString::fromLatin1(sName), QString::fromLatin1(sText));
    auto *l = new QVBoxLayout(g);
    l->addWidget(pCtrl);
    return g;
}

} // namespace

void RkivFormReg()
{
    FormMakerSet(FormName::frmRkiv, [] { return new frmRkiv; });
    FormMakerSet(FormName::frmArbi, [] { return new frmArbi; });
}

frmRkiv::frmRkiv(QWidget *pParent) : HistForm(pParent)
{
    setObjectName(FormName::frmRkiv);
    setWindowTitle(QStringLiteral("Meter Archive"));
    setAttribute(Qt::WA_DeleteOnClose);
    PnlMetrMake();
    PnlRkrcMake();
    GridMake();
    LayoMake();
    FormLoad();
    BindMake();
    HintMake();
}

// The names and the meter selector.
void frmRkiv::PnlMetrMake()
{
    txtSnam = CtrlMake<QLineEdit>(this, "txtSnam");
    txtPjct = CtrlMake<QLineEdit>(this, "txtPjct");
    txtMtag = CtrlMake<QLineEdit>(this, "txtMtag");
    lblDsbl = CtrlMake<QLabel>(this, QStringLiteral("lblDsbl"), QStringLiteral("Disabled"));
    lblDsbl->setStyleSheet(QStringLiteral("color: rgb(255,0,0); font-weight: bold"));
    lblDsbl->hide();

    txtMetr = CtrlMake<QLineEdit>(this, "txtMetr");
    spnMetr = new SpinBtn(QStringLiteral("spnMetr"), this);
    pnlMetr = CtrlMake<QGroupBox>(this, QStringLiteral("pnlMetr"), QStringLiteral("Select Meter"));
    {
        auto *l = new QHBoxLayout(pnlMetr);
        l->addWidget(CtrlMake<QLabel>(pnlMetr, QString(), QStringLiteral("Meter")));
        l->addWidget(txtMetr);
        l->addWidget(spnMetr);
        txtMetr->setFixedWidth(40);
    }
}

// The archive file and the range of ages.
void frmRkiv::PnlRkrcMake()
{
    optRkFi[0] = CtrlMake<QRadioButton>(this, "optRkFi", 0, "Daily");
    optRkFi[1] = CtrlMake<QRadioButton>(this, "optRkFi", 1, "Hourly");
    txtRkr0 = CtrlMake<QLineEdit>(this, "txtRkr0");
    txtRkr1 = CtrlMake<QLineEdit>(this, "txtRkr1");
    spnRkr0 = new SpinBtn(QStringLiteral("spnRkr0"), this);
    spnRkr1 = new SpinBtn(QStringLiteral("spnRkr1"), this);
    cmdRead = CtrlMake<QPushButton>(this, "cmdRead", "&Add");
    cmdRmov = CtrlMake<QPushButton>(this, "cmdRmov", "&Remove");
    lblRkrc = CtrlMake<QLabel>(this, QStringLiteral("lblRkrc"));
    pnlRkrc = CtrlMake<QGroupBox>(this, QStringLiteral("pnlRkrc"), QStringLiteral("Select Archives"));
    {
        auto *l = new QGridLayout(pnlRkrc);
        l->addWidget(optRkFi[0], 0, 0);
        l->addWidget(optRkFi[1], 0, 1);
        l->addWidget(CtrlMake<QLabel>(pnlRkrc, QString(), QStringLiteral("Ages:")), 0, 2);
        l->addWidget(txtRkr0, 0, 3);
        l->addWidget(spnRkr0, 0, 4);
        l->addWidget(CtrlMake<QLabel>(pnlRkrc, QString(), QStringLiteral("to")), 0, 5);
        l->addWidget(txtRkr1, 0, 6);
        l->addWidget(spnRkr1, 0, 7);
        l->addWidget(cmdRead, 0, 8);
        l->addWidget(cmdRmov, 0, 9);
        l->addWidget(lblRkrc, 1, 0, 1, 10);
        txtRkr0->setFixedWidth(50);
        txtRkr1->setFixedWidth(50);
    }
}

// The result, the grid and the command buttons.
void frmRkiv::GridMake()
{
    lblMbusStat = CtrlMake<QLabel>(this, QStringLiteral("lblMbusStat"));
    lblMbusStat->setMinimumWidth(220);
    lblMbusTime = CtrlMake<QLabel>(this, QStringLiteral("lblMbusTime"));
    lblMbusTime->hide();
    pnlMbus = CtrlMake<QGroupBox>(this, QStringLiteral("pnlMbus"), QStringLiteral("Result"));
    {
        auto *l = new QVBoxLayout(pnlMbus);
        l->addWidget(lblMbusStat);
        l->addWidget(lblMbusTime);
    }

    grdRkiv = CtrlMake<QTableWidget>(this, QStringLiteral("grdRkiv"));
    grdRkiv->horizontalHeader()->hide();
    grdRkiv->verticalHeader()->hide();
    grdRkiv->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdRkiv->setSelectionMode(QAbstractItemView::SingleSelection);
    grdRkiv->setMinimumSize(11460 / Twip, 5130 / Twip);
    {
        QPalette pal = grdRkiv->palette();
        pal.setColor(QPalette::Base, ColrGrnd);
        pal.setColor(QPalette::Text, ColrText);
        pal.setColor(QPalette::Highlight, ColrGrnd);
        pal.setColor(QPalette::HighlightedText, ColrText);
        grdRkiv->setPalette(pal);
    }

    cmdCnct = CtrlMake<QPushButton>(this, "cmdCnct", "Co&nnect");
    cmdUpdC = CtrlMake<QPushButton>(this, "cmdUpdC", "&Upd Current");
    cmdUpdA = CtrlMake<QPushButton>(this, "cmdUpdA", "U&pdate All");
    cmdCler = CtrlMake<QPushButton>(this, "cmdCler", "C&lear");
    cmdLogf = CtrlMake<QPushButton>(this, "cmdLogf", "&Log");
    cmdPrnt = CtrlMake<QPushButton>(this, "cmdPrnt", "&Print");
    cmdPlot = CtrlMake<QPushButton>(this, "cmdPlot", "Plo&t");
    cmdClos = CtrlMake<QPushButton>(this, "cmdClos", "&Close");
    for (QPushButton *p : {cmdCnct, cmdUpdC, cmdUpdA, cmdCler, cmdLogf, cmdPrnt, cmdPlot, cmdClos})
        CtrlBold(p);
    lblNote = CtrlMake<QLabel>(this, QStringLiteral("lblNote"));
    lblNote->setWordWrap(true);
}

void frmRkiv::LayoMake()
{
    auto *lay = new QVBoxLayout(this);
    auto *top = new QHBoxLayout;
    top->addWidget(Fram(this, nullptr, "Site Name", txtSnam), 3);
    top->addWidget(Fram(this, nullptr, "Project", txtPjct), 2);
    top->addWidget(Fram(this, nullptr, "Meter Tag", txtMtag), 2);
    top->addWidget(lblDsbl);
    lay->addLayout(top);
    auto *mid = new QHBoxLayout;
    mid->addWidget(pnlMetr);
    mid->addWidget(pnlRkrc, 1);
    mid->addWidget(pnlMbus);
    lay->addLayout(mid);
    lay->addWidget(grdRkiv, 1);
    lay->addWidget(lblNote);
    auto *bot = new QHBoxLayout;
    for (QPushButton *b : {cmdCnct, cmdUpdC, cmdUpdA, cmdCler, cmdLogf, cmdPrnt, cmdPlot, cmdClos}) {
        b->setMinimumWidth(std::max(1200 / Twip, b->sizeHint().width()));
        bot->addWidget(b);
    }
    lay->addLayout(bot);
}

void frmRkiv::FormLoad()
{
    m_lock.emplace();
    FormInit(this);
    for (QLineEdit *p : {txtSnam, txtPjct, txtMtag})
        StylIdnt(p, false, 0, 0);
    for (QLineEdit *p : {txtMetr, txtRkr0, txtRkr1})
        StylSlct(p);
    RkivStor.Depth = 1;
    grdRkiv->setColumnCount(2);
    grdRkiv->setRowCount(1);
    grdRkiv->setColumnWidth(0, 4800 / Twip);
    grdRkiv->setColumnWidth(1, 0);
    CellPut(0, 0, {QStringLiteral("Description \\ Age")}, true);
    RkivStor.File = -1;
    RkivColmResize(0);
    LogfDone = false;
    RkivNotePrfx = QStringLiteral("To read archives, select meter, archive file, and age range, then click Add.");
    FormPlace(this, 0, 0);
    RkivStor.Depth = 0;
}

// The entry boxes' notes, checks and steps.
void frmRkiv::BindMake()
{
    const QString sNames = QStringLiteral("Changes made here will appear in the log and report only.");
    const auto Hint = [this](QWidget *p, QString s) {
        FieldBind(qobject_cast<QLineEdit *>(p), {[this, s] { NoteShow(s); }, nullptr, nullptr});
    };
    for (QLineEdit *p : {txtSnam, txtPjct, txtMtag})
        Hint(p, sNames);

    FieldBind(txtMetr, {[this] {
                            NoteShow(QStringLiteral("The meter selected, between 1 and %1.  ").arg(MdlTCurr.Mtrs)
                                     + RkivNotePrfx);
                        },
                        [this] { MetrLost(); }, [] { return QString::number(CurrMetr); }});
    ArrwStepBind(txtMetr, [this](int d) { RkivMetrStep(d); });
    spnMetr->Step = [this](int d) {
        if (!FocusValidate(txtMetr, cmdClos))
            RkivMetrStep(d);
    };
    const QString sAges = QStringLiteral("0 is the current active record, 1 is the latest archived record, and so on.  ");
    FieldBind(txtRkr0, {[this, sAges] { NoteShow(sAges + RkivNotePrfx); }, [this] { AgeLost(false); },
                        [this] { return QString::number(RkivAgeFrom); }});
    FieldBind(txtRkr1, {[this, sAges] { NoteShow(sAges + RkivNotePrfx); }, [this] { AgeLost(true); },
                        [this] { return QString::number(RkivAgeTo); }});
    ArrwStepBind(txtRkr0, [this](int d) { RkivFromStep(d); }, 10);
    ArrwStepBind(txtRkr1, [this](int d) { RkivToStep(d); }, 10);
    spnRkr0->Step = [this](int d) {
        if (!FocusValidate(txtRkr0, cmdClos))
            RkivFromStep(d);
    };
    spnRkr1->Step = [this](int d) {
        if (!FocusValidate(txtRkr1, cmdClos))
            RkivToStep(d);
    };
    connect(txtRkr0, &QLineEdit::textEdited, this, [this] { AgeCheck(); });
    connect(txtRkr1, &QLineEdit::textEdited, this, [this] { AgeCheck(); });
    for (int i = 0; i < 2; ++i)
        connect(optRkFi[size_t(i)], &QRadioButton::clicked, this, [this, i] { FileClck(i); });
}

// The hint line of each button, and what the buttons and the grid do.
void frmRkiv::HintMake()
{
    const std::pair<QPushButton *, const char *> aHint[] = {
        {cmdCnct, "Establish connection with the module."},
        {cmdUpdC, "Read or refresh the selected meter's archive-in-progress."},
        {cmdUpdA, "Refresh all displayed archives."},
        {cmdCler, "Clear all archives from the grid."},
        {cmdPlot, "Plot archive values."},
        {cmdRead, "Add the selected archives to the grid.  After the reading is completed, scroll the grid to view them."},
        {cmdRmov, "Remove the selected archives from the grid."},
        {cmdPrnt, "Print the current data."},
        {cmdLogf, "Log data into a file."},
        {cmdClos, ""},
    };
    for (const auto &[b, s] : aHint)
        HintSet(b, QString::fromLatin1(s));
    for (QWidget *p : {static_cast<QWidget *>(optRkFi[0]), static_cast<QWidget *>(optRkFi[1]),
                       static_cast<QWidget *>(grdRkiv)})
        HintSet(p, QString());
    connect(cmdCnct, &QPushButton::clicked, this, &frmRkiv::CmdCnct);
    connect(cmdUpdC, &QPushButton::clicked, this, &frmRkiv::CmdUpdC);
    connect(cmdUpdA, &QPushButton::clicked, this, &frmRkiv::CmdUpdA);
    connect(cmdRead, &QPushButton::clicked, this, &frmRkiv::CmdRead);
    connect(cmdRmov, &QPushButton::clicked, this, &frmRkiv::CmdRmov);
    connect(cmdCler, &QPushButton::clicked, this, &frmRkiv::CmdCler);
    connect(cmdLogf, &QPushButton::clicked, this, &frmRkiv::CmdLogf);
    connect(cmdPrnt, &QPushButton::clicked, this, &frmRkiv::CmdPrnt);
    connect(cmdPlot, &QPushButton::clicked, this, &frmRkiv::CmdPlot);
    connect(cmdClos, &QPushButton::clicked, this, &frmRkiv::CmdClos);
    connect(grdRkiv, &QTableWidget::cellClicked, this, &frmRkiv::GridClck);
    connect(grdRkiv, &QTableWidget::itemSelectionChanged, this, [this] {
        if (RkivStor.Depth == 0 && grdRkiv->selectedItems().size() > 1)
            grdRkiv->setCurrentCell(grdRkiv->currentRow(), grdRkiv->currentColumn());
    });
}

frmRkiv::~frmRkiv() = default;

MbusCtrl *frmRkiv::Ocx() const { return ocxMbus(); }

void frmRkiv::FormActv()
{
    if (m_bClsd)
        return;
    MbusCnfg(this);
    if (m_bActv)
        return;
    m_bActv = true;
    txtMetr->setText(QString::number(CurrMetr));
    optRkFi[0]->setChecked(true);
    FileClck(0);
}

void frmRkiv::closeEvent(QCloseEvent *e)
{
    if (!m_bClsd) {
        // A command of this window works on it between its transactions as well: the window
        // stays until the command ends, as it does while any transaction is in flight.
        const bool bCmnd = CmndRuns(this);
        if (MbusBusy(this) || bCmnd) {
            if (bCmnd)
                lblMbusStat->setText(QStringLiteral("Please wait for I/O to complete."));
            e->ignore();
            return;
        }
        m_bClsd = true;
        m_bActv = false;
        LogfText.clear();
        LogfCsv.clear();
        MbusDscn();
        m_lock.reset();
    }
    HistForm::closeEvent(e);
}

bool frmRkiv::eventFilter(QObject *o, QEvent *e)
{
    if (o == grdRkiv && e->type() == QEvent::KeyPress) {
        const int k = static_cast<QKeyEvent *>(e)->key();
        if (k == Qt::Key_Space || k == Qt::Key_Return || k == Qt::Key_Enter) {
            GridClck(grdRkiv->currentRow(), grdRkiv->currentColumn());
            return true;
        }
    }
    return HistForm::eventFilter(o, e);
}

void frmRkiv::NoteShow(const QString &s) { lblNote->setText(s); }

// ---- Store mirror -------------------------------------------------------------------------------

void frmRkiv::CellPut(int r, int c, const RkivCell &cell, bool bHead)
{
    QTableWidgetItem *p = grdRkiv->item(r, c);
    if (!p) {
        p = new QTableWidgetItem;
        p->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        grdRkiv->setItem(r, c, p);
    }
    p->setText(cell.Text);
    const bool bFixd = r == 0 || c == 0;
    const QColor fore = bFixd && !(bHead && c > 0) ? QApplication::palette().color(QPalette::ButtonText) : ColrText;
    const QColor back = bFixd ? QApplication::palette().color(QPalette::Button) : ColrGrnd;
    p->setForeground(Colr(cell.Fore, c > 0 && r == 0 ? QColor(Qt::white) : fore));
    p->setBackground(Colr(cell.Back, back));
    if (c == 0)
        p->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    else if (r == 0)
        p->setTextAlignment(Qt::AlignCenter);
    else
        p->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

void frmRkiv::RkivLayoShow()
{
    const MetrOnlnRec &o = MetrOnln[size_t(std::clamp<int>(CurrMetr, 1, MetrMax) - 1)];
    txtSnam->setText(SiteImage.SiteName.trimmed());
    txtPjct->setText(SiteImage.PjctName.trimmed());
    txtMtag->setText(o.Tag);
    if (o.PollFlag == 0)
        lblMbusStat->setText(QStringLiteral("Not Connected"));
    lblDsbl->setVisible(!(o.CtrlOpts & 0x8000));
    ++RkivStor.Depth;
    grdRkiv->setRowCount(RkivStor.RowCnt);
    for (int r = 1; r < RkivStor.RowCnt; ++r)
        CellPut(r, 0, RkivStor.Desc[size_t(r)], false);
    grdRkiv->setVisible(RkivStor.GridVisi);
    --RkivStor.Depth;
    GridDue(1, 0);
    GridSync();
}

void frmRkiv::ColmLook(int c, bool bArch)
{
    grdRkiv->setColumnWidth(c, bArch ? 1560 / Twip : 0);
}

void frmRkiv::RkivColmIns(int16_t p) { GridDue(p, 0); }

void frmRkiv::RkivColmShow(int16_t c) { GridDue(INT_MAX, c); }

void frmRkiv::RkivColmFrom(int16_t nFrst) { GridDue(nFrst, 0); }

void frmRkiv::GridDue(int nShft, int nColm)
{
    m_nGridShft = std::min(m_nGridShft, nShft);
    if (nColm > 0)
        m_aGridColm.push_back(nColm);
    if (!m_bGridPost) {
        m_bGridPost = true;
        QMetaObject::invokeMethod(this, [this] { GridSync(); }, Qt::QueuedConnection);
    }
}

void frmRkiv::GridSync()
{
    m_bGridPost = false;
    const int nShft = std::exchange(m_nGridShft, INT_MAX);
    const std::vector<int> aColm = std::exchange(m_aGridColm, {});
    if (nShft != INT_MAX)
        GridFrom(std::max(nShft, 1));
    for (int c : aColm)
        if (c < nShft)
            GridColmShow(c);
}

void frmRkiv::GridColmShow(int c)
{
    if (c < 1 || c > RkivStor.ColmCnt)
        return;
    ++RkivStor.Depth;
    const RkivColmRec &colm = RkivStor.Colm[size_t(c)];
    CellPut(0, c, colm.Cell[0], true);
    for (int r = 1; r < RkivStor.RowCnt; ++r)
        CellPut(r, c, colm.Cell[size_t(r)], false);
    ColmLook(c, true);
    --RkivStor.Depth;
}

void frmRkiv::GridFrom(int nFrst)
{
    ++RkivStor.Depth;
    grdRkiv->setColumnCount(std::max<int>(RkivStor.ColmCnt, 1) + 1);
    if (RkivStor.ColmCnt == 0) {
        for (int r = 0; r < grdRkiv->rowCount(); ++r)
            delete grdRkiv->takeItem(r, 1);
        ColmLook(1, false);
    }
    for (int c = std::max(nFrst, 1); c <= RkivStor.ColmCnt; ++c)
        GridColmShow(c);
    --RkivStor.Depth;
}

void frmRkiv::RkivRangeShow(const QString &sCptn)
{
    lblRkrc->setText(sCptn);
    AgeCheck();
}

// ---- Selection ----------------------------------------------------------------------------------

void frmRkiv::Form_SlctMetr()
{
    txtMetr->setText(QString::number(CurrMetr));
    lblRkrc->setText(RkivRangeCptn());
    RkivClear();
}

void frmRkiv::RkivClear()
{
    ++RkivStor.Depth;
    RkivStorClr(this);
    RkivAgeFrom = RkivAgeTo = 0;
    RkivAddRmovRfsh();
    Rpt = RkivRptRec();
    txtRkr0->setText(QStringLiteral("0"));
    txtRkr1->setText(QStringLiteral("0"));
    --RkivStor.Depth;
    GridSync();
}

void frmRkiv::RkivAddRmovEnbl(int32_t nFrst, int32_t nLast)
{
    cmdRead->setEnabled(nLast >= nFrst);
    cmdRmov->setEnabled(nLast >= nFrst);
}

void frmRkiv::RkivAddRmovRfsh() { RkivAddRmovEnbl(RkivAgeFrom, RkivAgeTo); }

void frmRkiv::FileClck(int nIndx)
{
    if (nIndx == RkivStor.File)
        return;
    // The file's table may be waiting for a read: it stays as it is until the read is over.
    if (RkivStor.File >= 0 && MbusBusy(this)) {
        optRkFi[size_t(RkivStor.File)]->setChecked(true);
        return;
    }
    RkivStor.File = int16_t(nIndx);
    lblRkrc->setText(RkivRangeCptn());
    RkivClear();
}

void frmRkiv::MetrLost()
{
    MetrBoxLost(txtMetr);
}

void frmRkiv::RkivMetrStep(int nDelta)
{
    MetrBoxStep(this, nDelta);
}

void frmRkiv::AgeCheck()
{
    const auto a = SlctNmbr(txtRkr0->text(), 0, RkivStor.AgeMax);
    const auto b = SlctNmbr(txtRkr1->text(), 0, RkivStor.AgeMax);
    if (!a || !b) {
        cmdRead->setEnabled(false);
        cmdRmov->setEnabled(false);
    } else
        RkivAddRmovEnbl(*a, *b);
}

void frmRkiv::AgeLost(bool bLast)
{
    QLineEdit *pBox = bLast ? txtRkr1 : txtRkr0;
    const auto n = BoxTake(pBox, 0, RkivStor.AgeMax);
    if (!n)
        return;
    (bLast ? RkivAgeTo : RkivAgeFrom) = int16_t(*n);
    pBox->setText(QString::number(*n));
    RkivAddRmovRfsh();
}

void frmRkiv::RkivFromStep(int nDelta)
{
    const int16_t n = int16_t(std::clamp(RkivAgeFrom + nDelta, 0, int(RkivStor.AgeMax)));
    if (n == RkivAgeFrom)
        return;
    RkivAgeFrom = n;
    txtRkr0->setText(QString::number(n));
    RkivAddRmovRfsh();
}

void frmRkiv::RkivToStep(int nDelta)
{
    const int16_t n = int16_t(std::clamp(RkivAgeTo + nDelta, 0, int(RkivStor.AgeMax)));
    if (n == RkivAgeTo)
        return;
    RkivAgeTo = n;
    txtRkr1->setText(QString::number(n));
    RkivAddRmovRfsh();
}

// ---- Commands -----------------------------------------------------------------------------------

bool frmRkiv::CmdGate(QWidget *pBtn, bool bBusy)
{
    if (FocusTest(pBtn))
        return false;
    return !(bBusy && MbusBusy(this));
}

void frmRkiv::CmdCnct()
{
    CmndGard cmnd(this, CmndGard::HoldRfse);
    const auto sync = qScopeGuard([this] { GridSync(); });
    if (CmdGate(cmdCnct, true))
        RkivCnct(this, Ocx(), this);
}

void frmRkiv::CmdUpdC()
{
    CmndGard cmnd(this, CmndGard::HoldRfse);
    const auto sync = qScopeGuard([this] { GridSync(); });
    if (CmdGate(cmdUpdC, true) && RkivCnct(this, Ocx(), this))
        RkivRead(0, true, this, Ocx(), this);
}

void frmRkiv::CmdUpdA()
{
    CmndGard cmnd(this, CmndGard::HoldRfse);
    const auto sync = qScopeGuard([this] { GridSync(); });
    if (!CmdGate(cmdUpdA, true) || !RkivCnct(this, Ocx(), this))
        return;
    const int n = RkivStor.ColmCnt;
    for (int i = 1; i <= n && i <= RkivStor.ColmCnt; ++i)
        if (!RkivRead(RkivStor.Colm[size_t(i)].Age, true, this, Ocx(), this))
            break;
}

void frmRkiv::CmdRead()
{
    CmndGard cmnd(this, CmndGard::HoldRfse);
    const auto sync = qScopeGuard([this] { GridSync(); });
    if (!CmdGate(cmdRead, true) || !RkivCnct(this, Ocx(), this))
        return;
    // The module may hold fewer records than when the ages were chosen: it is not asked for more.
    for (int a = RkivAgeFrom; a <= std::min<int>(RkivAgeTo, RkivStor.AgeMax); ++a)
        if (!RkivRead(int16_t(a), false, this, Ocx(), this))
            break;
}

void frmRkiv::CmdRmov()
{
    if (CmdGate(cmdRmov, true))
        RkivRmov(RkivAgeFrom, RkivAgeTo, this);
    GridSync();
}

void frmRkiv::CmdCler()
{
    if (CmdGate(cmdCler, true))
        RkivClear();
}

void frmRkiv::CmdClos()
{
    if (CmdGate(cmdClos, true))
        close();
}

void frmRkiv::CmdPlot()
{
    if (FocusTest(cmdPlot))
        return;
    setCursor(Qt::WaitCursor);
    QString sErr;
    if (!RkivChrtLoad(&sErr)) {
        unsetCursor();
        MsgBox(QStringLiteral("The chart cannot be shown: ") + sErr, vbExclamation);
        return;
    }
    frmRkivPlot dlg(this);
    unsetCursor();
    DlgExec(dlg);
}

RkivRptName frmRkiv::Names() const { return {txtSnam->text(), txtPjct->text(), txtMtag->text()}; }

void frmRkiv::CmdLogf()
{
    if (FocusTest(cmdLogf))
        return;
    LogfText.clear();
    LogfCsv.clear();
    if (RkivStor.ColmCnt == 0) {
        MsgBox(QStringLiteral("No data has been read."), vbExclamation);
        return;
    }
    RkivRptBuild(Rpt, Names());
    LogfShow(this, RkivLogText(Rpt), RkivLogCsv(Rpt));
    activateWindow();
}

void frmRkiv::CmdPrnt()
{
    if (FocusTest(cmdPrnt))
        return;
    if (RkivStor.ColmCnt == 0) {
        MsgBox(QStringLiteral("No data has been read."), vbExclamation);
        return;
    }
    bool bFail = false;
    {
        BusyGard busy;
        if (PrntSlct(-1, windowTitle())) {
            RkivRptBuild(Rpt, Names());
            bFail = !RkivPrntPages(Rpt);
        }
    }
    if (bFail)
        MsgBox(PrntFailMsg(), vbExclamation);
}

// ---- Grid and pop-ups ---------------------------------------------------------------------------

void frmRkiv::GridClck(int r, int c)
{
    if (RkivStor.Depth != 0 || c < 1 || c > RkivStor.ColmCnt)
        return;
    const RkivColmRec &colm = RkivStor.Colm[size_t(c)];
    if (r == 3 && RkivStor.RowFrst > 3)
        RkivAlrmShow(colm.Alrm);
    else if (r == 4 && RkivStor.RowFrst > 4)
        RkivStatShow(colm.Stat);
    else if (r >= RkivStor.RowFrst && r < RkivStor.RowCnt) {
        const RkivRowDefRec &def = RkivStor.RowDef[size_t(r)];
        if (def.Alrm == 1)
            RkivAlrmShow(colm.Valu[size_t(r)].Lng());
        else if (def.Mult && !FormIsOpen(FormName::frmArbi)) {
            if (auto *pArbi = qobject_cast<frmArbi *>(FormOpen(FormName::frmArbi)))
                pArbi->ValuSet(colm.Valu[size_t(r)].Lng());
        }
    }
}

namespace {

void BmapPopUp(QPointer<frmBmap> &lo, const BmapDefn &d, QWidget *pOwnr)
{
    QWidget *top = pOwnr->window();
    lo = new frmBmap(top == pOwnr ? nullptr : top);
    QPointer<frmBmap> ed = lo;
    QObject::connect(ed, &frmBmap::Unloaded, pOwnr, [&lo] { lo = nullptr; });
    ed->ShowDefn(d);
    // lo is the owner's: it is touched only while the owner is there.
    const QPointer<QWidget> pO(pOwnr);
    WaitEnbl(pOwnr);
    if (pO)
        lo = nullptr;
}

} // namespace

void frmRkiv::RkivAlrmShow(int32_t nWord)
{
    BmapDefn d;
    BmapDefnInit(d);
    d.Cptn = QStringLiteral("Cumulative Meter Alarms");
    d.GrupCptn[0] = d.GrupCptn[1] = QStringLiteral(" ");
    for (int16_t b = 0; b < 16; ++b)
        d.BitLabl[size_t(b)] = RkivAlrmBmapLabl(b);
    d.ClerColr[0] = d.ClerColr[1] = BmapBtnText;
    d.SetColr[0] = d.SetColr[1] = 0x0000FF;
    d.EditMask = 0;
    d.Ownr = this;
    d.ModlFlag = true;
    d.Valu = nWord;
    BmapPopUp(loBmapRkAl, d, this);
}

void frmRkiv::RkivStatShow(int32_t nWord)
{
    BmapDefn d;
    BmapDefnInit(d);
    d.Cptn = QStringLiteral("Cumulative Meter Status");
    d.GrupCptn[0] = MdlTCurr.Mult ? QStringLiteral(" ") : QString();
    d.GrupCptn[1] = QStringLiteral(" ");
    for (int16_t b = 0; b < 16; ++b)
        d.BitLabl[size_t(b)] = RkivStatLabl(b);
    d.ClerColr[0] = d.ClerColr[1] = BmapBtnText;
    d.SetColr[0] = d.SetColr[1] = 0x004080;
    d.Ownr = this;
    d.ModlFlag = true;
    d.Valu = nWord;
    BmapPopUp(loBmapRkSt, d, this);
}
