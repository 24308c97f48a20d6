/*
 * Starts a new project and keeps the caption in step with its state. PjctNew selects the module
 * type first, because the site and prover defaults under PjctRset read it. The caption combines
 * the module description, the display path and a suffix that the incomplete flags can override.
 */
#include "project/PjctOper.h"

#include "model/ApplGlob.h"
#include "model/ApplNtfy.h"
#include "model/MdlType.h"
#include "model/MetrClss.h"
#include "model/RmapTabl.h"
#include "platform/LumoUtl.h"

void PjctRset()
{
    SiteDflt();
    RmapCler();
    for (int m = 1; m <= MetrMax; ++m) {
        ClassRset(MetrCnfg[m - 1].Clss);
        MetrDflt(m);
    }
    PrvrClassRset();
    PrvrDflt();
}

void PjctNew(int nMdlT)
{
    MdlTSlct(int16_t(nMdlT));
    PjctRset();
    PjctPath.clear();
    PjctDspl = QStringLiteral("(new file)");
    PjctChngFlag = false;
    LoadIncm = false;
    UpldIncm = false;
    emit ApplNtfy()->PjctNewDone();
}

QString MainCptnText(const QString &sSufx)
{
    QString sTail = sSufx;
    if (LoadIncm)
        sTail = QStringLiteral(" (file load was incomplete)");
    else if (UpldIncm)
        sTail = QStringLiteral(" (upload was incomplete)");
    return ApplName + QStringLiteral("  -  ") + MdlTCurr.Desc + QLatin1Char(' ') + PjctDspl + sTail;
}

void MainCptn(const QString &sSufx)
{
    const QString sCptn = MainCptnText(sSufx);
    emit ApplNtfy()->CptnChng(sCptn);
}

void PjctChng()
{
    // Cleared before the caption is rebuilt, because MainCptnText would otherwise show the
    // incomplete notice in place of "(changed)".
    LoadIncm = false;
    UpldIncm = false;
    if (!PjctChngFlag) {
        PjctChngFlag = true;
        MainCptn(QStringLiteral(" (changed)"));
    }
    SiteCnfg.ChngTime = LumoDttmSys();
    SiteCnfg.ChngTimeText = DttmText(SiteCnfg.ChngTime);
}
