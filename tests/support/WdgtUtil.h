#pragma once
// Driving windows through their named controls: lookup, clicks, typed entries, and a script that
// answers modal windows as they come up.
#include <QApplication>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QElapsedTimer>
#include <QWidget>
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <utility>

// The control of that objectName and type under pRoot; a missing one fails the test (null).
template <class T = QWidget> T *Ctl(const QWidget *pRoot, const QString &sName)
{
    T *p = pRoot ? pRoot->findChild<T *>(sName) : nullptr;
    EXPECT_NE(p, nullptr) << "no control " << sName.toStdString();
    return p;
}

// A left click as the user makes it (focus and all): in the middle of the control, on the box of a
// check box or option button.
void Click(QWidget *pCtrl);
void Click(const QWidget *pRoot, const QString &sName);
// A quick click: its release arrives while the program is still handling the press (when the
// press runs a field's check that yields to the event loop, as a real user's click can). pos is
// relative to the control; its centre when null.
void ClickQuick(QWidget *pCtrl, QPoint pos = QPoint());
// Gives the entry box the focus, replaces its text with sText as typed keys and commits it with
// Enter.
void Entr(QWidget *pBox, const QString &sText);
void Entr(const QWidget *pRoot, const QString &sName, const QString &sText);
// The same, then gives the focus to pNext instead of pressing Enter, as a user leaving the box
// for another control.
void EntrMove(QWidget *pBox, const QString &sText, QWidget *pNext);
// The same, then leaves the box with Tab instead of Enter.
void EntrTab(QWidget *pBox, const QString &sText);

// Runs fn once on the window fnFind gives, as soon as it gives one that is visible (a window that a
// command opens and then waits on).
void WhenUp(std::function<QWidget *()> fnFind, std::function<void(QWidget *)> fn);
// For WhenUp: the first visible top-level window of class T.
template <class T> std::function<QWidget *()> TopOf()
{
    return [] {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *b = qobject_cast<T *>(w); b && b->isVisible())
                return w;
        return static_cast<QWidget *>(nullptr);
    };
}
// Runs fn once on the next modal window to come up (a dialog shown with exec); with sName, on the
// next one of that name.
void ModalDo(std::function<void(QWidget *)> fn);
void ModalDo(const QString &sName, std::function<void(QWidget *)> fn);

// Answers modal windows in order: each step waits for the active modal window of its name (a new
// one each time) and acts on it. A modal window that nobody scripted is closed after a while and
// counted, so that a test fails instead of waiting for a user.
class ModalScript : public QObject {
public:
    using Step = std::function<void(QWidget *)>;
    ModalScript();
    void Add(const QString &sName, Step fn) { m_aStep.push_back({sName, std::move(fn)}); }
    bool Done() const { return m_aStep.empty(); }
    int nStray = 0;
    QStringList aSeen;

private:
    void Tick();
    QTimer m_tmr;
    std::deque<std::pair<QString, Step>> m_aStep;
    QPointer<QWidget> m_pLast;
    QElapsedTimer m_tWait;
};
