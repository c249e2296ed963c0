#pragma once

#include "calc/CProgramData.h"
#include "calc/DecodedProgram.h"
#include "calc/ProgramRunCache.h"
#include "calc/ProgramRunState.h"
#include "data/DataTableCell.h"
#include "data/DataTableCellRange.h"
#include "data/Worksheet.h"

#include <QPointer>
#include <QString>
#include <QVector>

#include <cstdint>
#include <memory>
#include <vector>

class AbortCheck;
class BlockProgram;
class AbstractDataColumn;
class Calculator;
class DataWindow;
class ProgramServices;
struct ProgramRunState;

// One run of a compiled program over a data window (Calculator::runProgram):
// the scan that finds labels, sections and what the program touches, the
// loop over the rows, the steps themselves, the pauses between them and
// the undo step that the run's writes make. Built for one run and thrown
// away; what later runs reuse lives in the calculator's ProgramRunState.
class ProgramEvaluator
{
public:
    ProgramEvaluator(Calculator &calculator, DataWindow *window, const CProgramData &program,
                     AbortCheck *abortCheck, int mode, int runKind);

    // True when the run ended by an error or an abort.
    bool run();

    // A series of runs of the same program, as a fit makes one per point and
    // a curve one per x: the first run sets up and scans as the run kind
    // says (2 or 0, never recorded), every later one starts from the state
    // that set-up left, as a fresh run of that kind would, so the results
    // are the same (nothing else may run on the calculator while a series
    // is under way: its labels and rows are kept from the set-up); no run
    // of the series announces the stack, the caller
    // does once it is done. True when this run ended by an error or an
    // abort. endSeries puts the sheet's undo recording back (the destructor
    // does too).
    bool runInSeries();
    void endSeries();

    // The registers after each pass of a series over many x at once: one
    // run of runInSeries per x (register 0), each register of outputs read
    // after its pass. Programs that the block form runs go a block of
    // points at a time (BlockProgram), with the same results; the others
    // one point at a time. True when a run ended by an error or an abort.
    struct SeriesOutput
    {
        int reg;
        double *values;   // values[i * stride] for the point i
        int stride;
    };
    bool runSeriesOver(const double *x, int count, const SeriesOutput *outputs, int outputCount);

    // Which evaluator runs the rows: the block form wherever it can run the
    // program over enough rows to pay, or always where it can, or never.
    // The two give the same results; tests compare them.
    enum class EvaluationPath { Automatic, Blocks, Rows };
    static void setEvaluationPath(EvaluationPath path);
    static EvaluationPath evaluationPath();
    ~ProgramEvaluator();

    // The pause between steps: shows the step, then waits for the user's
    // request; answers the next mode, or -1 on an abort.
    int waitForStep(int step, int mode);

private:
    enum : int { MaxReturns = 20, JumpPollEvery = 16, RowPollEvery = 16 };

    void setUp();
    // False after a message when the program cannot run.
    bool scan();
    // The column of an operand index must exist (and hold no text).
    bool scanColumn(int index, bool numericOnly);
    bool beginUndoStep();
    void finishRun();
    // The end of a run but the announcement.
    void finishRunQuietly();
    void runRows();
    // The rows from the first on in blocks; the row it stopped before
    // (past the last when all are done or the run ended) into next.
    void runRowsInBlocks(int &next);
    bool blockColumnsUsable(const BlockProgram &program) const;
    // One series run per point from point first on, the row evaluator's way.
    bool runSeriesByPoints(const double *x, int first, int count, const SeriesOutput *outputs, int outputCount);
    void startRun();
    // Steps of the fit programs' control flow, shared by both step loops.
    int callLabel(int pos, int label);
    int returnFromCall(int pos) { return m_returnCount == 0 ? pos + 1 : m_returns[--m_returnCount]; }
    int testAndSkip(int op, int pos);
    void runRow(int row);
    void runPass(int pos);
    // runPass while the mode is 0 (no pauses); answers the step where it
    // stopped, or the next one when a step turned pausing on.
    int runPassWithoutPauses(int pos);
    // Executes the step at pos; answers the step to go on with.
    int execute(int pos);
    // execute for the steps it does not take itself.
    int executeStep(int pos);
    int executeData(int op, int pos);
    // Steps 6 and 68 (a value, text or clear into the row's cell of a
    // column) and 7 (the row's cell of a column onto the stack).
    int storeColumn(int op, int pos);
    int recallColumn(int pos);
    int executeStatistic(int op, int pos);
    int executeProbability(int op, int pos);
    // The step of a label, after the abort poll of jumps; past the end on
    // an abort or an undefined label (message 73).
    int jumpTo(int label);

    // Failures.
    void fail(int message = -1);
    void endPass() { m_passEnded = true; }
    void statisticFailed();
    bool pollAbort();

    // Stack.
    double stackAt(int depth) const;
    void push(double v);
    void drop(int n);
    // Removes n values below X, keeping X.
    void dropBelowX(int n, double x);
    void setX(double v);

    // Cells.
    bool columnExists(int c) const;
    AbstractDataColumn *columnAt(int c) const;
    // The column c of the window; null when there is none.
    AbstractDataColumn *existingColumn(int c) const;
    // c must be a column of the window.
    bool isText(int c) const;
    // The column of an operand index; false when it lies beyond the limit.
    bool columnOffset(int n, int &c) const;
    // Appends columns so that column c exists; false (an error) when not.
    bool ensureColumn(int c);
    bool ensureRow(int r);
    bool decodeAddress(double v, qint64 &row, qint64 &column) const;
    bool firstRowOrSection() const;
    void columnWritten(int c);
    void tableChanged();

    bool blockStatistic(int code, int firstColumn, int lastColumn, int firstRow, int lastRow, double &out);
    bool tableLookup(int xColumn, int yColumn, double x, double &y);

    Calculator &m_calc;
    ProgramRunState &m_state;
    ProgramServices &m_services;
    QPointer<DataWindow> m_window;
    AbortCheck *m_abort;
    int m_mode;
    int m_runKind;

    DecodedProgram m_code;

    int m_row = 0;
    bool m_lift = true;
    bool m_error = false;
    bool m_aborted = false;
    bool m_passEnded = false;
    double m_runningSum = 0.0;
    int m_returns[MaxReturns] = {};
    int m_returnCount = 0;
    int m_jumpPolls = 1;
    int m_rowPolls = 1;

    bool m_recording = false;
    // The series: started, failed in its set-up, the state its set-up left.
    bool m_seriesStarted = false;
    bool m_seriesFailed = false;
    ProgramRunState m_seriesState;
    QPointer<Worksheet> m_seriesSheet;
    bool m_seriesRecordingWasOff = false;
    QMetaObject::Connection m_seriesEdited;
    bool m_appended = false;
    bool m_singleCellSelection = false;
    DataTableCellRange m_savedSelection;
    DataTableCell m_savedCell;
    ProgramRunCache m_cache;
    // The block form of a series, compiled at its first use and again when
    // the registers it depends on change; tried once.
    std::unique_ptr<BlockProgram> m_seriesBlocks;
    bool m_seriesBlocksFailed = false;
};
