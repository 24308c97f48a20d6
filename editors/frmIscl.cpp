/*
 * Edits the scaling records of up to eight process inputs, one row per entry of IsclItem. The
 * constructor builds the rows hidden, and Load fills and shows those in use; the callbacks look
 * the record up through IsclOwnrRec when they run and write to it as soon as a box is left or a
 * format is picked. There is thus no cancel: closing passes through done, where UnloadOk may send
 * the user back to a row that fails ChkIscl. IsclItem, IsclOwnr and CurrMetr must be set before
 * IsclShow.
 */
#include "editors/frmIscl.h"
#include "project/PjctOper.h"

#include "forms/CtrlKit.h"
#include "forms/EntryUtil.h"
#include "forms/FormUtil.h"
#include "model/ApplGlob.h"
#include "model/IsclTabl.h"
#include "model/PjctData.h"
#include "platform/MsgBox.h"
#include "platform/NumText.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

namespace {
QString Num(float x) { return SnglText(x, Appl.DcmlSymb); }

const char *const BoxName[3] = {"txtRngL", "txtRngH", "txtDflt"};

// The order 0, 1, 2 must match BoxName and the header captions. It returns a reference so that the
// same lookup serves reading and storing.
float &BoxFld(IsclRec &r, int f) { return f == 0 ? r.ZeroScal : f == 1 ? r.FullScal : r.Dflt; }
} // namespace

frmIscl::frmIscl(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmIscl"));
    setWindowTitle(QStringLiteral("Process Input Scaling"));
    auto *lay = new QVBoxLayout(this);
    auto *grid = new QGridLayout;
    grid->setHorizontalSpacing(6);
    auto *lpn = CtrlMake<QWidget>(this, QStringLiteral("lpnIscl"), 0);
    auto *hdr = new QGridLayout(lpn);
    hdr->setContentsMargins(0, 0, 0, 0);
    const char *aHedr[4] = {"Zero scale", "Full scale", "Default", "Raw input"};
    for (int c = 0; c < 4; ++c) {
        auto *l = CtrlMake<QLabel>(lpn, QString(), QString::fromLatin1(aHedr[c]));
        l->setAlignment(Qt::AlignCenter);
        hdr->addWidget(l, 0, c);
    }
    grid->addWidget(lpn, 0, 1, 1, 4);
    for (int i = 0; i < RowMax; ++i) {
        // The row's panel holds its label; the entry controls share the grid's columns so that
        // they line up under the header.
        pnlIscl[i] = CtrlMake<QWidget>(this, QStringLiteral("pnlIscl"), i);
        auto *h = new QHBoxLayout(pnlIscl[i]);
        h->setContentsMargins(0, 0, 0, 0);
        lblIscl[i] = CtrlMake<QLabel>(pnlIscl[i], QStringLiteral("lblIscl"), i);
        h->addWidget(lblIscl[i]);
        grid->addWidget(pnlIscl[i], i + 1, 0);
        for (int f = 0; f < 3; ++f) {
            auto *e = CtrlMake<QLineEdit>(this, QLatin1String(BoxName[f]), i);
            e->setMinimumWidth(e->fontMetrics().horizontalAdvance(QStringLiteral("-0.0000000E+00")));
            txtBox[i][f] = e;
            grid->addWidget(e, i + 1, f + 1);
            // Bound before Load has set m_nRows; that works because the callbacks look at the row
            // count only when they run.
            BoxBind(i, f);
        }
        cboMdid[i] = CtrlMake<QComboBox>(this, QStringLiteral("cboMdid"), i);
        cboMdid[i]->setSizeAdjustPolicy(QComboBox::AdjustToContents);
        cboMdid[i]->installEventFilter(this);
        grid->addWidget(cboMdid[i], i + 1, 4);
        connect(cboMdid[i], &QComboBox::activated, this, [this, i](int n) { MdidClck(i, n); });
        pnlIscl[i]->hide();
        for (QWidget *w : txtBox[i])
            w->hide();
        cboMdid[i]->hide();
    }
    lay->addLayout(grid);
    auto *bot = new QHBoxLayout;
    lblNote = CtrlMake<QLabel>(this, QStringLiteral("lblNote"));
    lblNote->setWordWrap(true);
    // Room for two lines is held from the start, as the hints for the number boxes take two;
    // otherwise the fixed-size layout could resize the window when the focus moves.
    lblNote->setMinimumHeight(2 * lblNote->fontMetrics().lineSpacing() + 4);
    bot->addWidget(lblNote, 1);
    cmdDone = CtrlMake<QPushButton>(this, QStringLiteral("cmdDone"), QStringLiteral("&Done"));
    cmdDone->setDefault(true);
    cmdDone->installEventFilter(this);
    connect(cmdDone, &QPushButton::clicked, this, [this] { cmdDone_Click(); });
    bot->addWidget(cmdDone, 0, Qt::AlignBottom);
    lay->addLayout(bot);
    lay->setSizeConstraint(QLayout::SetFixedSize);
    Load();
}

