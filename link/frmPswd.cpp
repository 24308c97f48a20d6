/*
 * Runs a small step machine that either verifies a module password or changes one. PswdParm, set
 * before the window is built, decides which: Mode 1 or 2 asks for a change, anything else a check
 * for the access in PswdParm.Acss. m_nStep is 0 for verifying, 1 for choosing the password, 2 for
 * the new number and 3 for its repeat, and the OK button moves it on. PswdTake turns the box's
 * text into m_nValu, which the steps compare, keep in m_nNew or send through RegWrit. The outcome
 * is left in MdulIdnt, and done() wipes the numbers and disconnects.
 */
#include "link/frmPswd.h"

#include "forms/CtrlKit.h"
#include "forms/EntryUtil.h"
#include "forms/FormUtil.h"
#include "forms/frmMain_MDI.h"
#include "link/CommCnct.h"
#include "link/MbusUtil.h"
#include "link/MdulVrfy.h"
#include "model/ApplGlob.h"
#include "model/LinkState.h"
#include "model/PjctData.h"
#include "platform/MbusCtrl.h"
#include "platform/MsgBox.h"

#include <QApplication>
#include <QFocusEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {
QString PswdRngText() { return QStringLiteral("Value must lie between -32768 and 32767"); }
} // namespace

void PswdShow()
{
    // The constructor reads PswdParm through FormLoad, so the request has to be filled in before
    // this call; changing it afterwards does not choose another first step.
    frmPswd dlg(MainWndwLoaded());
    DlgExec(dlg);
}

