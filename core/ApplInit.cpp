#include "ApplGlob.h"

#include "ApplNtfy.h"

#include "DictMetr.h"
#include "FontWarm.h"
#include "LoclFacts.h"
#include "MdlType.h"
#include "MsysInfo.h"
#include "LumoUtl.h"
#include "MsgBox.h"
#include "PjctData.h"
#include "RegBlk.h"
#include "LinkState.h"
#include "LogCat.h"
#include "frmMain_MDI.h"

#include <QCoreApplication>
#include <QCursor>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImageReader>
#include <QStandardPaths>

#include <cerrno>
#include <dlfcn.h>
#include <thread>
#include <cstring>
#include <sys/stat.h>

void BusyShow()
{
    // The override cursor is a stack in Qt; keep exactly one entry while busy.
    const bool bShown = QGuiApplication::overrideCursor() != nullptr;
    if (BusyCnt != 0 && !bShown)
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    else if (BusyCnt == 0)
        while (QGuiApplication::overrideCursor())
            QGuiApplication::restoreOverrideCursor();
}

void BusyIncr()
{
    ++BusyCnt;
    BusyShow();
}

void BusyDecr()
{
    --BusyCnt;
    BusyShow();
}

void BusySave(int32_t &nSaved)
{
    nSaved = BusyCnt;
    BusyCnt = 0;
    BusyShow();
}

void BusyRstr(int32_t nSaved)
{
    BusyCnt = nSaved;
    BusyShow();
}

int BusyMsgBox(const QString &sPrompt, int nButtons, const QString &sTitle)
{
    int32_t nSaved;
    BusySave(nSaved);
    const int nAnsw = MsgBox(sPrompt, nButtons, sTitle);
    BusyRstr(nSaved);
    return nAnsw;
}

static void MenuLockOne(int nItem, int16_t nDelta)
{
    int v = MenuLockCntr[nItem] + nDelta;
    MenuLockCntr[nItem] = int16_t(v <= 0 ? 0 : v);
    emit ApplNtfy()->MenuLockChng(nItem, MenuLockCntr[nItem] == 0);
}

void MenuLockNewP(int16_t nDelta) { MenuLockOne(MenuLockNewPItem, nDelta); }
void MenuLockLoad(int16_t nDelta) { MenuLockOne(MenuLockLoadItem, nDelta); }
void MenuLockRset(int16_t nDelta) { MenuLockOne(MenuLockRsetItem, nDelta); }
void MenuLockUpld(int16_t nDelta) { MenuLockOne(MenuLockUpldItem, nDelta); }
void MenuLockMdlT(int16_t nDelta) { MenuLockOne(MenuLockMdlTItem, nDelta); }

void MenuLock(int16_t nDelta)
{
    MenuLockNewP(nDelta);
    MenuLockLoad(nDelta);
    MenuLockRset(nDelta);
    MenuLockUpld(nDelta);
    MenuLockMdlT(nDelta);
}

static QString LoclItemOr(LoclItem eItem, const QString &sDflt)
{
    QString s = LoclQuery(eItem).left(6);
    TrimNul(s);
    return s.isEmpty() ? sDflt : s;
}

QString LoclListSep() { return LoclItemOr(LoclItem::ListSep, QStringLiteral(",")); }
QString LoclDcml() { return LoclItemOr(LoclItem::Decimal, QStringLiteral(".")); }
QString LoclThou() { return LoclItemOr(LoclItem::Thousand, QStringLiteral(",")); }
int16_t LoclLang() { return int16_t(LoclLangId()); }

void PrntRuleInit()
{
    // The rule character is the em dash of the Windows-1252 code page (code 151).
    Appl.PrntRule = QString(102, QChar(0x2014));
}

QString DttmText(uint32_t nDttm)
{
    QByteArray buf(DttmTmpl);
    LumoDttmUpk(nDttm, buf);
    return QString::fromLatin1(buf);
}

void TrimNul(QString &s)
{
    const qsizetype i = s.indexOf(QChar(0));
    if (i >= 0)
        s.truncate(i);
}

QString TrimNulText(const QString &s)
{
    QString t = s;
    TrimNul(t);
    return t;
}

