// The event filters the framework keeps on windows and controls.
#include "forms/FormPriv.h"
#include "forms/FormUtil.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QLayout>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTimer>
#include <QTabBar>
#include <QTabWidget>
#include <QVariant>
#include <QWidget>
#include <QWindow>

#include <algorithm>

namespace {
// A window of its own placed in its load handler, before it shows, has neither its real size (its
// layout is applied as it shows) nor its frame: it is placed again, by the same numbers, as it shows.
class PlaceFltr : public QObject {
public:
    explicit PlaceFltr(QWidget *p) : QObject(p) {}

protected:
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (e->type() == QEvent::Show && o == parent()) {
            auto *p = static_cast<QWidget *>(o);
            const QVariant vx = p->property("FormPlaceX"), vy = p->property("FormPlaceY");
            if (vx.isValid() && vy.isValid())
                FormPlace(p, int16_t(vx.toInt()), int16_t(vy.toInt()));
        }
        return false;
    }
};

// How many controls the window shows: a choice that shows or hides some changes it, a new value
// in a box does not.
int ShowCnt(const QWidget *pForm)
{
    int n = 0;
    for (const QWidget *w : pForm->findChildren<QWidget *>())
        n += w->isVisibleTo(pForm) ? 1 : 0;
    return n;
}

// A child window takes the size of what it shows: when a choice shows or hides controls, the
// frame takes the window's own size, larger or smaller, as far as the window area allows, and
// moves back into the area when it would stick out. A size the user gave it stays while what it
// shows stays, unless its controls would be squeezed over each other: then it grows.
class GrowFltr : public QObject {
public:
    explicit GrowFltr(QMdiSubWindow *p) : QObject(p), m_pSub(p) {}
    void Grow()
    {
        m_bDue = false;
        QMdiSubWindow *pSub = m_pSub;
        if (!pSub->widget() || pSub->isMaximized() || pSub->isMinimized() || pSub->isShaded())
            return;
        if (QLayout *pLayo = pSub->layout())
            pLayo->activate();
        const int nShow = ShowCnt(pSub->widget());
        if (m_nShow >= 0 && nShow != m_nShow && pSub->isVisible())
            m_tChng.start();
        m_nShow = nShow;
        // What a choice shows may settle over a few passes of the event loop (a text that follows
        // it, a part shown later): the frame follows it that long.
        const bool bChng = m_tChng.isValid() && m_tChng.elapsed() < 1000 && pSub->sizeHint() != m_szHint;
        m_szHint = pSub->sizeHint();
        const QSize szMin = pSub->minimumSizeHint().expandedTo(pSub->minimumSize());
        const QSize szCurr = pSub->size();
        QSize szNew;
        if (bChng) {
            szNew = pSub->sizeHint().expandedTo(szMin);
            // A text that wraps asks a height of its own guess; at the width taken, it needs this.
            if (QLayout *pLayo = pSub->layout(); pLayo && pLayo->hasHeightForWidth())
                szNew.setHeight(std::max(szMin.height(), pLayo->totalHeightForWidth(szNew.width())));
        }
        else if (szCurr.width() < szMin.width() || szCurr.height() < szMin.height())
            szNew = szCurr.expandedTo(pSub->sizeHint()).expandedTo(szMin);
        if (!szNew.isValid() || szNew == szCurr)
            return;
        pSub->resize(szNew);
        if (QWidget *pArea = pSub->parentWidget()) {
            QPoint pt = pSub->pos();
            pt.setX(std::max(0, std::min(pt.x(), pArea->width() - szNew.width())));
            pt.setY(std::max(0, std::min(pt.y(), pArea->height() - szNew.height())));
            pSub->move(pt);
        }
    }

protected:
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (e->type() == QEvent::LayoutRequest && !m_bDue) {
            m_bDue = true;
            QMetaObject::invokeMethod(this, [this] { Grow(); }, Qt::QueuedConnection);
        }
        return QObject::eventFilter(o, e);
    }

private:
    QMdiSubWindow *m_pSub;
    bool m_bDue = false;
    int m_nShow = -1;
    QElapsedTimer m_tChng; // since the window last showed or hid controls
    QSize m_szHint;
};

class FocusFltr : public QObject {
public:
    FocusFltr(QWidget *pCtrl, std::function<void()> fn) : QObject(pCtrl), m_fn(std::move(fn)) {}

protected:
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (e->type() == QEvent::FocusIn && !FormGone(o))
            m_fn();
        return false;
    }

private:
    std::function<void()> m_fn;
};

// A tab control takes the size of the page it shows, so that a small page leaves no empty band
// where a larger one would be: the control asks room for every page, and is held to what its frame
// and tabs need around the page shown, again whenever a page changes what it shows.
class TabFltr : public QObject {
public:
    explicit TabFltr(QTabWidget *p) : QObject(p), m_pTabs(p)
    {
        for (int i = 0; i < p->count(); ++i)
            p->widget(i)->installEventFilter(this);
        connect(p, &QTabWidget::currentChanged, this, [this] { Fit(); });
        Fit();
    }
    void Fit()
    {
        m_bDue = false;
        QTabWidget *pTabs = m_pTabs;
        QWidget *pPage = pTabs->currentWidget();
        if (!pPage)
            return;
        pTabs->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        QSize szAll;
        for (int i = 0; i < pTabs->count(); ++i)
            if (pTabs->isTabVisible(i))
                szAll = szAll.expandedTo(pTabs->widget(i)->sizeHint());
        const QSize szPage = pPage->sizeHint().expandedTo(pPage->minimumSizeHint());
        const QSize szTabs = pTabs->sizeHint();
        const int nWdth = std::max(szTabs.width() - szAll.width() + szPage.width(), pTabs->tabBar()->sizeHint().width());
        pTabs->setMaximumSize(nWdth, szTabs.height() - szAll.height() + szPage.height());
    }

protected:
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (e->type() == QEvent::LayoutRequest && o == m_pTabs->currentWidget() && !m_bDue) {
            m_bDue = true;
            QMetaObject::invokeMethod(this, [this] { Fit(); }, Qt::QueuedConnection);
        }
        return false;
    }

