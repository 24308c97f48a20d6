#include "MdlgUtil.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

QLabel *MdlgLabl(QWidget *pParent, const QString &sName, const QString &sText)
{
    auto *l = new QLabel(sText, pParent);
    if (!sName.isEmpty())
        l->setObjectName(sName);
    l->setTextFormat(Qt::PlainText);
    return l;
}

QPushButton *MdlgButn(QWidget *pParent, QObject *pFltr, const QString &sName, const QString &sText)
{
    auto *b = new QPushButton(sText, pParent);
    b->setObjectName(sName);
    b->setAutoDefault(false);
    if (pFltr)
        b->installEventFilter(pFltr);
    return b;
}

QGroupBox *MdlgMbusPnl(QWidget *pParent)
{
    auto *p = new QGroupBox(QStringLiteral("Result"), pParent);
    p->setObjectName(QStringLiteral("pnlMbus"));
    auto *v = new QVBoxLayout(p);
    QLabel *lblMbusStat = MdlgLabl(p, QStringLiteral("lblMbusStat"));
    lblMbusStat->setWordWrap(true);
    const QFontMetrics fm(lblMbusStat->font());
    lblMbusStat->setMinimumSize(fm.horizontalAdvance(QStringLiteral("Please wait for I/O to complete.")) + 8,
                                2 * fm.lineSpacing() + 4);
    v->addWidget(lblMbusStat);
    v->addWidget(MdlgLabl(p, QStringLiteral("lblMbusTime")));
    return p;
}
