/*
 * Lets the user run single Modbus reads and writes by hand or on a timer, and view or edit the
 * block of words they carry. The words live in m_aValu, with m_aFrsh marking those that agree with
 * the last successful transaction; the 16-bit and 32-bit boxes are just views of them, redrawn by
 * MstrValuLayo and MstrValuShow. MstrSend moves the words to or from the shared control and waits
 * while events go on running. The window can therefore be closed or deleted in mid-wait, which is
 * why the callers hold a QPointer and test the flags again afterwards. Port settings are edited in
 * m_port and reach the control through MstrPortAply.
 */
#include "link/frmMbusMstr.h"

#include "forms/CmndGard.h"
#include "forms/CtrlKit.h"
#include "link/PortPanl.h"

#include "forms/EntryUtil.h"
#include "forms/FormName.h"
#include "forms/FormUtil.h"
#include "link/CommCnct.h"
#include "link/MbusUtil.h"
#include "model/ApplGlob.h"
#include "platform/MbusCtrl.h"
#include "platform/MsgBox.h"
#include "platform/NumText.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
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
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Cyan marks a fresh word and yellow one that is not; blue and dark red tell whether the port is
// open.
const QColor ColrCyan(0, 255, 255);
const QColor ColrYelw(255, 255, 0);
const QColor ColrBlue(0, 0, 255);
const QColor ColrDkRd(192, 0, 0);

// The order is shared by the list box, BankRead and BankWrit, and the two bit banks must stay
// first because BankClck takes any index below 2 as bits.
const char *const BankText[] = {"Discrete Coils", "Discrete Inputs", "Input Registers", "Holding Registers"};
constexpr int BankHold = 3;
// Read and write function of each bank; 0: the bank cannot be written.
constexpr int16_t BankRead[] = {1, 2, 4, 3};
// 15 writes several coils, 16 several holding registers. A 0 makes MstrSend return without a
// transaction.
constexpr int16_t BankWrit[] = {15, 0, 0, 16};

QColor BtnFace() { return QApplication::palette().color(QPalette::Button); }

// A number typed by the user: the program's locale entry conversion.
bool NumParse(const QString &sText, double &x)
{
    return EntrDbl(sText.trimmed(), x);
}

// A whole number typed by the user; hexadecimal and octal entries (base 16, 8) are digits only.
bool IntParse(const QString &sText, int64_t &n, int nBase = 10)
{
    // Decimal entries go through the program's own conversion and so are bounded to 32 bits; the
    // caller still checks the range its field allows.
    if (nBase == 10) {
        int32_t n32 = 0;
        if (!EntrInt32(sText.trimmed(), n32))
            return false;
        n = n32;
        return true;
    }
    bool bOk = false;
    // A failed conversion leaves n at 0, which is also a valid entry, so callers must look at the
    // returned flag.
    n = sText.trimmed().toLongLong(&bOk, nBase);
    return bOk;
}

} // namespace

// ---- Window -----------------------------------------------------------------------------------

frmMbusMstr::frmMbusMstr(QWidget *pParent) : QWidget(pParent)
{
    FormActvBind(this, [this] { FormActv(); });
    setObjectName(QStringLiteral("frmMbusMstr"));
    setWindowTitle(QStringLiteral("Modbus Master"));
    // PortMake has to run first: it creates m_pPanl, through which TranMake builds the slave and
    // time-out boxes.
    auto *fraPort = PortMake();
    auto *fraTran = TranMake();
    auto *fraActn = ActnMake();
    auto *fraRslt = RsltMake();
    // Only the 16-bit frame is returned. The other two are members, because their enabled state is
    // set later.
    auto *fraDsp16 = DsplMake();
    ValuMake();
    auto *lay = new QHBoxLayout(this);
    auto *left = new QVBoxLayout;
    left->addWidget(fraPort);
    left->addWidget(fraTran);
    left->addWidget(fraActn);
    left->addWidget(fraRslt);
    auto *mid = new QVBoxLayout;
    mid->addWidget(fraDsp32);
    mid->addWidget(fraDsp16);
    mid->addWidget(fraDsp8);
    mid->addStretch();
    lay->addLayout(left);
    lay->addLayout(mid);
    lay->addWidget(fraValu);

    tmrAuto = new QTimer(this);
    tmrAuto->setObjectName(QStringLiteral("tmrAuto"));

    // Comes last, as it fills and connects the controls and the timer made above.
    FormLoad();
}