void frmIscl::Load()
{
    FormInit(this);
    // Kept for the window's life, so that the callbacks edit the same meter's records as the rows
    // filled here.
    m_nMetr = CurrMetr;
    m_nRows = int(std::min<qsizetype>(IsclItem.size(), RowMax));
    for (int i = 0; i < m_nRows; ++i) {
        const IsclItemRec &it = IsclItem[i];
        IsclRec *r = IsclOwnrRec(it, m_nMetr);
        for (QLineEdit *e : txtBox[i])
            StylEdit(e, false);
        StylEdit(cboMdid[i], false);
        lblIscl[i]->setText(it.Labl + QStringLiteral(" (") + it.Unit + QStringLiteral(")"));
        for (int f = 0; f < 3; ++f)
            txtBox[i][f]->setText(r ? Num(BoxFld(*r, f)) : QString());
        cboMdid[i]->clear();
        // Entries run from -1, or from 0 where NoFlot rules out floating point, up to 1. The index
        // is therefore format + 1 or the format itself: format 0 is entry 1 in a full list and
        // entry 0 in a short one.
        for (int16_t k = it.NoFlot ? 0 : -1; k <= 1; ++k)
            cboMdid[i]->addItem(IsclFmatName(k));
        // A no-float row holding a floating-point format shows no choice until one is made.
        cboMdid[i]->setCurrentIndex(r ? r->RawFmat + (it.NoFlot ? 0 : 1) : -1);
        pnlIscl[i]->show();
        for (QWidget *w : txtBox[i])
            w->show();
        cboMdid[i]->show();
    }
    FormPlace(this, 0, 0);
}

void frmIscl::BoxBind(int i, int f)
{
    QLineEdit *e = txtBox[i][f];
    auto rec = [this, i]() -> IsclRec * { return i < m_nRows ? IsclOwnrRec(IsclItem[i], m_nMetr) : nullptr; };
    FieldHooks h;
    h.GotFocus = [this, i] {
        const IsclItemRec &it = IsclItem[i];
        lblNote->setText(QStringLiteral("A number between ") + Num(it.EntrLo) + QStringLiteral(" and ") +
                         Num(it.EntrHi) + QLatin1Char(' ') + it.Unit + QLatin1Char('.') + CRLF +
                         QStringLiteral("Zero scale <= Default <= Full scale."));
    };
    h.LostFocus = [this, i, f, e, rec] {
        IsclRec *r = rec();
        if (!r)
            return;
        const IsclItemRec &it = IsclItem[i];
        float x = 0;
        // Text that is no number and a number outside the row's limits are treated alike: the
        // record keeps its old value and the focus is sent back. Only this box's own limits are
        // tested; the check of the whole record waits for UnloadOk, so the boxes of a row can be
        // changed one after another.
        if (!EntrFlot(e->text(), x) || x < it.EntrLo || x > it.EntrHi) {
            BusyMsgBox(QStringLiteral("Value must lie between ") + Num(it.EntrLo) + QStringLiteral(" and ") +
                           Num(it.EntrHi) + QLatin1Char(' ') + it.Unit + QLatin1Char('.'),
                       vbOKOnly);
            FocusBack(e);
            return;
        }
        float &v = BoxFld(*r, f);
        // Leaving a box with the value untouched must not mark the project as changed.
        if (x != v) {
            v = x;
            PjctChng();
        }
        e->setText(Num(v));
    };
    h.Stored = [f, rec] {
        IsclRec *r = rec();
        return r ? Num(BoxFld(*r, f)) : QString();
    };
    FieldBind(e, h);
}

