// Going on line against the simulated module over a pseudo-terminal, through the real windows.
#include "link/frmPortLocl.h"
#include "link/frmPswd.h"
#include "link/MdulVrfy.h"
#include "model/ApplNtfy.h"
#include "project/PjctOper.h"
#include "tests/link/CnctTestEnv.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace {

// The same tests in the RTU framing only, where the framing does not matter.
class CnctRtu : public CnctLink {};

// Stand-ins for the site, meter and prover reads: each records the progress window's state.
void PollStandIn(QStringList &aStep, const QString &sMdulPjct)
{
    // The window is looked up afresh at each call, so a poll that runs without a progress window
    // is recorded as text and shows up in the comparison instead of crashing on a null pointer.
    const auto Trak = [] {
        frmTrak *p = TrakForm();
        return p ? p->windowTitle() + QStringLiteral(" / ") + TrakStep() : QStringLiteral("no progress window");
    };
    // The step list is held by reference and must outlive every poll that can still run. The
    // project name is copied, because a caller may pass a temporary that is gone by the time the
    // poll is called.
    LinkSesn.Poll.SiteRead = [&aStep, sMdulPjct, Trak](QWidget *, MbusCtrl *) -> int16_t {
        aStep << Trak();
        // This stands for the name read from the module. Going to the write level compares it with
        // SiteCnfg.PjctName and asks the user if the two differ.
        SiteImage.PjctName = sMdulPjct;
        return 0;
    };
    LinkSesn.Poll.MetrPoll = [&aStep, Trak](int16_t, QWidget *, MbusCtrl *) {
        aStep << Trak();
        return true;
    };
    LinkSesn.Poll.PrvrPoll = [&aStep, Trak](QWidget *, MbusCtrl *) {
        aStep << Trak();
        return true;
    };
}

// Types a password into the password window and presses OK.
ModalScript::Step PswdEnter(const QString &sPswd, QString *pCptn = nullptr)
{
    // The returned step runs later, while the call under test is waiting in the modal password
    // window. The password is therefore copied, while the string behind pCptn must still exist
    // when the window opens.
    return [sPswd, pCptn](QWidget *w) {
        auto *pTxt = w->findChild<QLineEdit *>(QStringLiteral("txtPswd"));
        ASSERT_NE(pTxt, nullptr);
        EXPECT_EQ(pTxt->echoMode(), QLineEdit::Password);
        if (pCptn)
            *pCptn = w->windowTitle();
        QTest::keyClicks(pTxt, sPswd);
        QTest::mouseClick(w->findChild<QPushButton *>(QStringLiteral("cmdDone")), Qt::LeftButton);
    };
}

// Counts identification reads in the simulator's log. Only a function 3 read from address 0 over
// the full IdntRegCnt registers matches, so a single-register read at address 0 is not counted.
int IdntReads(const ModSim &sim)
{
    int n = 0;
    for (const ModSimTran &t : sim.Log())
        n += t.nFctn == 3 && t.nStrt == 0 && t.nQnty == IdntRegCnt;
    return n;
}

} // namespace

// Every CnctLink test runs once per framing. CnctRtu is a class of its own because a suite's
// parameters apply to all of its tests, and those tests are to run in RTU only.
INSTANTIATE_TEST_SUITE_P(Framing, CnctLink, ::testing::Values(ModSim::Rtu, ModSim::Ascii), ModeName);
INSTANTIATE_TEST_SUITE_P(Framing, CnctRtu, ::testing::Values(ModSim::Rtu), ModeName);

