// Start-up: the order of its steps and its one early end.
#include "start/ApplInit.h"
#include "tests/support/ShellTestEnv.h"

#include <QDir>
#include <QMenuBar>
#include <QStandardPaths>

namespace {
// Points the program and projects folders at a test folder for one scope, then undoes what
// start-up changed. The current directory is set back as well, because start-up moves into the
// Projects folder. Declared after the temporary folder, it is destroyed first, so the program has
// left that folder before it is deleted.
struct StartPin {
    explicit StartPin(const QString &sFldr)
    {
        AppFldrOvrd = sFldr;
        PjctRootOvrd = sFldr;
    }
    ~StartPin()
    {
        AppFldrOvrd.clear();
        PjctRootOvrd.clear();
        ApplStateReset();
        QDir::setCurrent(QStringLiteral(QMX_BIN_DIR));
    }
};
} // namespace

TEST(MainStart, RunsInOrderUpToAnIdleLink)
{
    QTemporaryDir dir;
    // Start-up reads its data files from the program folder, so the temporary one gets copies of
    // these two.
    ASSERT_TRUE(QFile::copy(QStringLiteral(QMX_BIN_DIR "/ProcType.dat"), dir.filePath(QStringLiteral("ProcType.dat"))));
    ASSERT_TRUE(QFile::copy(QStringLiteral(QMX_BIN_DIR "/DictMetr.dat"), dir.filePath(QStringLiteral("DictMetr.dat"))));
    StartPin pin(dir.path() + QLatin1Char('/'));
    PjctDspl.clear(); // as at program start
    // The state is spoiled on purpose: a changed project, a write-level link, a raised menu lock,
    // meter 4 and a busy level of 5. Main has to bring each back to its start-up value.
    PjctChngFlag = true;
    PortLocl.CnctLvl = CnctLvlWrit;
    MenuLockCntr[MenuLockLoadItem] = 3;
    CurrMetr = 4;
    BusyCnt = 5;
    // What the window shows while the about box is up: menus hidden, no caption, old project.
    struct Seen { bool shown, menus; QString cptn, dspl; int16_t mdlt; } seen{};
    int nBanr = 0;
    // The hook runs where the about box would appear and keeps a picture of the window at that
    // moment, because by the time Main returns the menus and caption have changed. Returning true
    // takes the place of showing the box.
    BanrHook = [&](QWidget *pOwnr) {
        ++nBanr;
        auto *pMain = qobject_cast<frmMain_MDI *>(pOwnr);
        seen = {pMain->isVisible(), pMain->findChild<QAction *>(QStringLiteral("mnuFile"))->isVisible(),
                pMain->windowTitle(), PjctDspl, MdlTCurr.MdlTIndx};
        return true;
    };
    MsgBoxRec box;
    ASSERT_TRUE(Main());
    EXPECT_TRUE(box.calls.isEmpty());
    EXPECT_EQ(nBanr, 1);
    EXPECT_TRUE(seen.shown);
    EXPECT_FALSE(seen.menus);
    EXPECT_EQ(seen.cptn, ApplName);
    EXPECT_EQ(seen.dspl, QString()); // the project takes its defaults after the window has loaded
    EXPECT_EQ(seen.mdlt, 0);

    frmMain_MDI *pMain = MainWndwLoaded();
    ASSERT_NE(pMain, nullptr);
    EXPECT_TRUE(pMain->isVisible());
    EXPECT_TRUE(pMain->windowState() & Qt::WindowMaximized);
    // The caption is built from the description of module type 0, the one a fresh start uses.
    EXPECT_EQ(pMain->windowTitle(), QStringLiteral("QMX Manager  -  ") + MdlTInfo[0].Desc + QStringLiteral(" "));
    EXPECT_TRUE(pMain->findChild<QAction *>(QStringLiteral("mnuFile"))->isVisible());
    EXPECT_EQ(PjctDspl, QStringLiteral("(new file)"));
    EXPECT_FALSE(PjctChngFlag);
    EXPECT_EQ(MdlTCurr.MdlTIndx, 0);
    EXPECT_EQ(PortLocl.CnctLvl, CnctLvlNone);
    // The link starts out with the primary slave address of the new project.
    EXPECT_EQ(PortLocl.SlavAddr, SiteCnfg.SlavPrim);
    EXPECT_EQ(MenuLockCntr[MenuLockLoadItem], 0);
    EXPECT_EQ(CurrMetr, 1);
    EXPECT_EQ(BusyCnt, 0);
    EXPECT_TRUE(QDir(dir.filePath(QStringLiteral("Projects"))).exists());
}

TEST(MainStart, BrokenTypeFileEndsBeforeAnyWindow)
{
    QTemporaryDir dir;
    QFile f(dir.filePath(QStringLiteral("ProcType.dat")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // One record and a comment line are all that this folder offers the program, which is too
    // little to start with.
    f.write("Generic Module,1,1,519,16,4,\"\",\"Generic Module\",QMX\n"
            ";comment,0,0,0,0,0,,,\n");
    f.close();
    StartPin pin(dir.path() + QLatin1Char('/'));
    int nBanr = 0;
    // The comma expression counts the call and still returns true. The count must stay 0, as
    // start-up ends before the about box.
    BanrHook = [&](QWidget *) { return ++nBanr, true; };
    MsgBoxRec box;
    EXPECT_FALSE(Main());
    EXPECT_EQ(box.Prompts(), QStringList{QStringLiteral("QMX Manager not installed correctly.")});
    EXPECT_EQ(box.calls[0].nStyle, vbOKOnly);
    EXPECT_EQ(MainWndwLoaded(), nullptr);
    EXPECT_EQ(nBanr, 0);
}

TEST(MainStart, ProjectsFolderThatCannotBeMadeIsNamed)
{
    // A file where the folder that holds Projects should be: the message names the folder and the
    // system's reason, not a broken installation.
    QTemporaryDir dir;
    // A plain file takes the folder's name, so creating Projects beneath it fails with the
    // system's "Not a directory".
    QFile f(dir.filePath(QStringLiteral("docs")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    // The program folder is the real one, so the data files load and only the projects folder can
    // stop the start.
    StartPin pin(QStringLiteral(QMX_BIN_DIR "/"));
    PjctRootOvrd = dir.filePath(QStringLiteral("docs"));
    BanrHook = [](QWidget *) { return true; };
    MsgBoxRec box;
    EXPECT_FALSE(Main());
    ASSERT_EQ(box.calls.size(), 1);
    EXPECT_EQ(box.calls[0].sPrompt, QStringLiteral("Unable to create the folder for projects.\n\n") +
                                        dir.filePath(QStringLiteral("docs/Projects")) + QStringLiteral("\nNot a directory"));
    EXPECT_EQ(MainWndwLoaded(), nullptr);

    // The user's documents folder otherwise, made when missing.
    PjctRootOvrd.clear();
    EXPECT_EQ(PjctRoot(), QDir::cleanPath(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)));
    // Neither new nor docs exists yet, so the whole path has to be created, not just its last
    // folder.
    PjctRootOvrd = dir.filePath(QStringLiteral("new/docs"));
    ASSERT_TRUE(ApplInitPjct());
    EXPECT_EQ(Appl.PjctFldr, dir.filePath(QStringLiteral("new/docs/Projects")));
    // The folder also becomes the current directory.
    EXPECT_EQ(QDir::currentPath(), Appl.PjctFldr);
}
