// The PLC Tag Generation window, opened from the main window over a saved project and driven
// through its controls, writing into a temporary folder.
#include "plctags/frmPlcTagGn.h"
#include "project/PjctOper.h"

#include "forms/FormName.h"
#include "forms/FormUtil.h"
#include "forms/frmMain_MDI.h"
#include "model/MdlType.h"
#include "model/PjctData.h"
#include "platform/FileSave.h"
#include "plctags/frmDictDspl.h"
#include "projfile/CnfgScript.h"
#include "tests/support/ApplTest.h"
#include "tests/support/FormCheck.h"
#include "tests/support/ProgLoad.h"
#include "tests/support/SeamRec.h"
#include "tests/support/WdgtUtil.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

const QString Done = QStringLiteral("Tag generation complete.");

// Drives the window as a user would, over a project that exists on disk. The order matters: a test
// changes the configuration, then calls Save, Open and Gnrt, because the menu item refuses a
// project never saved and Generate does nothing while PjctChngFlag is set. The results are read
// back from the labels through Text and from the tag folder through Files and Read.
class PlcTagGn : public ApplTest {
protected:
    // A failed assertion here stops the set-up, and the test body is then not run, so the tests
    // may rely on a current project and a valid temporary folder.
    void SetUp() override
    {
        ApplTest::SetUp();
        ASSERT_TRUE(ProgLoad());
        CnfgBind();
        DictFormReg();
        const int16_t t = MdlTFind(3100, 164, 0x207);
        ASSERT_GT(t, 0);
        PjctNew(t);
        MainWndw()->show();
        ASSERT_TRUE(m_tmp.isValid());
        // Deep enough that the folder shown must wrap to fit the window.
        const QString sDir = m_tmp.filePath(QStringLiteral("projects_of_the_north_field/station_twelve_meter_run"));
        ASSERT_TRUE(QDir().mkpath(sDir));
        // m_sPath carries no extension: Save adds .qmx to it and the tag folder adds .PLC, so
        // site.qmx and site.PLC lie side by side in one folder.
        m_sPath = sDir + QStringLiteral("/site");
        m_sFldr = m_sPath + QStringLiteral(".PLC");
    }

    // The project of the golden files: prefix Q7, every site and prover block, meters 1 and 3.
    void GoldPjct()
    {
        SiteCnfg.TagPfix = QStringLiteral("Q7");
        SiteCnfg.PlcAddr = {400001, 400101, 400201, 400301, 400501, 400701, 400901};
        PrvrCnfg.PlcAddr = {401101, 401201};
        // MetrCnfg counts from zero, so index 0 is meter 1 and index 2 is meter 3; the other
        // meters stay as PjctNew left them.
        MetrCnfg[0].Clss.ClssWord = 0;
        MetrCnfg[0].Clss.PrdGrup = 0;
        MetrCnfg[0].PlcAddr = {402001, 402101, 402201, 402301, 402401};
        MetrCnfg[2].Clss.ClssWord = 1;
        MetrCnfg[2].Clss.PrdGrup = 3;
        MetrCnfg[2].PlcAddr = {401001, 403101, 403201, 403301, 403401};
    }

    // File > Save As into the temporary folder.
    void Save()
    {
        FileDlgRec dlg;
        // The answer has to be in place before CnfgSvas asks for a file name. A failed assertion
        // here leaves only this helper, and the calling test goes on.
        dlg.Answer(m_sPath + QStringLiteral(".qmx"));
        ASSERT_TRUE(CnfgSvas());
        ASSERT_EQ(PjctPath, m_sPath);
        ASSERT_FALSE(PjctChngFlag);
    }

    // Project > Make PLC Tags.
    frmPlcTagGn *Open()
    {
        auto *pItem = MainWndw()->findChild<QAction *>(QStringLiteral("mnuPjctTags"));
        EXPECT_NE(pItem, nullptr);
        if (!pItem)
            return nullptr;
        EXPECT_TRUE(pItem->isEnabled());
        pItem->trigger();
        QCoreApplication::processEvents();
        return qobject_cast<frmPlcTagGn *>(FormFind(FormName::frmPlcTagGn));
    }

    // Searches the labels first, then the line edits. A missing window or a misspelt name records
    // a failure as well as returning an empty string, so a comparison with QString() cannot pass
    // unnoticed.
    QString Text(const char *pName) const
    {
        QWidget *w = FormFind(FormName::frmPlcTagGn);
        if (auto *l = w ? w->findChild<QLabel *>(QLatin1String(pName)) : nullptr)
            return l->text();
        if (auto *e = w ? w->findChild<QLineEdit *>(QLatin1String(pName)) : nullptr)
            return e->text();
        ADD_FAILURE() << "no control " << pName;
        return QString();
    }

