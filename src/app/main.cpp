#include "app/MainWindow.h"
#include "app/ZPApplication.h"

#include <QMenuBar>

int main(int argc, char *argv[])
{
    QApplication::setAttribute(Qt::AA_EnableHighDpiScaling);
    QApplication::setHighDpiScaleFactorRoundingPolicy(Qt::HighDpiScaleFactorRoundingPolicy::PassThrough);
    ZPApplication app(argc, argv);
    MainWindow window;
    window.setWindowTitle(QStringLiteral("Corvalumetry"));
    window.move(50, 50);
    window.setMenuBar(app.menuBar);
    app.mainWindow = &window;
    // Closing the main window ends the program once its windows are closed.
    QObject::connect(&app, &QGuiApplication::lastWindowClosed, &app, &QCoreApplication::quit);
    window.show();
    app.createDataWindow(10, 100, true, true);
    return app.exec();
}
