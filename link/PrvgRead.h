#pragma once
// The readers of the module's proving state, polled by the proving window: the echo of the prove
// instruction block into PrvgInst, and the prove status, setup and acceptance, prover
// configuration in use, global calculations and run records into PrvgData (the blocks and their
// fields: RegMap.h). Each returns true when all its transactions succeeded; a failure stops
// at once, leaving the blocks read before it new and the rest as they were.
#include "model/OnlnData.h"

#include <QString>
#include <array>
#include <cstdint>

class MbusCtrl;
class QWidget;

bool PrvgInstRead(QWidget *frmForm, MbusCtrl *pOcx);
bool PrvgStatRead(QWidget *frmForm, MbusCtrl *pOcx);
bool PrvgAcptRead(QWidget *frmForm, MbusCtrl *pOcx);
bool PrvgRsltRead(QWidget *frmForm, MbusCtrl *pOcx);
// k 0 (line meter) or 1 (master meter or prover).
bool PrvgMsupRead(QWidget *frmForm, MbusCtrl *pOcx, PrvgMsupRec &rec, int16_t k);
// r 0..8; sName "prove" or "run r".
bool PrvgRunRead(QWidget *frmForm, MbusCtrl *pOcx, int16_t r, const QString &sName);
