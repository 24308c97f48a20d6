#pragma once
// The PC side of the serial link as controls over one PortLoclRec: the port and baud lists, the
// parity, data bits, stop bits and mode options, the slave address and time-out boxes. Local Port
// Settings edits the program's PortLocl with it, the Modbus master its own copy. Each window makes
// the controls in its own order (the order is the tab order) and places them in its own layout; a
// change the user makes is stored in the record and handed to the window.
#include "model/LinkState.h"

#include <QObject>
#include <functional>
#include <initializer_list>

class QButtonGroup;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QWidget;

class PortPanl : public QObject {
public:
    // fnAply runs after a list or option change has been stored in rRec.
    PortPanl(QWidget *pOwnr, PortLoclRec &rRec, std::function<void()> fnAply);

    // cboPort (COM 1 to COM 10 and the device each reaches) and cboBaud (300 to 19200), in pPrnt.
    void ListMake(QWidget *pPrnt);
    // The titled frame of one option group (optPrty, optDbts, optSbts, optMode: the button ids and
    // the indexes of the names are the record's codes), its buttons in the order of aCode.
    QGroupBox *OptMake(QWidget *pPrnt, int16_t PortLoclRec::*pFld, std::initializer_list<int> aCode);
    // txtSlav or txtTmot (by pFld) in pPrnt: a whole number nMin..nMax, refused with the range
    // message. An accepted entry is stored, shown as stored, and handed to fnTake (bChng: the
    // record changed).
    QLineEdit *FldMake(QWidget *pPrnt, int16_t PortLoclRec::*pFld, int nMin, int nMax, std::function<void(bool bChng)> fnTake);

    // The record into the controls; no change is reported meanwhile.
    void Show();

    QComboBox *cboPort = nullptr;
    QComboBox *cboBaud = nullptr;
    QLineEdit *txtSlav = nullptr;
    QLineEdit *txtTmot = nullptr;
    QButtonGroup *optPrty = nullptr;
    QButtonGroup *optDbts = nullptr;
    QButtonGroup *optSbts = nullptr;
    QButtonGroup *optMode = nullptr;

private:
    PortLoclRec &m_rec;
    std::function<void()> m_fnAply;
    bool m_bShow = false;
};
