#include "forms/frmTrak.h"

#include "forms/CtrlKit.h"
#include "forms/FormUtil.h"
#include "forms/frmMain_MDI.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWindow>

#include <algorithm>

namespace {
constexpr int TrakWdth = 284;
QPointer<frmTrak> TrakInst;
// The window of the last operation, hidden: building it again costs a load of a project more
// than the rest of its progress display.
QPointer<frmTrak> TrakKept;

frmTrak *TrakLoad()
{
    if (!TrakInst && TrakKept) {
        TrakInst = TrakKept.data();
        // As built: a step of the last operation may have widened it.
        if (TrakInst->width() != TrakWdth) {
            TrakInst->setFixedWidth(TrakWdth);
            TrakInst->m_bFit = false;
        }
    }
    if (!TrakInst)
        TrakInst = new frmTrak;
    TrakKept = nullptr;
    return TrakInst;
}
} // namespace

frmTrak *TrakForm()
{
    return TrakInst;
}


frmTrak::frmTrak(QWidget *pParent) : QDialog(pParent)
{
    // Not a child of the main window: disabling the main window must leave Cancel usable.
    setObjectName(QStringLiteral("frmTrak"));
    setWindowTitle(QStringLiteral("Progress Tracking"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setModal(false);
    lblActn = CtrlMake<QLabel>(this, QStringLiteral("lblActn"), QStringLiteral("Tracking this action ..."));
    lblActn->setAlignment(Qt::AlignCenter);
    lblActn->setTextFormat(Qt::PlainText);
    QFont f = lblActn->font();
    f.setBold(true);
    lblActn->setFont(f);
    cmdCncl = CtrlMake<QPushButton>(this, QStringLiteral("cmdCncl"), QStringLiteral("&Cancel"));
    cmdCncl->setFont(f);
    cmdCncl->setAutoDefault(false);
    auto *pLayo = new QVBoxLayout(this);
    pLayo->addWidget(lblActn, 1);
    pLayo->addWidget(cmdCncl, 0, Qt::AlignHCenter);
    connect(cmdCncl, &QPushButton::clicked, this, [this] { cmdCncl_Click(); });
    m_tmrShow.setSingleShot(true);
    connect(&m_tmrShow, &QTimer::timeout, this, [this] { StepShow(); });
    setFixedSize(TrakWdth, 93); // 4260 x 1395 twips
    FormInit(this);
    FormPlace(this, 0, 0);
}

frmTrak::~frmTrak() = default;

void frmTrak::cmdCncl_Click()
{
    TrakCncl = true;
    TrakTerm();
}

void frmTrak::reject()
{
    cmdCncl_Click();
}

void frmTrak::closeEvent(QCloseEvent *e)
{
    // Closing the window by its frame would otherwise leave the main window disabled while the
    // operation runs on: treat it as Cancel.
    e->ignore();
    if (isVisible())
        cmdCncl_Click();
}

void frmTrak::StepShow()
{
    m_tmrShow.stop();
    m_tShwn.start();
    if (lblActn->text() == m_sStep)
        return;
    lblActn->setText(m_sStep);
    // A long step text or caption widens the window rather than being cut.
    FormFit(this, TrakWdth);
    m_bFit = true;
}

QString TrakStep()
{
    return TrakInst ? TrakInst->m_sStep : QString();
}

void TrakActn(const QString &sActn)
{
    frmTrak *pTrak = TrakLoad();
    pTrak->m_sStep = sActn;
    // Setting the text, fitting the window and painting it cost more than many a step: the line
    // changes at most every TrakEvry ms. The events still run at every step, so that Cancel is
    // seen at the next one.
    if (!pTrak->m_tShwn.isValid() || pTrak->m_tShwn.hasExpired(TrakEvry))
        pTrak->StepShow();
    else if (!pTrak->m_tmrShow.isActive())
        pTrak->m_tmrShow.start(int(std::max<qint64>(1, TrakEvry - pTrak->m_tShwn.elapsed())));
    QCoreApplication::processEvents();
}

void TrakInit(const QString &sCptn, const QString &sActn)
{
    frmTrak *pTrak = TrakLoad();
    if (pTrak->windowTitle() != sCptn || !pTrak->m_bFit) {
        pTrak->setWindowTitle(sCptn);
        FormFit(pTrak, TrakWdth);
        pTrak->m_bFit = true;
    }
    pTrak->m_tShwn.invalidate();  // a new operation shows its first step at once
    TrakActn(sActn);
    TrakCncl = false;
    // The step above may have handled a Cancel that was still pending from an earlier run.
    pTrak = TrakLoad();
    if (frmMain_MDI *pMain = MainWndwLoaded()) {
        pMain->setEnabled(false);
        // Kept above the main window without being its child (a child would be disabled with it).
        pTrak->winId();
        if (pTrak->windowHandle() && pMain->windowHandle())
            pTrak->windowHandle()->setTransientParent(pMain->windowHandle());
    }
    pTrak->show();
    FormPlace(pTrak, 0, 0); // once shown, with its frame
}

void TrakTerm()
{
    if (TrakInst)
        TrakInst->hide();
    if (frmMain_MDI *pMain = MainWndwLoaded()) {
        pMain->setEnabled(true);
        pMain->activateWindow();
        pMain->setFocus();
    }
    if (TrakInst) {
        TrakInst->m_tmrShow.stop();
        TrakKept = TrakInst.data();
    }
    TrakInst = nullptr;
}
