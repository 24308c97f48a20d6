/*
 * Edits a 32-bit value as four groups of eight check boxes with labels, working on its own copy of
 * the caller's record. ShowDefn takes the record, Load has Form_Rfsh lay out the window, and
 * Present shows it. Each change goes through BitRule, which updates the value and applies the
 * masks that clear or set other bits. Ok sends SetVal before Unload, and Unload enables the owner
 * again and sends Unloaded, the signal on which BmapEdit stops waiting.
 */
#include "editors/frmBmap.h"

#include "forms/CtrlKit.h"
#include "forms/EntryUtil.h"
#include "forms/FormUtil.h"
#include "platform/LumoUtl.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QEventLoop>
#include <QGroupBox>
#include <QKeyEvent>
#include <QApplication>
#include <QLabel>
#include <QPushButton>

namespace {
// Positions are laid out in twips; 15 twips make one pixel.
constexpr int Tw = 15;
int Px(int nTwips) { return nTwips / Tw; }

// A colour value with the top bit set names a colour of the system's scheme by its index: 0x12 is
// the button text, 0x08 the window text, 0x11 the greyed text.
QColor SysColr(const QPalette &p, uint32_t c)
{
    switch (c & 0xFF) {
    case 0x08:
        return p.color(QPalette::Active, QPalette::WindowText);
    case 0x11:
        return p.color(QPalette::Disabled, QPalette::WindowText);
    default:
        return p.color(QPalette::Active, QPalette::ButtonText);
    }
}

void LablColr(QLabel *l, uint32_t c)
{
    CtrlFore(l, (c & BmapSysColr) ? SysColr(QApplication::palette(), c) : WinColr(c), {QPalette::WindowText});
}

constexpr uint32_t GreyColr = 0x808080;
constexpr int ButnW = 780, ButnH = 360, FrmH = 2700;
} // namespace

void BmapDefnInit(BmapDefn &d) { d = BmapDefn(); }

frmBmap::frmBmap(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmBmap"));
    for (int g = 0; g < 4; ++g) {
        fraByte[g] = CtrlMake<QGroupBox>(this, QStringLiteral("fraByte"), g);
        for (int i = 0; i < 8; ++i) {
            const int n = 8 * g + i;
            ckbBitv[n] = CtrlMake<QCheckBox>(fraByte[g], QStringLiteral("ckbBitv"), n,
                                             n < 10 ? QStringLiteral(" %1").arg(n) : QString::number(n));
            ckbBitv[n]->setGeometry(Px(120), Px(240 + 300 * i), Px(660), Px(270));
            // clicked comes from the user's action and not from setChecked, so BitsShow can set
            // the boxes without starting the rules through this connection.
            connect(ckbBitv[n], &QCheckBox::clicked, this, [this, n] { BitRule(n); });
            lblBitv[n] = CtrlMake<QLabel>(fraByte[g], QStringLiteral("lblBitv"), n);
            lblBitv[n]->installEventFilter(this);
        }
    }
    cmdOkOk = CtrlMake<QPushButton>(this, QStringLiteral("cmdOkOk"), QStringLiteral("&Ok"));
    cmdCncl = CtrlMake<QPushButton>(this, QStringLiteral("cmdCncl"), QStringLiteral("&Cancel"));
    // A dialog's push button would otherwise take over Enter when it has the focus; Form_Rfsh
    // alone chooses the default button.
    for (QPushButton *b : {cmdOkOk, cmdCncl})
        b->setAutoDefault(false);
    connect(cmdOkOk, &QPushButton::clicked, this, [this] { cmdOkOk_Click(); });
    connect(cmdCncl, &QPushButton::clicked, this, [this] { cmdCncl_Click(); });
}

frmBmap::~frmBmap()
{
    // Ending the object lets go of the owner without touching its state.
    m_ownr = nullptr;
}

frmBmap_Mod::frmBmap_Mod(QWidget *parent) : frmBmap(parent) { setObjectName(QStringLiteral("frmBmap_Mod")); }

void frmBmap::ShowDefn(const BmapDefn &d)
{
    m_defn = d;
    // On a loaded editor only the record changes here; the window shows it after Form_Rfsh.
    if (m_loaded)
        return;
    // Loading lets the user interface run: the editor, or the window that holds it, may go meanwhile.
    QPointer<frmBmap> self(this);
    Load();
    if (self && !m_unloading)
        Present();
}

void frmBmap::Load()
{
    // m_loaded is still false here, which keeps Form_Rfsh from calling Present, and the centring
    // below needs the size it fixes.
    Form_Rfsh(true);
    if (QWidget *top = parentWidget() ? parentWidget()->window() : nullptr) {
        const QRect r = top->geometry();
        move(r.x() + (r.width() - width()) / 2, r.y() + (r.height() - height()) / 2);
    }
    m_loaded = true;
    QCoreApplication::processEvents();
}

