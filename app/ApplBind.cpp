#include "ApplBind.h"

#include "CommCnct.h"
#include "PjctXfer.h"
#include "PrntCnfg.h"
#include "frmMain_MDI.h"

void ApplBind()
{
    MainCmd.PrntRprt = PrntRprt;
    // The serial control and the connection manager's commands.
    CommCnctBind();
    PjctXferBind();
}
