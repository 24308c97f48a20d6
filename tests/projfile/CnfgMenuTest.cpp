// File > Load, Save and Save As through the main window's menu, offscreen, with the dialogs
// answered through the seams.
#include "project/PjctOper.h"
#include "tests/projfile/CnfgTestEnv.h"

#include "forms/frmMain_MDI.h"
#include "forms/frmTrak.h"
#include "model/LinkState.h"
#include "model/RmapTabl.h"
#include "projfile/PrntPage.h"
#include "tests/support/ProgLoad.h"
#include "tests/support/SeamRec.h"

#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include <sys/stat.h>

namespace {
class CnfgMenu : public CnfgTest {
protected:
    frmMain_MDI *w = nullptr;
    // Every message box: its text and the caption while it was up.
    QList<std::pair<QString, QString>> boxes;
    QList<int> answers;

    void SetUp() override
    {
        CnfgTest::SetUp();
        ProgMain();
        w = MainWndw();
        CnfgBind();
        MsgBoxHookSet([this](const MsgBoxCall &c) {
            boxes.append({c.sPrompt, w->windowTitle()});
            return answers.isEmpty() ? vbOK : answers.takeFirst();
        });
    }
    void TearDown() override
    {
        MsgBoxHookSet({});
        CnfgTest::TearDown();
    }
    QAction *Item(const char *pName) { return w->findChild<QAction *>(QLatin1String(pName)); }
    void Click(const char *pName)
    {
        QAction *a = Item(pName);
        ASSERT_NE(a, nullptr) << pName;
        ASSERT_TRUE(a->isEnabled()) << pName;
        a->trigger();
    }
    static QString Cptn(const QString &sRest) { return QStringLiteral("QMX Manager  -  ") + sRest; }
};
} // namespace

TEST_F(CnfgMenu, SaveAsAndSave)
{
    PjctNew(TypeOf(3100, 164, 0x207));
    MainCptn(QString());
    w->MenuRfsh();
    PjctChng();
    EXPECT_TRUE(w->windowTitle().endsWith(QStringLiteral(" (changed)")));

    FileDlgRec dlg;
    dlg.Answer(Scratch(QStringLiteral("plant.txt"))); // written as plant.qmx
    Click("mnuFileSvas");
    ASSERT_EQ(dlg.calls.size(), 1);
    EXPECT_TRUE(dlg.calls[0].bSave);
    EXPECT_EQ(dlg.calls[0].sTitle, QStringLiteral("Save As"));
    EXPECT_EQ(dlg.calls[0].sName, QStringLiteral("ZNL-QMX.qmx")); // a new project offers the module name
    EXPECT_EQ(dlg.calls[0].sFilter, QStringLiteral("Config Script (*.qmx *.QMX)"));
    const QString sPath = Scratch(QStringLiteral("plant"));
    EXPECT_TRUE(QFile::exists(sPath + QStringLiteral(".qmx")));
    EXPECT_FALSE(QFile::exists(sPath + QStringLiteral(".txt")));
    EXPECT_EQ(PjctPath, sPath);
    EXPECT_FALSE(PjctChngFlag);
    // The path as it is: on this system another case names another file.
    EXPECT_EQ(w->windowTitle(), Cptn(MdlTCurr.Desc + QLatin1Char(' ') + sPath));
    EXPECT_TRUE(boxes.isEmpty());

    // File > Save shows the same dialog, filled in with the project's file.
    const QByteArray bOld = FileBytes(sPath + QStringLiteral(".qmx"));
    SiteCnfg.SiteName = QStringLiteral("second");
    PjctChng();
    dlg.Answer(Scratch(QStringLiteral("plant.txt")));
    answers << vbNo; // the file to be written exists: do not replace it
    Click("mnuFileSave");
    EXPECT_EQ(dlg.calls[1].sName, QStringLiteral("plant.qmx"));
    EXPECT_EQ(dlg.calls[1].sFldr, dir.path());
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_EQ(boxes[0].first, sPath + QStringLiteral(".qmx already exists.\nDo you want to replace it?"));
    EXPECT_EQ(FileBytes(sPath + QStringLiteral(".qmx")), bOld);
    EXPECT_TRUE(PjctChngFlag);
    // Choosing the file itself: the dialog asked already.
    dlg.Answer(sPath + QStringLiteral(".qmx"));
    Click("mnuFileSave");
    EXPECT_EQ(boxes.size(), 1);
    EXPECT_NE(FileBytes(sPath + QStringLiteral(".qmx")), bOld);
    EXPECT_FALSE(PjctChngFlag);
    // A name typed without extension gets the default one; a leading dot belongs to the name.
    dlg.Answer(Scratch(QStringLiteral(".hidden")));
    Click("mnuFileSave");
    EXPECT_EQ(PjctPath, Scratch(QStringLiteral(".hidden")));
    EXPECT_TRUE(QFile::exists(Scratch(QStringLiteral(".hidden.qmx"))));
}

