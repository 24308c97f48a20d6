// The prover window and its dialogs through their named controls: visibility by type and
// options, the choices that reset the prover, the master meter selector, typed entries with the
// rounding question, the size-unit chooser, identification, variation limits, options, process
// inputs and PLC images, and Read and Write against the simulated module.
#include "project/PjctOper.h"
#include "site/PrvrEdit.h"
#include "tests/site/SiteLinkEnv.h"
#include "tests/support/WdgtUtil.h"

#include <QTest>

#include "forms/FormUtil.h"
#include "model/IsclTabl.h"
#include "model/PlcgTabl.h"
#include "site/frmVlmt.h"
#include "tests/modsim/SimPrvr.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>

namespace {

// Qt gives the keyboard focus to a widget only in the active window, so dialogs are activated here
// before text is entered or the focus is moved. The event loop is run once to let the activation
// take effect.
void Actv(QWidget *w)
{
    QApplication::setActiveWindow(w);
    QCoreApplication::processEvents();
}

// Acts on the first visible top-level window of that name once it comes up (the option editor is
// not modal: it disables its owner and the owner waits).
void OnTop(const QString &sName, std::function<void(QWidget *)> fn)
{
    // Call this before the click that opens the window. The name is captured by value because the
    // search can run after the caller's string is gone.
    WhenUp([sName]() -> QWidget * {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->objectName() == sName && w->isVisible())
                return w;
        // Null tells WhenUp that the window is not up yet.
        return nullptr;
    }, std::move(fn));
}

// Drives the real form against the global PrvrCnfg. Open may be called several times in one test;
// it closes the window before, so widgets must be looked up again after it.
class PrvrWndw : public SiteRig {
protected:
    // A new project of type t whose prover has type nType and unit system u, and the window.
    void Open(int16_t t, int16_t nType, int16_t u = 0, int32_t nOpts = -1)
    {
        Close();
        // The ASSERT macros return from the function they stand in, which is why Open has to be
        // void.
        ASSERT_GE(t, 1);
        PjctNew(t);
        CommReset();
        PrvrCnfg.Type = nType;
        PrvrCnfg.UnitSyst = u;
        PrvrCnfg.MstrMetr = nType == 4 ? 1 : 0;
        PrvrDflt();
        // Comes after PrvrDflt, which would otherwise overwrite the given options. The default of
        // -1 keeps the type's own options, since 0 is a valid mask.
        if (nOpts >= 0)
            PrvrCnfg.Opts = nOpts;
        // Cleared before the form opens, so that a change marked by merely opening the window
        // would be noticed too.
        PjctChngFlag = false;
        m_pForm = FormOpen(QStringLiteral("frmCnfgPrvr"));
        ASSERT_NE(m_pForm, nullptr);
    }
    // isVisibleTo asks whether the control would show along with the form, so the answer does not
    // depend on the form itself being on the screen.
    bool Shown(const char *pName) const { return Ctl(m_pForm, QLatin1String(pName))->isVisibleTo(m_pForm); }
    QString Labl(const char *pName) const { return Ctl<QLabel>(m_pForm, QLatin1String(pName))->text(); }
    QLineEdit *Box(const char *pName) const { return Ctl<QLineEdit>(m_pForm, QLatin1String(pName)); }
};

