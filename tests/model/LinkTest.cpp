// Link reset and the module-side images.
#include "project/PjctOper.h"
#include "tests/support/ShellTestEnv.h"

TEST_F(ShellTest, LinkResetAfterNewTakesTheProjectsPortOne)
{
    // Creates the project through the menu, so that SiteCnfg is filled before single fields are
    // overridden below.
    Act(QStringLiteral("mnuFileNewPPtfmItem(500)"))->trigger();
    // The link settings as a connection left them.
    PortLocl = PortLoclRec{7, 300, 2, 17, 0, 1, 1, 1, 1, CnctLvlWrit};
    // The address comes from SlavPrim and the line settings from Port[0]. ComIndx, the timeout and
    // CopyPort have no source here and return to fixed values.
    SiteCnfg.SlavPrim = 12;
    SiteCnfg.Port[0].Baud = 6;
    SiteCnfg.Port[0].Prty = 2;
    SiteCnfg.Port[0].Dbts = 1;
    SiteCnfg.Port[0].Sbts = 1;
    SiteCnfg.Port[0].Mode = 1;
    SiteCnfg.Port[1].Baud = 3; // other ports play no part
    CommReset();
    EXPECT_EQ(PortLocl.ComIndx, 0);
    EXPECT_EQ(PortLocl.RspTmot, 5000);
    EXPECT_EQ(PortLocl.CopyPort, 0);
    EXPECT_EQ(PortLocl.SlavAddr, 12);
    EXPECT_EQ(PortLocl.Baud, 6);
    EXPECT_EQ(PortLocl.Prty, 2);
    EXPECT_EQ(PortLocl.Dbts, 1);
    EXPECT_EQ(PortLocl.Sbts, 1);
    EXPECT_EQ(PortLocl.Mode, 1);
    // Write access left from the earlier connection must not outlive a reset.
    EXPECT_EQ(PortLocl.CnctLvl, CnctLvlNone);
    // File > New itself left a fresh project's settings: its primary address.
    PortLocl.SlavAddr = 0;
    PjctNew(TypeA207);
    CommReset();
    EXPECT_EQ(PortLocl.SlavAddr, SiteCnfg.SlavPrim);
}

TEST_F(ShellTest, LinkResetForgetsTheModule)
{
    PjctNew(TypeA207);
    // Fills both module-side records with leftovers, so that each check below sees either a value
    // removed or a value kept on purpose.
    MdulIdnt.AcssBits = AcssRead | AcssWrit; // a password verified earlier
    MdulIdnt.IdntFlag = -1;
    MdulIdnt.SiteStat = SiteStatHardPswd;
    MdulIdnt.PswdWrit = 1234;
    MdulIdnt.SrlNmbr = 99;
    SiteImage.TagPfix = QStringLiteral("ABC");
    SiteImage.PlcAddr[3] = 400100;
    SiteImage.ChngFlag[5] = 1;
    SiteImage.StrmChng[1][2] = 1;
    SiteImage.Vald = -1;
    CommReset();
    EXPECT_EQ(MdulIdnt.AcssBits, 0);
    EXPECT_EQ(MdulIdnt.IdntFlag, 0);
    EXPECT_EQ(MdulIdnt.PswdWrit, 0);
    // The identity is not blanked but taken from the project, so model, serial number and firmware
    // stand in until a module is read.
    EXPECT_EQ(MdulIdnt.MdlTIndx, SiteCnfg.MdlTIndx);
    EXPECT_EQ(MdulIdnt.SrlNmbr, SiteCnfg.SrlNmbr);
    EXPECT_EQ(MdulIdnt.FirmText, SiteCnfg.FirmText);
    EXPECT_EQ(SiteImage.Vald, 0);
    EXPECT_EQ(SiteImage.SiteStat, 0u);
    EXPECT_EQ(SiteImage.FirmCode, uint32_t(SiteCnfg.FirmCode));
    EXPECT_EQ(SiteImage.ChngFlag[5], 0);
    EXPECT_EQ(SiteImage.StrmChng[1][2], 0);
    // These two are only ever read from the module.
    EXPECT_EQ(SiteImage.TagPfix, QStringLiteral("ABC"));
    EXPECT_EQ(SiteImage.PlcAddr[3], 400100);
}

