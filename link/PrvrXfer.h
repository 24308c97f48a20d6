#pragma once
// The module's one prover: configuration in three holding-register groups (65000: 96 words, 100
// where the module type keeps PLC image addresses; 65100: six input scalings; 65200: the device
// identification). The callers run these only for firmware 2.07 and later.
class MbusCtrl;
class QWidget;

// All three groups into PrvrCnfg. True when every read succeeded; a failure returns at once,
// leaving the groups decoded so far in the project and its valid flag unchanged.
bool PrvrUpld(QWidget *frmForm, MbusCtrl *pOcx);
// The first 20 words of group 1 and group 2 into PrvrOnln; the module's prover type follows.
bool PrvrPoll(QWidget *frmForm, MbusCtrl *pOcx);
// All three groups from PrvrCnfg. A module that refuses a prover write with exception 1 has
// taken it: such a write counts as done. True when all three were written.
bool PrvrDnld(QWidget *frmForm, MbusCtrl *pOcx);
