/*
 * Shows the current meter's accumulators, for the meter as a whole or for one stream, and zeroes
 * chosen resettable ones. Layo turns the meter's setup into the row list m_aRow, and Rfsh fills
 * the boxes from the online data by that list, calling Layo first when the format or the current
 * meter has changed. Stream choices go through SlctStrm, which refreshes at once. Ticks on the
 * reset boxes gather in the bit mask m_nRset, which cmdAply_Click writes to the device after a
 * confirmation.
 */
#include "monitor/frmAcma.h"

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
#include "model/UnitUtil.h"
#include "monitor/frmMtrd.h"
#include "monitor/MonrRpt.h"
#include "monitor/MonrUtil.h"
#include "platform/MsgBox.h"
#include "regmap/RegBlk.h"

#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QVBoxLayout>

// Rfsh and Layo use the controls without null tests, so every control is made and connected before
// Load is called at the end.
frmAcma::frmAcma() : MonrDetl(FormName::frmAcma, QStringLiteral("Accumulators"), 10, -10)
{
    pnlStrm = CtrlMake<QGroupBox>(this, QStringLiteral("pnlStrm"));
    optStrm[0] = CtrlMake<QRadioButton>(pnlStrm, QStringLiteral("optStrm"), 0, QStringLiteral("&Meter"));
    optStrm[1] = CtrlMake<QRadioButton>(pnlStrm, QStringLiteral("optStrm"), 1, QStringLiteral("&Stream"));
    txtStrm = CtrlMake<QLineEdit>(pnlStrm, QStringLiteral("txtStrm"));
    txtStrm->setFixedWidth(30);
    StylSlct(txtStrm);
    spnStrm = MonrSpin(pnlStrm, QStringLiteral("spnStrm"), [this](int nStep) {
        if (!FocusValidate(txtStrm, cmdClos))
            AcmaStrmStep(nStep);
    });
    cmdActv = CtrlMake<QPushButton>(pnlStrm, QStringLiteral("cmdActv"), QStringLiteral("Acti&ve"));
    cmdActv->setAutoDefault(false);
    auto *hs = new QHBoxLayout(pnlStrm);
    hs->addWidget(optStrm[0]);
    hs->addWidget(optStrm[1]);
    hs->addWidget(txtStrm);
    hs->addWidget(spnStrm);
    hs->addWidget(cmdActv);
    m_pRows->addWidget(pnlStrm);

    auto *grid = new QGridLayout;
    grid->setVerticalSpacing(2);
    const auto Head = [this, grid](const char *pName, const char *pText, int c, Qt::Alignment a) {
        auto *l = CtrlMake<QLabel>(this, QLatin1String(pName), QLatin1String(pText));
        l->setAlignment(a);
        grid->addWidget(l, 0, c);
    };
    Head("lblTotl", "Totalizer", 1, Qt::AlignCenter);
    Head("lblRsdu", "Residue", 2, Qt::AlignCenter);
    Head("lblRset", "Reset", 3, Qt::AlignRight);
    // Ten rows are enough for the largest list Layo can build: six value classes and four
    // resettable accumulators.
    for (int i = 0; i < 10; ++i) {
        const size_t n = size_t(i);
        pnlAcum[n] = CtrlMake<QFrame>(this, QStringLiteral("pnlAcum"), i);
        lblAcum[n] = CtrlMake<QLabel>(this, QStringLiteral("lblAcum"), i);
        txtTotl[n] = Box(this, CtrlIndx(QStringLiteral("txtTotl"), i));
        txtRsdu[n] = Box(this, CtrlIndx(QStringLiteral("txtRsdu"), i));
        ckbRset[n] = CtrlMake<QCheckBox>(this, QStringLiteral("ckbRset"), i);
        // The frame spans all four columns of the row and shares its cells with the label, boxes
        // and tick. It is made before them, so that it lies behind.
        grid->addWidget(pnlAcum[n], i + 1, 0, 1, 4);
        grid->addWidget(lblAcum[n], i + 1, 0);
        grid->addWidget(txtTotl[n], i + 1, 1);
        grid->addWidget(txtRsdu[n], i + 1, 2);
        grid->addWidget(ckbRset[n], i + 1, 3, Qt::AlignRight);
        // toggled also fires when code changes the tick, so boxes cleared in Layo or after a reset
        // pass through ckbRset_Click as well and the mask follows them.
        connect(ckbRset[n], &QCheckBox::toggled, this, [this, i] { ckbRset_Click(i); });
    }
    m_pRows->addLayout(grid);
    auto *lblMbusStat = CtrlMake<QLabel>(this, QStringLiteral("lblMbusStat"));
    lblMbusStat->setMinimumWidth(120);
    cmdAply = CtrlMake<QPushButton>(this, QStringLiteral("cmdAply"), QStringLiteral("&Apply"));
    cmdAply->setAutoDefault(false);
    cmdAply->setFont(cmdClos->font());
    cmdAply->setEnabled(false);
    auto *bot = new QHBoxLayout;
    bot->addWidget(lblMbusStat, 1);
    bot->addWidget(cmdAply);
    m_pRows->addLayout(bot);

    // clicked fires for the user only. Layo's setChecked therefore does not start another Rfsh
    // from within Rfsh, but Layo has to set m_bStrm itself.
    for (QRadioButton *p : optStrm)
        connect(p, &QRadioButton::clicked, this, [this] {
            m_bStrm = optStrm[1]->isChecked();
            Rfsh(false);
        });
    connect(cmdActv, &QPushButton::clicked, this, [this] {
        if (!FocusTest(cmdActv))
            SlctStrm(MetrOnln[std::clamp<int>(CurrMetr, 1, 16) - 1].ActvStrm);
    });
    connect(cmdAply, &QPushButton::clicked, this, [this] { cmdAply_Click(); });
    // An entry reaches SlctStrm only if EntrInt16Take accepts it within 1 to the number of
    // streams; otherwise m_nStrm stays as it was, and the last function gives its text.
    FieldBind(txtStrm, {[this] { SelAllText(txtStrm); },
                        [this] {
                            int16_t n = 0;
                            if (EntrInt16Take(txtStrm, n, 1, MdlTCurr.Strs))
                                SlctStrm(n);
                        },
                        [this] { return QString::number(m_nStrm); }});
    // Up adds one to the stream number and Down takes one away. With Ctrl or Alt held the key is
    // reported as not handled.
    MonrHook(txtStrm, {{}, [this](int nKey, Qt::KeyboardModifiers eMods) {
                           if (eMods & (Qt::ControlModifier | Qt::AltModifier))
                               return false;
                           if (nKey == Qt::Key_Up || nKey == Qt::Key_Down) {
                               AcmaStrmStep(nKey == Qt::Key_Up ? 1 : -1);
                               return true;
                           }
                           return false;
                       }, {}});
    optStrm[0]->setChecked(true);
    m_bLink = true;
    Load();
}