TEST_F(CnfgMenu, LoadWithDataErrors)
{
    PjctNew(0);
    MainCptn(QString());
    w->MenuRfsh();
    EXPECT_FALSE(Item("mnuFileSave")->isEnabled()); // module type 0 cannot be saved
    const QString sFile = Scratch(QStringLiteral("site.qmx"));
    ASSERT_TRUE(FileWrit(sFile, FileBytes(QStringLiteral(QMX_FIXTURES "/SiteErrs.qmx"))));
    FileDlgRec dlg;
    dlg.Answer(sFile);
    Click("mnuFileLoad");
    ASSERT_EQ(dlg.calls.size(), 1);
    EXPECT_FALSE(dlg.calls[0].bSave);
    EXPECT_EQ(dlg.calls[0].sTitle, QStringLiteral("Load"));
    const QString sPath = Scratch(QStringLiteral("site"));
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_EQ(boxes[0].first, QStringLiteral("Data errors in loaded file!\n\nCHECK PROJECT !\n\nSee error log file:\n") +
                                  sPath + QStringLiteral(".log"));
    EXPECT_EQ(boxes[0].second, Cptn(MdlTCurr.Desc + QLatin1Char(' ') + sPath + QStringLiteral(" (errors)")));
    EXPECT_TRUE(FileBytes(sPath + QStringLiteral(".log")).startsWith("Line     5: DATE="));
    EXPECT_EQ(MdlTCurr.Code1, 3100);
    EXPECT_EQ(MdlTCurr.Code2, 11);
    EXPECT_EQ(PjctPath, sPath);
    EXPECT_EQ(w->windowTitle(), Cptn(MdlTCurr.Desc + QLatin1Char(' ') + sPath));
    EXPECT_TRUE(PrntHead(QString(), QString(), QString(), QString(), QString(), 200).contains(QStringLiteral("File: ") + sPath));
    EXPECT_TRUE(Item("mnuFileSave")->isEnabled());
    EXPECT_EQ(SiteCnfg.EohMint, 30);
}

