#pragma once
// The whole program as it starts, for tests that drive it through its windows: the tables, the
// dictionary, the main window and every library's wiring, with no start-up banner to answer.
#include "app/ApplBind.h"
#include "model/LinkState.h"
#include "model/MdlType.h"
#include "project/PjctOper.h"
#include "tests/support/ProgLoad.h"

#include <gtest/gtest.h>

inline void ProgStart()
{
    ASSERT_TRUE(ProgLoad());
    ApplBind();
}

// A new project of module type t, and the link reset as after File > New.
inline void ProgNewOf(int16_t t)
{
    ASSERT_GT(t, 0);
    PjctNew(t);
    CommReset();
}

// The same for the module type with these product codes and firmware. The default is a type with
// several meters and streams.
inline void ProgNew(int16_t nCode1 = 1756, int16_t nCode2 = 164, int32_t nFirm = 0x0207)
{
    const int16_t t = MdlTFind(nCode1, nCode2, nFirm);
    ASSERT_GT(t, 0) << "no module type " << nCode1 << "/" << nCode2 << " firmware " << nFirm;
    ProgNewOf(t);
}
