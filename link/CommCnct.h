#pragma once
// The connection manager: the one gate through which windows talk to the module. It keeps a
// second transaction out while one is in flight, starts each transaction on the shared serial
// control and shows its outcome on the calling window, and raises the connection level step by
// step (port, identification, access, polling, write access) or lowers it.
//
// A calling window takes part through optional labels, found by name, and through its FormIntf
// (ocxMbus_Execute as a transaction starts, ocxMbus_Complete with the result when it ends); a
// window without them works the same:
//   lblMbusStat   a label: the status text, "Success" in blue or the result text in dark red
//   lblMbusTime   a label: the elapsed milliseconds of the last transaction
#include "model/LinkSesn.h"

#include <QString>
#include <cstdint>

class MbusCtrl;
class QWidget;


// True (and "Please wait for I/O to complete." on the window) while a transaction is in flight.
bool MbusBusy(QWidget *frmForm);
// Applies the PC link settings to the control (without waiting or yielding: windows call it as they
// are activated) and clears the window's status line. False, with "Comm port is unavailable" in
// red, when the port cannot be used.
bool MbusCnfg(QWidget *frmForm);
// Starts the transaction set up on the control, on behalf of frmForm (or of no window). The PC
// link settings go onto the control first, so that settings another window left there never
// send this transaction elsewhere; the Modbus master window alone keeps its own.
void MbusRfsh(QWidget *frmForm, const QString &sStat);
// MbusRfsh, then the wait for its end (MbusWait), the busy level raised meanwhile.
void MbusRfshWait(QWidget *frmForm, MbusCtrl *pOcx, const QString &sStat);
// The window's status line says that its transaction was not started: its command was asked to
// stop (CmndStopAskd).
void MbusStopShow(QWidget *frmForm);
// Forgets the waiting window; a window that closes calls it, so that a late completion does not
// reach it.
void MbusDscn();
// The control's completion: the outcome goes to the waiting window's status line and members.
void ocxMbus_Complete(int16_t Result);

// Lowers the connection level to eStat (port released below 1, identity forgotten below 2,
// images seeded again below 3). False, changing nothing, when the level is below eStat already.
bool CommCnctRlse(int16_t eStat);
// Raises the connection level one step at a time until it reaches eCnct; false (after its
// message) when a step fails, the level staying where it got to. xeMdlT is not used: the module
// type always comes from the project.
bool CommCnctNeed(QWidget *frmForm, int16_t eCnct, int16_t xeMdlT);
// Asks for the password when the access that level eCnct needs has not been granted; true when
// it is granted. Shows "Incorrect password" when it is still not.
bool PswdCheck(int16_t eCnct);

// Communications > Disconnect Module: asks, then logs out and lets go of the port.
void CommDscn();
// Communications > Local Port Settings: the settings window, modal.
void CommPortShow();
// Logs out of a module that checks passwords itself, when a login may be active and the port is
// in use; run before the link is dropped by anything but Disconnect.
void CommLgot();

// Hosts the serial control (the given one, or one of the program's own), routes its completion
// here, and binds the logout before a link reset. Unbind undoes it (the program's own control is
// deleted).
void CommCnctBind(MbusCtrl *pOcx = nullptr);
void CommCnctUnbind();
