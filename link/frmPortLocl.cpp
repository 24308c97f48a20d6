/*
 * Builds a modal dialog that edits the shared PortLocl record and applies it to the serial control
 * as it goes. The controls come from the shared port panel, which gets PortAply as its callback;
 * the two entry boxes call it too, so an edit goes straight to MbusCnfg. FormLoad and the copy
 * button both end in PortShow, which refills the controls from the record and then applies it.
 * Since nothing is held back for the Done button, leaving the window by any route ends in done(),
 * which settles the connection level and disconnects.
 */
#include "link/frmPortLocl.h"

#include "forms/CtrlKit.h"
#include "link/PortPanl.h"

#include "forms/EntryUtil.h"
#include "forms/FormUtil.h"
#include "link/CommCnct.h"
#include "model/LinkState.h"
#include "model/PjctData.h"

#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>

frmPortLocl::frmPortLocl(QWidget *pParent) : QDialog(pParent)
{
    setObjectName(QStringLiteral("frmPortLocl"));
    setWindowTitle(QStringLiteral("Local Port Settings"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setModal(true);

    // The panel has to exist before the rest of the layout, because the fields, lists and option
    // groups below are all made through it.
    m_pPanl = new PortPanl(this, PortLocl, [this] { PortAply(); });

    // The module side.
    auto *fraQmx = CtrlMake<QGroupBox>(this, QStringLiteral("fraQmx"), QStringLiteral("QMX"));
    auto *pQmx = new QGridLayout(fraQmx);
    auto *pPortBox = new QHBoxLayout;
    {
        auto *fraPort = CtrlMake<QGroupBox>(fraQmx, QStringLiteral("fraPort"), QStringLiteral("Port"));
        auto *pBox = new QHBoxLayout(fraPort);
        optPort = CtrlMake<QButtonGroup>(fraQmx, QStringLiteral("optPort"));
        for (int i = 0; i < PortCount; ++i) {
            auto *pOpt = CtrlMake<QRadioButton>(fraPort, "optPort", i, QString::number(i + 1));
            optPort->addButton(pOpt, i);
            pBox->addWidget(pOpt);
        }
        pPortBox->addWidget(fraPort);
    }
    cmdCopy = CtrlMake<QPushButton>(fraQmx, QStringLiteral("cmdCopy"), QStringLiteral("&Copy to Local"));
    // A dialog's push buttons are auto-default unless told otherwise; with this off, Enter stays
    // with Done even while the copy button has the focus.
    cmdCopy->setAutoDefault(false);
    pPortBox->addWidget(cmdCopy);
    pQmx->addLayout(pPortBox, 0, 0, 1, 2);
    // Every accepted entry is applied, changed or not.
    const auto take = [this](bool) { PortAply(); };
    txtSlav = m_pPanl->FldMake(fraQmx, &PortLoclRec::SlavAddr, 1, 247, take);
    txtTmot = m_pPanl->FldMake(fraQmx, &PortLoclRec::RspTmot, 10, 32000, take);
    pQmx->addWidget(CtrlMake<QLabel>(fraQmx, QString(), QStringLiteral("Primary Slave Address")), 1, 0);
    pQmx->addWidget(txtSlav, 1, 1);
    pQmx->addWidget(CtrlMake<QLabel>(fraQmx, QString(), QStringLiteral("Time Out (ms)")), 2, 0);
    pQmx->addWidget(txtTmot, 2, 1);

    // The PC side.
    auto *fraLocl = CtrlMake<QGroupBox>(this, QStringLiteral("fraLocl"), QStringLiteral("Local"));
    auto *pLocl = new QVBoxLayout(fraLocl);
    lblMbusStat = CtrlMake<QLabel>(fraLocl, QStringLiteral("lblMbusStat"));
    lblMbusStat->setAlignment(Qt::AlignCenter);
    lblMbusStat->setFrameShape(QFrame::Box);
    lblMbusStat->setTextFormat(Qt::PlainText);
    pLocl->addWidget(lblMbusStat);
    m_pPanl->ListMake(fraLocl);
    // These members are plain copies of the panel's pointers, so they can be read only after
    // ListMake, as the option groups below only after OptMake.
    cboPort = m_pPanl->cboPort;
    cboBaud = m_pPanl->cboBaud;
    pLocl->addWidget(cboPort);
    pLocl->addWidget(cboBaud);
    auto *pOpts = new QHBoxLayout;
    pOpts->addWidget(m_pPanl->OptMake(fraLocl, &PortLoclRec::Prty, {0, 2, 1}));
    pOpts->addWidget(m_pPanl->OptMake(fraLocl, &PortLoclRec::Dbts, {1, 0}));
    pOpts->addWidget(m_pPanl->OptMake(fraLocl, &PortLoclRec::Sbts, {0, 1}));
    pOpts->addWidget(m_pPanl->OptMake(fraLocl, &PortLoclRec::Mode, {0, 1}));
    optPrty = m_pPanl->optPrty;
    optDbts = m_pPanl->optDbts;
    optSbts = m_pPanl->optSbts;
    optMode = m_pPanl->optMode;
    pLocl->addLayout(pOpts);

    cmdDone = CtrlMake<QPushButton>(this, QStringLiteral("cmdDone"), QStringLiteral("&Done"));
    cmdDone->setDefault(true);

    auto *pLayo = new QVBoxLayout(this);
    auto *pRow = new QHBoxLayout;
    pRow->addWidget(fraQmx);
    pRow->addWidget(fraLocl);
    pLayo->addLayout(pRow);
    pLayo->addWidget(cmdDone, 0, Qt::AlignHCenter);

    // The copy-from port is only a choice: nothing is applied.
    connect(optPort, &QButtonGroup::idToggled, this, [](int i, bool b) {
        // Moving from port 1 to port 3 reports two toggles, id 0 going off and id 2 going on; only
        // the second may set the record.
        if (b)
            PortLocl.CopyPort = int16_t(i);
    });
    connect(cmdCopy, &QPushButton::clicked, this, [this] { cmdCopy_Click(); });
    connect(cmdDone, &QPushButton::clicked, this, [this] { cmdDone_Click(); });
    // Must stay last: it fills the controls made above and already configures the serial control.
    FormLoad();
}

frmPortLocl::~frmPortLocl() = default;

void frmPortLocl::FormLoad()
{
    FormInit(this);
    StylSlct(txtSlav);
    StylSlct(txtTmot);
    StylSlct(cboPort);
    StylSlct(cboBaud);
    FormPlace(this, 0, 0);
    // The stored port is clamped to a button that exists: with three ports a stored 7 checks id 2.
    // The toggle connection is already live, so checking the button also writes the clamped value
    // back to PortLocl.CopyPort.
    if (QAbstractButton *p = optPort->button(std::clamp<int>(PortLocl.CopyPort, 0, PortCount - 1)))
        p->setChecked(true);
    PortShow();
}

void frmPortLocl::PortShow()
{
    m_pPanl->Show();
    // Applied here as well, so that the control is configured on opening and after a copy, without
    // waiting for the user to change something.
    PortAply();
}

void frmPortLocl::PortAply()
{
    MbusCnfg(this);
}

void frmPortLocl::cmdCopy_Click()
{
    // A copy-from port outside the project's three (a damaged record) takes port 1.
    const int p = PortLocl.CopyPort >= 0 && PortLocl.CopyPort < PortCount ? PortLocl.CopyPort : 0;
    // CopyPort counts from 0, so the button labelled 3 copies SiteCnfg.Port[2]. The primary slave
    // address goes along with it.
    PortLoclFolw(SiteCnfg.Port[p], SiteCnfg.SlavPrim);
    PortShow();
}

void frmPortLocl::cmdDone_Click()
{
    if (EntrDoneTest(cmdDone))
        return;
    accept();
}

// Done, Esc and the close button all arrive here, so the clean-up is not tied to one button.
void frmPortLocl::done(int r)
{
    // Only a level of none is raised to the port level; a level already chosen is kept.
    if (PortLocl.CnctLvl == CnctLvlNone)
        PortLocl.CnctLvl = CnctLvlPort;
    MbusDscn();
    QDialog::done(r);
}
