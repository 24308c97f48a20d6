#pragma once
// What the program loads before its main window comes up, for tests and benchmarks alike (header
// only: the benchmarks do not link the test support library): the reference tables, the installed
// dictionary, and the main window bound with no start-up banner to answer.
#include "dict/DictMetr.h"
#include "forms/frmMain_MDI.h"
#include "tests/support/ApplTabl.h"

// The start-up banner, taken as answered.
inline bool ProgBanr(QWidget *) { return true; }

// The main window bound as start-up binds it, with no start-up banner to answer: for what opens it
// after loading the rest, or after the program's own start-up routine.
inline void ProgMain()
{
    BanrHook = ProgBanr;
    MainWndwBind();
}

// False when the module types or the dictionary cannot be read. bMain false leaves the main window
// unbound, for what runs without one or opens it later.
inline bool ProgLoad(bool bMain = true)
{
    if (!ApplTablesInit())
        return false;
    if (!DictLoadFile(QStringLiteral(QMX_BIN_DIR "/DictMetr.dat")))
        return false;
    if (bMain)
        ProgMain();
    else
        BanrHook = ProgBanr; // a main window bound later answers no banner either
    return true;
}
