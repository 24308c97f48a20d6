#pragma once
// Controls the meter dialogs build alike.
#include <QString>

class QGroupBox;
class QObject;
class QPushButton;
class QWidget;

// A button that is no default button; pFltr (when given) watches its focus for the note line.
QPushButton *MdlgButn(QWidget *pParent, QObject *pFltr, const QString &sName, const QString &sText);
// The "Result" frame with the status line lblMbusStat and the time lblMbusTime that the module
// link fills.
QGroupBox *MdlgMbusPnl(QWidget *pParent);
