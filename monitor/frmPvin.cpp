/*
 * Shows up to five process inputs of the current meter and lets the user edit their calibration
 * bits. The constructor builds all five rows once; each refresh then picks, from the meter's
 * class, which rows are used and which input each stands for. Ticks change only the working word
 * m_nWork. Its difference from the meter's CalbWord, held in m_bDiff, keeps a refresh from
 * overwriting the edit, enables Apply and turns Close into Reset.
 */
#include "monitor/frmPvin.h"

#include "forms/CmndGard.h"
#include "forms/CtrlKit.h"
#include "forms/EntryUtil.h"
#include "forms/FormName.h"
#include "forms/FormUtil.h"
#include "link/CommCnct.h"
#include "link/MbusUtil.h"
#include "link/MetrSync.h"
#include "link/XferTran.h"
#include "model/ApplGlob.h"
#include "model/LinkState.h"
#include "model/MdlType.h"
#include "model/MsysInfo.h"
#include "model/UnitUtil.h"
#include "monitor/frmMtrd.h"
#include "monitor/MonrRpt.h"
#include "regmap/RegBlk.h"

#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

frmPvin::frmPvin() : MonrDetl(FormName::frmPvin, QStringLiteral("Process Inputs"), 10, 10)
{
    FormCnclSet(this, cmdClos);
    auto *grid = new QGridLayout;
    grid->setVerticalSpacing(2);
    const auto Head = [this, grid](const char *pName, const char *pText, int c, Qt::Alignment a) {
        auto *l = CtrlMake<QLabel>(this, QLatin1String(pName), QLatin1String(pText));
        l->setAlignment(a);
        grid->addWidget(l, 0, c);
    };
    Head("lblPvin", "Last Raw", 1, Qt::AlignCenter);
    Head("lblPvfp", "Scaled Avg", 2, Qt::AlignCenter);
    Head("lblCalb", "Calibration", 4, Qt::AlignRight);
    for (int i = 0; i < 5; ++i) {
        const size_t n = size_t(i);
        // The row's frame holds nothing of its own: the grid keeps the columns in line.
        pnlPvbl[n] = CtrlMake<QFrame>(this, QStringLiteral("pnlPvbl"), i);
        lblPvbl[n] = CtrlMake<QLabel>(this, QStringLiteral("lblPvbl"), i);
        txtPvin[n] = Box(this, CtrlIndx(QStringLiteral("txtPvin"), i));
        txtPvfp[n] = Box(this, CtrlIndx(QStringLiteral("txtPvfp"), i));
        lblUnit[n] = CtrlMake<QLabel>(this, QStringLiteral("lblUnit"), i);
        chkCalb[n] = CtrlMake<QCheckBox>(this, QStringLiteral("chkCalb"), i);
        grid->addWidget(pnlPvbl[n], i + 1, 0, 1, 5);
        grid->addWidget(lblPvbl[n], i + 1, 0);
        grid->addWidget(txtPvin[n], i + 1, 1);
        grid->addWidget(txtPvfp[n], i + 1, 2);
        grid->addWidget(lblUnit[n], i + 1, 3);
        grid->addWidget(chkCalb[n], i + 1, 4, Qt::AlignRight);
        // The clicked signal, unlike toggled, is not emitted by setChecked, so Rfsh can set the
        // boxes without running chkCalb_Click.
        connect(chkCalb[n], &QCheckBox::clicked, this, [this, i] { chkCalb_Click(i); });
    }
    m_pRows->addLayout(grid);
    auto *lblMbusStat = CtrlMake<QLabel>(this, QStringLiteral("lblMbusStat"));
    lblMbusStat->setMinimumWidth(120);
    cmdAply = CtrlMake<QPushButton>(this, QStringLiteral("cmdAply"), QStringLiteral("&Apply"));
    cmdAply->setAutoDefault(false);
    cmdAply->setFont(cmdClos->font());
    auto *bot = new QHBoxLayout;
    bot->addWidget(lblMbusStat, 1);
    bot->addWidget(cmdAply);
    m_pRows->addLayout(bot);
    connect(cmdAply, &QPushButton::clicked, this, [this] { cmdAply_Click(); });
    m_bLink = true;
    Load();
}

// Clearing m_bDiff first drops an edit not yet applied; otherwise Rfsh would keep the previous
// meter's word and Apply could write it to the newly selected one.
void frmPvin::Form_SlctMetr()
{
    m_bDiff = false;
    Rfsh(true);
}

