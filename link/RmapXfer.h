#pragma once
// Moves the virtual-slave remap table between the project and the module. Definitions sit in the
// module's holding registers from 40125, one block of 80 virtual addresses (100 registers, the last
// block 75) at a time; from firmware 2.05 the module lists the blocks it uses in input registers
// 65520..65535, and only the blocks used by either side move.
#include <cstdint>

class MbusCtrl;
class QWidget;

// bWrit: the project's table into the module (function 16); else the module's into the project
// (function 3). True when every transaction succeeded. A read builds the new table apart and puts
// it in the project only when every block arrived (marking the project changed when the table
// changed); a failed read leaves the project's table as it was.
bool RmapXfer(QWidget *frmForm, MbusCtrl *pOcx, bool bWrit);
