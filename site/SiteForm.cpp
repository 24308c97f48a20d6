#include "SiteForm.h"

#include "ApplGlob.h"
#include "FormUtil.h"
#include "LinkState.h"
#include "MdlType.h"
#include "MsgBox.h"
#include "frmCnfgPrvr.h"
#include "frmCnfgSite.h"
#include "frmRmap.h"

#include <QString>

void SiteFormReg()
{
    FormMakerSet(QStringLiteral("frmCnfgSite"), [] { return new frmCnfgSite; });
    FormMakerSet(QStringLiteral("frmRmap"), [] { return new frmRmap; });
    FormMakerSet(QStringLiteral("frmCnfgPrvr"), [] { return new frmCnfgPrvr; });
}

bool SiteReadShow(QWidget *, int16_t nRslt)
{
    if (nRslt == 2)
        MsgBox(QStringLiteral("This is not an %1 module !").arg(MdlTCurr.Mnam), vbExclamation);
    else if (nRslt == 3)
        MsgBox(QStringLiteral("This %1 module is version %2,").arg(MdulIdnt.MdlName, MdulIdnt.VrsnText) + CRLF
                   + QStringLiteral("which requires a later version of ") + ApplName + QLatin1Char('.'),
               vbExclamation);
    return nRslt == 0;
}

void SitePlcGEdit(QWidget *)
{
    // The PLC address-block editor comes with the meter editors.
}

void PrvrIsclEdit(QWidget *)
{
    // The process-input scaling editor comes with the meter editors.
}

void PrvrPlcGEdit(QWidget *)
{
    // The PLC address-block editor comes with the meter editors.
}
