/*
 * Edits the texts that identify a meter and the product descriptions of its streams. Each entry of
 * m_aFld joins a box to a string in the meter's record and to its greatest length, so the same
 * binding and storing code serves the whole dialog. Leaving a box stores its trimmed text at once
 * through FldLost, and Done merely closes.
 */
#include "meter/frmIdntMetr.h"
#include "project/PjctOper.h"

#include "forms/CtrlKit.h"
#include "forms/EntryUtil.h"
#include "forms/FormName.h"
#include "forms/FormUtil.h"
#include "meter/MetrText.h"
#include "model/ApplGlob.h"
#include "model/MdlType.h"
#include "model/PjctData.h"
#include "platform/MsgBox.h"

#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

frmIdntMetr::frmIdntMetr(QWidget *pParent) : QDialog(pParent)
{
    setObjectName(FormName::frmIdntMetr);
    m_nMetr = CurrMetr >= 1 && CurrMetr <= MetrMax ? CurrMetr : int16_t(1);
    MetrCnfgRec &c = MetrCnfg[m_nMetr - 1];
    setWindowTitle(QStringLiteral("Meter %1 Identification").arg(m_nMetr));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    struct Row {
        const char *sName, *sLabl;
        int nMax;
        QString *pText;
    };
    // The rows fill entries 0 to 5 of m_aFld in this order. pText points into the meter's record,
    // which must stay in place while the dialog is open.
    const Row aRow[] = {
        {"txtKind", "General type", 10, &c.Dvid.Kind},
        {"txtMakr", "Manufacturer", 20, &c.Dvid.Makr},
        {"txtModl", "Model", 10, &c.Dvid.Modl},
        {"txtSrlN", "Serial number", 10, &c.Dvid.Srln},
        {"txtSzMl", "Size", 10, &c.Dvid.SizeMtrl},
        {"txtNKfc", "Nominal K-factor", 10, &c.NomKfac},
    };
    auto *grid = new QGridLayout;
    int r = 0;
    for (const Row &w : aRow) {
        Fld &f = m_aFld[size_t(r)];
        f.pBox = CtrlMake<QLineEdit>(this, QLatin1String(w.sName));
        f.nMax = w.nMax;
        f.pText = w.pText;
        grid->addWidget(CtrlMake<QLabel>(this, QString(), QLatin1String(w.sLabl)), r, 0);
        grid->addWidget(f.pBox, r, 1);
        ++r;
    }
    auto *lay = new QVBoxLayout(this);
    lay->addLayout(grid);
    const int nStrs = MdlTCurr.Strs;
    for (int n = 1; n <= StrmMax; ++n) {
        auto *pnl = CtrlMake<QWidget>(this, QStringLiteral("pnlPdsc"), n);
        auto *l = new QHBoxLayout(pnl);
        l->setContentsMargins(0, 0, 0, 0);
        auto *lbl = CtrlMake<QLabel>(pnl, QStringLiteral("lblPdsc"), n, QStringLiteral("Product description, stream %1").arg(n));
        // The streams follow the six general rows: stream 1 takes entry 6, stream 2 entry 7.
        // m_aFld therefore needs 6 + StrmMax entries.
        Fld &f = m_aFld[size_t(5 + n)];
        f.pBox = CtrlMake<QLineEdit>(pnl, QStringLiteral("txtPdsc"), n);
        f.nMax = 10;
        f.pText = &c.Strm[size_t(n - 1)].PrdDesc;
        l->addWidget(lbl, 1);
        l->addWidget(f.pBox);
        lay->addWidget(pnl);
        // Boxes for streams the module type lacks are hidden, not left out, so the loops over
        // m_aFld find a box in every stream entry. With Strs at 2, streams 1 and 2 are shown.
        pnl->setVisible(n <= nStrs);
    }
    cmdDone = CtrlMake<QPushButton>(this, QStringLiteral("cmdDone"), QStringLiteral("&Done"));
    lblNote = CtrlMake<QLabel>(this, QStringLiteral("lblNote"));
    // Wide enough for the longest note, as 20 is the largest limit in use; the button beside it
    // keeps its place when the note changes.
    lblNote->setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("Up to 20 characters.")) + 8);
    auto *bot = new QHBoxLayout;
    bot->addWidget(lblNote, 1);
    bot->addWidget(cmdDone);
    lay->addLayout(bot);

    FormInit(this);
    for (Fld &f : m_aFld) {
        TextLimt(f.pBox, f.nMax);
        StylEdit(f.pBox, false);
        f.pBox->setText(*f.pText);
        FldBind(f);
    }
    FormPlace(this, 0, 0);

    connect(cmdDone, &QPushButton::clicked, this, [this] {
        if (!FocusTest(cmdDone))
            accept();
    });
    // A length note would otherwise remain from the last box visited.
    FocusHook(cmdDone, [this] { lblNote->clear(); });
}

frmIdntMetr::~frmIdntMetr()
{
    // Closing stores nothing: a field that still holds the focus does not validate on its way out.
    m_bUnld = true;
    // Clearing the focus now, with the flag already set, makes the hook run while the members
    // still exist and return without doing anything.
    if (QWidget *f = QApplication::focusWidget(); f && isAncestorOf(f))
        f->clearFocus();
}

void frmIdntMetr::FldBind(Fld &f)
{
    // The hooks outlive this call, so they keep a pointer to the entry in m_aFld and read its
    // limit and text when they run.
    Fld *p = &f;
    FieldBind(f.pBox, {[this, p] { lblNote->setText(QStringLiteral("Up to %1 characters.").arg(p->nMax)); },
                       [this, p] {
                           if (!m_bUnld)
                               FldLost(*p);
                       },
                       [p] { return *p->pText; }});
}

void frmIdntMetr::FldLost(Fld &f)
{
    // Outer spaces are removed before the length is tested and the text compared: " AB12 " counts
    // as 4 characters and is no change if "AB12" is stored. An empty text is accepted and clears
    // the entry.
    const QString s = f.pBox->text().trimmed();
    if (s.size() > f.nMax) {
        BusyMsgBox(QStringLiteral("Length must not exceed %1.").arg(f.nMax), vbOKOnly);
        FocusBack(f.pBox);
        return;
    }
    if (s != *f.pText) {
        *f.pText = s;
        PjctChng();
    }
    // The box is rewritten even when nothing changed, so that trimmed spaces vanish from view too.
    f.pBox->setText(*f.pText);
}
