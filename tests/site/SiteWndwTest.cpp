// The site window, its port dialog and the change-flag viewer against the simulated module: Poll,
// Read, Write and Ack Chg through the connection manager, the change summary, the visibility
// rules, typed entries, and a port's settings as the module receives them.
#include "project/PjctOper.h"
#include "tests/site/SiteLinkEnv.h"
#include "tests/support/WdgtUtil.h"

#include <QTest>

#include "forms/FormUtil.h"
#include "site/SiteEdit.h"
#include "site/frmMchg.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCursor>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>

namespace {

// The modal window the script acts on takes the keyboard, as the user's would.
void Actv(QWidget *w)
{
    QApplication::setActiveWindow(w);
    QCoreApplication::processEvents();
}

// Registers 150.. of the module hold the project name, two characters a register.
void SimText(ModSim &sim, int nReg, const QString &s, int nLen)
{
    // The text is cut or filled with NULs to an even length, so the loop can take whole pairs,
    // high byte first. With nLen 20, ten registers are set and "AB" gives 0x4142; with nLen 5 the
    // text is filled to 6 and three registers are set.
    const QByteArray b = s.toLatin1().leftJustified(nLen + (nLen & 1), '\0', true);
    for (int i = 0; i < (nLen + 1) / 2; ++i)
        sim.HoldSet(nReg + i, uint16_t(uint8_t(b[2 * i]) << 8 | uint8_t(b[2 * i + 1])));
}

// Fixture for the site window tests. Those that need the simulated module call Start first, and
// OnLine after it when they need the poll level; those about layout or names make a project
// without a link. The window under test is kept in m_pForm, which the helpers read.
class SiteWndw : public SiteRig {
protected:

