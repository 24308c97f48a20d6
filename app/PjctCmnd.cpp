#include "app/PjctCmnd.h"
#include "forms/FormSlct.h"
#include "project/PjctOper.h"

#include "forms/CmndGard.h"
#include "forms/frmMain_MDI.h"
#include "forms/frmTrak.h"
#include "link/CommCnct.h"
#include "link/MbusUtil.h"
#include "link/PjctXfer.h"
#include "model/ApplGlob.h"
#include "model/MdlType.h"
#include "model/PjctData.h"
#include "platform/MbusCtrl.h"
#include "platform/MsgBox.h"

#include <memory>

namespace {

const QString SufxChng = QStringLiteral(" (changed)");

bool MultStrm()
{
    return MdlTCurr.Strs > 1;
}

// The transfer's steps on the progress window, which opens with the first of them; Cancel there
// stops the transfer.
PjctXferPrgs Trak(const QString &sCptn)
{
    auto pOpen = std::make_shared<bool>(false);
    return {[sCptn, pOpen](const QString &sStep) {
                if (*pOpen) {
                    TrakActn(sStep);
                } else {
                    *pOpen = true;
                    TrakInit(sCptn, sStep);
                }
            },
            [] { return bool(TrakCncl); }};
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

// "Failed to download meter 6 configuration to module", "... prover ...", "... site ..."; sWay is
// "download" or "upload", sDrct "to" or "from".
QString FailText(const PjctXferRslt &r, const QString &sWay, const QString &sDrct)
{
    QString sPart;
    switch (r.Part) {
    case PjctXferPart::Metr:
        sPart = QStringLiteral("meter %1").arg(r.Metr);
        break;
    case PjctXferPart::Prvr:
        sPart = QStringLiteral("prover");
        break;
    default:
        sPart = QStringLiteral("site");
        break;
    }
    return QStringLiteral("Failed to ") + sWay + QLatin1Char(' ') + sPart + QStringLiteral(" configuration ") + sDrct +
           QStringLiteral(" module");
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

QString DnldDoneText(const PjctXferRslt &r)
{
    QString sText = QStringLiteral("Download is finished.");
    const QString sSome = MultStrm() ? QStringLiteral("some ") : QString();
    if (r.AnlzFail)
        sText += CRLFCRLF + QStringLiteral("Failed to download ") + sSome + QStringLiteral("analyses for these meters:") +
                 MetrList(r.AnlzFail);
    if (r.CrvgFail)
        sText += CRLFCRLF + QStringLiteral("Failed to download ") + sSome +
                 QStringLiteral("linearization curves for these meters:") + MetrList(r.CrvgFail);
    return sText;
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
    const PjctXferRslt r = PjctDnld(pMain, pOcx, Trak(QStringLiteral("Download Module Configuration")));
    if (r.Stat == PjctXferRslt::Fail)
        CommErr(pOcx, FailText(r, QStringLiteral("download"), QStringLiteral("to")));
    if (r.Stat != PjctXferRslt::Done)
        return;

    // A fresh poll, so that the module images show what the module now holds.
    CommCnctRlse(2);
    if (!CommCnctNeed(pMain, 3, MdlTCurr.MdlTIndx))
        return;
    BusyMsgBox(DnldDoneText(r), vbOKOnly);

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
    const PjctXferRslt r = PjctUpld(pMain, pOcx, Trak(QStringLiteral("Upload Module Configuration")));
    if (r.Stat == PjctXferRslt::Fail)
        CommErr(pOcx, FailText(r, QStringLiteral("upload"), QStringLiteral("from")));
    // A project that holds part of the module's configuration shows that it is incomplete.
    if (r.Incm)
        cmnd.CptnEnd(QString());
    if (r.Stat != PjctXferRslt::Done)
        return;

    TrakTerm();
    BusyMsgBox(QStringLiteral("Upload is finished"), vbOKOnly);
    PjctChngFlag = false;
    PjctChng();
    cmnd.CptnEnd(std::nullopt);
}

void PjctCmndBind()
{
    MainCmd.PjctDnld = mnuPjctDnld_Click;
    MainCmd.PjctUpld = mnuPjctUpld_Click;
}
