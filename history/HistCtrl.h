#pragma once
// Small pieces the reader windows share beside core's spin button: the keyboard stepping of
// selector boxes, the wait of a window for its pop-up, and typed selector numbers.
#include "SpinBtn.h"

#include <QWidget>
#include <cstdint>
#include <functional>
#include <optional>

class QLabel;
class QLineEdit;
class QToolButton;

// Arrow up and down (without Ctrl or Alt) in the box run fnStep(+1 / -1), times nShft with Shift;
// the key is swallowed.
void ArrwStepBind(QLineEdit *pBox, std::function<void(int nDelta)> fnStep, int nShft = 1);

// A selector box's text as a whole number within nLow..nHigh; none when it is not a number or lies
// outside.
std::optional<int32_t> SlctNmbr(const QString &sText, int32_t nLow, int32_t nHigh);

// Lets events run until the window is enabled again (its pop-up enables it when it goes).
void WaitEnbl(QWidget *pForm);

// A label that shows outside texts as they are.
QLabel *PlainLabl(QWidget *pParent, const QString &sName, const QString &sText = QString());
