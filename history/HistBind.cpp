#include "HistBind.h"

#include "frmAudt.h"
#include "frmEvlg.h"
#include "frmRkiv.h"

void HistBind()
{
    RkivFormReg();
    EvlgFormReg();
    AudtFormReg();
}
