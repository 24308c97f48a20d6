#pragma once
// Small pieces the reader windows share beside the framework's spin button: the keyboard stepping of
// selector boxes, the wait of a window for its pop-up, and typed selector numbers.
#include "forms/FormIntf.h"
#include "forms/SpinBtn.h"
#include "model/ApplGlob.h"

#include <QWidget>
#include <cstdint>
#include <functional>
#include <optional>

class QLineEdit;

// Arrow up and down (without Ctrl or Alt) in the box run fnStep(+1 / -1), times nShft with Shift;
// the key is swallowed.
void ArrwStepBind(QLineEdit *pBox, std::function<void(int nDelta)> fnStep, int nShft = 1);

// A selector box's text as a whole number within nLow..nHigh; none when it is not a number or lies
// outside.
std::optional<int32_t> SlctNmbr(const QString &sText, int32_t nLow, int32_t nHigh);

// A selector box left: its number within nLow..nHigh, or (after "Value must lie between nLow and
// nHigh." and with the focus back in the box) none.
std::optional<int32_t> BoxTake(QLineEdit *pBox, int32_t nLow, int32_t nHigh);
// The meter box left: the meter it names becomes current in every window.
void MetrBoxLost(QLineEdit *pBox);
// The current meter stepped within the module type's meters; the window takes the focus.
void MetrBoxStep(QWidget *pForm, int nDelta);

// Lets events run until the window is enabled again (its pop-up enables it when it goes).
void WaitEnbl(QWidget *pForm);

// What the reader windows share: activation (their own, or their frame's in the main window's
// client area; the first showing counts as the first activation, since a child window may be
// shown before its frame is activated) and the hint line: a control given a hint shows it in the
// window's lblNote when it takes the focus (the Log button only while nothing has been logged, so
// that the log dialog's note stays).
class HistForm : public QWidget, public FormIntf {
    Q_OBJECT
public:
    explicit HistForm(QWidget *pParent = nullptr);
    void HintSet(QWidget *pCtrl, const QString &sHint);

protected:
    // Every activation (once it is over: FormActvBind), and the first showing, during the show:
    // it must not yield. m_bActv is set by the window on the first.
    virtual void FormActv() = 0;
    bool event(QEvent *e) override;
    bool eventFilter(QObject *o, QEvent *e) override;
    bool m_bActv = false;
    bool m_bClsd = false;
    // The menu lock each reader window holds from its load to its unload.
    std::optional<MenuLockGard> m_lock;
};