TEST_F(ShellTest, LinkImagesSeededFromTheProject)
{
    PjctNew(TypeZeta);
    MetrCnfg[2].Tag = QStringLiteral("FT-103");
    MetrCnfg[2].Strm[1].Opts = 0x8000;
    // Meter 3 was polled: the module's values.
    MetrOnln[2].PollFlag = -1;
    MetrOnln[2].ActvStrm = 3;
    MetrOnln[2].StrmBits = 5;
    MetrOnln[2].CalbWord = 7;
    MetrOnln[2].CkAlWord = 9;
    MetrOnln[2].Tag = QStringLiteral("MODULE");
    // The argument is a meter number from 1, the array index is one less: meter 3 is element 2.
    MetrOnlnCopy(3);
    EXPECT_EQ(MetrOnln[2].Tag, QStringLiteral("MODULE")); // a polled image stays
    OnlnInit();
    for (int m = 0; m < MetrMax; ++m) {
        EXPECT_EQ(MetrOnln[m].PollFlag, 0);
        // A seeded meter starts with stream 1 active and only that stream's bit set.
        EXPECT_EQ(MetrOnln[m].ActvStrm, 1);
        EXPECT_EQ(MetrOnln[m].StrmBits, 1);
        EXPECT_EQ(MetrOnln[m].CalbWord, 0u);
        EXPECT_EQ(MetrOnln[m].CkAlWord, 0u);
        EXPECT_EQ(MetrOnln[m].Tag, MetrCnfg[m].Tag);
    }
    EXPECT_EQ(MetrOnln[2].Strm[1].Opts, 0x8000);
    MetrCnfg[2].Tag = QStringLiteral("FT-103B");
    MetrOnlnCopy(3); // seeded: follows the project
    EXPECT_EQ(MetrOnln[2].Tag, QStringLiteral("FT-103B"));
    // 0 and 17 lie just outside the meter numbers 1 to 16; a missing check would reach past the
    // array.
    MetrOnlnCopy(0);  // out of range: nothing
    MetrOnlnCopy(17);

    PrvrCnfg.Tag = QStringLiteral("PRV");
    PrvrCnfg.Type = 2;
    PrvrOnln.PollFlag = -1;
    PrvrOnlnCopy();
    // The prover image follows the same rule: with PollFlag set, the copy does nothing until
    // OnlnInit clears it.
    EXPECT_NE(PrvrOnln.Tag, QStringLiteral("PRV"));
    OnlnInit();
    EXPECT_EQ(PrvrOnln.Tag, QStringLiteral("PRV"));
    EXPECT_EQ(PrvrTypeOnln, 2);
}

TEST_F(ShellTest, LinkSiteImageBarometerAndPacking)
{
    struct Case { int32_t opts; int32_t firm; float baro; int16_t unit; bool pckd; } cases[] = {
        {0x0000, 0x0207, 101.325f, 0, false},
        {0x0004, 0x0207, 14.696f, 1, false},  // psia: the US row's standard pressure
        {0x1000, 0x0207, 101.325f, 0, true},  // option bit 12
        {0x0000, 0x0204, 101.325f, 0, true},  // firmware before 2.05 always packs
    };
    for (const Case &c : cases) {
        PjctNew(TypeA207);
        // Set after PjctNew, which fills SiteCnfg afresh, and before CommReset, which derives the
        // image from it.
        SiteCnfg.Opts = c.opts;
        SiteCnfg.FirmCode = c.firm;
        SiteCnfg.BaroPres = 99.0f; // the project's value plays no part
        CommReset();
        EXPECT_EQ(SiteImage.BaroUnit, c.unit) << c.opts;
        // The first check ties the pressure to the table row of the chosen unit, the second pins
        // the value of that row, so an error in the table is noticed too.
        EXPECT_FLOAT_EQ(SiteImage.BaroPres, MsysInfo[c.unit].BrPsStd) << c.opts;
        EXPECT_NEAR(SiteImage.BaroPres, c.baro, 0.01f) << c.opts;
        EXPECT_EQ(SiteImage.AnlzPckd, c.pckd) << c.opts << " " << c.firm;
    }
}

TEST_F(ShellTest, LinkSlotAssignmentSeedsTheDefaultsNotTheMeters)
{
    PjctNew(TypeA206); // two streams
    // A valid assignment other than the default: slot 1 is high-precision and both streams share
    // it. The image must still start with one normal slot per stream.
    MetrCnfg[0].SlotPrcs = {2, 0, 0, 0};
    MetrCnfg[0].StrmSlot = {1, 1, 0, 0};
    OnlnInit();
    EXPECT_EQ(MetrOnln[0].SlotPrcs, (std::array<int16_t, 4>{1, 1, 0, 0}));
    EXPECT_EQ(MetrOnln[0].StrmSlot, (std::array<int16_t, 4>{1, 2, 0, 0}));
}
