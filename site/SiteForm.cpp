/*
 * Registers the makers of the three windows and runs the shared scaling and PLC address-block
 * editors for the site and the prover. The block editor is reached through the global PlcgParm:
 * PlcgEdit loads it with names, addresses and sizes, shows the editor and returns its OK flag, and
 * PlcgTake then copies the changed addresses back. The code here writes to SiteCnfg and PrvrCnfg
 * only after that OK, so the two steps must stay in this order.
 */
#include "site/SiteForm.h"
#include "project/PjctOper.h"

#include "editors/frmIscl.h"
#include "editors/frmPlcG.h"
#include "forms/FormName.h"
#include "forms/FormUtil.h"
#include "model/ApplGlob.h"
#include "model/IsclTabl.h"
#include "model/LinkState.h"
#include "model/LogCat.h"
#include "model/MdlType.h"
#include "model/PjctData.h"
#include "model/PlcgTabl.h"
#include "platform/MsgBox.h"
#include "site/frmCnfgPrvr.h"
#include "site/frmCnfgSite.h"
#include "site/frmRmap.h"
#include "site/PrvrEdit.h"

#include <QString>

Q_LOGGING_CATEGORY(lcSite, "qmx.site", QtWarningMsg)

void SiteFormReg()
{
    FormMakerSet(FormName::frmCnfgSite, [] { return new frmCnfgSite; });
    FormMakerSet(FormName::frmRmap, [] { return new frmRmap; });
    FormMakerSet(FormName::frmCnfgPrvr, [] { return new frmCnfgPrvr; });
}

// Any other nonzero code returns false without a message.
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

namespace {

// Hands the blocks to the PLC address-block editor; true when it closed by OK.
bool PlcgEdit(QWidget *pForm, const QString &sCptn, int nCnt, QString (*fnName)(int16_t), int16_t (*fnSize)(int16_t),
              const int32_t *pAddr, const QString *pPfix)
{
    // PlcgParm is shared by the site and prover calls, so a fresh record drops what the previous
    // call left in it.
    PlcgParm = PlcgParmRec();
    PlcgParm.RtrnCptn = pForm->windowTitle();
    PlcgParm.WndwCptn = sCptn;
    PlcgParm.BlokCnt = int16_t(nCnt);
    for (int16_t i = 0; i < nCnt; ++i)
        PlcgParm.Blok[size_t(i)] = {fnName(i), pAddr[i], fnSize(i)};
    PlcgParm.PfixShow = pPfix != nullptr;
    if (pPfix)
        PlcgParm.TagPfix = *pPfix;
    pForm->setCursor(Qt::WaitCursor);
    PlcgShow(pForm);
    pForm->unsetCursor();
    return PlcgParm.OkRslt;
}

// Stores the addresses that the editor changed.
template <size_t N> void PlcgTake(std::array<int32_t, N> &aAddr)
{
    // Comparing block by block marks the project changed only for a real difference; OK with
    // nothing edited leaves it unmarked.
    for (size_t i = 0; i < N; ++i)
        if (PlcgParm.Blok[i].Addr != aAddr[i]) {
            aAddr[i] = PlcgParm.Blok[i].Addr;
            PjctChng();
        }
}

} // namespace

void SitePlcGEdit(QWidget *pForm)
{
    if (!PlcgEdit(pForm, QStringLiteral("Site PLC images"), SitePlcBlokCount, PlcASiteName, PlcASiteSize,
                  SiteCnfg.PlcAddr.data(), &SiteCnfg.TagPfix))
        return;
    PlcgTake(SiteCnfg.PlcAddr);
    if (PlcgParm.TagPfix != SiteCnfg.TagPfix) {
        SiteCnfg.TagPfix = PlcgParm.TagPfix;
        PjctChng();
    }
}

void PrvrIsclEdit(QWidget *pForm)
{
    // The rows must be in IsclItem before IsclShow runs, as the call passes only the form.
    IsclItem = PrvrIsclRows();
    IsclOwnr = true;
    pForm->setCursor(Qt::WaitCursor);
    IsclShow(pForm);
    pForm->unsetCursor();
}

void PrvrPlcGEdit(QWidget *pForm)
{
    if (PlcgEdit(pForm, QStringLiteral("Prover PLC images"), PrvrPlcBlokCount, PlcAPrvrName, PlcAPrvrSize,
                 PrvrCnfg.PlcAddr.data(), nullptr))
        PlcgTake(PrvrCnfg.PlcAddr);
}
