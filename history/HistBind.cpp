/*
 * Runs the registration of each reader window, so their openers work once HistBind returns.
 */
#include "history/HistBind.h"

#include "model/LogCat.h"

#include "history/frmAudt.h"
#include "history/frmEvlg.h"
#include "history/frmRkiv.h"

Q_LOGGING_CATEGORY(lcHistory, "qmx.history", QtWarningMsg)

void HistBind()
{
    RkivFormReg();
    EvlgFormReg();
    AudtFormReg();
}
