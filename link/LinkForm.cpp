#include "LinkForm.h"

#include "FormName.h"
#include "FormUtil.h"
#include "frmMain_MDI.h"
#include "frmMbusMstr.h"
#include "frmPortLocl.h"
#include "frmPswd.h"

void LinkFormReg()
{
    MbusMstrFormReg();
    FormMakerSet(FormName::frmPortLocl, [] { return new frmPortLocl(MainWndwLoaded()); });
    FormMakerSet(FormName::frmPswd, [] { return new frmPswd(MainWndwLoaded()); });
}