TEST_P(CnctLink, StepByStepFromPortSettingsToPolling)
{
    SimIdntRec r;  // 16 meters, 4 streams, 2.07, no passwords
    auto idnt = SimIdnt::Install(m_sim, r);
    // A slow answer: the user interface keeps running meanwhile. The module holds it until a
    // timer of the user interface has ticked five times.
    m_sim.FaltSet(3, 0, ModSimFalt::Gate());
    // A second window that asks while the identification is under way is turned away.
    int nTick = 0;
    ClntForm w2;
    // -1 means the second window has not asked yet. The answer overwrites it with 0 or 1, which
    // also keeps the timer from asking a second time.
    int nNest = -1;
    int nOpen = 0;
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, [&] {
        ++nTick;
        // The request has to fall inside the identification: the level is still that of the port
        // and a transaction is under way. Asked earlier or later, it would not meet the busy link
        // that this test is about.
        if (nNest < 0 && PortLocl.CnctLvl == CnctLvlPort && Ocx()->Busy())
            nNest = CommCnctNeed(&w2, CnctLvlPoll, 0);
        const int nHeld = m_sim.GateHeld();
        // The gate opens only for a request held since the last opening, after five ticks and once
        // the second window has had its answer. Remembering the held count in nOpen keeps later
        // ticks from opening the gate again for the same request.
        if (nHeld > nOpen && nTick >= 5 && nNest >= 0) {
            nOpen = nHeld;
            m_sim.GateOpen();
        }
    });
    // The ticks need a running event loop. If the wait for the module blocked it, the gate would
    // never open and the identification could not succeed.
    tick.start(10);

    QStringList aStep;
    PollStandIn(aStep, SiteCnfg.PjctName);
    ModalScript script;
    script.Add(QStringLiteral("frmPortLocl"), [this](QWidget *w) {
        auto *pPort = w->findChild<QComboBox *>(QStringLiteral("cboPort"));
        ASSERT_NE(pPort, nullptr);
        pPort->setCurrentIndex(2);
        // Setting the index from code does not emit activated, which Qt reserves for a choice by
        // the user, so the signal is sent by hand to make the window take the port.
        emit pPort->activated(2);
        // The button ids match the control's data mode, 0 for RTU and 1 for ASCII, which is
        // checked again after the connection.
        const int nMode = GetParam() == ModSim::Ascii ? 1 : 0;
        w->findChild<QButtonGroup *>(QStringLiteral("optMode"))->button(nMode)->click();
        EXPECT_EQ(w->findChild<QLineEdit *>(QStringLiteral("txtSlav"))->text(), QString::number(m_sim.Slav()));
        QTest::mouseClick(w->findChild<QPushButton *>(QStringLiteral("cmdDone")), Qt::LeftButton);
    });
    ClntForm w;
    w.lblMbusStat->setText(QStringLiteral("idle"));
    // The adoption of the module's type further down happens only for a project without a type of
    // its own, so index 0 is a precondition here.
    ASSERT_EQ(SiteCnfg.MdlTIndx, 0);

    EXPECT_TRUE(CommCnctNeed(&w, CnctLvlPoll, 0));
    EXPECT_EQ(PortLocl.CnctLvl, CnctLvlPoll);
    EXPECT_TRUE(script.Done());
    EXPECT_EQ(script.nStray, 0) << script.aSeen.join(u',').toStdString();
    EXPECT_EQ(Ocx()->Adapter(), 3);
    EXPECT_EQ(Ocx()->DataMode(), GetParam() == ModSim::Ascii ? 1 : 0);
    // The project of no particular module became a new project of the module's type, unasked.
    const int16_t t = MdlTFind(1756, 164, 0x207);
    EXPECT_EQ(SiteCnfg.MdlTIndx, t);
    EXPECT_EQ(MdlTCurr.MdlTIndx, t);
    EXPECT_EQ(PjctDspl, QStringLiteral("(new file)"));
    EXPECT_TRUE(PjctPath.isEmpty());
    EXPECT_FALSE(PjctChngFlag);
    EXPECT_TRUE(MainWndwLoaded()->windowTitle().contains(MdlTCurr.Desc));
    EXPECT_TRUE(m_box.calls.isEmpty());
    // Identified, then polled under the progress window.
    EXPECT_EQ(MdulIdnt.IdntFlag, -1);
    EXPECT_EQ(MdulIdnt.AcssBits, AcssRead | AcssWrit);
    EXPECT_EQ(MdulIdnt.SrlNmbr, 123456);
    // One entry for the site, 16 for the meters and one for the prover make 18. The site is at
    // index 0, so meter 16 is at index 16 and the prover at 17.
    ASSERT_EQ(aStep.size(), 1 + 16 + 1);
    EXPECT_EQ(aStep.front(), QStringLiteral("Going On-Line / Polling site configuration ..."));
    EXPECT_EQ(aStep[16], QStringLiteral("Going On-Line / Polling meter 16 configuration ..."));
    EXPECT_EQ(aStep.back(), QStringLiteral("Going On-Line / Polling prover configuration ..."));
    EXPECT_EQ(TrakForm(), nullptr);
    EXPECT_TRUE(MainWndwLoaded()->isEnabled());
    // The calling window's status line stayed still; the busy level is back.
    EXPECT_EQ(w.Stat(), QStringLiteral("idle"));
    // The manager's own transactions run quietly, so the calling window is not told of them even
    // though it is the one passed in.
    EXPECT_EQ(w.nExec, 0);
    EXPECT_EQ(BusyCnt, 0);
    EXPECT_GE(nTick, 5);
    // 0 is a refusal. A value still at -1 would mean that the second window never got to ask.
    EXPECT_EQ(nNest, 0);
    EXPECT_EQ(w2.Stat(), QStringLiteral("Please wait for I/O to complete."));
    // A single read also shows that the refused request did not start an identification of its
    // own.
    EXPECT_EQ(IdntReads(m_sim), 1);
}

