#pragma once
// The whole program as it starts, for tests that drive it through its windows: the tables, the
// dictionary, the main window and every library's wiring, with no start-up banner to answer.
#include "app/ApplBind.h"
#include "tests/support/ProgLoad.h"

#include <gtest/gtest.h>

inline void ProgStart()
{
    ASSERT_TRUE(ProgLoad());
    ApplBind();
}
