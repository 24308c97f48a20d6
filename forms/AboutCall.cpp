/*
 * Finds the about library by full path, resolves its one routine and calls it with a filled
 * TvAboutInfo. AboutShow takes the routine from AboutFunc, which gets its path from ApplLibFile.
 */
#include "forms/AboutCall.h"

#include "about/TvAbout.h"
#include "model/ApplGlob.h"

#include <QCoreApplication>
#include <QDir>
#include <QIcon>
#include <QLibrary>
#include <QWidget>

using ShowAboutFunc = int32_t (*)(const TvAboutInfo *);

// AppFldr must end in a slash, since the base name is simply appended. "/usr/share/qmxmgr/"
// becomes "/usr/lib/"; cleanPath drops the final slash, so it is put back.
QString ApplLibFile(const char *pBase)
{
    QString sFldr = Appl.AppFldr;
    if (sFldr.isEmpty())
        sFldr = QCoreApplication::applicationDirPath() + QLatin1Char('/');
    // An installed program keeps its data in <prefix>/share/qmxmgr and the library in <prefix>/lib.
    if (sFldr.endsWith(QLatin1String("/share/qmxmgr/")))
        sFldr = QDir::cleanPath(sFldr + QStringLiteral("../../lib")) + QLatin1Char('/');
    return sFldr + QLatin1String(pBase);
}

static ShowAboutFunc AboutFunc()
{
    const QString sPath = ApplLibFile("TvAbout");
    static QString s_sPath;
    static ShowAboutFunc s_fnShow = nullptr;
    // A failed lookup leaves the pointer null, so the next call tries again.
    if (!s_fnShow || s_sPath != sPath) {
        // The library stays loaded for the rest of the run.
        QLibrary lib(sPath);
        s_fnShow = reinterpret_cast<ShowAboutFunc>(lib.resolve("ShowAbout"));
        s_sPath = sPath;
    }
    return s_fnShow;
}

bool AboutShow(QWidget *pOwnr)
{
    const ShowAboutFunc fnShow = AboutFunc();
    if (!fnShow)
        return false;
    // The byte arrays are named locals because info holds only pointers into them, which must last
    // until fnShow returns.
    const QByteArray sTitl = ApplName.toUtf8();
    const QByteArray sVrsn =
        QStringLiteral("Version %1.%2.%3").arg(AppVrsnMajr).arg(AppVrsnMinr).arg(AppVrsnRvsn).toUtf8();
    const QByteArray sYear("2010");
    const QIcon icon = pOwnr ? pOwnr->windowIcon() : QIcon();
    TvAboutInfo info{};
    info.Beta = 0;
    info.Titl = sTitl.constData();
    info.Vrsn = sVrsn.constData();
    info.Line2 = "";
    info.Line3 = "";
    info.Cmpy = "";
    info.Lgal = "";
    info.Icon = icon.isNull() ? nullptr : &icon;
    info.Year = sYear.constData();
    fnShow(&info);
    return true;
}
