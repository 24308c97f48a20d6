/*
 * Drives the logging dialog through its own widgets and checks what it leaves behind: the file on
 * disk, the note line and the LogfDone flag. The fixture fills the globals LogfForm, LogfText,
 * LogfCsv and LogfDone and makes a temporary folder current before a test builds its dialog. Log()
 * then enters type, name and Append and clicks the button, and FileData() reads the result back.
 * Tests that expect a message set up a MsgBoxRec, with its answers queued, before that click.
 */
#include "editors/frmLogf.h"
#include "model/ApplGlob.h"
#include "platform/FileSave.h"
#include "tests/support/ApplTest.h"
#include "tests/support/SeamRec.h"
#include "tests/support/WdgtUtil.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QApplication>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// A file that cannot be opened gives "<missing>", so it can't be mistaken for an empty one in a
// comparison.
QByteArray FileData(const QString &sPath)
{
    QFile f(sPath);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Opening for write only truncates, so the old content is gone. The data is flushed when f is
// destroyed at the end, so the dialog sees the whole file once this returns.
void FilePut(const QString &sPath, const QByteArray &data)
{
    QFile f(sPath);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(data);
}

// A logging window as the dialog sees it: a note line and nothing else.
class LogfTest : public ApplTest {
protected:
    void SetUp() override
    {
        ApplTest::SetUp();
        ASSERT_TRUE(tmp.isValid());
        lblNote = new QLabel(&form);
        lblNote->setObjectName(QStringLiteral("lblNote"));
        LogfForm = &form;
        // The text ends in its own line break, yet the tests expect "TEXT\r\n\r\n": the dialog
        // adds one more CR LF after each block it logs.
        LogfText = QStringLiteral("TEXT\r\n");
        LogfCsv = QStringLiteral("\"CSV\";1\r\n");
        LogfDone = false;
        // The current folder belongs to the whole process, so it is kept here for TearDown to put
        // back.
        m_cwd = QDir::currentPath();
        QDir::setCurrent(tmp.path());
    }
    void TearDown() override
    {
        // This must come before the fixture is destroyed: tmp then removes its folder, and the
        // process would be left standing in a folder that is gone.
        QDir::setCurrent(m_cwd);
        ApplTest::TearDown();
    }
    // Chooses the list type, types the name, sets Append and clicks OK.
    void Log(frmLogf &dlg, int nType, const QString &sName, bool bApnd)
    {
        QComboBox *cbo = Ctl<QComboBox>(&dlg, "cboFtyp");
        cbo->setCurrentIndex(nType);
        // Qt emits activated only for a choice made by the user, not for setCurrentIndex, so the
        // signal is sent by hand.
        emit cbo->activated(nType);
        // The name comes after the type, because choosing a type writes its pattern, such as
        // "*.*", into this field and would overwrite a name typed earlier.
        Ctl<QLineEdit>(&dlg, "txtFnam")->setText(sName);
        Ctl<QCheckBox>(&dlg, "ckbApnd")->setChecked(bApnd);
        Ctl<QPushButton>(&dlg, "cmdLogf")->click();
    }
    QString Path(const QString &sName) const { return tmp.path() + u'/' + sName; }

    QTemporaryDir tmp;
    QWidget form;
    QLabel *lblNote = nullptr;
    QString m_cwd;
};
} // namespace

