#pragma once
// Shared by the about tests: the library loaded by name as the program loads it, and a runner
// that looks at a modal dialog while an export holds it open.
#include "about/TvAbout.h"

#include <QApplication>
#include <QDialog>
#include <QLibrary>
#include <QTimer>
#include <functional>
#include <QTest>
#include <gtest/gtest.h>

struct TvAboutLib {
    QLibrary lib{QStringLiteral(QMX_BIN_DIR "/TvAbout")};
    decltype(&GetAppVersion) fnVrsn = nullptr;
    decltype(&ShowAbout) fnAbout = nullptr;
    decltype(&ShowAboutExt) fnAboutExt = nullptr;
    decltype(&ShowSplash) fnSplash = nullptr;
    TvAboutLib()
    {
        fnVrsn = reinterpret_cast<decltype(fnVrsn)>(lib.resolve("GetAppVersion"));
        fnAbout = reinterpret_cast<decltype(fnAbout)>(lib.resolve("ShowAbout"));
        fnAboutExt = reinterpret_cast<decltype(fnAboutExt)>(lib.resolve("ShowAboutExt"));
        fnSplash = reinterpret_cast<decltype(fnSplash)>(lib.resolve("ShowSplash"));
    }
};

// Runs fnCall, which shows a modal dialog, and hands the dialog to fnSeen once it is up. When
// bClose is set, a dialog that fnSeen left open is then closed with result 0.
inline void ModalRun(const std::function<void()> &fnCall, const std::function<void(QDialog *)> &fnSeen,
                     bool bClose = true)
{
    bool bSeen = false;
    QTimer tmr;
    tmr.setInterval(5);
    QObject::connect(&tmr, &QTimer::timeout, [&] {
        auto *pDlg = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        if (!pDlg || bSeen)
            return;
        bSeen = true;
        tmr.stop();
        fnSeen(pDlg);
        if (bClose && pDlg->isVisible())
            pDlg->done(0);
    });
    tmr.start();
    fnCall();
    EXPECT_TRUE(bSeen) << "no modal dialog was shown";
}
