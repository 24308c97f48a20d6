#include "CnctStub.h"

#include "LinkState.h"
#include "MbusCtrl.h"
#include "MbusUtil.h"

#include <QLabel>
#include <QPointer>
#include <QWidget>

namespace {
QPointer<QWidget> ClntForm;
bool StatFlag = false;

void Complete(MbusCtrl *pOcx)
{
    int16_t nRslt = pOcx->Result();
    if (MbusXcp1Ok && nRslt == 1)
        nRslt = 0;
    if (nRslt == 0)
        MbusXcp1Ok = false;
    if (!ClntForm)
        return;
    if (QLabel *pStat = ClntForm->findChild<QLabel *>(QStringLiteral("lblMbusStat"))) {
        const QString sPfix = StatFlag ? pStat->text() + QStringLiteral("\r\n") : QString();
        pStat->setText(nRslt ? sPfix + MbusErrText(nRslt) : QStringLiteral("Success"));
    }
    if (ClntForm->metaObject()->indexOfMethod("ocxMbus_Complete(int16_t)") >= 0)
        QMetaObject::invokeMethod(ClntForm.data(), "ocxMbus_Complete", Q_ARG(int16_t, nRslt));
}
} // namespace

bool MbusBusy(QWidget *frmForm)
{
    MbusCtrl *pOcx = ocxMbus();
    if (!pOcx || !pOcx->Busy())
        return false;
    if (QLabel *pStat = frmForm ? frmForm->findChild<QLabel *>(QStringLiteral("lblMbusStat")) : nullptr)
        pStat->setText(QStringLiteral("Please wait for I/O to complete."));
    return true;
}

void MbusRfsh(QWidget *frmForm, const QString &sStat)
{
    MbusCtrl *pOcx = ocxMbus();
    if (!pOcx)
        return;
    if (!pOcx->property("qmxCnctStub").toBool()) {
        pOcx->setProperty("qmxCnctStub", true);
        QObject::connect(pOcx, &MbusCtrl::Complete, pOcx, [pOcx] { Complete(pOcx); });
    }
    ClntForm = frmForm;
    if (frmForm) {
        StatFlag = !sStat.isEmpty();
        if (QLabel *pStat = frmForm->findChild<QLabel *>(QStringLiteral("lblMbusStat")))
            pStat->setText(StatFlag ? sStat : QStringLiteral("Transmitted"));
        if (frmForm->metaObject()->indexOfMethod("ocxMbus_Execute()") >= 0)
            QMetaObject::invokeMethod(frmForm, "ocxMbus_Execute");
    }
    pOcx->Refresh();
}

bool CommCnctNeed(QWidget *, int16_t eCnct, int16_t)
{
    return PortLocl.CnctLvl >= eCnct;
}
