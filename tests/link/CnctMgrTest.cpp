// The connection manager without a module: the completion display, the level release, and the
// identification block's reading of type, firmware and access.
#include "link/MdulVrfy.h"
#include "tests/link/CnctTestEnv.h"

// The completion as the control reports it, after MbusRfsh started the transaction on w (with no
// control bound, MbusRfsh only does its part on the window).
TEST_F(CnctBase, CompletionShowsStatusResultAndTime)
{
    struct Case {
        const char *sStat;
        int nRslt;
        bool bXcp1;
        const char *sShow;
        bool bRed;
        bool bXcp1After;
    };
    const Case aCase[] = {
        {"Reading site configuration", 2, false, "Reading site configuration\r\nIllegal data address.", true, false},
        {"", 2, false, "Illegal data address.", true, false},
        {"Writing prover", 0, false, "Success", false, false},
        {"Writing prover", 1, true, "Success", false, false},
        {"Writing prover", 2, true, "Writing prover\r\nIllegal data address.", true, true},
        {"", 256, false, "Communication timeout.", true, false},
    };
    ClntForm w;
    ocxMbusSet(nullptr);
    double nNow = 100.0;
    LinkSesn.TmrHook = [&nNow] { return nNow; };
    for (const Case &c : aCase) {
        SCOPED_TRACE(testing::Message() << c.sStat << " / " << c.nRslt);
        w.aRslt.clear();
        MbusRfsh(&w, QString::fromLatin1(c.sStat));
        EXPECT_EQ(w.Stat(), *c.sStat ? QString::fromLatin1(c.sStat) : QStringLiteral("Transmitted"));
        EXPECT_EQ(w.Colr(), ColrBlue);
        EXPECT_EQ(w.Back(), BackOk);
        EXPECT_EQ(w.Time(), QStringLiteral("0"));
        LinkSesn.Xcp1Ok = c.bXcp1;
        nNow += 0.0126;
        ocxMbus_Complete(int16_t(c.nRslt));
        EXPECT_EQ(w.Stat(), QString::fromLatin1(c.sShow));
        EXPECT_EQ(w.Colr(), c.bRed ? ColrRed : ColrBlue);
        EXPECT_EQ(w.Back(), c.bRed ? BackFail : BackOk) << "a failure shows in the failure colours";
        EXPECT_EQ(w.Time(), QStringLiteral("13"));
        EXPECT_EQ(LinkSesn.Xcp1Ok, c.bXcp1After);
        // The window hears the result the display shows.
        EXPECT_EQ(w.aRslt, QList<int>{c.bXcp1 && c.nRslt == 1 ? 0 : c.nRslt});
    }
    EXPECT_EQ(w.nExec, int(std::size(aCase)));

    // Across midnight: 23:59:59.9 to 00:00:00.2.
    nNow = 86399.9;
    MbusRfsh(&w, QString());
    nNow = 0.2;
    ocxMbus_Complete(0);
    EXPECT_EQ(w.Time(), QStringLiteral("300"));
}

TEST_F(CnctBase, CompletionLeavesQuietForgottenAndMainWindowAlone)
{
    ClntForm w;
    ocxMbusSet(nullptr);
    // Forgotten window: the result only reaches the flags.
    MbusRfsh(&w, QStringLiteral("Reading"));
    MbusDscn();
    LinkSesn.Xcp1Ok = true;
    ocxMbus_Complete(1);
    EXPECT_FALSE(LinkSesn.Xcp1Ok);
    EXPECT_EQ(w.Stat(), QStringLiteral("Reading"));
    EXPECT_TRUE(w.aRslt.isEmpty());
    // While the manager raises the level, the window's labels stay as they were.
    LinkSesn.Quiet = true;
    MbusRfsh(&w, QStringLiteral("Verifying module connection"));
    ocxMbus_Complete(2);
    LinkSesn.Quiet = false;
    EXPECT_EQ(w.Stat(), QStringLiteral("Reading"));
    EXPECT_EQ(w.nExec, 1);
    EXPECT_TRUE(w.aRslt.isEmpty());
    // A window that closes without saying so is no danger.
    {
        ClntForm gone;
        MbusRfsh(&gone, QString());
    }
    ocxMbus_Complete(0);
    // A window without any of the members works the same.
    QWidget bare;
    MbusRfsh(&bare, QStringLiteral("Reading"));
    ocxMbus_Complete(3);
}

