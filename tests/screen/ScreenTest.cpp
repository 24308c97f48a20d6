// The windows on a real screen of 1366 x 768 with a window manager, opened as the user opens them:
// each lies within the window area, keeps its controls apart and its texts whole, and keeps them so
// after each choice that changes what it shows. Each window leaves a screenshot in the build folder.
#include "ApplBind.h"
#include "ApplTest.h"
#include "DictMetr.h"
#include "FormUtil.h"
#include "LinkState.h"
#include "MdlType.h"
#include "MetrClss.h"
#include "PjctData.h"
#include "PrvrEdit.h"
#include "ScreenEnv.h"
#include "SeamRec.h"
#include "WdgtUtil.h"
#include "frmMain_MDI.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QElapsedTimer>
#include <QTimer>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QScreen>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>

#include <cstdio>

namespace {

// How the user reaches a window: a main menu item, then buttons of the windows it opens
// ("frmCnfgMetr.cmdIdnt"). The last step opens the window.
// A project state in which the window has something to show, set before the first step.
using Prep = std::function<void()>;

struct Path {
    const char *pForm;
    std::vector<const char *> aStep;
    Prep fnPrep = {};
};

// The newest module type of a platform that has bFlag (PLC image addresses, PLC tags).
int16_t PtfmMdlT(bool PtfmInfoRec::*bFlag)
{
    for (const PtfmInfoRec &p : PtfmInfo)
        if (p.*bFlag)
            for (int16_t t : p.TypeList)
                if (MdlTInfo[t].FirmVrsn == MdlTVrsnMax)
                    return t;
    return -1;
}

void PjctOf(int16_t t)
{
    ASSERT_GT(t, 0);
    PjctNew(t);
    CommReset();
}

// The window's name, and the window it was opened from when there are several.
QString ShotName(const Path &p)
{
    const QString s = QLatin1String(p.pForm);
    const QString sFrom = QLatin1String(p.aStep.back());
    return sFrom.contains(QLatin1Char('.')) ? s + QStringLiteral("-from-") + sFrom.section(QLatin1Char('.'), 0, 0) : s;
}

class Screen : public ApplTest {
protected:
    void SetUp() override
    {
        ApplTest::SetUp();
        ASSERT_TRUE(ApplTablesInit());
        ASSERT_TRUE(DictLoadFile(QStringLiteral(QMX_BIN_DIR "/DictMetr.dat")));
        BanrHook = [](QWidget *) { return true; };
        MainWndwBind();
        ApplBind();
        New(1756, 164, 0x0207);
        MainWndw()->showMaximized();
        // The window manager gives the main window the screen.
        for (int i = 0; i < 100 && MainWndw()->height() < ScreenH / 2; ++i)
            ScreenSettle(50);
        ScreenSettle();
    }
    void TearDown() override
    {
        for (QWidget *p : QApplication::topLevelWidgets())
            if (p->isVisible() && p != MainWndw() && !qobject_cast<QMdiSubWindow *>(p))
                p->close();
        ApplTest::TearDown();
    }
    void New(int nPtfm, int nMtrs, int nFirm)
    {
        const int16_t t = MdlTFind(nPtfm, nMtrs, nFirm);
        ASSERT_GT(t, 0);
        PjctNew(t);
        CommReset();
        MenuRfshAll();
    }
    static void MenuRfshAll()
    {
        if (frmMain_MDI *p = MainWndwLoaded())
            p->MenuRfsh();
    }
    static QAction *Item(const char *pName)
    {
        QAction *p = MainWndw()->findChild<QAction *>(QLatin1String(pName));
        EXPECT_NE(p, nullptr) << pName;
        return p;
    }

