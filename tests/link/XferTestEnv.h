#pragma once
// A project, its reference tables and the serial control linked to a simulated module of the
// project's type (identity, site and meter behaviour), for the transfer tests.
#include "dict/DictMetr.h"
#include "link/MbusUtil.h"
#include "model/LinkState.h"
#include "model/PjctData.h"
#include "platform/MbusCtrl.h"
#include "project/PjctOper.h"
#include "tests/modsim/ModSim.h"
#include "tests/support/ApplTest.h"
#include "tests/support/ProgLoad.h"
#include "tests/support/SimLink.h"

#include <gtest/gtest.h>

#include <memory>

// A module type by platform code, firmware and stream count (0: any); -1 when none.
inline int XferMdlT(const QString &sPtfm, int32_t nFirm, int nStrs = 0)
{
    for (int t = 1; t < MdlTCnt; ++t) {
        const MdlTInfoRec &r = MdlTInfo[t];
        if (r.PtfmCode == sPtfm && r.FirmVrsn == nFirm && (nStrs == 0 || r.Strs == nStrs))
            return t;
    }
    return -1;
}

// The installed dictionary marks no point as named by its other half; this marks the 32-bit point
// at meter-block offsets r, r + 1 (both halves, as the dictionary lists such points), taking the
// reference temperature's entry as the pattern where an offset has no entry yet.
inline void DictSwapAdd(int32_t r)
{
    const int16_t nTmpl = DictFind(20, true, 0);
    ASSERT_NE(nTmpl, 0);
    for (int32_t a : {r, r + 1}) {
        const int16_t n = DictFind(a, true, 0);
        if (n != 0) {
            DictList[size_t(n)].FlagA |= DictFlagASwap;
            continue;
        }
        DictItem e = DictList[size_t(nTmpl)];
        e.Reg = a;
        e.FlagA |= DictFlagASwap;
        DictList.push_back(e);
        ++DictCnt;
    }
}

// The point the round trips name by its other half.
inline constexpr int32_t SwapOfst = 1000;

class XferTest : public ApplTest {
protected:
    static constexpr int SimSlav = 1;

    void SetUp() override
    {
        ApplTest::SetUp();
        ASSERT_TRUE(ProgLoad(false));
        // The transfers are driven on the control itself, without the connection manager, which
        // logs out of the module at each new project; the control outlives each module.
        m_pOcx = std::make_unique<MbusCtrl>();
        ocxMbusSet(m_pOcx.get());
    }
    void TearDown() override
    {
        ApplTest::TearDown();
        m_pOcx.reset();
        m_pLink.reset();
    }

    MbusCtrl *Ocx() { return m_pOcx.get(); }

    // Starts a module of type t (a new one each time) and a new project of that type linked to it.
    void Start(int t, ModSim::Mode eMode = ModSim::Rtu)
    {
        ASSERT_GE(t, 1) << "no such module type";
        // The control lets go of the last module's line before another module comes up.
        if (m_pLink)
            MbusPortRlse(Ocx());
        m_pLink.reset();
        m_pLink = std::make_unique<SimLink>();
        ASSERT_TRUE(m_pLink->Start(eMode, SimSlav)) << Sim().Error().toStdString();
        PjctNew(int16_t(t));
        // The module names by their other half the points the dictionary of the tests marks so.
        DictSwapAdd(SwapOfst);
        m_pLink->Mdul(t);
        Fresh(t);
    }

    // A new project of type t, linked to the module at its current address.
    void Fresh(int t)
    {
        PjctNew(int16_t(t));
        CommReset();
        Link(Sim().Slav());
    }

    void Link(int nSlav) { ASSERT_TRUE(m_pLink->PortLink(Ocx(), nSlav)); }

    // The transactions the module answered.
    QList<SimReq> Trans() const { return m_pLink->Reqs(); }

    ModSim &Sim() { return m_pLink->sim; }

    std::unique_ptr<SimLink> m_pLink;
    std::unique_ptr<MbusCtrl> m_pOcx;
};
