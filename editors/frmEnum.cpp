/*
 * Shows one or two panels of radio buttons and lets the user mark one value in each. The shared
 * record EnumWork is both input and output: the caller fills it before EnumShow, the constructor
 * lays the window out from it through Load, and a click on a button or its label goes to ItemSlct,
 * which writes the new value back at once. The Done button therefore carries no data of its own.
 */
#include "editors/frmEnum.h"

#include "forms/CtrlKit.h"
#include "forms/EntryUtil.h"
#include "forms/FormUtil.h"
#include "platform/LumoUtl.h"

#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

namespace {
constexpr int Tw = 15;
int Px(int nTwips) { return nTwips / Tw; }
constexpr int ButnW = 1080, ButnH = 360, RowH = 300;

void Look(QWidget *w, uint32_t c, bool bBold)
{
    CtrlFore(w, WinColr(c), {QPalette::WindowText, QPalette::ButtonText});
    CtrlBold(w, bBold);
}
} // namespace

frmEnum::frmEnum(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmEnum"));
    setWindowTitle(QStringLiteral("Units"));
    setModal(true);
    for (int p = 0; p < 2; ++p) {
        pnlItmv[p] = CtrlMake<QGroupBox>(this, QStringLiteral("pnlItmv"), p);
        for (int k = 0; k < 28; ++k) {
            // Panel 0 takes indices 0 to 27 and panel 1 takes 30 to 57; 28 and 29 stay null. The
            // step of 30 lets ItemSlct recover panel and row by division and remainder.
            const int i = 30 * p + k;
            // Each button stands alone: the selection rule, not Qt's exclusivity, moves the mark.
            rdbBitv[i] = CtrlMake<QRadioButton>(pnlItmv[p], QStringLiteral("rdbBitv"), i);
            rdbBitv[i]->setAutoExclusive(false);
            connect(rdbBitv[i], &QRadioButton::clicked, this, [this, i] { ItemSlct(i); });
            lblBitv[i] = CtrlMake<QLabel>(pnlItmv[p], QStringLiteral("lblBitv"), i);
            lblBitv[i]->installEventFilter(this);
        }
    }
    cmdDone = CtrlMake<QPushButton>(this, QStringLiteral("cmdDone"), QStringLiteral("&Done"));
    cmdDone->setAutoDefault(false);
    connect(cmdDone, &QPushButton::clicked, this, [this] { cmdDone_Click(); });
    Load();
}