bool ApplInit()
{
    Appl.ListSep = LoclListSep();
    Appl.DcmlSymb = LoclDcml();
    Appl.ThouSep = LoclThou();
    Appl.LangId = LoclLang();
    Appl.UsEnglish = Appl.LangId == 1033;
    Appl.PrntIndt = QStringLiteral("    ");
    PrntRuleInit();

    MsysInit();
    DnsUInit();
    // The blank remap entry comes here.

    Appl.AppVrsn = int16_t(AppVrsnMajr * 256 + AppVrsnMinr);
    Appl.AppVrsnText = QStringLiteral("%1.%2.%3")
                           .arg(AppVrsnMajr)
                           .arg(AppVrsnMinr, 2, 10, QLatin1Char('0'))
                           .arg(AppVrsnRvsn, 3, 10, QLatin1Char('0'));

    Appl.AppFldr = AppFldrOvrd.isEmpty() ? ApplDataFldr(QCoreApplication::applicationDirPath()) : AppFldrOvrd;
    if (!Appl.AppFldr.endsWith(QLatin1Char('/')))
        Appl.AppFldr += QLatin1Char('/');
    if (!QDir::setCurrent(Appl.AppFldr))
        return false;

    PtfmInit();
    if (!MdlTLoad(Appl.AppFldr + QStringLiteral("ProcType.dat")))
        return false;
    RegBlkInit();
    if (!DictLoad())
        return false;
    return true;
}

QString ApplDataFldr(const QString &sBinFldr)
{
    // Beside the program in the build tree; below the prefix when installed. The program only
    // reads there.
    const QString sShar = QDir::cleanPath(sBinFldr + QStringLiteral("/../share/qmxmgr"));
    if (!QFileInfo::exists(sBinFldr + QStringLiteral("/ProcType.dat")) && QFileInfo::exists(sShar + QStringLiteral("/ProcType.dat")))
        return sShar;
    return sBinFldr;
}

QString PjctRoot()
{
    if (!PjctRootOvrd.isEmpty())
        return QDir::cleanPath(PjctRootOvrd);
    QString s = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (s.isEmpty())
        s = QDir::homePath();
    return QDir::cleanPath(s);
}

namespace {
// Makes the folder and the ones above it that are missing; on failure, the system's reason for
// the first that could not be made.
bool FldrMake(const QString &sPath, QString &sErr)
{
    const QFileInfo fi(sPath);
    if (fi.exists()) {
        if (fi.isDir())
            return true;
        sErr = QString::fromLocal8Bit(std::strerror(ENOTDIR));
        return false;
    }
    const QString sUp = fi.absolutePath();
    if (sUp != sPath && !FldrMake(sUp, sErr))
        return false;
    if (::mkdir(QFile::encodeName(sPath).constData(), 0777) != 0 && errno != EEXIST) {
        sErr = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    return true;
}
} // namespace

bool ApplInitPjct(QString *pErr)
{
    // The user's own folder, never the program's: an installed program's folder is not the
    // user's to write.
    const QString sFldr = PjctRoot() + QStringLiteral("/Projects");
    QString sErr;
    if (!FldrMake(sFldr, sErr) || !QDir::setCurrent(sFldr)) {
        if (pErr)
            *pErr = QStringLiteral("Unable to create the folder for projects.") + LF + LF + sFldr + LF +
                    (sErr.isEmpty() ? QStringLiteral("It cannot be opened.") : sErr);
        return false;
    }
    Appl.PjctFldr = sFldr;
    for (int16_t &c : MenuLockCntr)
        c = 0;
    CurrMetr = 1;
    CurrStrm = 1;
    return true;
}

namespace {
std::thread FontThrd;
std::thread ImgThrd;
} // namespace

void FontWarmStart()
{
    // The library comes with Qt's own: looked up, not linked, so that a build without it runs.
    using FcInitFn = int (*)();
    if (const auto fn = reinterpret_cast<FcInitFn>(::dlsym(RTLD_DEFAULT, "FcInit")); fn && !FontThrd.joinable())
        FontThrd = std::thread(fn);
}

void FontWarmWait()
{
    if (FontThrd.joinable())
        FontThrd.join();
}

void ImgWarmStart()
{
    // Qt's plugin loader serialises its users: a reader on this thread that asks first waits for
    // what the warm-up has begun, and takes the plugins it has loaded.
    if (QCoreApplication::instance() && !ImgThrd.joinable())
        ImgThrd = std::thread([] { QImageReader::supportedImageFormats(); });
}

void ImgWarmWait()
{
    if (ImgThrd.joinable())
        ImgThrd.join();
}

Q_LOGGING_CATEGORY(lcCore, "qmx.core", QtWarningMsg)

bool Main()
{
    BusyCnt = 0;
    if (!ApplInit()) {
        MsgBox(InstErrText, vbOKOnly);
        return false;
    }
    QString sErr;
    if (!ApplInitPjct(&sErr)) {
        MsgBox(sErr, vbOKOnly);
        return false;
    }
    // Selecting module type 0 opens the main window (ApplNtfy()->MdlTSlctd) before the defaults are taken:
    // it loads, shows the about box and fills its menus first.
    MainWndwBind();
    PjctNew(0);
    CommReset();
    MainWndw()->show();
    qCInfo(lcCore) << "main window shown; projects in" << Appl.PjctFldr;
    return true;
}
