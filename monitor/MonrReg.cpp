#include "MonrReg.h"

#include "MtrdDetl.h"
#include "frmCkAl.h"
#include "frmMtrd.h"
#include "frmOvrl.h"

void MonrFormReg()
{
    OvrlFormReg();
    MtrdFormReg();
    MtrdDetlFormReg();
    CkAlFormReg();
}
