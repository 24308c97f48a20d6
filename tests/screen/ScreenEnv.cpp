/*
 * Measures a form as it stands and returns each broken rule as a line of text, so an empty list
 * means a pass. ScreenFaults joins the placement, overlap and cut-text checks made here with the
 * form text check of the test support. The checks only read geometry, fonts and styles, so layouts
 * and the window manager must have finished first; ScreenSettle gives them that time. ScreenShot
 * saves the screen's picture in the folder that ScreenShotDir names.
 */
#include "tests/screen/ScreenEnv.h"

#include "forms/frmMain_MDI.h"
#include "tests/support/FormCheck.h"

#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFrame>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLayout>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPixmap>
#include <QScreen>
#include <QStackedWidget>
#include <QStyleOptionFrame>
#include <QTableWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QWidget>

#include <algorithm>

namespace {
QString Name(const QWidget *w)
{
    // Both strings go into one arg call, so a percent sign in an object name is not taken for a
    // place to fill.
    return w->objectName().isEmpty() ? QLatin1String(w->metaObject()->className())
                                     : QStringLiteral("%1 (%2)").arg(w->objectName(), QLatin1String(w->metaObject()->className()));
}

QString Rect(const QRect &r)
{
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// Controls that Qt builds of several parts, which lie as their control places them.
bool Composite(const QWidget *w)
{
    return qobject_cast<const QAbstractScrollArea *>(w) || qobject_cast<const QComboBox *>(w) ||
           qobject_cast<const QAbstractSpinBox *>(w) || qobject_cast<const QTabBar *>(w) ||
           qobject_cast<const QTabWidget *>(w) || qobject_cast<const QStackedWidget *>(w);
}
// A plain frame that draws nothing and holds nothing (a row's frame behind the row's controls,
// which shows and hides them together) covers nothing the user sees.
bool Blank(const QWidget *w)
{
    const auto *f = qobject_cast<const QFrame *>(w);
    // The class is compared exactly because labels and other controls derive from QFrame and would
    // pass the cast; they do draw something.
    return f && f->metaObject() == &QFrame::staticMetaObject && f->frameShape() == QFrame::NoFrame &&
           !f->autoFillBackground() && f->findChildren<QWidget *>().isEmpty();
}

// A box inside a list box or spin box belongs to it.
bool InComposite(const QWidget *w, const QWidget *pForm)
{
    // The walk stops below pForm, so a form that is itself such a control does not exempt its own
    // boxes.
    for (const QWidget *p = w->parentWidget(); p && p != pForm; p = p->parentWidget())
        if (Composite(p))
            return true;
    return false;
}

// The width a text of several lines needs in these metrics.
int LineWdth(const QFontMetrics &fm, const QStringList &aLine)
{
    int n = 0;
    for (const QString &s : aLine)
        n = std::max(n, fm.horizontalAdvance(s));
    return n;
}
} // namespace

QString ScreenShotDir()
{
    // QStringLiteral needs QMX_SCREEN_DIR to be a string literal, set when this is compiled.
    return QStringLiteral(QMX_SCREEN_DIR);
}

void ScreenSettle(int nMs)
{
    QElapsedTimer t;
    t.start();
    // Time alone ends the loop. It is tested after a round, so even 0 ms handles events once, and
    // the wait may overrun by about one round.
    do {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QTest::qWait(20);
    } while (t.elapsed() < nMs);
}

QStringList ScreenPlaceFaults(const QWidget *pForm)
{
    QStringList l;
    // A child window is judged by its frame within the window area, a top-level one by its frame
    // on the screen. A plain child widget gets only the layout check below.
    const auto *pSub = qobject_cast<const QMdiSubWindow *>(pForm->parentWidget());
    if (pSub) {
        // Within the window area, as the main window leaves it, without scrolling.
        const QWidget *pArea = pSub->mdiArea() ? pSub->mdiArea()->viewport() : pSub->parentWidget();
        // The frame's geometry is in the coordinates of its parent, here the viewport, whose rect
        // starts at 0,0, so the two compare directly.
        if (!pArea->rect().contains(pSub->geometry()))
            l << QStringLiteral("frame %1 outside the window area %2").arg(Rect(pSub->geometry()), Rect(pArea->rect()));
        if (const QMdiArea *pMdi = pSub->mdiArea()) {
            // A scroll bar takes its room from the viewport, which then no longer fills the area.
            // A border around the area would show up as the same difference.
            if (pMdi->rect() != pArea->geometry())
                l << QStringLiteral("the window area scrolls");
        }
    } else if (pForm->isWindow()) {
        const QRect rScrn = pForm->screen()->availableGeometry();
        if (!rScrn.contains(pForm->frameGeometry()))
            l << QStringLiteral("frame %1 outside the screen %2").arg(Rect(pForm->frameGeometry()), Rect(rScrn));
        // The frame shows the whole title beside its icon and three buttons.
        QFont f = pForm->font();
        f.setBold(true);
        // The bold form font stands in for the title bar's, with 20 pixels for each of the four
        // items beside the title: a title 150 wide needs 230.
        const int nTitl = QFontMetrics(f).horizontalAdvance(pForm->windowTitle()) + 4 * 20;
        if (pForm->width() < nTitl)
            l << QStringLiteral("title \"%1\" needs %2, has %3").arg(pForm->windowTitle()).arg(nTitl).arg(pForm->width());
    }
    // Never squeezed below what its layout needs.
    if (const QLayout *pLayo = pForm->layout()) {
        const QSize szNeed = pLayo->totalMinimumSize();
        if (pForm->width() < szNeed.width() || pForm->height() < szNeed.height())
            l << QStringLiteral("%1x%2 where its controls need %3x%4")
                     .arg(pForm->width()).arg(pForm->height()).arg(szNeed.width()).arg(szNeed.height());
    }
    return l;
}

QStringList ScreenOvlpFaults(const QWidget *pForm)
{
    QStringList l;
    QList<const QWidget *> aPrnt{pForm};
    // The list grows while it is walked, level by level, so the loop goes by index; an append
    // could invalidate iterators.
    for (int i = 0; i < aPrnt.size(); ++i) {
        const QWidget *pPrnt = aPrnt[i];
        QList<const QWidget *> aChld;
        for (QObject *o : pPrnt->children()) {
            auto *w = qobject_cast<const QWidget *>(o);
            // Visibility is asked relative to the form, so a control counts even while the form
            // itself is hidden. Child windows have a place of their own and are skipped.
            if (!w || w->isWindow() || !w->isVisibleTo(pForm) || w->width() <= 0 || w->height() <= 0 || Blank(w))
                continue;
            aChld.append(w);
            // A composite is still compared with its siblings, but its inner parts are not looked
            // into.
            if (!Composite(w))
                aPrnt.append(w);
        }
        for (int a = 0; a < aChld.size(); ++a) {
            const QRect ra = aChld[a]->geometry();
            if (!pPrnt->rect().contains(ra))
                l << QStringLiteral("%1 at %2 sticks out of %3 (%4)")
                         .arg(Name(aChld[a]), Rect(ra), Name(pPrnt), Rect(pPrnt->rect()));
            // Starting after a reports each pair once. Touching is allowed: a control at x 0 of
            // width 10 covers pixels 0 to 9, so a neighbour at 10 does not intersect it.
            for (int b = a + 1; b < aChld.size(); ++b)
                if (ra.intersects(aChld[b]->geometry()))
                    l << QStringLiteral("%1 at %2 overlaps %3 at %4")
                             .arg(Name(aChld[a]), Rect(ra), Name(aChld[b]), Rect(aChld[b]->geometry()));
        }
    }
    return l;
}

QStringList ScreenCutFaults(const QWidget *pForm)
{
    QStringList l;
    for (const QTableWidget *g : pForm->findChildren<QTableWidget *>()) {
        if (!g->isVisibleTo(pForm))
            continue;
        // The grid keeps this much of a cell clear beside its text, and draws its line inside it.
        const int nMrgn = 2 * (g->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, g) + 1) + (g->showGrid() ? 1 : 0);
        for (int r = 0; r < g->rowCount(); ++r) {
            for (int c = 0; c < g->columnCount(); ++c) {
                const QTableWidgetItem *it = g->item(r, c);
                if (g->isRowHidden(r) || g->isColumnHidden(c) || !it || it->text().isEmpty())
                    continue;
                int nWdth = 0, nHigh = 0;
                // A spanning cell has the room of all its columns, cut off at the grid's last:
                // three columns of 40 give 120. Hidden columns add 0.
                for (int k = c; k < std::min(c + g->columnSpan(r, c), g->columnCount()); ++k)
                    nWdth += g->columnWidth(k);
                for (int k = r; k < std::min(r + g->rowSpan(r, c), g->rowCount()); ++k)
                    nHigh += g->rowHeight(k);
                // An item without a font of its own returns a default font, not the grid's, so the
                // role is checked first.
                const QFontMetrics fm(it->data(Qt::FontRole).isValid() ? it->font() : g->font());
                const QStringList aLine = it->text().split(QLatin1Char('\n'));
                const int nNeed = LineWdth(fm, aLine) + nMrgn, nTall = int(aLine.size()) * fm.height();
                if (nNeed > nWdth || nTall > nHigh)
                    l << QStringLiteral("%1 cell %2,%3 \"%4\" needs %5x%6, has %7x%8")
                             .arg(Name(g)).arg(r).arg(c).arg(it->text()).arg(nNeed).arg(nTall).arg(nWdth).arg(nHigh);
            }
        }
        // Headers the grid shows.
        for (const QHeaderView *h : {g->horizontalHeader(), g->verticalHeader()}) {
            if (!h->isVisibleTo(pForm))
                continue;
            const int nPad = 2 * h->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, h);
            for (int i = 0; i < h->count(); ++i) {
                const QString s = g->model()->headerData(i, h->orientation()).toString();
                if (h->isSectionHidden(i) || s.isEmpty())
                    continue;
                const int nNeed = LineWdth(h->fontMetrics(), s.split(QLatin1Char('\n'))) + nPad;
                // In the vertical header a section's size is the row's height, so the room for its
                // text is the width of the header itself.
                const int nHave = h->orientation() == Qt::Horizontal ? h->sectionSize(i) : h->width();
                if (nNeed > nHave)
                    l << QStringLiteral("%1 header \"%2\" needs %3, has %4").arg(Name(g), s).arg(nNeed).arg(nHave);
            }
        }
    }
    // A box wider than it shows scrolls its text, and the first characters go out of sight.
    for (const QLineEdit *e : pForm->findChildren<QLineEdit *>()) {
        // Other echo modes do not show the text as it is, so its width would tell nothing.
        if (!e->isVisibleTo(pForm) || e->text().isEmpty() || e->echoMode() != QLineEdit::Normal || InComposite(e, pForm))
            continue;
        // The box's own method for filling this option is protected, so the fields that decide the
        // contents' room are set by hand. Without a frame the line width must be 0, or the room
        // comes out too small.
        QStyleOptionFrame opt;
        opt.initFrom(e);
        opt.rect = e->rect();
        opt.lineWidth = e->hasFrame() ? e->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, e) : 0;
        opt.midLineWidth = 0;
        opt.state |= QStyle::State_Sunken;
        const QMargins m = e->textMargins();
        // The box keeps 2 pixels either side, and the cursor takes one after the text.
        const int nHave = e->style()->subElementRect(QStyle::SE_LineEditContents, &opt, e).width() - m.left() -
                          m.right() - 2 * 2;
        // With contents 100 wide and no text margins the room is 96: a text of 95 needs 96 and
        // fits, one of 96 needs 97 and is reported.
        const int nNeed = e->fontMetrics().horizontalAdvance(e->text()) + 1;
        if (nNeed > nHave)
            l << QStringLiteral("%1: \"%2\" needs %3, has %4").arg(Name(e), e->text()).arg(nNeed).arg(nHave);
    }
    return l;
}

QStringList ScreenFaults(const QWidget *pForm)
{
    // Each check runs whatever the others found, so one call lists all the faults together.
    return ScreenPlaceFaults(pForm) + ScreenOvlpFaults(pForm) + FormTextFaults(pForm) + ScreenCutFaults(pForm);
}

void ScreenShot(const QString &sName)
{
    QScreen *pScrn = QGuiApplication::primaryScreen();
    // Window 0 stands for the whole screen, so frames, menus and boxes over the form are in the
    // picture too. Saving creates no folder: it must exist beforehand, and a file of the same name
    // is replaced.
    pScrn->grabWindow(0).save(QDir(ScreenShotDir()).filePath(sName + QStringLiteral(".png")));
}
