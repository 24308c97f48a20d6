/*
 * Builds the prover window and keeps it in step with the global PrvrCnfg record. Handlers hand a
 * choice or a typed text to the prover setters, and when one reports a change DsplCnfg rereads the
 * record and redraws panels, labels and boxes. Widgets have to exist before notes and handlers are
 * bound, and the lists must be filled before the first redraw. Button handlers ask FocusTest first
 * and stop when it answers true, and reading or writing the module also needs an idle link and a
 * connection of the required level.
 */
#include "site/frmCnfgPrvr.h"
#include "forms/FormSlct.h"
#include "project/PjctOper.h"

#include "editors/frmBmap.h"
#include "editors/frmEnum.h"
#include "forms/CmndGard.h"
#include "forms/CtrlKit.h"
#include "forms/EntryUtil.h"
#include "forms/FormUtil.h"
#include "link/CommCnct.h"
#include "link/MbusUtil.h"
#include "link/PrvrXfer.h"
#include "model/ApplGlob.h"
#include "model/LinkState.h"
#include "model/MdlType.h"
#include "model/MsysInfo.h"
#include "model/PjctData.h"
#include "model/PlcgTabl.h"
#include "model/UnitUtil.h"
#include "platform/MsgBox.h"
#include "site/frmIdntPrvr.h"
#include "site/frmVlmt.h"
#include "site/PrvrEdit.h"
#include "site/SiteEntr.h"
#include "site/SiteForm.h"
#include "site/SpinPair.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// The field panels in display order: name, fixed caption (empty where the window builds it).
struct PnlInfo {
    // The name is a key: FldMake puts pnl, lbl and txt or cbo before it to name the widgets, and
    // DsplCnfg finds panels and labels by it in m_aPnl and m_aLbl. Renaming an entry means
    // changing those lookups too.
    const char *pName;
    const char *pCptn;
};
const PnlInfo PnlList[] = {
    {"VrnT", ""}, {"VrnS", "Runs per prove, selected"}, {"VrnA", "Maximum attempted runs before abort"},
    {"Vpas", "Passes per run"}, {"RnPl", "Minimum pulses per run (thousands)"}, {"RnSc", "Maximum seconds per run"},
    {"IfMp", ""}, {"IfVp", "Input format: master meter pulse count"}, {"VszU", "Prover size units"},
    {"PvPc", "Meter factor precision"}, {"PvIR", "Pulse interpolation ratio"}, {"PvXT", ""}, {"PvXB", ""},
    {"RefT", ""}, {"RefP", ""}, {"PvCv", ""}, {"PvDi", ""}, {"PvTh", ""}, {"PvEm", ""},
};

} // namespace

frmCnfgPrvr::frmCnfgPrvr(QWidget *pParent) : SiteChld("frmCnfgPrvr", QStringLiteral("Prover Configuration"), true, pParent)
{
    // VtypMake and FldMake create the widgets that the layouts below place, so both run first.
    // PrvrLoad comes last because it ends in DsplCnfg, which touches nearly all of them.
    VtypMake();
    auto *pnlMbus = FldMake();
    auto *left = new QVBoxLayout;
    left->addWidget(pnlVtyp);
    left->addWidget(pnlVMt1);
    left->addWidget(pnlMsys);
    left->addWidget(pnlDnsU);
    left->addWidget(pnlVtag);
    for (QPushButton *b : {cmdIdnt, cmdVopt, cmdIscl, cmdVlmt, cmdPlcG})
        left->addWidget(b);
    left->addStretch();
    left->addWidget(pnlMbus);
    auto *btns = new QHBoxLayout;
    btns->addWidget(cmdRead);
    btns->addWidget(cmdWrit);
    btns->addWidget(cmdDone);
    left->addLayout(btns);
    auto *lay = new QGridLayout(this);
    lay->addLayout(left, 0, 0);
    lay->addWidget(pnlPrvr, 0, 1);
    lay->addWidget(lblNote, 1, 0, 1, 2);
    lay->setColumnStretch(1, 1);
    NoteBind();
    HndlBind();
    PrvrLoad();
}

