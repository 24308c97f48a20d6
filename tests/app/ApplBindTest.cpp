#include "ApplBind.h"
#include "frmMain_MDI.h"

#include <gtest/gtest.h>

// Every command the main window offers reaches its area once the program is wired.
TEST(ApplBind, WiresEveryAreaCommand)
{
    MainCmd = MainCmdRec();
    ApplBind();
    EXPECT_TRUE(bool(MainCmd.PrntRprt));
    EXPECT_TRUE(bool(MainCmd.PjctLoad));
    EXPECT_TRUE(bool(MainCmd.PjctSaveAs));
}