TEST_F(PrvrWndw, VisibilityFollowsTypeOptionsAndPlatform)
{
    const int16_t t1756 = SiteMdlT("1756", 0x0207, 16, 4);
    Open(t1756, 0);
    // These stay even for type 0, where the type choice, the link buttons and Done are still
    // needed; the second list must vanish.
    const char *const aAlwy[] = {"pnlVtyp", "cmdRead", "cmdWrit", "cmdDone", "pnlMbus", "lblNote"};
    const char *const aOthr[] = {"pnlVMt1", "pnlMsys", "pnlDnsU", "pnlVtag", "cmdIdnt", "cmdVopt", "cmdIscl",
                                 "cmdVlmt", "cmdPlcG", "pnlPrvr"};
    for (const char *p : aAlwy)
        EXPECT_TRUE(Shown(p)) << p;
    for (const char *p : aOthr)
        EXPECT_FALSE(Shown(p)) << p;

    // The lists name the controls that matter for a case. A control in neither list is not
    // checked.
    struct Case {
        int16_t nType;
        int32_t nOpts;
        std::vector<const char *> aShow, aHide;
    };
    // The option bits make the difference between cases of one type: for type 2, bit 5 (0x20)
    // hides the tube diameter, wall and modulus panels, while bit 6 (0x40) shows pnlPvXB and
    // leaves the diameter visible.
    const Case aCase[] = {
        {1, 0x004, {"pnlVtag", "cmdIdnt", "cmdIscl", "pnlRnPl", "pnlVszU", "pnlPvDi", "pnlPvTh", "pnlPvEm"},
         {"pnlVMt1", "pnlVpas", "pnlIfVp", "pnlPvXB", "pnlRefP", "cmdPlcG"}},
        {3, 0x044, {"pnlVpas", "pnlPvXB"}, {"pnlRnPl"}},
        {4, 0x104, {"pnlVMt1", "pnlIfVp", "pnlRnPl", "pnlPvPc"},
         {"pnlVtag", "cmdIdnt", "cmdIscl", "pnlVszU", "pnlPvIR", "pnlPvXT", "pnlRefT", "pnlPvCv", "pnlPvDi"}},
        {2, 0x024, {"pnlPvXT"}, {"pnlPvDi", "pnlPvTh", "pnlPvEm", "pnlPvXB"}},
        {2, 0x044, {"pnlPvXB", "pnlPvDi"}, {}},
    };
    for (const Case &k : aCase) {
        SCOPED_TRACE(k.nType);
        Open(t1756, k.nType, 0, k.nOpts);
        for (const char *p : k.aShow)
            EXPECT_TRUE(Shown(p)) << p;
        for (const char *p : k.aHide)
            EXPECT_FALSE(Shown(p)) << p;
        // Type 3 alone among the cases is checked for the pass wording of the input format.
        if (k.nType == 3) {
            EXPECT_EQ(Labl("lblIfMp"), QStringLiteral("Input format: pulse count for passes"));
        }
    }
    // The PLC image button depends on the platform: the 1756 cases above hide it for the same
    // prover type 1.
    Open(SiteMdlT("QNTM", 0x0207, 16, 4), 1);
    EXPECT_TRUE(Shown("cmdPlcG"));
    Open(t1756, 2, 1);
    EXPECT_EQ(Labl("lblRefT"), QStringLiteral("Base temperature (°F)"));
    EXPECT_EQ(Labl("lblPvDi"), QStringLiteral("Flow tube inside diameter (inches)"));
    EXPECT_EQ(Labl("lblPvEm"), QStringLiteral("Flow tube modulus of elasticity (psi e+6)"));
    EXPECT_EQ(Labl("lblVrnT"), QStringLiteral("Runs per prove"));
    // The selected runs are not typed by the user; they follow the runs per prove, so the box is
    // disabled.
    EXPECT_FALSE(Ctl(m_pForm, QStringLiteral("txtVrnS"))->isEnabled());
}

