#include "project/PjctOper.h"
#include "start/ApplInit.h"
#include "tests/support/ShellTestEnv.h"

#include <QMenu>
#include <QScrollBar>
#include <QTest>
#include <QWindow>

namespace {
const QString SaveAsk = QStringLiteral("Project has been changed - save it?");

QString Name(const char *sBase, int n)
{
    return QStringLiteral("%1(%2)").arg(QLatin1String(sBase)).arg(n);
}
} // namespace

TEST_F(ShellTest, PlatformSlotsFilledFromTheTypeTable)
{
    // Slot 0 is the generic type itself; "1746" lists three types, "QNTM" one; the rest stay hidden.
    for (const char *sBase : {"mnuFileNewPPtfm", "mnuPjctMdlTPtfm"}) {
        QAction *pSlot0 = Act(Name(sBase, 0));
        EXPECT_TRUE(pSlot0->isVisible());
        EXPECT_EQ(pSlot0->text(), QStringLiteral("Generic && Module")); // a data "&" is no access key
        EXPECT_EQ(pSlot0->menu(), nullptr);
        EXPECT_TRUE(Act(Name(sBase, 1))->isVisible());
        EXPECT_EQ(Act(Name(sBase, 1))->text(), QStringLiteral("KDR46-QMX"));
        EXPECT_TRUE(Act(Name(sBase, 5))->isVisible());
        for (int i : {2, 3, 4, 6, 7})
            EXPECT_FALSE(Act(Name(sBase, i))->isVisible()) << i;
        const QString sItem = QLatin1String(sBase) + QStringLiteral("Item");
        const char *names[] = {"Alpha 2.07", "Alpha 2.05", "Alpha 2.06"};
        for (int j = 0; j < 3; ++j) {
            EXPECT_TRUE(Act(Name(sItem.toLatin1(), 100 + j))->isVisible());
            EXPECT_EQ(Act(Name(sItem.toLatin1(), 100 + j))->text(), QLatin1String(names[j]));
        }
        EXPECT_FALSE(Act(Name(sItem.toLatin1(), 103))->isVisible());
        EXPECT_EQ(Act(Name(sItem.toLatin1(), 500))->text(), QStringLiteral("Zeta 2.07"));
        EXPECT_FALSE(Act(Name(sItem.toLatin1(), 501))->isVisible());
    }
    EXPECT_EQ(MenuItemMdlT(102), TypeA206);
    EXPECT_EQ(MenuItemMdlT(103), -1);
    EXPECT_EQ(MenuItemMdlT(900), -1);
}

TEST_F(ShellTest, StartShowsAboutThenCaptionAndMenus)
{
    EXPECT_EQ(m_nBanr, 1);
    EXPECT_TRUE(Main()->isVisible());
    EXPECT_TRUE(Main()->windowState() & Qt::WindowMaximized);
    EXPECT_EQ(Cptn(), QStringLiteral("QMX Manager  -  Generic Module "));
    for (const char *s : {"mnuFile", "mnuPjct", "mnuOnln", "mnuComm", "mnuWndw", "mnuHelp"})
        EXPECT_TRUE(Act(QLatin1String(s))->isVisible()) << s;
}

TEST_F(ShellTest, NewOfAnotherTypeThenAnEdit)
{
    Act(QStringLiteral("mnuFileNewPPtfmItem(100)"))->trigger();
    EXPECT_TRUE(m_box.calls.isEmpty());
    EXPECT_EQ(MdlTCurr.MdlTIndx, TypeA207);
    EXPECT_EQ(Cptn(), QStringLiteral("QMX Manager  -  Alpha Desc (new file)"));
    PjctChng();
    EXPECT_EQ(Cptn(), QStringLiteral("QMX Manager  -  Alpha Desc (new file) (changed)"));
    // File > Reset goes back to type 0 after the question.
    m_box.Answer(vbNo);
    Act(QStringLiteral("mnuFileRset"))->trigger();
    EXPECT_EQ(m_box.Prompts(), QStringList{SaveAsk});
    EXPECT_EQ(MdlTCurr.MdlTIndx, TypeGnrc);
    EXPECT_EQ(Cptn(), QStringLiteral("QMX Manager  -  Generic Module (new file)"));
}