// The error log is the one file a load writes unasked: whatever else stands at its name (a link,
// even one that leads nowhere, a named pipe, a file made read-only) is left exactly as it is, and
// the message says why the log was not written.
TEST_F(CnfgMenu, LoadLeavesAnythingButItsOwnLogAlone)
{
    const QString sAway = Scratch(QStringLiteral("bashrc"));
    const QString sLink = QStringLiteral("A link to ") + sAway + QStringLiteral(" is in its place and was left alone");
    struct Case {
        const char *pKind;
        QString sWhy;
    } cases[] = {
        {"link", sLink},
        {"dangling", sLink},
        {"fifo", QStringLiteral("A named pipe is in its place and was left alone")},
        {"read-only", QStringLiteral("Permission denied")},
    };
    const QString sPath = Scratch(QStringLiteral("site")), sLog = sPath + QStringLiteral(".log");
    ASSERT_TRUE(FileWrit(sPath + QStringLiteral(".qmx"), FileBytes(QStringLiteral(QMX_FIXTURES "/SiteErrs.qmx"))));
    FileDlgRec dlg;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.pKind);
        const QString sKind = QString::fromLatin1(c.pKind);
        if (sKind == QLatin1String("link")) {
            ASSERT_TRUE(FileWrit(sAway, "export PS1=mine\n"));
        }
        if (sKind == QLatin1String("link") || sKind == QLatin1String("dangling")) {
            ASSERT_TRUE(QFile::link(sAway, sLog));
        } else if (sKind == QLatin1String("fifo")) {
            ASSERT_EQ(::mkfifo(QFile::encodeName(sLog).constData(), 0600), 0);
        } else {
            ASSERT_TRUE(FileWrit(sLog, "old log") && QFile::setPermissions(sLog, QFile::ReadOwner));
        }
        const QFileInfo before(sLog);
        const QByteArray bAway = FileBytes(sAway);
        boxes.clear();
        dlg.Answer(sPath + QStringLiteral(".qmx"));
        Click("mnuFileLoad");
        ASSERT_EQ(boxes.size(), 1);
        EXPECT_EQ(boxes[0].first, QStringLiteral("Data errors in loaded file!\n\nCHECK PROJECT !\n\nSee error log file:\n") +
                                      sLog + QStringLiteral("\n(not written: ") + c.sWhy + QLatin1Char(')'));
        EXPECT_EQ(MdlTCurr.Code1, 3100); // the project itself is loaded
        const QFileInfo after(sLog);
        EXPECT_EQ(after.isSymLink(), before.isSymLink());
        EXPECT_EQ(after.isFile(), before.isFile());
        EXPECT_EQ(after.permissions(), before.permissions());
        EXPECT_EQ(FileBytes(sAway), bAway);
        EXPECT_EQ(QFile::exists(sAway), sKind == QLatin1String("link"));
        if (sKind == QLatin1String("read-only")) {
            EXPECT_EQ(FileBytes(sLog), "old log");
        }
        QFile::remove(sLog);
        QFile::remove(sAway);
    }
}

// Load reads only a plain file of a project's size: a named pipe, a link to an endless device and
// a file far too large are refused at once, and the program starts a new project as after any
// file that cannot be read.
TEST_F(CnfgMenu, LoadRefusesWhatIsNoProjectFile)
{
    ASSERT_EQ(::mkfifo(QFile::encodeName(Scratch(QStringLiteral("fifo.qmx"))).constData(), 0600), 0);
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), Scratch(QStringLiteral("zero.qmx"))));
    QFile big(Scratch(QStringLiteral("big.qmx")));
    ASSERT_TRUE(big.open(QIODevice::WriteOnly) && big.resize(qint64(40) << 20));
    big.close();
    const std::pair<const char *, const char *> cases[] = {
        {"fifo", "Error 75 loading file:\n%1: Not a plain file: it is a named pipe."},
        {"zero", "Error 75 loading file:\n%1: Not a plain file: it is a character device."},
        {"big", "Error 57 loading file:\n%1: File too large (more than 16 MB)."},
    };
    FileDlgRec dlg;
    for (const auto &[pName, pWant] : cases) {
        SCOPED_TRACE(pName);
        PjctNew(TypeOf(3100, 164, 0x207));
        boxes.clear();
        const QString sFile = Scratch(QString::fromLatin1(pName) + QStringLiteral(".qmx"));
        dlg.Answer(sFile);
        Click("mnuFileLoad");
        ASSERT_EQ(boxes.size(), 1);
        EXPECT_EQ(boxes[0].first, QString::fromLatin1(pWant).arg(sFile));
        EXPECT_EQ(MdlTCurr.MdlTIndx, 0);
        EXPECT_TRUE(PjctPath.isEmpty());
        EXPECT_FALSE(QFile::exists(Scratch(QString::fromLatin1(pName) + QStringLiteral(".log"))));
    }
}

