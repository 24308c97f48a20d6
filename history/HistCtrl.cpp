/*
 * Gives the reader windows their shared input handling: key filters turn arrow presses into steps,
 * typed numbers are checked before they are used, and HistForm routes activation and focus events.
 * A box left goes from its text through SlctNmbr and BoxTake to MetrSlct, which works on the
 * global CurrMetr. WaitEnbl runs a nested event loop, so other handlers may run before it returns.
 */
#include "history/HistCtrl.h"
#include "forms/FormSlct.h"

#include "editors/frmLogf.h"
#include "forms/EntryUtil.h"
#include "forms/FormUtil.h"
#include "model/ApplGlob.h"
#include "model/MdlType.h"
#include "model/PjctData.h"
#include "platform/MsgBox.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

class ArrwFltr : public QObject {
public:
    // The box is the filter's parent, so the filter lives exactly as long as the box it watches.
    ArrwFltr(QLineEdit *p, std::function<void(int)> fn, int nShft) : QObject(p), m_fn(std::move(fn)), m_nShft(nShft) {}

protected:
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() != QEvent::KeyPress)
            return false;
        auto *k = static_cast<QKeyEvent *>(e);
        if (k->modifiers() & (Qt::ControlModifier | Qt::AltModifier))
            return false;
        if (k->key() != Qt::Key_Up && k->key() != Qt::Key_Down)
            return false;
        const int n = (k->modifiers() & Qt::ShiftModifier) ? m_nShft : 1;
        m_fn(k->key() == Qt::Key_Up ? n : -n);
        return true;
    }

private:
    std::function<void(int)> m_fn;
    int m_nShft;
};

} // namespace

void ArrwStepBind(QLineEdit *pBox, std::function<void(int nDelta)> fnStep, int nShft)
{
    pBox->installEventFilter(new ArrwFltr(pBox, std::move(fnStep), nShft));
}

std::optional<int32_t> SlctNmbr(const QString &sText, int32_t nLow, int32_t nHigh)
{
    bool bOk = false;
    // Empty text fails the conversion; "inf" and "nan" convert, so the finite test has to turn
    // them away.
    const double x = sText.trimmed().toDouble(&bOk);
    if (!bOk || !std::isfinite(x))
        return std::nullopt;
    // A typed fraction goes to the nearest whole number, halves to even.
    const double r = std::nearbyint(x);
    // The range is tested after rounding and before the cast: with nLow 1, 0.6 becomes 1 and
    // passes, 0.5 becomes 0 and is refused, and no value too large for int32_t reaches the cast.
    if (r < nLow || r > nHigh)
        return std::nullopt;
    return int32_t(r);
}

std::optional<int32_t> BoxTake(QLineEdit *pBox, int32_t nLow, int32_t nHigh)
{
    const auto n = SlctNmbr(pBox->text(), nLow, nHigh);
    if (!n) {
        MsgBox(QStringLiteral("Value must lie between %1 and %2.").arg(nLow).arg(nHigh));
        FocusBack(pBox);
    }
    return n;
}

void MetrBoxLost(QLineEdit *pBox)
{
    if (const auto n = BoxTake(pBox, 1, MdlTCurr.Mtrs)) {
        MetrSlct(int16_t(*n), false);
        // The box is rewritten from CurrMetr, so a typed 2.4 then reads as a whole number.
        pBox->setText(QString::number(CurrMetr));
    }
}

void MetrBoxStep(QWidget *pForm, int nDelta)
{
    const int n = std::clamp(CurrMetr + nDelta, 1, int(MdlTCurr.Mtrs));
    if (n != CurrMetr) {
        MetrSlct(int16_t(n), false);
        pForm->activateWindow();
    }
}

namespace {

// Ends a local event loop when the watched window is enabled again or goes.
class EnblWatch : public QObject {
public:
    EnblWatch(QWidget *p, QEventLoop &loop) : m_p(p), m_loop(loop)
    {
        p->installEventFilter(this);
        // A destroyed window sends no EnabledChange, so its destruction has to end the loop as
        // well.
        connect(p, &QObject::destroyed, &loop, &QEventLoop::quit);
    }

protected:
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == QEvent::EnabledChange && m_p && m_p->isEnabled())
            m_loop.quit();
        return false;
    }

private:
    QPointer<QWidget> m_p;
    QEventLoop &m_loop;
};

} // namespace

void WaitEnbl(QWidget *pForm)
{
    QPointer<QWidget> p(pForm);
    // An enabled window must return here, since the loop would otherwise wait for a change that
    // may not come.
    if (!p || p->isEnabled())
        return;
    QEventLoop loop;
    EnblWatch w(pForm, loop);
    loop.exec();
    // The window may have been destroyed during the loop; callers must allow for that too.
    if (p)
        p->removeEventFilter(&w);
}


void HistForm::HintSet(QWidget *pCtrl, const QString &sHint)
{
    pCtrl->setProperty("Hint", sHint);
    pCtrl->installEventFilter(this);
}

HistForm::HistForm(QWidget *pParent) : QWidget(pParent)
{
    FormActvBind(this, [this] { FormActv(); });
}

bool HistForm::event(QEvent *e)
{
    // The first showing fills the window's boxes before the focus reaches any of them (a box left
    // empty would refuse the focus's leaving it); nothing of it yields.
    if (e->type() == QEvent::Show && !m_bActv)
        FormActv();
    return QWidget::event(e);
}

bool HistForm::eventFilter(QObject *o, QEvent *e)
{
    if (e->type() == QEvent::FocusIn && !(o->objectName() == QLatin1String("cmdLogf") && LogfDone)) {
        // A control without a hint, or a window without lblNote, leaves the note as it was.
        const QVariant v = o->property("Hint");
        auto *pNote = findChild<QLabel *>(QStringLiteral("lblNote"));
        if (v.isValid() && pNote)
            pNote->setText(v.toString());
    }
    return QWidget::eventFilter(o, e);
}
