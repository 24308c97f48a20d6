#pragma once
// What the program loads before its main window comes up, for tests and benchmarks alike (header
// only: the benchmarks do not link the test support library): the reference tables, the installed
// dictionary, and the main window bound with no start-up banner to answer.
#include "dict/DictMetr.h"
#include "forms/frmMain_MDI.h"
#include "tests/support/ApplTabl.h"

// False when the module types or the dictionary cannot be read. bMain false leaves the main window
// unbound, for what runs without one.
inline bool ProgLoad(bool bMain = true)
{
    if (!ApplTablesInit())
        return false;
    if (!DictLoadFile(QStringLiteral(QMX_BIN_DIR "/DictMetr.dat")))
        return false;
    BanrHook = [](QWidget *) { return true; };
    if (bMain)
        MainWndwBind();
    return true;
}
