/*
 * Builds indexed control names such as Name(3), and restyles widgets by changing a copy of their
 * palette or font and setting it back.
 */
#include "CtrlKit.h"

#include <QColor>
#include <QFont>
#include <QWidget>

QString CtrlIndx(const QString &sName, int i)
{
    return QStringLiteral("%1(%2)").arg(sName).arg(i);
}

void CtrlFore(QWidget *p, const QColor &c, std::initializer_list<QPalette::ColorRole> aRole)
{
    if (!p)
        return;
    QPalette pal = p->palette();
    // Without a colour group, this sets active, inactive and disabled alike.
    for (const QPalette::ColorRole r : aRole)
        pal.setColor(r, c);
    p->setPalette(pal);
}

void CtrlBack(QWidget *p, const QColor &c, std::initializer_list<QPalette::ColorRole> aRole, bool bFill)
{
    if (!p)
        return;
    QPalette pal = p->palette();
    for (const QPalette::ColorRole r : aRole)
        pal.setColor(r, c);
    p->setPalette(pal);
    // A plain child widget otherwise shows its parent's background; false leaves the flag
    // unchanged.
    if (bFill)
        p->setAutoFillBackground(true);
}

void CtrlBold(QWidget *p, bool bBold)
{
    if (!p)
        return;
    QFont f = p->font();
    f.setBold(bBold);
    p->setFont(f);
}
