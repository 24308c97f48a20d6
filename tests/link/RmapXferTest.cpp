// Remap table transfer against the simulated module: every block on older firmware, only the
// blocks in the module's map from 2.05, and a failed read that leaves the project's table alone.
#include "link/RmapXfer.h"
#include "tests/link/SimDataFixt.h"
#include "tests/modsim/SimRmap.h"

namespace {

class RmapXferLink : public SimDataLink
{
};

RmapEntr Entr(int32_t nSrc, bool bInpt, bool bWrit, const char *pDesc = "")
{
    return RmapEntr{nSrc, bInpt, bWrit, QString::fromLatin1(pDesc)};
}

// Compares one address as the module holds it. The address is appended to each check, because
// callers test several in a row and a bare mismatch would not say which one failed.
void ExpectSim(const ModSim &sim, int nAddr, uint16_t nSrc, bool bInpt, bool bWrit)
{
    const SimRmapEntr e = SimRmapGet(sim, nAddr);
    EXPECT_EQ(e.nSrc, nSrc) << nAddr;
    EXPECT_EQ(e.bInpt, bInpt) << nAddr;
    EXPECT_EQ(e.bWrit, bWrit) << nAddr;
}

// A block covers 80 addresses, from 100 up, in 100 registers: five registers to four addresses.
// Block 249 therefore starts at address 100 + 248 * 80 = 19940 and register 40125 + 248 * 100 =
// 64925, and the 60 addresses left up to 19999 take only 75 registers.
TEST_F(RmapXferLink, OlderFirmwareMovesEveryBlockBothWays)
{
    MdlTCurr.FirmVrsn = 0x0204;
    SimRmapInstall(m_sim, false);
    RmapSet(100, Entr(7, true, false, "first"));
    RmapSet(340, Entr(305, false, true, "level"));
    RmapSet(19999, Entr(65535, true, true));

    ASSERT_TRUE(RmapXfer(&m_form, Ocx(), true));
    QList<SimReq> aReq = Reqs(249);
    ASSERT_EQ(aReq.size(), 249);
    EXPECT_EQ(aReq.front(), (SimReq{16, 40125, 100}));
    EXPECT_EQ(aReq.back(), (SimReq{16, 64925, 75}));
    EXPECT_EQ(m_form.aStat.front(), "Writing indirect address definition block 1 of 249");
    EXPECT_EQ(m_form.aStat.back(), "Writing indirect address definition block 249 of 249");
    ExpectSim(m_sim, 100, 7, true, false);
    // Address 101 was not set in the project but shares a block with 100, so the write gives it
    // zeros.
    ExpectSim(m_sim, 101, 0, false, false);
    ExpectSim(m_sim, 340, 305, false, true);
    ExpectSim(m_sim, 19999, 65535, true, true);

    // Read back over a project that has moved on: a description stays while the entry names the
    // same source register of the same bank, whatever its write enable.
    m_sim.LogClr();
    m_form.aStat.clear();
    RmapSet(340, Entr(305, false, false, "level"));
    RmapSet(100, Entr(8, true, false, "first"));
    // The source is 0 on both sides; the different bank alone is enough to lose the description.
    RmapSet(101, Entr(0, true, false, "bank"));
    RmapSet(200, Entr(1, false, false, "stale"));
    ASSERT_TRUE(RmapXfer(&m_form, Ocx(), false));
    aReq = Reqs(249);
    ASSERT_EQ(aReq.size(), 249);
    EXPECT_EQ(aReq.front(), (SimReq{3, 40125, 100}));
    EXPECT_EQ(aReq.back(), (SimReq{3, 64925, 75}));
    EXPECT_EQ(m_form.aStat.back(), "Reading indirect address definition block 249 of 249");
    EXPECT_EQ(RmapGet(340), Entr(305, false, true, "level"));
    EXPECT_EQ(RmapGet(100), Entr(7, true, false));
    EXPECT_EQ(RmapGet(101), Entr(0, false, false));
    EXPECT_EQ(RmapGet(200), RmapBlank);
    EXPECT_EQ(RmapGet(19999), Entr(65535, true, true));
    EXPECT_TRUE(PjctChngFlag);
}

// The map is 16 input registers with one bit per block, room for 256 where 249 are used. Address
// 100 lies in block 0, so a single block read follows the map.
TEST_F(RmapXferLink, ReadMovesOnlyTheModulesBlocks)
{
    MdlTCurr.FirmVrsn = 0x0205;
    SimRmapInstall(m_sim);
    SimRmapDefn(m_sim, 100, 11, false, false);
    RmapSet(340, Entr(305, false, true, "level"));

    ASSERT_TRUE(RmapXfer(&m_form, Ocx(), false));
    EXPECT_EQ(Reqs(2), (QList<SimReq>{{4, 65520, 16}, {3, 40125, 100}}));
    EXPECT_EQ(m_form.aStat, (QStringList{"Reading indirect address definition map",
                                         "Reading indirect address definition block 1 of 1"}));
    EXPECT_EQ(RmapGet(100), Entr(11, false, false));
    // Address 340 lies in block 3, which the map leaves out: nothing is requested for it, and the
    // read still blanks the project's entry.
    EXPECT_EQ(RmapGet(340), RmapBlank);
    EXPECT_EQ(RmapBlokMap[0], 1);
    EXPECT_TRUE(PjctChngFlag);
}

TEST_F(RmapXferLink, WriteMovesTheBlocksOfEitherSide)
{
    MdlTCurr.FirmVrsn = 0x0207;
    SimRmapInstall(m_sim);
    RmapSet(340, Entr(305, false, true));
    ASSERT_TRUE(RmapXfer(&m_form, Ocx(), true));
    // (340 - 100) / 80 = 3, so the block starts at register 40125 + 3 * 100 = 40425 and is bit 3
    // of the map, 0x0008.
    EXPECT_EQ(Reqs(2), (QList<SimReq>{{4, 65520, 16}, {16, 40425, 100}}));
    ExpectSim(m_sim, 340, 305, false, true);
    EXPECT_EQ(m_sim.Inpt(65520), 0x0008);

    // A block only the module uses is written with the project's empty entries: cleared.
    SimRmapDefn(m_sim, 100, 11, true, false);
    m_sim.LogClr();
    ASSERT_TRUE(RmapXfer(&m_form, Ocx(), true));
    EXPECT_EQ(Reqs(3), (QList<SimReq>{{4, 65520, 16}, {16, 40125, 100}, {16, 40425, 100}}));
    ExpectSim(m_sim, 100, 0, false, false);
    // Once cleared, block 0 drops out of the module's map and bit 3 stands alone again.
    EXPECT_EQ(m_sim.Inpt(65520), 0x0008);
    EXPECT_FALSE(PjctChngFlag);
}

// A group is one flags word followed by the sources of four addresses. Each address has four bits
// of the word, the first address the lowest: in 0x0012 the 2 sets write enable for address 100,
// and the 1 selects the input bank for 101.
TEST_F(RmapXferLink, GroupFlagsWordNamesBankAndWriteEnablePerAddress)
{
    MdlTCurr.FirmVrsn = 0x0205;
    m_sim.HoldSet(40125, QList<uint16_t>{0x0012, 500, 501, 0, 0});
    // The registers were set directly, so the map has to be brought into line; from 2.05 a read
    // fetches only the blocks it names.
    SimRmapMapFix(m_sim, 0);
    ASSERT_TRUE(RmapXfer(&m_form, Ocx(), false));
    EXPECT_EQ(RmapGet(100), Entr(500, false, true));
    EXPECT_EQ(RmapGet(101), Entr(501, true, false));
    EXPECT_EQ(RmapGet(102), RmapBlank);
}

TEST_F(RmapXferLink, ReadOfWhatTheProjectHoldsChangesNothing)
{
    MdlTCurr.FirmVrsn = 0x0205;
    SimRmapDefn(m_sim, 340, 305, false, true);
    RmapSet(340, Entr(305, false, true, "level"));
    ASSERT_TRUE(RmapXfer(&m_form, Ocx(), false));
    EXPECT_EQ(RmapGet(340), Entr(305, false, true, "level"));
    // The change flag depends on a difference found, not on a read having taken place.
    EXPECT_FALSE(PjctChngFlag);
}

// In the first two cases block 0 has already arrived when block 1, at register 40225, fails. Its
// source 101 for address 100 must not be left in place of the project's 9.
TEST_F(RmapXferLink, FailedReadKeepsTheProjectsTable)
{
    struct Case {
        const char *pName;
        int nFctn, nStrt;
        ModSimFalt f;
    };
    const Case aCase[] = {
        {"exception in the second block", 3, 40225, ModSimFalt::Excp(2)},
        {"silence in the second block", 3, 40225, ModSimFalt::Slnt()},
        {"exception on the map", 4, 65520, ModSimFalt::Excp(4)},
    };
    MdlTCurr.FirmVrsn = 0x0205;
    // One address in each of blocks 0, 1 and 2, so a block is still to come after the failing one.
    for (int a : {100, 180, 260})
        SimRmapDefn(m_sim, a, uint16_t(a + 1), false, false);
    for (const Case &c : aCase) {
        SCOPED_TRACE(c.pName);
        RmapCler();
        RmapSet(100, Entr(9, true, true, "kept"));
        RmapSet(340, Entr(305, false, true, "level"));
        // Copied after both entries are set, so that the comparison shows what the read alone did
        // to the map.
        const auto aMap = RmapBlokMap;
        PjctChngFlag = false;
        m_sim.FaltClr();
        m_sim.FaltSet(c.nFctn, c.nStrt, c.f);
        EXPECT_FALSE(RmapXfer(&m_form, Ocx(), false));
        EXPECT_EQ(RmapGet(100), Entr(9, true, true, "kept"));
        EXPECT_EQ(RmapGet(180), RmapBlank);
        EXPECT_EQ(RmapGet(340), Entr(305, false, true, "level"));
        EXPECT_EQ(RmapBlokMap, aMap);
        EXPECT_FALSE(PjctChngFlag);
    }
    // A failure path that skipped releasing the busy count would leave it above zero here.
    EXPECT_EQ(BusyCnt, 0);
}

} // namespace