TEST_F(ShellTest, ItemsFollowTheModuleType)
{
    MainCmd.PjctSaveAs = [] { return true; };
    MainCmd.PrntRprt = [] { return QString(); };
    MainCmd.PjctDnld = [] {};
    for (const char *s : {"frmCnfgPrvr", "frmPrvg", "frmPlcTagGn"})
        Maker(QLatin1String(s));
    struct Case { int t; bool file, prvr, tags; } cases[] = {
        {TypeGnrc, false, true, false}, // type 0: no save, print or download
        {TypeA207, true, true, false},
        {TypeA205, true, false, false}, // prover items from firmware 2.07
        {TypeZeta, true, true, true},   // the QNTM platform makes PLC tags
    };
    for (const Case &c : cases) {
        PjctNew(c.t);
        for (const char *s : {"mnuFileSave", "mnuFileSvas", "mnuFilePrnt", "mnuPjctDnld"})
            EXPECT_EQ(On(s), c.file) << c.t << s;
        EXPECT_EQ(On("mnuPjctPrvr"), c.prvr) << c.t;
        EXPECT_EQ(On("mnuOnlnPrvg"), c.prvr) << c.t;
        EXPECT_EQ(On("mnuPjctTags"), c.tags) << c.t;
    }
}

TEST_F(ShellTest, ItemsStayDisabledUntilTheirWindowOrCommandExists)
{
    PjctNew(TypeZeta);
    const char *wndw[] = {"mnuPjctSite", "mnuPjctMetr", "mnuPjctPrvr", "mnuPjctTags", "mnuPjctDict",
                          "mnuOnlnOvrl", "mnuOnlnMtrd", "mnuOnlnAudt", "mnuOnlnRkiv", "mnuOnlnEvlg",
                          "mnuOnlnPrvg", "mnuOnlnCkAl", "mnuCommMbus"};
    const char *cmds[] = {"mnuFileLoad", "mnuFileSave", "mnuFileSvas", "mnuFilePrnt", "mnuPjctDnld",
                          "mnuPjctUpld", "mnuCommPort", "mnuCommDscn"};
    for (const char *s : wndw)
        EXPECT_FALSE(On(s)) << s;
    for (const char *s : cmds)
        EXPECT_FALSE(On(s)) << s;
    for (const char *s : {"mnuFileNewP", "mnuFileRset", "mnuPjctMdlTPtfm(0)", "mnuFileExit", "mnuHelpHelp", "mnuHelpBanr"})
        EXPECT_TRUE(On(s)) << s;

    // A window bound by the module type needs its binding, which the next selection makes.
    Maker(QStringLiteral("frmCnfgSite"));
    Maker(QStringLiteral("frmOvrl"));
    Maker(QStringLiteral("frmAudt"));
    EXPECT_TRUE(On("mnuPjctSite"));
    EXPECT_FALSE(On("mnuOnlnOvrl"));
    PjctNew(TypeZeta);
    EXPECT_TRUE(On("mnuOnlnOvrl"));
    EXPECT_FALSE(On("mnuOnlnAudt")); // the audit scan needs its detail window bound
    Maker(QStringLiteral("frmAudtDetl"));
    PjctNew(TypeZeta);
    EXPECT_TRUE(On("mnuOnlnAudt"));
}

TEST_F(ShellTest, OpenersLoadOnceAndFocus)
{
    Maker(QStringLiteral("frmCnfgSite"));
    Maker(QStringLiteral("frmEvlg"));
    Act(QStringLiteral("mnuPjctSite"))->trigger();
    Act(QStringLiteral("mnuOnlnEvlg"))->trigger();
    Act(QStringLiteral("mnuPjctSite"))->trigger(); // already open: only the focus
    EXPECT_EQ(m_nMade, 2);
    QMdiArea *pArea = Main()->MdiArea();
    ASSERT_EQ(pArea->subWindowList().size(), 2);
    EXPECT_EQ(pArea->activeSubWindow()->widget()->objectName(), QStringLiteral("frmCnfgSite"));
    EXPECT_EQ(BusyCnt, 0);

    // The Window menu lists them by caption, a "&" in a caption shown as it is, without waiting
    // for the menu to open (a menu bar never opens an empty menu).
    QMenu *pWndw = Main()->findChild<QMenu *>(QStringLiteral("mnuWndw"));
    FormFind(QStringLiteral("frmEvlg"))->setWindowTitle(QStringLiteral("Log & more"));
    FormFind(QStringLiteral("frmCnfgSite"))->setWindowTitle(QStringLiteral("Site"));
    QCoreApplication::processEvents();
    QList<QAction *> items = pWndw->actions();
    ASSERT_EQ(items.size(), 2);
    EXPECT_TRUE(items[0]->isChecked());
    EXPECT_EQ(items[1]->text(), QStringLiteral("&2 Log && more"));
    items[1]->trigger();
    QCoreApplication::processEvents();
    EXPECT_EQ(pArea->activeSubWindow()->widget()->objectName(), QStringLiteral("frmEvlg"));
    items = pWndw->actions();
    ASSERT_EQ(items.size(), 2);
    EXPECT_TRUE(items[1]->isChecked());
    // A window closed leaves the list; the last one leaves it empty.
    pArea->activeSubWindow()->close();
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    items = pWndw->actions();
    ASSERT_EQ(items.size(), 1);
    EXPECT_EQ(items[0]->text(), QStringLiteral("&1 Site"));
    pArea->closeAllSubWindows();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    EXPECT_TRUE(pWndw->actions().isEmpty());
}

