#include "PjctXfer.h"

#include "ApplGlob.h"
#include "CmndGard.h"
#include "CommCnct.h"
#include "MbusCtrl.h"
#include "MbusUtil.h"
#include "MdlType.h"
#include "MetrPart.h"
#include "MetrXfer.h"
#include "MsgBox.h"
#include "PjctData.h"
#include "PrvrXfer.h"
#include "SiteXfer.h"
#include "frmMain_MDI.h"
#include "frmTrak.h"

namespace {

const QString SufxChng = QStringLiteral(" (changed)");

// The prover travels with the project from firmware 2.07 on.
bool PrvrGate()
{
    return FirmVrsn >= 0x0207;
}

bool MultStrm()
{
    return MdlTCurr.Strs > 1;
}

// A transfer that failed: the progress window goes first, then why, then what.
void CommErr(MbusCtrl *pOcx, const QString &sWhat)
{
    TrakTerm();
    if (TrakCncl)  // the step stopped because the user cancelled: nothing went wrong
        return;
    BusyMsgBox(QStringLiteral("Comm error: ") + MbusErrText(pOcx ? pOcx->Result() : int16_t(0)),
               vbExclamation | vbOKOnly);
    BusyMsgBox(sWhat, vbOKOnly);
}

// Meters 1..16 of a failure set, in ascending order, as the final message lists them.
QString MetrList(uint32_t nSet)
{
    QString s;
    for (int m = 1; m <= MetrMax; ++m) {
        if (!(nSet & (1u << m)))
            continue;
        s += s.isEmpty() ? CRLF : QStringLiteral(" ");
        s += QString::number(m);
    }
    return s;
}

} // namespace

void mnuPjctDnld_Click()
{
    frmMain_MDI *pMain = MainWndw();
    if (MbusBusy(pMain))
        return;
    if (MsgBox(QStringLiteral("About to download the current project to the module.") + CRLF + QStringLiteral("Continue?"),
               vbQuestion | vbYesNo) != vbYes)
        return;
    if (PjctChngFlag) {
        const int nAnsw = MsgBox(QStringLiteral("You have not saved the file.  Do you want to save it?"), vbYesNoCancel);
        if (nAnsw == vbCancel)
            return;
        // The download sends what is in memory: a save that did not happen changes nothing.
        if (nAnsw == vbYes && MainCmd.PjctSaveAs)
            MainCmd.PjctSaveAs();
    }

    // Every way out ends the same: a refused reconnection can leave the command's own progress
    // window up (the password question comes before the poll takes the window over), and the
    // main window must not stay disabled behind it.
    CmndGard cmnd(nullptr, CmndGard::HoldBusy | CmndGard::HoldTrak);
    const QString sSufx = PjctChngFlag ? SufxChng : QString();
    cmnd.Cptn(sSufx + QStringLiteral(" (downloading)"), sSufx);

    if (!CommCnctNeed(pMain, 4, MdlTCurr.MdlTIndx))
        return;
    MbusCtrl *pOcx = ocxMbus();
    TrakInit(QStringLiteral("Download Module Configuration"), QString());

    uint32_t nAnlzFail = 0;
    uint32_t nCrvgFail = 0;
    const int16_t nMtrs = int16_t(qBound<int>(0, MdlTCurr.Mtrs, MetrMax));
    for (int16_t m = 1; m <= nMtrs; ++m) {
        TrakActn(QStringLiteral("Downloading meter %1 configuration ...").arg(m));
        if (!MetrDnld(m, pMain, pOcx)) {
            CommErr(pOcx, QStringLiteral("Failed to download meter %1 configuration to module").arg(m));
            return;
        }
        if (TrakCncl)
            return;
        MetrPartFail fail;
        const bool bGoOn = MetrPartDnld(m, pMain, pOcx, fail, [] { return TrakCncl; });
        if (fail.Anlz)
            nAnlzFail |= 1u << m;
        if (fail.Mfac | fail.Kfac)
            nCrvgFail |= 1u << m;
        if (!bGoOn)
            return;
    }

    if (PrvrGate()) {
        if (TrakCncl)
            return;
        TrakActn(QStringLiteral("Downloading prover configuration ..."));
        if (!PrvrDnld(pMain, pOcx)) {
            CommErr(pOcx, QStringLiteral("Failed to download prover configuration to module"));
            return;
        }
    }

    TrakActn(QStringLiteral("Downloading site configuration ..."));
    if (!SiteDnld(pMain, pOcx)) {
        CommErr(pOcx, QStringLiteral("Failed to download site configuration to module"));
        return;
    }
    if (TrakCncl)
        return;

    // A fresh poll, so that the module images show what the module now holds.
    CommCnctRlse(2);
    if (!CommCnctNeed(pMain, 3, MdlTCurr.MdlTIndx))
        return;

    QString sText = QStringLiteral("Download is finished.");
    if (nAnlzFail) {
        sText += CRLFCRLF + QStringLiteral("Failed to download ") + (MultStrm() ? QStringLiteral("some ") : QString())
                 + QStringLiteral("analyses for these meters:") + MetrList(nAnlzFail);
    }
    if (nCrvgFail) {
        sText += CRLFCRLF + QStringLiteral("Failed to download ") + (MultStrm() ? QStringLiteral("some ") : QString())
                 + QStringLiteral("linearization curves for these meters:") + MetrList(nCrvgFail);
    }
    BusyMsgBox(sText, vbOKOnly);

    MainCptn(sSufx);
    MetrSlct(CurrMetr, true);
}