void frmIscl::MdidClck(int i, int nIndx)
{
    IsclRec *r = i < m_nRows ? IsclOwnrRec(IsclItem[i], m_nMetr) : nullptr;
    if (!r || nIndx < 0)
        return;
    // The reverse of the index made in Load: entry 0 gives format 0 when NoFlot is set and -1
    // otherwise. Filling the list does not get here, since activated is emitted for user choices
    // only.
    const int16_t nFmat = int16_t(IsclItem[i].NoFlot ? nIndx : nIndx - 1);
    if (nFmat != r->RawFmat) {
        r->RawFmat = nFmat;
        PjctChng();
    }
}

bool frmIscl::eventFilter(QObject *o, QEvent *e)
{
    if (e->type() == QEvent::FocusIn) {
        if (o == cmdDone)
            lblNote->setText(QStringLiteral("Return to ") +
                             (IsclOwnr ? QStringLiteral("Prover") : QStringLiteral("Meter")) +
                             QStringLiteral(" Configuration."));
        else if (qobject_cast<QComboBox *>(o))
            lblNote->setText(QStringLiteral("Choose the form in which the process input is provided."));
    }
    return QDialog::eventFilter(o, e);
}

void frmIscl::cmdDone_Click()
{
    if (FocusTest(cmdDone))
        return;
    // The call leads through QDialog's close handling to reject and so to done, where UnloadOk can
    // still keep the window open.
    close();
}

bool frmIscl::UnloadOk()
{
    int nLast = -1;
    // ChkIscl answering true counts as a failure. The loop runs on to the end, so with rows 1 and
    // 4 failing the focus goes to row 4.
    for (int i = 0; i < m_nRows; ++i)
        if (const IsclRec *r = IsclOwnrRec(IsclItem[i], m_nMetr); r && ChkIscl(IsclItem[i], *r))
            nLast = i;
    if (nLast < 0)
        return true;
    const int nAnsw = BusyMsgBox(QStringLiteral("Range/default for some input(s) will not be accepted by the Module.") +
                                     CRLF + QStringLiteral("Return to correct them ?"),
                                 vbYesNo, QStringLiteral("Range/Default Inconsistency"));
    // An answer other than Yes closes the window with the doubtful values left in the records.
    if (nAnsw != vbYes)
        return true;
    txtBox[nLast][0]->setFocus(Qt::OtherFocusReason);
    return false;
}

void frmIscl::done(int r)
{
    if (!UnloadOk())
        return;
    QDialog::done(r);
}

// QDialog would turn Escape into reject; returning early leaves the key without effect.
void frmIscl::keyPressEvent(QKeyEvent *e)
{
    // No button plays the cancel part.
    if (e->key() == Qt::Key_Escape)
        return;
    QDialog::keyPressEvent(e);
}

void IsclShow(QWidget *pOwnr)
{
    int32_t nBusy;
    BusySave(nBusy);
    {
        // The inner block destroys the window before the saved busy state is put back.
        frmIscl f(pOwnr);
        DlgExec(f);
    }
    BusyRstr(nBusy);
}