TEST_P(CnctRtu, IdentificationRefusesOtherTypesAndNewerFirmware)
{
    const int16_t t207 = MdlTFind(1756, 164, 0x207);
    struct Case {
        const char *sName;
        int16_t nPjct;
        uint16_t nCod1, nFirm;
        const char *sMsg;
    };
    // Project type 0 accepts any known module, so the last two cases fail on the firmware and on
    // the product code alone. The first has a known module but a project made for 2.07, and its
    // message names the type wanted, not the one found.
    const Case aCase[] = {
        {"another firmware row", t207, 1756, 0x205, "This is not an KDR56-QMX v 2.07 module !"},
        {"firmware 2.08", 0, 1756, 0x208,
         "This KDR56-QMX module is version 2.08,\r\nwhich requires a later version of QMX Manager."},
        {"unknown module", 0, 4242, 0x207, "This is not an QMX v 2.07 module !"},
    };
    for (const Case &c : aCase) {
        SCOPED_TRACE(c.sName);
        PjctNew(c.nPjct);
        CommReset();
        // A marker: if a refused module replaced the project, this name would be lost.
        SiteCnfg.PjctName = QStringLiteral("Keep");
        PortSet();
        SimIdntRec r;
        r.ProdCod1 = c.nCod1;
        r.FirmCode = c.nFirm;
        auto idnt = SimIdnt::Install(m_sim, r);
        // The list is emptied for each case so that the single message expected below belongs to
        // this case.
        m_box.calls.clear();
        EXPECT_FALSE(CommCnctNeed(nullptr, CnctLvlPoll, 0));
        EXPECT_EQ(PortLocl.CnctLvl, CnctLvlPort);
        ASSERT_EQ(m_box.calls.size(), 1);
        EXPECT_EQ(m_box.calls[0].sPrompt, QString::fromLatin1(c.sMsg));
        EXPECT_EQ(m_box.calls[0].nStyle, vbOKOnly + vbExclamation);
        EXPECT_EQ(SiteCnfg.MdlTIndx, c.nPjct);
        EXPECT_EQ(SiteCnfg.PjctName, QStringLiteral("Keep"));
        EXPECT_EQ(BusyCnt, 0);
        // The quiet state must end on a refusal as well. Left on, it would keep later transactions
        // from showing on their windows.
        EXPECT_FALSE(LinkSesn.Quiet);
    }
}

