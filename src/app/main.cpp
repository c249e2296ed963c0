#include <QApplication>
#include <QMainWindow>

int main(int argc, char *argv[])
{
    QApplication::setHighDpiScaleFactorRoundingPolicy(Qt::HighDpiScaleFactorRoundingPolicy::PassThrough);
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Corvalumetry"));
    window.resize(1024, 700);
    window.move(50, 50);
    window.show();
    return app.exec();
}
