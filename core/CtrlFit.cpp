#include "CtrlFit.h"

#include <QFontMetrics>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTableWidget>

#include <algorithm>

int BoxWdth(const QLineEdit *pBox, const QString &sText)
{
    QStyleOptionFrame opt;
    opt.initFrom(pBox);
    opt.rect = pBox->rect();
    opt.lineWidth = pBox->hasFrame() ? pBox->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, pBox) : 0;
    opt.midLineWidth = 0;
    opt.state |= QStyle::State_Sunken;
    const QMargins m = pBox->textMargins();
    // The box keeps 2 pixels clear either side of its text, and the cursor takes one after it.
    const int nText = pBox->fontMetrics().horizontalAdvance(sText) + 1 + 2 * 2 + m.left() + m.right();
    return pBox->style()->sizeFromContents(QStyle::CT_LineEdit, &opt, QSize(nText, pBox->height()), pBox).width();
}

void BoxFit(QLineEdit *pBox, std::initializer_list<QString> aText)
{
    int n = pBox->minimumWidth();
    for (const QString &s : aText)
        n = std::max(n, BoxWdth(pBox, s));
    pBox->setMinimumWidth(n);
}

namespace {
// The width cell (r, c) needs for its text, in its own font; 0 when empty or spanning columns.
int CellWdth(const QTableWidget *pGrid, int r, int c)
{
    const QTableWidgetItem *it = pGrid->item(r, c);
    if (!it || it->text().isEmpty() || pGrid->columnSpan(r, c) > 1)
        return 0;
    // The grid keeps this much of a cell clear beside its text, and a pixel for its line.
    const int nMrgn = 2 * (pGrid->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, pGrid) + 1) + 2;
    const QFontMetrics fm(it->data(Qt::FontRole).isValid() ? it->font() : pGrid->font());
    int n = 0;
    for (const QString &s : it->text().split(QLatin1Char('\n')))
        n = std::max(n, fm.horizontalAdvance(s) + nMrgn);
    return n;
}
} // namespace

void GridCellFit(QTableWidget *pGrid, int r, int c)
{
    const int n = CellWdth(pGrid, r, c);
    if (n > pGrid->columnWidth(c))
        pGrid->setColumnWidth(c, n);
}

void GridColmFit(QTableWidget *pGrid, int c, int nLeast)
{
    int nWdth = nLeast;
    for (int r = 0; r < pGrid->rowCount(); ++r)
        nWdth = std::max(nWdth, CellWdth(pGrid, r, c));
    if (pGrid->columnWidth(c) != nWdth)
        pGrid->setColumnWidth(c, nWdth);
}
