#include "forms/EntryUtil.h"

#include "forms/FormUtil.h"
#include "model/ApplGlob.h"
#include "model/MdlType.h"
#include "platform/MsgBox.h"
#include "platform/NumText.h"

#include <QApplication>
#include <QCoreApplication>
#include <QMouseEvent>
#include <QTimer>
#include <QLocale>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <memory>

// ---- Entry routines --------------------------------------------------------------------------

namespace {

// Set while FocusRedo walks the focus through a field that has just been accepted, so that
// the field does not check (and warn about) the same value again.
int s_nRedo = 0;

void Yield() { QCoreApplication::processEvents(); }

// The control that was taking the focus when a field's leave check last refused, by a key (a
// shortcut or the default button): its handler's FocusTest answers "refused" once, so that the
// user sees the refusal once. Cleared when the next check starts or the field is edited.
QPointer<QWidget> s_pRfsdFor;

// A mouse press on another control takes the focus before the press reaches that control, so a
// field's leave check runs in between. A check that yields to the event loop (a message box, the
// serial control) would let the release of a quick click arrive before its press, and the click
// would be lost with the control left drawn pressed. The guard holds such a release back and lets
// the click happen after the check when it accepts; when the check refuses, the click never
// reaches its control.
class ClickGard : public QObject {
public:
    static ClickGard &Inst()
    {
        static ClickGard *p = [] {
            auto *g = new ClickGard;
            QCoreApplication::instance()->installEventFilter(g);
            return g;
        }();
        return *p;
    }

    void Leave(QWidget *pFld, bool bMouse, const std::function<void()> &fnCheck)
    {
        // The check runs inside the field's focus change and may show a message: the field's
        // window stays until the focus change is over, whatever closes meanwhile.
        const KeepGard kept({pFld});
        s_pRfsdFor = nullptr;
        const bool bFail = FocusFail;
        FocusFail = false;
        struct Keep {
            bool b;
            ~Keep()
            {
                // An earlier refusal still stands when this check accepts.
                if (!FocusFail)
                    FocusFail = b;
            }
        } keep{bFail};
        // The control that takes the focus: during the focus change it is already the focus widget.
        QPointer<QWidget> pTakr = QApplication::focusWidget();
        if (pTakr == pFld)
            pTakr = nullptr;
        if (!bMouse) {
            fnCheck();
            if (FocusFail)
                s_pRfsdFor = pTakr;
            return;
        }
        m_pWndw = pFld ? pFld->window() : nullptr;
        m_pRels.reset();
        ++m_nChck;
        fnCheck();
        --m_nChck;
        // The press that moved the focus reaches its control right after this: let it through
        // unless the check refused or its release came first.
        if (FocusFail) {
            m_bEatPres = true;
            m_bEatRels = !m_pRels;
            m_pRels.reset();
        } else if (m_pRels) {
            m_bEatPres = true;
            std::shared_ptr<QMouseEvent> pRels(m_pRels.release());
            QPointer<QWidget> pTo = m_pRelsTo;
            QTimer::singleShot(0, this, [pRels, pTo] { Replay(pTo, *pRels); });
        }
        // Nothing is held beyond this press.
        QTimer::singleShot(0, this, [this] {
            m_bEatPres = false;
            m_bEatRels = false;
        });
    }

protected:
    bool eventFilter(QObject *o, QEvent *e) override
    {
        const QEvent::Type t = e->type();
        if (t != QEvent::MouseButtonPress && t != QEvent::MouseButtonDblClick && t != QEvent::MouseButtonRelease)
            return false;
        auto *w = qobject_cast<QWidget *>(o);
        if (!w || !m_pWndw || w->window() != m_pWndw)
            return false;
        if (t == QEvent::MouseButtonRelease) {
            if (m_nChck > 0 && !m_pRels) {
                m_pRels.reset(static_cast<QMouseEvent *>(e)->clone());
                m_pRelsTo = w;
                return true;
            }
            if (m_bEatRels) {
                m_bEatRels = false;
                return true;
            }
            return false;
        }
        if (m_bEatPres) {
            m_bEatPres = false;
            return true;
        }
        return false;
    }

private:
    // The click as the control would have had it: press and release where the release was.
    static void Replay(QWidget *pTo, const QMouseEvent &r)
    {
        if (!pTo || !pTo->isEnabled() || !pTo->isVisible())
            return;
        QMouseEvent pres(QEvent::MouseButtonPress, r.position(), r.scenePosition(), r.globalPosition(), r.button(),
                         r.buttons() | r.button(), r.modifiers());
        QCoreApplication::sendEvent(pTo, &pres);
        if (!pTo)
            return;
        QMouseEvent rels(QEvent::MouseButtonRelease, r.position(), r.scenePosition(), r.globalPosition(), r.button(),
                         r.buttons() & ~r.button(), r.modifiers());
        QCoreApplication::sendEvent(pTo, &rels);
    }

