/*
 * Edits the PlcgParm record directly through a modal dialog: PlcgShow runs it, the constructor
 * makes every row hidden, and Load fills and shows the rows in use. Each box writes its value to
 * the record once focus leaves it and the value passes its check, so Ok has nothing to collect. Ok
 * and Cancel set PlcgParm.OkRslt and then close through done(), which reads that flag and can
 * still keep the dialog open.
 */
#include "editors/frmPlcG.h"

#include "forms/CtrlKit.h"
#include "forms/EntryUtil.h"
#include "forms/FormUtil.h"
#include "model/ApplGlob.h"
#include "model/PjctData.h"
#include "model/PlcgTabl.h"
#include "platform/MsgBox.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <QValidator>

#include <cstdlib>

namespace {
QString PfixLenText() { return QString::number(PlcgPfixLen); }

// Typing stops at the prefix's length. Blanks around it are not counted: leaving the box drops them.
class PfixLimt : public QValidator {
public:
    using QValidator::QValidator;
    // Judges the whole text an edit would give; on Invalid the line edit refuses the change. Were
    // the limit 4, " AB12 " would pass and "AB123" would not. Which characters are allowed is
    // checked only when focus leaves the box, in PfixBind.
    State validate(QString &s, int &) const override
    {
        return s.trimmed().size() <= PlcgPfixLen ? Acceptable : Invalid;
    }
};
} // namespace

// Row i of the grid stands for Blok[i] throughout, so an unused block leaves its row hidden rather
// than moving the others up. Load comes last because it writes to the controls made here.
frmPlcG::frmPlcG(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmPlcG"));
    setWindowTitle(QStringLiteral("PLC Image Addresses"));
    auto *lay = new QVBoxLayout(this);

    pnlPfix = CtrlMake<QWidget>(this, QStringLiteral("pnlPfix"));
    auto *hp = new QHBoxLayout(pnlPfix);
    hp->setContentsMargins(0, 0, 0, 0);
    auto *lblPfix = CtrlMake<QLabel>(pnlPfix, QStringLiteral("lblPfix"), QStringLiteral("Prefix for generated tags (optional)"));
    hp->addWidget(lblPfix);
    txtPfix = CtrlMake<QLineEdit>(pnlPfix, QStringLiteral("txtPfix"));
    txtPfix->setFixedWidth(txtPfix->fontMetrics().horizontalAdvance(QStringLiteral("WWWW")) + 12);
    txtPfix->setValidator(new PfixLimt(txtPfix));
    hp->addWidget(txtPfix);
    hp->addStretch(1);
    pnlPfix->hide();
    lay->addWidget(pnlPfix);

    auto *grid = new QGridLayout;
    auto *pnlCptn = CtrlMake<QWidget>(this, QStringLiteral("pnlCptn"));
    auto *hc = new QHBoxLayout(pnlCptn);
    hc->setContentsMargins(0, 0, 0, 0);
    // The widths are measured from sample digits in the window's own font, so they follow the
    // platform's font. Seven digits leave a six-digit address one to spare.
    const int nAddrW = fontMetrics().horizontalAdvance(QStringLiteral("4000000")) + 16;
    const int nSizeW = fontMetrics().horizontalAdvance(QStringLiteral("00000")) + 16;
    auto *lblAddr = CtrlMake<QLabel>(pnlCptn, QString(), QStringLiteral("Address"));
    lblAddr->setAlignment(Qt::AlignCenter);
    lblAddr->setMinimumWidth(nAddrW);
    auto *lblSize = CtrlMake<QLabel>(pnlCptn, QString(), QStringLiteral("Size"));
    lblSize->setAlignment(Qt::AlignCenter);
    lblSize->setMinimumWidth(nSizeW);
    hc->addWidget(lblAddr);
    hc->addWidget(lblSize);
    grid->addWidget(pnlCptn, 0, 1, 1, 2);
    for (int i = 0; i < PlcgBlokMax; ++i) {
        pnlPlcA[i] = CtrlMake<QWidget>(this, QStringLiteral("pnlPlcA"), i);
        auto *h = new QHBoxLayout(pnlPlcA[i]);
        h->setContentsMargins(0, 0, 0, 0);
        lblPlcA[i] = CtrlMake<QLabel>(pnlPlcA[i], QStringLiteral("lblPlcA"), i);
        h->addWidget(lblPlcA[i]);
        grid->addWidget(pnlPlcA[i], i + 1, 0);
        txtAddr[i] = CtrlMake<QLineEdit>(this, QStringLiteral("txtAddr"), i);
        txtAddr[i]->setFixedWidth(nAddrW);
        grid->addWidget(txtAddr[i], i + 1, 1);
        txtSize[i] = CtrlMake<QLineEdit>(this, QStringLiteral("txtSize"), i);
        txtSize[i]->setFixedWidth(nSizeW);
        txtSize[i]->setReadOnly(true);
        grid->addWidget(txtSize[i], i + 1, 2);
        AddrBind(i);
        for (QWidget *w : {pnlPlcA[i], static_cast<QWidget *>(txtAddr[i]), static_cast<QWidget *>(txtSize[i])})
            w->hide();
    }
    lay->addLayout(grid);

    auto *bot = new QHBoxLayout;
    lblNote = CtrlMake<QLabel>(this, QStringLiteral("lblNote"));
    lblNote->setWordWrap(true);
    // Room for two lines is kept so that the window, whose size follows its layout, does not
    // change height between a short hint and one that wraps.
    lblNote->setMinimumHeight(2 * lblNote->fontMetrics().lineSpacing() + 4);
    lblNote->setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("Zero, or a number between 400001 and 465537")));
    bot->addWidget(lblNote, 1);
    cmdCncl = CtrlMake<QPushButton>(this, QStringLiteral("cmdCncl"), QStringLiteral("&Cancel"));
    // Without this Cancel would become the default button on taking focus; as it is, Enter stays
    // with Ok.
    cmdCncl->setAutoDefault(false);
    cmdOkOk = CtrlMake<QPushButton>(this, QStringLiteral("cmdOkOk"), QStringLiteral("&Ok"));
    cmdOkOk->setDefault(true);
    for (QPushButton *b : {cmdCncl, cmdOkOk}) {
        b->installEventFilter(this);
        bot->addWidget(b, 0, Qt::AlignBottom);
    }
    connect(cmdOkOk, &QPushButton::clicked, this, [this] { cmdOkOk_Click(); });
    connect(cmdCncl, &QPushButton::clicked, this, [this] { cmdCncl_Click(); });
    lay->addLayout(bot);
    // The window follows the layout's size hint, so it fits itself to the rows Load shows, and the
    // user cannot resize it.
    lay->setSizeConstraint(QLayout::SetFixedSize);
    PfixBind();
    Load();
}

