#pragma once
// Reference tables loaded from the installed module-type file, and a finder for a module type
// with given properties, for the project tests.
#include "model/MdlType.h"
#include "model/MsysInfo.h"
#include "model/PjctData.h"
#include "project/PjctOper.h"
#include "tests/support/ApplTest.h"

#include <gtest/gtest.h>

#include <functional>

inline void PjctTablesLoad() { ASSERT_TRUE(ApplTablesInit()); }

// First module type (row 1 on) that meets the test; -1 when none.
inline int MdlTWith(const std::function<bool(const MdlTInfoRec &, const PtfmInfoRec &)> &test)
{
    for (int t = 1; t < MdlTCnt; ++t)
        if (test(MdlTInfo[t], PtfmInfo[MdlTInfo[t].PtfmIndx]))
            return t;
    return -1;
}

inline int MdlTFirm(int32_t nFirm)
{
    return MdlTWith([nFirm](const MdlTInfoRec &m, const PtfmInfoRec &) { return m.FirmVrsn == nFirm; });
}

class PjctTest : public ApplTest {
protected:
    void SetUp() override
    {
        ApplTest::SetUp();
        PjctTablesLoad();
    }
    // A new project of the first module type that meets the test.
    void NewOf(const std::function<bool(const MdlTInfoRec &, const PtfmInfoRec &)> &test)
    {
        const int t = MdlTWith(test);
        ASSERT_GE(t, 1) << "no such module type in ProcType.dat";
        PjctNew(t);
    }
};
