/*
 * Stacks an up and a down arrow button and passes their clicks on as the SpinUp and SpinDown
 * signals, leaving the stepping to the owner.
 */
#include "site/SpinPair.h"

#include "forms/CtrlKit.h"


#include <QToolButton>
#include <QVBoxLayout>

SpinPair::SpinPair(const QString &sName, QWidget *pParent) : QWidget(pParent)
{
    setObjectName(sName);
    cmdUp = CtrlMake<QToolButton>(this, QStringLiteral("SpinUp"));
    cmdUp->setArrowType(Qt::UpArrow);
    cmdDn = CtrlMake<QToolButton>(this, QStringLiteral("SpinDown"));
    cmdDn->setArrowType(Qt::DownArrow);
    for (QToolButton *b : {cmdUp, cmdDn}) {
        // Without focus of their own the buttons leave it in the neighbouring box, so its typed
        // text is still unchecked when the signal arrives.
        b->setFocusPolicy(Qt::NoFocus);
        b->setFixedSize(16, 11);
    }
    auto *l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(0);
    l->addWidget(cmdUp);
    l->addWidget(cmdDn);
    connect(cmdUp, &QToolButton::clicked, this, &SpinPair::SpinUp);
    connect(cmdDn, &QToolButton::clicked, this, &SpinPair::SpinDown);
}
