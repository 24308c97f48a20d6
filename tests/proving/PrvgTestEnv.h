#pragma once
// The proving tests against the simulated module: the module on RTU with its proving behaviour,
// the program's control on COM3 at write level, the program loaded as it starts (without its main
// window), and the proving records, images and view flags put back to blank around each test.
#include "link/PrvgRead.h"
#include "model/ApplGlob.h"
#include "model/LinkState.h"
#include "model/MdlType.h"
#include "model/OnlnData.h"
#include "proving/PrvgLogc.h"
#include "tests/modsim/SimLive.h"
#include "tests/modsim/SimPrvg.h"
#include "tests/support/ApplTest.h"
#include "tests/support/ProgLoad.h"
#include "tests/support/SeamRec.h"
#include "tests/support/SimLink.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QWidget>
#include <gtest/gtest.h>

#include <memory>

using PrvgReq = SimReq;

// Yields to the user interface for nMs.
inline void Spin(int nMs)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < nMs)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

class PrvgLink : public ApplTest {
protected:
    void SetUp() override
    {
        ApplTest::SetUp();
        ASSERT_TRUE(ProgLoad(false));
        ASSERT_TRUE(m_link.Start()) << m_sim.Error().toStdString();
        ASSERT_TRUE(m_link.Bind(SimLink::TmotSure, CnctLvlWrit));
        MdlTCurr.Mtrs = 16;
        MdlTCurr.Strs = 4;
    }
    void TearDown() override
    {
        // The windows close as the user closes them, before the link goes.
        for (QWidget *p : QApplication::topLevelWidgets())
            if (p->isVisible())
                p->close();
        QCoreApplication::processEvents();
        m_link.Stop();
        ApplTest::TearDown();
    }

    MbusCtrl *Ocx() { return m_link.Ocx(); }

    QList<PrvgReq> Reqs(int nWant = 0) const { return m_link.Reqs(nWant); }

    // A prove on the module: status, line meter m, prover of nType with nOpts, runs per prove
    // nTotl, nDone runs completed, run r seeded with 10 r and the average with 1.
    void Prove(uint16_t nFlag, int m, int nType, uint16_t nOpts, int16_t nTotl, int16_t nDone)
    {
        SimPrvgStat(m_sim, nFlag, nDone, nDone);
        SimPrvgMsup(m_sim, 10, m, 1, 0, 1, 1, "FT-104");
        SimPrvgMsup(m_sim, 70, 0, 2, 0, 1, 1, "PRV-1");
        SimPrvgPcfg(m_sim, nType, 0, nTotl, 2, 3);
        SimPrvgPopt(m_sim, nOpts, nTotl, 0, 0, 1.0f);
        SimPrvgGlbl(m_sim, 0.001f, 0.0002f, 0.0005f);
        for (int r = 1; r <= nDone; ++r)
            SimPrvgRun(m_sim, r, float(10 * r));
        SimPrvgRun(m_sim, 0, 1.0f);
        PrvrTypeOnln = int16_t(nType);
    }

    SimLink m_link;
    ModSim &m_sim = m_link.sim;
    MsgBoxRec m_box;
};
