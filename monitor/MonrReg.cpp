/*
 * Chains the monitors' own registration functions so that one call runs them.
 */
#include "monitor/MonrReg.h"

#include "monitor/frmCkAl.h"
#include "monitor/frmMtrd.h"
#include "monitor/frmOvrl.h"
#include "monitor/MtrdDetl.h"

void MonrFormReg()
{
    OvrlFormReg();
    MtrdFormReg();
    MtrdDetlFormReg();
    CkAlFormReg();
}
