#include "platform/PortMap.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSerialPortInfo>
#include <QStandardPaths>

#include <algorithm>
#include <mutex>

namespace {
constexpr int AdptLast = 254; // 255 releases the port

// Read on the line's thread as a port is opened, set on the user interface's.
std::mutex Mx;
QString ConfPath;
// The two standard files elsewhere (tests, each in a folder of its own); empty: the real ones.
QString UserPath, ProgPath;
std::function<QList<PortInfo>()> ListHook;

// "COMn=device" lines of a file into the map, keeping mappings made before; blank lines and
// lines starting with '#' are skipped.
void ConfRead(const QString &sPath, QHash<int, QString> &h)
{
    QFile f(sPath);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return;
    while (!f.atEnd()) {
        const QString sLine = QString::fromUtf8(f.readLine()).trimmed();
        const qsizetype nEq = sLine.indexOf(u'=');
        if (nEq <= 0 || sLine.startsWith(u'#'))
            continue;
        const QString sKey = sLine.left(nEq).trimmed();
        bool bOk = false;
        const int nComm = sKey.startsWith(QStringLiteral("COM"), Qt::CaseInsensitive) ? sKey.mid(3).toInt(&bOk) : 0;
        const QString sDvce = sLine.mid(nEq + 1).trimmed();
        if (bOk && nComm >= 1 && nComm <= AdptLast && !sDvce.isEmpty() && !h.contains(nComm))
            h.insert(nComm, sDvce);
    }
}

QHash<int, QString> ConfMap()
{
    QString sPath, sProg;
    {
        std::lock_guard l(Mx);
        sPath = ConfPath;
        sProg = ProgPath;
    }
    QHash<int, QString> h;
    if (!sPath.isEmpty()) {
        ConfRead(sPath, h);
        return h;
    }
    ConfRead(PortMapUserConf(), h);
    ConfRead(!sProg.isEmpty() ? sProg : QCoreApplication::applicationDirPath() + QStringLiteral("/comports.conf"), h);
    return h;
}

QList<PortInfo> RealList()
{
    // The stable names of the adapters plugged in, by the device each links to.
    QHash<QString, QString> hById;
    const QDir dById(QStringLiteral("/dev/serial/by-id"));
    for (const QFileInfo &fi : dById.entryInfoList(QDir::System | QDir::Files | QDir::NoDotAndDotDot))
        hById.insert(QFileInfo(fi.symLinkTarget()).canonicalFilePath(), fi.fileName());
    QList<PortInfo> l;
    for (const QSerialPortInfo &p : QSerialPortInfo::availablePorts()) {
        PortInfo r;
        r.Dvce = p.systemLocation();
        r.Desc = (p.manufacturer() + QLatin1Char(' ') + p.description()).trimmed();
        r.ById = hById.value(QFileInfo(r.Dvce).canonicalFilePath());
        l << r;
    }
    return l;
}

bool IsAdpt(const PortInfo &p)
{
    const QString s = QFileInfo(p.Dvce).fileName();
    return !p.ById.isEmpty() || s.startsWith(QLatin1String("ttyUSB")) || s.startsWith(QLatin1String("ttyACM"));
}
} // namespace

QString PortMapUserConf()
{
    {
        std::lock_guard l(Mx);
        if (!UserPath.isEmpty())
            return UserPath;
    }
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/QmxMgr/comports.conf");
}

void PortMapConfSet(const QString &sPath)
{
    std::lock_guard l(Mx);
    ConfPath = sPath;
}

void PortMapStdFilesSet(const QString &sUser, const QString &sProg)
{
    std::lock_guard l(Mx);
    UserPath = sUser;
    ProgPath = sProg;
}

void PortMapListHookSet(std::function<QList<PortInfo>()> fn)
{
    std::lock_guard l(Mx);
    ListHook = std::move(fn);
}

QList<PortInfo> PortMapAdpt()
{
    std::function<QList<PortInfo>()> fn;
    {
        std::lock_guard l(Mx);
        fn = ListHook;
    }
    QList<PortInfo> l = fn ? fn() : RealList();
    // Adapters first, by their stable name (the kernel's numbering follows the plugging order);
    // then the on-board ports by device name.
    std::stable_sort(l.begin(), l.end(), [](const PortInfo &a, const PortInfo &b) {
        const bool bA = IsAdpt(a), bB = IsAdpt(b);
        if (bA != bB)
            return bA;
        const QString &sA = bA && !a.ById.isEmpty() ? a.ById : a.Dvce;
        const QString &sB = bB && !b.ById.isEmpty() ? b.ById : b.Dvce;
        if (bA && a.ById.isEmpty() != b.ById.isEmpty())
            return !a.ById.isEmpty();
        return sA < sB;
    });
    return l;
}

QString PortMapDvce(int nAdpt)
{
    if (nAdpt < 1 || nAdpt > AdptLast)
        return QString();
    const QHash<int, QString> h = ConfMap();
    if (const auto it = h.constFind(nAdpt); it != h.constEnd())
        return *it;
    // The unmapped numbers take the ports no file names, in order.
    // A mapped device counts by its name and by what it links to (a by-id name, say).
    QStringList lMapd;
    const auto Same = [](const QString &s) {
        const QString c = QFileInfo(s).canonicalFilePath();
        return c.isEmpty() ? s : c;
    };
    for (const QString &s : h)
        lMapd << s << Same(s);
    int nFree = 0;
    for (int n = 1; n < nAdpt; ++n)
        if (!h.contains(n))
            ++nFree;
    for (const PortInfo &p : PortMapAdpt()) {
        if (lMapd.contains(p.Dvce) || lMapd.contains(Same(p.Dvce)))
            continue;
        if (nFree-- == 0)
            return p.Dvce;
    }
    return QStringLiteral("/dev/ttyS%1").arg(nAdpt - 1);
}

QString PortMapText(int nAdpt)
{
    const QString sDvce = PortMapDvce(nAdpt);
    QString sDesc;
    bool bPrsn = QFileInfo::exists(sDvce);
    for (const PortInfo &p : PortMapAdpt())
        if (p.Dvce == sDvce) {
            sDesc = p.Desc;
            bPrsn = true;
        }
    return QStringLiteral("COM %1  ").arg(nAdpt) + sDvce +
           (!bPrsn ? QStringLiteral(" (not present)") : sDesc.isEmpty() ? QString() : QStringLiteral(" (") + sDesc + QLatin1Char(')'));
}