    QPointer<QWidget> m_pWndw;
    int m_nChck = 0;
    std::unique_ptr<QMouseEvent> m_pRels;
    QPointer<QWidget> m_pRelsTo;
    bool m_bEatPres = false;
    bool m_bEatRels = false;
};

// The active control of the window that holds pCtrl.
QWidget *ActvCtrl(QWidget *pCtrl)
{
    QWidget *w = pCtrl ? pCtrl->window() : nullptr;
    return w ? w->focusWidget() : nullptr;
}

class FieldFltr : public QObject {
public:
    FieldFltr(QLineEdit *pFld, FieldHooks h) : QObject(pFld), m_pFld(pFld), m_pObj(pFld), m_h(std::move(h))
    {
        connect(pFld, &QLineEdit::textEdited, this, [] { s_pRfsdFor = nullptr; });
    }

protected:
    bool eventFilter(QObject *o, QEvent *e) override
    {
        // A box being destroyed (its focus goes as it does) is no longer a line edit: nothing of
        // it is checked or handled.
        if (o != m_pObj || !qobject_cast<QLineEdit *>(o))
            return false;
        const QEvent::Type t = e->type();
        if ((t == QEvent::FocusIn || t == QEvent::FocusOut) && FormGone(o)) {
            m_bHasFocus = false;
            return false;
        }
        switch (t) {
        case QEvent::FocusIn:
            m_bHasFocus = true;
            Got();
            break;
        case QEvent::FocusOut: {
            const auto r = static_cast<QFocusEvent *>(e)->reason();
            // Another window coming up (a message box, a menu) is not leaving the field.
            if (r == Qt::ActiveWindowFocusReason || r == Qt::PopupFocusReason)
                break;
            // Only a field that really had the focus validates; a focus handed over and taken
            // back while another field refused does not count.
            if (!m_bHasFocus)
                break;
            m_bHasFocus = false;
            if (s_nRedo == 0) {
                // The check may show a message, and a window may close and go meanwhile: the
                // box (and this filter with it) may be gone afterwards, and then nothing else
                // may see the event.
                const QPointer<QObject> pLive(o);
                FieldLeave(m_pFld, static_cast<QFocusEvent *>(e), [this] { Lost(); });
                if (!pLive)
                    return true;
            }
            break;
        }
        case QEvent::KeyPress: {
            const int k = static_cast<QKeyEvent *>(e)->key();
            if (k == Qt::Key_Return || k == Qt::Key_Enter) {
                const QPointer<QObject> pLive(o);
                Lost();
                if (pLive)
                    Got();
                return true;
            }
            if (k == Qt::Key_Escape) {
                if (m_h.Stored)
                    m_pFld->setText(m_h.Stored());
                return true;
            }
            break;
        }
        case QEvent::ShortcutOverride: {
            // Keep a dialog's default button and its Esc from seeing the two keys.
            const int k = static_cast<QKeyEvent *>(e)->key();
            if (k == Qt::Key_Return || k == Qt::Key_Enter || k == Qt::Key_Escape)
                e->accept();
            break;
        }
        default:
            break;
        }
        return false;
    }

private:
    void Got()
    {
        SelAllText(m_pFld);
        if (m_h.GotFocus)
            m_h.GotFocus();
    }
    void Lost()
    {
        // A message box shown by the check must not start a second check of the same field.
        if (m_bInLost || !m_h.LostFocus)
            return;
        m_bInLost = true;
        QPointer<QObject> alive(this);
        m_h.LostFocus();
        if (alive)
            m_bInLost = false;
    }

    QPointer<QLineEdit> m_pFld;
    const QObject *m_pObj;
    FieldHooks m_h;
    bool m_bHasFocus = false;
    bool m_bInLost = false;
};

} // namespace

