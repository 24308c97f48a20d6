#include "HistBind.h"

#include "LogCat.h"

#include "frmAudt.h"
#include "frmEvlg.h"
#include "frmRkiv.h"

Q_LOGGING_CATEGORY(lcHistory, "qmx.history", QtWarningMsg)

void HistBind()
{
    RkivFormReg();
    EvlgFormReg();
    AudtFormReg();
}