TEST_F(PrvrWndw, TypeChoiceResetsAndTheMasterMeterStaysWithinTheType)
{
    Open(SiteMdlT("1756", 0x0207, 16, 4), 1);
    auto *pType = Ctl<QComboBox>(m_pForm, QStringLiteral("cboVtyp"));
    // QComboBox emits activated only for a choice by the user, so the test emits it itself. Index
    // 1 is the current type and must leave the project unchanged.
    emit pType->activated(1);
    EXPECT_FALSE(PjctChngFlag);
    // setCurrentIndex does not emit activated, so the index is set first and the signal sent by
    // hand after it.
    pType->setCurrentIndex(4);
    emit pType->activated(4);
    EXPECT_EQ(PrvrCnfg.MstrMetr, 1);
    EXPECT_EQ(PrvrCnfg.Opts, 0x304);
    EXPECT_TRUE(PjctChngFlag);
    EXPECT_TRUE(Shown("pnlVMt1"));

    // This project has four meters, so the master meter may run from 1 to 4.
    Open(SiteMdlT("1769", 0x0207, 4, 4), 4);
    QLineEdit *pMtr1 = Box("txtVMt1");
    Entr(pMtr1, QStringLiteral("4"));
    EXPECT_EQ(PrvrCnfg.MstrMetr, 4);
    // The typed 4 has just set the flag; it is cleared to show that the Up key at the upper end
    // changes nothing.
    PjctChngFlag = false;
    QTest::keyClick(pMtr1, Qt::Key_Up);
    EXPECT_EQ(PrvrCnfg.MstrMetr, 4);
    EXPECT_FALSE(PjctChngFlag);
    Entr(pMtr1, QStringLiteral("1"));
    PjctChngFlag = false;
    // At the lower end the spin button stops at 1 as well, without wrapping to 4 and without
    // marking a change.
    Click(Ctl(Ctl(m_pForm, QStringLiteral("spnVMt1")), QStringLiteral("SpinDown")));
    EXPECT_EQ(PrvrCnfg.MstrMetr, 1);
    EXPECT_FALSE(PjctChngFlag);
    Click(Ctl(Ctl(m_pForm, QStringLiteral("spnVMt1")), QStringLiteral("SpinUp")));
    EXPECT_EQ(PrvrCnfg.MstrMetr, 2);
    // Drops earlier prompts so that the list compared below holds the refusal of 0 alone.
    m_box.calls.clear();
    Entr(pMtr1, QStringLiteral("0"));
    EXPECT_EQ(m_box.Prompts(), QStringList{QStringLiteral("Value must lie between 1 and 4.")});
    EXPECT_EQ(PrvrCnfg.MstrMetr, 2);
}

TEST_F(PrvrWndw, EntriesThroughTheBoxes)
{
    Open(SiteMdlT("1756", 0x0207, 16, 4), 1, 1);
    Entr(Box("txtVrnT"), QStringLiteral("5"));
    // The selected runs box must be redrawn after the entry in another box, since the total of 5
    // changes both values.
    EXPECT_EQ(Box("txtVrnS")->text(), QStringLiteral("5"));
    Entr(Box("txtPvXT"), QStringLiteral("7.5"));
    // The record holds the scaled coefficient, but the box keeps showing the number as typed.
    EXPECT_EQ(Box("txtPvXT")->text(), QStringLiteral("7.5"));
    // The answer has to be ready before the entry, because the rounding question comes up while
    // the entry is being handled.
    m_box.Answer(vbOK);
    Entr(Box("txtRefT"), QStringLiteral("68.26"));
    EXPECT_EQ(m_box.Prompts().value(0), QStringLiteral("Entered value will be rounded to 68.3 °F."));
    EXPECT_EQ(Box("txtRefT")->text(), QStringLiteral("68.3"));
    EXPECT_TRUE(Labl("lblPvCv").startsWith(QStringLiteral("Base prover volume at 68.3°F")));
    m_box.Answer(vbCancel);
    Entr(Box("txtRefT"), QStringLiteral("70.04"));
    EXPECT_FLOAT_EQ(PrvrCnfg.BaseTemp, 68.3f);
    // After Cancel the box goes back to the stored 68.3 and does not keep the typed 70.04.
    EXPECT_EQ(Box("txtRefT")->text(), QStringLiteral("68.3"));

    // The size unit through the chooser.
    PrvrCnfg.BaseVlum = 3.5f;
    // The steps are added before the click: a modal dialog runs its own event loop, so the click
    // does not return until the script has closed it.
    ModalScript script;
    script.Add(QStringLiteral("frmEnum"), [](QWidget *w) {
        Actv(w);
        // The number in the button's name is the size unit itself, so button 17 must give SizeUnit
        // 17.
        Ctl<QRadioButton>(w, QStringLiteral("rdbBitv(17)"))->click();
        Click(w, QStringLiteral("cmdDone"));
    });
    QTest::mouseClick(Box("txtVszU"), Qt::LeftButton);
    EXPECT_TRUE(script.Done());
    EXPECT_EQ(PrvrCnfg.SizeUnit, 17);
    EXPECT_EQ(PrvrCnfg.SizeText, QStringLiteral("USG"));
    // The box shows the long name, while the record and the volume label use the short "USG".
    EXPECT_EQ(Box("txtVszU")->text(), QStringLiteral("US gallons"));
    EXPECT_TRUE(Labl("lblPvCv").endsWith(QStringLiteral("(USG)")));
    EXPECT_FLOAT_EQ(PrvrCnfg.BaseVlum, 3.5f);
}