void frmBmap::Present()
{
    // Without exec the window itself is not modal, and blocking rests on the owner that Form_Rfsh
    // has disabled.
    if (TrulyModal() && m_modl) {
        OpnrGard opnr;
        exec();
    } else {
        setModal(false);
        show();
    }
}

void frmBmap::Form_Rfsh(bool bFmat)
{
    if (!bFmat) {
        BitsShow();
        return;
    }
    const BmapDefn &d = m_defn;
    bool bShowAgain = false;
    // The old owner is enabled before the new one is taken, so a change of owner leaves no
    // disabled window behind.
    if (d.Ownr != m_ownr.data() || d.ModlFlag != m_modl) {
        if (m_ownr)
            m_ownr->setEnabled(true);
        m_ownr = d.Ownr;
        bShowAgain = m_loaded;
        m_modl = d.ModlFlag;
        if (m_ownr)
            m_ownr->setEnabled(!m_modl);
    }

    setWindowTitle(d.Cptn);
    m_helpId = d.HelpId;
    if (m_helpId == 0 && m_ownr)
        m_helpId = m_ownr->property("HelpCntx").toInt();

    // Rows and columns of the 2 x 2 block are in use when either of their groups has a caption.
    bool bRow[2], bCol[2];
    // Groups 0 and 1 form the left column, 2 and 3 the right one. Captions on groups 0 and 3 alone
    // put both rows and both columns in use, so all four frames show, two of them untitled.
    for (int r = 0; r < 2; ++r)
        bRow[r] = !d.GrupCptn[r].isEmpty() || !d.GrupCptn[r + 2].isEmpty();
    for (int c = 0; c < 2; ++c)
        bCol[c] = !d.GrupCptn[2 * c].isEmpty() || !d.GrupCptn[2 * c + 1].isEmpty();
    auto grupVsbl = [&](int g) { return bRow[g % 2] && bCol[g / 2]; };

    int nW = 0;
    for (int n = 0; n < 32; ++n) {
        QLabel *l = lblBitv[n];
        // Measured in bold, because BitRule makes the label of a set bit bold and it must still
        // fit.
        CtrlBold(l, true);
        l->setText(d.BitLabl[n]);
        if (grupVsbl(n / 8))
            nW = std::max(nW, l->fontMetrics().horizontalAdvance(d.BitLabl[n]) * Tw);
        CtrlBold(l, false);
        const bool bEdit = LumoBitMskTst(d.EditMask, n) == 1;
        ckbBitv[n]->setEnabled(bEdit);
        if (!bEdit && d.GreyGrup[n / 8])
            LablColr(l, GreyColr);
    }
    for (int n = 0; n < 32; ++n)
        lblBitv[n]->setGeometry(Px(840), Px(240 + 300 * (n % 8)), Px(nW) + 2, Px(270));

    for (int g = 0; g < 4; ++g) {
        fraByte[g]->setTitle(d.GrupCptn[g].trimmed());
        fraByte[g]->setVisible(grupVsbl(g));
    }
    int y = 0;
    for (int r = 0; r < 2; ++r)
        if (bRow[r]) {
            for (int g : {r, r + 2})
                fraByte[g]->move(fraByte[g]->x(), Px(y + 120));
            y += 120 + FrmH;
        }
    // x ends at the right edge of the last used column: with nW 1500, one column gives 120 + 2520
    // = 2640, and Ok then spans 1740 to 2520.
    int x = 0;
    for (int c = 0; c < 2; ++c)
        if (bCol[c]) {
            x += 120;
            for (int g : {2 * c, 2 * c + 1})
                fraByte[g]->move(Px(x), fraByte[g]->y());
            x += nW + 1020;
        }
    for (QGroupBox *f : fraByte)
        f->resize(Px(nW + 1020), Px(FrmH));

    cmdOkOk->setGeometry(Px(x - 900), Px(y + 120), Px(ButnW), Px(ButnH));
    cmdCncl->setGeometry(Px(x - 1920), Px(y + 120), Px(ButnW), Px(ButnH));
    setFixedSize(Px(x + 120), Px(y + 120 + ButnH + 120));

    // An edit mask of 0 gives a viewer with Close alone. Otherwise OkStyl chooses between Ok with
    // Cancel and a lone Done, and with Done the Esc key does nothing.
    if (d.EditMask != 0) {
        cmdOkOk->setText(d.OkStyl ? QStringLiteral("&Ok") : QStringLiteral("&Done"));
        cmdOkOk->setDefault(true);
        cmdCncl->setVisible(d.OkStyl);
        m_escCloses = d.OkStyl;
    } else {
        cmdOkOk->setText(QStringLiteral("&Close"));
        cmdOkOk->setDefault(false);
        cmdCncl->setVisible(false);
        m_escCloses = true;
    }

    BitsShow();
    if (bShowAgain)
        Present();
}

// The rules also run on display, so a value that contradicts the masks is already changed when the
// editor appears.
void frmBmap::BitsShow()
{
    for (int n = 0; n < 32; ++n) {
        ckbBitv[n]->setChecked(LumoBitMskTst(m_defn.Valu, n) == 1);
        BitRule(n);
    }
}

