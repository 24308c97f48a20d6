#include "FormUtil.h"
#include <QEvent>
#include <QElapsedTimer>

#include "ApplGlob.h"
#include "CtrlFit.h"
#include "CtrlKit.h"
#include "frmMain_MDI.h"

#include <QAbstractButton>
#include <QApplication>
#include <QColor>
#include <QKeyEvent>
#include <QTimer>
#include <QDialog>
#include <QEventLoop>
#include <QPointer>
#include <QTabBar>
#include <QTabWidget>
#include <QHash>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QFontMetrics>
#include <QLayout>
#include <QPalette>
#include <QStyle>
#include <QWidget>

#include <algorithm>

QColor WinColr(uint32_t nBgr)
{
    return QColor(int(nBgr & 0xFF), int((nBgr >> 8) & 0xFF), int((nBgr >> 16) & 0xFF));
}

namespace {
// Colour values of the presets.
constexpr uint32_t ColrLtYl = 0xE0FFFF, ColrBlue = 0xFF0000, ColrDkGr = 0x004000, ColrGren = 0x008000,
                   ColrWhit = 0xFFFFFF, ColrBlck = 0x000000, ColrRed = 0x0000FF, ColrYelw = 0x00FFFF,
                   ColrBrGr = 0x00FF00, ColrBrwn = 0x004080, ColrPlGr = 0xC0FFC0, ColrLtGr = 0x80FF80,
                   ColrPlRd = 0xC0C0FF, ColrDkRd = 0x0000C0;

// Locked: the control shows its value but takes no entry. Only controls that know the property.
void LockSet(QWidget *p, bool bLock)
{
    if (p->metaObject()->indexOfProperty("readOnly") >= 0)
        p->setProperty("readOnly", bLock);
}

void TabStopSet(QWidget *p, bool bStop)
{
    Qt::FocusPolicy f = p->focusPolicy();
    if (bStop)
        p->setFocusPolicy(Qt::FocusPolicy(f | Qt::TabFocus | Qt::ClickFocus));
    else
        p->setFocusPolicy(Qt::FocusPolicy(f & ~Qt::TabFocus));
}

// A plain widget becomes a child window of the main window; dialogs and windows stay on their own.
bool FormIsChld(const QWidget *p)
{
    if (qobject_cast<QMdiSubWindow *>(p->parentWidget()))
        return true;
    const Qt::WindowType t = p->windowType();
    return (t == Qt::Widget || t == Qt::Window) && !p->inherits("QDialog") && !p->inherits("QMainWindow");
}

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

// Each FormOpen that shows a window counts here: a window shown since a step was planned keeps the
// front that step would have taken from it.
int OpenSeq = 0;

// The frame to come to the front once pGone has closed: its opener while that is still shown, else
// the newest of aHist (the frames in the order they were last active) still shown.
void FrntBack(QMdiArea *pArea, QMdiSubWindow *pGone, QPointer<QWidget> pOpnr, const QList<QMdiSubWindow *> &aHist)
{
    QList<QPointer<QMdiSubWindow>> aPrev;
    for (QMdiSubWindow *p : aHist)
        if (p != pGone)
            aPrev.append(p);
    const int nSeq = OpenSeq;
    const auto Shown = [](const QMdiSubWindow *p) { return p && p->isVisible() && p->widget() && !p->widget()->isHidden(); };
    QTimer::singleShot(0, pArea, [pArea, pOpnr, aPrev, nSeq, Shown] {
        if (OpenSeq != nSeq)
            return;
        QMdiSubWindow *pBack = qobject_cast<QMdiSubWindow *>(pOpnr.data());
        for (qsizetype i = aPrev.size() - 1; !Shown(pBack) && i >= 0; --i)
            pBack = aPrev[i];
        if (Shown(pBack) && pArea->currentSubWindow() != pBack)
            pArea->setActiveSubWindow(pBack);
    });
}

QHash<QString, FormMaker> &Makers()
{
    static QHash<QString, FormMaker> h;
    return h;
}

// Core's part of a window, one object of the window's own (see FormUtil.h). Found through a table
// by address, never through the window, so that a control asks safely while its window dies.
class FormHold : public QObject {
public:
    explicit FormHold(QWidget *pForm) : QObject(pForm), m_pForm(pForm)
    {
        Tabl().insert(pForm, this);
        pForm->installEventFilter(this);
    }
    ~FormHold() override { Tabl().remove(m_pForm); }

