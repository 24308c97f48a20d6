#include "app/ApplBind.h"
#include "forms/FormUtil.h"
#include "forms/frmMain_MDI.h"
#include "link/CommCnct.h"
#include "link/MbusUtil.h"
#include "model/ApplNtfy.h"

#include <gtest/gtest.h>

// Every command the main window offers reaches its area once the program is wired.
TEST(ApplBind, WiresEveryAreaCommand)
{
    MainCmd = MainCmdRec();
    ApplBind();
    EXPECT_TRUE(bool(MainCmd.PrntRprt));
    EXPECT_TRUE(bool(MainCmd.PjctDnld) && bool(MainCmd.PjctUpld));
    EXPECT_TRUE(bool(LinkSesn.Poll.SiteRead));
    EXPECT_TRUE(bool(LinkSesn.Poll.MetrPoll));
    EXPECT_TRUE(bool(LinkSesn.Poll.PrvrPoll));
    EXPECT_TRUE(bool(MainCmd.PjctLoad));
    EXPECT_TRUE(bool(MainCmd.PjctSaveAs));
    EXPECT_TRUE(bool(MainCmd.CommPort));
    EXPECT_TRUE(bool(MainCmd.CommDscn));
    EXPECT_TRUE(FormMakerHas(QStringLiteral("frmMbusMstr")));
    EXPECT_NE(ocxMbus(), nullptr);
    EXPECT_TRUE(bool(LinkSesn.Poll.SiteRead));
    EXPECT_TRUE(bool(LinkSesn.Poll.MetrPoll));
    CommCnctUnbind();
    LinkSesn.Poll = CnctPollRec();
}

// The link's own questions (port settings, password) come while a command waits on the link: the
// main window shows the wait pointer until the question is answered.
TEST(ApplBind, MainWindowWaitsWhileTheLinkAsks)
{
    ApplBind();
    frmMain_MDI *pMain = MainWndw();
    emit ApplNtfy()->LinkAsks(true);
    EXPECT_EQ(pMain->cursor().shape(), Qt::WaitCursor);
    emit ApplNtfy()->LinkAsks(false);
    EXPECT_EQ(pMain->cursor().shape(), Qt::ArrowCursor);
    CommCnctUnbind();
    LinkSesn.Poll = CnctPollRec();
    delete pMain;
}
