/*
 * Prints report pages onto the sink held in PrntJob, which carries the whole job state between
 * calls. PrntSlct installs the sink, PrntPage starts a page and remembers its header, and PrntLine
 * and PrntBlnk first check the room left, so that a full page gets its footer and a new page with
 * the same header. PrntDone or PrntKill releases the sink. PrntDateSet has to run before PrntHead,
 * which copies the stored date into the header text.
 */
#include "projfile/PrntPage.h"

#include "forms/EntryUtil.h"
#include "model/ApplGlob.h"
#include "model/MdlType.h"
#include "model/PjctData.h"
#include "platform/LumoUtl.h"
#include "platform/MsgBox.h"
#include "platform/NumText.h"
#include "platform/PrntSink.h"

#include <algorithm>
#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <memory>

namespace {

const QChar Sepr(QLatin1Char('/'));

// Prints without a room check, so the footer can write at and below PrntBotmTwip. The indent is
// added here; text that brings its own indent stands one indent deeper.
void LineOut(const QString &sText)
{
    if (PrntJob.Sink)
        PrntJob.Sink->Print(Appl.PrntIndt + sText, true);
}

// A body line that would reach the footer ends the page and carries on under the same header.
void RoomMake()
{
    if (!PrntJob.Sink || PrntJob.InFoot || !PrntJob.PageOpen)
        return;
    // A line that ends exactly at PrntBotmTwip still fits; only one passing it breaks the page.
    if (PrntJob.Sink->CurrY() + PrntLineTwip > PrntBotmTwip) {
        PrntFoot();
        // The argument is HeadLast itself, by reference, so PrntPage must print it before changing
        // it.
        PrntPage(PrntJob.HeadLast);
    }
}

} // namespace

PrntDocRec PrntDoc(const QString &sRprt)
{
    // Named after the project, beside it; a project not saved yet as Save As would name it.
    const QString sPath = PjctPath.isEmpty() ? QDir::currentPath() + QLatin1Char('/') + MdlTCurr.Mnam : PjctPath;
    PrntDocRec doc;
    doc.sTitle = ApplName + QStringLiteral(" - ") + QFileInfo(sPath).fileName();
    doc.sPdfFile = sPath + (sRprt.isEmpty() ? QString() : QLatin1Char(' ') + sRprt) + QStringLiteral(".pdf");
    return doc;
}

void PrntDateSet()
{
    // The program's clock (a fixed one in tests), in the locale's short date and time with seconds.
    const QDateTime dt = QDateTime(QDate(1996, 1, 1), QTime(0, 0), Qt::UTC).addSecs(qint64(LumoDttmSys()));
    const QLocale loc;
    QString sTime = loc.timeFormat(QLocale::ShortFormat);
    // A short format such as "h:mm AP" becomes "h:mm:ss AP"; one that has seconds already stays as
    // it is.
    if (!sTime.contains(QLatin1String("ss")))
        sTime.replace(QLatin1String("mm"), QLatin1String("mm:ss"));
    PrntJob.Date = loc.toString(dt.date(), QLocale::ShortFormat) + QLatin1Char(' ') + loc.toString(dt.time(), sTime);
}

bool PrntSlct(int16_t nShowMsg, const QString &sRprt)
{
    // Neither PrntKill nor PrntDone clears this flag. Left set, it would make the first PrntPage
    // of the new job call NewPage.
    PrntJob.PageOpen = false;
    PrntKill();
    PrntJob.HeadLast.clear();
    PrntJob.Sink = PrntSinkChoose(QApplication::activeWindow(), PrntDoc(sRprt));
    if (!PrntJob.Sink) {
        if (nShowMsg != 0)
            MsgBox(QStringLiteral("No printer selected."), vbExclamation, ApplName);
        return false;
    }
    // A fixed-pitch font: the report columns are aligned by counting characters.
    PrntJob.Sink->FontSet(QStringLiteral("Courier New"), 8.25);
    return true;
}

void PrntBlnk()
{
    RoomMake();
    if (PrntJob.Sink)
        PrntJob.Sink->Print(QString(), true);
}

void PrntLine(const QString &sText)
{
    RoomMake();
    LineOut(sText);
}

QString PrntTitl(const QString &sTitl)
{
    return MdlTCurr.Mnam + QStringLiteral(" [") + MdlTCurr.VrsnText + QStringLiteral("] ") + sTitl;
}

QString PrntHead(const QString &sSite, const QString &sPjct, const QString &sTitl, const QString &sCol1,
                 const QString &sCol2, int16_t nWdth)
{
    // The widest of the standard width, the caller's width and both column lines, so the rule
    // below spans them all.
    int w = std::max<int>(PrntWdth, nWdth);
    w = std::max<int>(w, int(sCol1.size()));
    w = std::max<int>(w, int(sCol2.size()));
    const QString &I = Appl.PrntIndt;
    // With w = 102 the title field gets 75 characters and the date field the last 27.
    QString s = I + FldPad(PrntTitl(sTitl), int16_t(w - 27)) + FldPad(QStringLiteral("Date: ") + PrntJob.Date, -27) + CRLF;
    s += I + QStringLiteral("Site Name: ") + sSite.trimmed() + CRLF;
    s += I + QStringLiteral("Project: ") + sPjct.trimmed() + CRLF;
    s += I + QStringLiteral("File: ") + PrntPath(PjctDspl, int16_t(w - 11)) + CRLF;
    if (!sCol1.isEmpty() || !sCol2.isEmpty()) {
        s += CRLF;
        if (!sCol1.isEmpty())
            s += I + sCol1 + CRLF;
        if (!sCol2.isEmpty())
            s += I + sCol2 + CRLF;
    }
    s += I + QString(w, QLatin1Char('_')) + CRLF;
    return s + CRLF;
}