TEST_P(CnctRtu, PlainPasswordsReadThenWrite)
{
    const int16_t t207 = MdlTFind(1756, 164, 0x207);
    PjctNew(t207);
    CommReset();
    PortSet();
    SimIdntRec r;
    r.PswdRead = 100;
    r.PswdWrit = 200;
    auto idnt = SimIdnt::Install(m_sim, r);

    QString sCptn;
    ModalScript script;
    script.Add(QStringLiteral("frmPswd"), PswdEnter(QStringLiteral("100"), &sCptn));
    // The question is announced as it opens and as it is answered, for the waiting to show.
    QList<bool> aAsks;
    // The connection ends with its context object. ctx is declared after aAsks and so is destroyed
    // first, which means the lambda cannot append to a list that no longer exists.
    QObject ctx;
    QObject::connect(ApplNtfy(), &ApplNtfyObj::LinkAsks, &ctx, [&aAsks](bool bOn) { aAsks.append(bOn); });
    EXPECT_TRUE(CommCnctNeed(nullptr, CnctLvlPoll, 0));
    EXPECT_EQ(sCptn, QStringLiteral("Verify Password for Read"));
    EXPECT_EQ(aAsks, (QList<bool>{true, false}));
    EXPECT_EQ(MdulIdnt.AcssBits, AcssRead);
    // Taken once level 3 is reached, so that any traffic caused by the password checks below would
    // change the count.
    const int nLog = int(m_sim.Log().size());

    // The read-only password does not open writing; the failure keeps level 3.
    script.Add(QStringLiteral("frmPswd"), PswdEnter(QStringLiteral("100"), &sCptn));
    EXPECT_FALSE(CommCnctNeed(nullptr, CnctLvlWrit, 0));
    EXPECT_EQ(sCptn, QStringLiteral("Verify Password for Write"));
    EXPECT_EQ(PortLocl.CnctLvl, CnctLvlPoll);
    EXPECT_EQ(m_box.Prompts(), QStringList{QStringLiteral("Incorrect password")});
    // Cancel is a wrong password too.
    script.Add(QStringLiteral("frmPswd"), [](QWidget *w) {
        QTest::mouseClick(w->findChild<QPushButton *>(QStringLiteral("cmdCncl")), Qt::LeftButton);
    });
    EXPECT_FALSE(CommCnctNeed(nullptr, CnctLvlWrit, 0));
    script.Add(QStringLiteral("frmPswd"), PswdEnter(QStringLiteral("200")));
    EXPECT_TRUE(CommCnctNeed(nullptr, CnctLvlWrit, 0));
    EXPECT_EQ(MdulIdnt.AcssBits, AcssRead | AcssWrit);
    EXPECT_EQ(PortLocl.CnctLvl, CnctLvlWrit);
    EXPECT_EQ(script.nStray, 0);
    // The two messages come from the wrong password and from Cancel. The correct password adds
    // none.
    EXPECT_EQ(m_box.calls.size(), 2);
    // Passwords compared on the PC: nothing more went to the module.
    EXPECT_EQ(m_sim.Log().size(), nLog);
}

TEST_P(CnctRtu, WrongPasswordAtLevelTwoDoesNotIdentifyAgain)
{
    PjctNew(MdlTFind(1756, 164, 0x207));
    CommReset();
    PortSet();
    SimIdntRec r;
    r.PswdRead = 7;
    auto idnt = SimIdnt::Install(m_sim, r);
    ModalScript script;
    script.Add(QStringLiteral("frmPswd"), PswdEnter(QStringLiteral("8")));
    EXPECT_FALSE(CommCnctNeed(nullptr, CnctLvlPoll, 0));
    // The identification itself succeeded, so the wrong password leaves the link at level 2 and
    // the next attempt starts from there, without another read of the block.
    EXPECT_EQ(PortLocl.CnctLvl, CnctLvlIdnt);
    script.Add(QStringLiteral("frmPswd"), PswdEnter(QStringLiteral("7")));
    EXPECT_TRUE(CommCnctNeed(nullptr, CnctLvlPoll, 0));
    EXPECT_EQ(IdntReads(m_sim), 1);
    // A read-only password that guards both opens both.
    EXPECT_EQ(MdulIdnt.AcssBits, AcssRead | AcssWrit);
}

