/*
 * Weak definitions, which the linker drops in favour of ordinary ones of the same name, that show
 * a transfer's status on a form and identify the module.
 */
#include "CnctStub.h"

#include "LinkState.h"
#include "MbusCtrl.h"
#include "MbusUtil.h"
#include "MdlType.h"
#include "XferTran.h"

#include <QLabel>
#include <QMetaObject>
#include <QWidget>

__attribute__((weak)) void MbusRfsh(QWidget *frmForm, const QString &sStat)
{
    if (frmForm) {
        if (auto *pStat = frmForm->findChild<QLabel *>(QStringLiteral("lblMbusStat")))
            pStat->setText(sStat.isEmpty() ? QStringLiteral("Transmitted") : sStat);
        // Only forms that declare this slot are called; invoking a missing one would log a Qt
        // warning.
        if (frmForm->metaObject()->indexOfMethod("ocxMbus_Execute()") >= 0)
            QMetaObject::invokeMethod(frmForm, "ocxMbus_Execute");
    }
    if (ocxMbus())
        ocxMbus()->Refresh();
}

// Answers 0 when accepted, 1 when the transfer failed, 2 for an unknown or different model, 3 for
// firmware above MdlTVrsnMax. On 2 and 3 the identity fields are already overwritten, but the
// model index, flag and access bits are not.
__attribute__((weak)) int16_t MdulVrfy(QWidget *frmForm, MbusCtrl *pOcx, int16_t nMdlT)
{
    MbusTranSet(pOcx, 3, 0, 20);
    if (XferRun(frmForm, pOcx, QStringLiteral("Reading module identification")) != 0)
        return 1;
    MdulIdnt.ProdCod1 = MbusWordGet(pOcx, 0);
    MdulIdnt.ProdCod2 = MbusWordGet(pOcx, 1);
    MdulIdnt.FirmCode = uint32_t(MbusWordGetU(pOcx, 2));
    MdulIdnt.FirmRvsn = uint32_t(MbusWordGetU(pOcx, 3));
    // Code 0x0201 with revision 5 reads "2.01.005".
    MdulIdnt.FirmText = QStringLiteral("%1.%2.%3").arg(MdulIdnt.FirmCode >> 8)
        .arg(MdulIdnt.FirmCode & 0xFF, 2, 10, QChar(u'0')).arg(MdulIdnt.FirmRvsn, 3, 10, QChar(u'0'));
    MdulIdnt.SrlNmbr = MbusLongGet(pOcx, 4);
    MdulIdnt.SiteStat = uint32_t(MbusWordGetU(pOcx, 6));
    const int16_t t = MdlTFind(MdulIdnt.ProdCod1, MdulIdnt.ProdCod2, int32_t(MdulIdnt.FirmCode));
    if (t <= 0 || (nMdlT != 0 && t != nMdlT))
        return 2;
    if (int32_t(MdulIdnt.FirmCode) > MdlTVrsnMax)
        return 3;
    MdulIdnt.MdlTIndx = t;
    MdulIdnt.IdntFlag = -1;
    MdulIdnt.AcssBits |= AcssRead | AcssWrit;
    return 0;
}
