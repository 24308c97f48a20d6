#include "ApplBind.h"

#include "CnfgScript.h"
#include "CommCnct.h"
#include "PrntCnfg.h"
#include "frmMain_MDI.h"

void ApplBind()
{
    CnfgBind();
    MainCmd.PrntRprt = PrntRprt;
    // The serial control, the connection manager and the Communications commands.
    CommCnctBind();
}
