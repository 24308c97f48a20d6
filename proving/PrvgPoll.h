#pragma once
// The proving window's two exchanges with the module: one poll of the prover (instruction echo,
// status, and while a prove exists its setup, acceptance and results, and while it is enabled the
// line meter's flow rate), which also derives the prove state; and the write of a prover
// instruction, with or without the setup fields.
#include <cstdint>

class QWidget;
struct PrvgSetpRec;
struct PrvgStteRec;

// What one poll came to.
enum class PrvgPollRslt {
    Idle,   // the link was busy or the connection was refused: nothing read, nothing changed
    Done,   // a complete poll: the state is stored
    Fail,   // a read failed: the state and the displays stay as they were
};

// One poll on behalf of frmForm; nMetr is the window's meter input (the line meter while a prove
// is enabled). On Done, *pFmat tells whether the window must be laid out again.
PrvgPollRslt PrvgPollRun(QWidget *frmForm, PrvgStteRec &st, int16_t nMetr, bool *pFmat);

// Writes the instruction with command bit nBit: with the setup fields from s (29 registers from
// 65280) or the command word alone (65308). True when the module took it (exception 1 included);
// false when the link was busy, a poll is under way, the connection was refused or the write
// failed.
bool PrvgInstPut(QWidget *frmForm, const PrvgStteRec &st, const PrvgSetpRec &s, int16_t nBit, bool bSetp);