TEST_F(LogfTest, StartsInTheCurrentFolderWithTextLogsAndAppend)
{
    // One file with the preselected suffix, one with another and one with none tell the filtered
    // list from the full one. They must exist before the dialog is built, as it fills its lists
    // then.
    FilePut(Path("a.log"), "x");
    FilePut(Path("b.csv"), "x");
    FilePut(Path("plain"), "x");
    QDir(tmp.path()).mkdir(QStringLiteral("sub"));
    frmLogf dlg;
    EXPECT_EQ(dlg.windowTitle(), "Log As");
    EXPECT_EQ(Ctl<QLabel>(&dlg, "lblPath")->text(), QDir(tmp.path()).absolutePath());
    EXPECT_EQ(Ctl<QComboBox>(&dlg, "cboFtyp")->currentText(), "Text files (*.log)");
    EXPECT_EQ(Ctl<QLineEdit>(&dlg, "txtFnam")->text(), "*.log");
    EXPECT_TRUE(Ctl<QCheckBox>(&dlg, "ckbApnd")->isChecked());
    auto Items = [](QListWidget *l) {
        QStringList s;
        for (int i = 0; i < l->count(); ++i)
            s << l->item(i)->text();
        return s;
    };
    EXPECT_EQ(Items(Ctl<QListWidget>(&dlg, "flsFsel")), QStringList{"a.log"});
    EXPECT_EQ(Items(Ctl<QListWidget>(&dlg, "flsFall")), (QStringList{"a.log", "b.csv", "plain"}));
    EXPECT_EQ(Items(Ctl<QListWidget>(&dlg, "dirFdir")), (QStringList{"..", "sub"}));
    QComboBox *cbo = Ctl<QComboBox>(&dlg, "cboFtyp");
    cbo->setCurrentIndex(0);
    emit cbo->activated(0);
    EXPECT_EQ(Ctl<QLineEdit>(&dlg, "txtFnam")->text(), "*.*");
    EXPECT_EQ(Items(Ctl<QListWidget>(&dlg, "flsFsel")).size(), 3);

    // Into the subfolder and back up.
    QListWidget *dir = Ctl<QListWidget>(&dlg, "dirFdir");
    // Row 1 is "sub" and row 0 is "..". The list is filled anew on entering the folder, so item(0)
    // is fetched afresh for the way back.
    emit dir->itemActivated(dir->item(1));
    EXPECT_EQ(dlg.Fldr(), QDir(tmp.path()).absoluteFilePath("sub"));
    EXPECT_TRUE(Items(Ctl<QListWidget>(&dlg, "flsFall")).isEmpty());
    emit dir->itemActivated(dir->item(0));
    EXPECT_EQ(dlg.Fldr(), QDir(tmp.path()).absolutePath());
}

TEST_F(LogfTest, NameAndTypeGiveTheFileAndItsContent)
{
    struct Case { int nType; const char *sName; const char *sFile; const char *sData; };
    // A name without a dot gets the suffix of the type, and a single dot at its end counts as no
    // suffix: "night." becomes "night.log". An earlier dot keeps the name as typed, so "a.b."
    // stays. The content follows the type and not the suffix: "x.txt" with type 1 holds the CSV
    // text. Type 0 logs text under ".log".
    const Case cases[] = {
        {2, "night", "night.log", "TEXT\r\n\r\n"},
        {1, "night", "night.csv", "\"CSV\";1\r\n\r\n"},
        {2, "night.", "night.log", "TEXT\r\n\r\n"},
        {1, "day.", "day.csv", "\"CSV\";1\r\n\r\n"},
        {2, "a.b.", "a.b.", "TEXT\r\n\r\n"},
        {1, "x.txt", "x.txt", "\"CSV\";1\r\n\r\n"},
        {0, "all", "all.log", "TEXT\r\n\r\n"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.sName);
        // The case before has set the flag, so without this the check below would pass even if the
        // dialog never touched it.
        LogfDone = false;
        frmLogf dlg;
        Log(dlg, c.nType, QString::fromLatin1(c.sName), true);
        EXPECT_EQ(dlg.result(), QDialog::Accepted);
        EXPECT_EQ(FileData(Path(c.sFile)), QByteArray(c.sData));
        EXPECT_EQ(lblNote->text(), "Data has been logged to " + Path(c.sFile));
        EXPECT_TRUE(LogfDone);
        // Append is on and two cases write "night.log"; a file left over would give the later one
        // two blocks.
        QFile::remove(Path(c.sFile));
    }
}

