#include "forms/CtrlKit.h"

#include <QColor>
#include <QFont>
#include <QWidget>

#include <algorithm>

QString CtrlIndx(const QString &sName, int i)
{
    return QStringLiteral("%1(%2)").arg(sName).arg(i);
}

namespace {
// The colour into each of the roles of the control's palette.
void PaltSet(QWidget *p, const QColor &c, std::initializer_list<QPalette::ColorRole> aRole)
{
    // Status lines are coloured on every transaction, mostly as they already are: an unchanged
    // colour set again would still copy and resolve the palette.
    QPalette pal = p->palette();
    const auto Held = [&pal, &c](QPalette::ColorRole r) {
        for (const QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
            if (!pal.isBrushSet(g, r) || pal.color(g, r) != c)
                return false;
        return true;
    };
    if (p->testAttribute(Qt::WA_SetPalette) && std::all_of(aRole.begin(), aRole.end(), Held))
        return;
    for (const QPalette::ColorRole r : aRole)
        pal.setColor(r, c);
    p->setPalette(pal);
}
} // namespace

void CtrlFore(QWidget *p, const QColor &c, std::initializer_list<QPalette::ColorRole> aRole)
{
    if (p)
        PaltSet(p, c, aRole);
}

void CtrlBack(QWidget *p, const QColor &c, std::initializer_list<QPalette::ColorRole> aRole, bool bFill)
{
    if (!p)
        return;
    PaltSet(p, c, aRole);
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
