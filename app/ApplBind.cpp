#include "ApplBind.h"

#include "CnfgScript.h"
#include "PrntCnfg.h"
#include "XferTran.h"
#include "frmMain_MDI.h"

void ApplBind()
{
    CnfgBind();
    MainCmd.PrntRprt = PrntRprt;
    XferBind();
}
