// Files written whole or not at all: a full disk, a device that takes nothing and folders that
// refuse new files leave the old file as it was and give the system's reason.
#include "FileSave.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

QByteArray Bytes(const QString &sPath)
{
    QFile f(sPath);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

void Put(const QString &sPath, const QByteArray &b)
{
    QFile f(sPath);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write(b), b.size());
}

class FileSaveTest : public ::testing::Test {
protected:
    void TearDown() override { FileRoomSet(-1); }
    QString Path(const char *p) const { return dir.filePath(QString::fromLatin1(p)); }
    QStringList Names() const { return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System); }
    QTemporaryDir dir;
};

} // namespace

TEST_F(FileSaveTest, ReplacesAndAppendsWhole)
{
    const QString s = Path("a.csv");
    QString sErr;
    ASSERT_TRUE(FileSave(s, "one\r\n", &sErr)) << sErr.toStdString();
    ASSERT_TRUE(FileApnd(s, "two\r\n", &sErr)) << sErr.toStdString();
    EXPECT_EQ(Bytes(s), "one\r\ntwo\r\n");
    ASSERT_TRUE(FileSave(s, "three", &sErr));
    EXPECT_EQ(Bytes(s), "three");
    // An append creates a missing file; nothing but the file stays in the folder.
    ASSERT_TRUE(FileApnd(Path("b.log"), "x", &sErr));
    EXPECT_EQ(Names(), (QStringList{"a.csv", "b.log"}));
    // A replaced file keeps its permissions.
    QFile::setPermissions(s, QFile::ReadOwner | QFile::WriteOwner);
    ASSERT_TRUE(FileSave(s, "four", &sErr));
    EXPECT_EQ(QFile::permissions(s) & 0x7077, QFile::ReadOwner | QFile::WriteOwner);
}

// The disk fills part-way through: the old file stays as it was, the reason is the system's, no
// temporary file is left behind, and an append is taken back whole.
TEST_F(FileSaveTest, AFullDiskLeavesTheOldFileWhole)
{
    const QByteArray bOld = "OLD LOG\r\n";
    const QByteArray bNew(2187, 'n');
    struct Case { bool bApnd; int64_t nRoom; } cases[] = {{false, 0}, {false, 1909}, {true, 0}, {true, 1909}};
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << (c.bApnd ? "append" : "replace") << " with room " << c.nRoom);
        const QString s = Path("mtr.csv");
        Put(s, bOld);
        FileRoomSet(c.nRoom);
        QString sErr;
        EXPECT_FALSE(c.bApnd ? FileApnd(s, bNew, &sErr) : FileSave(s, bNew, &sErr));
        FileRoomSet(-1);
        EXPECT_EQ(sErr, QStringLiteral("No space left on device"));
        EXPECT_EQ(Bytes(s), bOld);
        EXPECT_EQ(Names(), QStringList{"mtr.csv"});
    }
    // An append to a new file that cannot be written leaves no empty file.
    FileRoomSet(0);
    EXPECT_FALSE(FileApnd(Path("new.csv"), bNew));
    EXPECT_FALSE(QFileInfo::exists(Path("new.csv")));
}

// Real refusals from the system: a device that is always full, a folder that is a file, a folder
// that takes no new files (/proc refuses them to root too).
TEST_F(FileSaveTest, SystemRefusalsAreReportedWithTheirReason)
{
    QString sErr;
    EXPECT_FALSE(FileApnd(QStringLiteral("/dev/full"), "data", &sErr));
    EXPECT_EQ(sErr, QStringLiteral("No space left on device"));

    Put(Path("file"), "keep");
    const QString sRdon = geteuid() == 0 ? QStringLiteral("/proc") : Path("ro");
    if (geteuid() != 0) {
        ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("ro")));
        QFile::setPermissions(sRdon, QFile::ReadOwner | QFile::ExeOwner);
    }
    for (const QString &s : {Path("file/x.log"), sRdon + QStringLiteral("/x.log")}) {
        for (const bool bApnd : {false, true}) {
            sErr.clear();
            EXPECT_FALSE(bApnd ? FileApnd(s, "data", &sErr) : FileSave(s, "data", &sErr)) << s.toStdString();
            EXPECT_FALSE(sErr.isEmpty()) << s.toStdString();
            EXPECT_FALSE(QFileInfo::exists(s)) << s.toStdString();
        }
    }
    EXPECT_EQ(Bytes(Path("file")), "keep");
    if (geteuid() != 0)
        QFile::setPermissions(sRdon, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}
