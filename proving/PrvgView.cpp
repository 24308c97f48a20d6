#include "PrvgView.h"

#include "FormUtil.h"
#include "PrvgLogc.h"

#include <QMetaObject>
#include <QWidget>

const QString PrvgViewName[PrvgViewCount] = {QStringLiteral("frmVRslRept"), QStringLiteral("frmVRslPinp"),
                                             QStringLiteral("frmVRslPuls"), QStringLiteral("frmVRslCalc")};

bool &PrvgViewFlag(int nView)
{
    switch (nView) {
    case PrvgViewPinp: return VRslPinpOpen;
    case PrvgViewPuls: return VRslPulsOpen;
    case PrvgViewCalc: return VRslCalcOpen;
    default: return VRslReptOpen;
    }
}

void PrvgViewRfsh(bool bFmat)
{
    for (int v = PrvgViewRept; v < PrvgViewCount; ++v) {
        if (!PrvgViewFlag(v))
            continue;
        if (QWidget *p = FormFind(PrvgViewName[v]))
            QMetaObject::invokeMethod(p, "Form_Rfsh", Qt::DirectConnection, Q_ARG(bool, bFmat));
    }
}

void PrvgViewClos(int nFrst)
{
    for (int v = PrvgViewCount - 1; v >= nFrst; --v) {
        PrvgViewFlag(v) = false;
        if (QWidget *p = FormFind(PrvgViewName[v]))
            p->close();
    }
}

bool PrvgViewOpen(int nView)
{
    if (nView < 0 || nView >= PrvgViewCount || !FormOpen(PrvgViewName[nView]))
        return false;
    PrvgViewFlag(nView) = true;
    return true;
}

void PrvgViewReg()
{
}