    // A module of type t and a new project of that type, linked at level 1, with the site window.
    void Start(int16_t t)
    {
        ASSERT_TRUE(m_rig.Start(t));
        PjctNew(t);
        CommReset();
        m_rig.Link();
        // The module gets the project's own name, in registers 150 to 159, so that the two agree
        // when the link goes on line.
        SimText(m_rig.sim, 150, SiteCnfg.PjctName, 20);
        PjctChngFlag = false;
        m_pForm = FormOpen(QStringLiteral("frmCnfgSite"));
        ASSERT_NE(m_pForm, nullptr);
    }
    // Going on line through Poll.
    void OnLine()
    {
        Click(m_pForm, QStringLiteral("cmdPoll"));
        ASSERT_EQ(PortLocl.CnctLvl, CnctLvlPoll);
        // Going on line has its own traffic; dropping it here lets a test count just what its own
        // actions send.
        m_rig.sim.LogClr();
    }
    // Counts the logged transactions with this Modbus function and start address: 3 reads holding
    // registers, 16 writes several. Each comparison adds 0 or 1.
    int Count(int nFctn, int nStrt) const
    {
        int n = 0;
        for (const ModSimTran &t : m_rig.sim.Log())
            n += t.nFctn == nFctn && t.nStrt == nStrt;
        return n;
    }
    QString Text(const char *pName) const { return Ctl<QLineEdit>(m_pForm, QLatin1String(pName))->text(); }
};

TEST_F(SiteWndw, PollFromLevelZeroLeavesTheReadToGoingOnLine)
{
    Start(SiteMdlT("QNTM", 0x0207, 16, 4));
    // Start leaves the link at level 1. Dropping it to 0 makes Poll bring up the local port dialog
    // first, which the script accepts.
    CommCnctRlse(0);
    ModalScript script;
    // Queued before the click, because the click returns only after the dialog has closed.
    script.Add(QStringLiteral("frmPortLocl"), [](QWidget *w) { Click(w, QStringLiteral("cmdDone")); });
    Click(m_pForm, QStringLiteral("cmdPoll"));
    EXPECT_TRUE(script.Done());
    EXPECT_EQ(PortLocl.CnctLvl, CnctLvlPoll);
    // The site block was read once, by going on line.
    EXPECT_EQ(Count(3, 100), 1);
    EXPECT_EQ(Text("txtSrnr"), QStringLiteral("123456"));
    EXPECT_EQ(Text("txtFvrs"), QStringLiteral("2.07.000"));
}

TEST_F(SiteWndw, ChangeSummaryAndAckChg)
{
    Start(SiteMdlT("1769", 0x0207, 4, 4));
    OnLine();
    ModSim &sim = m_rig.sim;
    auto *pAckC = Ctl<QPushButton>(m_pForm, QStringLiteral("cmdAckC"));
    struct Case {
        const char *pName;
        std::function<void()> fnSet;
        bool bSumm;
    };
    // Each case raises one flag. Register 236 + 16 * 3 + 1 is 285, inside the flag block 218 to
    // 299, while the site status is register 6, where bit 5 is 0x0020. The prover flag by itself
    // must not show up in the summary.
    const Case aCase[] = {
        {"prover flag alone", [&] { sim.HoldSet(218, 0x0004); }, false},
        {"site status bit 5 alone", [&] { sim.HoldSet(6, 0x0020); }, true},
        {"stream 4 of meter 2", [&] { sim.HoldSet(236 + 16 * 3 + 1, 0x0001); }, true},
    };
    for (const Case &k : aCase) {
        SCOPED_TRACE(k.pName);
        // The whole flag block and the status word are cleared before each case; otherwise bit 5
        // from the second case would still be set in the third and hide a flag that was not
        // noticed.
        for (int r = 218; r <= 299; ++r)
            sim.HoldSet(r, 0);
        sim.HoldSet(6, 0);
        k.fnSet();
        Click(m_pForm, QStringLiteral("cmdPoll"));
        EXPECT_EQ(Text("txtMchg"), k.bSumm ? QStringLiteral("*Click Me*") : QStringLiteral("<none>"));
        EXPECT_EQ(pAckC->isEnabled(), k.bSumm);
    }
    // Stream 4 of meter 2 again, then acknowledged: the module clears the flags and bit 5.
    sim.HoldSet(236 + 16 * 3 + 1, 0x0001);
    // The window learns of the new flag only by polling, and the button must be enabled before it
    // can be clicked.
    Click(m_pForm, QStringLiteral("cmdPoll"));
    ASSERT_TRUE(pAckC->isEnabled());
    // The answer has to be waiting before the click, as the question is asked during it.
    m_box.Answer(vbOK);
    // With the log empty, the first transaction found below is the acknowledgement itself.
    sim.LogClr();
    Click(pAckC);
    EXPECT_EQ(Count(16, 218), 1);
    // One write covers all of the flags: 218 to 299 is 82 registers.
    EXPECT_EQ(sim.Log().first().nQnty, 82);
    EXPECT_EQ(Text("txtMchg"), QStringLiteral("<none>"));
    EXPECT_FALSE(pAckC->isEnabled());
    EXPECT_EQ(sim.Hold(6) & 0x20, 0);
}

TEST_F(SiteWndw, PanelsAndButtonsFollowTheProjectFirmwareAndPlatform)
{
    // The expected visibility for each project: the event log panels appear at firmware 0x0206 and
    // 0x0207 but not at 0x0205, and of these cases the prover button shows just for the 1756 at
    // 0x0207 and the PLC button just for QNTM.
    struct Case {
        const char *pPtfm;
        int32_t nFirm;
        bool bEvlg, bPrvr, bPlcG;
    };
    for (const Case k : {Case{"1756", 0x0205, false, false, false}, {"1756", 0x0207, true, true, false},
                         {"QNTM", 0x0206, true, false, true}}) {
        SCOPED_TRACE(std::string(k.pPtfm) + " " + std::to_string(k.nFirm));
        PjctNew(SiteMdlT(k.pPtfm, k.nFirm, 16, 4));
        CommReset();
        m_pForm = FormOpen(QStringLiteral("frmCnfgSite"));
        ASSERT_NE(m_pForm, nullptr);
        // isVisibleTo tells whether the control would show if the form did, so the answer does not
        // depend on the form being on screen.
        for (const char *p : {"pnlEdTo", "pnlEdLc", "pnlEdPt"})
            EXPECT_EQ(Ctl(m_pForm, QLatin1String(p))->isVisibleTo(m_pForm), k.bEvlg) << p;
        EXPECT_EQ(Ctl(m_pForm, QStringLiteral("cmdPrvr"))->isVisibleTo(m_pForm), k.bPrvr);
        EXPECT_EQ(Ctl(m_pForm, QStringLiteral("cmdPlcG"))->isVisibleTo(m_pForm), k.bPlcG);
        Close();
        // Closing the window must give back the menu lock; a count left over here would also carry
        // into the next case.
        EXPECT_EQ(MenuLockCntr[MenuLockNewPItem], 0);
    }
}

// The event log's two rows, in frames of their own so that the firmware shows them, line their
// boxes up with the other fields': the same left edge, the same width.
TEST_F(SiteWndw, TheFieldBoxesStandInOneColumn)
{
    PjctNew(SiteMdlT("1756", 0x0207, 16, 4));
    CommReset();
    m_pForm = FormOpen(QStringLiteral("frmCnfgSite"));
    ASSERT_NE(m_pForm, nullptr);
    // Positions are final only once the window is shown and its layout events have run, so the
    // edges are measured after both.
    m_pForm->window()->show();
    QApplication::processEvents();
    const auto Edge = [this](const QString &sName) {
        const QWidget *p = Ctl(m_pForm, sName);
        // The boxes have different parents, and x() would be relative to each one's own frame.
        // Mapping to the form gives all of them one origin.
        return std::pair{p->mapTo(m_pForm, QPoint(0, 0)).x(), p->width()};
    };
    // The site name's box is the measure the rest are held to, for both left edge and width.
    const auto want = Edge(SiteFldCtrl(SiteFldSnam));
    for (int f = 0; f < SiteFldCount; ++f)
        EXPECT_EQ(Edge(SiteFldCtrl(SiteFld(f))), want) << SiteFldCtrl(SiteFld(f)).toStdString();
    Close();
}

TEST_F(SiteWndw, ReadTakesTheModulesSiteAndMarksTheProjectChanged)
{
    Start(SiteMdlT("1756", 0x0207, 16, 4));
    OnLine();
    // 64 characters fill 32 registers, 160 to 191, with NULs after the name. The name differs from
    // the project's, so the read has a change to find.
    SimText(m_rig.sim, 160, QStringLiteral("South Terminal"), 64);
    Click(m_pForm, QStringLiteral("cmdRead"));
    EXPECT_EQ(SiteCnfg.SiteName, QStringLiteral("South Terminal"));
    EXPECT_EQ(Text("txtSnam"), QStringLiteral("South Terminal"));
    EXPECT_TRUE(PjctChngFlag);
    // The same site again changes nothing.
    PjctChngFlag = false;
    // The flag was lowered just before, so it stays down only if the read compares what it
    // received with the project and does not raise the flag for every read.
    Click(m_pForm, QStringLiteral("cmdRead"));
    EXPECT_FALSE(PjctChngFlag);
}

TEST_F(SiteWndw, WriteAskedNoSendsNothingAndANewSlaveIsPolledAtIt)
{
    Start(SiteMdlT("1756", 0x0207, 16, 4));
    OnLine();
    ModSim &sim = m_rig.sim;
    // Changing the primary slave address in the project makes the write ask a second question,
    // about the address, after its first one.
    Entr(m_pForm, QStringLiteral("txtSlvP"), QStringLiteral("17"));
    EXPECT_EQ(SiteCnfg.SlavPrim, 17);
    // The first pass says no to the first question. The second says yes to it and no to the next.
    // The number of boxes shown thus equals nNo, and either refusal must leave the module without
    // traffic and the link at its level.
    for (int nNo : {1, 2}) {
        SCOPED_TRACE(nNo);
        m_box.calls.clear();
        if (nNo == 2)
            m_box.Answer(vbYes);
        m_box.Answer(vbNo);
        const int16_t nLvl = PortLocl.CnctLvl;
        Click(m_pForm, QStringLiteral("cmdWrit"));
        EXPECT_EQ(m_box.calls.size(), nNo);
        EXPECT_TRUE(sim.Log().isEmpty());
        EXPECT_EQ(PortLocl.CnctLvl, nLvl);
    }
    EXPECT_EQ(m_box.Prompts().last(),
              QStringLiteral("Slave address and/or port parameters are changing.\r\n\r\nContinue ?"));
    // No answer is queued this time, and the recorder's own reply lets the write go through.
    Click(m_pForm, QStringLiteral("cmdWrit"));
    // The write moves the module to address 17. The link has to follow, or the module would no
    // longer answer it: the last transaction is a read sent to node 17.
    EXPECT_EQ(sim.Slav(), 17);
    EXPECT_EQ(PortLocl.SlavAddr, 17);
    const QList<ModSimTran> a = sim.Log();
    ASSERT_FALSE(a.isEmpty());
    EXPECT_EQ(a.last().nNode, 17);
    EXPECT_EQ(a.last().nFctn, 3);
}

TEST_F(SiteWndw, TypedEntriesShowTheStoredValue)
{
    Start(SiteMdlT("1756", 0x0207, 16, 4));
    // Spaces around the name are dropped, and the box then shows the text as stored, not as typed.
    Entr(m_pForm, QStringLiteral("txtSnam"), QStringLiteral("  North Yard  "));
    EXPECT_EQ(Text("txtSnam"), QStringLiteral("North Yard"));
    EXPECT_TRUE(PjctChngFlag);
    // A fraction is not kept: 58.5 is stored and shown as 58.
    Entr(m_pForm, QStringLiteral("txtEohm"), QStringLiteral("58.5"));
    EXPECT_EQ(Text("txtEohm"), QStringLiteral("58"));
    m_box.calls.clear();
    auto *pEohm = Ctl<QLineEdit>(m_pForm, QStringLiteral("txtEohm"));
    // 59.5 is over the limit of 59 whether taken as typed or rounded to 60. The refused text stays
    // in the box for correction while the project keeps 58, and Escape brings the stored value
    // back.
    Entr(pEohm, QStringLiteral("59.5"));
    EXPECT_EQ(m_box.Prompts(), QStringList{QStringLiteral("Value must lie between 0 and 59.")});
    EXPECT_EQ(pEohm->text(), QStringLiteral("59.5"));
    EXPECT_EQ(SiteCnfg.EohMint, 58);
    QTest::keyClick(pEohm, Qt::Key_Escape);
    EXPECT_EQ(pEohm->text(), QStringLiteral("58"));
    // Window 0 clears the regions on screen too.
    SiteCnfg.PthrWndw = 10;
    // Both values start above zero, so the 0 shown afterwards can only come from entering the
    // window.
    SiteCnfg.PthrWordSize = 5;
    Entr(m_pForm, QStringLiteral("txtPtPW"), QStringLiteral("0"));
    EXPECT_EQ(Text("txtPtWS"), QStringLiteral("0"));
}

TEST_F(SiteWndw, PortThreeAsTheModuleReceivesItAndPortOneHidesNothing)
{
    Start(SiteMdlT("1756", 0x0207, 16, 4));
    OnLine();
    ModalScript script;
    script.Add(QStringLiteral("frmPortRmot"), [](QWidget *w) {
        Actv(w);
        EXPECT_EQ(w->windowTitle(), QStringLiteral("QMX Port 3 Configuration"));
        auto *pBaud = Ctl<QComboBox>(w, QStringLiteral("cboBaud"));
        // setCurrentIndex does not emit activated, which Qt keeps for a choice by the user. The
        // test emits it itself so that the dialog takes the choice.
        pBaud->setCurrentIndex(4);
        emit pBaud->activated(4);
        Click(w, "optPrty(1)");
        Click(w, "optDbts(0)");
        Click(w, "optSbts(1)");
        Click(w, "optMode(1)");
        Click(w, "ckbMstr");
        // Tab moves the focus on, which makes the dialog take the entry, as when a user goes from
        // box to box.
        EntrTab(Ctl(w, QStringLiteral("txtTmoR")), QStringLiteral("25"));
        EntrTab(Ctl(w, QStringLiteral("txtTmoC")), QStringLiteral("20"));
        EntrTab(Ctl(w, QStringLiteral("txtDly1")), QStringLiteral("6"));
        EntrTab(Ctl(w, QStringLiteral("txtDly0")), QStringLiteral("7"));
        Click(w, "ckbNsvP");
        Click(w, "ckbSwpW");
        EXPECT_FALSE(Ctl(w, QStringLiteral("ckbSwpB"))->isEnabled());
        auto *pAuth = Ctl<QComboBox>(w, QStringLiteral("cboPwAu"));
        pAuth->setCurrentIndex(1);
        emit pAuth->activated(1);
        Click(w, QStringLiteral("cmdDone"));
    });
    // Button indexes count from 0, so cmdRmot(2) opens port 3, as the window title confirms.
    Click(m_pForm, QStringLiteral("cmdRmot(2)"));
    EXPECT_TRUE(script.Done());
    EXPECT_TRUE(PjctChngFlag);
    Click(m_pForm, QStringLiteral("cmdWrit"));
    ModSim &sim = m_rig.sim;
    EXPECT_EQ(sim.Hold(110), 0x0BCD);
    // The two timeouts share one register, a byte each: 25 is 0x19 and 20 is 0x14, giving 0x1914.
    // The delays sit in the low bytes of the next two registers, 6 in 0x0106 and 7 in 0x0007.
    EXPECT_EQ(sim.Hold(111), 0x1914);
    EXPECT_EQ(sim.Hold(112), 0x0106);
    EXPECT_EQ(sim.Hold(113), 0x0007);

    // Port 1 cannot hide the primary slave: the word is cleared quietly.
    SiteCnfg.Port[0].HideSlav = 1;
    // Lowered after the project was marked by port 3, so that clearing the word for port 1 can be
    // seen to leave it down.
    PjctChngFlag = false;
    script.Add(QStringLiteral("frmPortRmot"), [](QWidget *w) {
        EXPECT_FALSE(Ctl(w, QStringLiteral("ckbNsvP"))->isEnabled());
        EXPECT_FALSE(Ctl(w, QStringLiteral("ckbMstr"))->isEnabled());
        EXPECT_EQ(Ctl<QLineEdit>(w, QStringLiteral("txtTmoR"))->text(), QStringLiteral("0"));
        Click(w, QStringLiteral("cmdDone"));
    });
    // The dialog is opened and closed without an edit; that alone resets the HideSlav value set
    // above.
    Click(m_pForm, QStringLiteral("cmdRmot(0)"));
    EXPECT_TRUE(script.Done());
    EXPECT_EQ(SiteCnfg.Port[0].HideSlav, 0);
    EXPECT_FALSE(PjctChngFlag);
}

TEST_F(SiteWndw, PortDelayRefusedStaysAndCopyFromLocalTakesTheLink)
{
    Start(SiteMdlT("1756", 0x0207, 16, 4));
    ModalScript script;
    script.Add(QStringLiteral("frmPortRmot"), [this](QWidget *w) {
        Actv(w);
        auto *pDly = Ctl<QLineEdit>(w, QStringLiteral("txtDly1"));
        // 256 is one past the largest delay. The refusal has to keep the focus in the box although
        // Tab asked to leave it.
        EntrTab(pDly, QStringLiteral("256"));
        // value(0) gives an empty string when no message was shown, so a missing prompt fails the
        // comparison and does not stop the program on a bad index.
        EXPECT_EQ(m_box.Prompts().value(0), QStringLiteral("Value must lie between 0 and 255"));
        EXPECT_TRUE(pDly->hasFocus());
        // Escape withdraws the refused text; the box would otherwise still hold an invalid entry
        // when the next button is clicked.
        QTest::keyClick(pDly, Qt::Key_Escape);
        // The link is changed while the dialog is already open, so the copy must read it at the
        // moment of the click.
        PortLocl.Prty = 2;
        PortLocl.SlavAddr = SiteCnfg.SlavPrim;
        Click(w, QStringLiteral("cmdLocl"));
        EXPECT_TRUE(Ctl<QRadioButton>(w, QStringLiteral("optPrty(2)"))->isChecked());
        Click(w, QStringLiteral("cmdDone"));
    });
    Click(m_pForm, QStringLiteral("cmdRmot(1)"));
    EXPECT_TRUE(script.Done());
    EXPECT_EQ(SiteCnfg.Port[1].Prty, 2);
    EXPECT_EQ(SiteCnfg.Port[1].Baud, PortLocl.Baud);
    EXPECT_TRUE(PjctChngFlag);
}

TEST_F(SiteWndw, ChangedViewerNamesTheBits)
{
    Start(SiteMdlT("1756", 0x0206, 16, 4));
    OnLine();
    ModSim &sim = m_rig.sim;
    // 0x0101 sets bits 0 and 8. The viewer's column is the bit number plus one, which puts the
    // marks in columns 1 and 9 of the Site row.
    sim.HoldSet(219, 0x0101);
    // The viewer shows flags the program has already received, so they are polled before it opens.
    Click(m_pForm, QStringLiteral("cmdPoll"));
    ModalScript script;
    script.Add(QStringLiteral("frmMchg"), [this](QWidget *w) {
        Actv(w);
        EXPECT_EQ(w->windowTitle(), QStringLiteral("Measurement Configuration Changed (site & meter base)"));
        auto *g = Ctl<QTableWidget>(w, QStringLiteral("grdBase"));
        EXPECT_EQ(g->item(1, 0)->text(), QStringLiteral("Site"));
        EXPECT_EQ(g->item(1, 1)->text(), QStringLiteral("X"));
        EXPECT_EQ(g->item(1, 9)->text(), QStringLiteral("X"));
        auto *pNote = Ctl<QLabel>(w, QStringLiteral("lblNote"));
        // The note describes the current cell, which on opening is the one for bit 0 of the Site
        // row. Moving the cell changes the note, whether or not the cell carries a mark.
        EXPECT_EQ(pNote->text(), QStringLiteral("Site options"));
        g->setCurrentCell(1, 9);
        EXPECT_EQ(pNote->text(), QStringLiteral("Arbitrary event-logged value"));
        // Column 12 is bit 11 and column 16 is bit 15. A bit without a meaning is still named, as
        // reserved, while the top row gives no note at all.
        g->setCurrentCell(2, 12);
        EXPECT_EQ(pNote->text(), QStringLiteral("Densitometer"));
        g->setCurrentCell(2, 16);
        EXPECT_EQ(pNote->text(), QStringLiteral("[reserved]"));
        g->setCurrentCell(0, 3);
        EXPECT_TRUE(pNote->text().isEmpty());
        Click(w, QStringLiteral("optStrm"));
        auto *pStrm = Ctl<QLineEdit>(w, QStringLiteral("txtStrm"));
        // The module type has 4 streams, so 5 is refused and 4, the last valid one, changes the
        // title.
        EntrTab(pStrm, QStringLiteral("5"));
        EXPECT_EQ(m_box.Prompts().value(0), QStringLiteral("Value must lie between 1 and 4."));
        EntrTab(pStrm, QStringLiteral("4"));
        EXPECT_EQ(w->windowTitle(), QStringLiteral("Measurement Configuration Changed (stream 4)"));
        Click(w, QStringLiteral("cmdClos"));
    });
    // The change summary is a text box that also acts as a button: clicking it opens the viewer.
    QTest::mouseClick(Ctl(m_pForm, QStringLiteral("txtMchg")), Qt::LeftButton);
    EXPECT_TRUE(script.Done());
    // No unexpected window had to be closed by the script's time limit.
    EXPECT_EQ(script.nStray, 0);
}

// While the port dialog, the change viewer or the password dialog is up, the site window (its
// buttons too) shows the busy pointer, and the dialog the plain one the user edits under; closing it
// brings the plain pointer back.
TEST_F(SiteWndw, DialogsAreUpUnderTheWindowsBusyPointer)
{
    Start(SiteMdlT("1756", 0x0207, 16, 4));
    const struct {
        const char *pOpen, *pForm, *pClos;
    } aCase[] = {{"cmdRmot(1)", "frmPortRmot", "cmdDone"},
                 {"txtMchg", "frmMchg", "cmdClos"},
                 {"cmdPswd", "frmPswd", "cmdCncl"}};
    QWidget *pDone = Ctl(m_pForm, QStringLiteral("cmdDone"));
    for (const auto &k : aCase) {
        SCOPED_TRACE(k.pForm);
        // Both start as the plain arrow, so a step that never runs fails the busy pointer checks
        // below.
        Qt::CursorShape eForm = Qt::ArrowCursor, eBtn = Qt::ArrowCursor;
        bool bPlainOver = false;
        ModalScript script;
        script.Add(QLatin1String(k.pForm), [&](QWidget *w) {
            eForm = m_pForm->cursor().shape();
            eBtn = pDone->cursor().shape();
            // An override cursor would cover the whole application, the dialog included. The busy
            // pointer must therefore be set on the site window itself.
            bPlainOver = QGuiApplication::overrideCursor() == nullptr && w->cursor().shape() == Qt::ArrowCursor;
            Click(w, QLatin1String(k.pClos));
        });
        // The click returns after the dialog closes. The shapes were captured while it was open,
        // and the pointer is read again afterwards.
        QTest::mouseClick(Ctl(m_pForm, QLatin1String(k.pOpen)), Qt::LeftButton);
        EXPECT_TRUE(script.Done());
        EXPECT_EQ(eForm, Qt::WaitCursor);
        EXPECT_EQ(eBtn, Qt::WaitCursor);
        EXPECT_TRUE(bPlainOver);
        EXPECT_EQ(m_pForm->cursor().shape(), Qt::ArrowCursor);
        EXPECT_EQ(pDone->cursor().shape(), Qt::ArrowCursor);
    }
}

// Password asks only for the write level of the link: its dialog runs transactions of its own, so a
// transaction in flight does not turn it away.
TEST_F(SiteWndw, PasswordOpensWhileATransactionIsInFlight)
{
    Start(SiteMdlT("1756", 0x0207, 16, 4));
    ModalScript first;
    first.Add(QStringLiteral("frmPswd"), [](QWidget *w) { Click(w, QStringLiteral("cmdCncl")); });
    // Opening the password dialog once raises the link to the write level, and cancelling keeps it
    // there. The second opening then needs no traffic to raise the level while the line is
    // occupied.
    Click(m_pForm, QStringLiteral("cmdPswd"));
    ASSERT_TRUE(first.Done());
    ASSERT_EQ(PortLocl.CnctLvl, CnctLvlWrit);

    ModSim &sim = m_rig.sim;
    // The gate holds back the reply to function 3, so the transaction started next stays in flight
    // until GateOpen.
    sim.FaltSet(3, 0, ModSimFalt::Gate());
    MbusTranSet(m_rig.Ocx(), 3, 0, 2);
    MbusRfsh(nullptr, QString());
    ASSERT_TRUE(m_rig.Ocx()->Busy());
    ModalScript script;
    script.Add(QStringLiteral("frmPswd"), [](QWidget *w) { Click(w, QStringLiteral("cmdCncl")); });
    Click(m_pForm, QStringLiteral("cmdPswd"));
    EXPECT_TRUE(script.Done());
    // Being turned away would leave this text on the status line.
    EXPECT_NE(Ctl<QLabel>(m_pForm, QStringLiteral("lblMbusStat"))->text(),
              QStringLiteral("Please wait for I/O to complete."));
    // The held reply is released and waited for, so that no transaction is still running when the
    // fixture is torn down.
    sim.GateOpen();
    MbusWait(m_rig.Ocx());
}

TEST_F(SiteWndw, PlcAddressNamesOnlyOnAPlatformWithImages)
{
    PjctNew(SiteMdlT("QNTM", 0x0207, 16, 4));
    // The names follow the current project's module type, so the project is made first. Entry
    // [2][15] is the viewer's row 2, column 16: a PLC address name on QNTM, reserved on the 1756.
    EXPECT_EQ(CnfgChngBits(true)[2][15], QStringLiteral("PLC addresses, meter"));
    EXPECT_EQ(CnfgChngBits(true)[0][15], QStringLiteral("PLC addresses, prover"));
    EXPECT_TRUE(CnfgChngBits(false)[0][0].isEmpty());
    PjctNew(SiteMdlT("1756", 0x0207, 16, 4));
    EXPECT_EQ(CnfgChngBits(true)[2][15], QStringLiteral("[reserved]"));
}

} // namespace
