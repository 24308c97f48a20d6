/*
 * Shows one 32-bit value in six readings. ValuSet stores the value and ShowData writes the texts
 * from ArbiText into the boxes by index, so the constructor's suffixes and captions must stay in
 * the order in which ArbiText returns its texts. The window deletes itself on closing, so a plain
 * pointer to it must not be used after that.
 */
#include "history/frmArbi.h"

#include "forms/CtrlKit.h"
#include "forms/EntryUtil.h"
#include "forms/FormName.h"
#include "forms/FormUtil.h"
#include "history/HistCtrl.h"
#include "model/ApplGlob.h"
#include "platform/NumText.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

// The same bits are read in each form, not converted: 0xFFFF0001 is the long -65535, with a high
// word of -1 or 65535 and a low word of 1 in both readings.
std::array<QString, 6> ArbiText(int32_t nValu)
{
    ValuSpltRec v;
    ValuSplt(v, nValu);
    return {SnglText(v.Flot, Appl.DcmlSymb), QString::number(v.Lng), QString::number(v.HiI),
            QString::number(v.LoI), QString::number(v.HiU), QString::number(v.LoU)};
}

frmArbi::frmArbi(QWidget *pParent) : QWidget(pParent)
{
    setObjectName(FormName::frmArbi);
    setWindowTitle(QStringLiteral("Arbitrary Archivable Input (Multiple Interpretation)"));
    setAttribute(Qt::WA_DeleteOnClose);
    const char *const aSufx[6] = {"Fp", "Lg", "HS", "LS", "HU", "LU"};
    const char *const aLabl[6] = {"as Floating Point", "as Long Integer", "as Short Integer (high word, signed)",
                                  "as Short Integer (low word, signed)", "as Short Integer (high word, unsigned)",
                                  "as Short Integer (low word, unsigned)"};
    auto *l = new QGridLayout(this);
    l->addWidget(CtrlMake<QLabel>(this, QStringLiteral("lblRepr"), QStringLiteral("Representation ...")), 0, 0);
    l->addWidget(CtrlMake<QLabel>(this, QStringLiteral("lblValu"), QStringLiteral("Value")), 0, 1);
    for (int i = 0; i < 6; ++i) {
        lblArbi[size_t(i)] = CtrlMake<QLabel>(this, QStringLiteral("lblArbi") + QLatin1String(aSufx[i]), QLatin1String(aLabl[i]));
        lblArbi[size_t(i)]->setMinimumWidth(3300 / 15);
        auto *e = CtrlMake<QLineEdit>(this, QStringLiteral("txtArbi%1(0)").arg(QLatin1String(aSufx[i])));
        e->setMinimumWidth(1380 / 15);
        e->setAlignment(Qt::AlignRight);
        txtArbi[size_t(i)] = e;
        // Row 0 holds the headings, so reading i sits in row i + 1 and the button below them in
        // row 7.
        l->addWidget(lblArbi[size_t(i)], i + 1, 0);
        l->addWidget(e, i + 1, 1);
    }
    cmdDone = CtrlMake<QPushButton>(this, QStringLiteral("cmdDone"), QStringLiteral("&Close"));
    l->addWidget(cmdDone, 7, 1);
    connect(cmdDone, &QPushButton::clicked, this, [this] { close(); });

    FormInit(this);
    for (QLineEdit *e : txtArbi)
        StylDspl(e, false, false);
    // Fills the boxes from the initial value 0, so that they are not blank before ValuSet is
    // called.
    ShowData();
    FormPlace(this, -10, 10);
}

frmArbi::~frmArbi() = default;

void frmArbi::ValuSet(int32_t nValu)
{
    m_nValu = nValu;
    ShowData();
}

void frmArbi::ShowData()
{
    const auto a = ArbiText(m_nValu);
    for (size_t i = 0; i < a.size(); ++i)
        txtArbi[i]->setText(a[i]);
}

// Does nothing, so the texts stay as they are until ValuSet or ShowData runs again.
void frmArbi::Form_Rfsh(bool) {}