void frmPvin::Rfsh(bool)
{
    const int m = std::clamp<int>(CurrMetr, 1, 16);
    const MetrOnlnRec &o = MetrOnln[m - 1];
    const OnlnDataRec &d = OnlnData[m - 1];
    const MetrClss &c = o.Clss;
    const MsysInfoRec &sys = MonrSyst(c);
    // A pending edit survives a refresh of the values; without one the word follows the meter.
    if (!m_bDiff)
        m_nWork = o.CalbWord;

    // k is the input's index in PinpRaw, PinpScal and Iscl and also its bit in the calibration
    // word. It can differ from the row: with Devc 1, firmware 0x204 and a nonzero PrdGrup the rows
    // hold inputs 0, 1, 3, 4, so row 2 shows density.
    struct RowDefn { int16_t k; QString sLabl, sUnit; };
    std::vector<RowDefn> aRow;
    aRow.push_back({0, QStringLiteral("Temperature"), sys.TempUnit});
    aRow.push_back({1, QStringLiteral("Pressure"), sys.PrsUnit + u'g'});
    if (c.Devc == 1) {
        if (FirmVrsn >= 0x205)
            aRow.push_back({2, QStringLiteral("Pulse Frequency"), QStringLiteral("Hz")});
    } else if (c.PrmInpt == 1) {
        aRow.push_back({2, QStringLiteral("Flow rate"),
                        UnitSymb(SiteImage.MdlTIndx, o.Unit.UnitCode[0], o.Unit.PrmQnty, o.Unit.PrmPerd)});
    } else {
        aRow.push_back({2, QStringLiteral("Differential pressure"), sys.DfPrUnit});
    }
    if (c.PrdGrup != 0) {
        aRow.push_back({3, QStringLiteral("Density"), MonrDensUnit(c)});
        aRow.push_back({4, QStringLiteral("Water content"), sys.WtrCUnit});
    }
    m_nRows = int(aRow.size());
    for (int i = 0; i < 5; ++i) {
        const size_t n = size_t(i);
        const bool bUsed = i < m_nRows;
        for (QWidget *w : {static_cast<QWidget *>(pnlPvbl[n]), static_cast<QWidget *>(lblPvbl[n]),
                           static_cast<QWidget *>(txtPvin[n]), static_cast<QWidget *>(txtPvfp[n]),
                           static_cast<QWidget *>(lblUnit[n]), static_cast<QWidget *>(chkCalb[n])})
            w->setVisible(bUsed);
        // An unused row keeps its old m_aIndx entry, so only the first m_nRows entries count.
        if (!bUsed)
            continue;
        const RowDefn &r = aRow[n];
        m_aIndx[n] = r.k;
        lblPvbl[n]->setText(r.sLabl);
        lblUnit[n]->setText(QStringLiteral("(") + r.sUnit + u')');
        if (!d.Vald) {
            txtPvin[n]->clear();
            txtPvfp[n]->clear();
            chkCalb[n]->setEnabled(false);
            continue;
        }
        // A word of 0x0A has bits 1 and 3 set, which ticks pressure and density.
        chkCalb[n]->setChecked((m_nWork >> r.k) & 1);
        txtPvin[n]->setText(PinpRawText(d.PinpRaw[size_t(r.k)], o.Iscl[size_t(r.k)].RawFmat, r.k == 0,
                                        o.DmtrType != 0 && r.k == 3, MdlTCurr.Sg16));
        txtPvfp[n]->setText(MonrNmbr(d.PinpScal[size_t(r.k)]));
        chkCalb[n]->setEnabled(true);
    }
    PvinAplyEnab();
}

// Compares afresh each time, so ticking a box and unticking it again ends the edit and brings
// Close back.
void frmPvin::PvinAplyEnab()
{
    m_bDiff = m_nWork != MetrOnln[std::clamp<int>(CurrMetr, 1, 16) - 1].CalbWord;
    cmdAply->setEnabled(m_bDiff);
    cmdClos->setText(m_bDiff ? QStringLiteral("&Reset") : QStringLiteral("&Close"));
}

void frmPvin::chkCalb_Click(int i)
{
    if (i >= m_nRows)
        return;
    // The bit comes from the input index, not the row: input 3 gives 8, so ticking turns 0x03 into
    // 0x0B. Bits of inputs without a row stay as they were.
    const uint32_t nBit = 1u << m_aIndx[size_t(i)];
    m_nWork = chkCalb[size_t(i)]->isChecked() ? m_nWork | nBit : m_nWork & ~nBit;
    PvinAplyEnab();
}

void frmPvin::cmdAply_Click()
{
    CmndGard cmnd(this);
    if (MbusBusy(this))
        return;
    if (!CommCnctNeed(this, CnctLvlWrit, MdlTCurr.MdlTIndx)) {
        PvinAplyEnab();
        return;
    }
    // Taken once, so that the write and the MetrSync after it concern the same meter.
    const int16_t m = CurrMetr;
    MbusCtrl *pOcx = ocxMbus();
    XferWritInit(pOcx, MetrAddr(m) + 9, 1);
    // Only the low 16 bits are sent, as one word.
    MbusWordPutU(pOcx, 0, int32_t(m_nWork & 0xFFFF));
    // After a failed transfer m_nWork and m_bDiff are untouched, so the edit can be applied again.
    if (XferRun(this, pOcx, QStringLiteral("Writing calibration settings")) != 0)
        return;
    MetrSync(m, this, pOcx);
    PvinAplyEnab();
}

void frmPvin::ClosClck()
{
    if (!m_bDiff) {
        close();
        return;
    }
    // Must come before Rfsh, which reloads CalbWord only when no edit is pending.
    m_bDiff = false;
    Rfsh(false);
}
