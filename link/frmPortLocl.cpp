#include "frmPortLocl.h"

#include "PortMap.h"

#include "CommCnct.h"
#include "EntryUtil.h"
#include "FormUtil.h"
#include "LinkState.h"
#include "MsgBox.h"
#include "PjctData.h"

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

namespace {

// An option group in a titled frame: (index, text) in the order shown.
QButtonGroup *OptGrup(QWidget *pOwnr, QLayout *pLayo, const QString &sName, const QString &sCptn,
                      std::initializer_list<std::pair<int, const char *>> aItem, bool bRow = false)
{
    auto *pFram = new QGroupBox(sCptn, pOwnr);
    pFram->setObjectName(QStringLiteral("fra") + sName.mid(3));
    QBoxLayout *pBox = bRow ? static_cast<QBoxLayout *>(new QHBoxLayout(pFram)) : new QVBoxLayout(pFram);
    auto *pGrup = new QButtonGroup(pOwnr);
    pGrup->setObjectName(sName);
    for (const auto &[i, s] : aItem) {
        auto *pOpt = new QRadioButton(QString::fromLatin1(s), pFram);
        pOpt->setObjectName(QStringLiteral("%1(%2)").arg(sName).arg(i));
        pGrup->addButton(pOpt, i);
        pBox->addWidget(pOpt);
    }
    pLayo->addWidget(pFram);
    return pGrup;
}

void OptSet(QButtonGroup *pGrup, int i)
{
    if (QAbstractButton *p = pGrup->button(i))
        p->setChecked(true);
}

} // namespace

