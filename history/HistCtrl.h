#pragma once
// Small pieces the reader windows share: a spin button (two arrows that step a selector box), the
// keyboard stepping of selector boxes, the wait of a window for its pop-up, and typed selector
// numbers.
#include <QWidget>
#include <cstdint>
#include <functional>
#include <optional>

class QLabel;
class QLineEdit;
class QToolButton;

// Two arrow buttons; each click runs Step(+1) or Step(-1).
class SpinBtn : public QWidget {
    Q_OBJECT
public:
    explicit SpinBtn(const QString &sName, QWidget *pParent = nullptr);
    std::function<void(int nDelta)> Step;
    QToolButton *Up() const { return m_pUp; }
    QToolButton *Down() const { return m_pDown; }

private:
    QToolButton *m_pUp;
    QToolButton *m_pDown;
};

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