TEST_F(CnctBase, ReleaseLowersStepByStep)
{
    const int16_t t = MdlTFind(1756, 164, 0x207);
    ASSERT_GT(t, 0);
    const auto Lvl4 = [t] {
        PortLocl.CnctLvl = CnctLvlWrit;
        MdulIdnt.AcssBits = AcssRead | AcssWrit;
        MdulIdnt.IdntFlag = -1;
        MdulIdnt.MdlTIndx = t;
        SiteImage.Vald = -1;
        MetrOnln[0].PollFlag = -1;
    };
    Lvl4();
    EXPECT_FALSE(CommCnctRlse(5));
    EXPECT_EQ(PortLocl.CnctLvl, CnctLvlWrit);
    // Down to 2: port and identity kept, images seeded again.
    EXPECT_TRUE(CommCnctRlse(2));
    EXPECT_EQ(PortLocl.CnctLvl, CnctLvlIdnt);
    EXPECT_EQ(MdulIdnt.AcssBits, AcssRead | AcssWrit);
    EXPECT_EQ(MdulIdnt.MdlTIndx, t);
    EXPECT_EQ(SiteImage.Vald, 0);
    EXPECT_EQ(MetrOnln[0].PollFlag, 0);
    EXPECT_NE(Ocx()->Adapter(), MbusCtrl::AdptRlse);
    // Down to 1: the identity goes (the access with it).
    EXPECT_TRUE(CommCnctRlse(1));
    EXPECT_EQ(MdulIdnt.AcssBits, 0);
    EXPECT_EQ(MdulIdnt.IdntFlag, 0);
    // Down to 0: the port is given up.
    Lvl4();
    EXPECT_TRUE(CommCnctRlse(0));
    EXPECT_EQ(PortLocl.CnctLvl, CnctLvlNone);
    EXPECT_EQ(Ocx()->Adapter(), MbusCtrl::AdptRlse);
    EXPECT_EQ(MdulIdnt.AcssBits, 0);
}

TEST_F(CnctBase, LevelReachedAlreadyPassesAtOnce)
{
    ClntForm w;
    w.lblMbusStat->setText(QStringLiteral("untouched"));
    PortLocl.CnctLvl = CnctLvlWrit;
    const int32_t nBusy = BusyCnt;
    EXPECT_TRUE(CommCnctNeed(&w, CnctLvlPoll, 0));
    EXPECT_TRUE(CommCnctNeed(&w, CnctLvlWrit, 0));
    EXPECT_EQ(PortLocl.CnctLvl, CnctLvlWrit);
    EXPECT_EQ(w.Stat(), QStringLiteral("untouched"));
    EXPECT_EQ(w.nExec, 0);
    EXPECT_EQ(BusyCnt, nBusy);
    EXPECT_FALSE(LinkSesn.Quiet);
    EXPECT_TRUE(m_box.calls.isEmpty());
}

TEST_F(CnctBase, DisconnectAsksAndReleasesWithoutWritingToAPlainModule)
{
    PortLocl.CnctLvl = CnctLvlPoll;
    MdulIdnt.SiteStat = 0;
    m_box.Answer(vbCancel);
    CommDscn();
    EXPECT_EQ(PortLocl.CnctLvl, CnctLvlPoll);
    m_box.Answer(vbOK);
    CommDscn();
    EXPECT_EQ(PortLocl.CnctLvl, CnctLvlNone);
    EXPECT_EQ(Ocx()->Adapter(), MbusCtrl::AdptRlse);
    ASSERT_EQ(m_box.calls.size(), 2);
    EXPECT_EQ(m_box.calls[0].sPrompt, QStringLiteral("Disconnect link to module.\r\nContinue?"));
    EXPECT_EQ(m_box.calls[0].nStyle, vbOKCancel);
}

// The identification block as the module answers it.
struct IdntCase {
    const char *sName;
    int16_t nWant;       // -1: the 16-meter 4-stream 2.07 type; else the row itself
    uint16_t aReg[IdntRegCnt];
    int16_t nRslt;
    uint16_t nAcss;      // access bits after (from none)
    int16_t nPswdWrit, nPswdRead;
};