// Set Port
QGroupBox *frmMbusMstr::PortMake()
{
    txtPsta = CtrlMake<QLineEdit>(this, "txtPsta");
    txtPsta->setReadOnly(true);
    txtPsta->setFocusPolicy(Qt::NoFocus);
    // A click on a list or option stores the new code in the window's copy and applies it.
    m_pPanl = new PortPanl(this, m_port, [this] { MstrPortAply(); });
    m_pPanl->ListMake(this);
    cboPort = m_pPanl->cboPort;
    cboBaud = m_pPanl->cboBaud;
    auto *fraPort = CtrlMake<QGroupBox>(this, QString(), QStringLiteral("Set Port"));
    {
        auto *l = new QGridLayout(fraPort);
        l->addWidget(txtPsta, 0, 0, 1, 4);
        l->addWidget(cboPort, 1, 0, 1, 2);
        l->addWidget(cboBaud, 1, 2, 1, 2);
        l->addWidget(m_pPanl->OptMake(this, &PortLoclRec::Prty, {0, 1, 2}), 2, 0);
        l->addWidget(m_pPanl->OptMake(this, &PortLoclRec::Mode, {0, 1}), 2, 1);
        l->addWidget(m_pPanl->OptMake(this, &PortLoclRec::Dbts, {0, 1}), 2, 2);
        l->addWidget(m_pPanl->OptMake(this, &PortLoclRec::Sbts, {0, 1}), 2, 3);
    }
    return fraPort;
}

// Set Transaction
// An accepted entry that changes the settings applies them; a new slave's values are stale.
QGroupBox *frmMbusMstr::TranMake()
{
    // 1 to 247 are the addresses Modbus gives to individual slaves; broadcast address 0 is
    // refused.
    txtSlav = m_pPanl->FldMake(this, &PortLoclRec::SlavAddr, 1, 247, [this](bool bChng) {
        if (!bChng)
            return;
        MstrPortAply();
        FrshClr();
        MstrValuShow();
    });
    // A new time-out leaves the fresh marks alone, since the values still come from the same
    // slave.
    txtTmot = m_pPanl->FldMake(this, &PortLoclRec::RspTmot, 100, 32767, [this](bool bChng) {
        if (bChng)
            MstrPortAply();
    });
    optRead = CtrlMake<QRadioButton>(this, QStringLiteral("optRead"), "Read");
    optWrit = CtrlMake<QRadioButton>(this, QStringLiteral("optWrit"), "Write");
    cboBank = CtrlMake<QComboBox>(this, QStringLiteral("cboBank"));
    txtRgad = CtrlMake<QLineEdit>(this, "txtRgad");
    txtNreg = CtrlMake<QLineEdit>(this, "txtNreg");
    auto *fraTran = CtrlMake<QGroupBox>(this, QString(), QStringLiteral("Set Transaction"));
    {
        auto *l = new QGridLayout(fraTran);
        l->addWidget(CtrlMake<QLabel>(this, QString(), "Slave Address"), 0, 0);
        l->addWidget(txtSlav, 0, 1);
        l->addWidget(CtrlMake<QLabel>(this, QString(), "Time Out (ms)"), 1, 0);
        l->addWidget(txtTmot, 1, 1);
        l->addWidget(GrupMake("Function", {optRead, optWrit}), 0, 2, 2, 1);
        l->addWidget(CtrlMake<QLabel>(this, QString(), "Register"), 2, 0);
        l->addWidget(cboBank, 2, 1, 1, 2);
        l->addWidget(CtrlMake<QLabel>(this, QString(), "Offset"), 3, 0);
        l->addWidget(txtRgad, 3, 1);
        l->addWidget(CtrlMake<QLabel>(this, QString(), "Count"), 4, 0);
        l->addWidget(txtNreg, 4, 1);
    }
    return fraTran;
}

// Action
QGroupBox *frmMbusMstr::ActnMake()
{
    cmdSend = CtrlMake<QPushButton>(this, QStringLiteral("cmdSend"), QStringLiteral("&Send Cmd"));
    optAuto[0] = CtrlMake<QRadioButton>(this, CtrlIndx("optAuto", 0), "Manual");
    optAuto[1] = CtrlMake<QRadioButton>(this, CtrlIndx("optAuto", 1), "Auto");
    txtAuto = CtrlMake<QLineEdit>(this, "txtAuto");
    cmdClos = CtrlMake<QPushButton>(this, QStringLiteral("cmdClos"), QStringLiteral("&Close"));
    auto *fraActn = CtrlMake<QGroupBox>(this, QString(), QStringLiteral("Action"));
    {
        auto *l = new QGridLayout(fraActn);
        l->addWidget(cmdSend, 0, 0);
        l->addWidget(GrupMake("", {optAuto[0], optAuto[1]}), 0, 1, 2, 1);
        l->addWidget(CtrlMake<QLabel>(this, QString(), "Update Time (s)"), 1, 0);
        l->addWidget(txtAuto, 2, 0);
        l->addWidget(cmdClos, 2, 1);
    }
    return fraActn;
}