// The choices that define the prover.
void frmCnfgPrvr::VtypMake()
{
    pnlVtyp = CtrlMake<QFrame>(this, QStringLiteral("pnlVtyp"));
    cboVtyp = CtrlMake<QComboBox>(pnlVtyp, QStringLiteral("cboVtyp"));
    {
        auto *h = new QHBoxLayout(pnlVtyp);
        h->setContentsMargins(0, 0, 0, 0);
        h->addWidget(cboVtyp);
        h->addWidget(CtrlMake<QLabel>(pnlVtyp, QStringLiteral("lblVtyp"), QStringLiteral("Prover type")));
    }
    pnlVMt1 = CtrlMake<QFrame>(this, QStringLiteral("pnlVMt1"));
    txtVMt1 = CtrlMake<QLineEdit>(pnlVMt1, QStringLiteral("txtVMt1"));
    txtVMt1->setFixedWidth(fontMetrics().horizontalAdvance(QStringLiteral("000")) + 12);
    spnVMt1 = new SpinPair(QStringLiteral("spnVMt1"), pnlVMt1);
    {
        auto *h = new QHBoxLayout(pnlVMt1);
        h->setContentsMargins(0, 0, 0, 0);
        h->addWidget(txtVMt1);
        h->addWidget(spnVMt1);
        h->addWidget(CtrlMake<QLabel>(pnlVMt1, QStringLiteral("lblVMt1"), QStringLiteral("Master meter number")), 1);
    }
    pnlMsys = CtrlMake<QFrame>(this, QStringLiteral("pnlMsys"));
    {
        auto *h = new QHBoxLayout(pnlMsys);
        h->setContentsMargins(0, 0, 0, 0);
        for (int i = 0; i < 2; ++i) {
            // The button's index doubles as the MsysInfo row and as the value handed to
            // PrvrMsysSet, so the order of the buttons must follow that table.
            optMsys[size_t(i)] = CtrlMake<QRadioButton>(pnlMsys, CtrlIndx("optMsys", i), MsysInfo[size_t(i)].Name.toUpper());
            h->addWidget(optMsys[size_t(i)]);
        }
        h->addWidget(CtrlMake<QLabel>(pnlMsys, QStringLiteral("lblMsys"), QStringLiteral("System units")), 1);
    }
    pnlDnsU = CtrlMake<QFrame>(this, QStringLiteral("pnlDnsU"));
    {
        auto *h = new QHBoxLayout(pnlDnsU);
        h->setContentsMargins(0, 0, 0, 0);
        for (int i = 0; i < 3; ++i) {
            optDnsU[size_t(i)] = CtrlMake<QRadioButton>(pnlDnsU, CtrlIndx("optDnsU", i), DnsUInfo[size_t(i)].Unit);
            h->addWidget(optDnsU[size_t(i)]);
        }
        h->addWidget(CtrlMake<QLabel>(pnlDnsU, QStringLiteral("lblDnsU"), QStringLiteral("Density units")), 1);
    }
    auto *fraVtag = CtrlMake<QGroupBox>(this, QStringLiteral("pnlVtag"), QStringLiteral("Prover Tag"));
    pnlVtag = fraVtag;
    txtVtag = CtrlMake<QLineEdit>(pnlVtag, QStringLiteral("txtVtag"));
    // The box stops typing at 16 characters, the upper limit named in the tag's note; the rest of
    // the rule is left to PrvrTagEntr when the focus leaves.
    txtVtag->setMaxLength(16);
    {
        auto *h = new QHBoxLayout(pnlVtag);
        h->addWidget(txtVtag);
        h->addWidget(CtrlMake<QLabel>(pnlVtag, QStringLiteral("lblVtag"), QStringLiteral("Prover tag")));
    }
    cmdIdnt = CtrlMake<QPushButton>(this, "cmdIdnt", "Ide&ntification");
    cmdVopt = CtrlMake<QPushButton>(this, "cmdVopt", "&Options");
    cmdIscl = CtrlMake<QPushButton>(this, "cmdIscl", "Process &Input");
    cmdVlmt = CtrlMake<QPushButton>(this, "cmdVlmt", "Variation &Limits");
    cmdPlcG = CtrlMake<QPushButton>(this, "cmdPlcG", "PLC Ima&ge");
}

