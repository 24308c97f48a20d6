/*
 * Registers makers for the link windows under their form names; each maker creates its window only
 * when it is called.
 */
#include "link/LinkForm.h"

#include "forms/FormName.h"
#include "forms/FormUtil.h"
#include "forms/frmMain_MDI.h"
#include "link/frmMbusMstr.h"
#include "link/frmPortLocl.h"
#include "link/frmPswd.h"

void LinkFormReg()
{
    MbusMstrFormReg();
    FormMakerSet(FormName::frmPortLocl, [] { return new frmPortLocl(MainWndwLoaded()); });
    FormMakerSet(FormName::frmPswd, [] { return new frmPswd(MainWndwLoaded()); });
}