// Result
QGroupBox *frmMbusMstr::RsltMake()
{
    lblAtmp = CtrlMake<QLabel>(this, "lblAtmp");
    lblMbusTime = CtrlMake<QLabel>(this, "lblMbusTime");
    lblMbusStat = CtrlMake<QLabel>(this, "lblMbusStat");
    lblMbusStat->setWordWrap(true);
    // Room for two lines from the start, so a wrapped status text does not push the layout about.
    lblMbusStat->setMinimumHeight(2 * fontMetrics().height() + 4);
    auto *fraRslt = CtrlMake<QGroupBox>(this, QString(), QStringLiteral("Result"));
    {
        auto *l = new QGridLayout(fraRslt);
        l->addWidget(CtrlMake<QLabel>(this, QString(), "Attempts"), 0, 0);
        l->addWidget(lblAtmp, 0, 1);
        l->addWidget(CtrlMake<QLabel>(this, QString(), "Time (ms)"), 0, 2);
        l->addWidget(lblMbusTime, 0, 3);
        l->addWidget(lblMbusStat, 1, 0, 1, 4);
    }
    return fraRslt;
}

// Displays
QGroupBox *frmMbusMstr::DsplMake()
{
    optDspL = CtrlMake<QRadioButton>(this, QStringLiteral("optDspL"), "Long Integer");
    optDspF = CtrlMake<QRadioButton>(this, QStringLiteral("optDspF"), "Floating Point");
    optDsp0 = CtrlMake<QRadioButton>(this, QStringLiteral("optDsp0"), "Disable");
    ckbDspE = CtrlMake<QCheckBox>(this, QStringLiteral("ckbDspE"), QStringLiteral("Big-endian word order (check this for QMX)"));
    fraDsp32 = GrupMake("32-Bit Display", {optDspL, optDspF, optDsp0, ckbDspE});
    optDspO = CtrlMake<QRadioButton>(this, QStringLiteral("optDspO"), "Octal");
    optDspX = CtrlMake<QRadioButton>(this, QStringLiteral("optDspX"), "Hex");
    optDspD = CtrlMake<QRadioButton>(this, QStringLiteral("optDspD"), "Decimal");
    auto *fraDsp16 = GrupMake("16-Bit Display", {optDspO, optDspX, optDspD});
    optDsp8 = CtrlMake<QRadioButton>(this, QStringLiteral("optDsp8"), "Byte");
    optDspB = CtrlMake<QRadioButton>(this, QStringLiteral("optDspB"), "Binary");
    fraDsp8 = GrupMake("8-Bit Display", {optDsp8, optDspB});
    return fraDsp16;
}

// Values
void frmMbusMstr::ValuMake()
{
    fraValu = CtrlMake<QGroupBox>(this, QString());
    {
        auto *l = new QGridLayout(fraValu);
        for (int i = 0; i < RowCount; ++i) {
            lblValA[i] = CtrlMake<QLabel>(this, CtrlIndx("lblValA", i));
            lblValA[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            lblValA[i]->setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("000000")));
            QSizePolicy sp = lblValA[i]->sizePolicy();
            // A label hidden beyond the block's end keeps its room, so the column does not shrink
            // or move as the count changes.
            sp.setRetainSizeWhenHidden(true);
            lblValA[i]->setSizePolicy(sp);
            txtValW[i] = CtrlMake<QLineEdit>(this, CtrlIndx("txtValW", i));
            txtValW[i]->setAutoFillBackground(true);
            txtValW[i]->setFixedWidth(fontMetrics().horizontalAdvance(QStringLiteral("-000000")) + 12);
            // The filter supplies the boxes' behaviour: selecting on entry, storing on leaving,
            // and sending on Enter.
            txtValW[i]->installEventFilter(this);
            l->addWidget(lblValA[i], i, 0);
            l->addWidget(txtValW[i], i, 1);
        }
        for (int d = 0; d < RowCount / 2; ++d) {
            txtValD[d] = CtrlMake<QLineEdit>(this, CtrlIndx("txtValD", d));
            txtValD[d]->setAutoFillBackground(true);
            txtValD[d]->setFixedWidth(fontMetrics().horizontalAdvance(QStringLiteral("-0.000000E+00")) + 12);
            txtValD[d]->installEventFilter(this);
            // Box d stands beside the two word rows it combines: box 3 spans rows 6 and 7.
            l->addWidget(txtValD[d], 2 * d, 2, 2, 1, Qt::AlignVCenter);
        }
        sbvValu = CtrlMake<QScrollBar>(this, QStringLiteral("sbvValu"));
        sbvValu->setOrientation(Qt::Vertical);
        sbvValu->setRange(0, ScrlMaxm);
        // Steps of two keep the 32-bit boxes on the pairs that start at the block's even words.
        sbvValu->setSingleStep(2);
        sbvValu->setPageStep(RowCount);
        l->addWidget(sbvValu, 0, 3, RowCount, 1);
    }
}

// Each option group is exclusive within its own frame.
QGroupBox *frmMbusMstr::GrupMake(const char *sTitle, const QList<QWidget *> &aCtrl)
{
    auto *g = CtrlMake<QGroupBox>(this, QString(), QLatin1String(sTitle));
    auto *l = new QVBoxLayout(g);
    // Adding a control to this layout makes the frame its parent, and Qt keeps radio buttons
    // exclusive among those with the same parent.
    for (QWidget *p : aCtrl)
        l->addWidget(p);
    return g;
}