TEST_F(CnfgMenu, LoadOfUnknownTypeOrMissingFile)
{
    PjctNew(TypeOf(1756, 84, 0x205));
    PjctPath = Scratch(QStringLiteral("before"));
    PjctDspl = PjctPath;
    MainCptn(QString());
    const QString sCptn = w->windowTitle();
    ASSERT_TRUE(FileWrit(Scratch(QStringLiteral("odd.qmx")), Crlf("[SITE]\n FIRMWARE=3100 11 517\n")));
    FileDlgRec dlg;
    dlg.Answer(Scratch(QStringLiteral("odd.qmx")));
    Click("mnuFileLoad");
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_EQ(boxes[0].first, QStringLiteral("Cannot determine project file module type.\n\nProject not loaded."));
    EXPECT_TRUE(boxes[0].second.endsWith(Scratch(QStringLiteral("odd")) + QStringLiteral(" (unknown module type)")));
    EXPECT_EQ(w->windowTitle(), sCptn);
    EXPECT_EQ(MdlTCurr.Code2, 84);
    EXPECT_EQ(PjctPath, Scratch(QStringLiteral("before")));

    // plant.txt reads plant.qmx, which is not there: an error and a new project of type 0.
    dlg.Answer(Scratch(QStringLiteral("plant.txt")));
    Click("mnuFileLoad");
    ASSERT_EQ(boxes.size(), 2);
    EXPECT_TRUE(boxes[1].first.startsWith(QStringLiteral("Error 53 loading file:\n") + Scratch(QStringLiteral("plant.qmx"))))
        << boxes[1].first.toStdString();
    EXPECT_EQ(MdlTCurr.MdlTIndx, 0);
    EXPECT_TRUE(PjctPath.isEmpty());
    EXPECT_FALSE(QFile::exists(Scratch(QStringLiteral("plant.log"))));
}

TEST_F(CnfgMenu, LoadCancelledAfterTheThirdMeter)
{
    PjctNew(TypeOf(3100, 161, 0x207));
    for (int m = 1; m <= 16; ++m)
        MetrCnfg[m - 1].Tag = QStringLiteral("T%1").arg(m);
    MetrCnfg[2].Strm[0].DfltKfac = 2.0f;
    PrvrCnfg.Type = 1;
    PrvrDflt();
    RmapSet(200, {1, false, false, QStringLiteral("x")});
    ASSERT_TRUE(CnfgSave(Scratch(QStringLiteral("big"))));
    PjctNew(0);

    QTimer t;
    QObject::connect(&t, &QTimer::timeout, [&] {
        frmTrak *f = TrakForm();
        if (f && TrakStep() == QStringLiteral("Loading meter 3 configuration ..."))
            f->cmdCncl->click();
    });
    t.start(0);
    FileDlgRec dlg;
    dlg.Answer(Scratch(QStringLiteral("big.qmx")));
    Click("mnuFileLoad");
    t.stop();
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_EQ(boxes[0].first, QStringLiteral("Project load was canceled."));
    EXPECT_TRUE(boxes[0].second.endsWith(QStringLiteral(" (project load canceled)")));
    EXPECT_TRUE(w->windowTitle().endsWith(QStringLiteral(" (file load was incomplete)")));
    EXPECT_TRUE(LoadIncm);
    EXPECT_EQ(MetrCnfg[1].Tag, QStringLiteral("T2"));
    EXPECT_EQ(MetrCnfg[2].Tag, QStringLiteral("T3"));
    EXPECT_EQ(MetrCnfg[2].Strm[0].DfltKfac, 1.0f); // its streams were not read
    EXPECT_EQ(MetrCnfg[3].Tag, QStringLiteral("M04"));
    EXPECT_EQ(PrvrCnfg.Type, 0);
    EXPECT_EQ(RmapGet(200), RmapEntr());
    EXPECT_TRUE(w->isEnabled());
    // Saving keeps the note on the caption until the project is next edited.
    dlg.Answer(Scratch(QStringLiteral("big.qmx")));
    Click("mnuFileSave");
    EXPECT_TRUE(w->windowTitle().endsWith(QStringLiteral(" (file load was incomplete)")));
    PjctChng();
    EXPECT_TRUE(w->windowTitle().endsWith(QStringLiteral(" (changed)")));
}
