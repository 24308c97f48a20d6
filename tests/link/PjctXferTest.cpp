// The whole-project transfers on their own, against the simulated module: no main window, no
// progress window, no message box; what they did is in their answer and the module's log.
#include "link/PjctXfer.h"
#include "project/PjctOper.h"
#include "tests/support/ApplTest.h"
#include "tests/support/PjctFull.h"
#include "tests/support/SimProg.h"

#include "forms/frmTrak.h"
#include "platform/LumoUtl.h"
#include "projfile/CnfgScript.h"
#include "regmap/RegBlk.h"

#include <QElapsedTimer>

#include <gtest/gtest.h>

namespace {

class PjctXfer : public ApplTest {
protected:
    void SetUp() override
    {
        ApplTest::SetUp();
        ASSERT_TRUE(rig.Init(false));
        // The upload stamps the change time anew: the clock is held still.
        LumoDttmSysFix(0x1234567);
        t = PjctXferMdlT(0x0207);
        ASSERT_GE(t, 1);
        ASSERT_TRUE(rig.Start(t)) << rig.sim.Error().toStdString();
        PjctNew(t);
        PjctFullMake();
    }
    void TearDown() override
    {
        // Nothing here opens a window of its own.
        EXPECT_EQ(MainWndwLoaded(), nullptr);
        EXPECT_EQ(TrakForm(), nullptr);
        LumoDttmSysFix(0);
        ApplTest::TearDown();
        rig.Term();
    }
    // The transfer in one direction, its steps recorded; it is asked to stop after step nStop.
    PjctXferRslt Run(bool bDnld, int nStop = 0)
    {
        steps.clear();
        PjctXferPrgs p{[this](const QString &s) { steps.append(s); },
                       [this, nStop] { return nStop > 0 && steps.size() >= nStop; }};
        return bDnld ? PjctDnld(nullptr, rig.Ocx(), p) : PjctUpld(nullptr, rig.Ocx(), p);
    }
    QStringList Script()
    {
        QStringList l;
        CnfgBuild(l, false);
        return l;
    }

