#pragma once
// The makers of the link's windows: the Modbus master, the local port settings and the password
// box. The connection manager opens them by name.
void LinkFormReg();
