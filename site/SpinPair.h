#pragma once
// A pair of spin buttons beside a selector box: the first event steps down, the second up.
#include <QWidget>

class QToolButton;

class SpinPair : public QWidget {
    Q_OBJECT
public:
    explicit SpinPair(const QString &sName, QWidget *pParent = nullptr);
    QToolButton *cmdUp = nullptr;
    QToolButton *cmdDn = nullptr;

signals:
    void SpinDown();
    void SpinUp();
};