void frmBmap::BitRule(int n)
{
    BmapDefn &d = m_defn;
    const int g = n / 8;
    const bool bKeepGrey = d.GreyGrup[g] && LumoBitMskTst(d.EditMask, n) == 0;
    if (ckbBitv[n]->isChecked()) {
        LumoBitMskSet(d.Valu, n);
        if (!bKeepGrey)
            LablColr(lblBitv[n], d.SetColr[g]);
        // With ClerMask 0x30, checking a bit turns a value of 0x38 into 0x08. The boxes are then
        // shown again under m_guard, which keeps their masks from calling BitsShow without end.
        if (!m_guard && d.ClerMask[n] != 0) {
            d.Valu &= ~d.ClerMask[n];
            m_guard = true;
            BitsShow();
            m_guard = false;
        }
    } else {
        LumoBitMskClr(d.Valu, n);
        if (!bKeepGrey)
            LablColr(lblBitv[n], d.ClerColr[g]);
        if (!m_guard && d.SetMask[n] != 0) {
            d.Valu |= d.SetMask[n];
            m_guard = true;
            BitsShow();
            m_guard = false;
        }
    }
    // Read again from the value, since a mask may include bit n itself.
    const bool bSet = LumoBitMskTst(d.Valu, n) == 1;
    CtrlBold(ckbBitv[n], bSet);
    CtrlBold(lblBitv[n], bSet);
}

bool frmBmap::eventFilter(QObject *o, QEvent *e)
{
    if (e->type() == QEvent::MouseButtonRelease)
        for (int n = 0; n < 32; ++n)
            if (o == lblBitv[n]) {
                // setChecked sends no clicked signal, so the rule is called here. The label of a
                // disabled bit swallows the click without effect.
                if (ckbBitv[n]->isEnabled()) {
                    ckbBitv[n]->setFocus();
                    ckbBitv[n]->setChecked(!ckbBitv[n]->isChecked());
                    BitRule(n);
                }
                return true;
            }
    return QDialog::eventFilter(o, e);
}

void frmBmap::keyPressEvent(QKeyEvent *e)
{
    if (e->key() == Qt::Key_Escape) {
        // Esc acts only where a button plays the cancel part.
        if (m_escCloses)
            (cmdCncl->isVisible() ? cmdCncl : cmdOkOk)->click();
        return;
    }
    QDialog::keyPressEvent(e);
}

void frmBmap::cmdOkOk_Click()
{
    if (FocusTest(cmdOkOk))
        return;
    // The value goes out before Unload, because BmapEdit stops waiting at Unloaded.
    emit SetVal(m_defn.Valu);
    Unload();
}

void frmBmap::cmdCncl_Click()
{
    if (FocusTest(cmdCncl))
        return;
    Unload();
}

void frmBmap::closeEvent(QCloseEvent *e)
{
    // The close box counts as Cancel.
    if (!m_unloading) {
        // Unload calls close again with m_unloading set, and that second event is let through.
        e->ignore();
        Unload();
        return;
    }
    QDialog::closeEvent(e);
}

void frmBmap::Unload()
{
    if (m_unloading)
        return;
    m_unloading = true;
    if (m_ownr) {
        m_ownr->setEnabled(true);
        m_ownr = nullptr;
    }
    // No yield here: the close box and the owner's own close come through this too.
    emit Unloaded();
    if (isModal() && TrulyModal())
        done(QDialog::Rejected);
    close();
    m_loaded = false;
    // Deletion waits for the event loop, because the button handler or exec that led here is still
    // on the stack.
    deleteLater();
}

bool BmapEdit(BmapDefn &d, bool bModWindow)
{
    const int32_t nOld = d.Valu;
    d.ModlFlag = true;
    QWidget *top = d.Ownr ? d.Ownr->window() : nullptr;
    // The editor must not be a child of the window it disables.
    QWidget *parent = top == d.Ownr ? nullptr : top;
    QPointer<frmBmap> ed = bModWindow ? new frmBmap_Mod(parent) : new frmBmap(parent);
    // The owner's handler waits here: the owner stays until the editor has gone.
    const KeepGard keep({d.Ownr});
    QEventLoop loop;
    QObject::connect(ed, &frmBmap::SetVal, ed, [&d](int32_t v) { d.Valu = v; });
    QObject::connect(ed, &frmBmap::Unloaded, &loop, &QEventLoop::quit);
    // ShowDefn may run the whole edit inside exec, so Unloaded can come before loop has started.
    // quit does nothing to a loop that is not running, and without bGone the wait below would
    // never end.
    bool bGone = false;
    QObject::connect(ed, &frmBmap::Unloaded, ed, [&bGone] { bGone = true; });
    ed->ShowDefn(d);
    OpnrGard opnr;
    if (!bGone)
        loop.exec();
    // Cancel leaves d.Valu as it was and gives false, and so does Ok with an unchanged value.
    return d.Valu != nOld;
}
