// The yardstick of the start-up benchmark: a bare Qt Widgets main window with a menu bar and an
// MDI area, started the way QmxMgr starts.
#include "StrtProbe.h"

#include <QApplication>
#include <QMainWindow>
#include <QMdiArea>
#include <QMenuBar>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    StrtProbe::Install();
    QMainWindow w;
    w.menuBar()->addMenu(QStringLiteral("&File"));
    w.setCentralWidget(new QMdiArea);
    w.resize(800, 600);
    w.show();
    return app.exec();
}
