/*
 * Edits the serial settings of one module port straight in SiteCnfg, without a working copy, so
 * closing the window has nothing to save or undo. The constructor builds the frames, FormLoad fits
 * the controls to port and firmware and shows the record, and BindMake connects the handlers last.
 * From then on a choice goes through WordSet, which finds a setting by its place in PortWord and
 * marks the project changed on a real difference. PortShow works the other way, from record to
 * controls, with m_bShow set so that its own changes are not stored.
 */
#include "site/frmPortRmot.h"
#include "project/PjctOper.h"

#include "forms/CtrlKit.h"
#include "forms/EntryUtil.h"
#include "forms/FormUtil.h"
#include "model/LinkState.h"
#include "model/MdlType.h"
#include "model/PjctData.h"
#include "platform/MsgBox.h"
#include "site/SiteEntr.h"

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

// The options of a frame, one under another.
void OptGrup(QGroupBox *g, const QList<QRadioButton *> &a)
{
    auto *l = new QVBoxLayout(g);
    for (QRadioButton *p : a)
        l->addWidget(p);
}

} // namespace

// An index outside the range is moved to the nearest port, so -1 opens port 1, which is index 0.
frmPortRmot::frmPortRmot(int16_t nIndx, QWidget *pParent)
    : QDialog(pParent), m_nPort(int16_t(std::clamp<int>(nIndx, 0, PortCount - 1)))
{
    setObjectName(QStringLiteral("frmPortRmot"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setModal(true);
    QGroupBox *fraComm = FraCommMake();
    QGroupBox *fraDlay = FraDlayMake();
    QGroupBox *fraOpts = FraOptsMake();
    cmdDone = CtrlMake<QPushButton>(this, QStringLiteral("cmdDone"), QStringLiteral("&Done"));
    cmdDone->setDefault(true);
    auto *lay = new QGridLayout(this);
    lay->addWidget(fraComm, 0, 0, 1, 2);
    lay->addWidget(fraDlay, 1, 0);
    lay->addWidget(fraOpts, 1, 1, 2, 1);
    lay->addWidget(cmdDone, 2, 0, Qt::AlignLeft | Qt::AlignBottom);
    FormLoad();
    BindMake();
}

// A number box and its label in row r of the frame's grid.
QLineEdit *frmPortRmot::NumbMake(const char *sName, const char *sLabl, QGridLayout *g, int r, QLabel **ppLabl)
{
    auto *e = CtrlMake<QLineEdit>(this, QLatin1String(sName));
    e->setMaxLength(6);
    e->setFixedWidth(fontMetrics().horizontalAdvance(QStringLiteral("00000")) + 12);
    // The label's name is the box's name with its first three letters replaced, so txtTmoC goes
    // with lblTmoC; sName must therefore have at least three letters. The label goes back through
    // ppLabl when the caller has to reach it later.
    auto *l = CtrlMake<QLabel>(this, QStringLiteral("lbl") + QLatin1String(sName + 3), QLatin1String(sLabl));
    g->addWidget(e, r, 0);
    g->addWidget(l, r, 1);
    if (ppLabl)
        *ppLabl = l;
    return e;
}

QGroupBox *frmPortRmot::FraCommMake()
{
    cmdLocl = CtrlMake<QPushButton>(this, QStringLiteral("cmdLocl"), QStringLiteral("&Copy from Local"));
    cmdLocl->setAutoDefault(false);
    cboBaud = CtrlMake<QComboBox>(this, QStringLiteral("cboBaud"));
    auto *p = CtrlMake<QGroupBox>(this, QString(), QStringLiteral("Communication Parameters"));
    auto *fraPrty = CtrlMake<QGroupBox>(p, QString(), QStringLiteral("Parity"));
    // The index of a button is the value stored in the record, here 0 none, 1 odd and 2 even,
    // while creation and layout follow the order on screen. The buttons have their own frame as
    // parent because Qt makes radio buttons with one parent exclusive; under a shared parent the
    // choices for parity, data, stop and mode would cancel one another.
    optPrty[0] = CtrlMake<QRadioButton>(fraPrty, "optPrty", 0, "None");
    optPrty[2] = CtrlMake<QRadioButton>(fraPrty, "optPrty", 2, "Even");
    optPrty[1] = CtrlMake<QRadioButton>(fraPrty, "optPrty", 1, "Odd");
    OptGrup(fraPrty, {optPrty[0], optPrty[2], optPrty[1]});
    auto *fraDbts = CtrlMake<QGroupBox>(p, QString(), QStringLiteral("Data"));
    optDbts[1] = CtrlMake<QRadioButton>(fraDbts, "optDbts", 1, "7 Bits");
    optDbts[0] = CtrlMake<QRadioButton>(fraDbts, "optDbts", 0, "8 Bits");
    OptGrup(fraDbts, {optDbts[1], optDbts[0]});
    auto *fraSbts = CtrlMake<QGroupBox>(p, QString(), QStringLiteral("Stop"));
    optSbts[0] = CtrlMake<QRadioButton>(fraSbts, "optSbts", 0, "1 Bit");
    optSbts[1] = CtrlMake<QRadioButton>(fraSbts, "optSbts", 1, "2 Bits");
    OptGrup(fraSbts, {optSbts[0], optSbts[1]});
    auto *fraMode = CtrlMake<QGroupBox>(p, QString(), QStringLiteral("Mode"));
    optMode[0] = CtrlMake<QRadioButton>(fraMode, "optMode", 0, "RTU");
    optMode[1] = CtrlMake<QRadioButton>(fraMode, "optMode", 1, "ASCII");
    OptGrup(fraMode, {optMode[0], optMode[1]});
    auto *g = new QGridLayout(p);
    g->addWidget(cmdLocl, 0, 0, 1, 2);
    g->addWidget(cboBaud, 0, 2, 1, 2);
    g->addWidget(fraPrty, 1, 0);
    g->addWidget(fraDbts, 1, 1);
    g->addWidget(fraSbts, 1, 2);
    g->addWidget(fraMode, 1, 3);
    return p;
}

QGroupBox *frmPortRmot::FraDlayMake()
{
    auto *p = CtrlMake<QGroupBox>(this, QString(), QStringLiteral("Port Modem Delays"));
    auto *g = new QGridLayout(p);
    // Entries run to 255 in units of 5 ms, so the longest delay is 1.275 s.
    txtTmoC = NumbMake("txtTmoC", "CTS timeout (x 5ms)", g, 0);
    txtDly1 = NumbMake("txtDly1", "Delay before first data after CTS (x 5ms)", g, 1);
    txtDly0 = NumbMake("txtDly0", "Delay after last data before RTS (x 5ms)", g, 2);
    return p;
}

QGroupBox *frmPortRmot::FraOptsMake()
{
    auto *p = CtrlMake<QGroupBox>(this, QString(), QStringLiteral("Port Options"));
    auto *g = new QGridLayout(p);
    ckbMstr = CtrlMake<QCheckBox>(this, "ckbMstr", "Modbus Master");
    g->addWidget(ckbMstr, 0, 0, 1, 2);
    txtTmoR = NumbMake("txtTmoR", "Rcv timeout (x 0.1s)", g, 1, &lblTmoR);
    ckbNsvP = CtrlMake<QCheckBox>(this, "ckbNsvP", "Hide primary slave");
    ckbSwpB = CtrlMake<QCheckBox>(this, "ckbSwpB", "Swap Modbus bytes");
    ckbSwpW = CtrlMake<QCheckBox>(this, "ckbSwpW", "Swap Modbus words");
    ckbPasT = CtrlMake<QCheckBox>(this, "ckbPasT", "Disable pass-thru");
    g->addWidget(ckbNsvP, 2, 0, 1, 2);
    g->addWidget(ckbSwpB, 3, 0, 1, 2);
    g->addWidget(ckbSwpW, 4, 0, 1, 2);
    g->addWidget(ckbPasT, 5, 0, 1, 2);
    cboPwAu = CtrlMake<QComboBox>(this, QStringLiteral("cboPwAu"));
    lblPwAu = CtrlMake<QLabel>(this, QStringLiteral("lblPwAu"), QStringLiteral("Authorization waiver"));
    g->addWidget(cboPwAu, 6, 0);
    g->addWidget(lblPwAu, 6, 1);
    return p;
}

void frmPortRmot::FormLoad()
{
    const int nPort = m_nPort;
    const bool bMstr = nPort == 2 && FirmVrsn >= 0x0103;
    FormInit(this);
    for (QWidget *p : std::initializer_list<QWidget *>{cboBaud, txtTmoC, txtDly1, txtDly0, txtTmoR, cboPwAu})
        StylEdit(p, false);
    FormPlace(this, 0, 0);
    // The list position is the stored baud code: 0 gives 300, the next ones double it step by
    // step, and 6 gives 300 << 6 = 19200.
    for (int i = 0; i <= 6; ++i)
        cboBaud->addItem(QString::number(300 << i));
    if (FirmVrsn >= 0x0201)
        cboPwAu->addItems({QStringLiteral("None"), QStringLiteral("Read"), QStringLiteral("Read & Write")});
    setWindowTitle(QStringLiteral("QMX Port %1 Configuration").arg(nPort + 1));
    PortCnfg &p = Port();
    if (!bMstr) {
        // A port that cannot be master has its role and receive timeout reset in the record
        // itself. This does not go through WordSet, so opening the dialog does not mark the
        // project changed.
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
    // The box shows the stored value but is greyed for every port, and BindMake connects nothing
    // to it.
    ckbSwpB->setEnabled(false);
    if (FirmVrsn < 0x0201) {
        cboPwAu->setEnabled(false);
        lblPwAu->setEnabled(false);
    }
    PortShow();
}

// The numbers given to WordSet are places in PortWord, from 0 for Baud to 14 for AuthWaiv, so a
// new order there has to be matched here. Combo boxes use activated, which changes made by code do
// not raise.
void frmPortRmot::BindMake()
{
    // Choices store as they are made.
    connect(cboBaud, &QComboBox::activated, this, [this](int i) { WordSet(0, int16_t(i)); });
    // A new radio choice raises toggled twice, off for the old button and on for the new one.
    // Storing when b is true writes the new index once.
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
        // A refused entry leaves the record as it was. An accepted one is read back from the
        // record, so the box shows what was really stored.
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
    // Returning true keeps the key from the dialog, whose default button would otherwise run
    // cmdDone_Click a second time.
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
    // A stored value without a button is skipped, and the group keeps its present choice.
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

// Equal values return early, so choosing the present setting again does not mark the project
// changed. Calls made during PortShow are dropped, because toggled also fires when code sets a
// button or box.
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

// The slave address belongs to the whole site, so this button also changes something outside the
// port. The array follows the first five entries of PortWord, which lets one index serve for both.
// PortShow comes last because WordSet changes the record and not the controls.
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

// A true result from FocusTest keeps the dialog open. Nothing is saved here, since the settings
// were stored as they were made.
void frmPortRmot::cmdDone_Click()
{
    if (FocusTest(cmdDone))
        return;
    accept();
}
