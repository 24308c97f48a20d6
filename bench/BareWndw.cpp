// The yardsticks of the start-up benchmark, started the way QmxMgr starts: a plain Qt Widgets main
// window, or with "menu" a main window with a menu bar and an MDI area.
#include <QApplication>
#include <QMainWindow>
#include <QMdiArea>
#include <QMenuBar>

#include <cstring>

int main(int argc, char **argv)
{
    const bool bMenu = argc > 1 && std::strcmp(argv[1], "menu") == 0;
    QApplication app(argc, argv);
    QMainWindow w;
    if (bMenu) {
        w.menuBar()->addMenu(QStringLiteral("&File"));
        w.setCentralWidget(new QMdiArea);
    }
    w.resize(800, 600);
    w.show();
    return app.exec();
}
