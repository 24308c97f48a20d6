#include "frmPortRmot.h"

#include "EntryUtil.h"
#include "FormUtil.h"
#include "LinkState.h"
#include "MdlType.h"
#include "MsgBox.h"
#include "PjctData.h"
#include "SiteEntr.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// The port's fifteen words in register order.
constexpr int16_t PortCnfg::*const PortWord[15] = {
    &PortCnfg::Baud, &PortCnfg::Prty, &PortCnfg::Dbts, &PortCnfg::Sbts, &PortCnfg::Mode,
    &PortCnfg::CtsTmot, &PortCnfg::DlayCts, &PortCnfg::DlayRts, &PortCnfg::Role, &PortCnfg::RcvTmot,
    &PortCnfg::HideSlav, &PortCnfg::SwapByte, &PortCnfg::SwapWord, &PortCnfg::NoPthr, &PortCnfg::AuthWaiv,
};

QString Indx(const char *s, int i) { return QStringLiteral("%1(%2)").arg(QLatin1String(s)).arg(i); }

} // namespace

frmPortRmot::frmPortRmot(int16_t nIndx, QWidget *pParent)
    : QDialog(pParent), m_nPort(int16_t(std::clamp<int>(nIndx, 0, PortCount - 1)))
{
    setObjectName(QStringLiteral("frmPortRmot"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setModal(true);
    const int nPort = m_nPort;
    const bool bMstr = nPort == 2 && FirmVrsn >= 0x0103;

    const auto Opt = [this](QWidget *pOwnr, const QString &sName, const char *sText) {
        auto *p = new QRadioButton(QLatin1String(sText), pOwnr);
        p->setObjectName(sName);
        return p;
    };
    const auto Grup = [](QGroupBox *g, const QList<QRadioButton *> &a) {
        auto *l = new QVBoxLayout(g);
        for (QRadioButton *p : a)
            l->addWidget(p);
    };
    const auto Numb = [this](const char *sName, const char *sLabl, QGridLayout *g, int r, QLabel **ppLabl = nullptr) {
        auto *e = new QLineEdit(this);
        e->setObjectName(QLatin1String(sName));
        e->setMaxLength(6);
        e->setFixedWidth(fontMetrics().horizontalAdvance(QStringLiteral("00000")) + 12);
        auto *l = new QLabel(QLatin1String(sLabl), this);
        l->setObjectName(QStringLiteral("lbl") + QLatin1String(sName + 3));
        g->addWidget(e, r, 0);
        g->addWidget(l, r, 1);
        if (ppLabl)
            *ppLabl = l;
        return e;
    };
    const auto Chek = [this](const char *sName, const char *sText) {
        auto *p = new QCheckBox(QLatin1String(sText), this);
        p->setObjectName(QLatin1String(sName));
        return p;
    };

    cmdLocl = new QPushButton(QStringLiteral("&Copy from Local"), this);
    cmdLocl->setObjectName(QStringLiteral("cmdLocl"));
    cmdLocl->setAutoDefault(false);
    cboBaud = new QComboBox(this);
    cboBaud->setObjectName(QStringLiteral("cboBaud"));
    auto *fraComm = new QGroupBox(QStringLiteral("Communication Parameters"), this);
    {
        auto *fraPrty = new QGroupBox(QStringLiteral("Parity"), fraComm);
        optPrty[0] = Opt(fraPrty, Indx("optPrty", 0), "None");
        optPrty[2] = Opt(fraPrty, Indx("optPrty", 2), "Even");
        optPrty[1] = Opt(fraPrty, Indx("optPrty", 1), "Odd");
        Grup(fraPrty, {optPrty[0], optPrty[2], optPrty[1]});
        auto *fraDbts = new QGroupBox(QStringLiteral("Data"), fraComm);
        optDbts[1] = Opt(fraDbts, Indx("optDbts", 1), "7 Bits");
        optDbts[0] = Opt(fraDbts, Indx("optDbts", 0), "8 Bits");
        Grup(fraDbts, {optDbts[1], optDbts[0]});
        auto *fraSbts = new QGroupBox(QStringLiteral("Stop"), fraComm);
        optSbts[0] = Opt(fraSbts, Indx("optSbts", 0), "1 Bit");
        optSbts[1] = Opt(fraSbts, Indx("optSbts", 1), "2 Bits");
        Grup(fraSbts, {optSbts[0], optSbts[1]});
        auto *fraMode = new QGroupBox(QStringLiteral("Mode"), fraComm);
        optMode[0] = Opt(fraMode, Indx("optMode", 0), "RTU");
        optMode[1] = Opt(fraMode, Indx("optMode", 1), "ASCII");
        Grup(fraMode, {optMode[0], optMode[1]});
        auto *g = new QGridLayout(fraComm);
        g->addWidget(cmdLocl, 0, 0, 1, 2);
        g->addWidget(cboBaud, 0, 2, 1, 2);
        g->addWidget(fraPrty, 1, 0);
        g->addWidget(fraDbts, 1, 1);
        g->addWidget(fraSbts, 1, 2);
        g->addWidget(fraMode, 1, 3);
    }
    auto *fraDlay = new QGroupBox(QStringLiteral("Port Modem Delays"), this);
    {
        auto *g = new QGridLayout(fraDlay);
        txtTmoC = Numb("txtTmoC", "CTS timeout (x 5ms)", g, 0);
        txtDly1 = Numb("txtDly1", "Delay before first data after CTS (x 5ms)", g, 1);
        txtDly0 = Numb("txtDly0", "Delay after last data before RTS (x 5ms)", g, 2);
    }
    auto *fraOpts = new QGroupBox(QStringLiteral("Port Options"), this);
    {
        auto *g = new QGridLayout(fraOpts);
        ckbMstr = Chek("ckbMstr", "Modbus Master");
        g->addWidget(ckbMstr, 0, 0, 1, 2);
        txtTmoR = Numb("txtTmoR", "Rcv timeout (x 0.1s)", g, 1, &lblTmoR);
        ckbNsvP = Chek("ckbNsvP", "Hide primary slave");
        ckbSwpB = Chek("ckbSwpB", "Swap Modbus bytes");
        ckbSwpW = Chek("ckbSwpW", "Swap Modbus words");
        ckbPasT = Chek("ckbPasT", "Disable pass-thru");
        g->addWidget(ckbNsvP, 2, 0, 1, 2);
        g->addWidget(ckbSwpB, 3, 0, 1, 2);
        g->addWidget(ckbSwpW, 4, 0, 1, 2);
        g->addWidget(ckbPasT, 5, 0, 1, 2);
        cboPwAu = new QComboBox(this);
        cboPwAu->setObjectName(QStringLiteral("cboPwAu"));
        lblPwAu = new QLabel(QStringLiteral("Authorization waiver"), this);
        lblPwAu->setObjectName(QStringLiteral("lblPwAu"));
        g->addWidget(cboPwAu, 6, 0);
        g->addWidget(lblPwAu, 6, 1);
    }
    cmdDone = new QPushButton(QStringLiteral("&Done"), this);
    cmdDone->setObjectName(QStringLiteral("cmdDone"));
    cmdDone->setDefault(true);

    auto *lay = new QGridLayout(this);
    lay->addWidget(fraComm, 0, 0, 1, 2);
    lay->addWidget(fraDlay, 1, 0);
    lay->addWidget(fraOpts, 1, 1, 2, 1);
    lay->addWidget(cmdDone, 2, 0, Qt::AlignLeft | Qt::AlignBottom);

    // Load.
    FormInit(this);
    for (QWidget *p : std::initializer_list<QWidget *>{cboBaud, txtTmoC, txtDly1, txtDly0, txtTmoR, cboPwAu})
        StylEdit(p, false);
    FormPlace(this, 0, 0);
    for (int i = 0; i <= 6; ++i)
        cboBaud->addItem(QString::number(300 << i));
    if (FirmVrsn >= 0x0201)
        cboPwAu->addItems({QStringLiteral("None"), QStringLiteral("Read"), QStringLiteral("Read & Write")});
    setWindowTitle(QStringLiteral("QMX Port %1 Configuration").arg(nPort + 1));
    PortCnfg &p = Port();
    if (!bMstr) {
        p.Role = 0;
        p.RcvTmot = 0;
        ckbMstr->setEnabled(false);
        txtTmoR->setEnabled(false);
        lblTmoR->setEnabled(false);
    }
    if (nPort == 0) {
        p.HideSlav = 0;
        ckbNsvP->setEnabled(false);
    }
    ckbSwpB->setEnabled(false);
    if (FirmVrsn < 0x0201) {
        cboPwAu->setEnabled(false);
        lblPwAu->setEnabled(false);
    }
    PortShow();

    // Choices store as they are made.
    connect(cboBaud, &QComboBox::activated, this, [this](int i) { WordSet(0, int16_t(i)); });
    const auto OptBind = [this](auto &aOpt, int w) {
        for (int i = 0; i < int(aOpt.size()); ++i)
            connect(aOpt[size_t(i)], &QRadioButton::toggled, this, [this, w, i](bool b) {
                if (b)
                    WordSet(w, int16_t(i));
            });
    };
    OptBind(optPrty, 1);
    OptBind(optDbts, 2);
    OptBind(optSbts, 3);
    OptBind(optMode, 4);
    const auto ChekBind = [this](QCheckBox *c, int w) {
        connect(c, &QCheckBox::toggled, this, [this, w](bool b) { WordSet(w, b ? 1 : 0); });
    };
    ChekBind(ckbMstr, 8);
    ChekBind(ckbNsvP, 10);
    ChekBind(ckbSwpW, 12);
    ChekBind(ckbPasT, 13);
    connect(cboPwAu, &QComboBox::activated, this, [this](int i) { WordSet(14, int16_t(i)); });

    const auto NumbBind = [this](QLineEdit *e, int w) {
        SiteFieldBind(this, e, {{},
                      [this, e, w] {
                          int32_t n = 0;
                          if (!EntrInt32(e->text(), n, INT16_MIN, INT16_MAX) || n < 0 || n > 255) {
                              MsgBox(QStringLiteral("Value must lie between 0 and 255"), vbOKOnly);
                              FocusBack(e);
                              return;
                          }
                          WordSet(w, int16_t(n));
                          e->setText(QString::number(Port().*PortWord[w]));
                      },
                      [this, w] { return QString::number(Port().*PortWord[w]); }});
        // Enter runs Done, whose focus move checks the box first.
        e->installEventFilter(this);
    };
    NumbBind(txtTmoC, 5);
    NumbBind(txtDly1, 6);
    NumbBind(txtDly0, 7);
    NumbBind(txtTmoR, 9);
    connect(cmdLocl, &QPushButton::clicked, this, &frmPortRmot::cmdLocl_Click);
    connect(cmdDone, &QPushButton::clicked, this, &frmPortRmot::cmdDone_Click);
}

bool frmPortRmot::eventFilter(QObject *o, QEvent *e)
{
    if (e->type() == QEvent::KeyPress && qobject_cast<QLineEdit *>(o)) {
        const int k = static_cast<QKeyEvent *>(e)->key();
        if (k == Qt::Key_Return || k == Qt::Key_Enter) {
            cmdDone_Click();
            return true;
        }
    }
    return QDialog::eventFilter(o, e);
}

PortCnfg &frmPortRmot::Port() const
{
    return SiteCnfg.Port[size_t(m_nPort)];
}

void frmPortRmot::PortShow()
{
    m_bShow = true;
    const PortCnfg &p = Port();
    cboBaud->setCurrentIndex(p.Baud);
    const auto OptShow = [](auto &aOpt, int16_t v) {
        if (v >= 0 && v < int(aOpt.size()))
            aOpt[size_t(v)]->setChecked(true);
    };
    OptShow(optPrty, p.Prty);
    OptShow(optDbts, p.Dbts);
    OptShow(optSbts, p.Sbts);
    OptShow(optMode, p.Mode);
    txtTmoC->setText(QString::number(p.CtsTmot));
    txtDly1->setText(QString::number(p.DlayCts));
    txtDly0->setText(QString::number(p.DlayRts));
    txtTmoR->setText(QString::number(p.RcvTmot));
    ckbMstr->setChecked(p.Role != 0);
    ckbNsvP->setChecked(p.HideSlav != 0);
    ckbSwpB->setChecked(p.SwapByte != 0);
    ckbSwpW->setChecked(p.SwapWord != 0);
    ckbPasT->setChecked(p.NoPthr != 0);
    if (FirmVrsn >= 0x0201)
        cboPwAu->setCurrentIndex(p.AuthWaiv);
    m_bShow = false;
}

void frmPortRmot::WordSet(int w, int16_t nValu)
{
    if (m_bShow)
        return;
    int16_t &n = Port().*PortWord[w];
    if (n == nValu)
        return;
    n = nValu;
    PjctChng();
}

void frmPortRmot::cmdLocl_Click()
{
    if (PortLocl.SlavAddr != SiteCnfg.SlavPrim) {
        SiteCnfg.SlavPrim = PortLocl.SlavAddr;
        PjctChng();
    }
    const int16_t aLocl[5] = {PortLocl.Baud, PortLocl.Prty, PortLocl.Dbts, PortLocl.Sbts, PortLocl.Mode};
    for (int w = 0; w < 5; ++w)
        WordSet(w, aLocl[w]);
    PortShow();
}

void frmPortRmot::cmdDone_Click()
{
    if (FocusTest(cmdDone))
        return;
    accept();
}
