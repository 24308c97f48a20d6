#pragma once
// Stand-in for the connection manager's transaction members until that unit is merged: the
// transfer routines start transactions through MbusRfsh and judge prover writes by MbusXcp1Ok.
// Delete this file when the connection manager arrives, and include its header instead.
#include <QString>
#include <cstdint>

class QWidget;

// Set just before a write for which exception 1 counts as success; cleared by the completion
// handler when the transaction succeeds.
inline bool MbusXcp1Ok = false;

bool MbusBusy(QWidget *frmForm);
// Starts the transaction described on ocxMbus(), showing sStat on the calling window.
void MbusRfsh(QWidget *frmForm, const QString &sStat);
bool CommCnctNeed(QWidget *frmForm, int16_t eCnct, int16_t xeMdlT);
