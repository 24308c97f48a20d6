#pragma once
// Module identification: reads the identification block (holding registers 0 to 19), checks the
// module type and firmware against the project, and works out the access the module grants.
#include <cstdint>

class MbusCtrl;
class QWidget;

inline constexpr int IdntRegCnt = 20;

enum MdulVrfyRslt : int16_t {
    MdulVrfyOk = 0,
    MdulVrfyRead = 1,  // the read failed
    MdulVrfyType = 2,  // not a module of the wanted type, or of no known type
    MdulVrfyFirm = 3,  // the firmware needs a later version of the program
};

// Reads the block (status text "Verifying module connection") on behalf of frmForm (or of no
// window) and takes it in as MdulVrfyRegs does. Wanted type 0 accepts any known type.
int16_t MdulVrfy(QWidget *frmForm, MbusCtrl *pOcx, int16_t nMdlT);
// The identification block as read: MdulIdnt is filled and the access bits added to when the
// module is accepted; on refusal only the refusal texts (MdlName, VrsnText) change.
int16_t MdulVrfyRegs(const uint16_t aReg[IdntRegCnt], int16_t nMdlT);