    static FormHold *Of(const QObject *p) { return Tabl().value(p); }
    static FormHold *Make(QWidget *pForm)
    {
        FormHold *h = Of(pForm);
        return h ? h : new FormHold(pForm);
    }
    // Ahead of filters installed since (a frame's own filter on its widget among them).
    void Frnt() { m_pForm->installEventFilter(this); }

    bool Gone() const
    {
        // A window being destroyed has fallen back to a class below its own; a window closed or
        // hidden is hidden. Neither counts before the window has shown once.
        return m_pMeta && (m_pForm->metaObject() != m_pMeta || m_pForm->isHidden());
    }

    void FrmeSet(QMdiSubWindow *pSub)
    {
        m_pFrme = pSub;
        Frnt();
        // The window gone, its frame goes too (a frame that closes first takes the window along).
        QPointer<QObject> ps(pSub);
        connect(m_pForm, &QObject::destroyed, pSub, [ps] {
            if (ps)
                ps->deleteLater();
        });
    }

    void CmndBgin(bool bRfse)
    {
        ++m_nCmnd;
        if (bRfse)
            ++m_nRfse;
        Frnt();
    }
    void CmndEnd(bool bRfse)
    {
        if (bRfse && m_nRfse > 0)
            --m_nRfse;
        if (m_nCmnd > 0 && --m_nCmnd == 0 && m_bClosPend) {
            // The close asked meanwhile, once the command's own code has returned.
            QPointer<QWidget> p(m_pForm);
            QTimer::singleShot(0, m_pForm, [p, this] {
                if (p && m_nCmnd == 0) {
                    m_bClosPend = false;
                    p->close();
                }
            });
        }
    }
    bool CmndRuns() const { return m_nCmnd > 0; }
    bool ClosPend() const { return m_bClosPend; }

    QPointer<QAbstractButton> pCncl;
    // The frame of the window that opened this one, which comes to the front as this one closes.
    QPointer<QWidget> pOpnr;

protected:
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (o != m_pForm)
            return false;
        switch (e->type()) {
        case QEvent::Close:
            // A window that refuses the close itself while its command runs is asked as usual.
            if (m_nCmnd > 0 && m_nRfse == 0) {
                m_bClosPend = true;
                e->ignore();
                return true;
            }
            break;
        case QEvent::Show:
            if (!m_pMeta) {
                m_pMeta = m_pForm->metaObject();
                // Boxes and grids built after the window's load handler.
                CtrlFitWatch(m_pForm);
            }
            break;
        case QEvent::ShowToParent:
            if (m_pFrme && m_pFrme->isHidden())
                m_pFrme->show();
            break;
        case QEvent::HideToParent:
            // A frame minimized or rolled up hides its window itself: that is not the window's own.
            if (auto *pSub = qobject_cast<QMdiSubWindow *>(m_pFrme.data());
                pSub && !pSub->isHidden() && !pSub->isMinimized() && !pSub->isShaded()) {
                // The area hands the front to a window of its own choosing as this one goes: the
                // opener, else the one active before, takes it back once the area is done.
                QMdiArea *pArea = pSub->mdiArea();
                const bool bFrnt = pArea && pArea->currentSubWindow() == pSub;
                const QList<QMdiSubWindow *> aHist =
                    bFrnt ? pArea->subWindowList(QMdiArea::ActivationHistoryOrder) : QList<QMdiSubWindow *>();
                pSub->hide();
                if (bFrnt)
                    FrntBack(pArea, pSub, pOpnr, aHist);
            }
            break;
        case QEvent::KeyPress: {
            // Esc that reached the window itself: no control of it took the key.
            auto *k = static_cast<QKeyEvent *>(e);
            if (k->key() == Qt::Key_Escape && (k->modifiers() & ~Qt::KeypadModifier) == 0 && pCncl &&
                pCncl->isVisible() && pCncl->isEnabled()) {
                pCncl->click();
                return true;
            }
            break;
        }
        default:
            break;
        }
        return false;
    }

private:
    static QHash<const QObject *, FormHold *> &Tabl()
    {
        static QHash<const QObject *, FormHold *> h;
        return h;
    }

    QWidget *m_pForm;
    // The frame, held as a plain widget: one being destroyed is no longer a QMdiSubWindow.
    QPointer<QWidget> m_pFrme;
    const QMetaObject *m_pMeta = nullptr;
    int m_nCmnd = 0;
    int m_nRfse = 0; // of those commands, the ones whose window refuses a close itself
    bool m_bClosPend = false;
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
} // namespace

