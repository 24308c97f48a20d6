// Going on line through the connection manager polls the prover of a 2.07 module with the prover
// transfer, as the program wires it.
#include "link/MetrXfer.h"
#include "link/PrvrXfer.h"
#include "link/SiteXfer.h"
#include "link/XferTran.h"
#include "project/PjctOper.h"
#include "tests/link/CnctTestEnv.h"
#include "tests/modsim/SimIdnt.h"
#include "tests/modsim/SimLive.h"
#include "tests/modsim/SimMdul.h"
#include "tests/modsim/SimMetr.h"
#include "tests/modsim/SimPrvr.h"
#include "tests/modsim/SimSite.h"

#include <gtest/gtest.h>

namespace {

class PrvrCnct : public CnctLink {};

TEST_P(PrvrCnct, GoingOnLinePollsTheProver)
{
    const int16_t t = MdlTFind(1746, 41, 0x0207);  // four meters of one stream
    ASSERT_GT(t, 0);
    PjctNew(t);
    CommReset();
    m_sim.SlavSet(SiteCnfg.SlavPrim);
    SimIdntRec idnt;
    idnt.ProdCod1 = 1746;
    idnt.ProdCod2 = 41;
    idnt.FirmCode = 0x0207;
    SimMdulInstall(m_sim, idnt, 4, 1);
    SimPrvrInstall(m_sim);
    SimTextSet(m_sim, SimHold, 65000, "PV-1", 16);
    m_sim.HoldSet(65008, 0x0204);  // master meter prover on meter 2
    LinkSesn.Poll.SiteRead = SiteRead;
    LinkSesn.Poll.MetrPoll = MetrPoll;
    LinkSesn.Poll.PrvrPoll = PrvrPoll;
    PortSet();

    ClntForm form;
    ASSERT_TRUE(CommCnctNeed(&form, CnctLvlPoll, 0));
    EXPECT_EQ(PrvrOnln.PollFlag, -1);
    EXPECT_EQ(PrvrOnln.Tag, "PV-1");
    EXPECT_EQ(PrvrOnln.MstrMetr, 2);
    EXPECT_EQ(PrvrTypeOnln, 4);
    QList<int> aPrvr;
    for (const ModSimTran &r : m_sim.Log())
        if (r.nStrt >= 65000 && r.nStrt < 65280)
            aPrvr << r.nStrt << r.nQnty;
    EXPECT_EQ(aPrvr, (QList<int>{65000, 20, 65100, 60}));
}

INSTANTIATE_TEST_SUITE_P(Framing, PrvrCnct, ::testing::Values(ModSim::Rtu), ModeName);

} // namespace