TEST_F(PrvrWndw, IdentificationDialog)
{
    Open(SiteMdlT("1756", 0x0207, 16, 4), 1);
    // Set after Open and straight in the record, so the change flag is still clear when the dialog
    // comes up.
    PrvrCnfg.Dvid.Modl = QStringLiteral("abc");
    ModalScript script;
    script.Add(QStringLiteral("frmIdntPrvr"), [this](QWidget *w) {
        Actv(w);
        auto *pMakr = Ctl<QLineEdit>(w, QStringLiteral("txtMakr"));
        // Widens the box so that 21 characters get in and the refusal comes from the length rule,
        // not from the box cutting the text.
        pMakr->setMaxLength(40);
        Entr(pMakr, QString(21, QLatin1Char('m')));
        EXPECT_EQ(m_box.Prompts().value(0), QStringLiteral("Length must not exceed 20."));
        // Escape gives up the refused text, so that leaving the box for the next field does not
        // bring the same refusal again.
        QTest::keyClick(pMakr, Qt::Key_Escape);
        Entr(w, QStringLiteral("txtKind"), QString());
        // Neither a refused text nor an empty entry in an empty field counts as a change.
        EXPECT_FALSE(PjctChngFlag);
        // The comparison is case sensitive: "ABC" over "abc" is a change and sets the flag.
        Entr(w, QStringLiteral("txtModl"), QStringLiteral("ABC"));
        EXPECT_TRUE(PjctChngFlag);
        Click(w, QStringLiteral("cmdDone"));
    });
    Click(m_pForm, QStringLiteral("cmdIdnt"));
    EXPECT_TRUE(script.Done());
    EXPECT_EQ(PrvrCnfg.Dvid.Modl, QStringLiteral("ABC"));
}

