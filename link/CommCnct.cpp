#include "link/CommCnct.h"
#include "project/PjctOper.h"

#include "forms/CmndGard.h"

#include "forms/CtrlKit.h"
#include "forms/FormIntf.h"
#include "forms/FormName.h"
#include "forms/FormUtil.h"
#include "forms/frmMain_MDI.h"
#include "forms/frmTrak.h"
#include "link/MbusUtil.h"
#include "link/MdulVrfy.h"
#include "model/ApplGlob.h"
#include "model/ApplNtfy.h"
#include "model/LinkSesn.h"
#include "model/LinkState.h"
#include "model/LogCat.h"
#include "model/MdlType.h"
#include "model/PjctData.h"
#include "platform/MbusCtrl.h"
#include "platform/MsgBox.h"

#include <QCoreApplication>
#include <QFile>
#include <QLabel>

#include <algorithm>
#include <chrono>
#include <unistd.h>

Q_LOGGING_CATEGORY(lcLink, "qmx.link", QtWarningMsg)

namespace {

double MbusTmr()
{
    if (LinkSesn.TmrHook)
        return LinkSesn.TmrHook();
    // Only differences are shown, wrapped at a day as the time of day is: a steady clock gives
    // them without the time-zone lookup that the time of day costs twice a transaction, and
    // without a jump when the clock is set.
    const qint64 nMs = std::chrono::duration_cast<std::chrono::milliseconds>(
                           std::chrono::steady_clock::now().time_since_epoch()).count();
    return double(nMs % 86400000) / 1000.0;
}

QWidget *Ctrl(QWidget *frmForm, const char *sName)
{
    return frmForm ? frmForm->findChild<QWidget *>(QLatin1String(sName)) : nullptr;
}

// The waiting window's status and time labels, looked up once per window: searching its children
// twice a transaction would sit between each reply and the next request.
struct StatCtrls {
    QWidget *pStat, *pTime;
};
StatCtrls StatGet(QWidget *frmForm)
{
    LinkStatCache &c = LinkSesn.StatCache;
    if (!frmForm)
        return {nullptr, nullptr};
    if (c.Wndw != frmForm) {
        c.Wndw = frmForm;
        c.Stat = Ctrl(frmForm, "lblMbusStat");
        c.Time = Ctrl(frmForm, "lblMbusTime");
    }
    return {c.Stat, c.Time};
}

QString CptnGet(QWidget *pCtrl)
{
    if (auto *p = qobject_cast<QLabel *>(pCtrl))
        return p->text();
    return pCtrl ? pCtrl->property("text").toString() : QString();
}

void CptnSet(QWidget *pCtrl, const QString &s)
{
    if (auto *p = qobject_cast<QLabel *>(pCtrl)) {
        // Result texts and status texts are never markup.
        p->setTextFormat(Qt::PlainText);
        p->setText(s);
    } else if (pCtrl) {
        pCtrl->setProperty("text", s);
    }
}

// Whether the device behind the control's adapter can be opened at all; checked without opening
// it, since the control may hold it open already.
bool PortUsable(MbusCtrl *pOcx)
{
    const QString sDvce = MbusCtrl::PortDevice(pOcx->Adapter());
    if (sDvce.isEmpty())
        return false;
    const QByteArray b = QFile::encodeName(sDvce);
    return ::access(b.constData(), R_OK | W_OK) == 0;
}

bool OwnPort(QWidget *frmForm)
{
    // The Modbus master window works with settings of its own, on purpose.
    return frmForm && frmForm->objectName() == FormName::frmMbusMstr;
}

void MsgC()
{
    MbusCtrl *pOcx = ocxMbus();
    BusyMsgBox(QStringLiteral("Comm error: ") + MbusErrText(pOcx ? pOcx->Result() : int16_t(MbusCtrl::RsltAdpt)),
               vbOKOnly + vbExclamation);
}

QString MdlNameCurr()
{
    const int16_t t = SiteCnfg.MdlTIndx;
    return t >= 0 && t < MdlTInfo.size() ? MdlTInfo[t].Mnam : QString();
}

void MsgB()
{
    BusyMsgBox(QStringLiteral("This ") + MdulIdnt.MdlName + QStringLiteral(" module is version ") + MdulIdnt.VrsnText +
                   QStringLiteral(",") + CRLF + QStringLiteral("which requires a later version of ") + ApplName +
                   QStringLiteral("."),
               vbOKOnly + vbExclamation);
}

// A question of the link's own (the port settings, the password) while its caller waits on it;
// whoever shows the waiting is told.
void LinkAsks(bool bOn)
{
    emit ApplNtfy()->LinkAsks(bOn);
}

// Every change of the connection level passes here, so that the log follows the link.
void CnctLvlSet(int16_t eLvl)
{
    static const char *const aName[] = {"none", "port", "identified", "polled", "write access"};
    const auto Name = [](int16_t n) { return n >= 0 && n < 5 ? aName[n] : "beyond"; };
    if (eLvl != PortLocl.CnctLvl)
        qCInfo(lcLink) << "connection level" << Name(PortLocl.CnctLvl) << "->" << Name(eLvl);
    PortLocl.CnctLvl = eLvl;
}

// One step up from the current level; false when it failed (its message has been shown).
// Identified: the password, then the site's, meters' and prover's configuration polled.
bool CnctPoll(QWidget *frmForm, MbusCtrl *pOcx, int16_t eCnct)
{
    if (!PswdCheck(eCnct))
        return false;
    TrakInit(QStringLiteral("Going On-Line"), QStringLiteral("Polling site configuration ..."));
    if (LinkSesn.Poll.SiteRead) {
        const int16_t nRslt = LinkSesn.Poll.SiteRead(frmForm, pOcx);
        if (nRslt != 0) {
            TrakTerm();
            if (TrakCncl)
                return false;
            if (nRslt == MdulVrfyType)
                BusyMsgBox(QStringLiteral("This is not an ") + MdlNameCurr() + QStringLiteral(" module !"),
                           vbOKOnly + vbExclamation);
            else if (nRslt == MdulVrfyFirm)
                MsgB();
            else
                MsgC();
            return false;
        }
    }
    if (TrakCncl)
        return false;
    // After a configuration poll: true when going on-line stops there, because the poll failed
    // (its message shown unless the user cancelled) or the user cancelled.
    const auto Stop = [](bool bOk) {
        if (bOk)
            return bool(TrakCncl);
        TrakTerm();
        if (!TrakCncl)
            MsgC();
        return true;
    };
    const int nMtrs = std::clamp<int>(MdlTCurr.Mtrs, 0, MetrMax);
    for (int16_t m = 1; m <= nMtrs; ++m) {
        TrakActn(QStringLiteral("Polling meter ") + QString::number(m) + QStringLiteral(" configuration ..."));
        if (Stop(!LinkSesn.Poll.MetrPoll || LinkSesn.Poll.MetrPoll(m, frmForm, pOcx)))
            return false;
    }
    if (FirmVrsn >= 0x0207) {
        TrakActn(QStringLiteral("Polling prover configuration ..."));
        if (Stop(!LinkSesn.Poll.PrvrPoll || LinkSesn.Poll.PrvrPoll(frmForm, pOcx)))
            return false;
    }
    TrakTerm();
    CnctLvlSet(CnctLvlPoll);
    return true;
}

bool CnctStep(QWidget *frmForm, int16_t eCnct)
{
    MbusCtrl *pOcx = ocxMbus();
    switch (PortLocl.CnctLvl) {
    case CnctLvlNone: {
        LinkAsks(true);
        int32_t nBusy;
        BusySave(nBusy);
        CommPortShow();
        BusyRstr(nBusy);
        LinkAsks(false);
        if (pOcx)
            MbusPortCnfg(pOcx, PortLocl);
        CnctLvlSet(CnctLvlPort);
        return true;
    }
    case CnctLvlPort: {
        const int16_t nRslt = MdulVrfy(frmForm, pOcx, SiteCnfg.MdlTIndx);
        if (nRslt == MdulVrfyType) {
            const int16_t t = SiteCnfg.MdlTIndx;
            const QString sVrsn = t >= 0 && t < MdlTInfo.size() ? MdlTInfo[t].VrsnText : QString();
            BusyMsgBox(QStringLiteral("This is not an ") + MdlNameCurr() + QStringLiteral(" v ") + sVrsn +
                           QStringLiteral(" module !"),
                       vbOKOnly + vbExclamation);
            return false;
        }
        if (nRslt == MdulVrfyFirm) {
            MsgB();
            return false;
        }
        if (nRslt != MdulVrfyOk) {
            MsgC();
            return false;
        }
        if (SiteCnfg.MdlTIndx == 0) {
            PjctNew(MdulIdnt.MdlTIndx);
            MainCptn(QString());
        }
        CnctLvlSet(CnctLvlIdnt);
        return true;
    }
    case CnctLvlIdnt:
        return CnctPoll(frmForm, pOcx, eCnct);
    case CnctLvlPoll: {
        if (!PswdCheck(eCnct))
            return false;
        if (SiteCnfg.PjctName != SiteImage.PjctName) {
            const QString q = QStringLiteral("\"");
            const QString sText = QStringLiteral("Project ") + q + SiteCnfg.PjctName + q +
                                  QStringLiteral(" to be downloaded") + CRLF + QStringLiteral("does not match") + CRLF +
                                  QStringLiteral("project ") + q + SiteImage.PjctName + q +
                                  QStringLiteral(" already in module.") + CRLF + CRLF + QStringLiteral("Continue ?");
            if (BusyMsgBox(sText, vbYesNo + vbQuestion) != vbYes)
                return false;
        }
        CnctLvlSet(CnctLvlWrit);
        return true;
    }
    default:
        CnctLvlSet(int16_t(PortLocl.CnctLvl + 1));
        return true;
    }
}

} // namespace