frmMbusMstr::~frmMbusMstr() = default;

void frmMbusMstr::FormLoad()
{
    FormInit(this);
    for (QWidget *p : std::initializer_list<QWidget *>{cboPort, cboBaud, txtSlav, txtTmot, cboBank, txtRgad, txtNreg, txtAuto})
        StylSlct(p);
    FormPlace(this, 0, 0);

    for (const char *s : BankText)
        cboBank->addItem(QLatin1String(s));
    cboBank->setCurrentIndex(BankHold);
    // Called by hand because setting the index in code does not emit activated, the signal that
    // BankClck is connected to below.
    BankClck(BankHold);

    // The window starts from the program's link settings but edits a copy, so choices made here
    // are not written back to PortLocl.
    m_port = PortLocl;
    optRead->setChecked(true);
    m_bWrit = false;
    m_nOfst = 0;
    // With a count of 0 nothing is sent until the user enters one.
    m_nCont = 0;
    m_nAutoTime = 2.0f;
    txtRgad->setText(QStringLiteral("0"));
    txtNreg->setText(QString());
    txtAuto->setText(QStringLiteral("2"));
    tmrAuto->setInterval(2000);
    optAuto[0]->setChecked(true);

    lblAtmp->setText(QStringLiteral("0"));
    lblMbusTime->setText(QStringLiteral("0"));
    lblMbusStat->setText(QString());
    optDspD->setChecked(true);
    optDspF->setChecked(true);
    ckbDspE->setChecked(true);
    // Must agree with ckbDspE, checked just above: its toggled signal is not connected yet and
    // cannot set this.
    m_nWord = 1;
    fraDsp8->setEnabled(false);
    sbvValu->setValue(0);
    FrshClr();

    // Entry boxes with limits.
    FieldBind(txtRgad, {{}, [this] {
        int64_t n = 0;
        if (!IntParse(txtRgad->text(), n) || n < 0 || n > 65535)
            return EntrRefuse(txtRgad, QStringLiteral("Value must lie between 0 and 65535."));
        // Another offset means other registers, so the words on show no longer count as fresh.
        if (n != m_nOfst) {
            m_nOfst = int32_t(n);
            FrshClr();
            MstrValuLayo();
        }
        // Rewrites the entry in plain form: 007 becomes 7.
        txtRgad->setText(QString::number(m_nOfst));
    }, [this] { return QString::number(m_nOfst); }});
    const auto ContText = [this] { return m_nCont == 0 ? QString() : QString::number(m_nCont); };
    FieldBind(txtNreg, {{}, [this, ContText] {
        // The limit follows the bank, because the count is in bits for coils and discrete inputs
        // and in registers otherwise.
        const int nMaxm = m_bBits ? BitsMaxm : RegsMaxm;
        int64_t n = 0;
        // An empty box means 0. Text that is no number becomes -1, so that the range test below
        // refuses it with the same message.
        if (!txtNreg->text().trimmed().isEmpty() && !IntParse(txtNreg->text(), n))
            n = -1;
        if (n < 0 || n > nMaxm)
            return EntrRefuse(txtNreg, QStringLiteral("Value must lie between 0 and %1.").arg(nMaxm));
        if (n != m_nCont) {
            // Words that come into the block start at 0.
            for (int k = m_nCont; k < n && k < ValuCount; ++k)
                m_aValu[k] = 0;
            m_nCont = int16_t(n);
            MstrValuLayo();
        }
        txtNreg->setText(ContText());
    }, ContText});
    FieldBind(txtAuto, {{}, [this] {
        double x = 0;
        if (!NumParse(txtAuto->text(), x) || x < 0.001 || x > 32.0)
            return EntrRefuse(txtAuto, QStringLiteral("Value must lie between 0.001 and 32.000."));
        m_nAutoTime = float(x);
        // Seconds become whole milliseconds: 2.5 gives 2500. The floor of 1 keeps the timer from a
        // zero interval, which would fire without pause.
        tmrAuto->setInterval(std::max(1, int(std::lround(double(m_nAutoTime) * 1000.0))));
        txtAuto->setText(SnglText(m_nAutoTime, Appl.DcmlSymb));
    }, [this] { return SnglText(m_nAutoTime, Appl.DcmlSymb); }});

    // Connected after the starting state is set, so the calls above run none of these handlers;
    // the MstrValuLayo at the end draws the result once.
    connect(cboBank, &QComboBox::activated, this, [this](int i) { BankClck(i); });
    connect(optRead, &QRadioButton::clicked, this, [this] { DrctClck(false); });
    connect(optWrit, &QRadioButton::clicked, this, [this] { DrctClck(true); });
    // Uses toggled rather than clicked, so that MstrSend checking Manual in code stops the timer
    // as well.
    connect(optAuto[0], &QRadioButton::toggled, this, [this](bool b) { if (b) AutoClck(false); });
    connect(optAuto[1], &QRadioButton::toggled, this, [this](bool b) { if (b) AutoClck(true); });
    connect(tmrAuto, &QTimer::timeout, this, [this] { AutoTick(); });
    connect(cmdSend, &QPushButton::clicked, this, [this] { SendClck(); });
    connect(cmdClos, &QPushButton::clicked, this, [this] { ClosClck(); });
    for (QRadioButton *p : {optDspO, optDspX, optDspD, optDspL, optDspF, optDsp0})
        connect(p, &QRadioButton::toggled, this, [this](bool b) { if (b) MstrValuShow(); });
    connect(ckbDspE, &QCheckBox::toggled, this, [this](bool b) { m_nWord = b ? 1 : 0; MstrValuShow(); });
    // The 8-bit formats are not offered: their frame stays disabled, a click only redraws.
    for (QRadioButton *p : {optDsp8, optDspB})
        connect(p, &QRadioButton::toggled, this, [this](bool b) { if (b) MstrValuShow(); });
    // Scrolling moves the rows to other words, so addresses and enabled states have to be worked
    // out again, not just the texts.
    connect(sbvValu, &QScrollBar::valueChanged, this, [this] { MstrValuLayo(); });

    MstrValuLayo();
}

