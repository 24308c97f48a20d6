#include "projfile/PrntCnfg.h"

#include "forms/EntryUtil.h"
#include "forms/frmMain_MDI.h"
#include "model/ApplGlob.h"
#include "model/MdlType.h"
#include "model/PjctData.h"
#include "platform/LumoUtl.h"
#include "platform/PrntSink.h"
#include "projfile/frmPrnt.h"
#include "projfile/PrntPage.h"

#include <algorithm>
#include <QApplication>
#include <QPointer>

QString PrntFailMsg()
{
    return PrntJob.FailWhy.isEmpty() ? PrntFailText : PrntFailText + CRLF + PrntJob.FailWhy;
}

QString PrntRprt()
{
    // The main window shows the hourglass while the selection is up; the selection itself keeps
    // the plain pointer the user picks under.
    const QPointer<QWidget> pMain = MainWndwLoaded();
    if (pMain)
        pMain->setCursor(Qt::WaitCursor);
    int32_t nMask = 0;
    {
        frmPrnt dlg(QApplication::activeWindow());
        dlg.exec();
        nMask = dlg.Mask();
    }
    if (pMain)
        pMain->unsetCursor();
    return PrntCnfgRun(nMask);
}

QString PrntCnfgRun(int32_t nMask)
{
    if (nMask == 0)
        return QString();
    QString sErr;
    BusyGard busy;
    PrntDateSet();
    if (PrntSlct(-1)) {
        try {
            PrntSect(nMask);
        } catch (...) {
            // Whatever broke the report, the job is abandoned rather than sent half done.
            PrntKill();
        }
        // A job that failed was abandoned: nothing half-printed stays behind.
        if (!PrntDone())
            sErr = PrntFailMsg();
    }
    return sErr;
}

void PrntSect(int32_t nMask)
{
    if (LumoBitMskTst(nMask, 0))
        PrntCovr();
    if (LumoBitMskTst(nMask, 1))
        PrntSite();
    const int nMtrs = std::clamp<int>(MdlTCurr.Mtrs, 0, MetrMax);
    for (int m = 1; m <= nMtrs && !PrntFail(); ++m)
        if (LumoBitMskTst(nMask, m + 3))
            PrntMetr(m);
    if (LumoBitMskTst(nMask, 2))
        PrntPrvr();
    if (LumoBitMskTst(nMask, 3))
        PrntRmap();
}

void PrntPageCnfg(const QString &sTitl, const QString &sCol1, const QString &sCol2)
{
    PrntPage(PrntHead(SiteCnfg.SiteName, SiteCnfg.PjctName, sTitl, sCol1, sCol2, PrntWdth));
}

void PrntCovr()
{
    if (!PrntOpen())
        return;
    PrntSink &p = PrntDev();
    const QString M(15, QLatin1Char(' '));
    const QChar V(0x2551);
    const QString H(80, QChar(0x2550));
    const auto blank = [&] { p.Print(M + V + QString(80, QLatin1Char(' ')) + V); };
    const auto text = [&](const QString &s) { p.Print(M + V + FldCntr(s, 80) + V); };

    p.CurrYSet(PrntCovrTwip);
    p.Print(M + QChar(0x2554) + H + QChar(0x2557));
    blank();
    text(MdlTCurr.Mnam + QStringLiteral(" Configuration Report"));
    text(QStringLiteral("Firmware version ") + MdlTCurr.VrsnText);
    blank();
    text(QStringLiteral("Project: ") + SiteCnfg.PjctName);
    text(QStringLiteral("Date: ") + PrntJob.Date);
    blank();
    text(PrntMakr.Note + QStringLiteral("  ") + PrntMakr.Name);
    text(PrntMakr.Addr1);
    text(PrntMakr.Addr2);
    text(QStringLiteral("Tel: ") + PrntMakr.Tel);
    text(QStringLiteral("Fax: ") + PrntMakr.Fax);
    text(QStringLiteral("Web: ") + PrntMakr.Web);
    blank();
    p.Print(M + QChar(0x255A) + H + QChar(0x255D));
    p.Print(QString());
    p.Print(QString());
    p.Print(PrntPathWrap(PjctDspl, 91, M + QStringLiteral("File: ")));
    // The cover counts as a started page: the next section begins on a new sheet.
    PrntJob.PageOpen = true;
}