    SimProg rig;
    int16_t t = 0;
    QStringList steps;
};

// A full project goes into the module and comes back into a new project unchanged, every step
// told as it starts and no failure reported.
TEST_F(PjctXfer, RoundTripWithoutAnyWindow)
{
    const QStringList orig = Script();
    const PjctXferRslt d = Run(true);
    EXPECT_EQ(d.Stat, PjctXferRslt::Done);
    EXPECT_EQ(d.AnlzFail | d.CrvgFail, 0u);
    ASSERT_EQ(steps.size(), MdlTCurr.Mtrs + 2);
    EXPECT_EQ(steps.first(), QStringLiteral("Downloading meter 1 configuration ..."));
    EXPECT_EQ(steps.mid(steps.size() - 2), (QStringList{QStringLiteral("Downloading prover configuration ..."),
                                                         QStringLiteral("Downloading site configuration ...")}));

    PjctNew(t);
    UpldIncm = true;
    const PjctXferRslt u = Run(false);
    EXPECT_EQ(u.Stat, PjctXferRslt::Done);
    EXPECT_FALSE(u.Incm);
    EXPECT_FALSE(UpldIncm);
    ASSERT_EQ(steps.size(), MdlTCurr.Mtrs + 2);
    EXPECT_EQ(steps.mid(0, 3), (QStringList{QStringLiteral("Uploading site configuration ..."),
                                            QStringLiteral("Uploading prover configuration ..."),
                                            QStringLiteral("Uploading meter 1 configuration ...")}));
    // Compared line by line: a whole list would print unreadably.
    const QStringList back = Script();
    ASSERT_GT(orig.size(), 100);
    ASSERT_EQ(back.size(), orig.size());
    for (int i = 0; i < orig.size(); ++i)
        EXPECT_EQ(back[i].toStdString(), orig[i].toStdString()) << i;
}

// A failed transaction ends the transfer there and names the group; a stop asked between steps
// ends it too. An upload that got past the site leaves the project marked incomplete.
TEST_F(PjctXfer, FailuresAndStopsSayWhereTheyEnded)
{
    struct Case {
        const char *pName;
        bool bDnld;
        int nFctn, nStrt;  // the faulted request (0: none)
        int nStop;         // stop asked after this many steps (0: never)
        PjctXferRslt::End eStat;
        PjctXferPart ePart;
        int16_t nMetr;
        bool bIncm;
    };
    const int nMetr6 = 8000 + 2000 * 5;
    const Case aCase[] = {
        {"DnldMeter6", true, 16, nMetr6 + 10, 0, PjctXferRslt::Fail, PjctXferPart::Metr, 6, false},
        {"DnldProver", true, 16, 65100, 0, PjctXferRslt::Fail, PjctXferPart::Prvr, 0, false},
        {"DnldSite", true, 16, 100, 0, PjctXferRslt::Fail, PjctXferPart::Site, 0, false},
        {"DnldStop", true, 0, 0, 2, PjctXferRslt::Stop, PjctXferPart::None, 0, false},
        {"UpldSite", false, 3, 100, 0, PjctXferRslt::Fail, PjctXferPart::Site, 0, false},
        {"UpldProver", false, 3, 65100, 0, PjctXferRslt::Fail, PjctXferPart::Prvr, 0, true},
        {"UpldMeter6", false, 3, nMetr6 + 130, 0, PjctXferRslt::Fail, PjctXferPart::Metr, 6, true},
        {"UpldStop", false, 0, 0, 1, PjctXferRslt::Stop, PjctXferPart::None, 0, true},
    };
    for (const Case &c : aCase) {
        SCOPED_TRACE(c.pName);
        UpldIncm = false;
        rig.sim.FaltClr();
        if (c.nFctn)
            rig.sim.FaltSet(c.nFctn, c.nStrt, ModSimFalt::Excp(2));
        const PjctXferRslt r = Run(c.bDnld, c.nStop);
        EXPECT_EQ(r.Stat, c.eStat);
        EXPECT_EQ(r.Part, c.ePart);
        EXPECT_EQ(r.Metr, c.nMetr);
        EXPECT_EQ(r.Incm, c.bIncm);
        EXPECT_EQ(UpldIncm, c.bIncm);
        if (c.nFctn) {
            EXPECT_EQ(rig.Ocx()->Result(), 2);
        }
        if (c.nStop) {
            EXPECT_EQ(steps.size(), c.nStop);
        }
        // A failed meter is the last step told.
        if (c.ePart == PjctXferPart::Metr) {
            EXPECT_TRUE(steps.last().contains(QStringLiteral("meter 6 "))) << steps.last().toStdString();
        }
    }
}

// The simulator's line emulation, which the benchmark measures against: each answer leaves only
// after its request and itself would have crossed the line, and the log keeps that time.
TEST(PjctXferWire, AnswerWaitsForItsWireTime)
{
    SimProg rig;
    ASSERT_TRUE(rig.Init());
    ASSERT_TRUE(rig.Start(PjctXferMdlT(0x0207)));
    rig.sim.WireSet(19200);
    MbusCtrl *pOcx = rig.Ocx();
    struct Case {
        int nFctn, nQnty, nRqst, nAnsw;  // request and answer frames in characters (RTU)
    };
    for (const Case &c : {Case{3, 125, 8, 255}, Case{16, 10, 29, 8}}) {
        rig.sim.LogClr();
        MbusTranSet(pOcx, int16_t(c.nFctn), 8000, int16_t(c.nQnty));
        QElapsedTimer tmr;
        tmr.start();
        MbusRfsh(nullptr, QString());
        MbusWait(pOcx);
        const qint64 nUs = tmr.nsecsElapsed() / 1000;
        EXPECT_EQ(pOcx->Result(), 0);
        const int nWant = int(int64_t(c.nRqst + c.nAnsw) * 10 * 1000000 / 19200);
        const QList<ModSimTran> log = rig.sim.Log();
        ASSERT_EQ(log.size(), 1);
        EXPECT_EQ(log[0].nWireUs, nWant);
        EXPECT_GE(nUs, nWant);
    }
    rig.Term();
}

} // namespace