namespace {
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

void TabFit(QTabWidget *pTabs)
{
    if (pTabs->property("TabFit").toBool())
        return;
    pTabs->setProperty("TabFit", true);
    new TabFltr(pTabs);
}
} // namespace

void FormCnclSet(QWidget *pForm, QAbstractButton *pBtn)
{
    if (pForm)
        FormHold::Make(pForm)->pCncl = pBtn;
}

bool FormGone(const QObject *pCtrl)
{
    for (const QObject *p = pCtrl; p; p = p->parent())
        if (const FormHold *h = FormHold::Of(p))
            if (h->Gone())
                return true;
    return false;
}

void FocusHook(QWidget *pCtrl, std::function<void()> fn)
{
    if (pCtrl && fn)
        pCtrl->installEventFilter(new FocusFltr(pCtrl, std::move(fn)));
}

void FormPost(QObject *pCtrl, std::function<void()> fn)
{
    if (!pCtrl || !fn)
        return;
    // pCtrl is the call's context: deleted first, it takes the call along.
    QMetaObject::invokeMethod(
        pCtrl,
        [pCtrl, fn = std::move(fn)] {
            if (!FormGone(pCtrl))
                fn();
        },
        Qt::QueuedConnection);
}

void FormCmndBgin(QWidget *pForm, bool bRfse)
{
    if (pForm)
        FormHold::Make(pForm)->CmndBgin(bRfse);
}

void FormCmndEnd(QWidget *pForm, bool bRfse)
{
    if (FormHold *h = FormHold::Of(pForm))
        h->CmndEnd(bRfse);
}

bool FormCmndRuns(const QWidget *pForm)
{
    const FormHold *h = FormHold::Of(pForm);
    return h && h->CmndRuns();
}

bool FormClosPend(const QWidget *pForm)
{
    const FormHold *h = FormHold::Of(pForm);
    return h && h->ClosPend();
}

void FormInit(QWidget *pForm)
{
    if (!pForm)
        return;
    FormHold::Make(pForm);
    if (frmMain_MDI *pMain = MainWndwLoaded())
        pForm->setWindowIcon(pMain->windowIcon());
    if (auto *p = pForm->findChild<QWidget *>(QStringLiteral("lblMbusStat"))) {
        CtrlBack(p, WinColr(ColrLtGr));
        CtrlFore(p, WinColr(ColrBlue));
        CtrlBold(p, true);
    }
    if (auto *p = pForm->findChild<QWidget *>(QStringLiteral("lblNote")))
        StylNote(p, true);
    // A tab control takes the focus when clicked, so that a field left for it checks its value first.
    for (QTabBar *p : pForm->findChildren<QTabBar *>())
        p->setFocusPolicy(Qt::StrongFocus);
    for (QTabWidget *p : pForm->findChildren<QTabWidget *>())
        TabFit(p);
    CtrlFitWatch(pForm);
}

void FormPlace(QWidget *pForm, int16_t x, int16_t y)
{
    if (!pForm)
        return;
    frmMain_MDI *pMain = MainWndwLoaded();
    if (!pMain)
        return;
    x = int16_t(qBound(-10, int(x), 10));
    y = int16_t(qBound(-10, int(y), 10));
    // A child window's load handler runs before it has its sub-window: keep the place, and the
    // opener applies it once the window sits in the client area.
    pForm->setProperty("FormPlaceX", int(x));
    pForm->setProperty("FormPlaceY", int(y));
    if (FormIsChld(pForm) && !qobject_cast<QMdiSubWindow *>(pForm->parentWidget()))
        return;
    QWidget *pArea = pMain->MdiArea()->viewport();
    const float W = float(pArea->width()), H = float(pArea->height());
    // A child window moves its sub-window frame inside the client area; any other window moves on
    // the screen, relative to where the client area lies.
    auto *pSub = qobject_cast<QMdiSubWindow *>(pForm->parentWidget());
    QWidget *pMove = pSub ? static_cast<QWidget *>(pSub) : pForm;
    const QSize sz = pMove->frameGeometry().size();
    QPoint d;
    if (!pSub) {
        d = pArea->mapToGlobal(QPoint(0, 0));
        if (!pForm->property("FormPlaceFltr").toBool()) {
            pForm->setProperty("FormPlaceFltr", true);
            pForm->installEventFilter(new PlaceFltr(pForm));
        }
    }
    const float left = (W - float(sz.width())) / 20.0f * float(x + 10) + float(d.x());
    const float top = (H - float(sz.height())) / 20.0f * float(y + 10) + float(d.y());
    // A window larger than the client area would go off its top or left edge, title bar and all:
    // keep that corner inside, where the user can still take hold of it.
    pMove->move(std::max(qRound(left), d.x()), std::max(qRound(top), d.y()));
}

