#include "HistCtrl.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

SpinBtn::SpinBtn(const QString &sName, QWidget *pParent) : QWidget(pParent)
{
    setObjectName(sName);
    auto *l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(0);
    m_pUp = new QToolButton(this);
    m_pUp->setArrowType(Qt::UpArrow);
    m_pUp->setObjectName(sName + QStringLiteral("Up"));
    m_pDown = new QToolButton(this);
    m_pDown->setArrowType(Qt::DownArrow);
    m_pDown->setObjectName(sName + QStringLiteral("Down"));
    for (QToolButton *p : {m_pUp, m_pDown}) {
        p->setFixedSize(16, 11);
        p->setFocusPolicy(Qt::NoFocus);
        l->addWidget(p);
    }
    connect(m_pUp, &QToolButton::clicked, this, [this] { if (Step) Step(+1); });
    connect(m_pDown, &QToolButton::clicked, this, [this] { if (Step) Step(-1); });
}

namespace {

class ArrwFltr : public QObject {
public:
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
    const double x = sText.trimmed().toDouble(&bOk);
    if (!bOk || !std::isfinite(x))
        return std::nullopt;
    // A typed fraction goes to the nearest whole number, halves to even.
    const double r = std::nearbyint(x);
    if (r < nLow || r > nHigh)
        return std::nullopt;
    return int32_t(r);
}

namespace {

// Ends a local event loop when the watched window is enabled again or goes.
class EnblWatch : public QObject {
public:
    EnblWatch(QWidget *p, QEventLoop &loop) : m_p(p), m_loop(loop)
    {
        p->installEventFilter(this);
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
    if (!p || p->isEnabled())
        return;
    QEventLoop loop;
    EnblWatch w(pForm, loop);
    loop.exec();
    if (p)
        p->removeEventFilter(&w);
}

QLabel *PlainLabl(QWidget *pParent, const QString &sName, const QString &sText)
{
    auto *p = new QLabel(sText, pParent);
    if (!sName.isEmpty())
        p->setObjectName(sName);
    p->setTextFormat(Qt::PlainText);
    return p;
}