    // Takes one step of a path: a menu item, or a button of an open window.
    static void Step(const char *pStep)
    {
        if (qEnvironmentVariableIsSet("QMX_SCREEN_TRACE"))
            std::fprintf(stderr, "step %s\n", pStep);
        const QString s = QLatin1String(pStep);
        const qsizetype n = s.indexOf(QLatin1Char('.'));
        if (n < 0) {
            QAction *p = Item(pStep);
            ASSERT_NE(p, nullptr);
            ASSERT_TRUE(p->isEnabled()) << pStep << " is disabled";
            p->trigger();
            return;
        }
        QWidget *pForm = FormFind(s.left(n));
        ASSERT_NE(pForm, nullptr) << pStep;
        auto *pBtn = Ctl<QWidget>(pForm, s.mid(n + 1));
        ASSERT_NE(pBtn, nullptr);
        ASSERT_TRUE(pBtn->isVisible() && pBtn->isEnabled()) << pStep << " cannot be pressed";
        Click(pBtn);
    }

    // Opens the window by its path, runs fnSeen on it as the user sees it, then closes it: a window
    // that runs modally is seen while it runs.
    void Open(const Path &p, const std::function<void(QWidget *)> &fnSeen)
    {
        SCOPED_TRACE(p.pForm);
        // Questions on the way (a close that asks whether to go back) take the answer that goes on.
        MsgBoxRec box;
        box.nDflt = vbNo;
        if (p.fnPrep) {
            p.fnPrep();
            MenuRfshAll();
        }
        bool bSeen = false;
        const QString sForm = QLatin1String(p.pForm);
        for (size_t i = 0; i + 1 < p.aStep.size(); ++i) {
            Step(p.aStep[i]);
            ScreenSettle(50);
        }
        // The window is seen as soon as it shows, whether the last step waits on it (a modal window,
        // or a child window that its opener waits for) or not. Another modal window in its place is
        // a fault, and is closed so that the test goes on.
        // A window that is not modal is left alone for a while as it shows: what it does as it
        // becomes active may yield to the user interface, and must not find itself closed.
        QElapsedTimer tStrt, tShow;
        tStrt.start();
        const auto Look = [&](QWidget *w) {
            bSeen = true;
            ScreenSettle();
            fnSeen(w);
            w->close();
        };
        QTimer tmr;
        tmr.setInterval(20);
        QObject::connect(&tmr, &QTimer::timeout, [&] {
            if (bSeen)
                return;
            QWidget *w = FormFind(sForm);
            if (w && w->isVisible()) {
                if (!tShow.isValid())
                    tShow.start();
                if (QApplication::activeModalWidget() == w || tShow.elapsed() > 1000)
                    Look(w);
                return;
            }
            QWidget *m = QApplication::activeModalWidget();
            if (m && tStrt.elapsed() > 3000) {
                ADD_FAILURE() << "another window came up: " << m->objectName().toStdString() << " \""
                              << m->windowTitle().toStdString() << "\"";
                if (auto *d = qobject_cast<QDialog *>(m))
                    d->done(QDialog::Rejected);
                else
                    m->close();
            }
        });
        tmr.start();
        Step(p.aStep.back());
        tmr.stop();
        if (!bSeen) {
            ScreenSettle();
            if (QWidget *w = FormFind(sForm); w && w->isVisible())
                Look(w);
        }
        // A modal window that will not close must not hold the test.
        for (int i = 0; i < 3 && QApplication::activeModalWidget(); ++i) {
            QWidget *m = QApplication::activeModalWidget();
            ADD_FAILURE() << m->objectName().toStdString() << " stays open after its close";
            if (auto *d = qobject_cast<QDialog *>(m))
                d->done(QDialog::Rejected);
            else
                m->hide();
            ScreenSettle(50);
        }
        // What the steps opened closes again, frames left behind included, so that nothing of
        // this window is about when the next one opens.
        MainWndw()->MdiArea()->closeAllSubWindows();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        for (QMdiSubWindow *pSub : MainWndw()->MdiArea()->subWindowList())
            delete pSub;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ScreenSettle(50);
        EXPECT_TRUE(bSeen);
    }