// The field panels.
QGroupBox *frmCnfgPrvr::FldMake()
{
    // Number boxes share one width, taken from a ten-character sample in the current font plus a
    // margin, so the labels beside them line up.
    const int wBox = fontMetrics().horizontalAdvance(QStringLiteral("0.00000001")) + 16;
    pnlPrvr = CtrlMake<QGroupBox>(this, QStringLiteral("pnlPrvr"));
    auto *grdPrvr = new QVBoxLayout(pnlPrvr);
    grdPrvr->setSpacing(2);
    for (const PnlInfo &i : PnlList) {
        const QString sKey = QLatin1String(i.pName);
        QFrame *p = CtrlMake<QFrame>(this, QStringLiteral("pnl") + sKey);
        p->setParent(pnlPrvr);
        auto *h = new QHBoxLayout(p);
        h->setContentsMargins(0, 0, 0, 0);
        QWidget *pBox = nullptr;
        // Only these two keys get a list instead of a text box. Each list goes into its own
        // member, since the handlers and DsplCnfg address them directly and not through txtFld.
        if (sKey == QStringLiteral("IfMp") || sKey == QStringLiteral("IfVp")) {
            auto *c = CtrlMake<QComboBox>(p, QStringLiteral("cbo") + sKey);
            (sKey == QStringLiteral("IfMp") ? cboIfMp : cboIfVp) = c;
            pBox = c;
        } else {
            auto *e = CtrlMake<QLineEdit>(p, QStringLiteral("txt") + sKey);
            pBox = e;
            if (sKey == QStringLiteral("VszU"))
                txtVszU = e;
            // A text box finds its place in txtFld by its object name. Each name from PrvrFldCtrl
            // must therefore be txt plus a key of PnlList; otherwise its slot is never filled
            // here, while PrvrLoad and HndlBind use every slot.
            for (int f = 0; f < PrvrFldCount; ++f)
                if (PrvrFldCtrl(PrvrFld(f)) == e->objectName())
                    txtFld[size_t(f)] = e;
        }
        pBox->setFixedWidth(sKey == QStringLiteral("VszU") || pBox->inherits("QComboBox")
                                ? fontMetrics().horizontalAdvance(QStringLiteral("cubic decimetres (litres)")) + 30
                                : wBox);
        QLabel *l = CtrlMake<QLabel>(p, QStringLiteral("lbl") + sKey, QString::fromUtf8(i.pCptn));
        h->addWidget(pBox);
        h->addWidget(l, 1);
        m_aPnl.insert(sKey, p);
        m_aLbl.insert(sKey, l);
        grdPrvr->addWidget(p);
    }
    // The size unit is chosen from a list, not typed. The read-only box keeps typed characters
    // out, and the event filter turns clicks and keys into opening that list.
    txtVszU->setReadOnly(true);
    txtVszU->installEventFilter(this);

    cmdRead = CtrlMake<QPushButton>(this, "cmdRead", "&Read");
    cmdWrit = CtrlMake<QPushButton>(this, "cmdWrit", "&Write");
    cmdDone = CtrlMake<QPushButton>(this, "cmdDone", "&Done");
    auto *pnlMbus = CtrlMake<QGroupBox>(this, QStringLiteral("pnlMbus"), QStringLiteral("Result"));
    lblMbusStat = CtrlMake<QLabel>(pnlMbus, QStringLiteral("lblMbusStat"), QString());
    lblMbusStat->setWordWrap(true);
    lblMbusStat->setMinimumHeight(2 * fontMetrics().height() + 4);
    lblMbusStat->setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("Polling prover config group 2")));
    lblMbusTime = CtrlMake<QLabel>(pnlMbus, QStringLiteral("lblMbusTime"), QString());
    {
        auto *g = new QGridLayout(pnlMbus);
        g->addWidget(lblMbusStat, 0, 0);
        g->addWidget(lblMbusTime, 0, 1, Qt::AlignRight | Qt::AlignTop);
        g->setColumnStretch(0, 1);
    }
    lblNote = CtrlMake<QLabel>(this, QStringLiteral("lblNote"), QString());
    lblNote->setWordWrap(true);
    lblNote->setMinimumHeight(4 * fontMetrics().height() + 6);
    return pnlMbus;
}