frmPswd::frmPswd(QWidget *pParent) : QDialog(pParent)
{
    setObjectName(QStringLiteral("frmPswd"));
    setWindowTitle(QStringLiteral("Password"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setModal(true);

    fraSlct = CtrlMake<QFrame>(this, QStringLiteral("fraSlct"));
    lblSlct = CtrlMake<QLabel>(fraSlct, QStringLiteral("lblSlct"), QStringLiteral("Select Password to be Changed"));
    lblSlct->setAlignment(Qt::AlignCenter);
    CtrlBold(lblSlct);
    // The index is the PswdParm.Mode code. Element 0 stays null, so the array may be indexed by
    // Mode only after a test for 1 or 2.
    optSlct[2] = CtrlMake<QRadioButton>(fraSlct, QStringLiteral("optSlct"), 2, QStringLiteral("Write-enable"));
    optSlct[1] = CtrlMake<QRadioButton>(fraSlct, QStringLiteral("optSlct"), 1, QStringLiteral("Read-only"));
    auto *pSlct = new QVBoxLayout(fraSlct);
    pSlct->addWidget(lblSlct);
    pSlct->addWidget(optSlct[2]);
    pSlct->addWidget(optSlct[1]);
    for (int i = 1; i <= 2; ++i)
        connect(optSlct[i], &QRadioButton::toggled, this, [i](bool b) {
            if (b)
                PswdParm.Mode = int16_t(i);
        });

    fraPswd = CtrlMake<QFrame>(this, QStringLiteral("fraPswd"));
    lblPswd = CtrlMake<QLabel>(fraPswd, QStringLiteral("lblPswd"), QStringLiteral("Password:"));
    txtPswd = CtrlMake<QLineEdit>(fraPswd, QStringLiteral("txtPswd"));
    txtPswd->setEchoMode(QLineEdit::Password);
    // Nothing may carry an entry out of the box or put one in unchecked.
    txtPswd->setContextMenuPolicy(Qt::NoContextMenu);
    txtPswd->setDragEnabled(false);
    txtPswd->setAcceptDrops(false);
    txtPswd->installEventFilter(this);
    auto *pPswd = new QHBoxLayout(fraPswd);
    pPswd->addWidget(lblPswd);
    pPswd->addWidget(txtPswd, 1);

    cmdCncl = CtrlMake<QPushButton>(this, QStringLiteral("cmdCncl"), QStringLiteral("&Cancel"));
    cmdCncl->setAutoDefault(false);
    cmdDone = CtrlMake<QPushButton>(this, QStringLiteral("cmdDone"), QStringLiteral("&OK"));
    cmdDone->setDefault(true);
    connect(cmdCncl, &QPushButton::clicked, this, [this] { reject(); });
    connect(cmdDone, &QPushButton::clicked, this, [this] { cmdDone_Click(); });

    auto *pLayo = new QGridLayout(this);
    // The two frames take the same place; only one shows at a time.
    pLayo->addWidget(fraSlct, 0, 0, 1, 2);
    pLayo->addWidget(fraPswd, 0, 0, 1, 2);
    pLayo->addWidget(cmdCncl, 1, 0);
    pLayo->addWidget(cmdDone, 1, 1);
    FormLoad();
}

frmPswd::~frmPswd() = default;

void frmPswd::FormLoad()
{
    FormInit(this);
    FormPlace(this, 0, 0);
    txtPswd->clear();
    // Picks the first step. For a change, firmware 0x200 goes straight to step 2, while 0x201
    // starts at step 1 with the choice of password.
    if (PswdParm.Mode == 1 || PswdParm.Mode == 2) {
        setWindowTitle(QStringLiteral("Change Password"));
        optSlct[PswdParm.Mode]->setChecked(true);
        // Modules up to 2.00 have no choice to offer: the password of the mode is changed.
        if (SiteImage.FirmCode <= 0x200) {
            m_nStep = 2;
            fraSlct->hide();
            fraPswd->show();
        } else {
            m_nStep = 1;
            fraPswd->hide();
            fraSlct->show();
        }
    } else {
        // Any other mode value is normalised to 0, the verifying case.
        PswdParm.Mode = 0;
        setWindowTitle(QStringLiteral("Verify Password for ") +
                       (PswdParm.Acss == AcssRead ? QStringLiteral("Read") : QStringLiteral("Write")));
        lblPswd->setText(QStringLiteral("Password:"));
        m_nStep = 0;
        fraSlct->hide();
        fraPswd->show();
    }
}

void frmPswd::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    // The focus is set from the event loop after showing, because FormActv goes by isVisible(),
    // which needs the dialog itself to be on screen.
    QTimer::singleShot(0, this, [this] { FormActv(); });
}

void frmPswd::FormActv()
{
    if (fraPswd->isVisible())
        txtPswd->setFocus(Qt::OtherFocusReason);
    else if (PswdParm.Mode == 1 || PswdParm.Mode == 2)
        optSlct[PswdParm.Mode]->setFocus(Qt::OtherFocusReason);
}

bool frmPswd::eventFilter(QObject *o, QEvent *e)
{
    if (o != txtPswd)
        return QDialog::eventFilter(o, e);
    switch (e->type()) {
    case QEvent::FocusIn:
        m_bFcsd = true;
        SelAllText(txtPswd);
        break;
    case QEvent::FocusOut: {
        const auto r = static_cast<QFocusEvent *>(e)->reason();
        // Switching to another window or opening a popup is not leaving the box, so the entry is
        // not checked then. The flag lets one arrival of the focus lead to one check at most.
        if (r == Qt::ActiveWindowFocusReason || r == Qt::PopupFocusReason || !m_bFcsd)
            break;
        // Cleared before the check, since a refusal shows a message and could bring another
        // focus-out while this one is still being handled.
        m_bFcsd = false;
        const QPointer<QObject> pLive(o);
        FieldLeave(txtPswd, static_cast<QFocusEvent *>(e), [this] {
            if (!PswdTake())
                EntrRefuse(txtPswd, PswdRngText());
        });
        // The refusal's message lets events run: nothing else sees the event of a box gone.
        if (!pLive)
            return true;
        break;
    }
    case QEvent::KeyPress: {
        auto *k = static_cast<QKeyEvent *>(e);
        // Enter, Esc and Tab still reach the dialog (OK, Cancel, the next control).
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter || k->key() == Qt::Key_Escape ||
            k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab)
            return false;
        const QString s = k->text();
        // Returning true swallows the key. Only a single ASCII digit goes on to the box:
        // Backspace, Paste and keys without text, such as the arrows, stop here. The test against
        // 128 is needed because isDigit() also accepts the digits of other scripts.
        if (k->matches(QKeySequence::Paste) || k->key() == Qt::Key_Backspace || s.isEmpty() ||
            !(s.size() == 1 && s.at(0).isDigit() && s.at(0).unicode() < 128))
            return true;
        break;
    }
    default:
        break;
    }
    return false;
}

// Stores the entry in m_nValu as a signed 16-bit number. An empty box counts as 0 and is accepted.
// 32767 passes; 32768, or a number too long for an int, is refused and leaves m_nValu as it was.
bool frmPswd::PswdTake()
{
    const QString s = txtPswd->text();
    if (s.isEmpty()) {
        m_nValu = 0;
        return true;
    }
    bool bOk = false;
    const int n = s.toInt(&bOk);
    if (!bOk || n < -32768 || n > 32767)
        return false;
    m_nValu = int16_t(n);
    return true;
}

