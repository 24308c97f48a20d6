#pragma once
// Which device a COM number reaches. Projects and settings store COM numbers; on this platform they are
// mapped to devices by comports.conf lines ("COM1=/dev/ttyUSB0") in the user's configuration
// folder (~/.config/QmxMgr/comports.conf), then beside the program, the first mapping of a number
// winning. A number no file maps takes, in order, the serial ports the machine has: USB and ACM
// adapters first, by their stable /dev/serial/by-id name, then the on-board ports; beyond them
// COM n is /dev/ttyS<n-1>.
#include <QList>
#include <QString>
#include <functional>

// A serial port the machine has, as its port list gives it.
struct PortInfo {
    QString Dvce;   // "/dev/ttyUSB0"
    QString Desc;   // "FTDI FT232R USB UART", may be empty
    QString ById;   // the /dev/serial/by-id name that links to it, empty for none
};

// The device COM n reaches; empty for a number outside 1..254.
QString PortMapDvce(int nAdpt);
// "COM 1  /dev/ttyUSB0 (FTDI FT232R USB UART)", or "COM 3  /dev/ttyS2 (not present)" when no
// such device exists: the text of every COM list.
QString PortMapText(int nAdpt);
// The adapters in the order unmapped COM numbers take them.
QList<PortInfo> PortMapAdpt();

// A mapping file in place of the two standard ones (tests); empty: the standard ones.
void PortMapConfSet(const QString &sPath);
// The user's and the program's mapping files elsewhere (tests); empty: the standard ones.
void PortMapStdFilesSet(const QString &sUser, const QString &sProg);
// The user's mapping file.
QString PortMapUserConf();
// The machine's port list in place of the real one (tests); null: the real one.
void PortMapListHookSet(std::function<QList<PortInfo>()> fn);