void frmEnum::Load()
{
    const EnumDefn &d = EnumWork;
    setWindowTitle(d.Cptn);
    const bool bTwoCols = d.LastValu > 13;
    int nW1 = 0, nW2 = 0; // widest labels of the first and second column, in twips
    bool bUsed[2];
    for (int p = 0; p < 2; ++p) {
        // An empty caption switches the whole panel off. A caption of blanks keeps it shown with
        // no title, since the test looks at the untrimmed text.
        bUsed[p] = !d.PnlCptn[p].isEmpty();
        pnlItmv[p]->setVisible(bUsed[p]);
        pnlItmv[p]->setTitle(d.PnlCptn[p].trimmed());
        if (!bUsed[p])
            continue;
        for (int k = 0; k < 28; ++k) {
            QLabel *l = lblBitv[30 * p + k];
            l->setText(d.ItemLabl[p][k]);
            // Measured in bold, because ItemSlct turns the selected label bold and a width taken
            // from the normal face could cut it off.
            QFont f = l->font();
            f.setBold(true);
            const int w = QFontMetrics(f).horizontalAdvance(d.ItemLabl[p][k]) * Tw;
            if (d.FrstValu + k <= d.LastValu)
                (bTwoCols && k >= 14 ? nW2 : nW1) = std::max(bTwoCols && k >= 14 ? nW2 : nW1, w);
        }
    }
    int nLeft = 150, nPnlH = 0, nRight = 150;
    for (int p = 0; p < 2; ++p) {
        if (!bUsed[p])
            continue;
        for (int k = 0; k < 28; ++k) {
            const int i = 30 * p + k;
            const int v = d.FrstValu + k;
            QRadioButton *b = rdbBitv[i];
            QLabel *l = lblBitv[i];
            const bool bShow = v <= d.LastValu;
            b->setVisible(bShow);
            l->setVisible(bShow);
            if (!bShow)
                continue;
            const bool bSecond = bTwoCols && k >= 14;
            // With FrstValu 0 and LastValu 20, item 15 falls into the second column at row 1, so
            // its top is 300 + 300 * 1 = 600 twips, or 40 pixels.
            const int nRow = bSecond ? k - 14 : k;
            const int nTop = 300 + RowH * nRow;
            b->setGeometry(Px(bSecond ? nW1 + 780 : 240), Px(nTop), Px(270), Px(270));
            l->setGeometry(Px(bSecond ? nW1 + 1080 : 540), Px(nTop), Px(bSecond ? nW2 : nW1) + 4, Px(270));
            // The mask is tested with the row offset k, not with the value itself: with FrstValu
            // 1, row 0 stands for value 1.
            const bool bOn = LumoBitMskTst(d.DsblMask[p], k) == 0;
            b->setEnabled(bOn);
            l->setEnabled(bOn);
            Look(b, d.NormColr[p], false);
            Look(l, d.NormColr[p], false);
            b->setChecked(false);
        }
        int nPnlW;
        if (!bTwoCols) {
            nPnlW = std::max(nW1 + 780, 1800);
            nPnlH = std::max(nPnlH, RowH * (d.LastValu - d.FrstValu + 1) + 390);
        } else {
            nPnlW = std::max(nW1 + nW2 + 1320, 3600);
            nPnlH = std::max(nPnlH, RowH * (d.LastValu - 13) + 390);
        }
        pnlItmv[p]->setGeometry(Px(nLeft), Px(150), Px(nPnlW), Px(nPnlH));
        nRight = nLeft + nPnlW;
        nLeft = nRight + 150;
    }
    for (int p = 0; p < 2; ++p)
        if (bUsed[p]) {
            pnlItmv[p]->resize(pnlItmv[p]->width(), Px(nPnlH));
            // Selection comes after the layout loop, which clears the marks. A stored value
            // outside the shown range leaves its panel unmarked and the record as it is.
            const int k = EnumWork.SlctValu[p] - d.FrstValu;
            if (k >= 0 && k < 28 && d.FrstValu + k <= d.LastValu) {
                rdbBitv[30 * p + k]->setChecked(true);
                ItemSlct(30 * p + k);
            }
        }
    const int nButnTop = nPnlH + 300;
    cmdDone->setGeometry(Px(nRight - ButnW), Px(nButnTop), Px(ButnW), Px(ButnH));
    setFixedSize(Px(nRight + 150), Px(nButnTop + ButnH + 150));
}

void frmEnum::ItemSlct(int i)
{
    EnumDefn &d = EnumWork;
    const int p = i / 30;
    const int nPrev = d.SlctValu[p] - d.FrstValu;
    if (nPrev >= 0 && nPrev < 28) {
        Look(rdbBitv[30 * p + nPrev], d.NormColr[p], false);
        Look(lblBitv[30 * p + nPrev], d.NormColr[p], false);
        if (30 * p + nPrev != i)
            rdbBitv[30 * p + nPrev]->setChecked(false);
    }
    // Index 33 with FrstValu 1 is panel 1, row 3, and stores value 4.
    d.SlctValu[p] = int16_t(i % 30 + d.FrstValu);
    // Needed even on a repeated click: without auto-exclusivity, Qt unchecks a marked radio button
    // that is clicked again.
    rdbBitv[i]->setChecked(true);
    Look(rdbBitv[i], d.SlctColr[p], true);
    Look(lblBitv[i], d.SlctColr[p], true);
}

bool frmEnum::eventFilter(QObject *o, QEvent *e)
{
    if (e->type() == QEvent::MouseButtonRelease)
        for (int i = 0; i < 58; ++i)
            if (o == lblBitv[i]) {
                // A filter sees the event before the label does, disabled or not, so the button's
                // state has to be asked here.
                if (rdbBitv[i]->isEnabled()) {
                    rdbBitv[i]->setFocus();
                    ItemSlct(i);
                }
                return true;
            }
    return QDialog::eventFilter(o, e);
}

void frmEnum::cmdDone_Click()
{
    if (FocusTest(cmdDone))
        return;
    accept();
}

void EnumShow(QWidget *parent)
{
    frmEnum f(parent);
    DlgExec(f);
}
