// Which device a COM number reaches: the user's mapping file before the program's, then the
// machine's adapters in a stable order, and the text every COM list shows.
#include "platform/PortMap.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

bool FileWrit(const QString &sPath, const QByteArray &b)
{
    QDir().mkpath(QFileInfo(sPath).absolutePath());
    QFile f(sPath);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(b) == b.size();
}

// A fake port list for the test's lifetime, and the two standard mapping files in a folder of
// its own (tests run side by side).
struct PortScene {
    explicit PortScene(QList<PortInfo> l)
    {
        PortMapListHookSet([l] { return l; });
        PortMapStdFilesSet(UserConf(), ProgConf());
    }
    ~PortScene()
    {
        PortMapListHookSet(nullptr);
        PortMapStdFilesSet(QString(), QString());
    }
    QString UserConf() const { return Dir.filePath(QStringLiteral("user/QmxMgr/comports.conf")); }
    QString ProgConf() const { return Dir.filePath(QStringLiteral("prog/comports.conf")); }
    QTemporaryDir Dir;
};

const QList<PortInfo> Ports{
    {QStringLiteral("/dev/ttyS0"), QString(), QString()},
    {QStringLiteral("/dev/ttyUSB1"), QStringLiteral("FTDI FT232R USB UART"), QStringLiteral("usb-FTDI_FT232R_B-if00-port0")},
    {QStringLiteral("/dev/ttyACM0"), QStringLiteral("Arduino Uno"), QStringLiteral("usb-Arduino_Uno_A-if00")},
    {QStringLiteral("/dev/ttyUSB0"), QString(), QString()},
};

TEST(PortMap, AdaptersFirstByTheirStableNames)
{
    PortScene scene(Ports);
    QStringList l;
    for (const PortInfo &p : PortMapAdpt())
        l << p.Dvce;
    EXPECT_EQ(l, (QStringList{"/dev/ttyACM0", "/dev/ttyUSB1", "/dev/ttyUSB0", "/dev/ttyS0"}));
    // Without any file, COM1 is the first adapter; numbers beyond the ports keep the old default.
    EXPECT_EQ(PortMapDvce(1), QStringLiteral("/dev/ttyACM0"));
    EXPECT_EQ(PortMapDvce(4), QStringLiteral("/dev/ttyS0"));
    EXPECT_EQ(PortMapDvce(7), QStringLiteral("/dev/ttyS6"));
    EXPECT_EQ(PortMapDvce(0), QString());
}

TEST(PortMap, UserFileBeforeTheProgramsAndMappedPortsAreNotTakenTwice)
{
    PortScene scene(Ports);
    ASSERT_EQ(PortMapUserConf(), scene.UserConf());
    ASSERT_TRUE(FileWrit(scene.UserConf(), "# mine\nCOM2=/dev/ttyACM0\n"));
    ASSERT_TRUE(FileWrit(scene.ProgConf(), "COM2=/dev/ttyS9\nCOM3 = /dev/pts/77\n"));
    EXPECT_EQ(PortMapDvce(2), QStringLiteral("/dev/ttyACM0")); // the user's mapping wins
    EXPECT_EQ(PortMapDvce(3), QStringLiteral("/dev/pts/77"));  // the program's fills the rest
    // Unmapped numbers take the adapters no file names, in order.
    EXPECT_EQ(PortMapDvce(1), QStringLiteral("/dev/ttyUSB1"));
    EXPECT_EQ(PortMapDvce(4), QStringLiteral("/dev/ttyUSB0"));
}

TEST(PortMap, ListTextNamesTheDeviceAndWhetherItIsThere)
{
    QTemporaryDir dir;
    const QString sConf = dir.filePath(QStringLiteral("comports.conf"));
    ASSERT_TRUE(FileWrit(sConf, "COM2=/dev/null\nCOM3=/dev/qmx-none\n"));
    PortMapConfSet(sConf);
    {
        PortScene scene(Ports);
        EXPECT_EQ(PortMapText(1), QStringLiteral("COM 1  /dev/ttyACM0 (Arduino Uno)"));
        EXPECT_EQ(PortMapText(2), QStringLiteral("COM 2  /dev/null"));
        EXPECT_EQ(PortMapText(3), QStringLiteral("COM 3  /dev/qmx-none (not present)"));
    }
    PortMapConfSet(QString());
}

} // namespace