// A main window smaller than a child window: the client area scrolls to the child's far edge.
TEST_F(ShellTest, SmallMainWindowScrollsToTheChildsEdge)
{
    Maker(QStringLiteral("frmCnfgSite"));
    Main()->showNormal();
    Main()->resize(400, 300);
    QCoreApplication::processEvents();
    QWidget *pForm = FormOpen(QStringLiteral("frmCnfgSite"));
    ASSERT_NE(pForm, nullptr);
    auto *pSub = qobject_cast<QMdiSubWindow *>(pForm->parentWidget());
    pSub->setGeometry(0, 0, 900, 700);
    QCoreApplication::processEvents();
    QMdiArea *pArea = Main()->MdiArea();
    EXPECT_GT(pArea->horizontalScrollBar()->maximum(), 0);
    EXPECT_GT(pArea->verticalScrollBar()->maximum(), 0);
    EXPECT_TRUE(pArea->horizontalScrollBar()->isVisible());
    // Scrolled to the end, the child's right and bottom edges are in view.
    pArea->horizontalScrollBar()->setValue(pArea->horizontalScrollBar()->maximum());
    pArea->verticalScrollBar()->setValue(pArea->verticalScrollBar()->maximum());
    QCoreApplication::processEvents();
    const QRect rView = pArea->viewport()->rect();
    EXPECT_LE(pSub->geometry().right(), rView.right());
    EXPECT_LE(pSub->geometry().bottom(), rView.bottom());
}

TEST_F(ShellTest, TwoLockingWindowsHoldTheCommandsUntilBothClose)
{
    MainCmd.PjctLoad = [] {};
    MainCmd.PjctUpld = [] {};
    Maker<LockForm>(QStringLiteral("frmCnfgSite"));
    Maker<LockForm>(QStringLiteral("frmEvlg"));
    const char *locked[] = {"mnuFileNewP", "mnuFileLoad", "mnuFileRset", "mnuPjctUpld", "mnuPjctMdlT"};
    auto all = [&](bool b) {
        for (const char *s : locked)
            EXPECT_EQ(On(s), b) << s;
    };
    all(true);
    Act(QStringLiteral("mnuPjctSite"))->trigger();
    Act(QStringLiteral("mnuOnlnEvlg"))->trigger();
    all(false);
    EXPECT_EQ(MenuLockCntr[MenuLockNewPItem], 2);
    QMdiArea *pArea = Main()->MdiArea();
    auto closeFrst = [pArea] {
        pArea->subWindowList()[0]->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); // the window unloads
    };
    closeFrst();
    all(false);
    closeFrst();
    all(true);
    MenuLock(-1);
    for (int16_t c : MenuLockCntr)
        EXPECT_EQ(c, 0);
    all(true);
}

