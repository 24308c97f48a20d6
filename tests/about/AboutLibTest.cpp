// The library as a caller sees it: loaded by name, the four exports and their results.
#include "about/CAboutDialog.h"
#include "about/CSplashDialog.h"
#include "about/TvAboutUtil.h"
#include "tests/about/AboutTestUtil.h"

#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <cstring>
#include <thread>
#include <dlfcn.h>

namespace {

// Collects the texts and captions of message boxes for as long as the object lives, in two lists
// that run in parallel. Declare it before the call that may raise a message.
struct MsgSeen {
    QStringList texts, cptns;
    MsgSeen()
    {
        // The first hook captures this, so the object must stay in place while hooked. The second
        // answers true for an address without opening anything.
        TvAboutHookSet([this](const QString &t, const QString &c) { texts << t; cptns << c; },
                       [](const QUrl &) { return true; });
    }
    // Setting empty functions drops the hook that points at this object before its lists go away.
    ~MsgSeen() { TvAboutHookSet({}, {}); }
};

// Finds the label by object name at any depth below p. A missing label gives a marker text, so a
// comparison fails readably instead of going through a null pointer, and an absent label can't
// pass for an empty one.
QString LabelText(QWidget *p, const char *pName)
{
    auto *pLbl = p->findChild<QLabel *>(QLatin1String(pName));
    return pLbl ? pLbl->text() : QStringLiteral("<missing>");
}

TEST(AboutLib, LoadsByNameWithEveryExport)
{
    TvAboutLib t;
    // The constructor's first resolve call is what loads the library, so the loaded state can be
    // asked right away.
    ASSERT_TRUE(t.lib.isLoaded()) << qPrintable(t.lib.errorString());
    EXPECT_NE(t.fnVrsn, nullptr);
    EXPECT_NE(t.fnAbout, nullptr);
    EXPECT_NE(t.fnAboutExt, nullptr);
    EXPECT_NE(t.fnSplash, nullptr);
}

TEST(AboutLib, VersionTextOfTheProgram)
{
    // The program's version is the Qt application version; its form decides the " Build ".
    struct Case { const char *pStored, *pShown; };
    const Case cases[] = {
        {"1, 0, 6, 2", "1.0.6 Build 2"},
        {"1, 2, 3, 4, 5", "1.2.3.4.5"},      // four separators keep all dots
        {"2.07.000", "2.07 Build 000"},      // dots already get the same treatment
        {"3, 1", "3 Build 1"},
        {".5", ".5"},                        // a leading dot is not a build separator
        {"7", "7"},
        {"", ""},                            // no version information: empty and true
    };
    TvAboutLib t;
    // The application version is shared by the whole process, so it is kept here and put back
    // after the loop for the tests that follow.
    const QString sOld = QCoreApplication::applicationVersion();
    for (const Case &c : cases) {
        QCoreApplication::setApplicationVersion(QString::fromUtf8(c.pStored));
        char buf[256];
        // Filling the buffer with a visible character proves that the terminator is really
        // written; the empty result passes only if buf[0] becomes zero.
        std::memset(buf, 'x', sizeof buf);
        // A null module handle asks for the version of the program itself.
        EXPECT_TRUE(t.fnVrsn(buf, nullptr, sizeof buf)) << c.pStored;
        EXPECT_STREQ(buf, c.pShown) << c.pStored;
    }
    QCoreApplication::setApplicationVersion(sOld);
}

TEST(AboutLib, VersionTextOfModules)
{
    TvAboutLib t;
    // RTLD_NOLOAD gives a handle only to a library that is already in the process, so t has to be
    // constructed first. The handle still counts as a reference and needs its own dlclose.
    void *hSelf = dlopen(QMX_BIN_DIR "/libTvAbout.so", RTLD_LAZY | RTLD_NOLOAD);
    void *hQt = dlopen("libQt6Core.so.6", RTLD_LAZY | RTLD_NOLOAD);
    // The fixture is not expected in the process yet, so this one is loaded for real.
    void *hFix = dlopen(QMX_VRSN_FIXTURE, RTLD_LAZY);
    ASSERT_NE(hSelf, nullptr);
    ASSERT_NE(hQt, nullptr);
    ASSERT_NE(hFix, nullptr) << dlerror();
    char buf[256];

    EXPECT_TRUE(t.fnVrsn(buf, hSelf, sizeof buf));
    EXPECT_STREQ(buf, "1.0.6 Build 2");
    // No version information at all.
    EXPECT_TRUE(t.fnVrsn(buf, hQt, sizeof buf));
    EXPECT_STREQ(buf, "");
    // Version information without a product version: the error text, which keeps its form.
    EXPECT_FALSE(t.fnVrsn(buf, hFix, sizeof buf));
    EXPECT_STREQ(buf, "GetFileVersionInfo Error is 2");

    dlclose(hFix);
    dlclose(hQt);
    dlclose(hSelf);
}

TEST(AboutLib, VersionTextNeverPassesTheBuffer)
{
    TvAboutLib t;
    void *hSelf = dlopen(QMX_BIN_DIR "/libTvAbout.so", RTLD_LAZY | RTLD_NOLOAD);
    ASSERT_NE(hSelf, nullptr);
    // "1.0.6 Build 2" is 13 characters: 14 bytes fit it with the terminator, 13 do not.
    char buf[20];
    std::memset(buf, '#', sizeof buf);
    EXPECT_TRUE(t.fnVrsn(buf, hSelf, 14));
    EXPECT_STREQ(buf, "1.0.6 Build 2");
    // Index 14 is the first byte beyond the 14 that were offered.
    EXPECT_EQ(buf[14], '#');

    std::memset(buf, '#', sizeof buf);
    // A text that doesn't fit is not cut short: the result is false with an empty string, and only
    // buf[0] has changed.
    EXPECT_FALSE(t.fnVrsn(buf, hSelf, 13));
    EXPECT_EQ(buf[0], '\0');
    EXPECT_EQ(buf[1], '#');

    std::memset(buf, '#', sizeof buf);
    // With size 0 there is no room even for the terminator, so the first byte must stay as it was.
    EXPECT_FALSE(t.fnVrsn(buf, hSelf, 0));
    EXPECT_EQ(buf[0], '#');
    EXPECT_FALSE(t.fnVrsn(nullptr, hSelf, 256));
    dlclose(hSelf);
}

TEST(AboutLib, ShowAboutWithoutRecordShowsTemplateTexts)
{
    TvAboutLib t;
    // Starts at 0 so that the 1 checked at the end can only come from the export.
    int32_t r = 0;
    ModalRun([&] { r = t.fnAbout(nullptr); },
             [](QDialog *p) {
                 EXPECT_EQ(p->objectName(), QStringLiteral("CAboutDialog"));
                 EXPECT_EQ(p->windowTitle(), QStringLiteral("About "));
                 EXPECT_EQ(LabelText(p, "3007"), QStringLiteral("Applacation Name"));
                 EXPECT_EQ(LabelText(p, "3001"), QStringLiteral("Version"));
                 EXPECT_EQ(LabelText(p, "3005"), QStringLiteral("Company Info"));
                 EXPECT_EQ(LabelText(p, "3004"), QStringLiteral("Disclaimer"));
                 EXPECT_EQ(LabelText(p, "3000"), QStringLiteral("Dialog Version"));
                 EXPECT_FALSE(p->findChild<QWidget *>(QStringLiteral("3008"))->isVisible());
                 // Whatever ends the box, the answer is 1.
                 p->reject();
             });
    // reject() ends a QDialog with 0, so this shows that the export does not pass on the dialog's
    // own result.
    EXPECT_EQ(r, 1);
}

TEST(AboutLib, BetaCountsByTheFirstByteOnly)
{
    struct Case { int32_t nBeta; bool bBeta; };
    // Only the low eight bits decide: 0x100 and 0x7FFFFF00 end in 00 and are not beta, while -1
    // ends in FF and is.
    const Case cases[] = {{0, false}, {1, true}, {0xFF, true}, {0x100, false}, {0x7FFFFF00, false}, {-1, true}};
    TvAboutLib t;
    for (const Case &c : cases) {
        TvAboutInfo info{};
        info.Beta = c.nBeta;
        info.Titl = "Prog";
        info.Vrsn = "Version 1.2.3";
        // The callback leaves the box open, so ModalRun closes it with 0, and the export must
        // still answer 1.
        ModalRun([&] { EXPECT_EQ(t.fnAbout(&info), 1); },
                 [&](QDialog *p) {
                     const QString sExp = c.bBeta ? QStringLiteral("Version 1.2.3  ** BETA ** ")
                                                  : QStringLiteral("Version 1.2.3");
                     EXPECT_EQ(LabelText(p, "3001"), sExp) << c.nBeta;
                     // Comparing the colour test with bBeta checks both directions: red for beta,
                     // and not red otherwise.
                     EXPECT_EQ(p->palette().color(QPalette::Window) == QColor(255, 0, 0), c.bBeta) << c.nBeta;
                 });
    }
}

TEST(AboutLib, ShowAboutExtLinkRecords)
{
    TvAboutLib t;
    TvAboutInfo info{};
    info.Titl = "Prog";
    struct Case { const char *pText, *pTrgt; bool bShown; };
    const Case cases[] = {{"Our site", "https://www.tavrel.example", true},
                          {nullptr, "https://www.tavrel.example", false},
                          {"Our site", nullptr, false}};
    for (const Case &c : cases) {
        // The record lives in the loop body, so it outlasts the modal call that reads it.
        const TvAboutLink link{c.pText, c.pTrgt};
        ModalRun([&] { EXPECT_EQ(t.fnAboutExt(&info, &link), 1); },
                 [&](QDialog *p) {
                     auto *pLink = p->findChild<QLabel *>(QStringLiteral("3008"));
                     if (c.bShown) {
                         EXPECT_TRUE(pLink->isVisible());
                         EXPECT_EQ(pLink->text(), QStringLiteral("Our site"));
                         EXPECT_EQ(pLink->toolTip(), QString()); // the tooltip is the control's own
                     } else {
                         // An empty link line: present, without text, shrunk to nothing.
                         EXPECT_EQ(pLink->text(), QString());
                         // The layout of the other controls must not depend on a link line that
                         // still takes up width.
                         EXPECT_EQ(pLink->width(), 0);
                     }
                 });
    }
    // No link record at all is ShowAbout.
    ModalRun([&] { EXPECT_EQ(t.fnAboutExt(&info, nullptr), 1); },
             [](QDialog *p) { EXPECT_FALSE(p->findChild<QWidget *>(QStringLiteral("3008"))->isVisible()); });
}

TEST(AboutLib, SplashWithoutRecordClosesByItselfAfterThreeSeconds)
{
    TvAboutLib t;
    int32_t r = 0;
    QElapsedTimer tm;
    // Started before the export is called, so the measured time covers the whole life of the
    // splash.
    tm.start();
    ModalRun([&] { r = t.fnSplash(nullptr); },
             [](QDialog *p) {
                 auto *pSplash = qobject_cast<CSplashDialog *>(p);
                 ASSERT_NE(pSplash, nullptr);
                 EXPECT_EQ(pSplash->m_sTitl, QStringLiteral("Error No Data"));
                 EXPECT_EQ(pSplash->m_clrBack, QColor(0, 0, 0));
                 EXPECT_FALSE(p->findChild<QPushButton *>(QStringLiteral("1"))->isVisible());
                 // Esc does nothing on a normal splash.
                 QTest::keyClick(p, Qt::Key_Escape);
                 EXPECT_TRUE(p->isVisible());
             },
             false);
    EXPECT_EQ(r, 1);
    // Leaves 10 ms of tolerance below the 3000 ms period, since a timer may fire slightly early.
    EXPECT_GE(tm.elapsed(), 2990);
}

TEST(AboutLib, SplashResults)
{
    // How the splash is ended decides the answer.
    TvAboutLib t;
    TvSplashInfo beta{};
    beta.Beta = 1;
    beta.Titl = "Prog";
    TvSplashInfo norm{};
    norm.Titl = "Prog";
    struct Case { const TvSplashInfo *pInfo; const char *pHow; int32_t nExp; };
    // Button 2 and Esc both give 2 on a beta splash, and button 1 gives 1. The normal splash has
    // no visible buttons and is ended by a click on its surface, which gives 1.
    const Case cases[] = {{&beta, "2", 2}, {&beta, "1", 1}, {&beta, "Esc", 2}, {&norm, "click", 1}};
    for (const Case &c : cases) {
        int32_t r = 0;
        ModalRun([&] { r = t.fnSplash(c.pInfo); },
                 [&](QDialog *p) {
                     const QString sHow = QLatin1String(c.pHow);
                     if (c.pInfo == &beta && sHow == QLatin1String("2")) {
                         // A beta splash ignores its own timer (400 ms): still up after two ticks.
                         struct TickSeen : QObject {
                             int n = 0;
                             bool eventFilter(QObject *, QEvent *e) override
                             {
                                 // Adds one for a timer event and returns false, so the splash
                                 // still handles the event itself.
                                 n += e->type() == QEvent::Timer;
                                 return false;
                             }
                         } tick;
                         p->installEventFilter(&tick);
                         // Waiting for events instead of a fixed time keeps a slow machine from
                         // failing the test; 30 seconds is only the upper limit.
                         EXPECT_TRUE(QTest::qWaitFor([&tick] { return tick.n >= 2; }, 30000));
                         // The filter is a local object, so it is taken off before the splash goes
                         // on without it.
                         p->removeEventFilter(&tick);
                         EXPECT_TRUE(p->isVisible());
                     }
                     if (sHow == QLatin1String("Esc"))
                         QTest::keyClick(p, Qt::Key_Escape);
                     else if (sHow == QLatin1String("click"))
                         QTest::mouseClick(p, Qt::LeftButton, {}, QPoint(5, 5));
                     else
                         p->findChild<QPushButton *>(sHow)->click();
                 });
        EXPECT_EQ(r, c.nExp) << c.pHow;
    }
}

TEST(AboutLib, NoDialogAwayFromTheUserInterfaceThread)
{
    // Widgets cannot be made on another thread: the exports answer as for a dialog that could
    // not be created, and do not crash.
    TvAboutLib t;
    TvAboutInfo info{};
    TvSplashInfo splash{};
    // Zero is none of the expected answers, so a call that never ran would show up.
    int32_t nAbout = 0, nExt = 0, nSplash = 0;
    std::thread th([&] {
        nAbout = t.fnAbout(&info);
        nExt = t.fnAboutExt(&info, nullptr);
        nSplash = t.fnSplash(&splash);
    });
    // Joining first makes the three results complete and readable here without a lock.
    th.join();
    EXPECT_EQ(nAbout, 1);
    EXPECT_EQ(nExt, 1);
    // A splash that can't be created answers 2, the same value as a cancelled one, whereas the
    // about exports answer 1 either way.
    EXPECT_EQ(nSplash, 2);
}

TEST(AboutLib, SplashTimerFailureEndsWithOk)
{
    TvAboutLib t;
    MsgSeen seen;
    // The flag is static and would affect later splashes too, so it is set just around this one
    // call.
    CSplashDialog::s_bTimerFail = true;
    // Called directly, without ModalRun, because the splash has to end by itself when its timer
    // can't start.
    const int32_t r = t.fnSplash(nullptr);
    CSplashDialog::s_bTimerFail = false;
    EXPECT_EQ(r, 1);
    // Comparing whole lists also proves that exactly one message was raised.
    EXPECT_EQ(seen.texts, QStringList{QStringLiteral("could not Start Splash Timmer")});
    EXPECT_EQ(seen.cptns, QStringList{QStringLiteral("Tavrel")});
}

} // namespace
