/*
 * Both constructors hand two object names to Make, which stacks the arrow buttons and wires each
 * click to a signal and then the Step callback.
 */
#include "forms/SpinBtn.h"

#include <QToolButton>
#include <QVBoxLayout>

SpinBtn::SpinBtn(QWidget *pParent) : QWidget(pParent) { Make(QStringLiteral("UpBtn"), QStringLiteral("DownBtn")); }

SpinBtn::SpinBtn(const QString &sName, QWidget *pParent) : QWidget(pParent)
{
    setObjectName(sName);
    Make(sName + QStringLiteral("Up"), sName + QStringLiteral("Down"));
}

void SpinBtn::Make(const QString &sUp, const QString &sDown)
{
    setFocusPolicy(Qt::NoFocus);
    const auto Arrw = [this](Qt::ArrowType t, const QString &sName) {
        auto *p = new QToolButton(this);
        p->setObjectName(sName);
        p->setArrowType(t);
        p->setFocusPolicy(Qt::NoFocus);
        // Holding an arrow down repeats its click, so each repeat is another full step.
        p->setAutoRepeat(true);
        p->setFixedSize(16, 11);
        return p;
    };
    m_pUp = Arrw(Qt::UpArrow, sUp);
    m_pDown = Arrw(Qt::DownArrow, sDown);
    auto *l = new QVBoxLayout(this);
    // With no margins or spacing, the two 16 by 11 arrows fill 16 by 22.
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(0);
    l->addWidget(m_pUp);
    l->addWidget(m_pDown);
    connect(m_pUp, &QToolButton::clicked, this, [this] {
        // Directly connected slots finish before Step is tested and run.
        emit SpinUp();
        if (Step)
            Step(+1);
    });
    connect(m_pDown, &QToolButton::clicked, this, [this] {
        emit SpinDown();
        if (Step)
            Step(-1);
    });
}
