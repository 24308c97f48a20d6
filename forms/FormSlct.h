#pragma once
// The current meter and stream, told to the open windows.
#include <QList>
#include <functional>

class QWidget;

// Current meter and stream, told to every open window (FormIntf::Form_SlctMetr, Form_SlctStrm), then
// through ApplNtfy()->MetrSlctd and StrmSlctd.
void MetrSlct(int m, bool bForced);
void StrmSlct(int s);

// The windows the broadcast reaches, in the window collection's order. The main window may set its
// own list (a test seam; ApplStateReset unsets it); unset, the application's top-level widgets and
// the sub-windows of every MDI area.
inline std::function<QList<QWidget *>()> PjctWndwList;
QList<QWidget *> PjctWndwOpen();

// Called by the windows where a per-window hook would go; deliberately does nothing.
void FormNoOp(QWidget *pForm);