// Takes the number without a range test; Rfsh checks it before it uses it as an index.
void frmAcma::SlctStrm(int16_t nValu)
{
    m_nStrm = nValu;
    Rfsh(false);
}

void frmAcma::AcmaStrmStep(int nStep)
{
    // The inner max keeps the upper limit at 1 or more even if the stream count is 0, since
    // std::clamp needs its low limit not above its high one. At stream 4 of 4, a step up gives 4
    // again and no refresh follows.
    const int n = std::clamp<int>(m_nStrm + nStep, 1, std::max<int>(1, MdlTCurr.Strs));
    if (n != m_nStrm)
        SlctStrm(int16_t(n));
}

// Rebuilds the row list and returns the form to its starting state: meter view, the active stream
// as the stream number, and nothing selected for reset.
void frmAcma::Layo()
{
    const int m = std::clamp<int>(CurrMetr, 1, 16);
    const MetrOnlnRec &o = MetrOnln[m - 1];
    const auto Unit = [&](int16_t k) { return o.Unit.UnitText[size_t(CvalUnitBase(k) + 2)]; };
    m_aRow.clear();
    for (int16_t k : {3, 4, 2, 1, 0, 5})
        if (CvalApplies(k, o.Clss))
            m_aRow.push_back({k, false, CvalName(k, o.Clss.PrdGrup) + QStringLiteral(" (") + Unit(k) + u')'});
    bool bRset = false;
    for (int16_t r = 0; r < 4; ++r) {
        // RaslSlct holds the value class plus one, so 0 means the slot is unused and gives -1
        // here. A 4 gives class 3, gross.
        const int16_t c = int16_t(o.RaslSlct[size_t(r)] - 1);
        if (c >= 0 && CvalApplies(c, o.Clss)) {
            // A resettable row stores its slot number r, not its class, because both the data
            // index and the reset bit are derived from the slot. The caption counts from 1.
            m_aRow.push_back({r, true, QStringLiteral("(%1) ").arg(r + 1) + CvalName(c, o.Clss.PrdGrup) +
                                           QStringLiteral(" (") + Unit(c) + u')'});
            bRset = true;
        }
    }
    pnlStrm->setVisible(MdlTCurr.Mult);
    m_nRset = 0;
    for (int i = 0; i < 10; ++i) {
        const size_t n = size_t(i);
        const bool bUsed = i < int(m_aRow.size());
        for (QWidget *w : {static_cast<QWidget *>(pnlAcum[n]), static_cast<QWidget *>(lblAcum[n]),
                           static_cast<QWidget *>(txtTotl[n]), static_cast<QWidget *>(txtRsdu[n])})
            w->setVisible(bUsed);
        // Only resettable rows have a tick box, although each grid row owns one.
        ckbRset[n]->setVisible(bUsed && m_aRow[n].Rset);
        if (bUsed) {
            lblAcum[n]->setText(m_aRow[n].Labl);
            ckbRset[n]->setChecked(false);
        }
    }
    optStrm[0]->setChecked(true);
    m_bStrm = false;
    m_nStrm = o.ActvStrm;
    cmdAply->setVisible(bRset);
    cmdAply->setEnabled(m_nRset != 0);
    // Remembers which meter the rows were built for, so that Rfsh can tell when they no longer
    // fit.
    m_nMetr = CurrMetr;
}

