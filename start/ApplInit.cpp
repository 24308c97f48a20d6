#include "start/ApplInit.h"

#include "dict/DictMetr.h"
#include "forms/frmMain_MDI.h"
#include "model/ApplGlob.h"
#include "model/ApplNtfy.h"
#include "model/LinkState.h"
#include "model/LogCat.h"
#include "model/MdlType.h"
#include "model/MsysInfo.h"
#include "model/PjctData.h"
#include "platform/MsgBox.h"
#include "project/PjctOper.h"
#include "regmap/RegBlk.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>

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