TEST_F(LogfTest, AppendAddsAfterTheEndAndReplaceAsksFirst)
{
    FilePut(Path("night.log"), "OLD\r\n");
    {
        frmLogf dlg;
        Log(dlg, 2, QStringLiteral("night"), true);
        EXPECT_EQ(FileData(Path("night.log")), "OLD\r\nTEXT\r\n\r\n");
    }
    MsgBoxRec box;
    // The answers are used in turn: No for the first click, Yes for the second.
    box.Answer(vbNo);
    box.Answer(vbYes);
    LogfDone = false;
    lblNote->clear();
    frmLogf dlg;
    // Letter case does not matter to the question.
    Log(dlg, 2, QStringLiteral("NIGHT.log"), false);
    ASSERT_EQ(box.calls.size(), 1);
    // The question shows the name as typed, not as it stands on disk.
    EXPECT_EQ(box.calls[0].sPrompt, "NIGHT.log already exists.  Do you want to overwrite it?");
    EXPECT_EQ(box.calls[0].nStyle, vbYesNo);
    // Rejected is also the result of a dialog that has not been closed yet, which is why the same
    // dialog can be used again below.
    EXPECT_EQ(dlg.result(), QDialog::Rejected);
    EXPECT_FALSE(LogfDone);
    EXPECT_TRUE(lblNote->text().isEmpty());
    EXPECT_EQ(FileData(Path("night.log")), "OLD\r\nTEXT\r\n\r\n");
    Log(dlg, 2, QStringLiteral("night"), false);
    EXPECT_EQ(box.calls.size(), 2);
    EXPECT_EQ(FileData(Path("night.log")), "TEXT\r\n\r\n");
    EXPECT_TRUE(LogfDone);
}