TEST_P(CnctLink, HardPasswordsLoginAndLogout)
{
    PjctNew(MdlTFind(1756, 164, 0x207));
    CommReset();
    PortSet();
    SimIdntRec r;
    r.HardPswd = true;
    r.PswdWrit = 4321;
    r.PswdRead = 1234;
    auto idnt = SimIdnt::Install(m_sim, r);

    ModalScript script;
    script.Add(QStringLiteral("frmPswd"), PswdEnter(QStringLiteral("999")));
    EXPECT_FALSE(CommCnctNeed(nullptr, CnctLvlPoll, 0));
    EXPECT_EQ(PortLocl.CnctLvl, CnctLvlIdnt);
    // The module is asked even for a wrong password: in this scheme it decides, where plain
    // passwords are compared on the PC.
    EXPECT_EQ(idnt->LginCnt(), 1);
    EXPECT_EQ(m_box.Prompts(), QStringList{QStringLiteral("Incorrect password")});

    // The login goes to register 18 and the module's answer is read back.
    script.Add(QStringLiteral("frmPswd"), PswdEnter(QStringLiteral("4321")));
    // Counted before the login so that the read which follows it can be told from the earlier
    // ones.
    const int nIdnt = IdntReads(m_sim);
    EXPECT_TRUE(CommCnctNeed(nullptr, CnctLvlWrit, 0));
    // The simulated login state is 3 after the write password, 1 after the read-only password and
    // 0 after a logout.
    EXPECT_EQ(idnt->Lgin(), 3);
    EXPECT_EQ(MdulIdnt.AcssBits, AcssRead | AcssWrit);
    // After the login the identification block is read once more, and this is how the newly
    // granted access bits arrive.
    EXPECT_EQ(IdntReads(m_sim), nIdnt + 1);
    // The last entry in the log is that renewed identification read, so the login write is the one
    // before it.
    const ModSimTran lgin = m_sim.Log()[m_sim.Log().size() - 2];
    EXPECT_EQ(lgin.nFctn, 16);
    EXPECT_EQ(lgin.nStrt, 18);
    EXPECT_EQ(SiteImage.PswdStat & 0xC0, 0xC0);

    // Disconnect logs out, then lets go of the port.
    m_box.Answer(vbOK);
    CommDscn();
    EXPECT_EQ(idnt->LgotCnt(), 1);
    EXPECT_EQ(idnt->Lgin(), 0);
    EXPECT_EQ(PortLocl.CnctLvl, CnctLvlNone);
    EXPECT_EQ(Ocx()->Adapter(), MbusCtrl::AdptRlse);

    // A link reset (New, Load, Reset, a type change) logs out as well.
    PortSet();
    script.Add(QStringLiteral("frmPswd"), PswdEnter(QStringLiteral("1234")));
    EXPECT_TRUE(CommCnctNeed(nullptr, CnctLvlPoll, 0));
    EXPECT_EQ(idnt->Lgin(), 1);
    CommReset();
    EXPECT_EQ(idnt->LgotCnt(), 2);
    EXPECT_EQ(idnt->Lgin(), 0);
    EXPECT_EQ(PortLocl.CnctLvl, CnctLvlNone);
    // With the line gone there is nothing to log out of, and no time-out to wait for.
    PortSet();
    script.Add(QStringLiteral("frmPswd"), PswdEnter(QStringLiteral("1234")));
    EXPECT_TRUE(CommCnctNeed(nullptr, CnctLvlPoll, 0));
    // The time-out is set far above the limit checked below. A logout sent to the stopped module
    // would wait about 30 seconds and break the 10 second limit, so a quick return shows that none
    // was waited for.
    PortLocl.RspTmot = 30000;
    m_sim.Stop();
    QElapsedTimer t;
    t.start();
    CommReset();
    EXPECT_LT(t.elapsed(), 10000);
    // The count stays at 2, from the disconnect and the first reset: the simulated module received
    // no further logout.
    EXPECT_EQ(idnt->LgotCnt(), 2);
    EXPECT_EQ(PortLocl.CnctLvl, CnctLvlNone);
    EXPECT_EQ(script.nStray, 0);
    // No password shows anywhere the user or a log could see it.
    for (const QString &s : m_box.Prompts())
        for (const char *p : {"999", "4321", "1234"})
            EXPECT_FALSE(s.contains(QLatin1String(p))) << s.toStdString();
}