// Notes.
void frmCnfgPrvr::NoteBind()
{
    NoteSet(cboVtyp, QStringLiteral("Select the type of prover.") + CRLF
                         + QStringLiteral("NOTE: Changing prover type will reset all prover configuration."));
    QString sMsys;
    for (int i = 0; i < 2; ++i) {
        const MsysInfoRec &r = MsysInfo[size_t(i)];
        sMsys += r.Name.toUpper() + QStringLiteral(" units: temperature as ") + r.TempUnit + QStringLiteral(", pressure as ")
            + r.PrsUnit + QStringLiteral("g.") + CRLF;
    }
    sMsys += QStringLiteral("NOTE: Changing system units will reset all prover configuration.");
    for (QRadioButton *p : optMsys)
        NoteSet(p, sMsys);
    for (QRadioButton *p : optDnsU)
        NoteSet(p, QStringLiteral("Density units for process input and reports.") + CRLF
                       + QStringLiteral("NOTE: Changing density units will reset all prover configuration."));
    NoteSet(cmdRead, QStringLiteral("Read the prover configuration from the Module."));
    NoteSet(cmdWrit, QStringLiteral("Write the prover configuration to the Module."));
    NoteSet(cmdDone, QString());
    NoteSet(cmdIdnt, QStringLiteral("General descriptive information for the prover, for inclusion in proving reports."));
    NoteSet(cmdVlmt, QStringLiteral("Prove variation limits."));
    NoteSet(cmdVopt, QStringLiteral("Prover options."));
    NoteSet(cmdIscl, QStringLiteral("Configure the process input for the prover."));
    NoteSet(cmdPlcG, QStringLiteral("Locations in the PLC of image files --") + CRLF
                         + QStringLiteral("  0 => not defined (file will not be scanned)") + CRLF
                         + QStringLiteral("  else must lie between 400001 and 465535."));
    NoteSet(cboIfVp, QStringLiteral("Select the input format of pulse count from the master meter."));
    NoteSet(txtVszU, QStringLiteral("Prover size units (%1).").arg(QntyName(2).toLower()) + CRLF
                         + QStringLiteral("Click the box or press any key to edit."));
    // This list has no fixed note because its wording depends on the prover type, so eventFilter
    // composes it each time the list gets the focus.
    cboIfMp->installEventFilter(this);
}

// Handlers.
void frmCnfgPrvr::HndlBind()
{
    // The activated signal comes only from a user's choice and not from setCurrentIndex, so
    // DsplCnfg can set the list without calling back into this handler. The row number is the
    // prover type itself, from 0 to 4.
    connect(cboVtyp, &QComboBox::activated, this, [this](int i) {
        if (PrvrTypeSet(int16_t(i)))
            DsplCnfg();
    });
    for (int i = 0; i < 2; ++i)
        connect(optMsys[size_t(i)], &QRadioButton::clicked, this, [this, i] {
            // The m_bShow test keeps a button from storing anything while DsplCnfg is setting the
            // buttons from the record.
            if (!m_bShow && PrvrMsysSet(int16_t(i)))
                DsplCnfg();
        });
    for (int i = 0; i < 3; ++i)
        connect(optDnsU[size_t(i)], &QRadioButton::clicked, this, [this, i] {
            if (!m_bShow && PrvrDnsUSet(int16_t(i)))
                DsplCnfg();
        });
    connect(cboIfMp, &QComboBox::activated, this, [this](int i) {
        // Formats are numbered from 1 and list rows from 0: picking the second row gives i = 1 and
        // stores format 2. DsplCnfg subtracts the 1 again. The first argument tells the master
        // meter's format (true) from the other one (false).
        if (PrvrFmatSet(false, int16_t(i + 1)))
            DsplCnfg();
    });
    connect(cboIfVp, &QComboBox::activated, this, [this](int i) {
        if (PrvrFmatSet(true, int16_t(i + 1)))
            DsplCnfg();
    });
    SiteFieldBind(this, txtVtag, {[this] { lblNote->setText(QStringLiteral("Between 1 and 16 characters.")); },
                        [this] {
                            QString sMsg;
                            // A refused tag is reported and the focus goes back to the box with
                            // the typed text still in it, so the user can correct it. An accepted
                            // one is shown again from the record.
                            if (!PrvrTagEntr(txtVtag->text(), sMsg)) {
                                MsgBox(sMsg, vbOKOnly);
                                FocusBack(txtVtag);
                                return;
                            }
                            txtVtag->setText(PrvrCnfg.Tag);
                        },
                        [] { return PrvrCnfg.Tag; }});
    SiteFieldBind(this, txtVMt1, {[this] {
                            if (PrvrCnfg.Type == 4)
                                lblNote->setText(QStringLiteral("The meter to act as Master, between 1 and %1.").arg(MdlTCurr.Mtrs)
                                                 + CRLF + QStringLiteral("Must be a liquid pulse meter to be effective.") + CRLF
                                                 + QStringLiteral("NOTE: Changing master meter number will reset all prover configuration."));
                        },
                        [this] { txtVMt1_Lost(); }, [] { return QString::number(PrvrCnfg.MstrMetr); }});
    txtVMt1->installEventFilter(this);
    connect(spnVMt1, &SpinPair::SpinDown, this, [this] {
        // The click leaves the focus in the box, so text typed there has to be settled first; a
        // true answer from FocusValidate cancels the step. Stepping starts from the stored number,
        // which by then includes an accepted entry.
        if (PrvrCnfg.Type == 4 && !FocusValidate(txtVMt1, cmdDone))
            StepMtr1(-1);
    });
    connect(spnVMt1, &SpinPair::SpinUp, this, [this] {
        if (PrvrCnfg.Type == 4 && !FocusValidate(txtVMt1, cmdDone))
            StepMtr1(+1);
    });
    // All the typed fields share FldLost and differ only in the index, which the hooks capture by
    // value because the loop variable is gone when they run.
    for (int f = 0; f < PrvrFldCount; ++f) {
        QLineEdit *e = txtFld[size_t(f)];
        SiteFieldBind(this, e, {[this, f] { lblNote->setText(PrvrFldNote(PrvrFld(f))); }, [this, f] { FldLost(f); },
                      [f] { return PrvrFldText(PrvrFld(f)); }});
    }
    connect(cmdRead, &QPushButton::clicked, this, &frmCnfgPrvr::cmdRead_Click);
    connect(cmdWrit, &QPushButton::clicked, this, &frmCnfgPrvr::cmdWrit_Click);
    connect(cmdDone, &QPushButton::clicked, this, [this] {
        // Closing waits until FocusTest answers false; otherwise the window stays open with the
        // entry still to be dealt with.
        if (!FocusTest(cmdDone))
            close();
    });
    connect(cmdIdnt, &QPushButton::clicked, this, &frmCnfgPrvr::cmdIdnt_Click);
    connect(cmdVopt, &QPushButton::clicked, this, &frmCnfgPrvr::cmdVopt_Click);
    connect(cmdIscl, &QPushButton::clicked, this, &frmCnfgPrvr::cmdIscl_Click);
    connect(cmdVlmt, &QPushButton::clicked, this, &frmCnfgPrvr::cmdVlmt_Click);
    connect(cmdPlcG, &QPushButton::clicked, this, &frmCnfgPrvr::cmdPlcG_Click);
}