void frmPlcG::Load()
{
    FormInit(this);
    // Cleared at the start so that closing with Esc or the frame's close box, which passes neither
    // button's handler, counts as a cancel.
    PlcgParm.OkRslt = false;
    setWindowTitle(PlcgParm.WndwCptn);
    if (PlcgParm.PfixShow) {
        StylEdit(txtPfix, false);
        txtPfix->setText(PlcgParm.TagPfix);
        pnlPfix->show();
    }
    const int n = std::clamp<int>(PlcgParm.BlokCnt, 0, PlcgBlokMax);
    for (int i = 0; i < n; ++i) {
        PlcgBlok &b = PlcgParm.Blok[i];
        // The sign is dropped in the record itself, so the range and overlap checks later use the
        // same size as the box shows. Sizes 10, 0 and -4 give rows 0 and 2, the latter with size
        // 4.
        b.Size = std::abs(b.Size);
        if (b.Size == 0)
            continue;
        StylEdit(txtAddr[i], false);
        StylRdon(txtSize[i]);
        lblPlcA[i]->setText(b.Name);
        txtAddr[i]->setText(QString::number(b.Addr));
        txtSize[i]->setText(QString::number(b.Size));
        for (QWidget *w : {pnlPlcA[i], static_cast<QWidget *>(txtAddr[i]), static_cast<QWidget *>(txtSize[i])})
            w->show();
    }
    FormPlace(this, 0, 0);
}