TEST_F(PrvrWndw, VariationLimitsDialog)
{
    Open(SiteMdlT("1756", 0x0207, 16, 4), 4);
    ModalScript script;
    script.Add(QStringLiteral("frmVlmt"), [this](QWidget *w) {
        Actv(w);
        int nLeft = 0, nRght = 0;
        // Rows are numbered from 100 in the left column and from 200 in the right one, with 14
        // places each. Adding the bool counts the visible rows.
        for (int i = 0; i < 14; ++i) {
            nLeft += Ctl(w, QStringLiteral("pnlVlmt(%1)").arg(100 + i))->isVisibleTo(w);
            nRght += Ctl(w, QStringLiteral("pnlVlmt(%1)").arg(200 + i))->isVisibleTo(w);
        }
        // The 13 limits of type 4 split into 7 and 6, the longer half on the left.
        EXPECT_EQ(nLeft, 7);
        EXPECT_EQ(nRght, 6);
        EXPECT_EQ(Ctl<QLabel>(w, QStringLiteral("lblVlmt(100)"))->text(), QStringLiteral("Meter temperature (°C)"));
        EXPECT_EQ(Ctl<QLabel>(w, QStringLiteral("lblVlmt(106)"))->text(), QStringLiteral("Meter density (kg/m3)"));
        EXPECT_EQ(Ctl<QLabel>(w, QStringLiteral("lblVlmt(200)"))->text(), QStringLiteral("Water content (%)"));
        EXPECT_EQ(Ctl<QLabel>(w, QStringLiteral("lblVlmt(202)"))->text(), QStringLiteral("Prover flow rate (Mmeter units)"));
        EXPECT_EQ(Ctl<QLabel>(w, QStringLiteral("lblVlmt(205)"))->text(), QStringLiteral("Change in factor (fraction)"));
        Entr(w, QStringLiteral("txtVlmt(201)"), QStringLiteral("1E+13"));
        EXPECT_EQ(m_box.Prompts().value(0), QStringLiteral("Value must lie between 0 and 1E+12 meter units."));
        QTest::keyClick(Ctl(w, QStringLiteral("txtVlmt(201)")), Qt::Key_Escape);
        Entr(w, QStringLiteral("txtVlmt(100)"), QStringLiteral("2.5"));
        // Row 100 is the first limit, and an accepted entry reaches the record at once, before
        // Done is clicked.
        EXPECT_FLOAT_EQ(PrvrCnfg.Vlmt[0], 2.5f);
        // The list belongs to the dialog, so it is read before Done closes it.
        const QList<VlmtItem> &aItem = qobject_cast<frmVlmt *>(w)->Items();
        EXPECT_EQ(aItem.size(), 13);
        // Item 7 is the eighth limit. With seven on the left it is the first of the right column,
        // row 200.
        EXPECT_EQ(aItem.value(7).Row, 200);
        Click(w, QStringLiteral("cmdDone"));
    });
    Click(m_pForm, QStringLiteral("cmdVlmt"));
    EXPECT_TRUE(script.Done());

    // Without the switch bar its row goes and its limit stays.
    Open(SiteMdlT("1756", 0x0207, 16, 4), 1, 0, 0x044);
    PrvrCnfg.DnsUnit = 1;
    // A value to recognise later: it must survive the time in which its row is not shown.
    PrvrCnfg.Vlmt[6] = 7.0f;
    // Looks for limit type 6 in the dialog's items. The scripts capture it by value, so they do
    // not depend on this local.
    const auto HasSwch = [](QWidget *w) {
        const QList<VlmtItem> &a = qobject_cast<frmVlmt *>(w)->Items();
        return std::any_of(a.begin(), a.end(), [](const VlmtItem &v) { return v.Type == 6; });
    };
    script.Add(QStringLiteral("frmVlmt"), [this, HasSwch](QWidget *w) {
        Actv(w);
        EXPECT_TRUE(HasSwch(w));
        // The prompt from the first dialog is still recorded and would otherwise be found at index
        // 0 below.
        m_box.calls.clear();
        // The density row moves with the list: it was row 106 for type 4 and is row 200 for this
        // prover.
        EXPECT_EQ(Ctl<QLabel>(w, QStringLiteral("lblVlmt(200)"))->text(), QStringLiteral("Meter density (Rd/60)"));
        Entr(w, QStringLiteral("txtVlmt(200)"), QStringLiteral("2.5"));
        EXPECT_EQ(m_box.Prompts().value(0), QStringLiteral("Value must lie between 0 and 2 Rd/60."));
        QTest::keyClick(Ctl(w, QStringLiteral("txtVlmt(200)")), Qt::Key_Escape);
        Click(w, QStringLiteral("cmdDone"));
    });
    Click(m_pForm, QStringLiteral("cmdVlmt"));
    EXPECT_TRUE(script.Done());
    // Bit 6 is taken out of the record while the prover window stays open; the dialog must work
    // out its rows afresh when it opens.
    PrvrCnfg.Opts &= ~0x40;
    script.Add(QStringLiteral("frmVlmt"), [HasSwch](QWidget *w) {
        EXPECT_FALSE(HasSwch(w));
        Click(w, QStringLiteral("cmdDone"));
    });
    Click(m_pForm, QStringLiteral("cmdVlmt"));
    EXPECT_TRUE(script.Done());
    EXPECT_FLOAT_EQ(PrvrCnfg.Vlmt[6], 7.0f);
}

