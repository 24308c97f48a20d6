/*
 * Builds the two stacked arrow buttons and passes their clicks on as SpinUp and SpinDown. It holds
 * no value itself, so stepping is left to whoever connects to the signals.
 */
#include "SpinArrw.h"

#include <QToolButton>
#include <QVBoxLayout>

SpinArrw::SpinArrw(QWidget *pParent) : QWidget(pParent)
{
    setFocusPolicy(Qt::NoFocus);
    const auto Make = [this](Qt::ArrowType t, const char *sName) {
        auto *p = new QToolButton(this);
        p->setObjectName(QLatin1String(sName));
        p->setArrowType(t);
        p->setFocusPolicy(Qt::NoFocus);
        // Holding an arrow down repeats clicked, and with it the spin signal.
        p->setAutoRepeat(true);
        p->setFixedSize(16, 11);
        return p;
    };
    m_pUp = Make(Qt::UpArrow, "UpBtn");
    m_pDown = Make(Qt::DownArrow, "DownBtn");
    auto *l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(0);
    l->addWidget(m_pUp);
    l->addWidget(m_pDown);
    connect(m_pUp, &QToolButton::clicked, this, &SpinArrw::SpinUp);
    connect(m_pDown, &QToolButton::clicked, this, &SpinArrw::SpinDown);
}
