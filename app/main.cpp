#include "ApplGlob.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(ApplName);
    if (!Main())
        return 1;
    if (QApplication::topLevelWidgets().isEmpty())
        return 0;
    return app.exec();
}
