// The windows on a real screen of 1366 x 768 with a window manager, opened as the user opens them:
// each lies within the window area, keeps its controls apart and its texts whole, and keeps them so
// after each choice that changes what it shows. Each window leaves a screenshot in the build folder.
#include "app/ApplBind.h"
#include "dict/DictMetr.h"
#include "forms/FormSlct.h"
#include "forms/FormUtil.h"
#include "forms/frmMain_MDI.h"
#include "model/ApplGlob.h"
#include "model/LinkState.h"
#include "model/HistStor.h"
#include "model/MdlType.h"
#include "model/MetrClss.h"
#include "model/OnlnData.h"
#include "model/PjctData.h"
#include "platform/MsgBox.h"
#include "project/PjctOper.h"
#include "site/PrvrEdit.h"
#include "tests/screen/ScreenEnv.h"
#include "tests/support/ApplTest.h"
#include "tests/support/GridCheck.h"
#include "tests/support/ProgStart.h"
#include "tests/support/SeamRec.h"
#include "tests/support/SimLink.h"
#include "tests/support/WdgtUtil.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QTemporaryDir>
#include <QWindow>
#include <QChartView>
#include <QGraphicsScene>
#include <QGraphicsSimpleTextItem>
#include <QGraphicsTextItem>
#include <QValueAxis>
#include <QApplication>
#include <QComboBox>
#include <QAbstractButton>
#include <QDialog>
#include <QElapsedTimer>
#include <QTimer>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPointer>
#include <QScreen>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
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

