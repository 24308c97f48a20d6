#pragma once
// A spin button: an up and a down arrow beside a selector box. It never takes the focus, so the
// box keeps it while the arrows are clicked; the owner validates the box before it steps. Each
// click emits SpinUp or SpinDown and runs Step(+1) or Step(-1) when it is set.
#include <QWidget>
#include <functional>

class QToolButton;

class SpinBtn : public QWidget {
    Q_OBJECT
public:
    // The arrows are named "UpBtn" and "DownBtn".
    explicit SpinBtn(QWidget *pParent = nullptr);
    // The button takes the name; its arrows are named after it: sName + "Up", sName + "Down".
    explicit SpinBtn(const QString &sName, QWidget *pParent = nullptr);

    std::function<void(int nDelta)> Step;
    QToolButton *UpBtn() const { return m_pUp; }
    QToolButton *DownBtn() const { return m_pDown; }
    QToolButton *Up() const { return m_pUp; }
    QToolButton *Down() const { return m_pDown; }

signals:
    void SpinUp();
    void SpinDown();

private:
    void Make(const QString &sUp, const QString &sDown);
    QToolButton *m_pUp = nullptr;
    QToolButton *m_pDown = nullptr;
};
