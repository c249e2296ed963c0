#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

class QWidget;
class Worksheet;

// What a running program asks of the rest of the program: its three
// dialogs, opening a document, running the plot script, the trace's pause
// and the column statistics. The application installs its own; tests put a
// scripted one in its place. Without one installed, the defaults below
// answer: dialogs as if cancelled, no document opens, no script runs, the
// trace waits on the event loop, the statistics are the data window's.
class ProgramServices
{
public:
    virtual ~ProgramServices();

    // The prompt of "prmt": label and title shown, value edited in place;
    // false when cancelled.
    virtual bool prompt(QWidget *parent, const QString &title, const QString &label, double &value);
    // The input dialog of "inpt" over values.size() registers, each with
    // its label; false when cancelled.
    virtual bool input(QWidget *parent, const QString &title, const QStringList &labels, QVector<double> &values);
    // The view dialog of "view"; its answer does not matter.
    virtual void view(QWidget *parent, const QString &title, const QStringList &labels, const QVector<double> &values);
    // Opens the document at path (resolved against the application's
    // folders, a bad path reported there); true on failure.
    virtual bool openDocument(const QString &path);
    // Runs the plot script window's script; true when there is no such
    // window or the script failed.
    virtual bool runPlotScript();
    // The trace's pause between steps.
    virtual void waitMs(int ms);

    // The statistic code (0-11) over the valid cells of a block, and the
    // correlation of two columns over rows (cellBlockStatistic and
    // columnCorrelation); true when they failed.
    virtual bool blockStatistic(double *out, int code, const Worksheet *sheet, int firstColumn, int lastColumn,
                                int firstRow, int lastRow);
    virtual bool correlation(double *out, const Worksheet *sheet, int columnA, int columnB, int firstRow,
                             int lastRow);
};

// The installed services; the defaults when none is installed.
ProgramServices *programServices();
// Null puts the defaults back. Not owned.
void setProgramServices(ProgramServices *services);
