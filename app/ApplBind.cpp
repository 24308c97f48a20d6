#include "ApplBind.h"

#include "CnfgScript.h"
#include "CommCmnd.h"
#include "CommCnct.h"
#include "MonrReg.h"
#include "FormUtil.h"
#include "HistBind.h"
#include "LinkForm.h"
#include "MetrDlgs.h"
#include "MetrXfer.h"
#include "PjctCmnd.h"
#include "PrntCnfg.h"
#include "PrvrXfer.h"
#include "SiteForm.h"
#include "SiteXfer.h"
#include "frmDictDspl.h"
#include "frmMain_MDI.h"
#include "frmCnfgMetr.h"
#include "frmMbusMstr.h"
#include "frmPrvg.h"

void ApplBind()
{
    CoreFormReg();
    CnfgBind();
    // The serial control and the connection manager's commands.
    CommCnctBind();
    CommCmndBind();
    LinkFormReg();
    MetrFormReg();
    MdlgFormReg();
    MainCmd.PrntRprt = PrntRprt;
    // What going on line reads: the site and every meter, and from 2.07 the prover.
    LinkSesn.Poll.SiteRead = SiteRead;
    LinkSesn.Poll.MetrPoll = MetrPoll;
    LinkSesn.Poll.PrvrPoll = PrvrPoll;
    PjctCmndBind();
    SiteFormReg();
    HistBind();
    PrvgFormReg();
    DictFormReg();
    MonrFormReg();
}
