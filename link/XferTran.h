#pragma once
// One transaction of a transfer routine, run the one way they all run it: busy level raised, the
// transaction started on behalf of the client window with its status text, a wait that yields to
// the user interface, the busy level lowered. The caller has set the function, start, quantity
// and (for a write) the data words.
#include <QString>
#include <cstdint>

class MbusCtrl;
class QWidget;

// The control's result code: 0 success; MbusCtrl::RsltTerm when the user cancelled the operation
// on its progress window while the transaction ran, or when the command was asked to stop
// (CmndStopAskd) and the transaction did not start.
int16_t XferRun(QWidget *frmForm, MbusCtrl *pOcx, const QString &sStat);
// Function 3 of nQnty registers from nStrt, run as above.
int16_t XferRead(QWidget *frmForm, MbusCtrl *pOcx, int32_t nStrt, int16_t nQnty, const QString &sStat);
// Sets a function 16 of nQnty registers from nStrt with every data word 0, for the caller to fill
// before XferRun.
void XferWritInit(MbusCtrl *pOcx, int32_t nStrt, int16_t nQnty);
