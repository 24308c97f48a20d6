// The library's exports. Each runs on the caller's thread, builds its dialog, runs it and
// destroys it before it returns; nothing is kept between calls. No failure leaves an export:
// a C caller could not receive it.
#include "about/TvAbout.h"

#include "about/CAboutDialog.h"
#include "about/CSplashDialog.h"
#include "about/TvAboutUtil.h"

#include <QCoreApplication>

#include <cerrno>
#include <cstring>
#include <dlfcn.h>

// The library's version information, found by name like any module's.
extern "C" TVABOUT_EXPORT const TvVersionEntry TvVersionInfo[] = {
    {"FileVersion", "1, 0, 6, 2"},
    {"ProductVersion", "1, 0, 6, 2"},
    {"InternalName", "TvAbout"},
    {"OriginalFilename", "libTvAbout.so"},
    {nullptr, nullptr},
};

// The stored product version of a module. False with an error text when the module has version
// information without a product version; true with an empty text when it has none at all.
static bool ProductVersion(const void *hModule, QString &sText)
{
    if (!hModule) {
        // The program: its version is the one it gave Qt.
        sText = QCoreApplication::applicationVersion();
        return true;
    }
    const auto *pTbl = static_cast<const TvVersionEntry *>(dlsym(const_cast<void *>(hModule), TV_VERSION_INFO_SYMBOL));
    sText.clear();
    if (!pTbl)
        return true;
    // A table is expected to be short; a missing end marker must not run through memory.
    for (int i = 0; i < 64 && pTbl[i].Key; ++i) {
        if (std::strcmp(pTbl[i].Key, "ProductVersion") == 0) {
            sText = QString::fromUtf8(pTbl[i].Value ? pTbl[i].Value : "");
            return true;
        }
    }
    sText = QStringLiteral("GetFileVersionInfo Error is %1").arg(ENOENT);
    return false;
}

// "1, 0, 6, 2" becomes "1.0.6 Build 2"; four or more separators keep all their dots.
static QString VersionShow(QString s)
{
    const qsizetype nRepl = s.count(QStringLiteral(", "));
    s.replace(QStringLiteral(", "), QStringLiteral("."));
    const qsizetype i = s.lastIndexOf(QLatin1Char('.'));
    if (nRepl < 4 && i > 0)
        s = s.left(i) + QStringLiteral(" Build ") + s.mid(i + 1);
    return s;
}

extern "C" TVABOUT_EXPORT bool GetAppVersion(char *pBuf, const void *hModule, uint32_t nBufSize)
{
    if (!pBuf || nBufSize == 0)
        return false;
    try {
        QString sText;
        bool bOk = ProductVersion(hModule, sText);
        const QByteArray b = VersionShow(sText).toUtf8();
        if (qsizetype(nBufSize) <= b.size()) {
            // Cut short, a version would read as another version: give none.
            pBuf[0] = '\0';
            return false;
        }
        std::memcpy(pBuf, b.constData(), size_t(b.size()) + 1);
        return bOk;
    } catch (...) {
        pBuf[0] = '\0';
        return false;
    }
}

extern "C" TVABOUT_EXPORT int32_t ShowAboutExt(const TvAboutInfo *pInfo, const TvAboutLink *pLink)
{
    try {
        if (!TvCanShow())
            return 1;
        CAboutDialog dlg;
        dlg.m_pInfo = pInfo;
        dlg.m_pLink = pLink;
        dlg.exec();
    } catch (...) {
    }
    return 1;
}

extern "C" TVABOUT_EXPORT int32_t ShowAbout(const TvAboutInfo *pInfo) { return ShowAboutExt(pInfo, nullptr); }

extern "C" TVABOUT_EXPORT int32_t ShowSplash(const TvSplashInfo *pInfo)
{
    try {
        if (!TvCanShow())
            return 2;
        CSplashDialog dlg;
        dlg.m_pInfo = pInfo;
        return dlg.exec() == QDialog::Accepted ? 1 : 2;
    } catch (...) {
        return 3;
    }
}
