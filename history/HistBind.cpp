#include "HistBind.h"

#include "frmRkiv.h"

void HistBind()
{
    RkivFormReg();
}
