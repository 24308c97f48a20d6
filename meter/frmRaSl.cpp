/*
 * Lets the user pick, for four accumulators of one meter, the quantity each one sums, and shows
 * the matching unit beside it. The constructor builds four rows, presets each list from the
 * meter's configuration and connects it. A pick goes straight into MetrCnfg, so Done has nothing
 * left to save, and UnitShow then reads the stored word back to refresh the row. List index and
 * stored word share one numbering: 0 for none, 1 to 6 for the value classes 0 to 5.
 */
#include "meter/frmRaSl.h"
#include "project/PjctOper.h"

#include "forms/CtrlKit.h"
#include "forms/EntryUtil.h"
#include "forms/FormUtil.h"
#include "model/ApplGlob.h"
#include "model/PjctData.h"
#include "model/UnitUtil.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

frmRaSl::frmRaSl(QWidget *pParent) : QDialog(pParent)
{
    setObjectName(QStringLiteral("frmRaSl"));
    setWindowTitle(QStringLiteral("Resettable Accumulator Select"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    // MetrCnfg is indexed from 0 by meter number less 1, so a CurrMetr out of range falls back to
    // meter 1. The number is kept in the dialog: later picks go to this meter even if CurrMetr
    // changes.
    m_nMetr = CurrMetr >= 1 && CurrMetr <= MetrMax ? CurrMetr : int16_t(1);
    const MetrCnfgRec &c = MetrCnfg[m_nMetr - 1];

    auto *g = new QGridLayout;
    g->addWidget(CtrlMake<QLabel>(this, QStringLiteral("cptIndx"), QStringLiteral("Index")), 0, 0);
    g->addWidget(CtrlMake<QLabel>(this, QStringLiteral("cptCval"), QStringLiteral("Quantity")), 0, 1);
    g->addWidget(CtrlMake<QLabel>(this, QStringLiteral("cptUnit"), QStringLiteral("Units accumulated")), 0, 2);
    // The longest unit text: "Gross standard volume (1000USG)".
    const int nUnit = fontMetrics().horizontalAdvance(QStringLiteral("Gross clean oil volume (1000bbl)")) + 8;
    for (int k = 0; k < 4; ++k) {
        QLabel *lblIndx = CtrlMake<QLabel>(this, "lblIndx", k, QString::number(k + 1));
        lblIndx->setAlignment(Qt::AlignCenter);
        cboCval[size_t(k)] = CtrlMake<QComboBox>(this, "cboCval", k);
        lblUnit[size_t(k)] = CtrlMake<QLabel>(this, "lblUnit", k, QString());
        lblUnit[size_t(k)]->setMinimumWidth(nUnit);
        g->addWidget(lblIndx, k + 1, 0);
        g->addWidget(cboCval[size_t(k)], k + 1, 1);
        g->addWidget(lblUnit[size_t(k)], k + 1, 2);
    }
    cmdDone = CtrlMake<QPushButton>(this, QStringLiteral("cmdDone"), QStringLiteral("&Done"));
    cmdDone->setDefault(true);
    lblNote = CtrlMake<QLabel>(this, QStringLiteral("lblNote"), QString());
    lblNote->setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("Choose the quantity to be accumulated.")) + 8);
    auto *lay = new QVBoxLayout(this);
    lay->addLayout(g);
    auto *bot = new QHBoxLayout;
    bot->addWidget(lblNote, 1);
    bot->addWidget(cmdDone);
    lay->addLayout(bot);

    FormInit(this);
    for (int k = 0; k < 4; ++k) {
        QComboBox *p = cboCval[size_t(k)];
        StylEdit(p, false);
        // This entry takes index 0 and so moves value class v to index v + 1: class 2 sits at
        // index 3, the very number stored in RaslSlct.
        p->addItem(QStringLiteral("[none]"));
        for (int16_t v = 0; v <= 5; ++v)
            p->addItem(CvalName(v, c.Clss.PrdGrup));
        // A word that only an upload can bring (outside 0..6) has no item.
        const int16_t w = c.RaslSlct[size_t(k)];
        // Qt emits activated only for a user's pick, so this preset stores nothing.
        p->setCurrentIndex(w >= 0 && w <= 6 ? w : -1);
        UnitShow(k);
        connect(p, &QComboBox::activated, this, [this, k](int i) {
            int16_t &w = MetrCnfg[m_nMetr - 1].RaslSlct[size_t(k)];
            // Picking the item already stored must not count as a change of the project.
            if (i >= 0 && i != w) {
                w = int16_t(i);
                PjctChng();
            }
            UnitShow(k);
        });
    }
    FormPlace(this, 0, 0);
    // The focus also moves while the window is being destroyed: the handler holds only the
    // controls it compares and the note it writes, and goes with the note.
    connect(qApp, &QApplication::focusChanged, lblNote,
            [pNote = lblNote, pDone = cmdDone, aCval = cboCval](QWidget *, QWidget *pNow) {
                if (pNow == pDone)
                    pNote->setText(QStringLiteral("Return to Meter Configuration."));
                else if (std::find(aCval.begin(), aCval.end(), pNow) != aCval.end())
                    pNote->setText(QStringLiteral("Choose the quantity to be accumulated."));
            });
    connect(cmdDone, &QPushButton::clicked, this, [this] {
        if (!FocusTest(cmdDone))
            accept();
    });
}

// Works from the stored word, not from the list, so a word without a list item is handled too.
// Word 3 becomes class 2, which selects both the name and the unit text.
void frmRaSl::UnitShow(int k)
{
    const MetrCnfgRec &c = MetrCnfg[m_nMetr - 1];
    const int16_t w = c.RaslSlct[size_t(k)];
    QLabel *p = lblUnit[size_t(k)];
    QPalette pal = p->palette();
    if (w < 1 || w > 6) {
        p->setText(w == 0 ? QStringLiteral("[no accumulation]") : QString());
        // The label may still be grey from an earlier choice, so the colour is set back here too.
        pal.setColor(QPalette::WindowText, Qt::black);
        p->setPalette(pal);
        return;
    }
    const int16_t v = int16_t(w - 1);
    p->setText(CvalNameLong(v, c.Clss.PrdGrup) + QStringLiteral(" (") + c.Unit.UnitText[size_t(CvalUnitBase(v) + 2)]
               + QStringLiteral(")"));
    // Grey marks a quantity that does not apply to the meter's product group; the choice stays
    // stored all the same.
    pal.setColor(QPalette::WindowText, CvalApplies(v, c.Clss.PrdGrup) ? QColor(Qt::black) : QColor(0x80, 0x80, 0x80));
    p->setPalette(pal);
}