void frmPswd::cmdDone_Click()
{
    // Enter presses OK without taking the focus from the box, so the focus-out check has not run;
    // the same check is therefore handed over here. A true result keeps the window on its present
    // step.
    if (EntrDoneTest(cmdDone, {{txtPswd, [this] { return PswdTake(); }, PswdRngText()}}))
        return;
    switch (m_nStep) {
    case 0:
        // With the SiteStatHardPswd bit set, the number is sent to the module. Otherwise it is
        // compared with the two kept in MdulIdnt: the write password grants reading and writing,
        // the read password grants reading, and only when reading was asked for.
        if (MdulIdnt.SiteStat & SiteStatHardPswd) {
            PswdLgin();
        } else if (m_nValu == MdulIdnt.PswdWrit) {
            MdulIdnt.AcssBits |= AcssRead | AcssWrit;
        } else if (PswdParm.Acss == AcssRead && m_nValu == MdulIdnt.PswdRead) {
            MdulIdnt.AcssBits |= AcssRead;
        }
        // The window closes whether or not the number matched, so a caller has to look at
        // MdulIdnt.AcssBits and not at the dialog's result.
        accept();
        return;
    case 1:
        setWindowTitle(QStringLiteral("Change ") +
                       (PswdParm.Mode == 1 ? QStringLiteral("Read-Only") : QStringLiteral("Write-Enable")) +
                       QStringLiteral(" Password"));
        lblPswd->setText(QStringLiteral("New Password:"));
        fraSlct->hide();
        fraPswd->show();
        m_nStep = 2;
        txtPswd->setFocus(Qt::OtherFocusReason);
        return;
    case 2:
        // The first entry is set aside because PswdTake will overwrite m_nValu with the repeat.
        m_nNew = m_nValu;
        txtPswd->clear();
        lblPswd->setText(QStringLiteral("Confirm New Password:"));
        m_nStep = 3;
        MsgBox(QStringLiteral("To confirm the new password, please enter it again."), vbOKOnly);
        // Asked for again after the message, which had taken the focus to its own window.
        txtPswd->setFocus(Qt::OtherFocusReason);
        return;
    // Step 3: a repeat that differs, say 1234 and then 1243, writes nothing and closes the window,
    // so the change has to be started afresh.
    default:
        if (m_nValu != m_nNew)
            MsgBox(QStringLiteral("The two new passwords are not identical."), vbOKOnly);
        else
            PswdWrit();
        accept();
        return;
    }
}

// Prepares the shared control from PortLocl, then writes one register with function 16, write
// multiple registers. The port, the transaction and the data word must all be set before
// MbusRfshWait starts the exchange; the result is read after it.
bool frmPswd::RegWrit(int16_t nReg, int16_t nValu, const QString &sFail)
{
    MbusCtrl *pOcx = ocxMbus();
    if (!pOcx)
        return false;
    MbusPortCnfg(pOcx, PortLocl);
    MbusTranSet(pOcx, 16, nReg, 1);
    MbusWordPut(pOcx, 0, nValu);
    MbusRfshWait(nullptr, pOcx, QString());
    // The number stays in the control's data no longer than the write needs it.
    MbusWordPut(pOcx, 0, 0);
    const int16_t nRslt = pOcx->Result();
    if (nRslt == 0)
        return true;
    MsgBox(MbusErrText(nRslt) + CRLF + sFail + CRLF + QStringLiteral("Check the communication parameters and then try again."),
           vbOKOnly);
    return false;
}

void frmPswd::PswdLgin()
{
    const int16_t nValu = m_nValu;
    // The member is cleared before the exchange, so the number does not stay in the window while
    // it waits or shows a message.
    m_nValu = 0;
    if (!RegWrit(18, nValu, QStringLiteral("Cannot verify password.")))
        return;
    // The write succeeding does not itself set any access bit here; the module is verified again
    // and the identity kept after that. A failed write returns earlier and leaves MdulIdnt alone.
    MdulVrfy(nullptr, ocxMbus(), SiteCnfg.MdlTIndx);
    MdulIdntKeep();
}

void frmPswd::PswdWrit()
{
    const int16_t nNew = m_nNew;
    m_nNew = 0;
    m_nValu = 0;
    // The read-only password goes to register 19, the write-enable one to register 9.
    if (!RegWrit(PswdParm.Mode == 1 ? 19 : 9, nNew, QStringLiteral("Password has not been changed.")))
        return;
    MsgBox(QStringLiteral("Password has been changed."), vbOKOnly);
    MdulVrfy(nullptr, ocxMbus(), SiteCnfg.MdlTIndx);
    MdulIdntKeep();
}

// OK, Cancel, Esc and the close button all end here, so the text and both numbers are wiped
// however the window is left.
void frmPswd::done(int r)
{
    txtPswd->clear();
    m_nValu = m_nNew = 0;
    MbusDscn();
    QDialog::done(r);
}
