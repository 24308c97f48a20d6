/*
 * Finds a control by its object name, then clicks it or types into it, ending an entry with Return
 * or Tab. ModalScript answers windows that block the code opening them: its timer keeps firing
 * inside the modal window's event loop and runs the next queued step. A step must therefore be
 * added before the click that opens its window.
 */
#pragma once
// Stand-in for the shared widget helpers until they reach this branch.
#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <deque>
#include <functional>

template <class T = QWidget> T *Ctl(const QWidget *pRoot, const QString &sName)
{
    T *p = pRoot ? pRoot->findChild<T *>(sName) : nullptr;
    EXPECT_NE(p, nullptr) << "no control " << sName.toStdString();
    return p;
}
inline void Click(QWidget *pCtrl)
{
    if (pCtrl)
        QTest::mouseClick(pCtrl, Qt::LeftButton);
}
inline void Click(const QWidget *pRoot, const QString &sName) { Click(Ctl(pRoot, sName)); }
inline void SiteType(QWidget *pBox, const QString &sText)
{
    pBox->setFocus(Qt::OtherFocusReason);
    if (auto *p = qobject_cast<QLineEdit *>(pBox))
        p->selectAll();
    QTest::keyClick(pBox, Qt::Key_Delete);
    QTest::keyClicks(pBox, sText);
}
inline void Entr(QWidget *pBox, const QString &sText)
{
    if (!pBox)
        return;
    SiteType(pBox, sText);
    QTest::keyClick(pBox, Qt::Key_Return);
}
inline void Entr(const QWidget *pRoot, const QString &sName, const QString &sText) { Entr(Ctl(pRoot, sName), sText); }
inline void EntrTab(QWidget *pBox, const QString &sText)
{
    if (!pBox)
        return;
    SiteType(pBox, sText);
    QTest::keyClick(pBox, Qt::Key_Tab);
}

class ModalScript : public QObject {
public:
    using Step = std::function<void(QWidget *)>;
    ModalScript()
    {
        m_tmr.setInterval(5);
        connect(&m_tmr, &QTimer::timeout, this, [this] { Tick(); });
        m_tmr.start();
    }
    void Add(const QString &sName, Step fn) { m_aStep.push_back({sName, std::move(fn)}); }
    bool Done() const { return m_aStep.empty(); }
    int nStray = 0;
    QStringList aSeen;

private:
    void Tick()
    {
        QWidget *w = QApplication::activeModalWidget();
        // The last window handled is left alone while it is still on top. The guarded pointer
        // turns null when that window is deleted, so a new one at the same address is not mistaken
        // for it.
        if (!w || w == m_pLast) {
            m_tWait.invalidate();
            return;
        }
        if (!m_aStep.empty() && w->objectName() == m_aStep.front().first) {
            // The step leaves the queue before it runs, since it may open another modal window
            // whose event loop calls Tick again.
            Step fn = std::move(m_aStep.front().second);
            m_aStep.pop_front();
            m_pLast = w;
            aSeen.append(w->objectName() + QLatin1Char(':') + w->windowTitle());
            fn(w);
            return;
        }
        // A window that is not the next one expected gets 3 seconds, then is recorded and closed
        // so the test cannot hang on it.
        if (!m_tWait.isValid())
            m_tWait.start();
        else if (m_tWait.elapsed() > 3000) {
            ++nStray;
            aSeen.append(QStringLiteral("stray ") + w->objectName());
            m_pLast = w;
            w->close();
        }
    }
    QTimer m_tmr;
    std::deque<std::pair<QString, Step>> m_aStep;
    QPointer<QWidget> m_pLast;
    QElapsedTimer m_tWait;
};
