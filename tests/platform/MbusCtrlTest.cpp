// Which device a COM number means.
#include "MbusCtrl.h"
#include "PortMap.h"

#include <QTemporaryFile>

#include <gtest/gtest.h>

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

} // namespace
