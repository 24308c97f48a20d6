// Going on line through the connection manager reads the site and polls every meter of the type
// with the transfer routines.
#include "link/MetrXfer.h"
#include "link/SiteXfer.h"
#include "link/XferTran.h"
#include "project/PjctOper.h"
#include "regmap/RegBlk.h"
#include "tests/link/CnctTestEnv.h"
#include "tests/modsim/SimIdnt.h"
#include "tests/modsim/SimMdul.h"
#include "tests/modsim/SimMetr.h"
#include "tests/modsim/SimSite.h"

#include <gtest/gtest.h>

namespace {

class XferCnct : public CnctLink {};

TEST_P(XferCnct, GoingOnLinePollsTheSiteAndEveryMeter)
{
    const int16_t t = MdlTFind(1769, 44, 0x0206);  // four meters of four streams
    ASSERT_GT(t, 0);
    PjctNew(t);
    CommReset();
    // The module takes the project's slave address and, below, an identity that matches the
    // project's type; SiteRead refuses a module of another type.
    m_sim.SlavSet(SiteCnfg.SlavPrim);
    SimIdntRec idnt;
    idnt.ProdCod1 = 1769;
    idnt.ProdCod2 = 44;
    idnt.FirmCode = 0x0206;
    SimMdulInstall(m_sim, idnt, 4, 4);
    // 0x4D is M and 0x33 is 3; the two padding spaces, 0x2020, are absent from the tag expected
    // below.
    m_sim.HoldSet(MetrAddr(3) + 10, {0x4D33, 0x2020});  // meter 3's tag "M3"
    // The connection manager runs the transfers through these pointers, so they are set before the
    // level is raised.
    LinkSesn.Poll.SiteRead = SiteRead;
    LinkSesn.Poll.MetrPoll = MetrPoll;
    PortSet();

    ClntForm form;
    ASSERT_TRUE(CommCnctNeed(&form, CnctLvlPoll, 0));
    EXPECT_EQ(PortLocl.CnctLvl, CnctLvlPoll);
    EXPECT_EQ(SiteImage.Vald, -1);
    // Picks out the 80-register reads at the start of each meter block: a start of 12000 gives
    // (12000 - 8000) / 2000 + 1 = meter 3. The comparison also fixes the order and rules out a
    // second poll.
    QList<int> aMetr;
    for (const ModSimTran &r : m_sim.Log())
        if (r.nFctn == 3 && r.nQnty == 80 && r.nStrt >= 8000 && (r.nStrt - 8000) % 2000 == 0)
            aMetr.append((r.nStrt - 8000) / 2000 + 1);
    EXPECT_EQ(aMetr, (QList<int>{1, 2, 3, 4}));
    for (int m = 1; m <= 4; ++m)
        EXPECT_EQ(MetrOnln[m - 1].PollFlag, -1) << m;
    EXPECT_EQ(MetrOnln[2].Tag, QStringLiteral("M3"));
    EXPECT_TRUE(form.Stat().isEmpty()) << "the status line stays still while the level rises";
}

INSTANTIATE_TEST_SUITE_P(Framing, XferCnct, ::testing::Values(ModSim::Rtu), ModeName);

} // namespace
