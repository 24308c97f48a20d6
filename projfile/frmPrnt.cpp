/*
 * Lets the user tick the report sections to print and keeps the choice as a bit mask in which bit
 * i belongs to check box i. Boxes 0 to 3 are cover page, site, prover and remapping; meter m uses
 * box m + 3. The toggled signal keeps m_nMask in step with the boxes, whether the user or
 * PrntMaskShow changes them. Print closes the dialog with the mask as it stands, and cancelling
 * zeroes it first.
 */
#include "projfile/frmPrnt.h"

#include "forms/CtrlKit.h"
#include "forms/FormUtil.h"
#include "model/MdlType.h"
#include "model/PjctData.h"
#include "platform/LumoUtl.h"
#include "projfile/PrntCnfg.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>

namespace {
// Form positions are twips; 15 twips make a pixel.
QRect Twip(int x, int y, int w, int h)
{
    return QRect(x / 15, y / 15, w / 15, h / 15);
}
} // namespace

frmPrnt::frmPrnt(QWidget *pParent) : QDialog(pParent)
{
    setObjectName(QStringLiteral("frmPrnt"));
    setWindowTitle(QStringLiteral("Print Configuration"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(3000 / 15, 3840 / 15);
    // The form's own width cuts the caption in this platform's fonts.
    FormFit(this, 3000 / 15);

    const auto box = [this](int i, const QString &sCptn, QRect r) {
        auto *p = CtrlMake<QCheckBox>(this, "ckbPrnt", i, sCptn);
        p->setGeometry(r);
        m_ckbPrnt[size_t(i)] = p;
        // The toggled signal also fires when code changes a box, which PrntMaskShow depends on.
        connect(p, &QCheckBox::toggled, this, [this, i] { ckbPrnt_Click(i); });
    };
    box(0, QStringLiteral("Cover pa&ge"), Twip(120, 120, 2760, 195));
    box(1, QStringLiteral("&Site configuration"), Twip(120, 420, 2760, 195));
    auto *pLbl = CtrlMake<QLabel>(this, QStringLiteral("lblMetr"), QStringLiteral("Meters configuration"));
    pLbl->setGeometry(Twip(120, 720, 2760, 195));
    for (int m = 1; m <= 16; ++m) {
        // Meters run down the columns, four to each: meter 6 gets column 1, row 1, and box 9.
        const int col = (m - 1) / 4, row = (m - 1) % 4;
        // A mnemonic is a single character, so meters from 10 on have none.
        const QString sCptn = m <= 9 ? QStringLiteral("&%1").arg(m) : QString::number(m);
        box(m + 3, sCptn, Twip(120 + 720 * col, 1020 + 300 * row, 600, 195));
    }
    box(2, QStringLiteral("Pro&ver configuration"), Twip(120, 2220, 2760, 195));
    box(3, QStringLiteral("Virtual slave re&mapping"), Twip(120, 2520, 2760, 195));

    QFont bold = font();
    bold.setBold(true);
    const auto button = [&](const char *pName, const QString &sCptn, QRect r) {
        auto *p = CtrlMake<QPushButton>(this, QLatin1String(pName), sCptn);
        p->setGeometry(r);
        p->setFont(bold);
        // Without this, a focused button would take over as the default, and Enter could clear or
        // cancel instead of print.
        p->setAutoDefault(false);
        return p;
    };
    connect(button("cmdCler", QStringLiteral("Clea&r All"), Twip(120, 2880, 1200, 360)), &QPushButton::clicked,
            this, [this] { cmdCler_Click(); });
    connect(button("cmdSlct", QStringLiteral("Select &All"), Twip(1680, 2880, 1200, 360)), &QPushButton::clicked,
            this, [this] { cmdSlct_Click(); });
    connect(button("cmdCncl", QStringLiteral("&Cancel"), Twip(120, 3360, 1200, 360)), &QPushButton::clicked, this,
            [this] { cmdCncl_Click(); });
    QPushButton *pDone = button("cmdDone", QStringLiteral("&Print"), Twip(1680, 3360, 1200, 360));
    pDone->setDefault(true);
    connect(pDone, &QPushButton::clicked, this, [this] { cmdDone_Click(); });

    // Must come last, since it uses the check boxes made above.
    Form_Load();
}

void frmPrnt::Form_Load()
{
    FormInit(this);
    // With 8 meters in the model, meters 9 to 16 are disabled, which are boxes 12 to 19.
    for (int m = MdlTCurr.Mtrs + 1; m <= 16; ++m)
        if (m >= 1)
            m_ckbPrnt[size_t(m + 3)]->setEnabled(false);
    if (FirmVrsn < 0x207)
        m_ckbPrnt[2]->setEnabled(false);
    FormPlace(this, 0, 0);
    m_nMask = 0;
}

void frmPrnt::ckbPrnt_Click(int nIndx)
{
    if (m_ckbPrnt[size_t(nIndx)]->isChecked())
        LumoBitMskSet(m_nMask, nIndx);
    else
        LumoBitMskClr(m_nMask, nIndx);
}

void frmPrnt::PrntMaskShow(int32_t nValu)
{
    // Set before the boxes, because setChecked sends no signal for a box that already has the
    // wanted state.
    m_nMask = nValu;
    for (int i = 0; i < 20; ++i)
        m_ckbPrnt[size_t(i)]->setChecked(LumoBitMskTst(nValu, i) != 0);
    // Meters the model lacks are unticked after the first loop has ticked them, so that the change
    // fires toggled and clears their bits in m_nMask. Skipping them in the first loop would leave
    // those bits set.
    for (int m = std::max<int>(MdlTCurr.Mtrs + 1, 1); m <= 16; ++m)
        m_ckbPrnt[size_t(m + 3)]->setChecked(false);
}

void frmPrnt::cmdCler_Click()
{
    PrntMaskShow(0);
}

void frmPrnt::cmdSlct_Click()
{
    PrntMaskShow(PrntMaskAll);
}

void frmPrnt::cmdCncl_Click()
{
    m_nMask = 0;
    // Calls the base class by name, since the override of reject leads back here and would recurse
    // without end.
    QDialog::reject();
}

void frmPrnt::reject()
{
    cmdCncl_Click();
}

void frmPrnt::cmdDone_Click()
{
    accept();
}