frmPortLocl::frmPortLocl(QWidget *pParent) : QDialog(pParent)
{
    setObjectName(QStringLiteral("frmPortLocl"));
    setWindowTitle(QStringLiteral("Local Port Settings"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setModal(true);

    // The module side.
    auto *fraQmx = new QGroupBox(QStringLiteral("QMX"), this);
    fraQmx->setObjectName(QStringLiteral("fraQmx"));
    auto *pQmx = new QGridLayout(fraQmx);
    auto *pPortBox = new QHBoxLayout;
    optPort = OptGrup(fraQmx, pPortBox, QStringLiteral("optPort"), QStringLiteral("Port"), {{0, "1"}, {1, "2"}, {2, "3"}}, true);
    cmdCopy = new QPushButton(QStringLiteral("&Copy to Local"), fraQmx);
    cmdCopy->setObjectName(QStringLiteral("cmdCopy"));
    cmdCopy->setAutoDefault(false);
    pPortBox->addWidget(cmdCopy);
    pQmx->addLayout(pPortBox, 0, 0, 1, 2);
    txtSlav = new QLineEdit(fraQmx);
    txtSlav->setObjectName(QStringLiteral("txtSlav"));
    txtTmot = new QLineEdit(fraQmx);
    txtTmot->setObjectName(QStringLiteral("txtTmot"));
    pQmx->addWidget(new QLabel(QStringLiteral("Primary Slave Address"), fraQmx), 1, 0);
    pQmx->addWidget(txtSlav, 1, 1);
    pQmx->addWidget(new QLabel(QStringLiteral("Time Out (ms)"), fraQmx), 2, 0);
    pQmx->addWidget(txtTmot, 2, 1);

    // The PC side.
    auto *fraLocl = new QGroupBox(QStringLiteral("Local"), this);
    fraLocl->setObjectName(QStringLiteral("fraLocl"));
    auto *pLocl = new QVBoxLayout(fraLocl);
    lblMbusStat = new QLabel(fraLocl);
    lblMbusStat->setObjectName(QStringLiteral("lblMbusStat"));
    lblMbusStat->setAlignment(Qt::AlignCenter);
    lblMbusStat->setFrameShape(QFrame::Box);
    lblMbusStat->setTextFormat(Qt::PlainText);
    pLocl->addWidget(lblMbusStat);
    cboPort = new QComboBox(fraLocl);
    cboPort->setObjectName(QStringLiteral("cboPort"));
    cboBaud = new QComboBox(fraLocl);
    cboBaud->setObjectName(QStringLiteral("cboBaud"));
    pLocl->addWidget(cboPort);
    pLocl->addWidget(cboBaud);
    auto *pOpts = new QHBoxLayout;
    optPrty = OptGrup(fraLocl, pOpts, QStringLiteral("optPrty"), QStringLiteral("Parity"), {{0, "None"}, {2, "Even"}, {1, "Odd"}});
    optDbts = OptGrup(fraLocl, pOpts, QStringLiteral("optDbts"), QStringLiteral("Data"), {{1, "7 Bits"}, {0, "8 Bits"}});
    optSbts = OptGrup(fraLocl, pOpts, QStringLiteral("optSbts"), QStringLiteral("Stop"), {{0, "1 Bit"}, {1, "2 Bits"}});
    optMode = OptGrup(fraLocl, pOpts, QStringLiteral("optMode"), QStringLiteral("Mode"), {{0, "RTU"}, {1, "ASCII"}});
    pLocl->addLayout(pOpts);

    cmdDone = new QPushButton(QStringLiteral("&Done"), this);
    cmdDone->setObjectName(QStringLiteral("cmdDone"));
    cmdDone->setDefault(true);

    auto *pLayo = new QVBoxLayout(this);
    auto *pRow = new QHBoxLayout;
    pRow->addWidget(fraQmx);
    pRow->addWidget(fraLocl);
    pLayo->addLayout(pRow);
    pLayo->addWidget(cmdDone, 0, Qt::AlignHCenter);

    const auto field = [this](QButtonGroup *pGrup, int16_t PortLoclRec::*pFld) {
        connect(pGrup, &QButtonGroup::idToggled, this, [this, pFld](int i, bool b) {
            if (!b || !m_bRedy)
                return;
            PortLocl.*pFld = int16_t(i);
            PortAply();
        });
    };
    field(optPrty, &PortLoclRec::Prty);
    field(optDbts, &PortLoclRec::Dbts);
    field(optSbts, &PortLoclRec::Sbts);
    field(optMode, &PortLoclRec::Mode);
    // The copy-from port is only a choice: nothing is applied.
    connect(optPort, &QButtonGroup::idToggled, this, [](int i, bool b) {
        if (b)
            PortLocl.CopyPort = int16_t(i);
    });
    connect(cboPort, &QComboBox::activated, this, [this](int i) {
        PortLocl.ComIndx = int16_t(i);
        PortAply();
    });
    connect(cboBaud, &QComboBox::activated, this, [this](int i) {
        PortLocl.Baud = int16_t(i);
        PortAply();
    });
    connect(cmdCopy, &QPushButton::clicked, this, [this] { cmdCopy_Click(); });
    connect(cmdDone, &QPushButton::clicked, this, [this] { cmdDone_Click(); });
    FieldBind(txtSlav, {nullptr, [this] { NumbLost(txtSlav, PortLocl.SlavAddr, 1, 247); },
                        [] { return QString::number(PortLocl.SlavAddr); }});
    FieldBind(txtTmot, {nullptr, [this] { NumbLost(txtTmot, PortLocl.RspTmot, 10, 32000); },
                        [] { return QString::number(PortLocl.RspTmot); }});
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
    m_bRedy = false;
    for (int i = 1; i <= 10; ++i)
        cboPort->addItem(PortMapText(i)); // the number, and the device it reaches
    for (int i = 0; i <= 6; ++i)
        cboBaud->addItem(QString::number(300 << i));
    OptSet(optPort, std::clamp<int>(PortLocl.CopyPort, 0, PortCount - 1));
    PortShow();
}

void frmPortLocl::PortShow()
{
    m_bRedy = false;
    cboPort->setCurrentIndex(PortLocl.ComIndx);
    txtSlav->setText(QString::number(PortLocl.SlavAddr));
    txtTmot->setText(QString::number(PortLocl.RspTmot));
    cboBaud->setCurrentIndex(PortLocl.Baud);
    OptSet(optPrty, PortLocl.Prty);
    OptSet(optDbts, PortLocl.Dbts);
    OptSet(optSbts, PortLocl.Sbts);
    OptSet(optMode, PortLocl.Mode);
    m_bRedy = true;
    PortAply();
}

void frmPortLocl::PortAply()
{
    if (m_bRedy)
        MbusCnfg(this);
}

void frmPortLocl::cmdCopy_Click()
{
    // A copy-from port outside the project's three (a damaged record) takes port 1.
    const int p = PortLocl.CopyPort >= 0 && PortLocl.CopyPort < PortCount ? PortLocl.CopyPort : 0;
    PortLoclFolw(SiteCnfg.Port[p], SiteCnfg.SlavPrim);
    PortShow();
}

void frmPortLocl::NumbLost(QLineEdit *pFld, int16_t &nStor, int nMin, int nMax)
{
    int16_t n = 0;
    if (!EntrInt16(pFld->text().trimmed(), n, int16_t(nMin), int16_t(nMax))) {
        MsgBox(QStringLiteral("Value must lie between %1 and %2").arg(nMin).arg(nMax), vbOKOnly);
        FocusBack(pFld);
        return;
    }
    if (n != nStor)
        nStor = n;
    pFld->setText(QString::number(nStor));
    PortAply();
}

void frmPortLocl::cmdDone_Click()
{
    if (FocusTest(cmdDone))
        return;
    accept();
}

void frmPortLocl::done(int r)
{
    if (PortLocl.CnctLvl == CnctLvlNone)
        PortLocl.CnctLvl = CnctLvlPort;
    MbusDscn();
    QDialog::done(r);
}
