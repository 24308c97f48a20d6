#pragma once
// The proving tests against the simulated module: the module on RTU with its proving behaviour,
// the program's control on COM3 at write level, the reference tables, and the proving records,
// images and view flags put back to blank around each test.
#include "ApplGlob.h"
#include "ApplTest.h"
#include "CommCnct.h"
#include "LinkForm.h"
#include "LinkState.h"
#include "MbusCtrl.h"
#include "MbusUtil.h"
#include "MdlType.h"
#include "ModSim.h"
#include "MsysInfo.h"
#include "PortConfTemp.h"
#include "PrvgLogc.h"
#include "OnlnData.h"
#include "PrvgRead.h"
#include "SeamRec.h"
#include "SimLive.h"
#include "SimPrvg.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QWidget>
#include <gtest/gtest.h>

#include <memory>

// One request: function, start, quantity.
struct PrvgReq {
    int nFctn, nStrt, nQnty;
    bool operator==(const PrvgReq &) const = default;
};
inline std::ostream &operator<<(std::ostream &os, const PrvgReq &r)
{
    return os << r.nFctn << "/" << r.nStrt << "/" << r.nQnty;
}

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
        MsysInit();
        DnsUInit();
        ASSERT_TRUE(m_sim.Start(ModSim::Rtu, 1)) << m_sim.Error().toStdString();
        m_conf.Set(QStringLiteral("COM3=%1\n").arg(m_sim.MstrDvce()));
        m_pOcx = std::make_unique<MbusCtrl>();
        CommCnctBind(m_pOcx.get());
        LinkFormReg();
        PortLoclRec port;
        port.ComIndx = 2;
        port.RspTmot = 1000;
        port.SlavAddr = 1;
        port.Baud = 6;
        ASSERT_TRUE(MbusPortCnfg(Ocx(), port));
        PortLocl = port;
        PortLocl.CnctLvl = CnctLvlWrit;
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
        CommCnctUnbind();
        ocxMbusSet(nullptr);
        m_pOcx.reset();
        m_sim.Stop();
        ApplTest::TearDown();
    }

    MbusCtrl *Ocx() { return m_pOcx.get(); }

    QList<PrvgReq> Reqs(int nWant = 0) const
    {
        m_sim.LogWait(nWant, 2000);
        QList<PrvgReq> a;
        for (const ModSimTran &t : m_sim.Log())
            a.append({t.nFctn, t.nStrt, t.nQnty});
        return a;
    }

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

    ModSim m_sim;
    PortConfTemp m_conf;
    std::unique_ptr<MbusCtrl> m_pOcx;
    MsgBoxRec m_box;
};