TEST_F(PrvrWndw, OptionsProcessInputAndPlcImage)
{
    Open(SiteMdlT("1756", 0x0207, 16, 4), 2);
    OnTop(QStringLiteral("frmBmap"), [](QWidget *w) {
        // The enabled boxes are the bits of 0x173, the edit mask PrvrVoptDefn gives for type 2;
        // the others can be seen but not changed.
        for (int b = 0; b < 11; ++b)
            EXPECT_EQ(Ctl(w, QStringLiteral("ckbBitv(%1)").arg(b))->isEnabled(), b == 0 || b == 1 || b == 4 || b == 5 || b == 6 || b == 8)
                << b;
        Ctl<QCheckBox>(w, QStringLiteral("ckbBitv(5)"))->click();
        Click(w, QStringLiteral("cmdOkOk"));
    });
    Click(m_pForm, QStringLiteral("cmdVopt"));
    EXPECT_EQ(PrvrCnfg.Opts & 0x20, 0x20);
    EXPECT_TRUE(PjctChngFlag);
    // The window behind has to be refreshed once the editor closes, as bit 5 hides the tube
    // diameter.
    EXPECT_FALSE(Shown("pnlPvDi"));

    // 0x10C has bits 2 and 3 set together. Confirming the editor without a click already settles
    // the pair: bit 3 goes and 0x104 is left.
    Open(SiteMdlT("1756", 0x0207, 16, 4), 4, 0, 0x10C);
    OnTop(QStringLiteral("frmBmap"), [](QWidget *w) { Click(w, QStringLiteral("cmdOkOk")); });
    Click(m_pForm, QStringLiteral("cmdVopt"));
    EXPECT_EQ(PrvrCnfg.Opts, 0x104);

    Open(SiteMdlT("1756", 0x0207, 16, 4), 1, 0, 0x41);
    ModalScript script;
    script.Add(QStringLiteral("frmIscl"), [](QWidget *w) {
        QStringList a;
        // Collects the labels of the visible rows in screen order; options 0x41 leave four of the
        // eight.
        for (int i = 0; i < 8; ++i)
            if (Ctl(w, QStringLiteral("pnlIscl(%1)").arg(i))->isVisibleTo(w))
                a << Ctl<QLabel>(w, QStringLiteral("lblIscl(%1)").arg(i))->text();
        EXPECT_EQ(a.size(), 4);
        EXPECT_TRUE(a.value(0).startsWith(QStringLiteral("Inlet temperature")));
        EXPECT_TRUE(a.value(2).startsWith(QStringLiteral("Switch bar temperature")));
        EXPECT_TRUE(a.value(3).startsWith(QStringLiteral("Pressure")));
        Actv(w);
        Entr(Ctl(w, QStringLiteral("txtRngH(0)")), QStringLiteral("123"));
        Click(w, QStringLiteral("cmdDone"));
    });
    // A copy of the first meter's input, to show that an entry made for the prover does not end up
    // in the meter's record.
    const IsclRec othr = MetrCnfg[0].Iscl[0];
    Click(m_pForm, QStringLiteral("cmdIscl"));
    EXPECT_TRUE(script.Done());
    EXPECT_TRUE(IsclOwnr);
    // The row number is not the place in the record: IsclItem maps row 0 to its slot in Iscl.
    EXPECT_EQ(PrvrCnfg.Iscl[size_t(IsclItem[0].Indx)].FullScal, 123.0f);
    EXPECT_EQ(MetrCnfg[0].Iscl[0], othr);
    EXPECT_TRUE(PjctChngFlag);

    // A QNTM project is needed here because the PLC image button is hidden on the 1756.
    Open(SiteMdlT("QNTM", 0x0207, 16, 4), 1);
    script.Add(QStringLiteral("frmPlcG"), [](QWidget *w) {
        Actv(w);
        EntrTab(Ctl(w, QStringLiteral("txtAddr(1)")), QStringLiteral("400101"));
        Click(w, QStringLiteral("cmdCncl"));
    });
    Click(m_pForm, QStringLiteral("cmdPlcG"));
    EXPECT_TRUE(script.Done());
    // Entries in this dialog are held back until OK, so after Cancel the address is still 0 and
    // the project unchanged.
    EXPECT_EQ(PrvrCnfg.PlcAddr[1], 0);
    EXPECT_FALSE(PjctChngFlag);
    script.Add(QStringLiteral("frmPlcG"), [](QWidget *w) {
        Actv(w);
        EXPECT_EQ(w->windowTitle(), QStringLiteral("Prover PLC images"));
        EntrTab(Ctl(w, QStringLiteral("txtAddr(1)")), QStringLiteral("400101"));
        Click(w, QStringLiteral("cmdOkOk"));
    });
    Click(m_pForm, QStringLiteral("cmdPlcG"));
    EXPECT_TRUE(script.Done());
    EXPECT_EQ(PrvrCnfg.PlcAddr[1], 400101);
    EXPECT_TRUE(PjctChngFlag);
}