// A prove the module has finished and accepted: nRuns runs on a prover of type nType with the
// prover options nOpts, every run complete, with values and texts as long as the module sends them.
void Prove(int16_t nType, uint32_t nOpts, int16_t nRuns)
{
    PrvgDataClr();
    PrvrTypeOnln = nType;
    SiteImage.SiteName = QStringLiteral("North Terminal Metering");
    PrvgDataRec &d = PrvgData;
    d.Stat.Flag = 0x1;
    d.Stat.RunsDone = d.Stat.RunsSlct = nRuns;
    d.Pcfg.Type = nType;
    d.Pcfg.Opts = nOpts;
    d.Pcfg.RunsTotl = d.Pcfg.RunsSlct = nRuns;
    d.Pcfg.IntpRato = 1000.0f;
    d.Pcfg.SizeText = QStringLiteral("m3");
    d.Pcfg.BaseVlum = 2.345678f;
    d.Pcfg.InsdDiam = 590.55f;
    d.Pcfg.WallThck = 12.7f;
    d.Acpt.Oprt = QStringLiteral("Operator of the night shift, B");
    d.Acpt.Prod = QStringLiteral("Crude oil");
    d.Acpt.RprtNmbr = 4012345;
    d.Acpt.AcptDttmText = QStringLiteral("2026-12-17.14:05:09");
    d.Glbl.MfChng = d.Glbl.MfChngFrac = 0.000356f;
    d.Glbl.Rptb = 0.00045f;
    for (size_t i = 0; i < d.Msup.size(); ++i) {
        PrvgMsupRec &m = d.Msup[i];
        m.MetrNmbr = int16_t(i == 0 ? 16 : 15);
        m.StrmNmbr = 4;
        m.Tag = QStringLiteral("FT-104-NORTH");
        m.Dvid = {QStringLiteral("Turbine"), QStringLiteral("Precision Flow Meter"), QStringLiteral("TRB-12-HP"),
                  QStringLiteral("SN-2031445"), QStringLiteral("12 inch")};
        m.Unit.UnitText[8] = QStringLiteral("m3/h");
        m.Unit.UnitText[9] = QStringLiteral("m3");
        m.Flot20 = 15.0f;
    }
    for (int16_t r = 0; r <= nRuns; ++r) {
        PrvgRunRec &u = d.Run[size_t(r)];
        const float f = 1.0f + 0.0001f * float(r);
        u.Rdng[PrvgRdngMetrTemp] = 15.55f * f;
        u.Rdng[PrvgRdngPrvrTemp] = 15.61f * f;
        u.Rdng[PrvgRdngSbarTemp] = 15.48f * f;
        u.Rdng[PrvgRdngMetrPres] = 1034.567f * f;
        u.Rdng[PrvgRdngPrvrPres] = 1021.254f * f;
        u.Rdng[PrvgRdngMetrDens] = u.Rdng[PrvgRdngPrvrDens] = 865.4321f * f;
        u.Rdng[PrvgRdngMetrRate] = u.Rdng[PrvgRdngPrvrRate] = 1234.567f * f;
        for (int c : {PrvgCalcCtsPrvr, PrvgCalcCpsPrvr, PrvgCalcCtlPrvr, PrvgCalcCplPrvr, PrvgCalcMmtrIntp,
                      PrvgCalcCtlMetr, PrvgCalcCplMetr, PrvgCalcMetrMfac, PrvgCalcNewMfac})
            u.Calc[size_t(c)] = 0.998765f * f;
        u.Calc[PrvgCalcDensRefr] = 865.4321f * f;
        u.Calc[PrvgCalcPrvrGsv] = 12.34567f * f;
        u.Calc[PrvgCalcMetrIsv] = 12.34121f * f;
        u.Puls = {123456.789f * f, 61728.395f * f, 61728.394f * f};
    }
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
        ASSERT_NO_FATAL_FAILURE(ProgStart());
        New(1756, 164, 0x0207);
        MainWndw()->showMaximized();
        // The window manager gives the main window the screen, in steps when the machine is busy.
        const QRect rScrn = MainWndw()->screen()->availableGeometry();
        for (int i = 0; i < 200 && (MainWndw()->frameGeometry().width() < rScrn.width() ||
                                    MainWndw()->frameGeometry().height() < rScrn.height() - 8);
             ++i)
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
    void New(int16_t nPtfm, int16_t nMtrs, int32_t nFirm)
    {
        ASSERT_NO_FATAL_FAILURE(ProgNew(nPtfm, nMtrs, nFirm));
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
            // Looked at once it holds its size over a pause; a window of its own waits for the
            // window manager at each change of size.
            const int nMs = w->isWindow() ? std::max(m_nSttl, 150) : m_nSttl;
            QSize sz;
            for (int i = 0; i < 10 && (i == 0 || w->size() != sz); ++i) {
                sz = w->size();
                ScreenSettle(nMs);
            }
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
                if (QApplication::activeModalWidget() == w || tShow.elapsed() > m_nShow)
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
            ScreenSettle(m_nSttl);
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

    // Checks the window as it stands and leaves its screenshot; with bShot false, only when it
    // fails.
    static void Check(QWidget *w, const QString &sShot, bool bShot = true)
    {
        const QStringList a = ScreenFaults(w);
        EXPECT_TRUE(a.isEmpty()) << sShot.toStdString() << ":\n" << a.join(QLatin1Char('\n')).toStdString();
        if (bShot || !a.isEmpty())
            ScreenShot(sShot);
    }

    // How long a child window is left to settle as it shows before it is looked at, and how long
    // a window that is not modal is left alone as it shows (in ms).
    int m_nSttl = 150;
    int m_nShow = 1000;
};

const std::vector<Path> &Paths()
{
    static const std::vector<Path> a = {
        {"frmCnfgSite", {"mnuPjctSite"}},
        {"frmRmap", {"mnuPjctSite", "frmCnfgSite.cmdRmap"}},
        {"frmPortRmot", {"mnuPjctSite", "frmCnfgSite.cmdRmot(0)"}},
        {"frmMchg", {"mnuPjctSite", "frmCnfgSite.txtMchg"}},
        {"frmCnfgMetr", {"mnuPjctMetr"}},
        {"frmIdntMetr", {"mnuPjctMetr", "frmCnfgMetr.cmdIdnt"}},
        {"frmCnfgRkiv", {"mnuPjctMetr", "frmCnfgMetr.cmdRkCf"}},
        {"frmCnfgAnlz", {"mnuPjctMetr", "frmCnfgMetr.cmdCfAz"}},
        {"frmAnalysis", {"mnuPjctMetr", "frmCnfgMetr.cmdAnlz"}, [] { MetrCnfg[0].CmptSlct = 0x3FF; }},
        {"frmIscl", {"mnuPjctMetr", "frmCnfgMetr.cmdIscl"}},
        {"frmPlcG", {"mnuPjctMetr", "frmCnfgMetr.cmdPlcG"}, [] { ProgNewOf(PtfmMdlT(&PtfmInfoRec::PlcI)); }},
        {"frmDfme", {"mnuPjctMetr", "frmCnfgMetr.cmdDfme"}},
        {"frmRaSl", {"mnuPjctMetr", "frmCnfgMetr.cmdRaSl"}},
        {"frmBmap", {"mnuPjctMetr", "frmCnfgMetr.cmdMopC"}},
        {"frmCnfgPrvr", {"mnuPjctPrvr"}},
        {"frmIdntPrvr", {"mnuPjctPrvr", "frmCnfgPrvr.cmdIdnt"}, [] { PrvrTypeSet(2); }},
        {"frmVlmt", {"mnuPjctPrvr", "frmCnfgPrvr.cmdVlmt"}, [] { PrvrTypeSet(2); }},
        {"frmIscl", {"mnuPjctPrvr", "frmCnfgPrvr.cmdIscl"}, [] { PrvrTypeSet(2); }},
        {"frmBmap", {"mnuPjctPrvr", "frmCnfgPrvr.cmdVopt"}, [] { PrvrTypeSet(2); }},
        {"frmPlcG", {"mnuPjctPrvr", "frmCnfgPrvr.cmdPlcG"}, [] {
             ProgNewOf(PtfmMdlT(&PtfmInfoRec::PlcI));
             PrvrTypeSet(2);
         }},
        {"frmPlcTagGn", {"mnuPjctTags"}, [] {
             ProgNewOf(PtfmMdlT(&PtfmInfoRec::PlcT));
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
        // The prove's report and its three detail windows, for the widest prove: eight runs of a
        // bidirectional prover with a switch bar, each run's factor shown.
        {"frmVRslRept", {"mnuOnlnPrvg", "frmPrvg.cmdRept"}, [] { Prove(2, 0x144, 8); }},
        {"frmVRslPinp", {"mnuOnlnPrvg", "frmPrvg.cmdRept", "frmVRslRept.cmdPinp"}, [] { Prove(2, 0x144, 8); }},
        {"frmVRslPuls", {"mnuOnlnPrvg", "frmPrvg.cmdRept", "frmVRslRept.cmdPuls"}, [] { Prove(2, 0x144, 8); }},
        {"frmVRslCalc", {"mnuOnlnPrvg", "frmPrvg.cmdRept", "frmVRslRept.cmdCalc"}, [] { Prove(2, 0x144, 8); }},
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

// What the window area shows: a frame that stays without its window (an empty frame), and the
// Window menu's items against the frames the user sees, each listed once.
QStringList FrameFaults()
{
    // The menu follows its windows on a later pass of the event loop.
    ScreenSettle(50);
    QStringList l, aSeen;
    for (QMdiSubWindow *pSub : MainWndw()->MdiArea()->subWindowList()) {
        if (!pSub->isVisible())
            continue;
        if (!pSub->widget() || pSub->widget()->isHidden())
            l << QStringLiteral("an empty frame \"%1\" stays").arg(pSub->windowTitle());
        else
            aSeen << pSub->windowTitle();
    }
    QStringList aItem;
    if (auto *pMenu = MainWndw()->findChild<QMenu *>(QStringLiteral("mnuWndw")))
        for (QAction *a : pMenu->actions())
            if (a->objectName().startsWith(QLatin1String("mnuWndwItem(")))
                // "&1 Title", the title's own ampersands doubled.
                aItem << a->text().section(QLatin1Char(' '), 1).replace(QStringLiteral("&&"), QStringLiteral("&"));
    QStringList aWant = aSeen, aHave = aItem;
    aWant.sort();
    aHave.sort();
    if (aWant != aHave)
        l << QStringLiteral("the Window menu lists [%1] where the frames shown are [%2]")
                 .arg(aItem.join(QStringLiteral(", ")), aSeen.join(QStringLiteral(", ")));
    return l;
}

// Done or Close takes a child window's frame with it, and the Window menu lists each window the
// user sees once, however often it is opened again.
TEST_F(Screen, AClosedWindowLeavesNoFrameAndTheMenuListsEachOnce)
{
    MsgBoxRec box;
    box.nDflt = vbNo;
    for (const Path &p : Paths()) {
        SCOPED_TRACE(ShotName(p).toStdString());
        // Child windows opened by a menu item, Remapping from the site window and the prove's
        // report windows (the others that buttons open are dialogs, or windows their opener waits
        // on).
        const QString sLast = QLatin1String(p.aStep.back());
        if (QLatin1String(p.pForm) == QLatin1String("frmPortLocl") ||
            (sLast.contains(QLatin1Char('.')) && sLast != QLatin1String("frmCnfgSite.cmdRmap") &&
             !sLast.startsWith(QLatin1String("frmPrvg.")) && !sLast.startsWith(QLatin1String("frmVRslRept."))))
            continue;
        if (p.fnPrep) {
            p.fnPrep();
            MenuRfshAll();
        }
        for (int n = 1; n <= 2; ++n) {
            for (const char *pStep : p.aStep) {
                Step(pStep);
                ScreenSettle(50);
            }
            QWidget *w = FormFind(QLatin1String(p.pForm));
            ASSERT_TRUE(w && QTest::qWaitFor([w] { return w->isVisible(); }, 10000));
            if (!qobject_cast<QMdiSubWindow *>(w->parentWidget()))
                break;
            ScreenSettle();
            const QStringList aOpen = FrameFaults();
            EXPECT_TRUE(aOpen.isEmpty()) << "opened " << n << ":\n" << aOpen.join(QLatin1Char('\n')).toStdString();
            QPushButton *pClos = nullptr;
            for (const char *pName : {"cmdDone", "cmdClos"})
                if (auto *b = w->findChild<QPushButton *>(QLatin1String(pName)); b && b->isVisible() && b->isEnabled())
                    pClos = b;
            ASSERT_NE(pClos, nullptr) << "no Done or Close";
            Click(pClos);
            ScreenSettle();
            const QStringList aClos = FrameFaults();
            EXPECT_TRUE(aClos.isEmpty()) << "closed " << n << ":\n" << aClos.join(QLatin1Char('\n')).toStdString();
        }
        MainWndw()->MdiArea()->closeAllSubWindows();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ScreenSettle(50);
    }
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

// Each kind of prove lays the report and its detail windows out its own way: the prover type
// (a master meter's prove shows no prover, each type counts pulses its own way), the switch bar,
// mass proving, and whether each run's factor is shown. The report opens from Meter Proving and
// the detail windows from the report, as the user opens them.
TEST_F(Screen, EveryProveKeepsTheReportWindowsWhole)
{
    const struct {
        const char *pName;
        int16_t nType;
        uint32_t nOpts;
        int16_t nRuns;
    } aCase[] = {
        {"unidirectional, switch bar, each run", 1, 0x144, 8},
        {"bidirectional, average of the data", 2, 0x000, 5},
        {"compact, mass", 3, 0x500, 3},
        {"master meter, meter density, each run", 4, 0x104, 8},
    };
    for (const auto &k : aCase) {
        SCOPED_TRACE(k.pName);
        Open({"frmVRslRept", {"mnuOnlnPrvg", "frmPrvg.cmdRept"}, [&k] { Prove(k.nType, k.nOpts, k.nRuns); }},
             [&](QWidget *w) {
                 Check(w, QStringLiteral("frmVRslRept-type%1").arg(k.nType));
                 for (const char *pView : {"Pinp", "Puls", "Calc"}) {
                     Step(qPrintable(QStringLiteral("frmVRslRept.cmd%1").arg(QLatin1String(pView))));
                     const QString sForm = QStringLiteral("frmVRsl%1").arg(QLatin1String(pView));
                     QWidget *v = FormFind(sForm);
                     ASSERT_TRUE(v && QTest::qWaitFor([v] { return v->isVisible(); }, 10000)) << pView;
                     ScreenSettle();
                     Check(v, QStringLiteral("%1-type%2").arg(sForm).arg(k.nType));
                 }
             });
    }
}

// The windows whose layout follows the module type (its meters and streams, its firmware, its
// platform), opened for every module type that offers them.
TEST_F(Screen, EveryModuleTypeKeepsItsWindowsWhole)
{
    struct Case {
        Path path;
        int32_t nFirm = 0; // the oldest firmware that offers the window
    };
    const std::vector<Case> aCase = {
        {{"frmCnfgSite", {"mnuPjctSite"}}},
        {{"frmPortRmot", {"mnuPjctSite", "frmCnfgSite.cmdRmot(0)"}}},
        {{"frmMchg", {"mnuPjctSite", "frmCnfgSite.txtMchg"}}},
        {{"frmCnfgMetr", {"mnuPjctMetr"}}},
        {{"frmIdntMetr", {"mnuPjctMetr", "frmCnfgMetr.cmdIdnt"}}, 0x0207},
        {{"frmCnfgRkiv", {"mnuPjctMetr", "frmCnfgMetr.cmdRkCf"}}, 0x0201},
        {{"frmCnfgAnlz", {"mnuPjctMetr", "frmCnfgMetr.cmdCfAz"}}},
        {{"frmAnalysis", {"mnuPjctMetr", "frmCnfgMetr.cmdAnlz"}, [] { MetrCnfg[0].CmptSlct = 0x3FF; }}},
        {{"frmBmap", {"mnuPjctMetr", "frmCnfgMetr.cmdMopC"}}},
        {{"frmCnfgPrvr", {"mnuPjctPrvr"}}, 0x0207},
        {{"frmOvrl", {"mnuOnlnOvrl"}}},
        {{"frmMtrd", {"mnuOnlnMtrd"}}},
        {{"frmAudt", {"mnuOnlnAudt"}}},
        {{"frmEvlg", {"mnuOnlnEvlg"}}},
        {{"frmPrvg", {"mnuOnlnPrvg"}}, 0x0207},
        {{"frmCkAl", {"mnuOnlnCkAl"}}},
    };
    // Each of these windows opens at leisure in EveryWindowAsTheUserOpensIt; across the types they
    // are many, and each is looked at sooner.
    m_nSttl = 40;
    m_nShow = 200;
    for (int t = 1; t < MdlTCnt; ++t) {
        SCOPED_TRACE(MdlTInfo[t].PtfmCode.toStdString() + " " + MdlTInfo[t].Name.toStdString());
        for (const Case &k : aCase) {
            if (MdlTInfo[t].FirmVrsn < k.nFirm)
                continue;
            Path p = k.path;
            p.fnPrep = [t, fn = k.path.fnPrep] {
                ProgNewOf(int16_t(t));
                if (fn)
                    fn();
            };
            Open(p, [&](QWidget *w) { Check(w, QStringLiteral("%1-type%2").arg(ShotName(p)).arg(t), false); });
        }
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

// The Window menu opens whenever a window is open, whatever was clicked or pressed while none was.
TEST_F(Screen, TheWindowMenuOpensOnceWindowsAreOpen)
{
    QMenuBar *pBar = MainWndw()->menuBar();
    auto *pMenu = MainWndw()->findChild<QMenu *>(QStringLiteral("mnuWndw"));
    ASSERT_NE(pMenu, nullptr);
    const auto Clck = [&] {
        QTest::mouseClick(pBar, Qt::LeftButton, {}, pBar->actionGeometry(pMenu->menuAction()).center());
        ScreenSettle();
    };
    const auto Shut = [&] {
        if (QWidget *p = QApplication::activePopupWidget())
            p->close();
        ScreenSettle(50);
    };
    // Clicked, clicked again and pressed as the user does, who sees nothing drop down.
    Clck();
    EXPECT_FALSE(pMenu->isVisible()) << "an empty menu drops down";
    Clck();
    QTest::keyClick(MainWndw(), Qt::Key_W, Qt::AltModifier);
    ScreenSettle();
    Step("mnuPjctSite");
    Step("mnuOnlnEvlg");
    ScreenSettle();
    Clck();
    EXPECT_TRUE(pMenu->isVisible()) << "clicked";
    ScreenShot(QStringLiteral("window-menu"));
    Shut();
    MainWndw()->MdiArea()->closeAllSubWindows();
    ScreenSettle();
    Clck();
    EXPECT_FALSE(pMenu->isVisible()) << "empty again";
    Shut();
    Step("mnuPjctPrvr");
    ScreenSettle();
    Clck();
    EXPECT_TRUE(pMenu->isVisible()) << "clicked again";
    Shut();
}

// The frame in front: the active one, drawn over the others.
QString Frnt()
{
    QMdiArea *pArea = MainWndw()->MdiArea();
    QMdiSubWindow *pTop = nullptr;
    for (QMdiSubWindow *p : pArea->subWindowList(QMdiArea::StackingOrder))
        if (p->isVisible())
            pTop = p;
    QMdiSubWindow *pCurr = pArea->currentSubWindow();
    const auto Name = [](QMdiSubWindow *p) { return p && p->widget() ? p->widget()->objectName() : QStringLiteral("none"); };
    return pCurr == pTop ? Name(pCurr) : Name(pCurr) + QStringLiteral(" active under ") + Name(pTop);
}

// Clicks the Window menu's title as the user does; true when its menu dropped down.
bool WndwDrop()
{
    QMenuBar *pBar = MainWndw()->menuBar();
    auto *pMenu = MainWndw()->findChild<QMenu *>(QStringLiteral("mnuWndw"));
    EXPECT_NE(pMenu, nullptr);
    if (!pMenu)
        return false;
    QTest::mouseClick(pBar, Qt::LeftButton, {}, pBar->actionGeometry(pMenu->menuAction()).center());
    ScreenSettle();
    return pMenu->isVisible();
}

// Closes the menu that is down, and leaves the menu bar.
void MenuShut()
{
    if (QWidget *p = QApplication::activePopupWidget())
        p->close();
    ScreenSettle(50);
    if (MainWndw()->menuBar()->activeAction())
        QTest::keyClick(MainWndw()->menuBar(), Qt::Key_Escape);
    ScreenSettle(50);
}

// Brings a window to the front as the user does, by its frame.
void Actv(const char *pForm)
{
    QWidget *w = FormFind(QLatin1String(pForm));
    ASSERT_NE(w, nullptr) << pForm;
    auto *pSub = qobject_cast<QMdiSubWindow *>(w->parentWidget());
    ASSERT_NE(pSub, nullptr) << pForm;
    QTest::mouseClick(pSub, Qt::LeftButton, {}, QPoint(pSub->width() / 2, 4));
    ScreenSettle();
}

// Presses the window's Done or Close.
void Shut(const char *pForm)
{
    QWidget *w = FormFind(QLatin1String(pForm));
    ASSERT_NE(w, nullptr) << pForm;
    QPushButton *pBtn = nullptr;
    for (const char *pName : {"cmdDone", "cmdClos"})
        if (auto *b = w->findChild<QPushButton *>(QLatin1String(pName)); b && b->isVisible() && b->isEnabled())
            pBtn = b;
    ASSERT_NE(pBtn, nullptr) << pForm << " has no Done or Close";
    Click(pBtn);
}

// As a window closes, the one that opened it comes to the front if it is still open, else the one
// active before; a window that opens comes to the front. Some of these windows keep their opener
// waiting until they close: the close is made as soon as the window shows.
TEST_F(Screen, AClosingWindowHandsTheFrontToItsOpener)
{
    MsgBoxRec box;
    box.nDflt = vbNo;
    const auto Prov = [] { Prove(2, 0x144, 8); };
    const struct {
        const char *pName;
        std::vector<const char *> aStep;
        const char *pShut, *pWant;
        Prep fnPrep;
    } aCase[] = {
        {"curve window", {"mnuPjctSite", "mnuPjctMetr", "frmCnfgMetr.cmdCrvg"}, "frmCrvg", "frmCnfgMetr",
         [] { Kind("liquid linear", 0x01, 2).fnMake(nullptr); }},
        {"prover over proving", {"mnuPjctSite", "mnuOnlnPrvg", "mnuPjctPrvr"}, "frmCnfgPrvr", "frmPrvg", {}},
        {"report's pulses", {"mnuPjctSite", "mnuOnlnPrvg", "frmPrvg.cmdRept", "frmVRslRept.cmdPuls"}, "frmVRslPuls",
         "frmVRslRept", Prov},
        {"report's inputs", {"mnuPjctSite", "mnuOnlnPrvg", "frmPrvg.cmdRept", "frmVRslRept.cmdPinp"}, "frmVRslPinp",
         "frmVRslRept", Prov},
        // The opener gone: the window active before.
        {"opener closed", {"mnuPjctSite", "mnuOnlnOvrl", "mnuOnlnEvlg", "mnuOnlnCkAl", "-frmOvrl", "+frmCkAl",
                           "+frmCnfgSite", "+frmEvlg"}, "frmEvlg", "frmCnfgSite", {}},
    };
    for (const auto &k : aCase) {
        SCOPED_TRACE(k.pName);
        if (k.fnPrep) {
            k.fnPrep();
            MenuRfshAll();
        }
        // "+name" brings a window to the front, "-name" brings it there and closes it.
        for (size_t i = 0; i + 1 < k.aStep.size(); ++i) {
            const char *p = k.aStep[i];
            if (*p == '+' || *p == '-') {
                Actv(p + 1);
                if (*p == '-')
                    Shut(p + 1);
            } else {
                Step(p);
            }
            ScreenSettle(50);
        }
        bool bShut = false;
        QString sOpen;
        QTimer tmr;
        tmr.setInterval(20);
        QObject::connect(&tmr, &QTimer::timeout, [&] {
            QWidget *w = FormFind(QLatin1String(k.pShut));
            if (bShut || !w || !w->isVisible())
                return;
            bShut = true;
            ScreenSettle(300);
            sOpen = Frnt();
            Shut(k.pShut);
        });
        tmr.start();
        const char *pLast = k.aStep.back();
        if (*pLast == '+')
            Actv(pLast + 1);
        else
            Step(pLast);
        EXPECT_TRUE(QTest::qWaitFor([&] { return bShut; }, 10000));
        tmr.stop();
        ScreenSettle(300);
        EXPECT_EQ(sOpen, QLatin1String(k.pShut)) << "as it opened";
        EXPECT_EQ(Frnt(), QLatin1String(k.pWant)) << "once it closed";
        ScreenShot(QStringLiteral("front-after-%1").arg(QLatin1String(k.pShut)));
        MainWndw()->MdiArea()->closeAllSubWindows();
        ScreenSettle(50);
    }
}

// Component Analysis, opened once Analysis Configuration has been answered, comes to the front.
TEST_F(Screen, AWindowOpenedAfterADialogComesToTheFront)
{
    // The analysis is left as it stands.
    MsgBoxRec box;
    box.nDflt = vbNo;
    MetrCnfg[0].CmptSlct = 0;
    Step("mnuPjctSite");
    Step("mnuPjctMetr");
    ScreenSettle();
    QString sFrnt;
    bool bSeen = false;
    QTimer tmr;
    tmr.setInterval(20);
    QObject::connect(&tmr, &QTimer::timeout, [&] {
        QWidget *m = QApplication::activeModalWidget();
        if (m && m->objectName() == QLatin1String("frmCnfgAnlz") && m->isVisible()) {
            ScreenSettle(100);
            Click(Ctl<QWidget>(m, QStringLiteral("ckbCmpt(0)")));
            Click(Ctl<QWidget>(m, QStringLiteral("cmdOkOk")));
            return;
        }
        QWidget *w = FormFind(QStringLiteral("frmAnalysis"));
        if (!bSeen && w && w->isVisible() && !m) {
            bSeen = true;
            // The main window takes the activation back from the dialog a while later.
            ScreenSettle(600);
            sFrnt = Frnt();
            ScreenShot(QStringLiteral("front-component-analysis"));
            Shut("frmAnalysis");
        }
    });
    tmr.start();
    Step("frmCnfgMetr.cmdAnlz");
    EXPECT_TRUE(QTest::qWaitFor([&] { return bSeen; }, 10000));
    tmr.stop();
    EXPECT_EQ(sFrnt, QStringLiteral("frmAnalysis"));
    // The closed window goes while its question's answer is still given.
    ScreenSettle();
    EXPECT_EQ(FormFind(QStringLiteral("frmAnalysis")), nullptr);
}

// F10, and Alt pressed and let go alone, open the menu bar from every window that is not modal,
// whichever of its controls has the focus.
TEST_F(Screen, F10AndAltAloneReachTheMenuBarFromEveryWindow)
{
    int nSeen = 0;
    for (const Path &p : Paths())
        Open(p, [&](QWidget *w) {
            if (QApplication::activeModalWidget())
                return;
            ++nSeen;
            QWidget *pFcus = QApplication::focusWidget();
            if (!pFcus || pFcus->window() != w->window())
                pFcus = w;
            const auto Reached = [&](const char *pHow) {
                QMenuBar *pBar = MainWndw()->menuBar();
                const bool b = QTest::qWaitFor([pBar] { return pBar->activeAction() != nullptr; }, 1000);
                EXPECT_TRUE(b) << pHow << " from " << pFcus->objectName().toStdString();
                // Esc closes the menu, and again leaves the menu bar.
                if (QWidget *m = QApplication::activePopupWidget())
                    QTest::keyClick(m, Qt::Key_Escape);
                ScreenSettle(50);
                if (pBar->activeAction())
                    QTest::keyClick(pBar, Qt::Key_Escape);
                ScreenSettle(50);
                EXPECT_EQ(pBar->activeAction(), nullptr);
                // Back in the window, as the user is.
                if (pFcus) {
                    pFcus->window()->activateWindow();
                    EXPECT_TRUE(QTest::qWaitForWindowActive(pFcus->window(), 2000));
                }
                if (pFcus)
                    pFcus->setFocus();
            };
            QTest::keyClick(pFcus, Qt::Key_F10);
            Reached("F10");
            // As the X server tells it: the key's press comes before its modifier is down.
            QTest::keyPress(pFcus, Qt::Key_Alt);
            QTest::keyRelease(pFcus, Qt::Key_Alt);
            Reached("Alt");
        });
    EXPECT_GE(nSeen, 12);
}

// A window takes the size of what it shows, larger or smaller: Prover Configuration after a
// master meter and back to none, Analysis Configuration on each tab.
TEST_F(Screen, AWindowTakesTheSizeOfWhatItShows)
{
    // No band wider than a few pixels beyond what the window's controls ask for.
    const auto Snug = [](QWidget *w, const QString &sWhat) {
        QWidget *pFrme = qobject_cast<QMdiSubWindow *>(w->parentWidget()) ? w->parentWidget() : w;
        const QSize szHave = pFrme->size(), szWant = pFrme->sizeHint().expandedTo(pFrme->minimumSizeHint());
        EXPECT_LE(szHave.width(), szWant.width() + 8) << sWhat.toStdString();
        EXPECT_LE(szHave.height(), szWant.height() + 8) << sWhat.toStdString();
        Check(w, sWhat);
    };
    Open({"frmCnfgPrvr", {"mnuPjctPrvr"}}, [&](QWidget *w) {
        auto *pType = Ctl<QComboBox>(w, QStringLiteral("cboVtyp"));
        ASSERT_NE(pType, nullptr);
        const int nMstr = pType->findText(QStringLiteral("Master meter"), Qt::MatchStartsWith);
        ASSERT_GE(nMstr, 0);
        for (int i : {nMstr, 0, nMstr, 1, 0}) {
            Pick(w, "cboVtyp", i);
            ScreenSettle(300);
            Snug(w, QStringLiteral("frmCnfgPrvr-size-%1").arg(pType->currentText().section(QLatin1Char(' '), 0, 0)));
        }
    });
    Open({"frmCnfgAnlz", {"mnuPjctMetr", "frmCnfgMetr.cmdCfAz"}}, [&](QWidget *w) {
        auto *pTabs = Ctl<QTabWidget>(w, QStringLiteral("tabCfAz"));
        ASSERT_NE(pTabs, nullptr);
        for (int t : {1, 0, 1}) {
            pTabs->setCurrentIndex(t);
            ScreenSettle(300);
            QWidget *pPage = pTabs->currentWidget();
            EXPECT_LE(pPage->width(), pPage->sizeHint().width() + 8) << "tab " << t;
            EXPECT_LE(pPage->height(), pPage->sizeHint().height() + 8) << "tab " << t;
            Check(w, QStringLiteral("frmCnfgAnlz-tab%1").arg(t));
        }
    });
}

// The grid as the user works it: scrolled down and sideways; a click on a cell in view, on the
// first column beside it, on a cell cut at the right edge; what fnSrch does (a search) and a click
// on the first column beside the row it found; then a scroll to the far end. After each step the
// heading row and the first column are in view in step with the grid, and nothing lies half under
// them; a click on a cell in view or on the first column leaves the grid where it is. fnQuiet tells
// the rows whose cells open nothing when clicked.
void GridUse(QTableWidget *g, const QString &sShot, const std::function<void()> &fnSrch = {},
             const std::function<bool(int)> &fnQuiet = [](int) { return true; })
{
    ASSERT_NE(g, nullptr);
    const auto At = [g] { return QPoint(g->horizontalScrollBar()->value(), g->verticalScrollBar()->value()); };
    const auto Keeps = [g](const char *pStep) {
        const QStringList a = GridFixdFaults(g, true, true);
        EXPECT_TRUE(a.isEmpty()) << pStep << ":\n" << a.join(QLatin1Char('\n')).toStdString();
    };
    // A click that selects a cell scrolls to it once no double click can follow.
    const auto Clck = [g](QPoint pt) {
        GridClick(g, pt);
        ScreenSettle(QApplication::doubleClickInterval() + 200);
    };
    const int nWdth = g->columnWidth(0), nHigh = g->rowHeight(0);
    const int nView = g->viewport()->width(), nRoom = nView - nWdth;
    ASSERT_GT(g->verticalScrollBar()->maximum(), 0) << "no rows to scroll";
    ASSERT_GT(g->horizontalScrollBar()->maximum(), 0) << "no columns to scroll";

    // Down a page and a row, and a step sideways, as the scroll bars' troughs and arrows move it.
    g->verticalScrollBar()->triggerAction(QAbstractSlider::SliderPageStepAdd);
    g->verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    g->horizontalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    ScreenSettle();
    Keeps("scrolled down and sideways");

    // A quiet row a few rows below the heading, and a cell of it in view: whole, or over the whole
    // room when it is wider.
    int r = g->rowAt(nHigh + 2 * g->rowHeight(1));
    while (r >= 0 && r + 1 < g->rowCount() && !fnQuiet(r))
        ++r;
    ASSERT_GE(r, 1);
    const int y = g->rowViewportPosition(r) + g->rowHeight(r) / 2;
    int x = -1;
    for (int c = 1; c < g->columnCount() && x < 0; ++c) {
        const int x0 = g->columnViewportPosition(c), x1 = x0 + g->columnWidth(c);
        if (g->columnWidth(c) > 0 && ((x0 >= nWdth && x1 <= nView) || (x0 <= nWdth && x1 >= nView)))
            x = (std::max(x0, nWdth) + std::min(x1, nView)) / 2;
    }
    QPoint ptWas = At();
    if (x >= 0) {
        Clck(QPoint(x, y));
        EXPECT_EQ(g->currentRow(), r);
        EXPECT_EQ(At(), ptWas) << "a click on a cell in view scrolls the grid";
        Keeps("a click on a cell in view");
    }
    Clck(QPoint(nWdth / 2, y));
    EXPECT_EQ(g->currentRow(), r);
    EXPECT_EQ(g->currentColumn(), 0);
    EXPECT_EQ(At(), ptWas) << "a click on the first column scrolls the grid";
    Keeps("a click on the first column");

    // A cell cut at the right edge comes whole into view.
    const int c = g->columnAt(nView - 3);
    if (c > 0 && g->columnViewportPosition(c) + g->columnWidth(c) > nView && g->columnWidth(c) <= nRoom) {
        Clck(QPoint(nView - 3, y));
        EXPECT_GE(g->columnViewportPosition(c), nWdth) << "the clicked column " << c;
        EXPECT_LE(g->columnViewportPosition(c) + g->columnWidth(c), nView) << "the clicked column " << c;
        Keeps("a click on a cell cut at the right edge");
    }
    ScreenShot(sShot + QStringLiteral("-clicked"));

    if (fnSrch) {
        const int hWas = g->horizontalScrollBar()->value();
        fnSrch();
        ScreenSettle();
        const int rFind = g->currentRow();
        EXPECT_EQ(g->horizontalScrollBar()->value(), hWas) << "the search scrolls the grid sideways";
        EXPECT_GT(rFind, r) << "the search finds a row below";
        EXPECT_GE(g->rowViewportPosition(rFind), nHigh) << "the row found shows below the heading";
        EXPECT_LE(g->rowViewportPosition(rFind) + g->rowHeight(rFind), g->viewport()->height());
        Keeps("a search");
        ptWas = At();
        Clck(QPoint(nWdth / 2, g->rowViewportPosition(rFind) + g->rowHeight(rFind) / 2));
        EXPECT_EQ(g->currentRow(), rFind);
        EXPECT_EQ(At(), ptWas) << "a click on the first column beside the row found scrolls the grid";
        Keeps("a click on the first column beside the row found");
        ScreenShot(sShot + QStringLiteral("-searched"));
    }

    // The far end: the last column and the last row whole in view.
    g->horizontalScrollBar()->triggerAction(QAbstractSlider::SliderToMaximum);
    g->verticalScrollBar()->triggerAction(QAbstractSlider::SliderToMaximum);
    ScreenSettle();
    Keeps("scrolled to the end");
    int cLast = g->columnCount() - 1;
    while (cLast > 0 && g->columnWidth(cLast) <= 0)
        --cLast;
    if (g->columnWidth(cLast) <= nRoom) {
        EXPECT_LE(g->columnViewportPosition(cLast) + g->columnWidth(cLast), nView) << "the last column is cut";
    }
    const int rLast = g->rowCount() - 1;
    EXPECT_LE(g->rowViewportPosition(rLast) + g->rowHeight(rLast), g->viewport()->height()) << "the last row is cut";
    ScreenShot(sShot + QStringLiteral("-end"));
}

// The dictionary's heading row and register column stay in view as the user scrolls, clicks and
// searches.
TEST_F(Screen, TheDictionaryKeepsItsHeadingAndFirstColumn)
{
    Open({"frmDictDspl", {"mnuPjctDict"}}, [](QWidget *w) {
        GridUse(Ctl<QTableWidget>(w, QStringLiteral("grdDict")), QStringLiteral("frmDictDspl-grid"), [w] {
            Entr(w, QStringLiteral("txtSrch"), QStringLiteral("prover"));
        });
    });
}

// The on-line windows as a module fills them: the whole module that a user runs by hand, on the
// simulated link, reached through the local port settings that the first command asks for.
// Questions on the way take the answer that goes on; every message box is checked on the screen as
// it shows.
class ScreenOnln : public Screen {
protected:
    void SetUp() override
    {
        Screen::SetUp();
        if (HasFatalFailure())
            return;
        // The module holds the new project of the main window's type, put there through the
        // program's own control; the project and the link start afresh after it.
        ASSERT_TRUE(m_link.Start(ModSim::Rtu, SiteCnfg.SlavPrim)) << m_link.sim.Error().toStdString();
        QString sErr;
        ASSERT_TRUE(m_link.Hand(ocxMbus(), sErr)) << sErr.toStdString();
        New(1756, 164, 0x0207);
        m_link.PortPut(PortLocl, SiteCnfg.SlavPrim, SimLink::TmotSure);
        MsgBoxHookSet(nullptr);
        m_tmr.setInterval(20);
        QObject::connect(&m_tmr, &QTimer::timeout, [this] { Answer(); });
        m_tmr.start();
    }
    void TearDown() override
    {
        CloseAll();
        m_tmr.stop();
        SeamDfltInstall();
        Screen::TearDown();
        m_link.Stop();
    }

    // Acts on the modal window that is up, once: the port settings are taken as they stand, a
    // question is answered Yes (except whether to save first), a message box is checked and
    // answered with its default button. The progress window goes by itself.
    void Answer()
    {
        QWidget *w = QApplication::activeModalWidget();
        if (!w || w == m_pLast || w->objectName() == QLatin1String("frmTrak"))
            return;
        m_pLast = w;
        if (qEnvironmentVariableIsSet("QMX_SCREEN_TRACE"))
            std::fprintf(stderr, "modal %s \"%s\"\n", qPrintable(w->objectName()), qPrintable(w->windowTitle()));
        if (m_fnModal && m_fnModal(w))
            return;
        if (w->objectName() == QLatin1String("frmPortLocl")) {
            ScreenSettle(50);
            Check(w, QStringLiteral("frmPortLocl-going-on-line"));
            if (auto *p = Ctl<QAbstractButton>(w, QStringLiteral("cmdDone")))
                p->click();
            return;
        }
        auto *b = qobject_cast<QMessageBox *>(w);
        if (!b) {
            ADD_FAILURE() << "a window came up unasked: " << w->objectName().toStdString() << " \""
                          << w->windowTitle().toStdString() << "\"";
            if (auto *d = qobject_cast<QDialog *>(w))
                d->reject();
            return;
        }
        aBox << b->text();
        ScreenSettle();
        Check(b, QStringLiteral("box-%1").arg(aBox.size()));
        QAbstractButton *p = b->button(b->text().contains(QLatin1String("save it")) ? QMessageBox::No : QMessageBox::Yes);
        if (!p)
            p = b->defaultButton();
        if (!p)
            p = b->buttons().value(0);
        ASSERT_NE(p, nullptr);
        p->click();
    }

    // The window of that name once it shows.
    static QWidget *Wndw(const QString &sName)
    {
        QWidget *w = nullptr;
        EXPECT_TRUE(QTest::qWaitFor([&] { return (w = FormFind(sName)) && w->isVisible(); }, 30000)) << sName.toStdString();
        ScreenSettle();
        return w;
    }
    // Waits for the box of that name to show a text.
    static bool Filled(QWidget *w, const char *pName, int nMs = 60000)
    {
        auto *p = Ctl<QWidget>(w, QLatin1String(pName));
        const auto Text = [p] {
            if (auto *e = qobject_cast<QLineEdit *>(p))
                return e->text();
            if (auto *l = qobject_cast<QLabel *>(p))
                return l->text();
            return QString();
        };
        const bool b = p && QTest::qWaitFor([&] { return !Text().isEmpty(); }, nMs);
        EXPECT_TRUE(b) << pName << " stays empty";
        ScreenSettle();
        return b;
    }
    // Presses a button of the window and lets what it starts run to its end.
    static void Press(QWidget *w, const char *pName)
    {
        auto *p = Ctl<QWidget>(w, QLatin1String(pName));
        ASSERT_NE(p, nullptr);
        ASSERT_TRUE(p->isVisible() && p->isEnabled()) << pName << " cannot be pressed";
        Click(p);
        EXPECT_TRUE(QTest::qWaitFor([] { return BusyCnt == 0; }, 60000)) << pName << " does not end";
        ScreenSettle();
    }
    static void CloseAll()
    {
        MainWndw()->MdiArea()->closeAllSubWindows();
        ScreenSettle(50);
    }

    SimLink m_link;
    QTimer m_tmr;
    QPointer<QWidget> m_pLast;
    QStringList aBox;
    // A modal window the test itself looks at and closes: true when it took the window.
    std::function<bool(QWidget *)> m_fnModal;
};

// The chart's texts are whole (an axis that lacks room shows its numbers and title cut short) and
// the ticks of its ages fall on whole ages.
void ChrtCheck(QWidget *pDlg)
{
    int nChrt = 0;
    for (QChartView *v : pDlg->findChildren<QChartView *>()) {
        if (!v->isVisible() || !v->chart() || v->chart()->series().isEmpty())
            continue;
        ++nChrt;
        QStringList aText;
        for (QGraphicsItem *i : v->scene()->items()) {
            if (!i->isVisible())
                continue;
            if (auto *t = dynamic_cast<QGraphicsTextItem *>(i))
                aText << t->toPlainText();
            else if (auto *t1 = dynamic_cast<QGraphicsSimpleTextItem *>(i))
                aText << t1->text();
        }
        EXPECT_GE(aText.size(), 4) << "axis numbers and title";
        for (const QString &t : aText)
            EXPECT_FALSE(t.contains(QChar(0x2026)) || t.contains(QLatin1String("..."))) << "cut: " << t.toStdString();
        auto *x = qobject_cast<QValueAxis *>(v->chart()->axes(Qt::Horizontal).value(0));
        ASSERT_NE(x, nullptr);
        const auto Whole = [](double d) { return std::abs(d - std::round(d)) < 1e-9; };
        if (x->tickType() == QValueAxis::TicksDynamic) {
            EXPECT_TRUE(Whole(x->tickAnchor()) && Whole(x->tickInterval()) && x->tickInterval() >= 1)
                << x->tickAnchor() << " every " << x->tickInterval();
        } else {
            const double d = (x->max() - x->min()) / (x->tickCount() - 1);
            EXPECT_TRUE(Whole(x->min()) && Whole(d) && d >= 1) << x->min() << " every " << d;
        }
    }
    EXPECT_GE(nChrt, 1);
}

// The archive and the audit scans as the module fills them: every value whole, the archive grid's
// ages and descriptions in view as it scrolls and whatever cell is clicked, and a chart that can be
// read at the size it opens at.
TEST_F(ScreenOnln, HistoryShowsWholeValuesAndAReadableChart)
{
    Step("mnuPjctUpld");
    ASSERT_TRUE(QTest::qWaitFor([this] { return aBox.contains(QStringLiteral("Upload is finished")); }, 120000))
        << aBox.join(QLatin1Char('|')).toStdString();

    Step("mnuOnlnRkiv");
    QWidget *w = Wndw(QStringLiteral("frmRkiv"));
    ASSERT_NE(w, nullptr);
    Press(w, "cmdCnct");
    Entr(w, QStringLiteral("txtRkr0"), QStringLiteral("0"));
    Entr(w, QStringLiteral("txtRkr1"), QStringLiteral("5"));
    Press(w, "cmdRead");
    auto *g = Ctl<QTableWidget>(w, QStringLiteral("grdRkiv"));
    ASSERT_TRUE(g && QTest::qWaitFor([g] { return g->columnCount() >= 7; }, 60000));
    ScreenSettle();
    Check(w, QStringLiteral("frmRkiv-ages-0-5"));
    // Rows 3 and 4 and the alarm and 32-bit rows open a window of their own when clicked.
    GridUse(g, QStringLiteral("frmRkiv-grid"), {}, [](int r) {
        return r > 4 && RkivStor.RowDef[size_t(r)].Alrm != 1 && RkivStor.RowDef[size_t(r)].Mult == 0;
    });

    bool bPlot = false;
    m_fnModal = [&](QWidget *m) {
        if (m->objectName() != QLatin1String("frmRkivPlot"))
            return false;
        bPlot = true;
        ScreenSettle(300);
        auto *c = Ctl<QComboBox>(m, QStringLiteral("cboPlot(0)"));
        const int i = c ? c->findText(QStringLiteral("Net flow rate"), Qt::MatchStartsWith) : -1;
        EXPECT_GE(i, 0);
        if (i >= 0)
            Pick(m, "cboPlot(0)", i);
        ScreenSettle(300);
        ChrtCheck(m);
        Check(m, QStringLiteral("frmRkivPlot-net-flow-rate"));
        if (auto *d = qobject_cast<QDialog *>(m))
            d->reject();
        return true;
    };
    Press(w, "cmdPlot");
    EXPECT_TRUE(QTest::qWaitFor([&] { return bPlot; }, 10000));
    m_fnModal = {};
    CloseAll();

    Step("mnuOnlnAudt");
    w = Wndw(QStringLiteral("frmAudt"));
    ASSERT_NE(w, nullptr);
    Entr(w, QStringLiteral("txtAscn"), QStringLiteral("2"));
    Press(w, "cmdRead");
    auto *pDetl = Ctl<QWidget>(w, QStringLiteral("cmdDetl"));
    ASSERT_TRUE(pDetl && QTest::qWaitFor([pDetl] { return pDetl->isEnabled(); }, 60000))
        << "the scans are not read: " << aBox.join(QLatin1Char('|')).toStdString();
    bool bDetl = false;
    WhenUp([] { return FormFind(QStringLiteral("frmAudtDetl")); }, [&](QWidget *d) {
        bDetl = true;
        ScreenSettle(300);
        Check(d, QStringLiteral("frmAudtDetl-read"));
        d->close();
    });
    Click(pDetl);
    EXPECT_TRUE(QTest::qWaitFor([&] { return bDetl; }, 10000));
    CloseAll();
}

TEST_F(ScreenOnln, OnLineWindowsAsTheModuleFillsThem)
{
    // Going on line with an upload: the port settings, two questions, the closing box.
    Step("mnuPjctUpld");
    ASSERT_TRUE(QTest::qWaitFor([this] { return aBox.contains(QStringLiteral("Upload is finished")); }, 120000))
        << aBox.join(QLatin1Char('|')).toStdString();

    // Event Log: its header after a Poll, its events after a Download.
    Step("mnuOnlnEvlg");
    QWidget *w = Wndw(QStringLiteral("frmEvlg"));
    ASSERT_NE(w, nullptr);
    Press(w, "cmdPoll");
    if (Filled(w, "txtWclk"))
        Check(w, QStringLiteral("frmEvlg-polled"));
    Press(w, "cmdDnld");
    auto *g = Ctl<QTableWidget>(w, QStringLiteral("grdEvlg"));
    EXPECT_TRUE(g && QTest::qWaitFor([g] { return g->rowCount() > 2 && g->item(2, 2); }, 60000));
    ScreenSettle();
    Check(w, QStringLiteral("frmEvlg-downloaded"));
    CloseAll();

    // The overall monitor after a poll.
    Step("mnuOnlnOvrl");
    w = Wndw(QStringLiteral("frmOvrl"));
    ASSERT_NE(w, nullptr);
    Press(w, "cmdPoll");
    if (Filled(w, "txtWclk"))
        Check(w, QStringLiteral("frmOvrl-polled"));
    CloseAll();

    // The meter monitor after a poll, and each detail window its value boxes open.
    Step("mnuOnlnMtrd");
    w = Wndw(QStringLiteral("frmMtrd"));
    ASSERT_NE(w, nullptr);
    Press(w, "cmdPoll");
    if (Filled(w, "txtWclk"))
        Check(w, QStringLiteral("frmMtrd-polled"));
    const std::pair<const char *, const char *> aDetl[] = {{"txtAcma", "frmAcma"}, {"txtRate", "frmFlow"},
                                                           {"txtPvin", "frmPvin"}, {"txtPuls", "frmPuls"},
                                                           {"txtCtpw", "frmCtpw"}, {"txtI3cf", "frmTPfc"}};
    int nDetl = 0;
    for (const auto &[pBox, pForm] : aDetl) {
        auto *p = Ctl<QWidget>(w, QLatin1String(pBox));
        if (!p || !p->isVisible())
            continue;
        SCOPED_TRACE(pForm);
        Click(p);
        // A box whose details this meter does not have says nothing of them as it takes the focus.
        if (!Ctl<QLabel>(w, QStringLiteral("lblNote"))->text().startsWith(QLatin1String("Click the box")))
            continue;
        QWidget *d = Wndw(QLatin1String(pForm));
        if (!d)
            continue;
        ++nDetl;
        Check(d, QLatin1String(pForm));
        Press(d, "cmdClos");
        const QStringList aClos = FrameFaults();
        EXPECT_TRUE(aClos.isEmpty()) << aClos.join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(Frnt(), QStringLiteral("frmMtrd")) << "the meter monitor that opened it comes to the front";
    }
    EXPECT_GE(nDetl, 3) << "the accumulators, flow rates and process inputs open for every meter";
    {
        SCOPED_TRACE("meter alarms");
        Click(Ctl<QWidget>(w, QStringLiteral("txtMtAl")));
        QWidget *d = nullptr;
        EXPECT_TRUE(QTest::qWaitFor([&] {
            for (QWidget *p : QApplication::topLevelWidgets())
                if (p->objectName() == QLatin1String("frmBmap") && p->isVisible())
                    d = p;
            return d != nullptr;
        }, 30000));
        if (d) {
            ScreenSettle();
            Check(d, QStringLiteral("frmBmap-meter-alarms"));
            d->close();
        }
    }
    CloseAll();

    // Checksum Alarms after a poll.
    Step("mnuOnlnCkAl");
    w = Wndw(QStringLiteral("frmCkAl"));
    ASSERT_NE(w, nullptr);
    Press(w, "cmdPoll");
    Check(w, QStringLiteral("frmCkAl-polled"));
    CloseAll();

    // A prover written to the module, then Meter Proving: read, Enable Prove, runs.
    Step("mnuPjctPrvr");
    w = Wndw(QStringLiteral("frmCnfgPrvr"));
    ASSERT_NE(w, nullptr);
    Pick(w, "cboVtyp", 2);
    ScreenSettle();
    Press(w, "cmdWrit");
    CloseAll();
    Step("mnuOnlnPrvg");
    w = Wndw(QStringLiteral("frmPrvg"));
    ASSERT_NE(w, nullptr);
    Press(w, "cmdPoll");
    Check(w, QStringLiteral("frmPrvg-read"));
    Entr(w, QStringLiteral("txtMtr1"), QStringLiteral("1"));
    Press(w, "cmdEnab");
    Press(w, "cmdPoll");
    Check(w, QStringLiteral("frmPrvg-enabled"));
    Press(w, "cmdCtnu");
    auto *pDone = Ctl<QLabel>(w, QStringLiteral("dspRCpl"));
    for (int i = 0; i < 20 && pDone && pDone->text().toInt() < 1; ++i)
        Press(w, "cmdPoll");
    EXPECT_TRUE(pDone && pDone->text().toInt() >= 1) << "runs completed: " << (pDone ? pDone->text().toStdString() : "");
    Check(w, QStringLiteral("frmPrvg-runs"));
    CloseAll();
}

// The item of File > New ("mnuFileNewP") or Project > Change Module Type ("mnuPjctMdlT") that
// makes module type t.
std::string MdlTItem(const char *pBase, int16_t t)
{
    for (int p = 0; p < PtfmCnt; ++p)
        for (int j = 0; j < std::min(int(PtfmInfo[p].TypeList.size()), p == 0 ? 1 : PtfmTypeMenuMax); ++j)
            if (MenuItemMdlT(p * 100 + j) == t)
                return p == 0 ? std::string(pBase) + "Ptfm(0)"
                              : std::string(pBase) + "PtfmItem(" + std::to_string(p * 100 + j) + ")";
    ADD_FAILURE() << "no menu item makes module type " << t;
    return std::string(pBase);
}

// However a command leaves the main window, run while no window is open: the Window menu's title,
// clicked, drops nothing down (an empty menu dropped down once may never drop down again); once
// windows open it drops down, lists them, and the one chosen comes to the front. The commands that
// put up a progress window (Load, Upload) enable the main window again as they end.
TEST_F(ScreenOnln, TheWindowMenuOpensOnceWindowsAreOpenAfterEveryCommand)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString sLoad = dir.filePath(QStringLiteral("Dflt207.qmx"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(QMX_FIXTURES "/Dflt207.qmx"), sLoad));
    FileDlgRec file;
    const int16_t t = MdlTCurr.MdlTIndx;
    int16_t tOthr = -1;
    for (int16_t i = 1; i < MdlTCnt && tOthr < 0; ++i)
        if (i != t && MdlTInfo[i].FirmVrsn >= 0x0207)
            tOthr = i;
    ASSERT_GT(tOthr, 0);
    const struct {
        const char *pName;
        std::function<void()> fnRun;
    } aCmnd[] = {
        {"upload", [this] {
             Step("mnuPjctUpld");
             EXPECT_TRUE(QTest::qWaitFor([this] { return aBox.contains(QStringLiteral("Upload is finished")); }, 120000))
                 << aBox.join(QLatin1Char('|')).toStdString();
         }},
        {"port-settings", [] { Step("mnuCommPort"); }},
        {"disconnect", [] { Step("mnuCommDscn"); }},
        {"module-type", [tOthr] { Step(MdlTItem("mnuPjctMdlT", tOthr).c_str()); }},
        {"load", [&] {
             file.Answer(sLoad);
             Step("mnuFileLoad");
         }},
        {"new", [t] { Step(MdlTItem("mnuFileNewP", t).c_str()); }},
        {"reset", [] { Step("mnuFileRset"); }},
    };
    auto *pMenu = MainWndw()->findChild<QMenu *>(QStringLiteral("mnuWndw"));
    ASSERT_NE(pMenu, nullptr);
    for (const auto &k : aCmnd) {
        SCOPED_TRACE(k.pName);
        k.fnRun();
        ASSERT_TRUE(QTest::qWaitFor([] { return BusyCnt == 0 && !QApplication::activeModalWidget(); }, 60000));
        ScreenSettle();
        EXPECT_FALSE(WndwDrop()) << "an empty menu drops down";
        MenuShut();
        Step("mnuPjctSite");
        Step("mnuOnlnEvlg");
        ScreenSettle();
        ASSERT_EQ(Frnt(), QStringLiteral("frmEvlg"));
        const bool bDrop = WndwDrop();
        EXPECT_TRUE(bDrop) << "with windows open, the menu drops nothing down";
        const QStringList aFlt = FrameFaults();
        EXPECT_TRUE(aFlt.isEmpty()) << aFlt.join(QLatin1Char('\n')).toStdString();
        ScreenShot(QStringLiteral("window-menu-after-%1").arg(QLatin1String(k.pName)));
        QAction *pItem = nullptr;
        for (QAction *a : pMenu->actions())
            if (a->text().endsWith(QLatin1String(" Site Configuration")))
                pItem = a;
        EXPECT_NE(pItem, nullptr) << "Site Configuration is not listed";
        if (bDrop && pItem) {
            QTest::mouseClick(pMenu, Qt::LeftButton, {}, pMenu->actionGeometry(pItem).center());
            ScreenSettle();
            EXPECT_EQ(Frnt(), QStringLiteral("frmCnfgSite")) << "chosen in the menu";
        }
        MenuShut();
        CloseAll();
    }
}

// The keys reach the window pForm: the program's main window has the keyboard, its focus lies in
// pForm, and a Tab pressed there, handed to the window that has the keyboard as the window system
// hands it, moves the focus on to another control of pForm.
void KeysReach(QWidget *pForm, const char *pWhat)
{
    const auto In = [pForm](const QWidget *w) {
        while (w && w != pForm)
            w = w->parentWidget();
        return w != nullptr;
    };
    const bool bKeys = QTest::qWaitFor([&] {
        return QGuiApplication::focusWindow() == MainWndw()->windowHandle() && In(QApplication::focusWidget());
    }, 3000);
    QWindow *pWndw = QGuiApplication::focusWindow();
    QWidget *pFcus = QApplication::focusWidget();
    EXPECT_TRUE(bKeys) << pWhat << ": the keys go to " << (pWndw ? "\"" + pWndw->title().toStdString() + "\"" : "no window")
                       << ", to " << (pFcus ? pFcus->objectName().toStdString() : "no control");
    if (!bKeys)
        return;
    QTest::keyClick(pWndw, Qt::Key_Tab);
    ScreenSettle(50);
    EXPECT_TRUE(In(QApplication::focusWidget()) && QApplication::focusWidget() != pFcus) << pWhat << ": Tab did not reach the window";
}

// After a question, a message box or a modal dialog, the window the user worked in has the keys
// again. Each question comes as the user meets it, through the program's own file dialog and boxes,
// and is answered as the user answers it.
TEST_F(ScreenOnln, AfterAQuestionTheWindowHasTheKeysAgain)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const char *pFile : {"site.qmx", "ovrl.log"}) {
        QFile f(dir.filePath(QLatin1String(pFile)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("old\n");
    }
    // Log As lists the folder the program runs in.
    struct CurrBack {
        QString s = QDir::currentPath();
        ~CurrBack() { QDir::setCurrent(s); }
    } curr;
    QDir::setCurrent(dir.path());
    PjctPath = dir.filePath(QStringLiteral("site"));
    FileDlgHookSet(nullptr);
    const struct {
        const char *pName;
        const char *pMenu, *pForm, *pCtrl;
        std::function<void(QWidget *)> fnAsk;
        const char *pFile;
        QMessageBox::StandardButton eAnsw;
    } aCase[] = {
        {"save-as-replace", "mnuPjctSite", "frmCnfgSite", "txtSnam", [](QWidget *) { Step("mnuFileSvas"); }, "site.qmx",
         QMessageBox::Yes},
        {"save-as-no-extension", "mnuPjctSite", "frmCnfgSite", "txtSnam", [](QWidget *) { Step("mnuFileSvas"); }, "site",
         QMessageBox::Yes},
        // The commands that replace the project wait while the site window is open; Exit asks too.
        {"save-changes", "mnuPjctSite", "frmCnfgSite", "txtSnam", [](QWidget *) {
             PjctChngFlag = true;
             Step("mnuFileExit");
         }, "", QMessageBox::Cancel},
        {"site-write", "mnuPjctSite", "frmCnfgSite", "txtSnam", [](QWidget *w) { Click(w, QStringLiteral("cmdWrit")); }, "",
         QMessageBox::No},
        {"log-as-overwrite", "mnuOnlnOvrl", "frmOvrl", "", [](QWidget *w) {
             Press(w, "cmdPoll");
             Click(w, QStringLiteral("cmdLogf"));
         }, "ovrl.log", QMessageBox::Yes},
    };
    for (const auto &k : aCase) {
        SCOPED_TRACE(k.pName);
        QStringList aAsk;
        m_fnModal = [&](QWidget *m) {
            // Answered as the user answers, once the window manager has given it the keys.
            EXPECT_TRUE(QTest::qWaitFor([m] { return QApplication::activeWindow() == m; }, 3000))
                << m->windowTitle().toStdString() << " never became active";
            ScreenSettle(100);
            const QString sFile = dir.filePath(QLatin1String(k.pFile));
            if (auto *f = qobject_cast<QFileDialog *>(m)) {
                f->selectFile(sFile);
                // Its replace question waits in a loop of its own.
                QTimer::singleShot(0, f, [f] { static_cast<QDialog *>(f)->accept(); });
                return true;
            }
            if (m->objectName() == QLatin1String("frmLogf")) {
                Ctl<QLineEdit>(m, QStringLiteral("txtFnam"))->setText(QLatin1String(k.pFile));
                Ctl<QCheckBox>(m, QStringLiteral("ckbApnd"))->setChecked(false);
                QTimer::singleShot(0, m, [m] { Click(m, QStringLiteral("cmdLogf")); });
                return true;
            }
            auto *b = qobject_cast<QMessageBox *>(m);
            QAbstractButton *p = b ? b->button(k.eAnsw) : nullptr;
            if (!p)
                return false;
            aAsk << b->text();
            Click(p);
            return true;
        };
        Step(k.pMenu);
        QWidget *w = Wndw(QLatin1String(k.pForm));
        ASSERT_NE(w, nullptr);
        if (*k.pCtrl)
            Click(w, QLatin1String(k.pCtrl));
        k.fnAsk(w);
        ASSERT_TRUE(QTest::qWaitFor([] { return BusyCnt == 0 && !QApplication::activeModalWidget(); }, 30000));
        EXPECT_FALSE(aAsk.isEmpty()) << "no question came";
        KeysReach(w, k.pName);
        ScreenShot(QStringLiteral("keys-after-%1").arg(QLatin1String(k.pName)));
        m_fnModal = {};
        CloseAll();
    }
}

} // namespace
