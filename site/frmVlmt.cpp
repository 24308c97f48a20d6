/*
 * Builds a modal dialog that edits prover variation limits straight in PrvrCnfg.Vlmt. The
 * constructor makes 28 hidden rows, then fills and shows one for each type it was given, and
 * records the row's number in m_aItem. A box's text is formatted from the stored limit, and an
 * entry goes through PrvrVlmtEntr, so the dialog keeps no copy of the values to apply at the end.
 */
#include "site/frmVlmt.h"

#include "forms/CtrlKit.h"
#include "forms/EntryUtil.h"
#include "forms/FormUtil.h"
#include "model/ApplGlob.h"
#include "model/PjctData.h"
#include "platform/MsgBox.h"
#include "platform/NumText.h"
#include "site/PrvrEdit.h"
#include "site/SiteEntr.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// Slot k (0..27) of the rows: 100..113, then 200..213.
int RowIndx(int k) { return k < 14 ? 100 + k : 200 + k - 14; }

} // namespace

frmVlmt::frmVlmt(const QList<int16_t> &aType, QWidget *pParent) : QDialog(pParent)
{
    for (int16_t t : aType)
        m_aItem.append({t, 0});
    setObjectName(QStringLiteral("frmVlmt"));
    setWindowTitle(QStringLiteral("Prove Variation Limits"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setModal(true);

    auto *lay = new QGridLayout(this);
    for (int k = 0; k < 28; ++k) {
        const int i = RowIndx(k);
        auto *p = CtrlMake<QFrame>(this, QStringLiteral("pnlVlmt"), i);
        auto *e = CtrlMake<QLineEdit>(p, QStringLiteral("txtVlmt"), i);
        e->setFixedWidth(76);
        auto *l = CtrlMake<QLabel>(p, QStringLiteral("lblVlmt"), i);
        auto *h = new QHBoxLayout(p);
        h->setContentsMargins(0, 0, 0, 0);
        h->addWidget(e);
        h->addWidget(l, 1);
        pnlVlmt[size_t(k)] = p;
        txtVlmt[size_t(k)] = e;
        lblVlmt[size_t(k)] = l;
        p->hide();
        // Slots run down the first column and then the second: slot 17, control index 203, lands
        // in grid row 3, column 1. Row 14 stays free for the note and the button.
        lay->addWidget(p, k % 14, k / 14);
    }
    lblNote = CtrlMake<QLabel>(this, QStringLiteral("lblNote"));
    lblNote->setWordWrap(true);
    lblNote->setMinimumHeight(2 * fontMetrics().height() + 4);
    cmdDone = CtrlMake<QPushButton>(this, QStringLiteral("cmdDone"), QStringLiteral("&Done"));
    lay->addWidget(lblNote, 14, 0);
    lay->addWidget(cmdDone, 14, 1, Qt::AlignRight | Qt::AlignBottom);

    // Load: the first half of the list on the left, the rest on the right.
    FormInit(this);
    for (QLineEdit *e : txtVlmt)
        StylEdit(e, false);
    const int n = int(m_aItem.size());
    // The left column takes the odd one: 5 types give k = 3, so items 0 to 2 use slots 0 to 2 and
    // items 3 and 4 use slots 14 and 15.
    const int k = (n - 1) / 2 + 1;
    for (int j = 0; j < n && j < 28; ++j) {
        const int nSlot = j < k ? j : 14 + (j - k);
        if (nSlot >= 28)
            break;
        // A reference, so that the row number reaches the list Items() returns.
        VlmtItem &v = m_aItem[j];
        v.Row = int16_t(RowIndx(nSlot));
        const int16_t t = v.Type;
        QLineEdit *e = txtVlmt[size_t(nSlot)];
        pnlVlmt[size_t(nSlot)]->show();
        lblVlmt[size_t(nSlot)]->setText(PrvrVlmtLabl(t));
        e->setProperty("Tag", QString::number(t));
        // Reads the limit anew at each call. It captures t by value because the handlers outlive
        // this pass of the loop; t must be a valid index into Vlmt.
        const auto Text = [t] { return SnglText(PrvrCnfg.Vlmt[size_t(t)], Appl.DcmlSymb); };
        e->setText(Text());
        SiteFieldBind(this, e, {[this, t] { lblNote->setText(PrvrVlmtNote(t)); },
                      [e, t, Text] {
                          QString sMsg;
                          if (!PrvrVlmtEntr(t, e->text(), sMsg)) {
                              MsgBox(sMsg, vbOKOnly);
                              FocusBack(e);
                              return;
                          }
                          // Shows the accepted limit as stored, which may be written differently
                          // from what was typed.
                          e->setText(Text());
                      },
                      Text});
    }
    FocusHook(cmdDone, [this] { lblNote->setText(QStringLiteral("Return to Prover Configuration.")); });
    connect(cmdDone, &QPushButton::clicked, this, [this] {
        // The dialog stays open while FocusTest answers true.
        if (!FocusTest(cmdDone))
            accept();
    });
    FormPlace(this, 0, 0);
}
