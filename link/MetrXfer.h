#pragma once
// One meter's configuration between its block of 2000 holding registers (from 8000 + 2000 (m - 1))
// and the program: the whole of it into the project (MetrUpld), the key part into the module image
// (MetrPoll), the project's meter and stream groups into the module (MetrDnld). Each stops at the
// first failed transaction and answers false; the control's Result tells why.
#include "model/PjctData.h"
#include "regmap/RegWord.h"

#include <cstdint>

class MbusCtrl;
class QWidget;

bool MetrUpld(int16_t m, QWidget *frmForm, MbusCtrl *pOcx);
bool MetrPoll(int16_t m, QWidget *frmForm, MbusCtrl *pOcx);
bool MetrDnld(int16_t m, QWidget *frmForm, MbusCtrl *pOcx);

// The module image's own fields of a meter block (MetrOnlnFlds) from the transaction just read,
// which started nFrom words into the block.
struct MetrOnlnRec;
void MetrOnlnDcod(MetrOnlnRec &o, int8_t nBlok, MbusCtrl *pOcx, int16_t nFrom = 0);

// The linearization curve's words in a stream's block, and the curve to and from an image of them.
int16_t StrmCrvgWord();
void StrmCrvgDcod(StrmCnfg &r, RegWordsC w);
void StrmCrvgEncd(const StrmCnfg &r, RegWords w);
