// A window's lifetime: its set-up, place and size, its commands and close, its opener.
#include "forms/FormPriv.h"
#include "forms/FormUtil.h"

#include "forms/CtrlFit.h"
#include "forms/CtrlKit.h"
#include "forms/frmMain_MDI.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QFontMetrics>
#include <QHash>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QSet>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QWidget>

#include <algorithm>

namespace {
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

// The framework's part of a window, one object of the window's own (see FormUtil.h). Found through a table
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
                // Hiding the frame activates another window, whose handlers run meanwhile: all that
                // is needed afterwards is taken first, and nothing of this one is touched after.
                const QPointer<QMdiArea> pArea = pSub->mdiArea();
                const bool bFrnt = pArea && pArea->currentSubWindow() == pSub;
                const QList<QMdiSubWindow *> aHist =
                    bFrnt ? pArea->subWindowList(QMdiArea::ActivationHistoryOrder) : QList<QMdiSubWindow *>();
                const QPointer<QWidget> pBack = pOpnr;
                const QPointer<QObject> pLive(o);
                pSub->hide();
                if (bFrnt && pArea)
                    FrntBack(pArea, pSub, pBack, aHist);
                // Nothing else may see the event of a window gone.
                if (!pLive)
                    return true;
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
} // namespace

// A plain widget becomes a child window of the main window; dialogs and windows stay on their own.
bool FormIsChld(const QWidget *p)
{
    if (qobject_cast<QMdiSubWindow *>(p->parentWidget()))
        return true;
    const Qt::WindowType t = p->windowType();
    return (t == Qt::Widget || t == Qt::Window) && !p->inherits("QDialog") && !p->inherits("QMainWindow");
}

void FormFrmeSet(QWidget *pForm, QMdiSubWindow *pSub)
{
    FormHold::Make(pForm)->FrmeSet(pSub);
}

void FormOpnrSet(QWidget *pForm, QWidget *pOpnr)
{
    FormHold::Make(pForm)->pOpnr = pOpnr;
}

void FormOpenCount()
{
    ++OpenSeq;
}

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
        StylStat(p, false);
        CtrlBold(p, true);
    }
    if (auto *p = pForm->findChild<QWidget *>(QStringLiteral("lblNote"))) {
        StylNote(p, true);
        // A note of one line starts where one of three does, so the eye finds it in one place
        // whatever the field that took the focus.
        if (auto *l = qobject_cast<QLabel *>(p))
            l->setAlignment((l->alignment() & Qt::AlignHorizontal_Mask) | Qt::AlignTop);
    }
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
            PlaceWatch(pForm);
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

namespace {
// KeepGard's filter, on the application (a filter on a widget itself would upset the delivery of
// the event under way to it): it takes the deletions posted to kept widgets, for the gards to post
// again as they end.
class KeepFltr : public QObject {
public:
    static KeepFltr &Inst()
    {
        static KeepFltr *p = [] {
            auto *f = new KeepFltr;
            QCoreApplication::instance()->installEventFilter(f);
            return f;
        }();
        return *p;
    }
    QHash<const QObject *, int> aKeep; // widget kept: by how many gards
    QSet<const QObject *> aHeld;       // its deletion held back

protected:
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (e->type() != QEvent::DeferredDelete || !aKeep.contains(o))
            return false;
        aHeld.insert(o);
        return true;
    }
};
} // namespace

KeepGard::KeepGard(std::initializer_list<QWidget *> aWdgt)
{
    KeepFltr &f = KeepFltr::Inst();
    for (QWidget *p : aWdgt)
        for (QWidget *w = p; w; w = w->parentWidget())
            if (std::none_of(m_aKeep.cbegin(), m_aKeep.cend(), [w](const auto &k) { return k.first == w; })) {
                m_aKeep.append(std::make_pair(static_cast<const QObject *>(w), QPointer<QWidget>(w)));
                ++f.aKeep[w];
            }
}

KeepGard::~KeepGard()
{
    KeepFltr &f = KeepFltr::Inst();
    for (const auto &[pRaw, p] : std::as_const(m_aKeep)) {
        if (--f.aKeep[pRaw] > 0)
            continue;
        f.aKeep.remove(pRaw);
        // A widget deleted outright meanwhile has nothing left to delete. deleteLater posts nothing
        // more for an object it was called for once: a stand-in takes the deletion's place in the
        // queue, under the same rule for when it comes, and takes the widget along as it goes.
        if (f.aHeld.remove(pRaw) && p) {
            auto *pStnd = new QObject;
            QObject::connect(pStnd, &QObject::destroyed, p, [pWdgt = p] { delete pWdgt.data(); });
            pStnd->deleteLater();
        }
    }
}

OpnrGard::OpnrGard() : m_keep({QApplication::focusWidget()})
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
    // A dialog made on the stack with a parent dies with the parent: the parent waits for it.
    KeepGard keep({dlg.parentWidget()});
    return dlg.exec();
}