TEST_F(CnctBase, IdentificationTypeFirmwareAndAccess)
{
    const int16_t t207 = MdlTFind(1756, 164, 0x207);
    ASSERT_GT(t207, 0);
    const IdntCase aCase[] = {
        // Plain scheme.
        {"read granted by bit 4 drops the read-only password", -1,
         {1756, 164, 0x207, 1, 0, 7, 0, 0, 0, 200, 0, 0, 0, 0, 0, 0, 0, 0, 0x10, 100}, 0, AcssRead, 200, 0},
        {"no passwords grant both", -1,
         {1756, 164, 0x207, 1, 0, 7, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 0, AcssRead | AcssWrit, 0, 0},
        {"a read-only password alone guards both", -1,
         {1756, 164, 0x207, 1, 0, 7, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 100}, 0, 0, 100, 100},
        {"a write-enable password alone grants read", -1,
         {1756, 164, 0x207, 1, 0, 7, 0, 0, 0, 300, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 0, AcssRead, 300, 0},
        // Hard scheme: bit 7 is write access, and only that.
        {"hard, login opened write", -1,
         {1756, 164, 0x207, 1, 0, 7, 0x100, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x80, 0}, 0, AcssWrit, 0, 0},
        {"hard, nothing granted", -1,
         {1756, 164, 0x207, 1, 0, 7, 0x100, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 0, 0, 0, 0},
        // Type and firmware.
        {"same family, another firmware row", -1,
         {1756, 164, 0x205, 1, 0, 7, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 2, 0, 0, 0},
        {"unknown product codes", 0,
         {4242, 1, 0x207, 1, 0, 7, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 2, 0, 0, 0},
        {"any type wanted takes a known one", 0,
         {1746, 81, 0x205, 1, 0, 7, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 0, AcssRead | AcssWrit, 0, 0},
        {"firmware 2.08 refused", 0,
         {1756, 164, 0x208, 1, 0, 7, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 3, 0, 0, 0},
        {"firmware not in the table refused", 0,
         {1756, 164, 0x1FF, 1, 0, 7, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 3, 0, 0, 0},
    };
    for (const IdntCase &c : aCase) {
        SCOPED_TRACE(c.sName);
        MdulIdntRset();
        MdulIdnt.MdlName.clear();
        const int16_t nWant = c.nWant < 0 ? t207 : c.nWant;
        EXPECT_EQ(MdulVrfyRegs(c.aReg, nWant), c.nRslt);
        EXPECT_EQ(MdulIdnt.AcssBits, c.nAcss);
        if (c.nRslt == 0) {
            EXPECT_EQ(MdulIdnt.IdntFlag, -1);
            EXPECT_EQ(MdulIdnt.MdlTIndx, MdlTFind(int16_t(c.aReg[0]), int16_t(c.aReg[1]), c.aReg[2]));
            EXPECT_EQ(MdulIdnt.PswdWrit, c.nPswdWrit);
            EXPECT_EQ(MdulIdnt.PswdRead, c.nPswdRead);
            EXPECT_EQ(MdulIdnt.SrlNmbr, 7);
        } else {
            EXPECT_EQ(MdulIdnt.IdntFlag, 0);
        }
    }
    // The refusal names the type found and the module's version.
    MdulIdntRset();
    const uint16_t a208[IdntRegCnt] = {1756, 164, 0x208, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    ASSERT_EQ(MdulVrfyRegs(a208, 0), 3);
    EXPECT_EQ(MdulIdnt.MdlName, QStringLiteral("KDR56-QMX"));
    EXPECT_EQ(MdulIdnt.VrsnText, QStringLiteral("2.08"));
    // Access only grows until the identity is reset.
    const uint16_t aRead[IdntRegCnt] = {1756, 164, 0x207, 0, 0, 0, 0, 0, 0, 5, 0, 0, 0, 0, 0, 0, 0, 0, 0x10, 0};
    MdulIdnt.AcssBits = AcssWrit;
    ASSERT_EQ(MdulVrfyRegs(aRead, t207), 0);
    EXPECT_EQ(MdulIdnt.AcssBits, AcssRead | AcssWrit);
    // The identity fields.
    const uint16_t aFull[IdntRegCnt] = {1756, 164, 0x207, 3, 0x0001, 0xE240, 0x0105, 0x0302, 0xABCD, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x30, 0};
    MdulIdntRset();
    ASSERT_EQ(MdulVrfyRegs(aFull, 0), 0);
    EXPECT_EQ(MdulIdnt.SrlNmbr, 123456);
    EXPECT_EQ(MdulIdnt.FirmText, QStringLiteral("2.07.003"));
    EXPECT_EQ(MdulIdnt.SiteStat, 0x0105u);
    EXPECT_EQ(MdulIdnt.PlcStat, 2);
    EXPECT_EQ(MdulIdnt.EvlgSesn, 3);
    EXPECT_EQ(MdulIdnt.Word8, int16_t(0xABCD));
    EXPECT_EQ(MdulIdnt.PswdStat, 0x30);
    EXPECT_EQ(MdulIdnt.GrntBits, 3);
}
