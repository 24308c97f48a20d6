#pragma once
// What every window owes, checked on a loaded window: each a list of faults, one line per control,
// empty when the window keeps it.
#include <QStringList>

class QWidget;

// Controls the user acts on (buttons, boxes, lists) without their form name as objectName.
QStringList FormNameFaults(const QWidget *pForm);
// Visible labels, buttons, check boxes and option buttons whose text is wider than the control
// (a word-wrapped label: taller than the control), and a label without a buddy that would show "&&".
QStringList FormTextFaults(const QWidget *pForm);