QString PrntBitn(int16_t nBit)
{
    return QStringLiteral("bit ") + FldPad(QString::number(nBit), -2) + QStringLiteral("  ");
}

void PrntTop()
{
    if (PrntJob.Sink)
        PrntJob.Sink->CurrYSet(PrntTopTwip);
}

void PrntPage(const QString &sHead)
{
    if (!PrntJob.Sink)
        return;
    // Only a page after the first needs NewPage. PrntFoot leaves PageOpen set, so the last footer
    // is not followed by an empty page.
    if (PrntJob.PageOpen)
        PrntJob.Sink->NewPage();
    PrntTop();
    PrntJob.Sink->Print(sHead, false);
    PrntJob.HeadLast = sHead;
    PrntJob.PageOpen = true;
}

void PrntBotm()
{
    if (PrntJob.Sink)
        PrntJob.Sink->CurrYSet(PrntBotmTwip);
}

void PrntFoot()
{
    if (!PrntJob.Sink)
        return;
    // With the position at the footer every body line would count as too low, so RoomMake has to
    // stand still meanwhile.
    PrntJob.InFoot = true;
    PrntBotm();
    LineOut(QString(PrntWdth, QLatin1Char('_')));
    LineOut(FldPad(PrntMakr.Name, 62) + FldPad(PrntMakr.Web, -40));
    LineOut(FldPad(QStringLiteral("Page ") + QString::number(PrntJob.Sink->Page()), -PrntWdth));
    PrntJob.InFoot = false;
}

bool PrntDone()
{
    if (!PrntJob.Sink)
        return false;
    const bool bSent = PrntJob.Sink->EndDoc();
    // The reason must be fetched before the sink is released.
    PrntJob.FailWhy = bSent ? QString() : PrntJob.Sink->FailText();
    PrntJob.Sink.reset();
    PrntJob.HeadLast.clear();
    return bSent;
}

// Linux paths: the root is the leading "/"; a path without one has no root.
int16_t PathRoot(const QString &sPath)
{
    return sPath.startsWith(Sepr) ? 1 : 0;
}

// "/data/plant/north/a.prj" at width 16 first becomes "/.../plant/north/a.prj" (22), then
// "/.../north/a.prj" (16). The last part of the path is not cut, so the result can still be wider
// than nWdth.
QString PrntPath(const QString &sPath, int16_t nWdth)
{
    if (sPath.size() <= nWdth)
        return sPath;
    const int r = PathRoot(sPath); // 1-based position of the root separator
    if (r == 0)
        return sPath;
    const qsizetype nNext = sPath.indexOf(Sepr, r);
    if (nNext < 0)
        return sPath;
    // The first directory becomes "...", then further directories go from the front until it fits.
    QString s = sPath.left(r) + QStringLiteral("...") + sPath.mid(nNext);
    while (s.size() > nWdth) {
        // Position r + 4 is just behind "/.../", so the search finds the end of the next directory
        // to drop.
        const qsizetype nFind = s.indexOf(Sepr, r + 4);
        if (nFind < 0)
            break;
        s = s.left(r + 4) + s.mid(nFind + 1);
    }
    return s;
}

// With the label "File: ", "/data/plant/a.prj" gives "File: /data", then "/plant" behind 8 blanks
// and "/a.prj" behind 10. A path that fits or has no root stays on one line.
QString PrntPathWrap(const QString &sPath, int16_t nWdth, const QString &sLabl)
{
    if (sLabl.size() + sPath.size() <= nWdth || PathRoot(sPath) == 0)
        return sLabl + sPath;
    // One directory a line: the first behind the label, each further one two blanks deeper.
    QStringList pieces;
    qsizetype n = 0;
    while (n < sPath.size()) {
        // Starting behind the piece's own separator keeps that separator at the front of the
        // piece.
        qsizetype nNext = sPath.indexOf(Sepr, n + 1);
        if (nNext < 0)
            nNext = sPath.size();
        pieces << sPath.mid(n, nNext - n);
        n = nNext;
    }
    QString s = sLabl + pieces.value(0);
    for (qsizetype i = 1; i < pieces.size(); ++i)
        s += CRLF + QString(int(sLabl.size() + 2 * i), QLatin1Char(' ')) + pieces[i];
    return s;
}

bool PrntOpen()
{
    return bool(PrntJob.Sink);
}

PrntSink &PrntDev()
{
    return *PrntJob.Sink;
}

// Also false when no job is open, so after PrntDone its return value and FailWhy tell the outcome.
bool PrntFail()
{
    return PrntJob.Sink && PrntJob.Sink->Fail();
}

void PrntKill()
{
    if (PrntJob.Sink)
        PrntJob.Sink->KillDoc();
    PrntJob.Sink.reset();
    PrntJob.HeadLast.clear();
}

QString PrntNmbr(int32_t n)
{
    return QString::number(n);
}

// A double converts equally well to both overloads and does not compile; callers narrow it to
// float first.
QString PrntNmbr(float f)
{
    return SnglText(f, Appl.DcmlSymb);
}
