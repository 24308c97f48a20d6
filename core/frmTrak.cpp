#include "frmTrak.h"

#include "FormUtil.h"
#include "frmMain_MDI.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWindow>

namespace {
QPointer<frmTrak> TrakInst;

frmTrak *TrakLoad()
{
    if (!TrakInst)
        TrakInst = new frmTrak;
    return TrakInst;
}
} // namespace

frmTrak *TrakForm()
{
    return TrakInst;
}

namespace {
constexpr int TrakWdth = 284;
} // namespace

frmTrak::frmTrak(QWidget *pParent) : QDialog(pParent)
{
    // Not a child of the main window: disabling the main window must leave Cancel usable.
    setObjectName(QStringLiteral("frmTrak"));
    setWindowTitle(QStringLiteral("Progress Tracking"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setModal(false);
    lblActn = new QLabel(QStringLiteral("Tracking this action ..."), this);
    lblActn->setObjectName(QStringLiteral("lblActn"));
    lblActn->setAlignment(Qt::AlignCenter);
    lblActn->setTextFormat(Qt::PlainText);
    QFont f = lblActn->font();
    f.setBold(true);
    lblActn->setFont(f);
    cmdCncl = new QPushButton(QStringLiteral("&Cancel"), this);
    cmdCncl->setObjectName(QStringLiteral("cmdCncl"));
    cmdCncl->setFont(f);
    cmdCncl->setAutoDefault(false);
    auto *pLayo = new QVBoxLayout(this);
    pLayo->addWidget(lblActn, 1);
    pLayo->addWidget(cmdCncl, 0, Qt::AlignHCenter);
    connect(cmdCncl, &QPushButton::clicked, this, [this] { cmdCncl_Click(); });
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

void TrakActn(const QString &sActn)
{
    frmTrak *pTrak = TrakLoad();
    pTrak->lblActn->setText(sActn);
    // A long step text or caption widens the window rather than being cut.
    FormFit(pTrak, TrakWdth);
    QCoreApplication::processEvents();
}

void TrakInit(const QString &sCptn, const QString &sActn)
{
    frmTrak *pTrak = TrakLoad();
    pTrak->setWindowTitle(sCptn);
    FormFit(pTrak, TrakWdth);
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
    if (TrakInst)
        TrakInst->deleteLater();
    TrakInst = nullptr;
}