TEST_P(CnctRtu, ProjectNameDifferenceAskedOnceForWriting)
{
    PjctNew(MdlTFind(1756, 164, 0x207));
    CommReset();
    PortSet();
    auto idnt = SimIdnt::Install(m_sim, SimIdntRec());
    SiteCnfg.PjctName = QStringLiteral("Mine");
    QStringList aStep;
    PollStandIn(aStep, QStringLiteral("Theirs"));

    // The names differ already at this point, but going on line for reading asks nothing. The
    // question belongs to the step up to writing.
    EXPECT_TRUE(CommCnctNeed(nullptr, CnctLvlPoll, 0));
    EXPECT_TRUE(m_box.calls.isEmpty());
    m_box.Answer(vbNo);
    EXPECT_FALSE(CommCnctNeed(nullptr, CnctLvlWrit, 0));
    EXPECT_EQ(PortLocl.CnctLvl, CnctLvlPoll);
    ASSERT_EQ(m_box.calls.size(), 1);
    EXPECT_EQ(m_box.calls[0].sPrompt,
              QStringLiteral("Project \"Mine\" to be downloaded\r\ndoes not match\r\nproject \"Theirs\" already in "
                             "module.\r\n\r\nContinue ?"));
    EXPECT_EQ(m_box.calls[0].nStyle, vbYesNo + vbQuestion);
    m_box.Answer(vbYes);
    EXPECT_TRUE(CommCnctNeed(nullptr, CnctLvlWrit, 0));
    // Level 4 is already reached, so this call returns at once. The two messages are the one
    // answered No and the one answered Yes; after the No the level stayed at 3, which is why the
    // question came again.
    EXPECT_TRUE(CommCnctNeed(nullptr, CnctLvlWrit, 0));
    EXPECT_EQ(m_box.calls.size(), 2);
}