bool MbusBusy(QWidget *frmForm)
{
    MbusCtrl *pOcx = ocxMbus();
    // A port being given up is no transaction: one started now waits for it inside the control.
    if (!pOcx || !pOcx->Busy() || pOcx->Rlsg())
        return false;
    CptnSet(StatGet(frmForm).pStat, QStringLiteral("Please wait for I/O to complete."));
    return true;
}

bool MbusCnfg(QWidget *frmForm)
{
    // Windows call it as they are activated: the settings go on without a wait or a yield.
    MbusCtrl *pOcx = ocxMbus();
    if (pOcx)
        MbusPortPut(pOcx, PortLocl);
    const bool bOk = pOcx && MbusPortOk(pOcx) && PortUsable(pOcx);
    if (frmForm) {
        const auto [pStat, pTime] = StatGet(frmForm);
        CptnSet(pTime, QStringLiteral("0"));
        StylStat(pStat, !bOk);
        CptnSet(pStat, bOk ? QString() : QStringLiteral("Comm port is unavailable"));
    }
    return bOk;
}

void MbusRfsh(QWidget *frmForm, const QString &sStat)
{
    if (!sStat.isEmpty())
        qCInfo(lcLink).noquote() << sStat;
    LinkSesn.Wndw = frmForm;
    if (frmForm && !LinkSesn.Quiet) {
        LinkSesn.TmrStrt = MbusTmr();
        LinkSesn.StatFlag = !sStat.isEmpty();
        const auto [pStat, pTime] = StatGet(frmForm);
        CptnSet(pTime, QStringLiteral("0"));
        StylStat(pStat, false);
        CptnSet(pStat, LinkSesn.StatFlag ? sStat : QStringLiteral("Transmitted"));
        if (FormIntf *f = FormIf(frmForm))
            f->ocxMbus_Execute();
    }
    MbusCtrl *pOcx = ocxMbus();
    if (!pOcx)
        return;
    if (!OwnPort(frmForm))
        MbusPortPut(pOcx, PortLocl);
    pOcx->Refresh();
}

