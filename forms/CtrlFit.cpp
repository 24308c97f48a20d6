#include "forms/CtrlFit.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QLineEdit>
#include <QMdiSubWindow>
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

namespace {
// The window the box belongs to: a child window ends below its frame.
QWidget *BoxForm(QWidget *pBox)
{
    QWidget *p = pBox;
    while (!p->isWindow() && p->parentWidget() && !qobject_cast<QMdiSubWindow *>(p->parentWidget()))
        p = p->parentWidget();
    return p;
}

// A box of fixed width that must grow takes along the boxes of its column (the width the window
// gave them alike, the same left edge in its window): the column, and the captions beside it, stay
// straight. Until the window shows, where a box stands is not known: its first show straightens
// the columns (ColmFit).
constexpr const char *FormWdth = "CtrlFitWdth";

void ColmGrow(QLineEdit *pBox, int nWdth)
{
    if (nWdth > pBox->maximumWidth())
        pBox->setFixedWidth(nWdth);
    const QVariant v = pBox->property(FormWdth);
    if (!v.isValid() || !pBox->isVisible())
        return;
    QWidget *pForm = BoxForm(pBox);
    const int x = pBox->mapTo(pForm, QPoint(0, 0)).x();
    for (QLineEdit *p : pForm->findChildren<QLineEdit *>())
        if (p != pBox && p->property(FormWdth) == v && p->minimumWidth() == p->maximumWidth() &&
            p->maximumWidth() < nWdth && p->isVisible() && p->mapTo(pForm, QPoint(0, 0)).x() == x)
            p->setFixedWidth(nWdth);
}

void ColmFit(QWidget *pForm)
{
    for (QLineEdit *p : pForm->findChildren<QLineEdit *>()) {
        const QVariant v = p->property(FormWdth);
        if (v.isValid() && p->minimumWidth() == p->maximumWidth() && p->maximumWidth() > v.toInt())
            ColmGrow(p, p->maximumWidth());
    }
}

void BoxKeep(QLineEdit *pBox)
{
    if (pBox->text().isEmpty() || (!pBox->isReadOnly() && pBox->hasFocus()) || pBox->echoMode() != QLineEdit::Normal)
        return;
    const int n = BoxWdth(pBox, pBox->text());
    if (pBox->minimumWidth() == pBox->maximumWidth()) {
        if (n > pBox->maximumWidth())
            ColmGrow(pBox, n);
    } else if (n > pBox->minimumWidth() && (n > pBox->width() || !pBox->isVisible())) {
        pBox->setMinimumWidth(n);
    }
}

void BoxWatch(QLineEdit *pBox)
{
    if (pBox->property("CtrlFit").toBool())
        return;
    pBox->setProperty("CtrlFit", true);
    if (pBox->minimumWidth() == pBox->maximumWidth())
        pBox->setProperty(FormWdth, pBox->maximumWidth());
    QObject::connect(pBox, &QLineEdit::textChanged, pBox, [pBox] { BoxKeep(pBox); });
    BoxKeep(pBox);
}

void GridKeep(QTableWidget *pGrid, int r0, int c0, int r1, int c1)
{
    for (int c = c0; c <= c1; ++c) {
        if (pGrid->columnWidth(c) <= 0 || pGrid->isColumnHidden(c))
            continue;
        for (int r = r0; r <= r1; ++r)
            GridCellFit(pGrid, r, c);
    }
}

void GridWatch(QTableWidget *pGrid)
{
    if (pGrid->property("CtrlFit").toBool())
        return;
    pGrid->setProperty("CtrlFit", true);
    QAbstractItemModel *m = pGrid->model();
    // A grid being destroyed has fallen back to a class below its own: it is left alone.
    QObject *pObj = pGrid;
    QObject::connect(m, &QAbstractItemModel::dataChanged, pGrid, [pObj](const QModelIndex &a, const QModelIndex &b) {
        if (auto *g = qobject_cast<QTableWidget *>(pObj))
            GridKeep(g, a.row(), a.column(), b.row(), b.column());
    });
    // A width the window sets is the least the column has.
    QObject::connect(pGrid->horizontalHeader(), &QHeaderView::sectionResized, pGrid, [pObj](int c, int, int n) {
        auto *g = qobject_cast<QTableWidget *>(pObj);
        if (g && n > 0 && !g->isColumnHidden(c))
            GridColmFit(g, c, n);
    });
    GridKeep(pGrid, 0, 0, pGrid->rowCount() - 1, pGrid->columnCount() - 1);
}
} // namespace

void CtrlFitWatch(QWidget *pForm)
{
    if (!pForm)
        return;
    for (QLineEdit *p : pForm->findChildren<QLineEdit *>())
        // A list box's or spin box's own box shows what its control gives it.
        if (!qobject_cast<QAbstractItemView *>(p->parentWidget()) && p->parentWidget() &&
            !p->parentWidget()->inherits("QComboBox") && !p->parentWidget()->inherits("QAbstractSpinBox"))
            BoxWatch(p);
    for (QTableWidget *p : pForm->findChildren<QTableWidget *>())
        GridWatch(p);
    if (pForm->isVisible())
        ColmFit(pForm);
}
