#pragma once
// The readers of the module's proving state, polled by the proving window: the echo of the prove
// instruction block (holding registers from 65280) into PrvgInst, and the prove status, setup and
// acceptance, prover configuration in use, global calculations and run records (input registers
// from 62400) into PrvgData. Each returns true when all its transactions succeeded; a failure stops
// at once, leaving the blocks read before it new and the rest as they were.
#include "OnlnData.h"

#include <QString>
#include <array>
#include <cstdint>

class MbusCtrl;
class QWidget;

bool PrvgInstRead(QWidget *frmForm, MbusCtrl *pOcx);
bool PrvgStatRead(QWidget *frmForm, MbusCtrl *pOcx);
bool PrvgAcptRead(QWidget *frmForm, MbusCtrl *pOcx);
bool PrvgRsltRead(QWidget *frmForm, MbusCtrl *pOcx);
// nOfst 10 (line meter) or 70 (second record) above 62400.
bool PrvgMsupRead(QWidget *frmForm, MbusCtrl *pOcx, PrvgMsupRec &rec, int16_t nOfst);
// r 0..8; sName "prove" or "run r".
bool PrvgRunRead(QWidget *frmForm, MbusCtrl *pOcx, int16_t r, const QString &sName);