void FormFit(QWidget *pForm, int nDsgnWdth)
{
    if (!pForm)
        return;
    // The title bar holds the caption beside its icon and buttons, about a bar's height each.
    QFont fCptn = QApplication::font("QMdiSubWindowTitleBar");
    fCptn.setBold(true);
    const int nBar = pForm->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, pForm);
    const int nCptn = QFontMetrics(fCptn).horizontalAdvance(pForm->windowTitle()) + 4 * std::max(nBar, 20);
    int nWdth = std::max({nDsgnWdth, nCptn, pForm->minimumWidth()});
    if (QLayout *pLayo = pForm->layout()) {
        pLayo->activate();
        nWdth = std::max(nWdth, pLayo->minimumSize().width());
        nWdth = std::max(nWdth, pLayo->sizeHint().width());
    }
    if (pForm->minimumWidth() == pForm->maximumWidth())
        pForm->setFixedWidth(nWdth);
    else if (pForm->width() < nWdth)
        pForm->resize(nWdth, pForm->height());
}

void StylStat(QWidget *p, bool bFail)
{
    if (!p)
        return;
    CtrlBack(p, WinColr(bFail ? ColrPlRd : ColrLtGr));
    CtrlFore(p, WinColr(bFail ? ColrDkRd : ColrBlue));
}

void StylNote(QWidget *p, bool bBold)
{
    if (!p)
        return;
    CtrlBack(p, WinColr(ColrLtYl));
    CtrlFore(p, WinColr(ColrBlue));
    CtrlBold(p, bBold);
}

void StylLabl(QWidget *p, bool)
{
    if (!p)
        return;
    CtrlBack(p, WinColr(ColrLtYl));
    CtrlFore(p, WinColr(ColrDkGr));
    CtrlBold(p, true);
}

void StylSlct(QWidget *p, bool)
{
    if (!p)
        return;
    CtrlBack(p, WinColr(ColrWhit));
    CtrlFore(p, WinColr(ColrGren));
    CtrlBold(p, true);
}

void StylRdon(QWidget *p, bool)
{
    if (!p)
        return;
    CtrlBack(p, WinColr(ColrWhit));
    CtrlFore(p, WinColr(ColrBlck));
    LockSet(p, true);
    TabStopSet(p, false);
}

void StylEdit(QWidget *p, bool bChsr, bool)
{
    if (!p)
        return;
    CtrlBack(p, WinColr(ColrWhit));
    CtrlFore(p, WinColr(bChsr ? ColrRed : ColrBlue));
}

void StylIdnt(QWidget *p, bool bTag, int32_t nCtrlOpts, int32_t nAlrm)
{
    if (!p)
        return;
    if (bTag) {
        // Bit 15 of the control options: the meter is enabled.
        const uint32_t nBack = (nCtrlOpts & 0x8000) == 0 ? ColrBlck : nAlrm != 0 ? ColrRed : ColrGren;
        CtrlBack(p, WinColr(nBack));
        CtrlFore(p, WinColr(ColrWhit));
    } else {
        CtrlBack(p, WinColr(ColrLtYl));
        CtrlFore(p, WinColr(ColrBrwn));
    }
    CtrlBold(p, true);
}

void StylDspl(QWidget *p, bool bLive, bool bAlrm)
{
    if (!p)
        return;
    if (bLive) {
        CtrlBack(p, WinColr(bAlrm ? ColrRed : ColrBlck));
        CtrlFore(p, WinColr(ColrYelw));
    } else {
        CtrlBack(p, WinColr(ColrBlck));
        CtrlFore(p, WinColr(bAlrm ? ColrRed : ColrBrGr));
    }
    CtrlBold(p, true);
    LockSet(p, true);
    TabStopSet(p, bLive);
}

void StylIndc(QWidget *p)
{
    if (!p)
        return;
    CtrlBack(p, WinColr(ColrBlck));
    CtrlFore(p, WinColr(ColrPlGr));
    CtrlBold(p, true);
    LockSet(p, true);
    TabStopSet(p, false);
}

