#pragma once
// The on-line reads of one meter: MetrSync refreshes the few configuration words that change while
// the module runs (active stream, stream mask, calibration bits, control options) in MetrOnln;
// MetrMonrRead then reads the meter's live values into OnlnData. Both only read (function 3);
// the caller has checked MbusBusy and obtained connection level 3.
#include "link/CnfgCdec.h"
#include "model/OnlnData.h"

#include <QString>
#include <array>
#include <cstdint>

class MbusCtrl;
class QWidget;

// True when the read succeeded and MetrOnln[m - 1] was updated. Meter numbers outside 1..16 fail.
bool MetrSync(int16_t m, QWidget *frmForm, MbusCtrl *pOcx);
// True when every read succeeded and the whole OnlnData[m - 1] was refreshed. A failure stops at
// once: the blocks read before it are new, the rest keep their values, the valid flag is unchanged.
bool MetrMonrRead(int16_t m, QWidget *frmForm, MbusCtrl *pOcx);
