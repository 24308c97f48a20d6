#pragma once
// A spin button: an up and a down arrow beside a selector box. It never takes the focus, so the
// box keeps it while the arrows are clicked; the owner validates the box before it steps.
#include <QWidget>

class QToolButton;

class SpinArrw : public QWidget {
    Q_OBJECT
public:
    explicit SpinArrw(QWidget *pParent = nullptr);
    QToolButton *UpBtn() const { return m_pUp; }
    QToolButton *DownBtn() const { return m_pDown; }

signals:
    void SpinUp();
    void SpinDown();

private:
    QToolButton *m_pUp = nullptr;
    QToolButton *m_pDown = nullptr;
};
