#include "ScreenEnv.h"

#include "FormCheck.h"
#include "frmMain_MDI.h"

#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFontMetrics>
#include <QLayout>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPixmap>
#include <QScreen>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QWidget>

namespace {
QString Name(const QWidget *w)
{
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
} // namespace

QString ScreenShotDir()
{
    return QStringLiteral(QMX_SCREEN_DIR);
}

void ScreenSettle(int nMs)
{
    QElapsedTimer t;
    t.start();
    do {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QTest::qWait(20);
    } while (t.elapsed() < nMs);
}

QStringList ScreenPlaceFaults(const QWidget *pForm)
{
    QStringList l;
    const auto *pSub = qobject_cast<const QMdiSubWindow *>(pForm->parentWidget());
    if (pSub) {
        // Within the window area, as the main window leaves it, without scrolling.
        const QWidget *pArea = pSub->mdiArea() ? pSub->mdiArea()->viewport() : pSub->parentWidget();
        if (!pArea->rect().contains(pSub->geometry()))
            l << QStringLiteral("frame %1 outside the window area %2").arg(Rect(pSub->geometry()), Rect(pArea->rect()));
        if (const QMdiArea *pMdi = pSub->mdiArea()) {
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
    for (int i = 0; i < aPrnt.size(); ++i) {
        const QWidget *pPrnt = aPrnt[i];
        QList<const QWidget *> aChld;
        for (QObject *o : pPrnt->children()) {
            auto *w = qobject_cast<const QWidget *>(o);
            if (!w || w->isWindow() || !w->isVisibleTo(pForm) || w->width() <= 0 || w->height() <= 0)
                continue;
            aChld.append(w);
            if (!Composite(w))
                aPrnt.append(w);
        }
        for (int a = 0; a < aChld.size(); ++a) {
            const QRect ra = aChld[a]->geometry();
            if (!pPrnt->rect().contains(ra))
                l << QStringLiteral("%1 at %2 sticks out of %3 (%4)")
                         .arg(Name(aChld[a]), Rect(ra), Name(pPrnt), Rect(pPrnt->rect()));
            for (int b = a + 1; b < aChld.size(); ++b)
                if (ra.intersects(aChld[b]->geometry()))
                    l << QStringLiteral("%1 at %2 overlaps %3 at %4")
                             .arg(Name(aChld[a]), Rect(ra), Name(aChld[b]), Rect(aChld[b]->geometry()));
        }
    }
    return l;
}

QStringList ScreenFaults(const QWidget *pForm)
{
    return ScreenPlaceFaults(pForm) + ScreenOvlpFaults(pForm) + FormTextFaults(pForm);
}

void ScreenShot(const QString &sName)
{
    QScreen *pScrn = QGuiApplication::primaryScreen();
    pScrn->grabWindow(0).save(QDir(ScreenShotDir()).filePath(sName + QStringLiteral(".png")));
}
