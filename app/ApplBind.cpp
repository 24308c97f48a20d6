#include "ApplBind.h"

#include "PrntCnfg.h"
#include "frmMain_MDI.h"

void ApplBind()
{
    MainCmd.PrntRprt = PrntRprt;
}