// ---- Activation ---------------------------------------------------------------------------------

void frmMbusMstr::FormActv()
{
    // An activation may still arrive after the close, and must not apply the port settings again.
    if (m_bClsd)
        return;
    MstrValuLayo();
    MstrPortShow();
}

void frmMbusMstr::MstrPortShow()
{
    m_pPanl->Show();
    // Until the first activation sets this, MstrPortAply does nothing, so building the window
    // leaves the control's port settings alone.
    m_bPortShow = true;
    MstrPortAply();
}

void frmMbusMstr::MstrPortAply()
{
    MbusCtrl *pOcx = ocxMbus();
    if (!m_bPortShow || !pOcx)
        return;
    // As the window is activated and as a field is left: without a wait, the window is still
    // here afterwards.
    MbusPortPut(pOcx, m_port);
    // Asked after the settings are put, so the text tells how the port stands with the new ones.
    const bool bOk = MbusPortOk(pOcx);
    txtPsta->setText(bOk ? QStringLiteral("Comm port is open") : QStringLiteral("Comm port is unavailable"));
    CtrlFore(txtPsta, bOk ? ColrBlue : ColrDkRd, {QPalette::WindowText, QPalette::Text});
}

// ---- Bank, direction, repetition ---------------------------------------------------------------

void frmMbusMstr::BankClck(int nIndx)
{
    if (nIndx < 0 || nIndx > BankHold)
        return;
    m_bBits = nIndx < 2;
    fraDsp32->setEnabled(!m_bBits);
    // Bits have no 32-bit view. Going back to a register bank enables the frame again but leaves
    // Disable chosen until the user picks a format.
    if (m_bBits)
        optDsp0->setChecked(true);
    fraValu->setTitle(QLatin1String(BankText[nIndx]));
    MstrValuLayo();
}

void frmMbusMstr::DrctClck(bool bWrit)
{
    m_bWrit = bWrit;
    // The old status belongs to a transaction in the other direction.
    lblMbusStat->setText(QString());
}

// Gives 0 when no bank is chosen or the bank cannot be written. Holding registers give 3 for a
// read and 16 for a write; input registers give 4 and 0.
int16_t frmMbusMstr::MstrFctn() const
{
    const int b = cboBank->currentIndex();
    if (b < 0 || b > BankHold)
        return 0;
    return m_bWrit ? BankWrit[b] : BankRead[b];
}

void frmMbusMstr::AutoClck(bool bAuto)
{
    m_bAuto = bAuto;
    // The first automatic send comes one full interval after this, not at once.
    if (bAuto)
        tmrAuto->start();
    else
        tmrAuto->stop();
}

void frmMbusMstr::AutoTick()
{
    CmndGard cmnd(this);
    // The previous send of this window is still waiting: this tick has nothing to add.
    if (m_bSend)
        return;
    // The loop below runs other events, which may close or delete this window, so members may be
    // touched only after this pointer has been tested.
    QPointer<frmMbusMstr> self(this);
    // Another window's transaction finishes first.
    while (MbusBusy(this)) {
        // Sleeps until an event arrives instead of spinning, then looks again whether the other
        // transaction is over.
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        if (!self || m_bClsd)
            return;
    }
    // Both are tested again, because the user may have gone back to Manual or pressed Send during
    // the wait.
    if (m_bAuto && !m_bSend)
        MstrSend();
}

void frmMbusMstr::SendClck()
{
    if (FocusTest(cmdSend))
        return;
    MstrSend();
}

