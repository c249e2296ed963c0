#include "app/ZPApplication.h"

#include <QMainWindow>

int main(int argc, char *argv[])
{
    QApplication::setAttribute(Qt::AA_EnableHighDpiScaling);
    QApplication::setHighDpiScaleFactorRoundingPolicy(Qt::HighDpiScaleFactorRoundingPolicy::PassThrough);
    ZPApplication app(argc, argv);
    // A plain window stands in for the main window until it is built; its
    // closing ends the program, as the main window's quit path will.
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Corvalumetry"));
    window.resize(1024, 700);
    window.move(50, 50);
    QObject::connect(&app, &QGuiApplication::lastWindowClosed, &app, &QCoreApplication::quit);
    window.show();
    return app.exec();
}
