#pragma once
// The parts of a meter's configuration that also move alone: the molar analysis of an analysis
// slot, the linearization curve of a stream, and the layout and header of the daily and hourly
// archive files. Each routine runs one transaction and answers true when its result was 0.
#include "model/PjctData.h"

#include <cstdint>

class MbusCtrl;
class QWidget;

// Slot k (1..4) of meter m. pak carries the mask, count and precision in, the values out.
bool AnlzRead(AnlzPakd &pak, int16_t m, int16_t k, QWidget *frmForm, MbusCtrl *pOcx);
bool AnlzWrit(const AnlzPakd &pak, int16_t m, int16_t k, QWidget *frmForm, MbusCtrl *pOcx);
// Registers an analysis of that mask and precision takes in the module.
int16_t AnlzQnty(const AnlzPakd &pak);

// The curve of stream s of meter m, to and from the project.
bool CrvgRead(int16_t m, int16_t s, QWidget *frmForm, MbusCtrl *pOcx);
bool CrvgWrit(int16_t m, int16_t s, QWidget *frmForm, MbusCtrl *pOcx);

// Archive file b (0 daily, 1 hourly) of meter m.
bool RkivCnfgRead(int16_t m, int16_t b, RkivCnfg &rkiv, QWidget *frmForm, MbusCtrl *pOcx);
bool RkivCnfgWrit(int16_t m, int16_t b, const RkivCnfg &rkiv, QWidget *frmForm, MbusCtrl *pOcx);
bool RkivHedrRead(int16_t m, int16_t b, RkivFileStat &stat, QWidget *frmForm, MbusCtrl *pOcx);