TEST_P(CnctRtu, PollFailuresStopTheConnection)
{
    PjctNew(MdlTFind(1756, 164, 0x207));
    CommReset();
    PortSet();
    auto idnt = SimIdnt::Install(m_sim, SimIdntRec());
    // A read that fails the way a stand-in's own read would; the message names its result.
    m_sim.FaltSet(3, 100, ModSimFalt::Excp(4));
    // Runs a real transaction on the faulted register, so that the control is left holding result
    // 4 when the manager words its message. The wait is needed because the poll must not return
    // before that result is in.
    const auto Fail = [this](QWidget *frmForm) {
        MbusTranSet(Ocx(), 3, 100, 1);
        MbusRfsh(frmForm, QStringLiteral("Reading"));
        MbusWait(Ocx());
    };
    struct Case {
        const char *sName;
        int16_t nSite;
        bool bMetr, bCncl;
        const char *sMsg;
    };
    // nSite is what the site read returns: 0 goes on to the meters, 1 is a failed read and 2 a
    // module of another type. The case without a message is the user's own cancel, which must stay
    // silent.
    const Case aCase[] = {
        {"site of another type", 2, true, false, "This is not an KDR56-QMX module !"},
        {"site read failed", 1, true, false, "Comm error: Failure in associated device."},
        {"meter read failed", 0, false, false, "Comm error: Failure in associated device."},
        {"cancelled", 0, true, true, nullptr},
    };
    for (const Case &c : aCase) {
        SCOPED_TRACE(c.sName);
        // Each case starts as already identified with full access, so the request goes straight to
        // polling with no identification or password in between.
        PortLocl.CnctLvl = CnctLvlIdnt;
        MdulIdnt.AcssBits = AcssRead | AcssWrit;
        m_box.calls.clear();
        int nMetr = 0;
        LinkSesn.Poll.SiteRead = [&c, Fail](QWidget *frmForm, MbusCtrl *) {
            if (c.nSite == 1)
                Fail(frmForm);
            return c.nSite;
        };
        LinkSesn.Poll.MetrPoll = [&c, &nMetr, Fail](int16_t, QWidget *frmForm, MbusCtrl *) {
            ++nMetr;
            // Cancel is pressed during the first meter, yet this poll still returns true. The
            // connection must therefore stop because of the button and not because of a failed
            // read.
            if (c.bCncl)
                QTest::mouseClick(TrakForm()->cmdCncl, Qt::LeftButton);
            if (!c.bMetr)
                Fail(frmForm);
            return c.bMetr;
        };
        EXPECT_FALSE(CommCnctNeed(nullptr, CnctLvlPoll, 0));
        EXPECT_EQ(PortLocl.CnctLvl, CnctLvlIdnt);
        // A bad site result stops before any meter is read. With a good one, the first meter's
        // failure or the cancel must keep the second from being polled.
        EXPECT_EQ(nMetr, c.nSite == 0 ? 1 : 0);
        if (c.sMsg) {
            ASSERT_EQ(m_box.calls.size(), 1);
            EXPECT_EQ(m_box.calls[0].sPrompt, QString::fromLatin1(c.sMsg));
        } else {
            EXPECT_TRUE(m_box.calls.isEmpty());
        }
        QCoreApplication::processEvents();
        EXPECT_EQ(TrakForm(), nullptr);
        EXPECT_TRUE(MainWndwLoaded()->isEnabled());
    }
}

TEST_P(CnctLink, TimeoutAndPulledLineKeepTheProject)
{
    PjctNew(MdlTFind(1756, 164, 0x207));
    CommReset();
    SiteCnfg.PjctName = QStringLiteral("Keep");
    PortSet();
    // A short time-out in milliseconds, because the silent module below makes the first attempt
    // wait for all of it.
    PortLocl.RspTmot = 200;
    auto idnt = SimIdnt::Install(m_sim, SimIdntRec());
    m_sim.FaltSet(3, 0, ModSimFalt::Slnt());
    EXPECT_FALSE(CommCnctNeed(nullptr, CnctLvlPoll, 0));
    EXPECT_EQ(m_box.Prompts(), QStringList{QStringLiteral("Comm error: Communication timeout.")});
    EXPECT_EQ(PortLocl.CnctLvl, CnctLvlPort);

    // The module goes away altogether.
    m_sim.FaltClr();
    m_sim.Stop();
    m_box.calls.clear();
    EXPECT_FALSE(CommCnctNeed(nullptr, CnctLvlPoll, 0));
    ASSERT_EQ(m_box.calls.size(), 1);
    EXPECT_TRUE(m_box.calls[0].sPrompt.startsWith(QStringLiteral("Comm error: "))) << m_box.calls[0].sPrompt.toStdString();
    // The exact wording is left open, but a failed connection must not be reported with the text
    // that belongs to result 0.
    EXPECT_NE(m_box.calls[0].sPrompt, QStringLiteral("Comm error: Success"));
    EXPECT_EQ(PortLocl.CnctLvl, CnctLvlPort);
    EXPECT_EQ(SiteCnfg.PjctName, QStringLiteral("Keep"));
    EXPECT_EQ(SiteCnfg.MdlTIndx, MdlTFind(1756, 164, 0x207));
    EXPECT_FALSE(PjctChngFlag);
    EXPECT_EQ(BusyCnt, 0);
}