void mnuPjctUpld_Click()
{
    frmMain_MDI *pMain = MainWndw();
    if (MbusBusy(pMain))
        return;
    if (MsgBox(QStringLiteral("About to upload project from the module.") + CRLF
                   + QStringLiteral("This will replace your project currently loaded in memory.") + CRLF
                   + QStringLiteral("(To keep the old project on disk, be sure to save the upload under a different name.)")
                   + CRLF + QStringLiteral("Continue?"),
               vbQuestion | vbYesNo) != vbYes)
        return;
    if (!pMain->SaveQuery(QStringLiteral(" first")))
        return;

    CmndGard cmnd(nullptr, CmndGard::HoldBusy | CmndGard::HoldTrak);
    const QString sSufx = PjctChngFlag ? SufxChng : QString();
    cmnd.Cptn(sSufx + QStringLiteral(" (uploading)"), sSufx);

    if (!CommCnctNeed(pMain, 3, MdlTCurr.MdlTIndx))
        return;
    MbusCtrl *pOcx = ocxMbus();
    TrakInit(QStringLiteral("Upload Module Configuration"), QStringLiteral("Uploading site configuration ..."));

    if (!SiteUpld(pMain, pOcx)) {
        CommErr(pOcx, QStringLiteral("Failed to upload site configuration from module"));
        return;
    }
    LoadIncm = false;
    UpldIncm = false;

    // From here on the project holds part of the module's configuration: stopping leaves it
    // marked incomplete.
    const auto incm = [&cmnd] {
        UpldIncm = true;
        cmnd.CptnEnd(QString());
    };
    if (TrakCncl) {
        incm();
        return;
    }

    if (PrvrGate()) {
        TrakActn(QStringLiteral("Uploading prover configuration ..."));
        if (!PrvrUpld(pMain, pOcx)) {
            CommErr(pOcx, QStringLiteral("Failed to upload prover configuration from module"));
            incm();
            return;
        }
        if (TrakCncl) {
            incm();
            return;
        }
    }

    // The site upload may have given a project of no particular type the module's type.
    const int16_t nMtrs = int16_t(qBound<int>(0, MdlTCurr.Mtrs, MetrMax));
    for (int16_t m = 1; m <= nMtrs; ++m) {
        TrakActn(QStringLiteral("Uploading meter %1 configuration ...").arg(m));
        if (!MetrUpld(m, pMain, pOcx)) {
            CommErr(pOcx, QStringLiteral("Failed to upload meter %1 configuration from module").arg(m));
            incm();
            return;
        }
        if (TrakCncl) {
            incm();
            return;
        }
    }

    TrakTerm();
    BusyMsgBox(QStringLiteral("Upload is finished"), vbOKOnly);
    PjctChngFlag = false;
    PjctChng();
    cmnd.CptnEnd(std::nullopt);
}

void PjctXferBind()
{
    MainCmd.PjctDnld = mnuPjctDnld_Click;
    MainCmd.PjctUpld = mnuPjctUpld_Click;
}
