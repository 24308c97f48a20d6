#include "link/XferTran.h"

#include "forms/CmndGard.h"
#include "forms/frmTrak.h"
#include "link/CommCnct.h"
#include "link/MbusUtil.h"
#include "model/ApplGlob.h"
#include "platform/MbusCtrl.h"

int16_t XferRun(QWidget *frmForm, MbusCtrl *pOcx, const QString &sStat)
{
    // Cancel on the progress window ends the operation as soon as the transaction under way is
    // over, not at the end of the step it belongs to: a silent module would hold it for seconds.
    const bool bTrak = TrakForm() != nullptr;
    // The main window closing, or the link let go, stops a command before its next transaction:
    // one more would hold the close up, or open the port again.
    if (CmndStopAskd()) {
        MbusStopShow(frmForm);
        return MbusCtrl::RsltTerm;
    }
    MbusRfshWait(frmForm, pOcx, sStat);
    if (bTrak && TrakCncl)
        return MbusCtrl::RsltTerm;
    return pOcx->Result();
}

int16_t XferRead(QWidget *frmForm, MbusCtrl *pOcx, int32_t nStrt, int16_t nQnty, const QString &sStat)
{
    MbusTranSet(pOcx, 3, nStrt, nQnty);
    return XferRun(frmForm, pOcx, sStat);
}

void XferWritInit(MbusCtrl *pOcx, int32_t nStrt, int16_t nQnty)
{
    MbusTranSet(pOcx, 16, nStrt, nQnty);
    MbusTranClr(pOcx, nQnty);
}