// Adds a simulated module to the window tests, so that Read and Write run through the real
// requests and can be checked by the module's log.
class PrvrLink : public PrvrWndw {
protected:
    // Sets up simulator, window and link in that order. eWrit chooses how the simulator treats a
    // written configuration.
    void Start(SimPrvrWrit eWrit = SimPrvrWrit::Take)
    {
        const int16_t t = SiteMdlT("QNTM", 0x0207, 16, 4);
        ASSERT_TRUE(m_rig.Start(t, ModSim::Rtu, eWrit));
        Open(t, 1);
        // Must follow Open, which calls CommReset while it builds the new project.
        m_rig.Link();
        // Connects ahead of the test, so that the requests needed for connecting are gone from the
        // log once it is cleared below.
        ASSERT_TRUE(CommCnctNeed(m_pForm, CnctLvlWrit, t));
        m_rig.sim.LogClr();
        m_box.calls.clear();
    }
    // Reduces each logged request to function code, start register and quantity, in the order
    // received. In Modbus, 16 writes several registers and 3 reads holding registers.
    QList<std::tuple<int, int, int>> Trans() const
    {
        QList<std::tuple<int, int, int>> a;
        for (const ModSimTran &t : m_rig.sim.Log())
            a.append({t.nFctn, t.nStrt, t.nQnty});
        return a;
    }
    QString Stat() const { return Ctl<QLabel>(m_pForm, QStringLiteral("lblMbusStat"))->text(); }
};

TEST_F(PrvrLink, WriteThenPoll)
{
    // Three blocks are written in ascending order, then the first 20 registers and the second
    // group are read back for the display.
    const QList<std::tuple<int, int, int>> aWant{{16, 65000, 100}, {16, 65100, 60}, {16, 65200, 30},
                                                 {3, 65000, 20}, {3, 65100, 60}};
    // Both ways of answering the write must look the same to the user: the same requests and
    // "Success".
    for (SimPrvrWrit e : {SimPrvrWrit::Take, SimPrvrWrit::Xcp1}) {
        SCOPED_TRACE(int(e));
        Start(e);
        Click(m_pForm, QStringLiteral("cmdWrit"));
        EXPECT_EQ(m_box.Prompts().value(0), QStringLiteral("Writing new configuration for prover.\r\n\r\nContinue ?"));
        EXPECT_EQ(Trans(), aWant);
        EXPECT_EQ(Stat(), QStringLiteral("Success"));
        Close();
        // The next pass calls Start again, so the rig is shut down and set up anew, and the forms
        // are registered again.
        m_rig.Term();
        ASSERT_TRUE(m_rig.Init());
        SiteFormReg();
    }
}