    void Gnrt(QWidget *w) { Click(w, QStringLiteral("cmdGnrt")); }

    // A missing folder gives an empty list. The default filter passes over subfolders, dot-files
    // and pipes; a test that cares about the first two adds the flags itself. Sorting by name
    // matches the way the golden lists are read.
    QStringList Files(QDir::Filters f = QDir::Files) const
    {
        return QDir(m_sFldr).entryList(f | QDir::NoDotAndDotDot, QDir::Name);
    }

    QTemporaryDir m_tmp;
    QString m_sPath, m_sFldr;
};

// A file that cannot be opened reads as "<missing>" and not as nothing, so a test for an empty
// file also proves that the file is there.
QByteArray Read(const QString &sPath)
{
    QFile f(sPath);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// The prefix becomes part of file names, which is why separators and dots matter. "../" and "A B"
// are within the three-character limit and fail on their characters alone, while "ABCD" fails on
// length alone. An empty prefix is valid and means plain names.
TEST(PlcTagPfix, LettersAndDigitsUpToThree)
{
    for (const char *s : {"", "Q", "Q7", "7AB", "abc"})
        EXPECT_TRUE(TagPfixVald(QLatin1String(s))) << s;
    for (const char *s : {"../", "ABCD", "A B", "A_", "A.", "/", "A\\"})
        EXPECT_FALSE(TagPfixVald(QLatin1String(s))) << s;
    EXPECT_FALSE(TagPfixVald(QStringLiteral("\u00c4")));
}

TEST_F(PlcTagGn, GenerateWritesTheGoldenFilesAndAsksBeforeDeleting)
{
    GoldPjct();
    Save();
    frmPlcTagGn *w = Open();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(Text("txtAddr"), QStringLiteral("400901"));
    EXPECT_EQ(Text("txtSize"), QStringLiteral("8"));
    EXPECT_EQ(Text("txtPfix"), QStringLiteral("Q7"));
    for (const char *p : {"lblDrc0", "lblDrc1", "lblFile"})
        EXPECT_EQ(Text(p), QString()) << p;

    MsgBoxRec box;
    Gnrt(w);
    EXPECT_TRUE(box.calls.isEmpty());
    EXPECT_EQ(Text("lblNote"), QStringLiteral("Generate tag files to folder \"") + m_sFldr + QStringLiteral("\"."));
    EXPECT_EQ(Text("lblDrc0"), QStringLiteral("Tags generated in:"));
    EXPECT_EQ(Text("lblDrc1"), m_sFldr);
    EXPECT_EQ(Text("lblFile"), Done);
    EXPECT_TRUE(FormTextFaults(w).isEmpty()) << FormTextFaults(w).join(QLatin1Char('\n')).toStdString();
    // The child window's frame grew with it.
    ASSERT_NE(w->parentWidget(), nullptr);
    EXPECT_TRUE(w->parentWidget()->rect().contains(w->geometry()));
    const QDir gold(QStringLiteral(QMX_FIXTURES "/plctags/Q7"));
    const QStringList aGold = gold.entryList(QDir::Files, QDir::Name);
    // The names are compared first and must agree, so the loop reads pairs that exist on both
    // sides. Comparing inside EXPECT_TRUE keeps the file contents out of the log.
    ASSERT_EQ(Files(), aGold);
    for (const QString &s : aGold)
        EXPECT_TRUE(Read(m_sFldr + QLatin1Char('/') + s) == Read(gold.filePath(s))) << s.toStdString();

    // A second Generate finds the files and asks; No leaves the folder as it is.
    QFile::remove(m_sFldr + QStringLiteral("/Q7_StCk.ST"));
    // With Q7_StCk.ST gone and notes.txt added, the folder differs from the golden list both ways:
    // after No neither difference may change, after Yes both must be undone.
    QFile old(m_sFldr + QStringLiteral("/notes.txt"));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.close();
    QDir(m_sFldr).mkdir(QStringLiteral("keep"));
    QFile sub(m_sFldr + QStringLiteral("/keep/inner.txt")), dot(m_sFldr + QStringLiteral("/.hidden"));
    ASSERT_TRUE(sub.open(QIODevice::WriteOnly) && dot.open(QIODevice::WriteOnly));
    sub.close();
    dot.close();
    const QStringList aBfor = Files(QDir::Files | QDir::Dirs | QDir::Hidden);
    box.Answer(vbNo);
    Gnrt(w);
    ASSERT_EQ(box.calls.size(), 1);
    EXPECT_EQ(box.calls[0].sPrompt, QStringLiteral("All files now in folder ") + m_sFldr +
                                        QStringLiteral(" will be deleted!\r\n\r\nContinue?"));
    // vbDefaultButton2 makes No the default, so a hasty Enter deletes nothing.
    EXPECT_EQ(box.calls[0].nStyle, vbYesNo + vbQuestion + vbDefaultButton2);
    EXPECT_EQ(box.calls[0].sTitle, QStringLiteral("Delete Old Files"));
    EXPECT_EQ(Files(QDir::Files | QDir::Dirs | QDir::Hidden), aBfor);

    // Yes deletes the files, not the subfolder nor the dot-file, then writes them all again.
    box.Answer(vbYes);
    Gnrt(w);
    EXPECT_EQ(box.calls.size(), 2);
    EXPECT_EQ(Files(), aGold);
    EXPECT_TRUE(QFile::exists(m_sFldr + QStringLiteral("/keep/inner.txt")));
    EXPECT_TRUE(QFile::exists(m_sFldr + QStringLiteral("/.hidden")));
    EXPECT_TRUE(Read(m_sFldr + QStringLiteral("/Q7_StCk.ST")) == Read(gold.filePath(QStringLiteral("Q7_StCk.ST"))));
    EXPECT_EQ(Text("lblFile"), Done);

    // Done closes it and lets the menus go.
    QPointer<QWidget> p(w);
    // The QPointer turns null once the form is destroyed. Closing leaves a deferred deletion that
    // needs an event loop, so the test sends those events itself.
    Click(w, QStringLiteral("cmdDone"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(p.isNull());
}

// Calls the window's open and close steps directly, without Generate, so the test has to make the
// tag folder itself. The prefix is on the file's name on disk but not in the status text.
TEST_F(PlcTagGn, StatusNamesTheFileWithoutThePrefix)
{
    GoldPjct();
    Save();
    frmPlcTagGn *w = Open();
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(QDir().mkdir(m_sFldr));
    std::unique_ptr<TagFileBuf> f = w->TagFileOpen(m_sFldr, QStringLiteral("Dtyp.DTY"));
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(Text("lblFile"), QStringLiteral("Generating Dtyp.DTY ..."));
    f->write("x");
    EXPECT_TRUE(w->TagFileClos(*f, QStringLiteral("Dtyp.DTY")));
    EXPECT_EQ(Files(), QStringList{QStringLiteral("Q7_Dtyp.DTY")});
    EXPECT_EQ(w->TagFileOpen(m_tmp.filePath(QStringLiteral("none")), QStringLiteral("Tags.TXT")), nullptr);
    EXPECT_EQ(Text("lblFile"), QStringLiteral("Cannot create Tags.TXT !"));
}

TEST_F(PlcTagGn, NoPlcAddressWritesTheTypesAndAnEmptyTagList)
{
    Save();
    frmPlcTagGn *w = Open();
    ASSERT_NE(w, nullptr);
    Gnrt(w);
    EXPECT_EQ(Files(), (QStringList{QStringLiteral("Dtyp.DTY"), QStringLiteral("Tags.TXT")}));
    EXPECT_TRUE(Read(m_sFldr + QStringLiteral("/Tags.TXT")).isEmpty());
    EXPECT_TRUE(Read(m_sFldr + QStringLiteral("/Dtyp.DTY")).startsWith("\r\nTYPE\r\n"));
    EXPECT_EQ(Text("lblFile"), Done);
}

// A folder or a named pipe where a tag file goes is left as it is; the status names the file.
TEST_F(PlcTagGn, AFileThatCannotBeCreatedStaysShown)
{
    for (const bool bFifo : {false, true}) {
        SCOPED_TRACE(bFifo ? "named pipe" : "folder");
        GoldPjct();
        Save();
        const QString sTags = m_sFldr + QStringLiteral("/Q7_Tags.TXT");
        ASSERT_TRUE(QDir().mkpath(bFifo ? m_sFldr : sTags));
        if (bFifo) {
            ASSERT_EQ(::mkfifo(QFile::encodeName(sTags).constData(), 0644), 0);
        }
        frmPlcTagGn *w = Open();
        ASSERT_NE(w, nullptr);
        MsgBoxRec box;
        Gnrt(w);
        EXPECT_TRUE(box.calls.isEmpty()); // a folder holding only a subfolder or a pipe is not questioned
        EXPECT_EQ(Text("lblFile"), bFifo ? QStringLiteral("Cannot create Tags.TXT ! A named pipe is in its place and was left alone")
                                         : QStringLiteral("Cannot create Tags.TXT !"));
        // One file that fails does not stop the others: the rest of the golden list is still
        // written. The pipe and the subfolder do not show in Files(), whose default filter takes
        // regular files only.
        QStringList aWant = QDir(QStringLiteral(QMX_FIXTURES "/plctags/Q7")).entryList(QDir::Files, QDir::Name);
        aWant.removeAll(QStringLiteral("Q7_Tags.TXT"));
        EXPECT_EQ(Files(), aWant);
        // stat reads the type without opening the path; opening a pipe to read could block the
        // test.
        struct stat st{};
        ASSERT_EQ(::stat(QFile::encodeName(sTags).constData(), &st), 0);
        EXPECT_EQ(S_ISFIFO(st.st_mode), bFifo);
        // The window must be gone and the folder removed before the next pass, or mkfifo would
        // meet the subfolder Q7_Tags.TXT left by the first one and fail.
        w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QDir(m_sFldr).removeRecursively();
    }
}

// Old files are deleted only from the project's own folder: a tag folder that is a link, or holds
// one, is refused before anything is asked, deleted or written; the folder reached through a
// linked project folder is named as it really is.
TEST_F(PlcTagGn, LinksNeverLeadTheDeletionElsewhere)
{
    const QString sOthr = m_tmp.filePath(QStringLiteral("other"));
    ASSERT_TRUE(QDir().mkpath(sOthr));
    const QString sPrcs = sOthr + QStringLiteral("/precious.txt");
    QFile p(sPrcs);
    ASSERT_TRUE(p.open(QIODevice::WriteOnly) && p.write("keep") == 4);
    p.close();
    enum Kind { FldrLink, LinkInside };
    for (const Kind k : {FldrLink, LinkInside}) {
        SCOPED_TRACE(int(k));
        GoldPjct();
        Save();
        if (k == FldrLink) {
            ASSERT_TRUE(QFile::link(sOthr, m_sFldr));
        } else {
            ASSERT_TRUE(QDir().mkdir(m_sFldr));
            ASSERT_TRUE(QFile::link(sPrcs, m_sFldr + QStringLiteral("/Q7_Tags.TXT")));
        }
        frmPlcTagGn *w = Open();
        ASSERT_NE(w, nullptr);
        MsgBoxRec box;
        Gnrt(w);
        EXPECT_TRUE(box.calls.isEmpty());
        EXPECT_EQ(Text("lblFile"), k == FldrLink
                                       ? m_sFldr + QStringLiteral(" is a link to ") + sOthr +
                                             QStringLiteral(": tags are only generated into a folder of the project's own.")
                                       : QStringLiteral("Folder ") + m_sFldr +
                                             QStringLiteral(" holds the link Q7_Tags.TXT: tags are only generated into a folder without links."));
        EXPECT_EQ(QDir(sOthr).entryList(QDir::Files), QStringList{QStringLiteral("precious.txt")});
        // The file behind the link must survive by content as well as by name: writing tags
        // through Q7_Tags.TXT would keep the name and replace the text.
        EXPECT_TRUE(Read(sPrcs) == "keep");
        w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // QFile::remove takes away the link itself. removeRecursively on the linked path would
        // empty the target folder, and the next pass still needs precious.txt.
        if (k == FldrLink)
            QFile::remove(m_sFldr);
        else
            QDir(m_sFldr).removeRecursively();
    }

    // The project saved through a linked folder: the question names the real tag folder.
    const QString sReal = QFileInfo(m_sPath).path();
    const QString sLink = m_tmp.filePath(QStringLiteral("via"));
    ASSERT_TRUE(QFile::link(sReal, sLink));
    // m_sFldr keeps its old value from here on, so the tag folder is spelled out from sReal.
    m_sPath = sLink + QStringLiteral("/site");
    GoldPjct();
    Save();
    ASSERT_TRUE(QDir().mkdir(sReal + QStringLiteral("/site.PLC")));
    QFile old(sReal + QStringLiteral("/site.PLC/old.txt"));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.close();
    frmPlcTagGn *w = Open();
    ASSERT_NE(w, nullptr);
    MsgBoxRec box;
    box.Answer(vbNo);
    Gnrt(w);
    ASSERT_EQ(box.calls.size(), 1);
    EXPECT_EQ(box.calls[0].sPrompt, QStringLiteral("All files now in folder ") + sReal +
                                        QStringLiteral("/site.PLC will be deleted!\r\n\r\nContinue?"));
}

// A disk that fills while the tags are written: each file is written whole or not at all, and the
// status gives the first file lost with the system's reason.
TEST_F(PlcTagGn, AFullDiskLeavesNoPartFile)
{
    GoldPjct();
    Save();
    frmPlcTagGn *w = Open();
    ASSERT_NE(w, nullptr);
    const QString sGold = QStringLiteral(QMX_FIXTURES "/plctags/Q7/");
    // The room is enough for Q7_Dtyp.DTY with 10 bytes to spare. That file is written first and
    // fits; Tags.TXT, the next one, does not.
    FileRoomSet(QFileInfo(sGold + QStringLiteral("Q7_Dtyp.DTY")).size() + 10);
    Gnrt(w);
    FileRoomSet(-1);
    // Hidden is included so that a temporary dot-file left behind would show.
    EXPECT_EQ(Files(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("Q7_Dtyp.DTY")});
    EXPECT_TRUE(Read(m_sFldr + QStringLiteral("/Q7_Dtyp.DTY")) == Read(sGold + QStringLiteral("Q7_Dtyp.DTY")));
    EXPECT_EQ(Text("lblFile"), QStringLiteral("Cannot create Tags.TXT ! No space left on device"));
}

TEST_F(PlcTagGn, RefusedPrefixOrFolderWritesNothing)
{
    struct Case { const char *pfix; bool fldrFile; const char *shown; } cases[] = {
        {"../", false, "Tag prefix must be up to 3 letters or digits."},
        {"ABCD", false, "Tag prefix must be up to 3 letters or digits."},
        {"AB", true, nullptr}, // a plain file holds the folder's name
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.pfix);
        GoldPjct();
        SiteCnfg.TagPfix = QLatin1String(c.pfix);
        Save();
        // The file is closed at the end of this block, leaving an empty plain file named site.PLC
        // where a folder of that name cannot be made.
        if (c.fldrFile) {
            QFile f(m_sFldr);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        }
        frmPlcTagGn *w = Open();
        ASSERT_NE(w, nullptr);
        MsgBoxRec box;
        Gnrt(w);
        EXPECT_EQ(Text("lblFile"), c.shown ? QLatin1String(c.shown) : QStringLiteral("Cannot create ") + m_sFldr + QStringLiteral(" !"));
        EXPECT_EQ(Text("lblDrc1"), QString());
        EXPECT_TRUE(box.calls.isEmpty());
        EXPECT_EQ(QFileInfo(m_sFldr).isDir(), false);
        // Counts the project folder's entries: site.qmx alone, or with the plain file beside it. A
        // prefix of "../" put in front of a file name would lead out of site.PLC into this folder
        // and raise the count.
        EXPECT_EQ(QDir(QFileInfo(m_sPath).path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).size(), c.fldrFile ? 2 : 1);
        w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QFile::remove(m_sFldr);
    }
}

TEST_F(PlcTagGn, AnUnsavedProjectIsRefused)
{
    GoldPjct();
    // Never saved: the menu item refuses and opens nothing.
    {
        MsgBoxRec box;
        EXPECT_EQ(Open(), nullptr);
        EXPECT_EQ(box.Prompts(), QStringList{QStringLiteral("Please save your project before making PLC tags.")});
    }
    // Changed after the window opened: Generate does nothing at all.
    Save();
    frmPlcTagGn *w = Open();
    ASSERT_NE(w, nullptr);
    // Set by hand to stand for an edit made while the window is open. The outcome is silent: no
    // question, no folder, no message.
    PjctChngFlag = true;
    MsgBoxRec box;
    Gnrt(w);
    EXPECT_TRUE(box.calls.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(m_sFldr));
    EXPECT_EQ(Text("lblDrc0"), QString());
    EXPECT_EQ(Text("lblFile"), QString());
    PjctChngFlag = false;
    // Esc is Done.
    QPointer<QWidget> p(w);
    // The key goes to the Generate button, not to cmdDone, so Esc has to close the form from
    // another control.
    QTest::keyClick(w->findChild<QPushButton *>(QStringLiteral("cmdGnrt")), Qt::Key_Escape);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(p.isNull());
}

} // namespace
