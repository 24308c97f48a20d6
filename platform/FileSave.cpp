#include "platform/FileSave.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::atomic<int64_t> Room{-1};
std::atomic<bool> TmpfUse{true};

QString ErrnText(int nErrn)
{
    return QString::fromLocal8Bit(std::strerror(nErrn));
}

void Fail(QString *pErr, int nErrn)
{
    if (pErr)
        *pErr = ErrnText(nErrn ? nErrn : EIO);
}

void Fail(QString *pErr, const QString &sWhy)
{
    if (pErr)
        *pErr = sWhy;
}

// Writes all of data or fails with errno set. A write that takes nothing and says nothing is a
// full disk: the kernel reports that case as a short write.
bool WritAll(int fd, const char *p, int64_t n)
{
    while (n > 0) {
        int64_t nTake = n;
        if (const int64_t r = Room.load(); r >= 0) {
            if (r == 0) {
                errno = ENOSPC;
                return false;
            }
            nTake = std::min(nTake, r);
        }
        const ssize_t w = ::write(fd, p, size_t(nTake));
        if (w < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        if (w == 0) {
            errno = ENOSPC;
            return false;
        }
        if (Room.load() >= 0)
            Room -= w;
        p += w;
        n -= w;
    }
    return true;
}

// fsync on a file system that cannot sync (some special ones) is no failure of the data.
bool SyncOk(int fd)
{
    while (::fsync(fd) != 0) {
        if (errno == EINTR)
            continue;
        return errno == EINVAL || errno == ENOTSUP;
    }
    return true;
}

// The reason an existing file may not be changed, 0 when it may. Root may write any file, but a
// file its owner made read-only stays so for root too.
int RdonErrn(const QByteArray &sPath, const struct stat &st)
{
    if (::faccessat(AT_FDCWD, sPath.constData(), W_OK, AT_EACCESS) != 0)
        return errno;
    return (st.st_mode & 0222) == 0 ? EACCES : 0;
}

QString KindText(mode_t nMode)
{
    if (S_ISDIR(nMode))
        return QStringLiteral("a folder");
    if (S_ISFIFO(nMode))
        return QStringLiteral("a named pipe");
    if (S_ISCHR(nMode))
        return QStringLiteral("a character device");
    if (S_ISBLK(nMode))
        return QStringLiteral("a block device");
    if (S_ISSOCK(nMode))
        return QStringLiteral("a socket");
    return QStringLiteral("a special file");
}

QString NotPlainText(mode_t nMode)
{
    return QStringLiteral("Not a plain file: it is ") + KindText(nMode) + QLatin1Char('.');
}

// ".qmxsave." and six letters or digits.
bool TempName(const char *p)
{
    const size_t n = sizeof FileTempPfix - 1;
    if (std::strncmp(p, FileTempPfix, n) != 0 || std::strlen(p) != n + 6)
        return false;
    return std::all_of(p + n, p + n + 6, [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; });
}

QByteArray TempPath(const QByteArray &sFldr)
{
    static const char aChar[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QByteArray s = sFldr + '/' + FileTempPfix;
    for (int i = 0; i < 6; ++i)
        s += aChar[QRandomGenerator::global()->bounded(int(sizeof aChar - 1))];
    return s;
}

// Removes the temporary files of saves that were killed before they ended. A save in progress
// holds a lock on its file, so only those that nobody holds go.
void TempSwep(const QByteArray &sFldr)
{
    DIR *d = ::opendir(sFldr.constData());
    if (!d)
        return;
    const int dfd = ::dirfd(d);
    while (const dirent *e = ::readdir(d)) {
        struct stat st{};
        // Nothing but a plain file of this user's is opened, let alone removed.
        if (!TempName(e->d_name) || ::fstatat(dfd, e->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 ||
            !S_ISREG(st.st_mode) || st.st_uid != ::geteuid())
            continue;
        const int fd = ::openat(dfd, e->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (fd < 0)
            continue;
        if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid() &&
            ::flock(fd, LOCK_EX | LOCK_NB) == 0)
            ::unlinkat(dfd, e->d_name, 0);
        ::close(fd);
    }
    ::closedir(d);
}

// A new, locked file in sFldr with the mode nMode, not yet holding data. With an unnamed file
// (O_TMPFILE) sTemp stays empty until it is named; otherwise it is the file's name.
int TempOpen(const QByteArray &sFldr, mode_t nMode, QByteArray &sTemp)
{
    sTemp.clear();
    int fd = TmpfUse ? ::open(sFldr.constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, nMode) : -1;
    if (fd >= 0) {
        ::flock(fd, LOCK_EX);
        return fd;
    }
    // File systems without unnamed files (vfat, some network ones) take a named one.
    if (TmpfUse && errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL)
        return -1;
    for (;;) {
        sTemp = TempPath(sFldr);
        fd = ::open(sTemp.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, nMode);
        if (fd < 0 && errno == EEXIST)
            continue;
        if (fd < 0)
            return -1;
        // Another save's sweep may have taken the file between its creation and the lock.
        ::flock(fd, LOCK_EX);
        struct stat st{};
        if (::fstat(fd, &st) == 0 && st.st_nlink > 0)
            return fd;
        ::close(fd);
    }
}

// Gives the unnamed file fd a temporary name in sFldr, which the rename then moves into place.
bool TempLink(int fd, const QByteArray &sFldr, QByteArray &sTemp)
{
    const QByteArray sSelf = "/proc/self/fd/" + QByteArray::number(fd);
    for (;;) {
        sTemp = TempPath(sFldr);
        if (::linkat(AT_FDCWD, sSelf.constData(), AT_FDCWD, sTemp.constData(), AT_SYMLINK_FOLLOW) == 0)
            return true;
        if (errno == EEXIST)
            continue;
        // Without /proc, the privileged way.
        if (errno == ENOENT && ::linkat(fd, "", AT_FDCWD, sTemp.constData(), AT_EMPTY_PATH) == 0)
            return true;
        sTemp.clear();
        return false;
    }
}

// Writes data to a new file in sFldr and renames it to sDest; on any failure nothing new stays.
bool Replace(const QByteArray &sFldr, const QByteArray &sDest, mode_t nMode, const QByteArray &data, QString *pErr)
{
    TempSwep(sFldr);
    QByteArray sTemp;
    const int fd = TempOpen(sFldr, nMode, sTemp);
    if (fd < 0) {
        Fail(pErr, errno);
        return false;
    }
    // The lock stays until the file has its final name: the sweep of another save leaves it be.
    const auto Quit = [&](int nErrn) {
        if (!sTemp.isEmpty())
            ::unlink(sTemp.constData());
        ::close(fd);
        Fail(pErr, nErrn);
        return false;
    };
    if (::fchmod(fd, nMode) != 0 || !WritAll(fd, data.constData(), data.size()) || !SyncOk(fd))
        return Quit(errno);
    if (sTemp.isEmpty() && !TempLink(fd, sFldr, sTemp))
        return Quit(errno);
    // Something other than a file put in the target's place since it was looked at stays.
    struct stat st{};
    if (::lstat(sDest.constData(), &st) == 0 && !S_ISREG(st.st_mode) && !S_ISLNK(st.st_mode)) {
        Quit(0);
        Fail(pErr, NotPlainText(st.st_mode));
        return false;
    }
    if (::rename(sTemp.constData(), sDest.constData()) != 0)
        return Quit(errno);
    // The data reached the disk with the fsync above; the file is in place whatever close says.
    ::close(fd);
    // The rename itself reaches the disk with the folder.
    const int dfd = ::open(sFldr.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    return true;
}

// The mode a new file gets.
mode_t NewMode()
{
    const mode_t nMask = ::umask(0);
    ::umask(nMask);
    return 0666 & ~nMask;
}

QByteArray FldrOf(const QString &sPath)
{
    return QFile::encodeName(QFileInfo(sPath).absolutePath());
}

} // namespace

bool FileSave(const QString &sPath, const QByteArray &data, QString *pErr)
{
    QString sDest = sPath;
    const QFileInfo fi(sPath);
    if (fi.isSymLink()) {
        const QString sTrgt = fi.canonicalFilePath();
        sDest = sTrgt.isEmpty() ? fi.symLinkTarget() : sTrgt;
    }
    const QByteArray sDestEnc = QFile::encodeName(sDest);
    // The new file takes the old one's permissions, or those a new file would get. Only a file
    // is replaced: a pipe, socket or device in its place (or at the end of its link) would be
    // taken from whatever else uses it.
    struct stat st{};
    mode_t nMode = NewMode();
    if (::stat(sDestEnc.constData(), &st) == 0) {
        if (!S_ISREG(st.st_mode)) {
            Fail(pErr, NotPlainText(st.st_mode));
            return false;
        }
        if (const int e = RdonErrn(sDestEnc, st)) {
            Fail(pErr, e);
            return false;
        }
        nMode = st.st_mode & 07777;
    }
    return Replace(FldrOf(sDest), sDestEnc, nMode, data, pErr);
}

bool FileSaveOwn(const QString &sPath, const QByteArray &data, QString *pErr)
{
    static const QString LeftAlone = QStringLiteral(" is in its place and was left alone");
    const QByteArray sEnc = QFile::encodeName(sPath);
    struct stat st{};
    mode_t nMode = NewMode();
    if (::lstat(sEnc.constData(), &st) == 0) {
        if (S_ISLNK(st.st_mode)) {
            Fail(pErr, QStringLiteral("A link to ") + QFileInfo(sPath).symLinkTarget() + LeftAlone);
            return false;
        }
        if (!S_ISREG(st.st_mode)) {
            QString sKind = KindText(st.st_mode);
            sKind[0] = sKind[0].toUpper();
            Fail(pErr, sKind + LeftAlone);
            return false;
        }
        if (const int e = RdonErrn(sEnc, st)) {
            Fail(pErr, e);
            return false;
        }
        nMode = st.st_mode & 07777;
    } else if (errno != ENOENT) {
        Fail(pErr, errno);
        return false;
    }
    return Replace(FldrOf(sPath), sEnc, nMode, data, pErr);
}

bool FileApnd(const QString &sPath, const QByteArray &data, QString *pErr)
{
    const QByteArray sEnc = QFile::encodeName(sPath);
    struct stat st{};
    const bool bNew = ::stat(sEnc.constData(), &st) != 0;
    if (!bNew) {
        if (!S_ISREG(st.st_mode)) {
            Fail(pErr, NotPlainText(st.st_mode));
            return false;
        }
        if (const int e = RdonErrn(sEnc, st)) {
            Fail(pErr, e);
            return false;
        }
    }
    // Opened without waiting, for a pipe put in the file's place since it was looked at: opening
    // one for writing waits for a reader, and the window with it.
    const int fd = ::open(sEnc.constData(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NONBLOCK, 0666);
    if (fd < 0) {
        Fail(pErr, errno);
        return false;
    }
    const bool bStat = ::fstat(fd, &st) == 0;
    if (!bStat || !S_ISREG(st.st_mode)) {
        if (bStat)
            Fail(pErr, NotPlainText(st.st_mode));
        else
            Fail(pErr, errno);
        ::close(fd);
        return false;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    const bool bOk = WritAll(fd, data.constData(), data.size()) && SyncOk(fd);
    const int nErrn = errno;
    if (!bOk) {
        // Nothing of a failed append stays: the file is as it was.
        if (bNew)
            ::unlink(sEnc.constData());
        else
            while (::ftruncate(fd, st.st_size) != 0 && errno == EINTR) {
            }
        ::close(fd);
        Fail(pErr, nErrn);
        return false;
    }
    if (::close(fd) != 0) {
        Fail(pErr, errno);
        return false;
    }
    return true;
}

namespace {
// Why the file st describes is not read, empty when it may be.
QString LoadBar(mode_t nMode, int64_t nSize, int64_t nMax)
{
    if (!S_ISREG(nMode))
        return NotPlainText(nMode);
    if (nSize > nMax)
        return ErrnText(EFBIG) + QStringLiteral(" (more than %1).").arg(nMax % (1 << 20) == 0 && nMax > 0
                                                                             ? QStringLiteral("%1 MB").arg(nMax >> 20)
                                                                             : QStringLiteral("%1 bytes").arg(nMax));
    return QString();
}
} // namespace

bool FileLoad(const QString &sPath, int64_t nMax, QByteArray &data, QString *pErr)
{
    data.clear();
    const QByteArray sEnc = QFile::encodeName(sPath);
    // Looked at before it is opened: opening a named pipe waits for a writer.
    struct stat st{};
    if (::stat(sEnc.constData(), &st) != 0) {
        Fail(pErr, errno);
        return false;
    }
    if (const QString s = LoadBar(st.st_mode, st.st_size, nMax); !s.isEmpty()) {
        Fail(pErr, s);
        return false;
    }
    const int fd = ::open(sEnc.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        Fail(pErr, errno);
        return false;
    }
    // What was opened may have been put in the name's place since.
    QString sBar;
    if (::fstat(fd, &st) != 0)
        sBar = ErrnText(errno);
    else
        sBar = LoadBar(st.st_mode, st.st_size, nMax);
    // A file that grows while it is read is read no further than the bound.
    QByteArray b(sBar.isEmpty() ? qsizetype(st.st_size) : 0, Qt::Uninitialized);
    qsizetype n = 0;
    while (sBar.isEmpty()) {
        if (n == b.size()) {
            if (n > nMax) {
                sBar = LoadBar(S_IFREG, n, nMax);
                break;
            }
            b.resize(std::min<qsizetype>(n + 65536, qsizetype(nMax) + 1));
        }
        const ssize_t r = ::read(fd, b.data() + n, size_t(b.size() - n));
        if (r < 0 && errno == EINTR)
            continue;
        if (r < 0)
            sBar = ErrnText(errno);
        else if (r == 0)
            break;
        else
            n += r;
    }
    ::close(fd);
    if (!sBar.isEmpty()) {
        Fail(pErr, sBar);
        return false;
    }
    b.truncate(n);
    data = b;
    return true;
}

void FileRoomSet(int64_t nRoom)
{
    Room = nRoom < 0 ? -1 : nRoom;
}

void FileTmpfSet(bool bUse)
{
    TmpfUse = bUse;
}