// A plain refresh keeps the chosen stream and the reset ticks; a format change or another meter
// drops both, through Layo.
void frmAcma::Rfsh(bool bFmat)
{
    if (bFmat || CurrMetr != m_nMetr)
        Layo();
    const int m = std::clamp<int>(CurrMetr, 1, 16);
    const MetrOnlnRec &o = MetrOnln[m - 1];
    const OnlnDataRec &d = OnlnData[m - 1];
    if (MdlTCurr.Mult)
        setWindowTitle(QStringLiteral("Accumulators, ") +
                       (m_bStrm ? QStringLiteral("Stream %1").arg(m_nStrm) +
                                      (m_nStrm == o.ActvStrm ? QStringLiteral(" (active)") : QString())
                                : QStringLiteral("Meter")));
    txtStrm->setEnabled(m_bStrm);
    spnStrm->setEnabled(m_bStrm);
    cmdActv->setEnabled(m_bStrm && m_nStrm != o.ActvStrm);
    txtStrm->setText(QString::number(m_nStrm));
    AcmaStrm = m_nStrm;

    // Only streams 1 to 4 have data here. The index falls back to 0 outside that range, and the
    // range test in front makes the result false in that case.
    const bool bStrmOk = m_nStrm >= 1 && m_nStrm <= 4 && d.Strm[size_t(m_nStrm >= 1 && m_nStrm <= 4 ? m_nStrm - 1 : 0)].Vald;
    const bool bVald = d.Vald && (!m_bStrm || bStrmOk);
    for (size_t i = 0; i < m_aRow.size(); ++i) {
        // Without valid data the boxes are emptied, so old figures do not stay on view.
        if (!bVald) {
            txtTotl[i]->clear();
            txtRsdu[i]->clear();
            continue;
        }
        const auto &aAcum = m_bStrm ? d.Strm[size_t(m_nStrm - 1)].Acum : d.Acum;
        // The value classes take places 0 to 5 and the resettable accumulators follow from 6, so
        // slot 2, captioned (3), is read from place 8. Meter and stream arrays are indexed alike.
        const AcumPair &p = aAcum[size_t(m_aRow[i].Rset ? 6 + m_aRow[i].Indx : m_aRow[i].Indx)];
        txtTotl[i]->setText(MonrNmbr(p.Acum));
        txtRsdu[i]->setText(NumFmat(p.Rsdu, QStringLiteral("0.0000000")));
    }
}

// Leaves at once for a box whose row is not resettable, since Indx would then be a value class and
// give a wrong bit.
void frmAcma::ckbRset_Click(int i)
{
    if (i >= int(m_aRow.size()) || !m_aRow[size_t(i)].Rset)
        return;
    // Slots 0 to 3 use bits 4 to 7. Ticking slots 0 and 2 gives 0x10 and 0x40, together 0x50.
    const uint32_t nBit = 1u << (4 + m_aRow[size_t(i)].Indx);
    m_nRset = ckbRset[size_t(i)]->isChecked() ? m_nRset | nBit : m_nRset & ~nBit;
    cmdAply->setEnabled(m_nRset != 0);
}

void frmAcma::cmdAply_Click()
{
    CmndGard cmnd(this);
    if (FocusTest(cmdAply))
        return;
    const QString sText = QStringLiteral("This action will zero the selected Resettable Accumulators") + CRLF +
                          QStringLiteral("of the current meter") +
                          (MdlTCurr.Mult ? QStringLiteral(" and of all streams of the current meter") : QString()) +
                          QStringLiteral(".") + CRLFCRLF + QStringLiteral("Continue?");
    // The second button, No, is the default, so pressing Enter by habit does not zero anything.
    if (MsgBox(sText, vbYesNo + vbQuestion + vbDefaultButton2, QStringLiteral("Reset Accumulators")) != vbYes)
        return;
    if (MbusBusy(this))
        return;
    if (!CommCnctNeed(this, CnctLvlWrit, MdlTCurr.MdlTIndx))
        return;
    MbusCtrl *pOcx = ocxMbus();
    // One word is written, at offset 3 from the meter's own address, and it carries all selected
    // bits, so several accumulators are reset by a single transfer.
    XferWritInit(pOcx, MetrAddr(CurrMetr) + 3, 1);
    MbusWordPutU(pOcx, 0, int32_t(m_nRset & 0xFFFF));
    XferRun(this, pOcx, QStringLiteral("Resetting accumulators"));
    // The ticks are dropped after the transfer, so a further reset needs a new selection.
    for (QCheckBox *p : ckbRset)
        p->setChecked(false);
    m_nRset = 0;
    cmdAply->setEnabled(false);
}
