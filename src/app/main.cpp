#include "app/ZPApplication.h"

int main(int argc, char *argv[])
{
    QApplication::setAttribute(Qt::AA_EnableHighDpiScaling);
    QApplication::setHighDpiScaleFactorRoundingPolicy(Qt::HighDpiScaleFactorRoundingPolicy::PassThrough);
    int result = 0;
    {
        // The constructor runs the whole start-up, or, in a second start,
        // hands the command line to the running program and schedules its
        // own quit.
        ZPApplication app(argc, argv);
        result = app.exec();
    }
    return result;
}
