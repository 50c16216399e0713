#include "ProgramMain.h"

#include <QApplication>
#include <QMainWindow>

int ProgramMain(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Келварон"));
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Келварон"));
    window.show();
    return app.exec();
}