TEST_F(ShellTest, SaveQuestionOnlyForAChangedProject)
{
    // Each case: File > New of type 1746/2.07 from a project of type 0.
    struct Case { bool chng; int answ; int save; bool done; int saves; } cases[] = {
        {false, 0, -1, true, 0},
        {true, vbCancel, -1, false, 0},
        {true, vbNo, -1, true, 0},
        {true, vbYes, 1, true, 1},
        {true, vbYes, 0, false, 1}, // Save As cancelled or failed: the project is kept
    };
    for (const Case &c : cases) {
        PjctNew(TypeGnrc);
        if (c.chng)
            PjctChng();
        int nSaves = 0;
        MainCmd.PjctSaveAs = [&] {
            ++nSaves;
            if (c.save == 1)
                PjctChngFlag = false;
            return c.save == 1;
        };
        MsgBoxRec box;
        if (c.answ)
            box.Answer(c.answ);
        Act(QStringLiteral("mnuFileNewPPtfmItem(100)"))->trigger();
        EXPECT_EQ(box.Prompts(), c.chng ? QStringList{SaveAsk} : QStringList()) << c.answ;
        if (c.chng) {
            EXPECT_EQ(box.calls[0].nStyle, vbYesNoCancel);
        }
        EXPECT_EQ(MdlTCurr.MdlTIndx, c.done ? TypeA207 : TypeGnrc) << c.answ << c.save;
        EXPECT_EQ(PjctChngFlag, !c.done) << c.answ << c.save;
        EXPECT_EQ(nSaves, c.saves);
        EXPECT_FALSE(SaveGard);
    }
}

TEST_F(ShellTest, ExitAndCloseAskOnce)
{
    PjctChng();
    // The close box with Cancel keeps the program running.
    m_box.Answer(vbCancel);
    EXPECT_FALSE(Main()->close());
    EXPECT_TRUE(Main()->isVisible());
    EXPECT_FALSE(SaveGard);
    EXPECT_EQ(m_box.Prompts(), QStringList{SaveAsk});
    // Exit with No: one question, and the window goes.
    m_box.calls.clear();
    m_box.Answer(vbNo);
    Maker<LockForm>(QStringLiteral("frmCnfgSite"));
    Act(QStringLiteral("mnuPjctSite"))->trigger();
    Act(QStringLiteral("mnuFileExit"))->trigger();
    EXPECT_EQ(m_box.Prompts(), QStringList{SaveAsk});
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(Main(), nullptr);
    EXPECT_EQ(MenuLockCntr[MenuLockNewPItem], 0);
}

TEST_F(ShellTest, CloseOfAnUnchangedProjectAsksNothing)
{
    int nClos = 0;
    MainCmd.FileClosAll = [&] { ++nClos; };
    EXPECT_TRUE(Main()->close());
    EXPECT_TRUE(m_box.calls.isEmpty());
    EXPECT_EQ(nClos, 1);
}

TEST_F(ShellTest, ChangeModuleType)
{
    Main()->MenuRfsh();
    // The current type: one message, nothing else.
    Act(QStringLiteral("mnuPjctMdlTPtfm(0)"))->trigger();
    EXPECT_EQ(m_box.Prompts(), QStringList{QStringLiteral("Module type is already Generic & Module.")});
    EXPECT_EQ(MdlTCurr.MdlTIndx, 0);
    // Another type: the warning, then Cancel stops; OK on a changed project asks " first".
    struct Case { int ok; int save; bool done; } cases[] = {{vbCancel, 0, false}, {vbOK, vbCancel, false}, {vbOK, vbNo, true}};
    for (const Case &c : cases) {
        PjctChng();
        MsgBoxRec box;
        box.Answer(c.ok);
        if (c.save)
            box.Answer(c.save);
        Act(QStringLiteral("mnuPjctMdlTPtfmItem(100)"))->trigger();
        ASSERT_GE(box.calls.size(), 1);
        EXPECT_EQ(box.calls[0].sPrompt,
                  QStringLiteral("Changing module type from\n    Generic & Module\nto\n    Alpha 2.07\n"
                                 "Meters numbered higher than 8 will be deleted !\n"
                                 "Streams numbered higher than 1 will be deleted !\nProceed?"));
        EXPECT_EQ(box.calls[0].nStyle, vbOKCancel);
        if (c.save) {
            EXPECT_EQ(box.calls.value(1).sPrompt, QStringLiteral("Project has been changed - save it first?"));
        }
        EXPECT_EQ(MdlTCurr.MdlTIndx, c.done ? TypeA207 : 0);
        EXPECT_EQ(SiteCnfg.MdlTIndx, c.done ? TypeA207 : 0);
    }
}

