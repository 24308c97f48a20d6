#include "FileSave.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::atomic<int64_t> Room{-1};

QString ErrnText(int nErrn)
{
    return QString::fromLocal8Bit(std::strerror(nErrn));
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

void Fail(QString *pErr, int nErrn)
{
    if (pErr)
        *pErr = ErrnText(nErrn ? nErrn : EIO);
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
    const QFileInfo di(sDest);
    QByteArray sTemp = QFile::encodeName(di.absolutePath() + QStringLiteral("/.") + di.fileName() +
                                         QStringLiteral(".XXXXXX"));
    const int fd = ::mkstemp(sTemp.data());
    if (fd < 0) {
        Fail(pErr, errno);
        return false;
    }
    // The new file takes the old one's permissions, or those a new file would get.
    struct stat st{};
    const QByteArray sDestEnc = QFile::encodeName(sDest);
    mode_t nMode;
    if (::stat(sDestEnc.constData(), &st) == 0) {
        nMode = st.st_mode & 07777;
    } else {
        const mode_t nMask = ::umask(0);
        ::umask(nMask);
        nMode = 0666 & ~nMask;
    }
    const bool bOk = ::fchmod(fd, nMode) == 0 && WritAll(fd, data.constData(), data.size()) && SyncOk(fd);
    const int nErrn = errno;
    const bool bClos = ::close(fd) == 0;
    if (!bOk || !bClos) {
        const int e = bOk ? errno : nErrn;
        ::unlink(sTemp.constData());
        Fail(pErr, e);
        return false;
    }
    if (::rename(sTemp.constData(), sDestEnc.constData()) != 0) {
        const int e = errno;
        ::unlink(sTemp.constData());
        Fail(pErr, e);
        return false;
    }
    // The rename itself reaches the disk with the folder.
    const int dfd = ::open(QFile::encodeName(di.absolutePath()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    return true;
}

bool FileApnd(const QString &sPath, const QByteArray &data, QString *pErr)
{
    const QByteArray sEnc = QFile::encodeName(sPath);
    const bool bNew = !QFileInfo::exists(sPath);
    const int fd = ::open(sEnc.constData(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0) {
        Fail(pErr, errno);
        return false;
    }
    struct stat st{};
    if (::fstat(fd, &st) != 0) {
        Fail(pErr, errno);
        ::close(fd);
        return false;
    }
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

void FileRoomSet(int64_t nRoom)
{
    Room = nRoom < 0 ? -1 : nRoom;
}