void frmMbusMstr::ClosClck()
{
    if (FocusTest(cmdClos))
        return;
    close();
}

void frmMbusMstr::closeEvent(QCloseEvent *e)
{
    // The timer and flags are dealt with before the link is let go, so that a wait still running
    // further up the stack finds m_bClsd set and sends nothing more.
    tmrAuto->stop();
    m_bAuto = false;
    m_bClsd = true;
    MbusDscn();
    QWidget::closeEvent(e);
}

void frmMbusMstr::ocxMbus_Execute()
{
    // The tally runs on from send to send; a new transaction does not reset it.
    ++m_nAtmp;
    lblAtmp->setText(QString::number(m_nAtmp));
}

// ---- The transaction --------------------------------------------------------------------------

int frmMbusMstr::ValuWords() const
{
    // Bits are packed 16 to a word and rounded up: 16 coils take 1 word, 17 take (17 + 15) / 16 =
    // 2.
    return m_bBits ? (m_nCont + 15) / 16 : m_nCont;
}

// Runs one transaction with the current bank, direction, offset and count. It gives up silently
// when the bank cannot be written, the control is missing, the window is closed or the link is
// busy; nothing is queued for later.
void frmMbusMstr::MstrSend()
{
    CmndGard cmnd(this);
    MbusCtrl *pOcx = ocxMbus();
    const int16_t f = MstrFctn();
    if (f == 0 || !pOcx || m_bClsd)
        return;
    if (MbusBusy(this))
        return;
    if (m_nCont == 0) {
        // There is nothing to transfer, so repetition ends too: checking Manual runs AutoClck,
        // which stops the timer.
        optAuto[0]->setChecked(true);
        return;
    }
    MbusTranSet(pOcx, f, m_nOfst, m_nCont);
    // The control holds the words of one full read; a block never reaches past them.
    const int n = std::min(ValuWords(), MbusCtrl::DataWordRoom);
    if (m_bWrit)
        for (int k = 0; k < n; ++k)
            MbusWordPut(pOcx, int16_t(k), m_aValu[k]);
    QPointer<frmMbusMstr> self(this);
    // Held through the wait, during which timer ticks still arrive; AutoTick sees the flag and
    // drops out.
    m_bSend = true;
    MbusRfshWait(this, pOcx, QString());
    if (!self)
        return;
    m_bSend = false;
    // After a failure the values and their marks stay as they were.
    if (pOcx->Result() != 0)
        return;
    // A written word counts as fresh too, since the module has just accepted that very value.
    for (int k = 0; k < n; ++k) {
        m_aFrsh[k] = true;
        if (!m_bWrit)
            m_aValu[k] = MbusWordGet(pOcx, int16_t(k));
    }
    MstrValuShow();
}

// Enter in a value box stores the entry and, in Manual, writes the whole block at once, even when
// Read is the chosen direction.
void frmMbusMstr::MstrEntrSend(QLineEdit *pBox)
{
    m_bEntrSend = true;
    QPointer<frmMbusMstr> self(this);
    // Taking the focus from the box triggers its FocusOut, and with it the check that stores the
    // entry and sets or clears m_bEntrErr. Without this step the old value would be sent.
    cmdSend->setFocus(Qt::OtherFocusReason);
    QCoreApplication::processEvents();
    if (!self)
        return;
    // A refused entry sends nothing. In Auto the entry is stored but the sending is left to the
    // timer.
    if (m_bAuto == false && !m_bEntrErr) {
        lblMbusStat->setText(QString());
        // MstrSend takes its direction from m_bWrit, so Write is set for this one call and the
        // user's choice put back afterwards.
        const bool bWrit = m_bWrit;
        m_bWrit = true;
        MstrSend();
        if (!self)
            return;
        m_bWrit = bWrit;
    }
    pBox->setFocus(Qt::OtherFocusReason);
    // Cleared after the focus is back, because the FocusIn this causes looks at the flag to leave
    // the text unselected.
    m_bEntrSend = false;
}

// ---- Values -------------------------------------------------------------------------------------

void frmMbusMstr::FrshClr()
{
    m_aFrsh.fill(false);
}

int frmMbusMstr::ScrlPosn() const
{
    // The rows add their own number to this and index m_aValu directly, so ScrlMaxm + RowCount
    // must not exceed ValuCount.
    return std::clamp(sbvValu->value(), 0, int(ScrlMaxm));
}

bool frmMbusMstr::DsplFlot() const { return optDspF->isChecked(); }
bool frmMbusMstr::DsplLong() const { return optDspL->isChecked(); }

// aPair[0] is the low word. With m_nWord 1 it is taken from i + 1 and the high word from i; with 0
// the other way round. Words 1 and 2 therefore read as 65538 in big-endian order and as 131073
// otherwise.
void frmMbusMstr::ArryUnpk(int i, uint16_t aPair[2]) const
{
    aPair[0] = uint16_t(Valu(i + m_nWord));
    aPair[1] = uint16_t(Valu(i + (m_nWord ^ 1)));
}

