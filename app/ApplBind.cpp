#include "ApplBind.h"

#include "CnfgScript.h"
#include "CommCnct.h"
#include "PrntCnfg.h"
#include "XferTran.h"
#include "frmMain_MDI.h"

void ApplBind()
{
    CnfgBind();
    MainCmd.PrntRprt = PrntRprt;
    // The serial control, the connection manager and the Communications commands.
    CommCnctBind();
    // Going on line reads the site and polls the meters with the transfer routines.
    XferBind();
}