TEST_F(ShellTest, PlcTagsNeedASavedProject)
{
    PjctNew(TypeZeta);
    Maker(QStringLiteral("frmPlcTagGn"));
    const QString sMsg = QStringLiteral("Please save your project before making PLC tags.");
    struct Case { const char *path; bool chng; bool open; } cases[] = {
        {"", false, false}, {"/tmp/site", true, false}, {"/tmp/site", false, true}};
    for (const Case &c : cases) {
        PjctPath = QLatin1String(c.path);
        PjctChngFlag = c.chng;
        MsgBoxRec box;
        Act(QStringLiteral("mnuPjctTags"))->trigger();
        EXPECT_EQ(box.Prompts(), c.open ? QStringList() : QStringList{sMsg}) << c.path << c.chng;
        EXPECT_EQ(FormFind(QStringLiteral("frmPlcTagGn")) != nullptr, c.open);
    }
    PjctPath.clear();
}

TEST_F(ShellTest, HelpWithoutAFileDoesNothingVisible)
{
    HelpFile.clear();
    Act(QStringLiteral("mnuHelpHelp"))->trigger();
    EXPECT_TRUE(m_box.calls.isEmpty());
    // A help file that is set but missing is reported, not swallowed.
    HelpFile = QStringLiteral("NoSuch.chm");
    Act(QStringLiteral("mnuHelpHelp"))->trigger();
    HelpFile.clear();
    ASSERT_EQ(m_box.calls.size(), 1);
    EXPECT_TRUE(m_box.calls[0].sPrompt.contains(QStringLiteral("NoSuch.chm")));
    // Help > About shows the box again.
    Act(QStringLiteral("mnuHelpBanr"))->trigger();
    EXPECT_EQ(m_nBanr, 2);
}

TEST_F(ShellTest, PrintErrorIsShownAndBusyLevelRestored)
{
    PjctNew(TypeA207);
    QString sErr;
    MainCmd.PrntRprt = [&] {
        BusyIncr(); // left raised by the failing print
        return sErr;
    };
    Main()->MenuRfsh();
    Act(QStringLiteral("mnuFilePrnt"))->trigger();
    EXPECT_TRUE(m_box.calls.isEmpty());
    EXPECT_EQ(BusyCnt, 0);
    sErr = QStringLiteral("The printer reported an error.");
    Act(QStringLiteral("mnuFilePrnt"))->trigger();
    EXPECT_EQ(m_box.Prompts(), QStringList{sErr});
    EXPECT_EQ(BusyCnt, 0);
}

TEST_F(ShellTest, SlotZeroNamesTheTypeItSelects)
{
    // Two types without a platform: the slot is one command, so it names the type it makes.
    PtfmInfo[0].TypeList.append(TypeZeta);
    Main()->MenuFill();
    QAction *pSlot = Act(QStringLiteral("mnuFileNewPPtfm(0)"));
    EXPECT_EQ(pSlot->text(), QStringLiteral("Generic && Module"));
    PjctNew(TypeA207);
    pSlot->trigger();
    EXPECT_EQ(MdlTCurr.MdlTIndx, TypeGnrc);
    PtfmInfo[0].TypeList.removeLast();
}

// A dialog the window manager minimizes (its native window told so, as the frame's button has it)
// or that is minimized through its own state comes back at once: nothing would bring it back where
// no task bar is. A window of its own that is not a dialog may stay minimized.
TEST_F(ShellTest, AMinimizedDialogComesBackAPlainWindowStaysDown)
{
    const struct {
        const char *pName;
        Qt::WindowType eType;
        bool bNtve;
        bool bBack;
    } aCase[] = {
        {"dialog, by its native window", Qt::Dialog, true, true},
        {"dialog, by its own state", Qt::Dialog, false, true},
        {"plain window", Qt::Window, true, false},
    };
    for (const auto &k : aCase) {
        SCOPED_TRACE(k.pName);
        QWidget w(nullptr, k.eType);
        w.resize(200, 100);
        w.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
        if (k.bNtve)
            w.windowHandle()->showMinimized();
        else
            w.setWindowState(w.windowState() | Qt::WindowMinimized);
        const auto Down = [&w] {
            return (w.windowState() & Qt::WindowMinimized) || w.windowHandle()->visibility() == QWindow::Minimized;
        };
        if (k.bBack) {
            EXPECT_TRUE(QTest::qWaitFor([&] { return !Down(); }, 3000));
            EXPECT_TRUE(w.isVisible());
        } else {
            QTest::qWait(300);
            EXPECT_TRUE(Down());
        }
    }
}
