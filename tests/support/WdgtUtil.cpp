/*
 * Plays the user on widgets by sending Qt test mouse and key events, with the typed entries
 * sharing one helper that replaces a box's text. Windows that block their opener are handled by 5
 * ms polling timers, so WhenUp, ModalDo or ModalScript must be set up before the command that
 * opens the window; their callbacks then run inside its event loop.
 */
#include "tests/support/WdgtUtil.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>

void Click(QWidget *pCtrl)
{
    if (!pCtrl)
        return;
    // A check box or option button takes the click on its box, which the control's middle may
    // miss when the control is wider than its text.
    if (qobject_cast<QCheckBox *>(pCtrl) || qobject_cast<QRadioButton *>(pCtrl))
        QTest::mouseClick(pCtrl, Qt::LeftButton, {}, QPoint(6, pCtrl->height() / 2));
    else
        QTest::mouseClick(pCtrl, Qt::LeftButton);
}

void Click(const QWidget *pRoot, const QString &sName) { Click(Ctl(pRoot, sName)); }

void ClickQuick(QWidget *pCtrl, QPoint pos)
{
    if (!pCtrl)
        return;
    // QPoint(0, 0) counts as null, so a click asked for there lands on the centre.
    const QPoint p = pos.isNull() ? pCtrl->rect().center() : pos;
    QPointer<QWidget> w = pCtrl;
    // Queued before the press, so an event loop run by the press handler delivers it midway;
    // otherwise the processEvents calls below do. The handler may delete the control, hence the
    // guarded pointer.
    QTimer::singleShot(0, pCtrl, [w, p] {
        if (w)
            QTest::mouseRelease(w, Qt::LeftButton, Qt::NoModifier, p);
    });
    QTest::mousePress(pCtrl, Qt::LeftButton, Qt::NoModifier, p);
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
}

static void Type(QWidget *pBox, const QString &sText)
{
    pBox->setFocus(Qt::OtherFocusReason);
    if (auto *p = qobject_cast<QLineEdit *>(pBox))
        p->selectAll();
    // Needed for an empty sText, which types no keys and would leave the old text standing.
    QTest::keyClick(pBox, Qt::Key_Delete);
    QTest::keyClicks(pBox, sText);
}

void Entr(QWidget *pBox, const QString &sText)
{
    if (!pBox)
        return;
    Type(pBox, sText);
    QTest::keyClick(pBox, Qt::Key_Return);
}

void Entr(const QWidget *pRoot, const QString &sName, const QString &sText) { Entr(Ctl(pRoot, sName), sText); }

void EntrMove(QWidget *pBox, const QString &sText, QWidget *pNext)
{
    if (!pBox || !pNext)
        return;
    Type(pBox, sText);
    pNext->setFocus(Qt::OtherFocusReason);
    QCoreApplication::processEvents();
}

void EntrTab(QWidget *pBox, const QString &sText)
{
    if (!pBox)
        return;
    Type(pBox, sText);
    QTest::keyClick(pBox, Qt::Key_Tab);
}

void WhenUp(std::function<QWidget *()> fnFind, std::function<void(QWidget *)> fn)
{
    auto *t = new QTimer;
    t->setInterval(5);
    QObject::connect(t, &QTimer::timeout, [t, fnFind = std::move(fnFind), fn = std::move(fn)] {
        QWidget *w = fnFind();
        if (!w || !w->isVisible())
            return;
        t->stop();
        t->deleteLater();
        fn(w);
    });
    t->start();
}

void ModalDo(std::function<void(QWidget *)> fn)
{
    WhenUp([] { return QApplication::activeModalWidget(); }, std::move(fn));
}

void ModalDo(const QString &sName, std::function<void(QWidget *)> fn)
{
    WhenUp([sName] {
        QWidget *w = QApplication::activeModalWidget();
        return w && w->objectName() == sName ? w : nullptr;
    }, std::move(fn));
}

ModalScript::ModalScript()
{
    m_tmr.setInterval(5);
    connect(&m_tmr, &QTimer::timeout, this, [this] { Tick(); });
    m_tmr.start();
}

void ModalScript::Tick()
{
    QWidget *w = QApplication::activeModalWidget();
    // A window already dealt with is passed over while it closes, and the stray clock starts
    // afresh.
    if (!w || w == m_pLast) {
        m_tWait.invalidate();
        return;
    }
    if (!m_aStep.empty() && w->objectName() == m_aStep.front().first) {
        // Dequeued before it runs, so Done() is already true during the last step.
        Step fn = std::move(m_aStep.front().second);
        m_aStep.pop_front();
        m_pLast = w;
        aSeen.append(w->objectName() + QLatin1Char(':') + w->windowTitle());
        fn(w);
        return;
    }
    // With "A" due and "B" showing, the first tick starts the clock and the first one past 3000 ms
    // closes "B"; step "A" stays queued.
    if (!m_tWait.isValid())
        m_tWait.start();
    else if (m_tWait.elapsed() > 3000) {
        ++nStray;
        aSeen.append(QStringLiteral("stray ") + w->objectName());
        m_pLast = w;
        w->close();
    }
}
