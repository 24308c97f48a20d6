#include "app/ApplBind.h"
#include "editors/FormReg.h"

#include "app/CommCmnd.h"
#include "app/PjctCmnd.h"
#include "forms/FormUtil.h"
#include "forms/frmMain_MDI.h"
#include "history/HistBind.h"
#include "link/CommCnct.h"
#include "link/frmMbusMstr.h"
#include "link/LinkForm.h"
#include "link/MetrXfer.h"
#include "link/PrvrXfer.h"
#include "link/SiteXfer.h"
#include "meter/frmCnfgMetr.h"
#include "meter/MetrDlgs.h"
#include "monitor/MonrReg.h"
#include "plctags/frmDictDspl.h"
#include "projfile/CnfgScript.h"
#include "projfile/PrntCnfg.h"
#include "proving/frmPrvg.h"
#include "site/SiteForm.h"

void ApplBind()
{
    EdtrFormReg();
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