TEST_F(LogfTest, AFileThatCannotBeWrittenIsReportedAndNothingIsNoted)
{
    // Root writes into a folder without write permission; /proc refuses new files to everyone.
    QString sFldr = Path("ro");
    QDir(tmp.path()).mkdir(QStringLiteral("ro"));
    QFile::setPermissions(sFldr, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    if (geteuid() == 0)
        sFldr = QStringLiteral("/proc");
    struct Case { QString sFldr, sName; bool bApnd; QString sPath; };
    // The first two cases fail because the folder refuses new files. In the last two the folder is
    // writable and the system would allow an asterisk in a name, so the refusal comes from the
    // program itself.
    const Case cases[] = {
        {sFldr, "night", true, sFldr + "/night.log"},
        {sFldr, "night", false, sFldr + "/night.log"},
        {tmp.path(), "*.log", true, Path("*.log")},
        {tmp.path(), "*.log", false, Path("*.log")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.sPath.toStdString());
        MsgBoxRec box;
        frmLogf dlg;
        dlg.FldrSet(c.sFldr);
        Log(dlg, 2, c.sName, c.bApnd);
        ASSERT_EQ(box.calls.size(), 1);
        EXPECT_TRUE(box.calls[0].sPrompt.startsWith("Data has not been logged to " + c.sPath + ".\r\n"))
            << box.calls[0].sPrompt.toStdString();
        // The prompt must be longer than its fixed part: some reason follows, but its wording is
        // left open here.
        EXPECT_GT(box.calls[0].sPrompt.size(), ("Data has not been logged to " + c.sPath + ".\r\n").size());
        EXPECT_EQ(box.calls[0].nStyle, vbExclamation);
        EXPECT_EQ(dlg.result(), QDialog::Rejected);
        EXPECT_FALSE(LogfDone);
        EXPECT_TRUE(lblNote->text().isEmpty());
        EXPECT_FALSE(QFile::exists(c.sPath));
    }
    QFile::setPermissions(Path("ro"), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

// A disk that fills while the log is written, or a log the user made read-only: a replaced log and
// an appended one both stay as they were, and the user is told the system's reason.
TEST_F(LogfTest, AFullDiskOrAReadOnlyLogKeepsTheOldLogAndSaysWhy)
{
    // These 2185 characters exceed the room of 1909 set below, so the log can't be written in
    // full.
    LogfCsv = QString(2185, QLatin1Char('c'));
    for (const bool bRdon : {false, true})
        for (const bool bApnd : {false, true}) {
            SCOPED_TRACE(testing::Message() << (bRdon ? "read-only" : "full disk") << (bApnd ? " append" : " replace"));
            const QString sPath = Path("mtr.csv");
            // After a read-only round the write permission must come back, or FilePut could not
            // renew the file. In the first round there is no file yet, and the failed call does no
            // harm.
            QFile::setPermissions(sPath, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
            FilePut(sPath, "OLD;1\r\n");
            if (bRdon)
                QFile::setPermissions(sPath, QFileDevice::ReadOwner | QFileDevice::ReadGroup);
            // A log replaced by a new file could come back with other permissions, so they are
            // compared as well as the content.
            const auto nPerm = QFile::permissions(sPath);
            MsgBoxRec box;
            box.Answer(vbYes);
            frmLogf dlg;
            // The limit covers the click alone and is lifted right after it, so that it can't
            // disturb the files the test itself writes.
            FileRoomSet(bRdon ? -1 : 1909);
            Log(dlg, 1, QStringLiteral("mtr"), bApnd);
            FileRoomSet(-1);
            // Replacing asks its question first, so the failure is prompt 1; appending asks
            // nothing, and it is prompt 0.
            EXPECT_EQ(box.Prompts().value(bApnd ? 0 : 1), "Data has not been logged to " + sPath + ".\r\n" +
                                                              (bRdon ? "Permission denied" : "No space left on device"));
            EXPECT_EQ(FileData(sPath), "OLD;1\r\n");
            EXPECT_EQ(QFile::permissions(sPath), nPerm);
            // Hidden files are listed too, so a temporary file left behind by the failed write
            // would show up.
            EXPECT_EQ(QDir(tmp.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"mtr.csv"});
            EXPECT_FALSE(LogfDone);
        }
}

// A log the user names that is a named pipe, or a link to one, is not replaced by a file: the pipe
// stays, and the user is told why nothing was logged.
TEST_F(LogfTest, ALogThatIsAPipeStaysAPipe)
{
    const QString sFifo = Path("pipe.log");
    ASSERT_EQ(::mkfifo(QFile::encodeName(sFifo).constData(), 0600), 0);
    ASSERT_TRUE(QFile::link(sFifo, Path("link.log")));
    for (const char *pName : {"pipe", "link"}) {
        SCOPED_TRACE(pName);
        MsgBoxRec box;
        box.Answer(vbYes);
        frmLogf dlg;
        dlg.FldrSet(tmp.path());
        Log(dlg, 2, QString::fromLatin1(pName), false);
        // The file list shows no pipe, so no question comes before the refusal.
        ASSERT_FALSE(box.Prompts().isEmpty());
        // The message names the path the user chose: for "link" that is link.log, not the pipe it
        // leads to.
        EXPECT_EQ(box.Prompts().constLast(), "Data has not been logged to " + Path(QString::fromLatin1(pName) + ".log") +
                                              ".\r\nNot a plain file: it is a named pipe.");
        EXPECT_FALSE(LogfDone);
    }
    // The pipe is looked at by stat and not opened, since opening a pipe with nobody at the other
    // end would block the test.
    struct stat st{};
    ASSERT_EQ(::stat(QFile::encodeName(sFifo).constData(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
}

TEST_F(LogfTest, ShowHandsOverAndCancelKeepsDone)
{
    LogfDone = true;
    // LogfShow returns only after the dialog closes, so the click is queued beforehand and runs
    // inside the dialog's event loop.
    QTimer::singleShot(0, [] {
        auto *dlg = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        ASSERT_NE(dlg, nullptr);
        EXPECT_EQ(dlg->objectName(), "frmLogf");
        Ctl<QPushButton>(dlg, "cmdCncl")->click();
    });
    // The return value tells of this run only: it is false after Cancel, while LogfDone keeps the
    // true set before. The texts are handed over all the same.
    EXPECT_FALSE(LogfShow(&form, QStringLiteral("T"), QStringLiteral("C")));
    EXPECT_TRUE(LogfDone);
    EXPECT_EQ(LogfText, "T");
    EXPECT_EQ(LogfCsv, "C");

    LogfDone = false;
    QTimer::singleShot(0, [] {
        QWidget *dlg = QApplication::activeModalWidget();
        ASSERT_NE(dlg, nullptr);
        // Type and Append stay at their starting values, so "shown" becomes "shown.log" with the
        // text content. "T" has no line break of its own, and the file ends in just the one that
        // the dialog adds.
        Ctl<QLineEdit>(dlg, "txtFnam")->setText(QStringLiteral("shown"));
        Ctl<QPushButton>(dlg, "cmdLogf")->click();
    });
    EXPECT_TRUE(LogfShow(&form, QStringLiteral("T"), QStringLiteral("C")));
    EXPECT_TRUE(LogfDone);
    EXPECT_EQ(FileData(Path("shown.log")), "T\r\n");
    EXPECT_EQ(LogfForm, &form);
}