void MbusRfshWait(QWidget *frmForm, MbusCtrl *pOcx, const QString &sStat)
{
    BusyGard busy;
    MbusRfsh(frmForm, sStat);
    MbusWait(pOcx);
}

void MbusStopShow(QWidget *frmForm)
{
    if (!frmForm || frmForm == MainWndwLoaded() || LinkSesn.Quiet)
        return;
    const auto [pStat, pTime] = StatGet(frmForm);
    StylStat(pStat, true);
    CptnSet(pStat, MbusErrText(MbusCtrl::RsltTerm));
}

void MbusDscn()
{
    LinkSesn.Wndw = nullptr;
}

void ocxMbus_Complete(int16_t Result)
{
    if (Result != 0)
        qCInfo(lcLink).noquote() << "transaction ended:" << MbusErrText(Result);
    if (LinkSesn.Xcp1Ok && Result == 1)
        Result = 0;
    if (Result == 0)
        LinkSesn.Xcp1Ok = false;
    QWidget *frmForm = LinkSesn.Wndw;
    if (!frmForm || frmForm == MainWndwLoaded())
        return;
    if (LinkSesn.Quiet)
        return;
    const auto [pStat, pTime] = StatGet(frmForm);
    const QString sPrfx = LinkSesn.StatFlag ? CptnGet(pStat) + CRLF : QString();
    if (Result != 0) {
        StylStat(pStat, true);
        CptnSet(pStat, sPrfx + MbusErrText(Result));
    } else {
        StylStat(pStat, false);
        CptnSet(pStat, QStringLiteral("Success"));
    }
    double nSecs = MbusTmr() - LinkSesn.TmrStrt;
    if (nSecs < 0)
        nSecs += 86400.0;
    CptnSet(pTime, QString::number(qRound64(nSecs * 1000.0)));
    if (FormIntf *f = FormIf(frmForm))
        f->ocxMbus_Complete(Result);
}

bool CommCnctRlse(int16_t eStat)
{
    if (PortLocl.CnctLvl < eStat)
        return false;
    if (eStat <= 0) {
        if (MbusCtrl *pOcx = ocxMbus())
            MbusPortRlse(pOcx);
    }
    if (eStat < CnctLvlIdnt)
        MdulIdntRset();
    if (eStat < CnctLvlPoll)
        OnlnInit();
    CnctLvlSet(eStat);
    return true;
}