void frmMbusMstr::ArryPack(int i, const uint16_t aPair[2])
{
    const auto Put = [this](int k, uint16_t n) {
        // A half that falls outside the array is dropped, not written past its end.
        if (k >= 0 && k < ValuCount)
            m_aValu[k] = int16_t(n);
    };
    Put(i + m_nWord, aPair[0]);
    Put(i + (m_nWord ^ 1), aPair[1]);
}

// The pair holds the low word first.
int32_t frmMbusMstr::ArryLongGet(int i) const
{
    uint16_t aPair[2];
    ArryUnpk(i, aPair);
    // PairLong takes the high word first, hence the reversed order.
    return PairLong(aPair[1], aPair[0]);
}

float frmMbusMstr::ArryFlotGet(int i) const
{
    uint16_t aPair[2];
    ArryUnpk(i, aPair);
    return PairFlot(aPair[1], aPair[0]);
}

void frmMbusMstr::ArryLongPut(int i, int32_t nValu)
{
    uint16_t aPair[2];
    PairSplt(nValu, aPair[1], aPair[0]);
    ArryPack(i, aPair);
}

void frmMbusMstr::ArryFlotPut(int i, float nValu)
{
    uint16_t aPair[2];
    PairSplt(nValu, aPair[1], aPair[0]);
    ArryPack(i, aPair);
}

// Works out which rows lie inside the block, then redraws. Needed whenever offset, count, bank or
// scroll position changes; MstrValuShow alone will do when just the values or the format change.
void frmMbusMstr::MstrValuLayo()
{
    const int nPosn = ScrlPosn();
    for (int i = 0; i < RowCount; ++i) {
        // With a step of 1, offset 100 and scroll position 4, row 3 is address 107. If the count
        // is 8, that is the last row on; row 4, at 108, is hidden. The 64-bit sum cannot overflow
        // near the top of the address range.
        const int64_t a = m_nOfst + int64_t(Step()) * (nPosn + i);
        const bool bIn = a < int64_t(m_nOfst) + m_nCont;
        lblValA[i]->setText(QString::number(a));
        lblValA[i]->setVisible(bIn);
        txtValW[i]->setEnabled(bIn);
    }
    MstrValuShow();
}

void frmMbusMstr::MstrValuShow()
{
    const int nPosn = ScrlPosn();
    const int64_t nEnd = int64_t(m_nOfst) + m_nCont;
    for (int i = 0; i < RowCount; ++i) {
        const int v = nPosn + i;
        const int64_t a = m_nOfst + int64_t(Step()) * v;
        QLineEdit *pW = txtValW[i];
        if (a < nEnd) {
            // Taken as unsigned, so that -1 shows as FFFF in hex without sign extension.
            const uint16_t nBits = uint16_t(m_aValu[v]);
            if (optDspX->isChecked())
                pW->setText(HexFld(nBits, 4));
            else if (optDspO->isChecked())
                pW->setText(QString::number(nBits & 0x7FFF, 8).rightJustified(5, u'0'));
            else
                pW->setText(QString::number(m_aValu[v]));
            CtrlBack(pW, m_aFrsh[v] ? ColrCyan : ColrYelw, {QPalette::Base}, false);
        } else {
            pW->setText(QString());
            CtrlBack(pW, BtnFace(), {QPalette::Base}, false);
        }
        // There is one 32-bit box to two rows, handled at the even one.
        if (i % 2 != 0)
            continue;
        QLineEdit *pD = txtValD[i / 2];
        // Both words must lie in the block: with offset 0 and a count of 5, the pair starting at 4
        // stays off because 4 < 4 is false.
        const bool bOn = !m_bBits && !optDsp0->isChecked() && a < nEnd - 1;
        pD->setEnabled(bOn);
        if (bOn) {
            pD->setText(DsplFlot() ? SnglText(ArryFlotGet(v), Appl.DcmlSymb) : QString::number(ArryLongGet(v)));
            CtrlBack(pD, m_aFrsh[v] || m_aFrsh[v + 1] ? ColrCyan : ColrYelw, {QPalette::Base}, false);
        } else {
            pD->setText(QString());
            CtrlBack(pD, BtnFace(), {QPalette::Base}, false);
        }
    }
}