QString PrmIName(int16_t nDevc, int16_t nPrmInpt, bool bCapt)
{
    QString s = nDevc == 1 ? QStringLiteral("pulse frequency")
              : nPrmInpt == 1 ? QStringLiteral("flow rate")
                              : QStringLiteral("differential pressure");
    if (bCapt)
        s[0] = s[0].toUpper();
    return s;
}

QString VapoSpel()
{
    return Appl.UsEnglish ? QString() : QStringLiteral("u");
}

void FormMakerSet(const QString &sName, FormMaker fnMake)
{
    if (fnMake)
        Makers().insert(sName, std::move(fnMake));
    else
        Makers().remove(sName);
    if (frmMain_MDI *pMain = MainWndwLoaded())
        pMain->MenuRfsh();
}

bool FormMakerHas(const QString &sName)
{
    return Makers().contains(sName);
}

QWidget *FormFind(const QString &sName)
{
    if (frmMain_MDI *pMain = MainWndwLoaded()) {
        for (QMdiSubWindow *pSub : pMain->MdiArea()->subWindowList()) {
            QWidget *p = pSub->widget();
            // A window closed moments ago is on its way out (closing took its delete-on-close
            // mark): not the one to show again.
            if (p && p->objectName() == sName && !(p->isHidden() && !p->testAttribute(Qt::WA_DeleteOnClose)))
                return p;
        }
    }
    for (QWidget *p : QApplication::topLevelWidgets())
        if (p->objectName() == sName && !qobject_cast<QMdiSubWindow *>(p))
            return p;
    return nullptr;
}

bool FormIsOpen(const QString &sName)
{
    const QWidget *w = FormFind(sName);
    if (!w)
        return false;
    // A window that closed is hidden itself (its frame may only be hidden for a while, and a
    // minimised frame hides the window it holds).
    if (auto *pSub = qobject_cast<const QMdiSubWindow *>(w->parentWidget()); pSub && pSub->isMinimized())
        return true;
    return !w->isHidden();
}

QStringList FormMakerList()
{
    QStringList l = Makers().keys();
    l.sort();
    return l;
}

static void FormMiss(const QString &sName)
{
    if (FormMissHook)
        FormMissHook(sName);
}

QWidget *FormOpen(const QString &sName)
{
    const auto it = Makers().constFind(sName);
    if (it == Makers().constEnd()) {
        FormMiss(sName);
        return nullptr;
    }
    BusyGard busy;
    frmMain_MDI *pMain = MainWndwLoaded();
    QMdiSubWindow *pOpnr = pMain ? pMain->MdiArea()->currentSubWindow() : nullptr;
    QWidget *pForm = FormFind(sName);
    if (!pForm) {
        pForm = (*it)();
        if (pForm) {
            if (pForm->objectName().isEmpty())
                pForm->setObjectName(sName);
            pForm->setAttribute(Qt::WA_DeleteOnClose);
            // Dialogs and other top-level windows stay on their own; the rest live in the client area
            // (on their own too while there is no main window, as in a window's own tests).
            if (pMain && FormIsChld(pForm)) {
                QMdiSubWindow *pSub = pMain->MdiArea()->addSubWindow(pForm);
                pSub->setAttribute(Qt::WA_DeleteOnClose);
                pSub->installEventFilter(new GrowFltr(pSub));
                FormHold::Make(pForm)->FrmeSet(pSub);
                FormMnemWatch(pForm);
                pSub->adjustSize();
                const QVariant vx = pForm->property("FormPlaceX"), vy = pForm->property("FormPlaceY");
                if (vx.isValid() && vy.isValid())
                    FormPlace(pForm, int16_t(vx.toInt()), int16_t(vy.toInt()));
                pSub->show();
            } else {
                pForm->show();
            }
        }
    }
    if (pForm) {
        ++OpenSeq;
        if (auto *pSub = qobject_cast<QMdiSubWindow *>(pForm->parentWidget())) {
            if (pOpnr && pOpnr != pSub)
                FormHold::Make(pForm)->pOpnr = pOpnr;
            // A window it hid comes back with its frame, in front of the others.
            pForm->show();
            pSub->showNormal();
            pSub->raise();
            if (pMain)
                pMain->MdiArea()->setActiveSubWindow(pSub);
        } else {
            pForm->show();
            pForm->raise();
            pForm->activateWindow();
        }
        pForm->setFocus();
    }
    return pForm;
}

