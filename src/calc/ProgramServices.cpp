/*
 * Supplies the fallback behaviour of each service and the global switch between it and an
 * installed object. Callers fetch the current object through programServices and call its virtual
 * methods, so an override replaces one service and leaves the others as here.
 */
#include "calc/ProgramServices.h"

#include "datawindow/ColumnBlockStatistics.h"

#include <QEventLoop>
#include <QTimer>

namespace {

// Not owned: whoever installs an object must put null back before destroying it.
ProgramServices *s_installed = nullptr;

} // namespace

ProgramServices::~ProgramServices() = default;

bool ProgramServices::prompt(QWidget *, const QString &, const QString &, double &)
{
    return false;
}

bool ProgramServices::input(QWidget *, const QString &, const QStringList &, QVector<double> &)
{
    return false;
}

void ProgramServices::view(QWidget *, const QString &, const QStringList &, const QVector<double> &)
{
}

bool ProgramServices::openDocument(const QString &)
{
    // True means failure here, unlike prompt and input, where false means cancelled.
    return true;
}

bool ProgramServices::runPlotScript()
{
    return true;
}

void ProgramServices::waitMs(int ms)
{
    // Waits never block the event loop.
    QEventLoop loop;
    // The local loop goes on handling events until the timer quits it, so other slots can run
    // before this returns.
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

bool ProgramServices::blockStatistic(double *out, int code, const Worksheet *sheet, int firstColumn,
                                     int lastColumn, int firstRow, int lastRow)
{
    return cellBlockStatistic(out, code, sheet, firstColumn, lastColumn, firstRow, lastRow, false);
}

bool ProgramServices::correlation(double *out, const Worksheet *sheet, int columnA, int columnB, int firstRow,
                                  int lastRow)
{
    return columnCorrelation(out, sheet, columnA, columnB, firstRow, lastRow);
}

ProgramServices *programServices()
{
    // Built on the first call and kept, so the answer is never null.
    static ProgramServices defaults;
    return s_installed ? s_installed : &defaults;
}

void setProgramServices(ProgramServices *services)
{
    s_installed = services;
}
