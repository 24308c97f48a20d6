#include "ApplBind.h"

#include "CommCnct.h"
#include "PrntCnfg.h"
#include "PrvrXfer.h"
#include "frmMain_MDI.h"

void ApplBind()
{
    MainCmd.PrntRprt = PrntRprt;
    CnctPoll.PrvrPoll = PrvrPoll;
}
