#include "HistBind.h"

#include "frmEvlg.h"
#include "frmRkiv.h"

void HistBind()
{
    RkivFormReg();
    EvlgFormReg();
}