bool CommCnctNeed(QWidget *frmForm, int16_t eCnct, int16_t)
{
    // The user interface runs while a step waits on the module, so another window may ask in the
    // meantime: it is turned away like any request during a transaction.
    if (LinkSesn.Climb && PortLocl.CnctLvl < eCnct) {
        CptnSet(StatGet(frmForm).pStat, QStringLiteral("Please wait for I/O to complete."));
        return false;
    }
    struct RunGard {
        bool &b;
        bool bOld;
        explicit RunGard(bool &r) : b(r), bOld(r) { b = true; }
        ~RunGard() { b = bOld; }
    } gard(LinkSesn.Climb);
    LinkSesn.Quiet = true;
    BusyGard busy;
    bool bOk = true;
    while (PortLocl.CnctLvl < eCnct) {
        if (CmndStopAskd() || !CnctStep(frmForm, eCnct)) {
            bOk = false;
            break;
        }
    }
    LinkSesn.Quiet = false;
    return bOk;
}

bool PswdCheck(int16_t eCnct)
{
    PswdParm.Mode = 0;
    PswdParm.Acss = eCnct >= CnctLvlWrit ? AcssWrit : AcssRead;
    if (!(MdulIdnt.AcssBits & PswdParm.Acss)) {
        LinkAsks(true);
        int32_t nBusy;
        BusySave(nBusy);
        FormOpenModal(FormName::frmPswd);
        BusyRstr(nBusy);
        LinkAsks(false);
    }
    if (MdulIdnt.AcssBits & PswdParm.Acss)
        return true;
    BusyMsgBox(QStringLiteral("Incorrect password"), vbOKOnly);
    return false;
}

void CommLgot()
{
    MbusCtrl *pOcx = ocxMbus();
    if (!pOcx || PortLocl.CnctLvl <= CnctLvlPort || !(MdulIdnt.SiteStat & SiteStatHardPswd))
        return;
    // A port that is gone (an adapter pulled) cannot carry it; nobody waits out a time-out for that.
    if (!PortUsable(pOcx))
        return;
    // A transaction still in flight finishes first; the logout is the last word to the module.
    MbusWait(pOcx);
    MbusTranSet(pOcx, 16, 18, 1);
    MbusWordPut(pOcx, 0, 0);
    MbusRfshWait(MainWndwLoaded(), pOcx, QString());
}

void CommDscn()
{
    if (MsgBox(QStringLiteral("Disconnect link to module.") + CRLF + QStringLiteral("Continue?"), vbOKCancel) != vbOK)
        return;
    // A command under way (a monitor's poll) ends at its next transaction instead of opening the
    // port again behind the user's back.
    CmndStopAll();
    // A poll that is not under way now would start again at its next tick.
    emit ApplNtfy()->LinkDscn();
    // The logout waits on the module: the main window, closed meanwhile, waits for it.
    CmndGard cmnd(nullptr);
    CommLgot();
    CommCnctRlse(CnctLvlNone);
}

void CommPortShow()
{
    FormOpenModal(FormName::frmPortLocl);
}

void CommCnctBind(MbusCtrl *pOcx)
{
    CommCnctUnbind();
    if (!pOcx) {
        LinkSesn.OwnOcx = new MbusCtrl;
        LinkSesn.OwnOcx->setObjectName(QStringLiteral("ocxMbus"));
        pOcx = LinkSesn.OwnOcx;
    }
    ocxMbusSet(pOcx);
    LinkSesn.OcxCnct = QObject::connect(pOcx, &MbusCtrl::Complete, pOcx, [pOcx] { ocxMbus_Complete(pOcx->Result()); });
    LinkSesn.RsetCnct = QObject::connect(ApplNtfy(), &ApplNtfyObj::LinkRsetBgin, [] { CommLgot(); });
    // The program ending drops the link as well.
    if (QCoreApplication *pApp = QCoreApplication::instance())
        LinkSesn.QuitCnct = QObject::connect(pApp, &QCoreApplication::aboutToQuit, pApp, [] {
            CommLgot();
            CommCnctUnbind();
        });
}

void CommCnctUnbind()
{
    QObject::disconnect(LinkSesn.OcxCnct);
    QObject::disconnect(LinkSesn.QuitCnct);
    QObject::disconnect(LinkSesn.RsetCnct);
    MbusDscn();
    if (LinkSesn.OwnOcx) {
        if (ocxMbus() == LinkSesn.OwnOcx)
            ocxMbusSet(nullptr);
        delete LinkSesn.OwnOcx;
        LinkSesn.OwnOcx = nullptr;
    }
}