    static void Check(QWidget *w, const QString &sShot)
    {
        const QStringList a = ScreenFaults(w);
        EXPECT_TRUE(a.isEmpty()) << sShot.toStdString() << ":\n" << a.join(QLatin1Char('\n')).toStdString();
        ScreenShot(sShot);
    }
};

const std::vector<Path> &Paths()
{
    static const std::vector<Path> a = {
        {"frmCnfgSite", {"mnuPjctSite"}},
        {"frmRmap", {"mnuPjctSite", "frmCnfgSite.cmdRmap"}},
        {"frmCnfgMetr", {"mnuPjctMetr"}},
        {"frmIdntMetr", {"mnuPjctMetr", "frmCnfgMetr.cmdIdnt"}},
        {"frmCnfgRkiv", {"mnuPjctMetr", "frmCnfgMetr.cmdRkCf"}},
        {"frmCnfgAnlz", {"mnuPjctMetr", "frmCnfgMetr.cmdCfAz"}},
        {"frmAnalysis", {"mnuPjctMetr", "frmCnfgMetr.cmdAnlz"}, [] { MetrCnfg[0].CmptSlct = 0x3FF; }},
        {"frmIscl", {"mnuPjctMetr", "frmCnfgMetr.cmdIscl"}},
        {"frmPlcG", {"mnuPjctMetr", "frmCnfgMetr.cmdPlcG"}, [] { PjctOf(PtfmMdlT(&PtfmInfoRec::PlcI)); }},
        {"frmDfme", {"mnuPjctMetr", "frmCnfgMetr.cmdDfme"}},
        {"frmRaSl", {"mnuPjctMetr", "frmCnfgMetr.cmdRaSl"}},
        {"frmBmap", {"mnuPjctMetr", "frmCnfgMetr.cmdMopC"}},
        {"frmCnfgPrvr", {"mnuPjctPrvr"}},
        {"frmIdntPrvr", {"mnuPjctPrvr", "frmCnfgPrvr.cmdIdnt"}, [] { PrvrTypeSet(2); }},
        {"frmVlmt", {"mnuPjctPrvr", "frmCnfgPrvr.cmdVlmt"}, [] { PrvrTypeSet(2); }},
        {"frmIscl", {"mnuPjctPrvr", "frmCnfgPrvr.cmdIscl"}, [] { PrvrTypeSet(2); }},
        {"frmBmap", {"mnuPjctPrvr", "frmCnfgPrvr.cmdVopt"}, [] { PrvrTypeSet(2); }},
        {"frmPlcG", {"mnuPjctPrvr", "frmCnfgPrvr.cmdPlcG"}, [] {
             PjctOf(PtfmMdlT(&PtfmInfoRec::PlcI));
             PrvrTypeSet(2);
         }},
        {"frmPlcTagGn", {"mnuPjctTags"}, [] {
             PjctOf(PtfmMdlT(&PtfmInfoRec::PlcT));
             // Tags are made from a saved project.
             PjctPath = QStringLiteral(QMX_FIXTURES "/none.qmx");
             PjctChngFlag = false;
         }},
        {"frmDictDspl", {"mnuPjctDict"}},
        {"frmOvrl", {"mnuOnlnOvrl"}},
        {"frmMtrd", {"mnuOnlnMtrd"}},
        {"frmAudt", {"mnuOnlnAudt"}},
        {"frmRkiv", {"mnuOnlnRkiv"}},
        {"frmEvlg", {"mnuOnlnEvlg"}},
        {"frmPrvg", {"mnuOnlnPrvg"}},
        {"frmCkAl", {"mnuOnlnCkAl"}},
        {"frmMbusMstr", {"mnuCommMbus"}},
        {"frmPortLocl", {"mnuCommPort"}},
    };
    return a;
}

TEST_F(Screen, EveryWindowAsTheUserOpensIt)
{
    for (const Path &p : Paths())
        Open(p, [&](QWidget *w) { Check(w, ShotName(p)); });
}

// Each choice that changes what a window shows, made as the user makes it, one after another in
// the open window; the window is checked after each.
struct Choice {
    const char *pName;
    std::function<void(QWidget *)> fnMake;
};

// Picks item i of a list box as the user does.
void Pick(QWidget *pForm, const char *pName, int i)
{
    auto *p = Ctl<QComboBox>(pForm, QLatin1String(pName));
    ASSERT_NE(p, nullptr);
    ASSERT_LT(i, p->count());
    p->setCurrentIndex(i);
    emit p->activated(i);
}

// A meter kind as its identification leaves it: classification word and product group.
Choice Kind(const char *pName, int16_t nWord, int16_t nGrup)
{
    return {pName, [nWord, nGrup](QWidget *) {
                MetrCnfgRec &c = MetrCnfg[0];
                c.Clss.ClssWord = nWord;
                c.Clss.PrdGrup = nGrup;
                ClassDcod(c.Clss);
                MetrDflt(1);
                MetrSlct(1, true);
            }};
}

TEST_F(Screen, EveryChoiceKeepsTheWindowWhole)
{
    struct Case {
        Path path;
        std::vector<Choice> aChoice;
    };
    std::vector<Choice> aPrvr;
    for (int i = 0; i < 6; ++i)
        aPrvr.push_back({"prover type", [i](QWidget *w) {
                             auto *p = Ctl<QComboBox>(w, QStringLiteral("cboVtyp"));
                             if (p && i < p->count())
                                 Pick(w, "cboVtyp", i);
                         }});
    std::vector<Choice> aRkiv;
    for (int f = 0; f < 2; ++f)
        for (int i : {3, 0, 1, 2})
            aRkiv.push_back({"record size", [f, i](QWidget *w) {
                                 Ctl<QTabWidget>(w, QStringLiteral("tabRkFi"))->setCurrentIndex(f);
                                 Pick(w, f == 0 ? "cboRkTp(0)" : "cboRkTp(1)", i);
                             }});
    const std::vector<Case> aCase = {
        {{"frmCnfgMetr", {"mnuPjctMetr"}},
         {Kind("gas differential", 0x00, 0), Kind("gas linear", 0x01, 0), Kind("gas linear, flow rate input", 0x11, 0),
          Kind("liquid linear", 0x01, 2), Kind("liquid linear US RD", 0x07, 4), Kind("liquid differential API", 0x08, 6),
          Kind("liquid linear US API", 0x0B, 8), Kind("liquid linear flow rate input", 0x13, 2)}},
        {{"frmCnfgPrvr", {"mnuPjctPrvr"}}, aPrvr},
        {{"frmCnfgRkiv", {"mnuPjctMetr", "frmCnfgMetr.cmdRkCf"}}, aRkiv},
    };
    for (const Case &k : aCase)
        Open(k.path, [&](QWidget *w) {
            int n = 0;
            for (const Choice &c : k.aChoice) {
                SCOPED_TRACE(c.pName);
                c.fnMake(w);
                ScreenSettle();
                Check(w, QStringLiteral("%1-%2").arg(QLatin1String(k.path.pForm)).arg(++n));
            }
        });
}

// Every module type's own windows: the meter window of each firmware and stream count.
TEST_F(Screen, EveryModuleTypeKeepsTheMeterWindowWhole)
{
    for (int t = 1; t < MdlTCnt; ++t) {
        SCOPED_TRACE(MdlTInfo[t].Name.toStdString());
        Open({"frmCnfgMetr", {"mnuPjctMetr"}, [t] {
                  PjctNew(int16_t(t));
                  CommReset();
              }},
             [&](QWidget *w) { Check(w, QStringLiteral("frmCnfgMetr-type%1").arg(t)); });
    }
}

// The overall monitor's value boxes stand level with their row captions.
TEST_F(Screen, OverallMonitorRowsStandLevelWithTheirCaptions)
{
    Open({"frmOvrl", {"mnuOnlnOvrl"}}, [](QWidget *w) {
        const auto Mid = [w](const QString &sName) {
            QWidget *p = Ctl<QWidget>(w, sName);
            return p ? p->mapTo(w, p->rect().center()).y() : -1000;
        };
        EXPECT_NEAR(Mid(QStringLiteral("lblMtag")), Mid(QStringLiteral("txtMtag(1)")), 2);
        for (const char *pKey : {"AcmG", "AcmV", "RatG", "Temp", "Pres", "DifP"})
            EXPECT_NEAR(Mid(QStringLiteral("lbl%1").arg(QLatin1String(pKey))),
                        Mid(QStringLiteral("txt%1(1)").arg(QLatin1String(pKey))), 2)
                << pKey;
    });
}

} // namespace