void FieldLeave(QWidget *pFld, QFocusEvent *e, const std::function<void()> &fnCheck)
{
    if (!fnCheck || FormGone(pFld))
        return;
    const Qt::FocusReason r = e ? e->reason() : Qt::OtherFocusReason;
    if (r == Qt::ActiveWindowFocusReason || r == Qt::PopupFocusReason)
        return;
    ClickGard::Inst().Leave(pFld, r == Qt::MouseFocusReason, fnCheck);
}

bool FocusTest(QWidget *pCtrl)
{
    // A key that activated this control moved the focus first, and the field's check refused and
    // said so: once is enough.
    if (pCtrl && s_pRfsdFor == pCtrl) {
        s_pRfsdFor = nullptr;
        FocusFail = true;
        return true;
    }
    FocusFail = false;
    const QPointer<QWidget> p(pCtrl);
    if (pCtrl)
        pCtrl->setFocus(Qt::OtherFocusReason);
    Yield();
    // The refusal is answered here, not a second time.
    s_pRfsdFor = nullptr;
    // A field's check and the events let through may have closed the control's window, or
    // deleted it: its caller then does nothing either.
    if (pCtrl && (!p || FormGone(p)))
        return true;
    return FocusFail;
}

void FocusBack(QWidget *pCtrl)
{
    FocusFail = true;
    if (pCtrl)
        pCtrl->setFocus(Qt::OtherFocusReason);
}

void EntrRefuse(QWidget *pFld, const QString &sText)
{
    const QPointer<QWidget> p(pFld);
    const KeepGard keep({pFld});
    MsgBox(sText, vbOKOnly);
    if (p)
        FocusBack(p);
    else
        FocusFail = true;
}

bool EntrDoneTest(QWidget *pCtrl, std::initializer_list<EntrDoneFld> aFld)
{
    if (FocusTest(pCtrl))
        return true;
    for (const EntrDoneFld &f : aFld)
        if (f.pFld && f.pFld->isVisible() && !f.fnTest()) {
            EntrRefuse(f.pFld, f.sText);
            return true;
        }
    return false;
}

void FocusRedo(QWidget *pActv, QWidget *pEdit)
{
    if (!pActv || !pEdit || pActv == pEdit)
        return;
    ++s_nRedo;
    pEdit->setFocus(Qt::OtherFocusReason);
    pActv->setFocus(Qt::OtherFocusReason);
    --s_nRedo;
}

bool FocusValidate(QWidget *pFld, QWidget *pOthr)
{
    FocusFail = false;
    if (!pFld)
        return FocusFail;
    // Both yield: the field and the other control are looked at again afterwards, and a window
    // that closed or went meanwhile counts as a refusal.
    const QPointer<QWidget> pF(pFld), pO(pOthr);
    const auto Gone = [&] { return !pF || FormGone(pF) || (pOthr && !pO); };
    if (ActvCtrl(pFld) != pFld) {
        pFld->setFocus(Qt::OtherFocusReason);
        Yield();
    }
    if (!Gone() && !FocusFail && ActvCtrl(pFld) == pFld && pOthr) {
        pOthr->setFocus(Qt::OtherFocusReason);
        Yield();
        if (!Gone() && !FocusFail)
            pFld->setFocus(Qt::OtherFocusReason);
    }
    s_pRfsdFor = nullptr;
    if (Gone())
        FocusFail = true;
    return FocusFail;
}

void SelAllText(QWidget *pCtrl)
{
    if (auto *e = qobject_cast<QLineEdit *>(pCtrl))
        e->setSelection(0, int(e->text().size()));
}

void FieldBind(QLineEdit *pFld, FieldHooks h)
{
    if (!pFld)
        return;
    pFld->installEventFilter(new FieldFltr(pFld, std::move(h)));
}

bool EntrInt16Take(QLineEdit *pFld, int16_t &n, int16_t nMin, int16_t nMax)
{
    if (EntrInt16(pFld->text(), n, nMin, nMax))
        return true;
    EntrRefuse(pFld, EntrRngText(nMin, nMax));
    return false;
}

bool EntrInt32Take(QLineEdit *pFld, int32_t &n, int32_t nMin, int32_t nMax)
{
    if (EntrInt32(pFld->text(), n, nMin, nMax))
        return true;
    EntrRefuse(pFld, EntrRngText(nMin, nMax));
    return false;
}
