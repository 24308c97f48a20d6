#pragma once
// The reference tables as start-up fills them, for tests and benchmarks alike (header only: the
// benchmarks do not link the test support library).
#include "model/MdlType.h"
#include "model/MsysInfo.h"
#include "regmap/RegBlk.h"

#include <QString>

// Measurement systems, density units, platforms, the module types of the installed ProcType.dat
// and the register blocks. False when the module types cannot be read.
inline bool ApplTablesInit()
{
    MsysInit();
    DnsUInit();
    PtfmInit();
    if (!MdlTLoad(QStringLiteral(QMX_BIN_DIR "/ProcType.dat")))
        return false;
    RegBlkInit();
    return true;
}
