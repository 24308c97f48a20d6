// Which device a COM number means, and that only a terminal device is used as one.
#include "platform/MbusCtrl.h"
#include "platform/PortMap.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QTest>

#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

TEST(MbusPortDevice, ComportsConfThenTheSerialPortOfTheNumber)
{
    QTemporaryFile f;
    ASSERT_TRUE(f.open());
    f.write("# adapters of this machine\n"
            "\n"
            "COM1=/dev/ttyUSB0\n"
            "  com2 = /dev/ttyACM1  \n"
            "COM1=/dev/second-line-for-com1\n"
            "COM3=\n"
            "COMX=/dev/nothing\n"
            "#COM4=/dev/commented\n"
            "COM10=/dev/ttyUSB9\n");
    f.flush();
    MbusCtrl::PortConfSet(f.fileName());
    // A machine without serial ports of its own: the unmapped numbers keep the old default.
    PortMapListHookSet([] { return QList<PortInfo>(); });
    const std::pair<int, const char *> aCase[] = {
        {1, "/dev/ttyUSB0"}, {2, "/dev/ttyACM1"}, {3, "/dev/ttyS2"}, {4, "/dev/ttyS3"},
        {10, "/dev/ttyUSB9"}, {254, "/dev/ttyS253"}, {255, ""}, {0, ""}, {-1, ""},
    };
    for (const auto &[nAdpt, sDvce] : aCase)
        EXPECT_EQ(MbusCtrl::PortDevice(nAdpt), sDvce) << nAdpt;

    MbusCtrl::PortConfSet(f.fileName() + QStringLiteral(".missing"));
    EXPECT_EQ(MbusCtrl::PortDevice(1), "/dev/ttyS0");
    MbusCtrl::PortConfSet(QString());
    PortMapListHookSet(nullptr);
}

// A COM number mapped to the user's text file, a named pipe or a device that is no terminal is
// refused at the opening, with the device and why, and nothing is written to it.
TEST(MbusPortDevice, OnlyATerminalDeviceIsOpened)
{
    QTemporaryDir dir;
    const QString sText = dir.filePath(QStringLiteral("notes.txt")), sFifo = dir.filePath(QStringLiteral("fifo"));
    const QByteArray bText = "my notes\nline two\n";
    QFile f(sText);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly) && f.write(bText) == bText.size());
    f.close();
    ASSERT_EQ(::mkfifo(QFile::encodeName(sFifo).constData(), 0644), 0);
    for (const QString &sDvce : {sText, sFifo, QStringLiteral("/dev/null")}) {
        SCOPED_TRACE(sDvce.toStdString());
        QTemporaryFile conf;
        ASSERT_TRUE(conf.open());
        conf.write(QStringLiteral("COM5=%1\n").arg(sDvce).toUtf8());
        conf.flush();
        MbusCtrl::PortConfSet(conf.fileName());
        MbusCtrl ocx;
        ocx.setAdapter(5);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !ocx.Busy(); }));
        ocx.setFunction(6);
        ocx.setMemStart(QStringLiteral("9"));
        ocx.setDataWord(0, 1234);
        ocx.Refresh();
        EXPECT_TRUE(QTest::qWaitFor([&] { return !ocx.Busy(); }, 5000));
        EXPECT_EQ(ocx.Result(), MbusCtrl::RsltOpen);
        EXPECT_EQ(ocx.ResultNote(), QStringLiteral("COM5 = %1: not a terminal device; only a serial port is opened").arg(sDvce));
        MbusCtrl::PortConfSet(QString());
    }
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), bText);
    struct stat st{};
    ASSERT_EQ(::stat(QFile::encodeName(sFifo).constData(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
}

} // namespace
