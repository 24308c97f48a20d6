// Files written whole or not at all: a full disk, a device that takes nothing and folders that
// refuse new files leave the old file as it was and give the system's reason.
#include "platform/FileSave.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <csignal>
#include <cstring>
#include <sys/socket.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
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
    void TearDown() override
    {
        FileRoomSet(-1);
        FileTmpfSet(true);
    }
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

// Real refusals: a device (not written at all, even one that is always full), a folder that is a
// file, a folder that takes no new files (/proc refuses them to root too).
TEST_F(FileSaveTest, SystemRefusalsAreReportedWithTheirReason)
{
    QString sErr;
    EXPECT_FALSE(FileApnd(QStringLiteral("/dev/full"), "data", &sErr));
    EXPECT_EQ(sErr, QStringLiteral("Not a plain file: it is a character device."));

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

namespace {
struct Plnt {
    QString sKind; // "link", "dangling", "fifo", "socket", "device", "folder", "read-only", "link to ..."
    QString sTrgt; // the file at the name's place
    QString sAway; // the file a link leads to, outside the folder
};

// Puts one kind of thing at sTrgt; a link leads to sAway.
void Plant(const Plnt &p)
{
    const QByteArray t = QFile::encodeName(p.sTrgt);
    if (p.sKind == QLatin1String("link") || p.sKind == QLatin1String("link to read-only")) {
        Put(p.sAway, "AWAY");
        if (p.sKind != QLatin1String("link"))
            QFile::setPermissions(p.sAway, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
        ASSERT_TRUE(QFile::link(p.sAway, p.sTrgt));
    } else if (p.sKind == QLatin1String("dangling") || p.sKind == QLatin1String("link to device")) {
        ASSERT_TRUE(QFile::link(p.sAway, p.sTrgt));
    } else if (p.sKind.startsWith(QLatin1String("link to "))) {
        Plant({p.sKind.mid(8), p.sAway, QString()});
        ASSERT_TRUE(QFile::link(p.sAway, p.sTrgt));
    } else if (p.sKind == QLatin1String("fifo")) {
        ASSERT_EQ(::mkfifo(t.constData(), 0644), 0);
    } else if (p.sKind == QLatin1String("socket")) {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un a{};
        a.sun_family = AF_UNIX;
        ASSERT_LT(size_t(t.size()), sizeof a.sun_path);
        std::memcpy(a.sun_path, t.constData(), size_t(t.size()));
        ASSERT_EQ(::bind(fd, reinterpret_cast<const sockaddr *>(&a), sizeof a), 0);
        ::close(fd);
    } else if (p.sKind == QLatin1String("device")) {
        // The same device as /dev/null: nothing is lost if a writer does reach it.
        ASSERT_EQ(::mknod(t.constData(), S_IFCHR | 0666, makedev(1, 3)), 0);
    } else if (p.sKind == QLatin1String("folder")) {
        ASSERT_TRUE(QDir().mkdir(p.sTrgt));
    } else {
        Put(p.sTrgt, "KEEP");
        QFile::setPermissions(p.sTrgt, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
    }
}

// What a name's place holds: its kind, permissions and bytes, and those of the file a link leads to.
QString State(const Plnt &p)
{
    struct stat st{};
    QString s = ::lstat(QFile::encodeName(p.sTrgt).constData(), &st) == 0 ? QString::number(st.st_mode, 8) : QString();
    s += QLatin1Char(' ') + QString::fromLatin1(QFileInfo(p.sTrgt).isFile() && !QFileInfo(p.sTrgt).isSymLink()
                                                    ? Bytes(p.sTrgt)
                                                    : QByteArray());
    // Only a plain file's bytes: reading a pipe would wait for a writer.
    if (::stat(QFile::encodeName(p.sAway).constData(), &st) == 0)
        s += QLatin1Char(' ') + QString::number(st.st_mode, 8) + QLatin1Char(' ') +
             QString::fromLatin1(S_ISREG(st.st_mode) ? Bytes(p.sAway) : QByteArray());
    return s;
}
} // namespace

// Whatever stands at a name: a file the user names follows the user's own link, but is never made
// writable; a file the program names is only ever a plain file of its folder. Anything refused is
// left exactly as it was, and no temporary file stays.
TEST_F(FileSaveTest, LinksSpecialFilesAndReadOnlyFilesAreLeftAlone)
{
    enum Wrtr { Save, Apnd, Own };
    const QString sDeny = QStringLiteral("Permission denied");
    const QString sLink = QStringLiteral("A link to %1 is in its place and was left alone");
    const QString sPipe = QStringLiteral("Not a plain file: it is a named pipe.");
    const QString sSock = QStringLiteral("Not a plain file: it is a socket.");
    const QString sChar = QStringLiteral("Not a plain file: it is a character device.");
    struct Case {
        const char *pKind;
        Wrtr w;
        QString sErr; // empty: written
    } cases[] = {
        {"link", Save, {}},
        {"link", Apnd, {}},
        {"link", Own, sLink},
        {"dangling", Own, sLink},
        {"fifo", Own, QStringLiteral("A named pipe is in its place and was left alone")},
        // Opening a pipe to append would wait for a reader, and the window with it.
        {"fifo", Apnd, sPipe},
        {"folder", Own, QStringLiteral("A folder is in its place and was left alone")},
        {"read-only", Save, sDeny},
        {"read-only", Apnd, sDeny},
        {"read-only", Own, sDeny},
        {"link to read-only", Save, sDeny},
        {"link to read-only", Apnd, sDeny},
        {"link to read-only", Own, sLink},
        // A user's file is replaced only where it is a file: what else stands there, or where its
        // link leads, serves something else (run as root, a save through a link to /dev/null
        // would otherwise replace /dev/null).
        {"fifo", Save, sPipe},
        {"link to fifo", Save, sPipe},
        {"link to fifo", Apnd, sPipe},
        {"link to fifo", Own, sLink},
        {"socket", Save, sSock},
        {"socket", Apnd, sSock},
        {"socket", Own, QStringLiteral("A socket is in its place and was left alone")},
        {"link to socket", Save, sSock},
        {"link to device", Save, sChar},
        {"link to device", Apnd, sChar},
        {"folder", Save, QStringLiteral("Not a plain file: it is a folder.")},
        {"folder", Apnd, QStringLiteral("Not a plain file: it is a folder.")},
        {"device", Save, sChar},
        {"device", Apnd, sChar},
        {"device", Own, QStringLiteral("A character device is in its place and was left alone")},
    };
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.pKind << " writer " << int(c.w));
        const QString sKind = QString::fromLatin1(c.pKind);
        // Only root makes a device node; a link leads to one anyone has.
        if (sKind == QLatin1String("device") && ::geteuid() != 0)
            continue;
        const QString sFldr = dir.path() + QStringLiteral("/f%1").arg(++n);
        ASSERT_TRUE(QDir().mkdir(sFldr));
        const Plnt p{sKind, sFldr + QStringLiteral("/t.log"),
                     sKind == QLatin1String("link to device") ? QStringLiteral("/dev/null")
                                                              : dir.path() + QStringLiteral("/away%1").arg(n)};
        Plant(p);
        const QString sBefr = State(p);
        QString sErr;
        const bool bOk = c.w == Save ? FileSave(p.sTrgt, "NEW", &sErr)
                         : c.w == Apnd ? FileApnd(p.sTrgt, "NEW", &sErr)
                                       : FileSaveOwn(p.sTrgt, "NEW", &sErr);
        EXPECT_EQ(bOk, c.sErr.isEmpty());
        EXPECT_EQ(sErr, QString(c.sErr).replace(QStringLiteral("%1"), p.sAway));
        if (bOk) {
            EXPECT_EQ(Bytes(p.sAway), c.w == Apnd ? "AWAYNEW" : "NEW");
        } else {
            EXPECT_EQ(State(p), sBefr);
        }
        EXPECT_EQ(QDir(sFldr).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
                  QStringList{QStringLiteral("t.log")});
    }
}

// Every name the file system takes is written, new or replaced, by each writer; the temporary file
// never makes a name too long.
TEST_F(FileSaveTest, NamesUpToTheFileSystemsLimitAreWritten)
{
    for (const bool bOwn : {false, true})
        for (int n = 248; n <= 256; ++n) {
            SCOPED_TRACE(testing::Message() << n << (bOwn ? " own" : " user's"));
            const QString s = dir.path() + QLatin1Char('/') + QString(n - 4, bOwn ? u'o' : u'u') + QStringLiteral(".qmx");
            for (const QByteArray &b : {QByteArray("one"), QByteArray("two")}) {
                QString sErr;
                EXPECT_EQ(bOwn ? FileSaveOwn(s, b, &sErr) : FileSave(s, b, &sErr), n <= 255);
                EXPECT_EQ(sErr, n <= 255 ? QString() : QStringLiteral("File name too long"));
                EXPECT_EQ(Bytes(s), n <= 255 ? b : QByteArray("<missing>"));
            }
        }
    EXPECT_EQ(Names().size(), 16);
}

// A save killed part-way leaves at most a temporary file that the next save into the folder
// removes; one that a save in progress holds, and the user's own files, stay. The target is
// always whole.
TEST_F(FileSaveTest, KilledSavesLeaveNothingTheNextSaveKeeps)
{
    const QString s = Path("p.qmx");
    const QByteArray bOld(1 << 20, 'o'), bNew(8 << 20, 'n');
    for (const bool bTmpf : {true, false}) {
        SCOPED_TRACE(bTmpf ? "unnamed temporary file" : "named temporary file");
        FileTmpfSet(bTmpf);
        ASSERT_TRUE(FileSave(s, bOld));
        for (int i = 0; i < 8; ++i) {
            const pid_t nPid = ::fork();
            ASSERT_GE(nPid, 0);
            if (nPid == 0) {
                for (;;)
                    FileSave(s, bNew);
            }
            ::usleep(useconds_t(2000 + 3000 * i));
            ::kill(nPid, SIGKILL);
            ::waitpid(nPid, nullptr, 0);
            const QByteArray b = Bytes(s);
            EXPECT_TRUE(b == bOld || b == bNew) << b.size();
        }
        // One left as a killed save leaves it, one held by a save under way, and the user's own.
        const QString sLeft = Path(".qmxsave.Ab12Cd"), sHeld = Path(".qmxsave.Zz99Zz");
        Put(sLeft, "left");
        Put(sHeld, "held");
        Put(Path(".qmxsave.notes"), "mine");
        QFile h(sHeld);
        ASSERT_TRUE(h.open(QIODevice::ReadOnly));
        ASSERT_EQ(::flock(h.handle(), LOCK_EX), 0);
        ASSERT_TRUE(FileSaveOwn(s, bOld));
        EXPECT_EQ(Bytes(s), bOld);
        EXPECT_EQ(Names(), (QStringList{".qmxsave.notes", ".qmxsave.Zz99Zz", "p.qmx"}));
        h.close();
        QFile::remove(sHeld);
        QFile::remove(Path(".qmxsave.notes"));
    }
    FileTmpfSet(true);
}

// Only a plain file within the bound is read; anything else is refused before a byte is read, so
// that a named pipe cannot block and an endless device cannot fill the memory.
TEST_F(FileSaveTest, LoadReadsOnlyPlainFilesWithinTheBound)
{
    Put(Path("ten"), "0123456789");
    Put(Path("eleven"), "0123456789A");
    ASSERT_EQ(::mkfifo(QFile::encodeName(Path("fifo")).constData(), 0644), 0);
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), Path("zero")));
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("fldr")));
    // Far beyond the bound, without taking the room.
    QFile big(Path("big"));
    ASSERT_TRUE(big.open(QIODevice::WriteOnly) && big.resize((16 << 20) + 1));
    big.close();
    struct Case {
        const char *pName;
        int64_t nMax;
        const char *pErr; // null: read
    } cases[] = {
        {"ten", 10, nullptr},
        {"eleven", 10, "File too large (more than 10 bytes)."},
        {"big", 16 << 20, "File too large (more than 16 MB)."},
        {"fifo", 16 << 20, "Not a plain file: it is a named pipe."},
        {"zero", 16 << 20, "Not a plain file: it is a character device."},
        {"fldr", 16 << 20, "Not a plain file: it is a folder."},
        {"none", 16 << 20, "No such file or directory"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.pName);
        QByteArray b("stale");
        QString sErr;
        EXPECT_EQ(FileLoad(Path(c.pName), c.nMax, b, &sErr), !c.pErr);
        EXPECT_EQ(sErr, QString::fromLatin1(c.pErr));
        EXPECT_EQ(b, c.pErr ? QByteArray() : Bytes(Path(c.pName)));
    }
}