private:
    QTabWidget *m_pTabs;
    bool m_bDue = false;
};

class ActvFltr : public QObject {
public:
    ActvFltr(QWidget *p, std::function<void()> fn) : QObject(p), m_p(p), m_fn(std::move(fn)) {}
    // A member, not a lambda: only a member connection can be kept unique across reparentings.
    // A window becomes the active one inside show(), a switch of windows, or the hide of the window
    // that closed in front of it. What the window does on activation runs once that has ended, so
    // that nothing it does can run the event loop under the show or close of a window.
    void Actv() { QMetaObject::invokeMethod(this, [this] { Run(); }, Qt::QueuedConnection); }

protected:
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (o != m_p)
            return false;
        if (e->type() == QEvent::WindowActivate && m_p->isWindow())
            Actv();
        else if (e->type() == QEvent::ParentChange)
            if (auto *pSub = qobject_cast<QMdiSubWindow *>(m_p->parentWidget()))
                connect(pSub, &QMdiSubWindow::aboutToActivate, this, &ActvFltr::Actv, Qt::UniqueConnection);
        return false;
    }

private:
    void Run()
    {
        // The window may have closed while the call waited (a deleted one takes the call along). A
        // minimized frame hides its window without closing it: that one still counts.
        const auto *pSub = qobject_cast<const QMdiSubWindow *>(m_p->parentWidget());
        if (FormGone(m_p) && !(pSub && pSub->isVisible() && (pSub->isMinimized() || pSub->isShaded())))
            return;
        // Its focus may move out of a field whose leave check asks: the window stays meanwhile.
        const KeepGard keep({m_p});
        m_fn();
    }

    QWidget *m_p;
    std::function<void()> m_fn;
};

// A dialog is never minimized: the program, or the window that opened it, waits on it, and a
// window manager without a task bar would give the user no way back to it. One that the window
// manager minimizes all the same (its frame may offer the button) is shown again, in front. The
// window manager may act on the request a while after the program hears of it: the dialog is
// looked at again until then.
bool DlgAway(const QWidget *w)
{
    const QWindow *h = w->windowHandle();
    return (w->windowState() & Qt::WindowMinimized) || (h && h->visibility() == QWindow::Minimized);
}

void DlgBack(QWidget *w)
{
    if (!w->isVisible() || !DlgAway(w))
        return;
    w->setWindowState(w->windowState() & ~Qt::WindowMinimized);
    // The native window may be minimized where the dialog no longer knows it.
    if (QWindow *h = w->windowHandle(); h && h->visibility() == QWindow::Minimized)
        h->showNormal();
    w->raise();
    w->activateWindow();
}

void DlgBackSoon(QWidget *w)
{
    QPointer<QWidget> p(w);
    for (int nMs : {0, 250, 1000})
        QTimer::singleShot(nMs, w, [p] {
            if (p)
                DlgBack(p);
        });
}

class DlgFrmeFltr : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if ((e->type() != QEvent::WindowStateChange && e->type() != QEvent::Show) || !o->isWidgetType())
            return false;
        auto *w = static_cast<QWidget *>(o);
        if (!w->isWindow() || w->windowType() != Qt::Dialog)
            return false;
        // What the window manager did reaches the native window first.
        QWindow *h = w->windowHandle();
        if (e->type() == QEvent::Show && h && !h->property("DlgFrme").toBool()) {
            h->setProperty("DlgFrme", true);
            connect(h, &QWindow::visibilityChanged, w, [w](QWindow::Visibility v) {
                if (v == QWindow::Minimized)
                    DlgBackSoon(w);
            });
        }
        if (DlgAway(w))
            DlgBackSoon(w);
        return false;
    }
};
} // namespace

void DlgFrmeWatch(QObject *pOwnr)
{
    qApp->installEventFilter(new DlgFrmeFltr(pOwnr));
}

void PlaceWatch(QWidget *pForm)
{
    pForm->installEventFilter(new PlaceFltr(pForm));
}

void GrowWatch(QMdiSubWindow *pSub)
{
    pSub->installEventFilter(new GrowFltr(pSub));
}

void TabFit(QTabWidget *pTabs)
{
    if (pTabs->property("TabFit").toBool())
        return;
    pTabs->setProperty("TabFit", true);
    new TabFltr(pTabs);
}

void FocusHook(QWidget *pCtrl, std::function<void()> fn)
{
    if (pCtrl && fn)
        pCtrl->installEventFilter(new FocusFltr(pCtrl, std::move(fn)));
}

void FormActvBind(QWidget *pForm, std::function<void()> fnActv)
{
    pForm->installEventFilter(new ActvFltr(pForm, std::move(fnActv)));
}