// Ties box i to Blok[i]. The highest address allowed depends on the block's size, so both the hint
// and the check ask PlcgAddrMax or PlcgAddrVald with the size of that moment.
void frmPlcG::AddrBind(int i)
{
    QLineEdit *e = txtAddr[i];
    FieldHooks h;
    h.GotFocus = [this, i] {
        lblNote->setText(QStringLiteral("Zero, or a number between 400001 and ") +
                         QString::number(PlcgAddrMax(PlcgParm.Blok[i].Size)));
    };
    h.LostFocus = [i, e] {
        PlcgBlok &b = PlcgParm.Blok[i];
        int32_t n = 0;
        if (!EntrInt32(e->text(), n) || !PlcgAddrVald(n, b.Size)) {
            BusyMsgBox(QStringLiteral("Value must be zero, or lie between 400001 and ") +
                           QString::number(PlcgAddrMax(b.Size)) + QLatin1Char('.'),
                       vbOKOnly);
            // A refused entry leaves b.Addr at its last good value and sends the focus back to the
            // box.
            FocusBack(e);
            return;
        }
        b.Addr = n;
        // Rewritten from the number, so the box shows the address in plain form however it was
        // typed.
        e->setText(QString::number(n));
    };
    h.Stored = [i] { return QString::number(PlcgParm.Blok[i].Addr); };
    FieldBind(e, h);
}

// The prefix is trimmed before it is checked and stored, so " AB " becomes "AB" in both the record
// and the box. A refused prefix leaves the record unchanged.
void frmPlcG::PfixBind()
{
    FieldHooks h;
    h.GotFocus = [this] {
        lblNote->setText(QStringLiteral("Up to ") + PfixLenText() + QStringLiteral(" alphanumeric characters."));
    };
    h.LostFocus = [this] {
        const QString s = txtPfix->text().trimmed();
        if (!PlcgPfixVald(s)) {
            BusyMsgBox(QStringLiteral("Alphanumeric, and length must not exceed ") + PfixLenText() +
                           QLatin1Char('.'),
                       vbOKOnly);
            FocusBack(txtPfix);
            return;
        }
        if (s != PlcgParm.TagPfix)
            PlcgParm.TagPfix = s;
        txtPfix->setText(PlcgParm.TagPfix);
    };
    h.Stored = [] { return PlcgParm.TagPfix; };
    FieldBind(txtPfix, h);
}

bool frmPlcG::eventFilter(QObject *o, QEvent *e)
{
    if (e->type() == QEvent::FocusIn) {
        if (o == cmdOkOk)
            lblNote->setText(QStringLiteral("Save changes and return to ") + PlcgParm.RtrnCptn + QLatin1Char('.'));
        else if (o == cmdCncl)
            lblNote->setText(QStringLiteral("Discard changes and return to ") + PlcgParm.RtrnCptn +
                             QLatin1Char('.'));
    }
    // The event is passed on, so the buttons still take the focus as usual after the hint is set.
    return QDialog::eventFilter(o, e);
}

void frmPlcG::cmdOkOk_Click()
{
    // When FocusTest answers true the dialog stays open and OkRslt is left alone.
    if (FocusTest(cmdOkOk))
        return;
    // Must be set before accept(), because done() makes the overlap check only when it finds the
    // flag set.
    PlcgParm.OkRslt = true;
    accept();
}

void frmPlcG::cmdCncl_Click()
{
    // Cancel does not undo addresses already stored in PlcgParm; the cleared flag alone tells the
    // caller not to take them.
    PlcgParm.OkRslt = false;
    reject();
}

// Compares each block with those before it and keeps the highest index that overlaps. If block 2
// overlaps block 0 and block 3 overlaps block 1, nLast is 3. Answering No closes the dialog with
// the overlap accepted.
void frmPlcG::done(int r)
{
    if (PlcgParm.OkRslt) {
        const int n = std::clamp<int>(PlcgParm.BlokCnt, 0, PlcgBlokMax);
        int nLast = -1;
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < i; ++j)
                if (BlokOvlp(PlcgParm.Blok[i], PlcgParm.Blok[j]))
                    nLast = i;
        if (nLast >= 0 &&
            BusyMsgBox(QStringLiteral("At least one address block overlaps another.") + CRLF +
                           QStringLiteral("Return to correct it ?"),
                       vbYesNo, QStringLiteral("Address Overlap")) == vbYes) {
            // Ok is withdrawn along with the return, so that a later Esc closes as a cancel
            // without asking again.
            PlcgParm.OkRslt = false;
            txtAddr[nLast]->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
    QDialog::done(r);
}

void PlcgShow(QWidget *pOwnr)
{
    int32_t nBusy;
    BusySave(nBusy);
    {
        // The inner block destroys the dialog before the saved busy level is restored.
        frmPlcG f(pOwnr);
        DlgExec(f);
    }
    BusyRstr(nBusy);
}