OpnrGard::OpnrGard()
{
    if (frmMain_MDI *pMain = MainWndwLoaded()) {
        m_pSub = pMain->MdiArea()->currentSubWindow();
        m_aSubs = pMain->MdiArea()->subWindowList();
    }
}

OpnrGard::~OpnrGard()
{
    frmMain_MDI *pMain = MainWndwLoaded();
    if (!pMain || !m_pSub)
        return;
    QMdiArea *pArea = pMain->MdiArea();
    // Now, and once the main window has taken the activation back, which may come later; a
    // window opened meanwhile keeps the front.
    const auto back = [pArea, pFrme = m_pSub, aSubs = m_aSubs, nSeq = OpenSeq] {
        auto *pSub = qobject_cast<QMdiSubWindow *>(pFrme.data());
        QMdiSubWindow *pCurr = pArea->currentSubWindow();
        if (!pSub || !pSub->isVisible() || pCurr == pSub || (pCurr && !aSubs.contains(pCurr)) || OpenSeq != nSeq)
            return;
        pArea->setActiveSubWindow(pSub);
    };
    back();
    QTimer::singleShot(50, pArea, back);
}

int DlgExec(QDialog &dlg)
{
    OpnrGard opnr;
    return dlg.exec();
}

int FormOpenModal(const QString &sName)
{
    const auto it = Makers().constFind(sName);
    if (it == Makers().constEnd()) {
        FormMiss(sName);
        return -1;
    }
    QPointer<QWidget> pForm = (*it)();
    if (!pForm)
        return -1;
    if (pForm->objectName().isEmpty())
        pForm->setObjectName(sName);
    OpnrGard opnr;
    int nRslt = 0;
    if (auto *pDlg = qobject_cast<QDialog *>(pForm.data())) {
        nRslt = pDlg->exec();
    } else {
        pForm->setAttribute(Qt::WA_DeleteOnClose, false);
        pForm->setWindowFlag(Qt::Window, true);
        pForm->setWindowModality(Qt::ApplicationModal);
        QEventLoop loop;
        // Closing hides the window; a window that deletes itself ends the wait as well.
        struct CloseSpy : QObject {
            QEventLoop *pLoop;
            explicit CloseSpy(QEventLoop *p) : pLoop(p) {}
            bool eventFilter(QObject *, QEvent *e) override
            {
                if (e->type() == QEvent::Hide)
                    pLoop->quit();
                return false;
            }
        } spy(&loop);
        pForm->installEventFilter(&spy);
        QObject::connect(pForm.data(), &QObject::destroyed, &loop, &QEventLoop::quit);
        pForm->show();
        if (pForm->isVisible())
            loop.exec();
        if (pForm)
            pForm->removeEventFilter(&spy);
    }
    delete pForm.data();
    return nRslt;
}

const char *const FormBindName[FormBindCount] = {"frmCnfgMetr", "frmOvrl", "frmMtrd", "frmRkiv", "frmAudtDetl"};

void FormBind()
{
    for (int i = 0; i < FormBindCount; ++i)
        FormBound[i] = FormMakerHas(QString::fromLatin1(FormBindName[i]));
}

namespace {
class ActvFltr : public QObject {
public:
    ActvFltr(QWidget *p, std::function<void()> fn) : QObject(p), m_p(p), m_fn(std::move(fn)) {}
    // A member, not a lambda: only a member connection can be kept unique across reparentings.
    // A sub-window activates inside show() or a switch of windows; what the window does on
    // activation (configuring the port lets events through) runs once that has ended, so that the
    // window cannot be closed and deleted under its own show.
    void Actv() { QMetaObject::invokeMethod(this, [this] { m_fn(); }, Qt::QueuedConnection); }

protected:
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (o != m_p)
            return false;
        if (e->type() == QEvent::WindowActivate && m_p->isWindow())
            m_fn();
        else if (e->type() == QEvent::ParentChange)
            if (auto *pSub = qobject_cast<QMdiSubWindow *>(m_p->parentWidget()))
                connect(pSub, &QMdiSubWindow::aboutToActivate, this, &ActvFltr::Actv, Qt::UniqueConnection);
        return false;
    }

private:
    QWidget *m_p;
    std::function<void()> m_fn;
};
} // namespace

void FormActvBind(QWidget *pForm, std::function<void()> fnActv)
{
    pForm->installEventFilter(new ActvFltr(pForm, std::move(fnActv)));
}