// Load.
void frmCnfgPrvr::PrvrLoad()
{
    FormInit(this);
    StylEdit(cboVtyp, false);
    StylEdit(txtVtag, false);
    for (QLineEdit *e : txtFld)
        StylEdit(e, false);
    StylEdit(cboIfMp, false);
    StylEdit(cboIfVp, false);
    StylEdit(txtVszU, true);
    StylSlct(txtVMt1);
    // The rows are added in number order because DsplCnfg uses the type directly as the row.
    // Formats start at 1, so their row is one less than the number.
    for (int t = 0; t <= 4; ++t)
        cboVtyp->addItem(PrvrTypeName(int16_t(t)));
    for (int f = 1; f <= 3; ++f) {
        cboIfMp->addItem(PrvrFmatName(int16_t(f)));
        cboIfVp->addItem(PrvrFmatName(int16_t(f)));
    }
    FormPlace(this, 0, 0);
    FormNoOp(this);
    DsplCnfg();
}

// Handles what the field hooks do not cover: the changing note of cboIfMp, the size unit box that
// opens a list, and the arrow keys in the master meter box. Returning true swallows an event;
// whatever is not handled here goes on to SiteChld.
bool frmCnfgPrvr::eventFilter(QObject *o, QEvent *e)
{
    if (e->type() == QEvent::FocusIn) {
        if (o == cboIfMp)
            lblNote->setText(QStringLiteral("Select the input format of pulse count for ")
                             + (PrvrCnfg.Type == 3 ? QStringLiteral("passe") : QStringLiteral("run")) + QStringLiteral("s."));
        if (o == txtVszU)
            SelAllText(txtVszU);
        return SiteChld::eventFilter(o, e);
    }
    if (o == txtVszU) {
        if (e->type() == QEvent::MouseButtonPress && static_cast<QMouseEvent *>(e)->button() == Qt::LeftButton) {
            txtVszU_Click();
            return true;
        }
        if (e->type() == QEvent::KeyPress) {
            const auto *k = static_cast<QKeyEvent *>(e);
            // Tab and Backtab must pass through, or the keyboard could not leave the box.
            if (k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab)
                return false;
            // Keys that produce text open the list, as do Return and Enter. Escape, and keys
            // without text such as the arrows or Shift alone, are swallowed and do nothing.
            if (k->key() != Qt::Key_Escape && (!k->text().isEmpty() || k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter))
                txtVszU_Click();
            return true;
        }
    }
    if (o == txtVMt1 && e->type() == QEvent::KeyPress) {
        const auto *k = static_cast<QKeyEvent *>(e);
        // Up and Down step the meter unless Ctrl or Alt is held. They are swallowed for other
        // prover types as well, but change nothing there.
        if ((k->key() == Qt::Key_Up || k->key() == Qt::Key_Down)
            && !(k->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
            if (PrvrCnfg.Type == 4)
                StepMtr1(k->key() == Qt::Key_Up ? 1 : -1);
            return true;
        }
    }
    return SiteChld::eventFilter(o, e);
}

// Redraws the window from PrvrCnfg in two passes: first which panels are shown, then labels and
// texts. The second pass returns early, at type 0, at type 4 and when option bit 5 is set, so a
// new field belongs before the first return that would wrongly skip it.
void frmCnfgPrvr::DsplCnfg()
{
    const PrvrCnfgRec &p = PrvrCnfg;
    const int16_t t = p.Type;
    m_bShow = true;
    txtVtag->setText(p.Tag);
    cboVtyp->setCurrentIndex(t);
    txtVMt1->setText(QString::number(p.MstrMetr));
    // Any unit system other than 1 selects the first button, and the density unit is held to 0 to
    // 2, so an odd value in the record cannot index past the buttons.
    optMsys[size_t(p.UnitSyst == 1 ? 1 : 0)]->setChecked(true);
    optDnsU[size_t(std::clamp<int>(p.DnsUnit, 0, 2))]->setChecked(true);
    m_bShow = false;

    const bool bAny = t != 0;
    const bool bPipe = t >= 1 && t <= 3;
    // Two option bits steer the panels of types 1 to 3: bit 5 hides PvDi, PvTh and PvEm, and bit 6
    // shows PvXB. With options 0x60 both are set, so PvXB appears and the other three do not.
    const bool b5 = (p.Opts >> 5) & 1, b6 = (p.Opts >> 6) & 1;
    for (QWidget *w : std::initializer_list<QWidget *>{pnlMsys, pnlDnsU, pnlPrvr, cmdVopt, cmdVlmt})
        w->setVisible(bAny);
    pnlVMt1->setVisible(t == 4);
    for (QWidget *w : std::initializer_list<QWidget *>{pnlVtag, cmdIdnt, cmdIscl})
        w->setVisible(bPipe);
    cmdPlcG->setVisible(bAny && MdlTCurr.PlcI);
    // For type 0 the individual panels keep their last state, since hiding pnlPrvr above already
    // hides them all.
    if (bAny) {
        m_aPnl[QStringLiteral("PvPc")]->setVisible(true);
        // Type 3 shows passes per run where the other types show minimum pulses per run, and type
        // 4 alone adds the master meter's input format.
        m_aPnl[QStringLiteral("Vpas")]->setVisible(t == 3);
        m_aPnl[QStringLiteral("RnPl")]->setVisible(t != 3);
        m_aPnl[QStringLiteral("IfVp")]->setVisible(t == 4);
        for (const char *s : {"VszU", "PvIR", "PvXT", "RefT", "PvCv"})
            m_aPnl[QLatin1String(s)]->setVisible(bPipe);
        m_aPnl[QStringLiteral("PvXB")]->setVisible(bPipe && b6);
        for (const char *s : {"PvDi", "PvTh", "PvEm"})
            m_aPnl[QLatin1String(s)]->setVisible(bPipe && !b5);
    }
    m_aPnl[QStringLiteral("RefP")]->setVisible(false);

    m_aLbl[QStringLiteral("VrnT")]->setText(PrvrLablVrnT());
    m_aPnl[QStringLiteral("VrnS")]->setEnabled(PrvrRunsSlct());
    if (!bAny)
        return;
    const auto Show = [this](PrvrFld f) { txtFld[size_t(f)]->setText(PrvrFldText(f)); };
    Show(PrvrFldVrnT);
    Show(PrvrFldVrnS);
    Show(PrvrFldVrnA);
    if (t == 3)
        Show(PrvrFldVpas);
    Show(PrvrFldRnPl);
    Show(PrvrFldRnSc);
    m_aLbl[QStringLiteral("IfMp")]->setText(PrvrLablIfMp());
    // Format 1 selects row 0. A stored 0 would give -1, which leaves the list with no selection.
    cboIfMp->setCurrentIndex(p.PrvrFmat - 1);
    if (t == 4)
        cboIfVp->setCurrentIndex(p.MstrFmat - 1);
    Show(PrvrFldPvPc);
    if (t == 4)
        return;
    txtVszU->setText(UnitName(SiteCnfg.MdlTIndx, p.SizeUnit, 2));
    m_aLbl[QStringLiteral("PvCv")]->setText(PrvrLablPvCv());
    Show(PrvrFldPvCv);
    Show(PrvrFldPvIR);
    m_aLbl[QStringLiteral("PvXT")]->setText(PrvrLablPvXT());
    Show(PrvrFldPvXT);
    if (b6) {
        m_aLbl[QStringLiteral("PvXB")]->setText(PrvrLablPvXB());
        Show(PrvrFldPvXB);
    }
    m_aLbl[QStringLiteral("RefT")]->setText(PrvrLablRefT());
    Show(PrvrFldRefT);
    m_aLbl[QStringLiteral("RefP")]->setText(PrvrLablRefP());
    Show(PrvrFldRefP);
    if (b5)
        return;
    m_aLbl[QStringLiteral("PvDi")]->setText(PrvrLablPvDi());
    m_aLbl[QStringLiteral("PvTh")]->setText(PrvrLablPvTh());
    m_aLbl[QStringLiteral("PvEm")]->setText(PrvrLablPvEm());
    Show(PrvrFldPvDi);
    Show(PrvrFldPvTh);
    Show(PrvrFldPvEm);
}

// Checks a typed field as the focus leaves it. A refusal shows the message and keeps the typed
// text; a cancelled entry puts the stored text back; both return the focus to the field. An
// accepted entry redraws the whole window, because option bits, labels and other fields may look
// different afterwards.
void frmCnfgPrvr::FldLost(int f)
{
    QLineEdit *e = txtFld[size_t(f)];
    QString sMsg;
    bool bAskd = false;
    // Noted before the entry is processed, because a question asked by PrvrFldEntr can move the
    // focus. FocusRedo needs the widget the user was heading for.
    QWidget *pActv = window()->focusWidget();
    switch (PrvrFldEntr(PrvrFld(f), e->text(), sMsg, &bAskd)) {
    case PrvrEntrRfsd:
        MsgBox(sMsg, vbOKOnly);
        FocusBack(e);
        return;
    case PrvrEntrCncl:
        e->setText(PrvrFldText(PrvrFld(f)));
        FocusBack(e);
        return;
    case PrvrEntrOk:
        break;
    }
    DsplCnfg();
    // DsplCnfg skips fields that do not apply to the current type or options, so this box is set
    // separately to show its stored form.
    e->setText(PrvrFldText(PrvrFld(f)));
    if (bAskd)
        FocusRedo(pActv, e);
}

// Callers pass a number already within the meter range and different from the stored one. The full
// redraw is needed because a new master meter resets the prover configuration, as the field's note
// warns.
void frmCnfgPrvr::SetMtr1(int16_t n)
{
    PrvrMtr1Set(n);
    DsplCnfg();
    txtVMt1->setText(QString::number(n));
}

void frmCnfgPrvr::StepMtr1(int d)
{
    // The inner max keeps the upper bound at 1 or more, since std::clamp requires bounds in order
    // even if the module type has no meters. With 8 meters and meter 8 stored, stepping up gives
    // 9, is held to 8 and equals the stored number, so nothing is reset.
    const int16_t n = int16_t(std::clamp<int>(PrvrCnfg.MstrMetr + d, 1, std::max<int>(1, MdlTCurr.Mtrs)));
    if (n != PrvrCnfg.MstrMetr)
        SetMtr1(n);
}

void frmCnfgPrvr::txtVMt1_Lost()
{
    if (PrvrCnfg.Type != 4)
        return;
    int32_t n = 0;
    // The 16-bit limits make sure the later cast to int16_t cannot cut the number; the second test
    // narrows it to the module's meters. With 8 meters, 0 and 9 are both refused.
    if (!EntrInt32(txtVMt1->text(), n, INT16_MIN, INT16_MAX) || n < 1 || n > MdlTCurr.Mtrs) {
        MsgBox(QStringLiteral("Value must lie between 1 and %1.").arg(MdlTCurr.Mtrs), vbOKOnly);
        FocusBack(txtVMt1);
        return;
    }
    // Storing only a different number matters: merely passing through the box must not reset the
    // configuration.
    if (n != PrvrCnfg.MstrMetr)
        SetMtr1(int16_t(n));
    else
        txtVMt1->setText(QString::number(n));
}

void frmCnfgPrvr::txtVszU_Click()
{
    if (FocusTest(txtVszU))
        return;
    // EnumWork is a shared work record: it is filled here, edited by the list window and read back
    // afterwards, so nothing else may refill it in between. The box text is rewritten whether or
    // not the unit changed.
    PrvrVszUDefn(EnumWork);
    setCursor(Qt::WaitCursor);
    EnumShow(this);
    unsetCursor();
    if (PrvrVszUSet(EnumWork.SlctValu[0]))
        DsplCnfg();
    txtVszU->setText(UnitName(SiteCnfg.MdlTIndx, PrvrCnfg.SizeUnit, 2));
}

void frmCnfgPrvr::cmdRead_Click()
{
    CmndGard cmnd(this);
    // The order counts: a pending entry is settled first, then a busy link is ruled out, and only
    // then is a connection asked for. Each test that fails spares the user the following ones.
    if (FocusTest(cmdRead) || MbusBusy(this) || !CommCnctNeed(this, CnctLvlPoll, MdlTCurr.MdlTIndx))
        return;
    // A failed read leaves the prover as it was, not part module and part project.
    const PrvrCnfgRec old = PrvrCnfg;
    // The window may be destroyed while the upload runs. PrvrCnfg is global, so restoring it and
    // marking the project changed come before the pointer test; only the redraw needs the window
    // to be alive.
    QPointer<frmCnfgPrvr> pSelf(this);
    if (!PrvrUpld(this, ocxMbus())) {
        PrvrCnfg = old;
        return;
    }
    // Reading back the same configuration does not mark the project changed.
    if (!PrvrSame(old, PrvrCnfg))
        PjctChng();
    if (!pSelf)
        return;
    FormNoOp(this);
    DsplCnfg();
}

void frmCnfgPrvr::cmdWrit_Click()
{
    CmndGard cmnd(this);
    if (FocusTest(cmdWrit) || MbusBusy(this))
        return;
    // The question comes before the connection, so answering No ends the command without touching
    // the link.
    if (MsgBox(QStringLiteral("Writing new configuration for prover.") + CRLFCRLF + QStringLiteral("Continue ?"),
               vbQuestion + vbYesNo) != vbYes)
        return;
    if (!CommCnctNeed(this, CnctLvlWrit, MdlTCurr.MdlTIndx))
        return;
    if (!PrvrDnld(this, ocxMbus()))
        return;
    // The poll runs only after a completed download; a failed one has already returned.
    PrvrPoll(this, ocxMbus());
    FormNoOp(this);
}

void frmCnfgPrvr::cmdIdnt_Click()
{
    if (FocusTest(cmdIdnt))
        return;
    setCursor(Qt::WaitCursor);
    frmIdntPrvr dlg(this);
    DlgExec(dlg);
    unsetCursor();
}

void frmCnfgPrvr::cmdVopt_Click()
{
    if (FocusTest(cmdVopt))
        return;
    // The options are edited in a local record and reach PrvrCnfg only through PrvrVoptSet. When
    // that reports a change the window is redrawn, since bits 5 and 6 decide which panels are
    // visible.
    BmapDefn d;
    PrvrVoptDefn(d);
    d.Ownr = this;
    BmapEdit(d);
    if (PrvrVoptSet(d.Valu))
        DsplCnfg();
}

void frmCnfgPrvr::cmdIscl_Click()
{
    if (FocusTest(cmdIscl))
        return;
    PrvrIsclEdit(this);
}

void frmCnfgPrvr::cmdVlmt_Click()
{
    if (FocusTest(cmdVlmt))
        return;
    // The wait cursor goes on before the dialog is constructed, so it also covers building the
    // list of limits, and is taken off once the dialog has ended.
    setCursor(Qt::WaitCursor);
    frmVlmt dlg(PrvrVlmtList(), this);
    DlgExec(dlg);
    unsetCursor();
}

void frmCnfgPrvr::cmdPlcG_Click()
{
    if (FocusTest(cmdPlcG))
        return;
    // No redraw follows, as the block addresses are not shown in this window; PrvrPlcGEdit stores
    // them and marks the project changed itself.
    PrvrPlcGEdit(this);
}
