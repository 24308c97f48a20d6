// The site block against the simulated module: round trips into a fresh project, the register
// words of a port, the configuration-changed flags by firmware, and the PC link following the
// module after a write.
#include "link/SiteXfer.h"
#include "tests/link/XferTestEnv.h"

#include "link/MetrXfer.h"
#include "model/PlcgTabl.h"

#include <gtest/gtest.h>

namespace {

// Start and Fresh both make a new project and so replace SiteCnfg, which is why SiteFill comes
// after them. SiteRead returns 0 on success, 1 when a transaction fails and 2 when the module is
// not of the project's type.
class SiteXfer : public XferTest {
protected:
    // A site unlike the defaults in every field the module keeps.
    static void SiteFill()
    {
        SiteCnfgRec &c = SiteCnfg;
        c.SlavPrim = 7;
        c.SlavVirt = 12;
        PortCnfg &p = c.Port[0];
        p.Baud = 5;
        p.Prty = 2;
        p.SwapWord = 1;
        p.AuthWaiv = 2;
        p.CtsTmot = 10;
        p.DlayCts = 2;
        p.DlayRts = 3;
        // The values are positional and follow the field order of PortCnfg. 40, 50 and 60 differ
        // so that swapped neighbours would show; the 60 is DlayRts, which a later test changes and
        // puts back.
        c.Port[1] = {3, 1, 1, 1, 1, 40, 50, 60, 0, 0, 1, 1, 0, 1, 1};
        c.Port[2] = {6, 0, 0, 0, 0, 5, 6, 7, 1, 200, 0, 0, 1, 0, 0};
        c.Opts = 0x1004;  // analyses packed, pressure in psia
        c.BaroUnit = 1;
        c.EodMint = 7 * 60;
        c.EohMint = 15;
        c.TagPfix = QStringLiteral("QX1");
        c.BaroPres = 14.6959f;
        c.PthrWndw = 100;
        c.PthrWordAddr = 40000;
        c.PthrWordSize = 500;
        c.PthrBitsAddr = 0;
        c.PthrBitsSize = 65535;
        c.EvlgTmot = 90;
        c.EvlgLocn = 45000;
        c.PjctName = QStringLiteral("Twenty characters ok");
        c.SiteName = QStringLiteral("North terminal, custody transfer skid 3");
        // Each block gets its own address, 400001, 401001 and so on, so a value stored in the
        // wrong element is caught.
        for (int i = 0; i < SitePlcBlokCount; ++i)
            c.PlcAddr[i] = 400001 + 1000 * i;
    }
};

TEST_F(SiteXfer, DownloadThenUploadIntoAFreshProjectGivesTheSameSite)
{
    struct Case { const char *pPtfm; int32_t nFirm; };
    for (const Case c : {Case{"1756", 0x0207}, {"1756", 0x0205}, {"1746", 0x0200}, {"QNTM", 0x0207}, {"QNTM", 0x0205}}) {
        SCOPED_TRACE(testing::Message() << c.pPtfm << " " << std::hex << c.nFirm);
        const int t = XferMdlT(QString::fromLatin1(c.pPtfm), c.nFirm);
        Start(t);
        SiteFill();
        ASSERT_EQ(SiteRead(nullptr, Ocx()), 0);
        ASSERT_TRUE(SiteDnld(nullptr, Ocx()));
        // Copied by value, because Fresh replaces SiteCnfg; got below is a reference to the record
        // the upload fills.
        const SiteCnfgRec want = SiteCnfg;
        const bool bPlc = MdlTCurr.PlcI;

        Fresh(t);
        // Taken between Fresh and the upload: a field the module does not keep must match the new
        // project's default, not the value from SiteFill.
        const SiteCnfgRec dflt = SiteCnfg;
        ASSERT_TRUE(SiteUpld(nullptr, Ocx()));
        const SiteCnfgRec &got = SiteCnfg;
        EXPECT_TRUE(got.Vald);
        EXPECT_EQ(got.SlavPrim, want.SlavPrim);
        EXPECT_EQ(got.SlavVirt, want.SlavVirt);
        EXPECT_EQ(got.Port, want.Port);
        EXPECT_EQ(got.Opts, want.Opts);
        EXPECT_EQ(got.BaroUnit, want.BaroUnit);
        EXPECT_EQ(got.EodMint, want.EodMint);
        EXPECT_EQ(got.EohMint, want.EohMint);
        EXPECT_EQ(got.BaroPres, want.BaroPres);
        EXPECT_EQ(got.PthrWndw, want.PthrWndw);
        EXPECT_EQ(got.PthrWordAddr, want.PthrWordAddr);
        EXPECT_EQ(got.PthrWordSize, want.PthrWordSize);
        EXPECT_EQ(got.PthrBitsAddr, want.PthrBitsAddr);
        EXPECT_EQ(got.PthrBitsSize, want.PthrBitsSize);
        EXPECT_EQ(got.PjctName, want.PjctName);
        EXPECT_EQ(got.SiteName, want.SiteName);
        // Fields the module of this type or firmware does not keep stay as the fresh project had them.
        EXPECT_EQ(got.EvlgTmot, c.nFirm >= 0x0206 ? want.EvlgTmot : dflt.EvlgTmot);
        // With 2.05 the download leaves 0 in the event-log registers, so an upload that stored
        // whatever it read would overwrite the project's settings with 0.
        EXPECT_EQ(got.EvlgLocn, c.nFirm >= 0x0206 ? want.EvlgLocn : dflt.EvlgLocn);
        EXPECT_EQ(got.TagPfix, bPlc && c.nFirm >= 0x0207 ? want.TagPfix : dflt.TagPfix);
        for (int16_t i = 0; i < SitePlcBlokCount; ++i)
            EXPECT_EQ(got.PlcAddr[i], bPlc && PlcASiteSize(i) > 0 ? want.PlcAddr[i] : dflt.PlcAddr[i]) << i;
        EXPECT_EQ(got.FirmCode, c.nFirm);
        EXPECT_EQ(got.SrlNmbr, 123456);

        const QList<SimReq> a = Trans();
        // Without PlcI the block ends eight registers earlier, at 191 instead of 199, in both
        // directions.
        EXPECT_TRUE(a.contains(SimReq{16, 100, bPlc ? 100 : 92}));
        EXPECT_TRUE(a.contains(SimReq{3, 100, bPlc ? 100 : 92}));
    }
}

TEST_F(SiteXfer, PortWordsAndClampedPassThruAsTheModuleHoldsThem)
{
    Start(XferMdlT(QStringLiteral("1756"), 0x0205));
    SiteFill();
    // 65536 does not fit a 16-bit register and would wrap to 0; the download has to write 65535
    // instead.
    SiteCnfg.PthrBitsSize = 65536;  // the whole bit space with address 0
    ASSERT_EQ(SiteRead(nullptr, Ocx()), 0);
    ASSERT_TRUE(SiteDnld(nullptr, Ocx()));
    EXPECT_EQ(Sim().Hold(102), 0x0816);
    EXPECT_EQ(Sim().Hold(103), 0x000A);
    EXPECT_EQ(Sim().Hold(104), 0x0302);
    EXPECT_EQ(Sim().Hold(105), 0x0003);
    EXPECT_EQ(Sim().Hold(145), 65535);
    // Registers the table does not list, and the event-log settings before 2.06, are written as 0.
    for (int r : {114, 115, 118, 122, 127, 130, 137, 140, 146, 147, 148, 149})
        EXPECT_EQ(Sim().Hold(r), 0) << r;
    EXPECT_EQ(m_pLink->pSite->nWrit, 1);
}

// Register 218 is the prover's flag, 219 the site's, 220 to 235 those of meters 1 to 16, and from
// 236 come sixteen per stream. ChngFlag keeps the first three groups in that order, so [1] is the
// site and [1 + m] is meter m. StrmChng is indexed by stream, then meter, both from zero.
TEST_F(SiteXfer, ChangedFlagsStartAtTheProverFrom207AndAtTheSiteBefore)
{
    for (const int32_t nFirm : {0x0206, 0x0207}) {
        SCOPED_TRACE(nFirm);
        Start(XferMdlT(QStringLiteral("1756"), nFirm, 4));
        Sim().HoldSet(218, 0x0005);
        Sim().HoldSet(201, 0x8001);
        // 219 + 64 + 16 = 299, the last register read whichever start the firmware calls for: 218
        // + 82 and 219 + 81 both come to 300.
        Sim().HoldSet(219 + 16 * 4 + 16, 0xFFFF);  // stream 4 of meter 16
        // A marker: before 2.07 register 218 is not read, so the 77 has to survive although the
        // module holds 5 there.
        SiteImage.ChngFlag[0] = 77;
        ASSERT_EQ(SiteRead(nullptr, Ocx()), 0);
        EXPECT_EQ(SiteImage.ChngFlag[0], nFirm >= 0x0207 ? 5 : 77);
        // The top bit of 0x8001 must not be extended as a sign, whereas a change flag of 0xFFFF is
        // taken as signed and becomes -1.
        EXPECT_EQ(SiteImage.CkAlWord, 0x8001u);
        EXPECT_EQ(SiteImage.StrmChng[3][15], -1);
        EXPECT_EQ(SiteImage.ChngFlag[1], 0);
        EXPECT_EQ(SiteImage.Vald, -1);
        EXPECT_TRUE(Trans().contains(nFirm >= 0x0207 ? SimReq{3, 218, 82} : SimReq{3, 219, 81}));

        // A meter and a site write show in the flags of the next read.
        ASSERT_TRUE(MetrDnld(2, nullptr, Ocx()));
        ASSERT_TRUE(SiteDnld(nullptr, Ocx()));
        // The site write has moved the module to the project's primary slave address, so the link
        // is made again at that address.
        Link(SiteCnfg.SlavPrim);
        ASSERT_EQ(SiteRead(nullptr, Ocx()), 0);
        EXPECT_EQ(SiteImage.ChngFlag[1], -1);
        EXPECT_EQ(SiteImage.ChngFlag[1 + 2], -1);
        EXPECT_EQ(SiteImage.ChngFlag[1 + 1], 0);
        EXPECT_EQ(SiteImage.StrmChng[0][1], -1);
    }
}

TEST_F(SiteXfer, AfterAWriteThePcLinkFollowsTheModule)
{
    Start(XferMdlT(QStringLiteral("1756"), 0x0207));
    SiteCnfg.SlavPrim = 5;
    SiteCnfg.Port[1].Baud = 4;
    SiteCnfg.Port[1].Sbts = 1;
    // The framing written must be the one the simulated module runs, or the link would follow the
    // port to a framing the module does not answer.
    SiteCnfg.Port[1].Mode = Sim().ModeGet() == ModSim::Ascii ? 1 : 0;
    // Makes Port[1] the port whose baud rate and stop bits the PC link takes over.
    PortLocl.CopyPort = 1;
    ASSERT_EQ(SiteRead(nullptr, Ocx()), 0);
    ASSERT_TRUE(SiteDnld(nullptr, Ocx()));
    EXPECT_EQ(PortLocl.SlavAddr, 5);
    EXPECT_EQ(PortLocl.Baud, 4);
    EXPECT_EQ(PortLocl.Sbts, 1);
    EXPECT_EQ(Ocx()->NodeAddress(), 5);
    EXPECT_EQ(Sim().Slav(), 5);
    // Emptied so that the first entry is a transaction made after the address change.
    Sim().LogClr();
    ASSERT_EQ(SiteRead(nullptr, Ocx()), 0) << "the next transactions reach the module at its new address";
    ASSERT_FALSE(Sim().Log().isEmpty());
    EXPECT_EQ(Sim().Log().first().nNode, 5);
}

TEST_F(SiteXfer, ThePcLinkFollowsOnlyASlaveAndARateItCanUse)
{
    // A module whose site block was never set: the project keeps what it says, the link does not
    // broadcast to it.
    Start(XferMdlT(QStringLiteral("1756"), 0x0207));
    // A hundred zeros put the primary slave address at 0, which Modbus reserves for broadcast and
    // no slave answers.
    Sim().HoldSet(100, QList<uint16_t>(100, 0));
    ASSERT_TRUE(SiteUpld(nullptr, Ocx()));
    EXPECT_EQ(SiteCnfg.SlavPrim, 0);
    // 6 differs from both rates tried below, 9 and 0, so it shows whether CommReset took the
    // port's rate.
    PortLocl.Baud = 6;
    SiteCnfg.Port[0].Baud = 9;  // not a rate of the link's list
    CommReset();
    EXPECT_EQ(PortLocl.SlavAddr, SimSlav);
    EXPECT_EQ(PortLocl.Baud, 6);
    Link(PortLocl.SlavAddr);
    EXPECT_EQ(SiteRead(nullptr, Ocx()), 0);
    // Within range, both are taken.
    SiteCnfg.SlavPrim = 247;
    SiteCnfg.Port[0].Baud = 0;
    CommReset();
    EXPECT_EQ(PortLocl.SlavAddr, 247);
    EXPECT_EQ(PortLocl.Baud, 0);
}

TEST_F(SiteXfer, AFailedWriteLeavesThePcLinkAsItWas)
{
    Start(XferMdlT(QStringLiteral("1756"), 0x0207));
    SiteCnfg.SlavPrim = 9;
    ASSERT_EQ(SiteRead(nullptr, Ocx()), 0);
    Sim().FaltSet(16, 100, ModSimFalt::Excp(4));
    const PortLoclRec before = PortLocl;
    EXPECT_FALSE(SiteDnld(nullptr, Ocx()));
    EXPECT_EQ(Ocx()->Result(), 4);
    EXPECT_EQ(PortLocl.SlavAddr, before.SlavAddr);
    EXPECT_EQ(Sim().Slav(), SimSlav);
    // This succeeds only if link and module still share the old address; a link moved to 9 would
    // get no answer.
    EXPECT_EQ(SiteRead(nullptr, Ocx()), 0);
}

TEST_F(SiteXfer, AFailedReadKeepsTheImageInvalid)
{
    Start(XferMdlT(QStringLiteral("1756"), 0x0207));
    Sim().FaltSet(3, 201, ModSimFalt::Excp(2));
    SiteImage.Vald = 0;
    EXPECT_EQ(SiteRead(nullptr, Ocx()), 1);
    EXPECT_EQ(SiteImage.Vald, 0);
    // The upload meets the same fault and must not mark the project's site as valid.
    EXPECT_FALSE(SiteUpld(nullptr, Ocx()));
    EXPECT_FALSE(SiteCnfg.Vald);
}

TEST_F(SiteXfer, SlaveAndPortChangeAgainstWhatWasRead)
{
    Start(XferMdlT(QStringLiteral("1756"), 0x0207));
    SiteFill();
    ASSERT_EQ(SiteRead(nullptr, Ocx()), 0);
    ASSERT_TRUE(SiteDnld(nullptr, Ocx()));
    // Read again because the comparisons are made against what was last read, and the earlier read
    // predates the download.
    ASSERT_EQ(SiteRead(nullptr, Ocx()), 0);
    EXPECT_FALSE(SlavPortChng());
    for (int16_t i = 0; i < PortCount; ++i)
        EXPECT_FALSE(PortCmpr(i));
    SiteCnfg.Port[1].DlayRts = 61;
    EXPECT_TRUE(PortCmpr(1));
    EXPECT_TRUE(SlavPortChng());
    SiteCnfg.Port[1].DlayRts = 60;
    // With DlayRts back at 60 only the virtual slave address differs, which has to be enough by
    // itself.
    SiteCnfg.SlavVirt = 13;
    EXPECT_TRUE(SlavPortChng());
}

// Module and project agree in platform and stream count and differ in firmware alone. Starts below
// 100 show that neither the site block at 100 nor the registers from 201 were requested.
TEST_F(SiteXfer, AnotherModuleIsRefusedBeforeItsSiteIsRead)
{
    Start(XferMdlT(QStringLiteral("1756"), 0x0207, 4));
    Fresh(XferMdlT(QStringLiteral("1756"), 0x0206, 4));
    Sim().LogClr();
    EXPECT_EQ(SiteRead(nullptr, Ocx()), 2);
    for (const ModSimTran &t : Sim().Log())
        EXPECT_LT(t.nStrt, 100);
}

TEST_F(SiteXfer, ANewProjectTakesTheModulesTypeOnItsFirstRead)
{
    const int t = XferMdlT(QStringLiteral("1769"), 0x0206, 4);
    Start(t);
    // Type 0 is a project without a module type; SiteRead then adopts the module's type instead of
    // returning 2.
    Fresh(0);
    ASSERT_EQ(MdlTCurr.MdlTIndx, 0);
    ASSERT_EQ(SiteRead(nullptr, Ocx()), 0);
    EXPECT_EQ(MdlTCurr.MdlTIndx, t);
    EXPECT_EQ(SiteImage.MdlTIndx, t);
}

} // namespace
