#pragma once
// Module types for the table tests: row t of MdlTInfo with a chosen firmware version and stream
// count, restored afterwards so that other tests see the tables as they were.
#include "model/MdlType.h"
#include "tests/support/ApplTest.h"

#include <gtest/gtest.h>

class TablTest : public ApplTest {
protected:
    void SetUp() override
    {
        ApplTest::SetUp();
        m_Info = MdlTInfo;
        m_Cnt = MdlTCnt;
    }
    void TearDown() override
    {
        MdlTInfo = m_Info;
        MdlTCnt = m_Cnt;
        ApplTest::TearDown();
    }
    // Replaces the module types by one row per firmware version; answers nothing, row i is aVrsn[i].
    static void MdlTRows(std::initializer_list<int32_t> aVrsn)
    {
        MdlTInfo.clear();
        for (int32_t v : aVrsn) {
            MdlTInfoRec r;
            r.FirmVrsn = v;
            r.Mtrs = 16;
            r.Strs = 4;
            MdlTInfo.append(r);
        }
        MdlTCnt = int16_t(MdlTInfo.size());
    }

private:
    QList<MdlTInfoRec> m_Info;
    int16_t m_Cnt = 0;
};
