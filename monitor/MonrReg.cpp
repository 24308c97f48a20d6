#include "MonrReg.h"

#include "ApplGlob.h"
#include "MtrdDetl.h"
#include "frmAcma.h"
#include "frmCkAl.h"
#include "frmMtrd.h"
#include "frmOvrl.h"

void MonrFormReg()
{
    OvrlFormReg();
    MtrdFormReg();
    MtrdDetlFormReg();
    CkAlFormReg();
    ApplStateJoin([] {
        AcmaOpen = FlowOpen = PvinOpen = PulsOpen = CtpwOpen = TPfcOpen = false;
        AcmaRsetMask = 0;
    });
}
