#pragma once
// The program loaded as it starts, without its main window, and a new project of a chosen module
// type, for the site area's tests.
#include "model/LinkState.h"
#include "model/MdlType.h"
#include "model/MsysInfo.h"
#include "model/PjctData.h"
#include "project/PjctOper.h"
#include "tests/support/ApplTest.h"
#include "tests/support/ProgLoad.h"

#include <QString>
#include <gtest/gtest.h>

// A module type by platform code, firmware, meters and streams (0: any); -1 when none.
inline int16_t SiteMdlT(const char *pPtfm, int32_t nFirm, int nMtrs = 0, int nStrs = 0)
{
    for (int t = 1; t < MdlTCnt; ++t) {
        const MdlTInfoRec &r = MdlTInfo[t];
        if (r.PtfmCode == QLatin1String(pPtfm) && r.FirmVrsn == nFirm && (nMtrs == 0 || r.Mtrs == nMtrs)
            && (nStrs == 0 || r.Strs == nStrs))
            return int16_t(t);
    }
    return -1;
}

class SiteTabl : public ApplTest {
protected:
    void SetUp() override
    {
        ApplTest::SetUp();
        ASSERT_TRUE(ProgLoad(false));
    }
    // A new project of that type, unchanged.
    void New(int16_t t)
    {
        ASSERT_GE(t, 1) << "no such module type";
        PjctNew(t);
        CommReset();
        PjctChngFlag = false;
    }
};
