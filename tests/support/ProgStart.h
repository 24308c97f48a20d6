#pragma once
// The whole program as it starts, for tests that drive it through its windows: the tables, the
// dictionary, the main window and every library's wiring, with no start-up banner to answer.
#include "ApplBind.h"
#include "ApplTabl.h"
#include "DictMetr.h"
#include "frmMain_MDI.h"

#include <gtest/gtest.h>

inline void ProgStart()
{
    ASSERT_TRUE(ApplTablesInit());
    ASSERT_TRUE(DictLoadFile(QStringLiteral(QMX_BIN_DIR "/DictMetr.dat")));
    BanrHook = [](QWidget *) { return true; };
    MainWndwBind();
    ApplBind();
}
