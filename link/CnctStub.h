#pragma once
// Stand-in for the connection manager's members that the transfers call, until the connection
// manager lands; the definitions are weak so that the real ones take over when they are linked.
// Delete this unit when the connection manager is merged.
#include <QString>
#include <cstdint>

class MbusCtrl;
class QWidget;

// Starts the transaction held in the control, with sStat as the waiting window's status.
void MbusRfsh(QWidget *frmForm, const QString &sStat);
// Reads the identification block into MdulIdnt: 0 accepted, 1 the read failed, 2 not a module of
// type nMdlT (0 accepts any known type), 3 firmware not supported.
int16_t MdulVrfy(QWidget *frmForm, MbusCtrl *pOcx, int16_t nMdlT);
