#pragma once
// For the start-up benchmark: with QMX_START_PROBE set in the environment, the program prints
// "mapped" and ends at once when its main window is first exposed on screen, so that a launcher
// can time the start-up from outside. Without the variable it does nothing.
#include <QApplication>
#include <QEvent>
#include <QMainWindow>
#include <QWindow>

#include <cstdio>
#include <cstdlib>

class StrtProbe : public QObject
{
public:
    static void Install()
    {
        if (qEnvironmentVariableIsSet("QMX_START_PROBE"))
            qApp->installEventFilter(new StrtProbe(qApp));
    }

protected:
    bool eventFilter(QObject *pObj, QEvent *e) override
    {
        if (e->type() == QEvent::Expose) {
            auto *pWndw = qobject_cast<QWindow *>(pObj);
            if (pWndw && pWndw->isExposed())
                for (QWidget *w : QApplication::topLevelWidgets())
                    if (qobject_cast<QMainWindow *>(w) && w->windowHandle() == pWndw) {
                        std::puts("mapped");
                        std::fflush(stdout);
                        std::_Exit(0);
                    }
        }
        return false;
    }

private:
    using QObject::QObject;
};