TEST_F(PrvrLink, AFailedWriteStopsWithoutAPoll)
{
    Start();
    // Modbus exception 2 on the second block. The third block at 65200 and the poll must then not
    // be sent.
    m_rig.sim.FaltSet(16, 65100, ModSimFalt::Excp(2));
    Click(m_pForm, QStringLiteral("cmdWrit"));
    EXPECT_EQ(Trans(), (QList<std::tuple<int, int, int>>{{16, 65000, 100}, {16, 65100, 60}}));
    EXPECT_TRUE(Stat().endsWith(QStringLiteral("Illegal data address.")));
    EXPECT_EQ(Ctl<QLabel>(m_pForm, QStringLiteral("lblMbusStat"))->palette().color(QPalette::WindowText), QColor(192, 0, 0));
}

TEST_F(PrvrLink, ReadTakesTheModulesProverOrNothing)
{
    Start();
    // The module's prover: the project's with another tag.
    PrvrCnfg.Tag = QStringLiteral("MOD-7");
    // Writes the prover without the window, so that the module holds the tag "MOD-7".
    ASSERT_TRUE(PrvrDnld(m_pForm, m_rig.Ocx()));
    // Puts the project's own tag back; without a difference the Read below would have nothing to
    // change.
    PrvrCnfg.Tag = QStringLiteral("Prover");
    PjctChngFlag = false;
    Click(m_pForm, QStringLiteral("cmdRead"));
    EXPECT_EQ(PrvrCnfg.Tag, QStringLiteral("MOD-7"));
    EXPECT_EQ(Box("txtVtag")->text(), QStringLiteral("MOD-7"));
    EXPECT_TRUE(PjctChngFlag);

    // Silence on group 2: the project keeps its prover whole.
    PrvrCnfg.Tag = QStringLiteral("Mine");
    PrvrCnfg.Opts = 0x0041;
    // A full copy, since the check covers the whole record and not just the tag.
    const PrvrCnfgRec old = PrvrCnfg;
    PjctChngFlag = false;
    // The first group at 65000 still answers, so the read fails halfway. What has arrived by then
    // must not reach the project.
    m_rig.sim.FaltSet(3, 65100, ModSimFalt::Slnt());
    // Shortens the wait for the reply that never comes.
    PortLocl.RspTmot = 200;
    Click(m_pForm, QStringLiteral("cmdRead"));
    EXPECT_TRUE(PrvrSame(old, PrvrCnfg));
    EXPECT_FALSE(PjctChngFlag);
}

} // namespace

// Tabbing to Done shows Done's note; the last field's note does not stay.
TEST_F(PrvrWndw, DoneShowsItsNoteWhenItTakesTheFocus)
{
    Open(SiteMdlT("1756", 0x0207, 16, 4), 4);
    // An empty pNote means that Done has no note of its own in that dialog; the field's note must
    // still be cleared.
    const struct {
        const char *pDlog, *pBtn, *pFld, *pNote;
    } aCase[] = {
        {"frmIdntPrvr", "cmdIdnt", "txtMakr", ""},
        {"frmVlmt", "cmdVlmt", "txtVlmt(100)", "Return to Prover Configuration."},
    };
    for (const auto &c : aCase) {
        SCOPED_TRACE(c.pDlog);
        ModalScript script;
        script.Add(QLatin1String(c.pDlog), [&c](QWidget *w) {
            Actv(w);
            auto *pNote = Ctl<QLabel>(w, QStringLiteral("lblNote"));
            Ctl(w, QLatin1String(c.pFld))->setFocus(Qt::TabFocusReason);
            // Makes sure the field has put up a note, as otherwise the check for an empty one
            // after Done would prove nothing.
            EXPECT_FALSE(pNote->text().isEmpty());
            // Moves the focus the way the Tab key would, without a click, since a click on Done
            // would close the dialog before the note could be read.
            Ctl(w, QStringLiteral("cmdDone"))->setFocus(Qt::TabFocusReason);
            EXPECT_EQ(pNote->text(), QLatin1String(c.pNote));
            Click(w, QStringLiteral("cmdDone"));
        });
        Click(m_pForm, QLatin1String(c.pBtn));
        EXPECT_TRUE(script.Done());
    }
}