TEST_P(CnctLink, StatusLineOfTransactions)
{
    PortSet();
    ClntForm w, w2;
    // The module holds its answer until the checks of the waiting windows are done and 150 ms
    // have passed.
    ModSimFalt f = ModSimFalt::Excp(2);
    // The exception answer is also held back by the gate, so the transaction stays under way until
    // GateOpen is called.
    f.bGate = true;
    m_sim.FaltSet(3, 100, f);
    // The order matters: MbusTranSet fills in the request, MbusRfsh sends it for a window, and
    // MbusWait returns once it has completed.
    MbusTranSet(Ocx(), 3, 100, 5);
    QElapsedTimer tSent;
    tSent.start();
    MbusRfsh(&w, QStringLiteral("Reading site configuration"));
    EXPECT_EQ(w.Stat(), QStringLiteral("Reading site configuration"));
    EXPECT_EQ(w.nExec, 1);
    // A second window must wait.
    EXPECT_TRUE(MbusBusy(&w2));
    EXPECT_EQ(w2.Stat(), QStringLiteral("Please wait for I/O to complete."));
    // This wait keeps the event loop running, and the 30 seconds are only an upper limit.
    EXPECT_TRUE(QTest::qWaitFor([&] { return tSent.elapsed() >= 150; }, 30000));
    m_sim.GateOpen();
    MbusWait(Ocx());
    EXPECT_FALSE(MbusBusy(&w2));
    // On failure the result's text is added on a second line below what the window was doing. On
    // success, as further down, the result replaces the text.
    EXPECT_EQ(w.Stat(), QStringLiteral("Reading site configuration\r\nIllegal data address."));
    EXPECT_EQ(w.Colr(), ColrRed);
    EXPECT_EQ(w.aRslt, QList<int>{2});
    // The displayed time is in milliseconds. The test's own clock started slightly before the
    // transaction, so the limit is 140 and not the full 150.
    EXPECT_GE(w.Time().toInt(), 140);

    // Settings another window left on the control do not divert a managed transaction.
    Ocx()->setNodeAddress(99);
    Ocx()->setTimeoutTrans(100);
    // Address 0 carries no fault, so this read succeeds if it goes to the simulated module. Had
    // the node address 99 been kept, nobody would answer.
    MbusTranSet(Ocx(), 3, 0, 1);
    MbusRfsh(&w, QString());
    EXPECT_EQ(w.Stat(), QStringLiteral("Transmitted"));
    MbusWait(Ocx());
    EXPECT_EQ(w.Stat(), QStringLiteral("Success"));
    EXPECT_EQ(w.Colr(), ColrBlue);
    EXPECT_EQ(m_sim.Log().back().nNode, m_sim.Slav());
    // The Modbus master window keeps its own.
    QWidget mstr;
    // The object name is what marks a window as the Modbus master; otherwise this is a bare
    // QWidget with none of the status labels.
    mstr.setObjectName(QStringLiteral("frmMbusMstr"));
    Ocx()->setNodeAddress(99);
    Ocx()->setTimeoutTrans(100);
    // There is no MbusTranSet here, so the control sends with what was just put on it. Node 99
    // gets no answer and the transaction ends after its 100 ms time-out, which shows that the
    // settings were left alone.
    MbusRfsh(&mstr, QString());
    MbusWait(Ocx());
    EXPECT_EQ(Ocx()->Result(), MbusCtrl::RsltTmot);

    // A port that cannot be used shows on activation.
    PortLocl.ComIndx = 4;
    // The failure appears on the window without any transaction being sent, in the same red and
    // failure background as a failed one, with the time at 0.
    EXPECT_FALSE(MbusCnfg(&w));
    EXPECT_EQ(w.Stat(), QStringLiteral("Comm port is unavailable"));
    EXPECT_EQ(w.Colr(), ColrRed);
    EXPECT_EQ(w.Back(), BackFail);
    EXPECT_EQ(w.Time(), QStringLiteral("0"));
    // Going back to the simulator's port must also clear the failure, so the old message and
    // colour do not stay behind on a link that works.
    PortLocl.ComIndx = SimLink::ComIndx;
    EXPECT_TRUE(MbusCnfg(&w));
    EXPECT_EQ(w.Stat(), QString());
    EXPECT_EQ(w.Colr(), ColrBlue);
}