// Stores a word box's entry as its focus leaves. An entry that does not fit is dropped, and the
// redraw at the end puts the stored value back in the box.
void frmMbusMstr::ValuWLost(int i)
{
    const int v = ScrlPosn() + i;
    QString s = txtValW[i]->text().trimmed();
    if (s.isEmpty())
        s = QStringLiteral("0");
    // Assumed wrong until accepted; MstrEntrSend reads this to decide whether to send.
    m_bEntrErr = true;
    int64_t n = 0;
    const bool bHex = optDspX->isChecked(), bOct = optDspO->isChecked();
    const bool bOk = IntParse(s, n, bHex ? 16 : bOct ? 8 : 10);
    const bool bPtrn = bHex || bOct;
    // Hex and octal entries are bit patterns from 0 to 65535, decimal ones signed from -32768 to
    // 32767.
    if (bOk && n >= (bPtrn ? 0 : -32768) && n <= (bPtrn ? 65535 : 32767)) {
        m_bEntrErr = false;
        // The pattern is kept bit for bit: FFFF is 65535 and is stored as -1.
        const int16_t nValu = int16_t(uint16_t(n));
        // Merely passing through a box without a change keeps its fresh mark.
        if (nValu != m_aValu[v]) {
            m_aValu[v] = nValu;
            m_aFrsh[v] = false;
        }
    }
    // Also refreshes the 32-bit box that shares this word.
    MstrValuLayo();
}

void frmMbusMstr::ValuDLost(int d)
{
    // Box d holds words v and v + 1: at scroll position 4, box 1 covers words 6 and 7.
    const int v = ScrlPosn() + 2 * d;
    QString s = txtValD[d]->text().trimmed();
    if (s.isEmpty())
        s = QStringLiteral("0");
    m_bEntrErr = true;
    if (DsplLong()) {
        int64_t n = 0;
        if (IntParse(s, n) && n >= INT32_MIN && n <= INT32_MAX) {
            m_bEntrErr = false;
            if (int32_t(n) != ArryLongGet(v)) {
                ArryLongPut(v, int32_t(n));
                // Both halves are marked, as the new number may have altered either word.
                m_aFrsh[v] = m_aFrsh[v + 1] = false;
            }
        }
    } else if (DsplFlot()) {
        double x = 0;
        // The limit keeps the conversion to float from overflowing to infinity; a NaN fails the
        // comparison and is refused as well.
        if (NumParse(s, x) && std::fabs(x) <= double(std::numeric_limits<float>::max())) {
            m_bEntrErr = false;
            const float f = float(x);
            // Compared after rounding to float, the precision that is stored, so typing 0.1 over a
            // stored 0.1 is no change.
            if (f != ArryFlotGet(v)) {
                ArryFlotPut(v, f);
                m_aFrsh[v] = m_aFrsh[v + 1] = false;
            }
        }
    }
    MstrValuLayo();
}

bool frmMbusMstr::eventFilter(QObject *o, QEvent *e)
{
    auto *pBox = qobject_cast<QLineEdit *>(o);
    if (!pBox)
        return false;
    // At most one of the two is found: i for a word box, d for a 32-bit box. Other line edits are
    // left to themselves.
    int i = -1, d = -1;
    for (int k = 0; k < RowCount && i < 0; ++k)
        if (txtValW[k] == pBox)
            i = k;
    for (int k = 0; k < RowCount / 2 && i < 0 && d < 0; ++k)
        if (txtValD[k] == pBox)
            d = k;
    if (i < 0 && d < 0)
        return false;
    switch (e->type()) {
    case QEvent::FocusIn:
        // When MstrEntrSend gives the focus back, the text is not selected again.
        if (!m_bEntrSend)
            SelAllText(pBox);
        // Each visit to a box starts without an error left over from the one before.
        m_bEntrErr = false;
        break;
    case QEvent::FocusOut: {
        // The check may show a message: the window may be gone afterwards, and then nothing else
        // may see the event.
        const QPointer<QObject> pLive(o);
        FieldLeave(pBox, static_cast<QFocusEvent *>(e), [this, i, d] {
            if (i >= 0)
                ValuWLost(i);
            else
                ValuDLost(d);
        });
        if (!pLive)
            return true;
        break;
    }
    case QEvent::KeyPress: {
        const int k = static_cast<QKeyEvent *>(e)->key();
        if (k == Qt::Key_Return || k == Qt::Key_Enter) {
            MstrEntrSend(pBox);
            // Consumed here, so that Enter does not go on to the line edit or its parents.
            return true;
        }
        break;
    }
    case QEvent::ShortcutOverride: {
        const int k = static_cast<QKeyEvent *>(e)->key();
        // Accepting the override makes Qt deliver Enter as an ordinary key press, which the case
        // above handles, even if a shortcut uses the same key.
        if (k == Qt::Key_Return || k == Qt::Key_Enter)
            e->accept();
        break;
    }
    default:
        break;
    }
    return false;
}

// ---- Opener -------------------------------------------------------------------------------------

void MbusMstrFormReg()
{
    FormMakerSet(FormName::frmMbusMstr, [] { return new frmMbusMstr; });
}

QWidget *MbusMstrOpen()
{
    // The maker is registered on first use, so opening works whether or not MbusMstrFormReg has
    // been called before.
    if (!FormMakerHas(FormName::frmMbusMstr))
        MbusMstrFormReg();
    return FormOpen(FormName::frmMbusMstr);
}
