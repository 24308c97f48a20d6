/*
 * Modal dialog for the five identification texts of the prover. One index, 0 to 4, ties together a
 * row's caption, its box and the PrvrDvid functions that supply its text, its length limit and its
 * entry check. Each field is handed over as it is entered, so Done only closes the dialog.
 */
#include "site/frmIdntPrvr.h"

#include "forms/CtrlKit.h"
#include "forms/EntryUtil.h"
#include "forms/FormUtil.h"
#include "platform/MsgBox.h"
#include "site/PrvrEdit.h"
#include "site/SiteEntr.h"

#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

frmIdntPrvr::frmIdntPrvr(QWidget *pParent) : QDialog(pParent)
{
    setObjectName(QStringLiteral("frmIdntPrvr"));
    setWindowTitle(QStringLiteral("Prover Identification"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setModal(true);

    // Both lists follow the index order of PrvrDvid; reordering them would put captions beside the
    // wrong texts.
    const char *const aName[5] = {"Kind", "Makr", "Modl", "SrlN", "SzMl"};
    const char *const aLabl[5] = {"General type", "Manufacturer", "Model", "Serial number", "Material"};
    auto *lay = new QGridLayout(this);
    for (int i = 0; i < 5; ++i) {
        auto *p = CtrlMake<QFrame>(this, QStringLiteral("pnl") + QLatin1String(aName[i]));
        auto *l = CtrlMake<QLabel>(p, QStringLiteral("lbl") + QLatin1String(aName[i]), QLatin1String(aLabl[i]));
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        l->setMinimumWidth(140);
        auto *e = CtrlMake<QLineEdit>(p, QStringLiteral("txt") + QLatin1String(aName[i]));
        e->setMaxLength(PrvrDvidMax(i));
        // Half the width of a full row of Ms plus 40 pixels: for a limit of 16 and an M of 12
        // pixels, 192 / 2 + 40 = 136.
        e->setMinimumWidth(fontMetrics().horizontalAdvance(QString(PrvrDvidMax(i), QLatin1Char('M'))) / 2 + 40);
        auto *h = new QHBoxLayout(p);
        h->setContentsMargins(0, 0, 0, 0);
        h->addWidget(l);
        h->addWidget(e, 1);
        txtDvid[size_t(i)] = e;
        // Spans both columns, since row 5 below is split between the note and the button.
        lay->addWidget(p, i, 0, 1, 2);
    }
    lblNote = CtrlMake<QLabel>(this, QStringLiteral("lblNote"));
    lblNote->setWordWrap(true);
    cmdDone = CtrlMake<QPushButton>(this, QStringLiteral("cmdDone"), QStringLiteral("&Done"));
    CtrlBold(cmdDone);
    lay->addWidget(lblNote, 5, 0);
    lay->addWidget(cmdDone, 5, 1);
    lay->setColumnStretch(0, 1);

    FormInit(this);
    for (int i = 0; i < 5; ++i) {
        QLineEdit *e = txtDvid[size_t(i)];
        StylEdit(e, false);
        e->setText(PrvrDvid(i));
        SiteFieldBind(this, e, {[this, i] { lblNote->setText(QStringLiteral("Up to %1 characters.").arg(PrvrDvidMax(i))); },
                      [e, i] {
                          QString sMsg;
                          // A refused text stays in the box for correction, because the return
                          // skips the reload below.
                          if (!PrvrDvidEntr(i, e->text(), sMsg)) {
                              MsgBox(sMsg, vbOKOnly);
                              FocusBack(e);
                              return;
                          }
                          // Shows the text as PrvrDvid now returns it, which need not be what was
                          // typed.
                          e->setText(PrvrDvid(i));
                      },
                      [i] { return PrvrDvid(i); }});
    }
    // Nothing is saved or undone here; accepted entries have already gone through PrvrDvidEntr.
    connect(cmdDone, &QPushButton::clicked, this, [this] {
        if (!FocusTest(cmdDone))
            accept();
    });
    // Clears the length hint of the last field, which does not apply to the button.
    FocusHook(cmdDone, [this] { lblNote->clear(); });
    FormPlace(this, 0, 0);
}
