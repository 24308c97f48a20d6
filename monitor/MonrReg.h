#pragma once
// Registers the on-line monitors by name: the overall monitor, the meter monitor with its detail
// windows, and the checksum alarms.
void MonrFormReg();
