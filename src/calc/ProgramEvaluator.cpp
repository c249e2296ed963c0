/*
 * Runs a decoded program over the rows of a data window, or over a series of x values for a fit.
 * run sets up ranges and labels, opens the undo step and calls runRows, which takes what it can in
 * blocks and the rest row by row; runInSeries and runSeriesOver share one set-up until endSeries.
 * Numbers travel on the calculator's stack and in its registers. m_error ends the whole run,
 * m_passEnded only the current pass. Polls, waits and dialogs process events that may close the
 * window, so m_window is tested again after them.
 */
#include "calc/ProgramEvaluator.h"

#include "core/AbortCheck.h"
#include "core/AppServices.h"
#include "calc/BlockProgram.h"
#include "calc/CProgramData.h"
#include "calc/Calculator.h"
#include "calc/MacroInstructionTable.h"
#include "calc/ProgramServices.h"
#include "calc/StepArithmetic.h"
#include "calc/StepOperands.h"
#include "data/AbstractDataColumn.h"
#include "data/ColumnValueReader.h"
#include "datawindow/DataWindowCommands.h"
#include "datawindow/DataWindow.h"

#include <QPointer>
#include <QStringList>

#include <algorithm>
#include <cmath>

using namespace Opcode;

namespace {

constexpr int FormulaTextId = 146;

// Messages of the evaluator (ErrorStrings).
enum Message : int {
    UndefinedBoolean = 63,
    TextColumn = 64,
    NegativeMaskAddress = 66,
    InvalidAddress = 67,
    TooManyXeq = 68,
    NegativeStoreAddress = 69,
    NegativeRecallAddress = 70,
    UndefinedLabel = 73,
    UnallocatedColumn = 75,
    UnallocatedPosition = 76,
    InvalidRegister = 78,
    IllegalPosition = 79
};

// Runs over fewer rows or points keep the row evaluator: the block form's
// compile would cost more than it saves.
constexpr int MinBlockRows = 16;

// One setting for every evaluator. Rows turns the block form off, Blocks allows it from a single
// row or point on, and Automatic asks for at least MinBlockRows.
ProgramEvaluator::EvaluationPath g_evaluationPath = ProgramEvaluator::EvaluationPath::Automatic;

using StepArithmetic::isNonzero;
using StepArithmetic::OffsetLimit;
using StepArithmetic::truncOffset;

// Steps that pause before they execute (they may jump, show or wait);
// every other step pauses after.
bool pausesBefore(int op)
{
    switch (op) {
    case Gto: case GtoI: case XGreaterY: case XLessEqualY: case Dse: case Xeq: case XeqI: case Rtn: case Isg:
    case XNotEqualY: case XEqualY: case Peek: case CProgramData::StringOpcode: case StoA: case RclA: case View:
    case Test: case XGreaterEqualY: case XLessY: case Entry: case Exit: case End: case Inpt: case SLoad:
    case SRun:
        return true;
    default:
        return false;
    }
}

// scan uses this list to check a fit's column before the first row runs, and executeStep uses it
// to send the step to executeData. A fit opcode missing here would go to the calculator's own
// operations instead.
bool isFitOpcode(int op)
{
    switch (op) {
    case Lin: case Poly: case Logr: case Expr: case Pow: case Wgt: case Spln: case Gen: case Smh: case Intp:
    case GenF:
        return true;
    default:
        return false;
    }
}

// The column's fit kind of a fit opcode; -1 for the general fits.
int fitKind(int op)
{
    switch (op) {
    case Lin: return 0;    // linear
    case Poly: return 1;   // polynomial
    case Expr: return 2;   // exponential
    case Logr: return 3;   // logarithmic
    case Pow: return 4;    // power
    case Smh: return 5;    // smooth
    case Wgt: return 6;    // weighted
    case Spln: return 8;   // cubic spline
    case Intp: return 9;   // interpolate
    default: return -1;
    }
}

// The sheet's undo-recording flag as it was before the run, put back when
// the run ends. A window closed during the run takes its sheet along, and
// then there is nothing to put back.
class RecordingRestore
{
public:
    // Reads the flag at once, so the object has to exist before the run switches recording off,
    // and the sheet must not be null.
    explicit RecordingRestore(Worksheet *sheet) : m_sheet(sheet), m_wasOff(sheet->undoRecordingOff) {}
    ~RecordingRestore()
    {
        if (m_sheet)
            m_sheet->undoRecordingOff = m_wasOff;
    }
    // A copy would put the flag back a second time, at the end of its own life.
    RecordingRestore(const RecordingRestore &) = delete;
    RecordingRestore &operator=(const RecordingRestore &) = delete;

private:
    QPointer<Worksheet> m_sheet;
    bool m_wasOff;
};

} // namespace

// Respects the pending lift flag but does not set it. Whoever runs the step updates m_lift
// afterwards: off after Enter, so that the next number replaces X, and on after most other steps.
inline void ProgramEvaluator::push(double v)
{
    m_calc.pushValue(v, m_lift);
}

// Unchecked: the window must be open and c must be an existing column. Code that can't be sure of
// both asks existingColumn, which answers null instead.
inline AbstractDataColumn *ProgramEvaluator::columnAt(int c) const
{
    return m_window->worksheet()->columnList().at(c).data();
}

inline AbstractDataColumn *ProgramEvaluator::existingColumn(int c) const
{
    const DataWindow *w = m_window.data();
    return w && w->worksheet()->isValidColumn(c) ? w->worksheet()->columnList().at(c).data() : nullptr;
}

inline bool ProgramEvaluator::columnOffset(int n, int &c) const
{
    // Added in 64 bits so that a large operand can't wrap round to a small column. With a first
    // column of 2, operand 3 means column 5. Only the sheet's limit is tested here, not whether
    // the column exists, and c is left alone on failure.
    if (n < 0 || qint64(n) + m_state.firstColumn >= Worksheet::MaxColumns)
        return false;
    c = m_state.firstColumn + n;
    return true;
}

ProgramEvaluator::ProgramEvaluator(Calculator &calculator, DataWindow *window, const CProgramData &program,
                                   AbortCheck *abortCheck, int mode, int runKind)
    : m_calc(calculator), m_state(calculator.runState), m_services(*programServices()), m_window(window),
      m_abort(abortCheck), m_mode(mode), m_runKind(runKind)
{
    // Decoded once per evaluator. The run functions index the resulting arrays by step position,
    // so a later change to the program needs a new evaluator or a new decode.
    m_code.decode(program);
}

// Clears requests left from an earlier run, so that an old press of a button can't steer this one.
// The running sum starts again too: in a series run point by point, each point has its own.
void ProgramEvaluator::startRun()
{
    m_calc.running = true;
    m_calc.singleStepRequested = false;
    m_calc.runStopRequested = false;
    m_calc.endRunRequested = false;
    m_calc.popStackRequested = false;
    m_lift = true;
    m_runningSum = 0.0;
}

void ProgramEvaluator::setEvaluationPath(EvaluationPath path)
{
    g_evaluationPath = path;
}

ProgramEvaluator::EvaluationPath ProgramEvaluator::evaluationPath()
{
    return g_evaluationPath;
}

void ProgramEvaluator::runRows()
{
    if (m_error)
        return;
    int row = m_state.firstRow;
    // Passed by reference: the block form moves row past what it has done. If it does nothing, the
    // loop starts at the first row; if it stops halfway, the loop carries on from there; if it
    // finishes, the loop has no rows left.
    runRowsInBlocks(row);
    for (; row <= m_state.lastRow; ++row) {
        if (m_error)
            break;
        // The first row and every RowPollEvery-th after it ask the abort
        // check: the ask costs as much as a short formula's row.
        if (--m_rowPolls <= 0) {
            m_rowPolls = RowPollEvery;
            if (pollAbort())
                break;
        }
        runRow(row);
    }
}

// The block form reads the status words directly up to the last row and does not append columns or
// store text. Every column it reads or stores must therefore exist, hold something other than text
// and be long enough; otherwise the row evaluator takes over.
bool ProgramEvaluator::blockColumnsUsable(const BlockProgram &program) const
{
    const auto usable = [this](int c) {
        const AbstractDataColumn *col = existingColumn(c);
        return col && col->type() != AbstractDataColumn::TextType && col->rowCount() > m_state.lastRow;
    };
    for (const BlockProgram::Read &read : program.reads()) {
        if (!usable(read.column))
            return false;
    }
    for (const BlockProgram::Store &store : program.stores()) {
        if (!usable(store.column))
            return false;
    }
    return true;
}

void ProgramEvaluator::runRowsInBlocks(int &next)
{
    const int rows = m_state.lastRow - m_state.firstRow + 1;
    const int fewest = g_evaluationPath == EvaluationPath::Blocks ? 1 : MinBlockRows;
    // Pausing needs a stop at each step and a program without row steps runs just once, so neither
    // goes through blocks.
    if (g_evaluationPath == EvaluationPath::Rows || m_mode != 0 || !m_state.usesRows || rows < fewest || !m_window)
        return;
    const BlockProgram::Context context{BlockProgram::Mode::Rows, &m_calc, &m_state};
    const std::unique_ptr<BlockProgram> program = BlockProgram::compile(m_code, context);
    // Not every program has a block form. Returning with next unchanged leaves all the rows to the
    // row evaluator.
    if (!program)
        return;
    const std::vector<BlockProgram::Read> &reads = program->reads();
    const std::vector<BlockProgram::Store> &stores = program->stores();
    const int full = program->fullLevel();
    // A row's level is the index of its first unusable read, or full when it has none. It stands
    // for the point where the row evaluator would end that row's pass: with two reads, a row that
    // lacks only the second has level 1, so stores of level 0 and 1 are made and those of level 2
    // are skipped.
    std::vector<std::uint8_t> levels(size_t(BlockProgram::BlockRows), std::uint8_t(full));
    std::vector<std::vector<std::uint8_t>> skips(stores.size(), std::vector<std::uint8_t>(size_t(BlockProgram::BlockRows)));
    std::vector<PgmColumnValues> writes(stores.size());
    while (next <= m_state.lastRow) {
        // As the rows' polls: the first block asks, and every one after.
        if (pollAbort()) {
            // Moving next past the last row leaves the caller's loop nothing to do after an abort.
            next = m_state.lastRow + 1;
            return;
        }
        // The events of a poll may have closed the window or changed the
        // table: the row evaluator goes on from here.
        DataWindow *w = m_window.data();
        if (!w || !blockColumnsUsable(*program))
            return;
        const int first = next;
        const int count = std::min(int(BlockProgram::BlockRows), m_state.lastRow - first + 1);
        bool everyRowFull = true;
        for (int k = 0; k < int(reads.size()); ++k) {
            const AbstractDataColumn &col = *columnAt(reads[size_t(k)].column);
            program->setReadValues(k, ColumnValueReader(col).read(first, count, program->readScratch(k)));
            const qint16 *status = col.statusWords().constData() + first;
            // Nearly every block has a value in every row: one quick look
            // before the row by row one.
            constexpr int bits = AbstractDataColumn::HasValueBit | AbstractDataColumn::MaskedBit;
            int unusable = 0;
            // The masked status equals HasValueBit only for a cell with a value and no mask, and
            // the exclusive or then gives 0. Any other combination leaves a bit behind in the sum
            // over the block.
            for (int i = 0; i < count; ++i)
                unusable |= (status[i] & bits) ^ AbstractDataColumn::HasValueBit;
            if (unusable == 0)
                continue;
            for (int i = 0; i < count; ++i) {
                // The reads are visited in rising order, so a row that has already lost its full
                // level keeps the earlier, lower one.
                if (levels[size_t(i)] == full && !isUsableStatus(status[i])) {
                    levels[size_t(i)] = std::uint8_t(k);
                    everyRowFull = false;
                }
            }
        }
        // Indexes count from the first row of the range, not from row 0 of the sheet, as the Index
        // step does.
        program->setFirstIndex(first - m_state.firstRow);
        program->execute(count, everyRowFull ? nullptr : levels.data());
        program->finishBlock(m_calc, m_state, everyRowFull ? nullptr : levels.data(), count, false);
        for (size_t s = 0; s < stores.size(); ++s) {
            PgmColumnValues &write = writes[s];
            write.column = stores[s].column;
            write.values = program->slotValues(stores[s].slot);
            write.skip = nullptr;
            // No level is below 0, so a store of level 0 is made in every row and needs no skip
            // list.
            if (everyRowFull || stores[s].level == 0)
                continue;
            std::uint8_t *skip = skips[s].data();
            for (int i = 0; i < count; ++i)
                skip[i] = levels[size_t(i)] < stores[s].level ? 1 : 0;
            write.skip = skip;
        }
        if (!writes.empty())
            w->pushPgmSetDataValues(first, count, writes.data(), int(writes.size()));
        // Only the entries this block used can have changed; they go back to full for the next
        // block.
        if (!everyRowFull)
            std::fill(levels.begin(), levels.begin() + count, std::uint8_t(full));
        // Leaves the current row where the row evaluator would have left it after the same rows.
        m_row = first + count - 1;
        next = first + count;
    }
}

// Answers true when the run failed, was aborted or had no window to run in, and false when it went
// through.
bool ProgramEvaluator::run()
{
    DataWindow *w = m_window.data();
    if (!w)
        return true;
    startRun();
    // Declared ahead of the line that switches recording off and destroyed after finishRun, so the
    // flag keeps the run's value until the undo step has been closed.
    const RecordingRestore recordingRestore(w->worksheet());

    // Edits from outside the run (event processing in polls, pauses and
    // dialogs) make every cached answer stale.
    const QMetaObject::Connection edited =
        QObject::connect(w->worksheet(), &Worksheet::DWinDataModified, [this](int, int, int, int) { m_cache.clear(); });

    // With run kind 0 there is no set-up or scan: the ranges, labels and flags already in m_state
    // are used, and nothing is recorded.
    if (m_runKind != 0) {
        setUp();
        // A failed scan sets m_error. runRows then returns at once, but the run still goes through
        // finishRun, which beeps and clears the running flag.
        if (scan())
            m_recording = beginUndoStep();
    }
    if (!m_recording)
        w->worksheet()->undoRecordingOff = true;
    runRows();
    // The connected function holds this evaluator, so the connection must not outlast the run.
    QObject::disconnect(edited);
    finishRun();
    return m_error || m_aborted;
}

// Runs the program once for the x already in register 0. The first call does the set-up and keeps
// the connection and the switched-off recording for the calls that follow; endSeries undoes both.
bool ProgramEvaluator::runInSeries()
{
    DataWindow *w = m_window.data();
    if (!w || m_seriesFailed)
        return true;
    startRun();
    m_error = false;
    m_aborted = false;
    if (!m_seriesStarted) {
        m_seriesStarted = true;
        m_seriesSheet = w->worksheet();
        m_seriesRecordingWasOff = w->worksheet()->undoRecordingOff;
        m_seriesEdited = QObject::connect(w->worksheet(), &Worksheet::DWinDataModified,
                                          [this](int, int, int, int) { m_cache.clear(); });
        // A series is never recorded: the fit programs write no cells.
        if (m_runKind != 0) {
            setUp();
            scan();
        }
        w->worksheet()->undoRecordingOff = true;
        // Taken after the scan and before the first run, so it holds the labels found and the
        // entry and exit sections still pending.
        m_seriesState = m_state;
        // Only a failed set-up spoils the whole series. An error in a later run belongs to its own
        // point, and the next call starts afresh.
        m_seriesFailed = m_error;
    } else {
        // What a run can change of the set-up's state; the labels, rows and
        // columns stay as the set-up found them.
        m_state.testFlags = m_seriesState.testFlags;
        m_state.entryPending = m_seriesState.entryPending;
        m_state.exitPending = m_seriesState.exitPending;
        m_state.section = m_seriesState.section;
    }
    runRows();
    finishRunQuietly();
    return m_error || m_aborted;
}

// Each x goes into register 0, and the results are collected from the output registers after the
// run. The stride spaces them out: with stride 3, point 2 lands in values[6]. The first failing
// point ends the loop, and the outputs from there on are not written.
bool ProgramEvaluator::runSeriesByPoints(const double *x, int first, int count, const SeriesOutput *outputs,
                                         int outputCount)
{
    for (int i = first; i < count; ++i) {
        m_calc.registers[0] = x[i];
        if (runInSeries())
            return true;
        for (int k = 0; k < outputCount; ++k)
            outputs[k].values[size_t(i) * size_t(outputs[k].stride)] = m_calc.registers[outputs[k].reg];
    }
    return false;
}

bool ProgramEvaluator::runSeriesOver(const double *x, int count, const SeriesOutput *outputs, int outputCount)
{
    int first = 0;
    if (!m_seriesStarted && count > 0) {
        // The first run sets the series up.
        if (runSeriesByPoints(x, 0, 1, outputs, outputCount))
            return true;
        first = 1;
    }
    if (first >= count)
        return false;
    if (!m_window || m_seriesFailed)
        return true;
    const int fewest = g_evaluationPath == EvaluationPath::Blocks ? 1 : MinBlockRows;
    const bool blocks = g_evaluationPath != EvaluationPath::Rows && m_mode == 0 && !m_seriesState.usesRows
                     && !m_seriesBlocksFailed && count - first >= fewest;
    // The compiled program is kept between calls and made again only when it no longer fits the
    // calculator. A failed compile is remembered, so later calls go straight to the points.
    if (blocks && (!m_seriesBlocks || !m_seriesBlocks->isCurrent(m_calc))) {
        m_seriesBlocks = BlockProgram::compile(m_code, {BlockProgram::Mode::Series, &m_calc, &m_state});
        m_seriesBlocksFailed = !m_seriesBlocks;
    }
    if (!blocks || !m_seriesBlocks)
        return runSeriesByPoints(x, first, count, outputs, outputCount);
    BlockProgram &program = *m_seriesBlocks;
    startRun();
    m_error = false;
    m_aborted = false;
    for (int start = first; start < count; start += BlockProgram::BlockRows) {
        // Leaving the loop, not the function: finishRunQuietly must still beep and clear the
        // running flag.
        if (pollAbort())
            break;
        const int n = std::min(int(BlockProgram::BlockRows), count - start);
        std::copy(x + start, x + start + n, program.inputs());
        // Every run starts from the set-up's flags and sections.
        m_state.testFlags = m_seriesState.testFlags;
        m_state.entryPending = m_seriesState.entryPending;
        m_state.exitPending = m_seriesState.exitPending;
        m_state.section = m_seriesState.section;
        program.execute(n, nullptr);
        // The last x of the block is what register 0 would hold if the points had been run one at
        // a time.
        m_calc.registers[0] = x[start + n - 1];
        program.finishBlock(m_calc, m_state, nullptr, n, true);
        for (int k = 0; k < outputCount; ++k) {
            const SeriesOutput &o = outputs[k];
            // Start counts points, so the stride applies to it as well: a block starting at point
            // 512 with stride 2 begins writing at element 1024.
            program.registerValues(m_calc, o.reg, n, o.values + size_t(start) * size_t(o.stride), o.stride);
        }
    }
    finishRunQuietly();
    return m_error || m_aborted;
}

void ProgramEvaluator::endSeries()
{
    // Makes a second call harmless, which the destructor relies on when the owner has already
    // ended the series.
    if (!m_seriesStarted)
        return;
    QObject::disconnect(m_seriesEdited);
    // The sheet may have gone with its window during the series, and then there is no flag to put
    // back.
    if (m_seriesSheet)
        m_seriesSheet->undoRecordingOff = m_seriesRecordingWasOff;
    m_seriesStarted = false;
}

ProgramEvaluator::~ProgramEvaluator()
{
    // Without this, the sheet's signal could still reach the evaluator after its end, and undo
    // recording would stay off.
    endSeries();
}

void ProgramEvaluator::setUp()
{
    DataWindow *w = m_window.data();
    m_state.testFlags.fill(false);
    m_state.entryPending = false;
    m_state.exitPending = false;
    m_state.entryStep = -1;
    m_state.exitStep = -1;
    m_state.section = 0;
    // A label of -1 is undefined. scan fills in the ones it meets, and jumpTo refuses the rest.
    m_state.labels.fill(-1);
    m_state.usesRows = false;
    m_state.writesCells = false;
    m_state.namesColumns = false;
    m_state.threeDigitColumns = false;

    DataTableCellRange s = w->worksheet()->selectionRange();
    // Saved before the clamp, so finishing can put back exactly what was selected.
    m_savedSelection = s;
    m_savedCell = w->worksheet()->currentCell();
    w->worksheet()->clampRange(s);
    // A single selected cell stands for the whole table. With a larger selection the program sees
    // just that range, and its row and column numbers count from the range's corner.
    m_singleCellSelection = s.startRow == s.endRow && s.startColumn == s.endColumn;
    if (m_singleCellSelection) {
        m_state.firstRow = 0;
        m_state.lastRow = w->worksheet()->rowCount() - 1;
        m_state.firstColumn = 0;
        m_state.lastColumn = w->worksheet()->columnCount() - 1;
    } else {
        m_state.firstRow = s.startRow;
        m_state.lastRow = s.endRow;
        m_state.firstColumn = s.startColumn;
        m_state.lastColumn = s.endColumn;
    }
    // Kept apart from lastRow, which scan cuts down to one row for programs without row steps.
    // Size and the statistics still need the true end of the range.
    m_state.lastSelectedRow = m_state.lastRow;
}

// Checks a column operand before any row has run, so that a program with a wrong column fails
// before it has written a cell. Columns that are only stored to are not checked, because a store
// may append them.
bool ProgramEvaluator::scanColumn(int index, bool numericOnly)
{
    int c = 0;
    if (!columnOffset(index, c) || !columnExists(c)) {
        fail(UnallocatedColumn);
        return false;
    }
    if (numericOnly && isText(c)) {
        fail(TextColumn);
        return false;
    }
    return true;
}

// Goes through the steps in their written order without following jumps, so a row step counts even
// if no jump ever reaches it. It fills the label table, notes what the program touches and stops
// at the first error.
bool ProgramEvaluator::scan()
{
    for (int pos = 0; pos <= m_code.last && !m_error; ++pos) {
        const int op = m_code.ops.at(pos);
        const float operand = m_code.operands.at(pos);
        switch (op) {
        case Lbl: {
            const int n = StepOperands::operandIndex(operand);
            if (n >= 0 && n < ProgramRunState::LabelCount)
                m_state.labels[n] = pos;
            break;
        }
        case Entry:
            m_state.entryStep = pos;
            m_state.entryPending = true;
            break;
        case Exit:
            m_state.exitStep = pos;
            m_state.exitPending = true;
            break;
        case StoV:
        case ClrV:
            m_state.usesRows = true;
            m_state.writesCells = true;
            break;
        case NCol:
            m_state.writesCells = true;
            m_state.namesColumns = true;
            break;
        case StoI: case ClrI: case Mi: case Umi: case SetCell:
            m_state.writesCells = true;
            break;
        case RclV:
            m_state.usesRows = true;
            scanColumn(m_code.indexes.at(pos), false);
            break;
        case Mv: case Umv: case Bmv: case Buv:
            m_state.usesRows = true;
            m_state.writesCells = true;
            scanColumn(m_code.indexes.at(pos), false);
            break;
        case RSum: case Diff:
            m_state.usesRows = true;
            scanColumn(m_code.indexes.at(pos), true);
            break;
        case Index:
            m_state.usesRows = true;
            break;
        case Bool:
            // Written as a negation so that NaN is refused together with values of 8 and above.
            if (!(operand < 8.0f) || operand < 0.0f)
                fail(UndefinedBoolean);
            break;
        case IBase:
            m_state.threeDigitColumns = true;
            break;
        case CProgramData::DoubleLowOpcode:
            // The next step is the other half of the constant and must not be taken for an
            // instruction.
            ++pos;
            break;
        default:
            if (isFitOpcode(op))
                scanColumn(m_code.indexes.at(pos), true);
            break;
        }
    }
    if (m_error)
        return false;
    if (!m_state.usesRows)
        m_state.lastRow = m_state.firstRow;
    return true;
}

// True means that an undo step is open, which finishRunQuietly then has to close. Only run kind 1
// records, and only for a program that changes the table while recording is on.
bool ProgramEvaluator::beginUndoStep()
{
    DataWindow *w = m_window.data();
    if (m_runKind != 1 || !(m_state.writesCells || m_state.namesColumns) || w->worksheet()->undoRecordingOff)
        return false;
    w->worksheet()->beginUndoMacro(FormulaTextId);
    w->pushAutoRefreshUndo();
    // The selection is recorded before columns are appended, as appending moves it.
    w->pushSaveSelectionRange(w->worksheet()->selectionRange(), w->worksheet()->currentCell());
    w->pushHeaderRestored(0, w->worksheet()->columnCount() - 1);
    w->pushDataRestored(0, 0, w->worksheet()->rowCount() - 1, w->worksheet()->columnCount() - 1);
    int needed = -1;
    for (int pos = 0; pos <= m_code.last; ++pos) {
        const int op = m_code.ops.at(pos);
        if (op == StoV || op == NCol || op == ClrV) {
            int c = 0;
            // An operand beyond the sheet's limit is passed over here; its step reports it when it
            // runs.
            if (columnOffset(m_code.indexes.at(pos), c))
                needed = std::max(needed, c);
        } else if (op == CProgramData::DoubleLowOpcode) {
            ++pos;
        }
    }
    if (needed >= w->worksheet()->columnCount()) {
        // Appends all named columns at once: with 5 columns and 7 the highest needed index, 7 + 1
        // - 5 = 3 are added. Columns reached through an address in a register are known only
        // during the run and come from ensureColumn.
        if (w->appendColumns(needed + 1 - w->worksheet()->columnCount()) != 0)
            m_error = true;
        m_appended = true;
    }
    return true;
}

// Only this form tells listeners about the stack. The series runs use the quiet form, which spares
// a fit an announcement for every point.
void ProgramEvaluator::finishRun()
{
    finishRunQuietly();
    m_calc.announceStackModified();
}

void ProgramEvaluator::finishRunQuietly()
{
    DataWindow *w = m_window.data();
    if (m_error || m_aborted)
        appBeep();
    if (w) {
        if (m_appended) {
            // Appending moved the grid's selection; put back what was selected.
            if (m_singleCellSelection)
                w->pushSetCurrentCell(m_savedCell, true, true);
            else
                w->pushSetSelectionRange(m_savedSelection, m_savedCell, true);
        }
        // The written cells are not tracked one by one, so the whole table is reported as changed,
        // and the headers only when the program names columns.
        if (m_state.writesCells || m_state.namesColumns) {
            w->setModifiedFlag(true);
            if (m_state.namesColumns)
                w->pushHeaderModified(0, w->worksheet()->columnCount() - 1);
            if (m_state.writesCells)
                w->pushDataModified(0, 0, w->worksheet()->rowCount() - 1, w->worksheet()->columnCount() - 1);
        }
        if (m_recording) {
            w->pushAutoRefresh();
            // Closed last, so that the selection, header and data commands above belong to the
            // same undo step as the writes.
            w->worksheet()->endUndoMacro();
        }
    }
    // Done even when the window is gone, or the calculator would stay marked as running.
    m_calc.running = false;
}

bool ProgramEvaluator::pollAbort()
{
    if (m_abort && m_abort->checkAbort()) {
        // Both flags are needed: the loops stop on m_error alone, while m_aborted records why.
        // Without an abort check the answer is false.
        m_aborted = true;
        m_error = true;
        return true;
    }
    return false;
}

// A message of 0 or less fails without showing anything. The error is set first, so it already
// holds while the message is on screen.
void ProgramEvaluator::fail(int message)
{
    m_error = true;
    if (message > 0)
        showErrorMessage(message, m_window.data());
}

// The first row starts at the entry section, whose End jumps to step 0 for the ordinary pass;
// running the Entry step clears entryPending, so later rows start at 0 directly. After its own
// pass the last row gets a second one from the exit section. With rows 0 to 2, row 0 runs entry
// and main, row 1 main, row 2 main and exit.
void ProgramEvaluator::runRow(int row)
{
    m_row = row;
    m_returnCount = 0;
    int start = 0;
    m_state.section = 0;
    if (m_state.entryPending && m_state.entryStep >= 0) {
        start = m_state.entryStep;
        m_state.section = 1;
    }
    runPass(start);
    // Tests m_error but not m_passEnded: a missing value in the last row ends that row's pass, yet
    // the exit section still runs.
    if (!m_error && m_state.exitPending && m_state.exitStep >= 0 && row == m_state.lastRow) {
        m_state.section = 2;
        m_returnCount = 0;
        runPass(m_state.exitStep);
    }
}

// Returns the position where it stopped. When a step has turned pausing on, runPass continues from
// that position; otherwise the pass is over. Steps that are not written out here go to
// executeStep.
int ProgramEvaluator::runPassWithoutPauses(int pos)
{
    if (!m_window) {
        m_error = true;
        return pos;
    }
    if (m_error || m_passEnded)
        return pos;
    // The decoded program and the lift flag in locals: the steps of a plain
    // formula or a fit's model run here millions of times. Only the steps
    // that call out (cells, jumps, the general path) can end the pass or
    // fail it, so only they check; the lift flag goes back to the member
    // around every call that reads or sets it.
    const std::uint8_t *ops = m_code.ops.data();
    const std::uint8_t *lifts = m_code.lifts.data();
    const float *operands = m_code.operands.data();
    const int *indexes = m_code.indexes.data();
    const double *doubles = m_code.doubles.data();
    const qint8 *checks = m_code.checks.data();
    double *registers = m_calc.registers;
    const int last = m_code.last;
    const StepArithmetic::Angles angles(m_calc.degrees);
    bool lift = m_lift;
    // The X level and its value in locals too, written through at once, so
    // that every other step and call finds the calculator as it would: a
    // chain of steps then reads X from a register instead of from the
    // element it has just stored.
    CStackElement *top = m_calc.top;
    double x = top->value;
    const auto reload = [this, &top, &x] {
        top = m_calc.top;
        x = top->value;
    };
    // Lift (when asked: X is copied into a new X), then set X.
    const auto pushLocal = [this, &lift, &top, &x](double v) {
        if (lift) {
            // The stack is a ring whose X has the deepest level just before it. Moving top back
            // turns that deepest element into the new X, so its old value is lost and no other
            // level has to be copied.
            top = top->prev;
            m_calc.top = top;
        }
        top->value = v;
        x = v;
    };
    const auto ended = [this] { return m_error || m_passEnded; };
    while (pos <= last) {
        const int op = ops[pos];
        switch (op) {
        case Stop:
        case EndMark:
            m_lift = lift;
            return pos;
        case Const:
            pushLocal(double(operands[pos]));
            lift = true;
            ++pos;
            continue;
        case CProgramData::DoubleLowOpcode:
            pushLocal(doubles[pos]);
            lift = true;
            pos += 2;
            continue;
        case StoV:
            // storeColumn does not use the lift flag, so the local one need not go back first,
            // unlike in the recall below.
            pos = storeColumn(op, pos);
            lift = true;
            reload();
            if (ended())
                break;
            continue;
        case RclV:
            m_lift = lift;
            pos = recallColumn(pos);
            lift = true;
            reload();
            if (ended())
                break;
            continue;
        case Enter: case SwapXY: case Abs: case Square: case Sqrt: case YPowerX: case RectToPolar:
        case PolarToRect: case Log: case Ln: case TenPowerX: case ToDeg: case ToRad: case Cos: case Sin:
        case Tan: case InvCos: case InvSin: case InvTan: case Reciprocal: case Pi:
            m_calc.doCalculatorOperation(op, indexes[pos], lift);
            // Enter copies X and leaves the lift off, so the number after it replaces the copy:
            // with 2, Enter, 3 the stack holds 3 over 2.
            lift = op != Enter;
            reload();
            ++pos;
            continue;
        // The arithmetic of a fit's model, as doCalculatorOperation does it,
        // without the call: a fit runs its program once per point.
        case Plus: case Minus: case Times: case Divide: {
            // Y op X into Y, then the drop: the deepest level is copied
            // into the old X and Y becomes X.
            CStackElement *next = top->next;
            const double y = next->value;
            const double r = op == Plus    ? StepArithmetic::binary<Plus>(y, x)
                           : op == Minus ? StepArithmetic::binary<Minus>(y, x)
                           : op == Times ? StepArithmetic::binary<Times>(y, x)
                                         : StepArithmetic::binary<Divide>(y, x);
            // With X = 3, Y = 10, Z = 5 and 1 in the deepest level, Minus writes 7 into Y's
            // element, copies the 1 into the old X, which becomes the new deepest level, and moves
            // top: X is 7 and Y is 5.
            next->value = r;
            top->value = top->prev->value;
            top = next;
            m_calc.top = top;
            x = r;
            lift = true;
            ++pos;
            continue;
        }
        case ChangeSign:
            x = StepArithmetic::unary<ChangeSign>(x, angles);
            top->value = x;
            lift = true;
            ++pos;
            continue;
        case Exp:
            x = StepArithmetic::unary<Exp>(x, angles);
            top->value = x;
            lift = true;
            ++pos;
            continue;
        // The registers and the control flow of the fit programs, which run
        // once per point of a fit. A register operand out of range takes
        // the general path and its message.
        case Sto:
            // Nonzero means that the operand is either known to be bad or can only be judged at
            // run time; executeStep handles both.
            if (checks[pos] != 0)
                break;
            registers[indexes[pos]] = x;
            lift = true;
            ++pos;
            continue;
        case Rcl:
            if (checks[pos] != 0)
                break;
            pushLocal(registers[indexes[pos]]);
            lift = true;
            ++pos;
            continue;
        case Lbl:
            ++pos;
            continue;
        case Rtn:
            pos = returnFromCall(pos);
            lift = true;
            continue;
        case XGreaterY: case XLessEqualY: case XGreaterEqualY: case XLessY: case XEqualY: case XNotEqualY:
            // Takes X and Y from the calculator itself, which works because the locals are written
            // through after each change.
            pos = testAndSkip(op, pos);
            lift = true;
            continue;
        case Gto:
        case Xeq:
            // A jump may poll the abort check, which processes events.
            pos = op == Gto ? jumpTo(indexes[pos]) : callLabel(pos, indexes[pos]);
            lift = true;
            reload();
            if (!m_window) {
                // A window closed before the end of the program makes the run fail. If the program
                // was already over, or its pass had ended, the closing does no harm.
                if (pos <= m_code.last && !m_error && !m_passEnded)
                    m_error = true;
                m_lift = lift;
                return pos;
            }
            if (ended())
                break;
            continue;
        default:
            break;
        }
        // Must come before executeStep: the step that brought us here has already run, and going
        // on would run it a second time.
        if (ended()) {
            // A cell or jump step above failed or ended the pass.
            m_lift = lift;
            return pos;
        }
        m_lift = lift;
        const int next = executeStep(pos);
        // LiftKept leaves the flag as the step itself set it; any other entry says outright
        // whether the lift is on or off after the step.
        if (lifts[pos] != DecodedProgram::LiftKept)
            m_lift = lifts[pos] == DecodedProgram::LiftSet;
        lift = m_lift;
        reload();
        if (!m_window) {
            // Closed while the step processed events.
            if (next <= m_code.last && !m_error && !m_passEnded)
                m_error = true;
            return next;
        }
        if (m_mode != 0) {
            // The step (a stop) turned pausing on: it pauses after itself
            // as runPass would, and the rest of the pass pauses.
            if (!pausesBefore(op) && op != RunStop && !m_error) {
                m_mode = waitForStep(pos, m_mode);
                if (m_mode < 0) {
                    m_aborted = true;
                    m_error = true;
                }
            }
            return next;
        }
        pos = next;
        if (ended())
            return pos;
    }
    m_lift = lift;
    return pos;
}

// Runs one pass from pos. Without pauses it hands over to the fast loop and comes back only if a
// stop step has switched pausing on; the slower loop below then finishes the pass. When a wait
// returns mode 0 the loop goes on without pausing.
void ProgramEvaluator::runPass(int pos)
{
    m_passEnded = false;
    if (m_mode == 0) {
        pos = runPassWithoutPauses(pos);
        if (m_mode == 0 || m_error)
            return;
    }
    while (pos <= m_code.last && !m_error && !m_passEnded) {
        if (!m_window) {
            m_error = true;
            break;
        }
        const int op = m_code.ops[pos];
        if (op == Stop || op == EndMark)
            break;
        if (m_mode != 0 && pausesBefore(op)) {
            if (op == Peek) {
                // peek shows the register in X while it pauses.
                const int n = StepOperands::operandIndex(m_code.operands[pos]);
                if (n < 0 || n >= Calculator::RegisterCount) {
                    fail(InvalidRegister);
                    break;
                }
                const double x = m_calc.x();
                // Written straight into the X element and restored after the wait, so the display
                // changes without a lift and the stack ends as it was.
                m_calc.top->value = m_calc.registers[n];
                m_mode = waitForStep(pos, m_mode);
                m_calc.top->value = x;
            } else {
                m_mode = waitForStep(pos, m_mode);
            }
            if (m_mode < 0) {
                m_aborted = true;
                m_error = true;
                break;
            }
        }
        const int next = execute(pos);
        if (op == Enter)
            m_lift = false;
        else if (!DecodedProgram::keepsLift(op))
            m_lift = true;
        // RunStop is left out because it has already waited inside its own step. After an error
        // there is nothing more to wait for.
        if (m_mode != 0 && !pausesBefore(op) && op != RunStop && !m_error) {
            m_mode = waitForStep(pos, m_mode);
            if (m_mode < 0) {
                m_aborted = true;
                m_error = true;
                break;
            }
        }
        pos = next;
    }
}

// Returns the mode to go on with: -1 to give up, 0 to run without pauses, 1 to stop again at the
// next step, 2 to walk on by itself with 400 ms per step. In mode 1 it stays in the loop until a
// request arrives; in mode 2 it looks at the requests once. A run/stop request switches between
// the two.
int ProgramEvaluator::waitForStep(int step, int mode)
{
    // Announces the line that belongs to the step, since a two-step constant makes positions and
    // lines differ; without such an entry the position itself is used.
    m_calc.announceStep(step >= 0 && step < int(m_code.lines.size()) ? m_code.lines.at(step) : step);
    if (m_abort && (mode == 1 || mode == 2))
        m_abort->setInterval(10);
    do {
        if (m_abort && m_abort->checkAbort(true))
            return -1;
        if (m_calc.singleStepRequested) {
            m_calc.singleStepRequested = false;
            return 1;
        }
        if (m_calc.runStopRequested) {
            m_calc.runStopRequested = false;
            mode = mode == 1 ? 2 : 1;
        } else if (m_calc.endRunRequested) {
            m_calc.endRunRequested = false;
            return 0;
        } else if (m_calc.popStackRequested) {
            // Served without leaving the wait, so in mode 1 the program stays at the same step.
            m_calc.popStackRequested = false;
            m_calc.announcePopStack();
        }
        if (mode == 1)
            m_services.waitMs(10);
        // The wait may process events, and the window can be closed by one of them.
        if (!m_window)
            return -1;
    } while (mode == 1);
    if (mode == 2) {
        m_services.waitMs(400);
        return 2;
    }
    return mode;
}

// Stack -------------------------------------------------------------------

double ProgramEvaluator::stackAt(int depth) const
{
    return m_calc.stackValueAt(depth);
}

void ProgramEvaluator::drop(int n)
{
    for (int i = 0; i < n; ++i)
        m_calc.dropStack();
}

// Replaces n + 1 operands by one result: n levels are dropped and the level that has become X is
// overwritten. The lift flag plays no part, unlike in a drop followed by a push.
void ProgramEvaluator::dropBelowX(int n, double x)
{
    drop(n);
    m_calc.top->value = x;
}

void ProgramEvaluator::setX(double v)
{
    m_calc.top->value = v;
}

// Cells --------------------------------------------------------------------

bool ProgramEvaluator::columnExists(int c) const
{
    return m_window && m_window->worksheet()->isValidColumn(c);
}

bool ProgramEvaluator::isText(int c) const
{
    return columnAt(c)->type() == AbstractDataColumn::TextType;
}

// Appends as many columns as are needed to reach c: with 4 columns and c = 6, three are added. The
// count is tested again afterwards, because an append that reports success must also have made the
// column. The cache is emptied first, as its answers are for the old table.
bool ProgramEvaluator::ensureColumn(int c)
{
    DataWindow *w = m_window.data();
    if (c < w->worksheet()->columnCount())
        return true;
    m_appended = true;
    tableChanged();
    if (w->appendColumns(c + 1 - w->worksheet()->columnCount()) != 0 || c >= w->worksheet()->columnCount()) {
        fail();
        return false;
    }
    return true;
}

// The counterpart of ensureColumn for rows; it too notes the append, so that the selection is put
// back at the end.
bool ProgramEvaluator::ensureRow(int r)
{
    DataWindow *w = m_window.data();
    if (r < w->worksheet()->rowCount())
        return true;
    m_appended = true;
    tableChanged();
    if (w->appendRows(r + 1 - w->worksheet()->rowCount()) != 0 || r >= w->worksheet()->rowCount()) {
        fail();
        return false;
    }
    return true;
}

// Splits an address into a row before the decimal point and a column behind it, both counted from
// the corner of the range. With two digits 12.05 means row 12, column 5; after IBase three digits
// count and 12.005 means the same. Negative values and NaN are refused.
bool ProgramEvaluator::decodeAddress(double v, qint64 &row, qint64 &column) const
{
    if (!(v >= 0.0))
        return false;
    // Huge values and infinity never reach the conversion to an integer; the limit stands in as
    // the row, for the caller's range check.
    if (v >= OffsetLimit) {
        row = qint64(OffsetLimit);
        column = 0;
        return true;
    }
    const double whole = std::trunc(v);
    const double fraction = v - whole;
    row = qint64(whole) + m_state.firstRow;
    // The small addition makes up for fractions stored slightly too low: 0.05 gives (0.05 + 0.001)
    // * 100 = 5.1, cut to 5, where a plain product just under 5 would be cut to 4.
    column = m_state.threeDigitColumns ? qint64(std::trunc((fraction + 0.0001) * 1000.0))
                                       : qint64(std::trunc((fraction + 0.001) * 100.0));
    column += m_state.firstColumn;
    return true;
}

// Keeps steps that name a column or open a dialog from doing so again on every row; in the entry
// and exit sections they are allowed whatever the row.
bool ProgramEvaluator::firstRowOrSection() const
{
    return m_row == m_state.firstRow || m_state.section != 0;
}

// Has to follow each cell the program writes itself, so that a later statistic or table look-up in
// the same run doesn't answer from values read before the write.
void ProgramEvaluator::columnWritten(int c)
{
    m_cache.columnWritten(c);
}

void ProgramEvaluator::tableChanged()
{
    m_cache.clear();
}

// Steps --------------------------------------------------------------------

inline int ProgramEvaluator::storeColumn(int op, int pos)
{
    DataWindow *w = m_window.data();
    const int next = pos + 1;
    const int n = m_code.indexes[pos];
    int c = 0;
    if (!columnOffset(n, c)) {
        fail(IllegalPosition);
        return next;
    }
    const AbstractDataColumn *col = existingColumn(c);
    if (!col) {
        if (!ensureColumn(c))
            return next;
        // Looked up only after the append, since before it there was no column to point to.
        col = columnAt(c);
    }
    if (op == ClrV)
        w->pushPgmClearCell(m_row, c);
    else if (col->type() == AbstractDataColumn::TextType)
        w->pushPgmSetStringValue(m_row, c, m_calc.alpha);
    else
        w->pushPgmSetDataValue(m_row, c, m_calc.x());
    columnWritten(c);
    return next;
}

inline int ProgramEvaluator::recallColumn(int pos)
{
    const int next = pos + 1;
    const int n = m_code.indexes[pos];
    int c = 0;
    const AbstractDataColumn *col = columnOffset(n, c) ? existingColumn(c) : nullptr;
    if (!col) {
        fail(UnallocatedColumn);
        return next;
    }
    if (!col->isValidValue(m_row)) {
        // A row without a valid value is passed over rather than treated as an error; the run goes
        // on with the next row.
        endPass();
        return next;
    }
    // A text column gives both: its numeric value goes to X and its text to alpha.
    push(col->value(m_row));
    if (col->type() == AbstractDataColumn::TextType)
        m_calc.alpha = col->text(m_row);
    return next;
}

int ProgramEvaluator::jumpTo(int label)
{
    // A tight loop of jumps asks the abort check on every JumpPollEvery-th
    // jump only: the ask itself costs as much as a step.
    if (--m_jumpPolls <= 0) {
        m_jumpPolls = JumpPollEvery;
        if (pollAbort())
            return m_code.last + 1;
    }
    if (label < 0 || label >= ProgramRunState::LabelCount || m_state.labels[label] < 0) {
        fail(UndefinedLabel);
        return m_code.last + 1;
    }
    // The target is the label step itself, which does nothing, so execution goes on behind it.
    return m_state.labels[label];
}

int ProgramEvaluator::callLabel(int pos, int label)
{
    // Checked before anything is stored, so m_returns can't be overrun by a program that keeps
    // calling itself.
    if (m_returnCount >= MaxReturns) {
        fail(TooManyXeq);
        return pos + 1;
    }
    // A call in the very last step has nothing to return to and leaves no entry.
    if (pos < m_code.last)
        m_returns[m_returnCount++] = pos + 1;
    return jumpTo(label);
}

int ProgramEvaluator::testAndSkip(int op, int pos)
{
    const double x = m_calc.x();
    const double y = m_calc.y();
    bool holds = false;
    switch (op) {
    case XGreaterY: holds = x > y; break;
    case XLessEqualY: holds = x <= y; break;
    case XGreaterEqualY: holds = x >= y; break;
    case XLessY: holds = x < y; break;
    // Only the equality tests allow for rounding. A value a hair above Y is therefore equal to it
    // for XEqualY and yet not below or equal for XLessEqualY.
    case XEqualY: holds = nearlyEqual(x, y); break;
    default: holds = !nearlyEqual(x, y); break;
    }
    const int next = pos + 1;
    // Skips one instruction, not one step: a failing test at 5 goes to 7 past an ordinary step,
    // but to 8 past a constant that takes two.
    return holds ? next : next + m_code.stepLength(next);
}

// Serves the pausing loop. runPassWithoutPauses has its own versions of these steps, so a change
// to how one of them works has to be made in both places.
int ProgramEvaluator::execute(int pos)
{
    // The steps of a plain formula, kept apart from the rest so that each
    // costs little more than what it does. None of them has an operand to
    // check.
    const int op = m_code.ops[pos];
    switch (op) {
    case Const:
        push(double(m_code.operands[pos]));
        return pos + 1;
    case CProgramData::DoubleLowOpcode:
        push(m_code.doubles[pos]);
        return pos + 2;
    case StoV:
        return storeColumn(op, pos);
    case RclV:
        return recallColumn(pos);
    case Enter: case Plus: case Minus: case Times: case Divide: case SwapXY: case Abs: case Square: case Sqrt:
    case YPowerX: case RectToPolar: case PolarToRect: case Log: case Ln: case Exp: case TenPowerX: case ToDeg:
    case ToRad: case Cos: case Sin: case Tan: case InvCos: case InvSin: case InvTan: case Reciprocal:
    case ChangeSign: case Pi:
        m_calc.doCalculatorOperation(op, m_code.indexes[pos], m_lift);
        return pos + 1;
    default:
        return executeStep(pos);
    }
}

int ProgramEvaluator::executeStep(int pos)
{
    const int op = m_code.ops[pos];
    const float operand = m_code.operands[pos];
    int next = pos + 1;

    // Operands that index the registers, the string registers or the string
    // table are checked before they index anything (labels go by the scan's
    // table below): those in the step once, those held in a register when
    // the step runs.
    if (m_code.checks[pos] != 0) {
        // A positive entry is the message itself, found when the program was decoded. A negative
        // one asks for the check now, against the register's present contents.
        const int message =
            m_code.checks[pos] > 0 ? m_code.checks[pos] : StepOperands::checkStep(m_code.program, pos, m_calc.registers);
        if (message) {
            fail(message);
            return next;
        }
    }

    const int n = m_code.indexes[pos];
    switch (op) {
    case Empty:
    case Lbl:
    case CProgramData::DoubleHighOpcode:
        return next;
    case StoV:
    case RclV:
        return executeData(op, pos);
    case Const:
        push(double(operand));
        return next;
    case CProgramData::DoubleLowOpcode:
        push(m_code.doubles[pos]);
        return pos + 2;
    case CProgramData::StringOpcode:
        m_calc.alpha = m_code.program.strings.at(n);
        return next;
    case StoA:
        m_calc.stringRegisters[n] = m_calc.alpha;
        return next;
    case RclA:
        m_calc.alpha = m_calc.stringRegisters[n];
        return next;
    case Gto:
        return jumpTo(n);
    case GtoI:
    case XeqI: {
        if (n < 0 || n >= Calculator::RegisterCount) {
            fail(InvalidRegister);
            return next;
        }
        const double target = m_calc.registers[n];
        // The range is tested on the double, so the conversion to int can't overflow: 3.7 gives
        // label 3, while NaN, negative and too large values give -1, which jumpTo reports as
        // undefined.
        const int label = target >= 0.0 && target < ProgramRunState::LabelCount ? int(target) : -1;
        if (op == GtoI)
            return jumpTo(label);
        if (m_returnCount >= MaxReturns) {
            fail(TooManyXeq);
            return next;
        }
        if (pos < m_code.last)
            m_returns[m_returnCount++] = next;
        return jumpTo(label);
    }
    case Xeq:
        return callLabel(pos, n);
    case Rtn:
        return returnFromCall(pos);
    case XGreaterY: case XLessEqualY: case XGreaterEqualY: case XLessY: case XEqualY: case XNotEqualY:
        return testAndSkip(op, pos);
    case Dse:
    case Isg: {
        double &r = m_calc.registers[n];
        // The register is changed first and compared with X afterwards. With X = 0 and 3 in the
        // register, Dse goes on at 2 and 1 and skips at 0; with X = 3 and 0 in it, Isg goes on at
        // 1, 2 and 3 and skips at 4.
        r += op == Dse ? -1.0 : 1.0;
        const bool skip = op == Dse ? r <= m_calc.x() : r > m_calc.x();
        if (!skip)
            return next;
        return next + m_code.stepLength(next);
    }
    case Test: {
        // A flag number outside the table counts as set, so the next step runs.
        const bool set = n >= 0 && n < ProgramRunState::FlagCount ? m_state.testFlags[n] : true;
        if (set)
            return next;
        return next + m_code.stepLength(next);
    }
    case Abort:
        m_error = true;
        return next;
    case Entry:
        m_state.entryPending = false;
        return next;
    case Exit:
        m_state.exitPending = false;
        return next;
    case End:
        // The end of the entry section leads to step 0 for the first row's ordinary pass, and the
        // end of the exit section ends the pass. Met in the ordinary pass, the step does nothing.
        if (m_state.section == 1) {
            m_state.section = 0;
            return 0;
        }
        if (m_state.section == 2)
            m_passEnded = true;
        return next;
    case Peek:
        return next;
    case RunStop: {
        if (m_mode < 0)
            return next;
        // Waits in mode 1 whatever the current mode is, and the answer becomes the mode for the
        // rest of the run. That is how a program that ran freely starts to pause from here on.
        const int mode = waitForStep(pos, 1);
        if (mode < 0) {
            m_aborted = true;
            m_error = true;
        } else {
            m_mode = mode;
        }
        return next;
    }
    case Add: case Sub: case Mul: case Div: case AddI: case SubI: case MulI: case DivI: {
        // The indirect forms take the number of the target register from register n. This test and
        // the remainder below depend on the eight opcodes following one another from Add to DivI
        // in the same order of operations.
        const int target = op >= AddI ? int(m_calc.registers[n]) : n;
        double &r = m_calc.registers[target];
        const double x = m_calc.x();
        switch ((op - Add) % 4) {
        case 0: r = StepArithmetic::binary<Plus>(r, x); break;
        case 1: r = StepArithmetic::binary<Minus>(r, x); break;
        case 2: r = StepArithmetic::binary<Times>(r, x); break;
        default: r = StepArithmetic::binary<Divide>(r, x); break;
        }
        return next;
    }
    case StoR:
    case RclR:
        // Register n holds the number of the register meant; its fraction is cut off.
        m_calc.doCalculatorOperation(op == StoR ? Sto : Rcl, int(m_calc.registers[n]), m_lift);
        return next;
    case Int:
    case Frac:
    case Norm:
    case INorm:
        setX(StepArithmetic::unaryOf(op, m_calc.x(), StepArithmetic::Angles(m_calc.degrees)));
        return next;
    case Bool: {
        bool defined = false;
        const double r = StepArithmetic::booleanOf(n, m_calc.x(), m_calc.y(), defined);
        if (!defined) {
            fail(UndefinedBoolean);
            return next;
        }
        drop(2);
        push(r);
        return next;
    }
    case IfElse: {
        // All three levels are fetched before the drop, which shifts them.
        const double x = m_calc.x();
        const double y = m_calc.y();
        const double z = stackAt(2);
        drop(3);
        push(StepArithmetic::ifElse(z, y, x));
        return next;
    }
    case Version:
        push(500.0);
        return next;
    case Erf:
    case Erfc:
    case Factorial: {
        bool err = false;
        const double x = m_calc.x();
        const double v = op == Erf    ? StepArithmetic::errorFunctionStep(x, err)
                       : op == Erfc ? StepArithmetic::complementaryErrorFunctionStep(x, err)
                                    : StepArithmetic::factorialStep(x, err);
        // A mathematical error doesn't stop the program: the result is still stored, and flag 0
        // lets a Test step react. Success doesn't clear the flag, so an earlier error stays
        // visible.
        if (err)
            m_state.testFlags[0] = true;
        setX(v);
        return next;
    }
    default:
        break;
    }
    // These range tests rely on the opcode numbering: the distributions lie together from PStud to
    // QfDist and the block statistics from CMin to Kurtosis.
    if (op >= PStud && op <= QfDist)
        return executeProbability(op, pos);
    if ((op >= CMin && op <= Kurtosis) || op == RStat || op == Corr)
        return executeStatistic(op, pos);
    switch (op) {
    case StoV: case RclV: case StoI: case RclI: case Index: case Size: case NCol: case Prmt: case View:
    case ClrV: case ClrI: case Mv: case Umv: case Mi: case Umi: case Inpt: case SLoad: case SRun: case Bmv:
    case Buv: case Tbl: case RSum: case GetCell: case SetCell: case Diff:
        return executeData(op, pos);
    default:
        break;
    }
    if (isFitOpcode(op))
        return executeData(op, pos);
    // Every other opcode is an operation of the calculator itself; those
    // without one do nothing.
    if (const int message = m_calc.doCalculatorOperation(op, n, m_lift))
        fail(message);
    return next;
}

int ProgramEvaluator::executeProbability(int op, int pos)
{
    bool err = false;
    // Four levels are always handed over, but only as many as the function has arguments are used
    // up: with three, two levels are dropped and the result replaces the third.
    const double v = StepArithmetic::probability(op, stackAt(0), stackAt(1), stackAt(2), stackAt(3), err);
    if (err)
        m_state.testFlags[0] = true;
    dropBelowX(StepArithmetic::probabilityArguments(op) - 1, v);
    return pos + 1;
}

void ProgramEvaluator::statisticFailed()
{
    // In a program that works by rows one row without a result is passed over; in a program that
    // runs once there is no other row, so the run fails.
    if (m_state.usesRows)
        endPass();
    else
        m_error = true;
}

// True means failure. Failures are cached along with results, so a formula that asks for the same
// block in every row has it worked out once, until a write or an outside change drops the entry.
bool ProgramEvaluator::blockStatistic(int code, int firstColumn, int lastColumn, int firstRow, int lastRow,
                                      double &out)
{
    bool failed = false;
    if (m_cache.findStatistic(code, firstColumn, lastColumn, firstRow, lastRow, out, failed))
        return failed;
    failed = m_services.blockStatistic(&out, code, m_window ? m_window->worksheet() : nullptr, firstColumn, lastColumn,
                                      firstRow, lastRow);
    m_cache.storeStatistic(code, firstColumn, lastColumn, firstRow, lastRow, out, failed);
    return failed;
}

int ProgramEvaluator::executeStatistic(int op, int pos)
{
    DataWindow *w = m_window.data();
    const int next = pos + 1;
    const qint64 a = truncOffset(stackAt(0)) + m_state.firstColumn;
    const qint64 b = truncOffset(stackAt(1)) + m_state.firstColumn;
    // The two columns may be given in either order and are cut to the table: offsets 3 and 1 with
    // a first column of 0 give columns 1 to 3.
    const qint64 c1 = std::max<qint64>(std::min(a, b), 0);
    const qint64 c2 = std::min<qint64>(std::max(a, b), w->worksheet()->columnCount() - 1);
    double result = 0.0;
    if (op == Corr) {
        drop(2);
        const int columns = w->worksheet()->columnCount();
        // Here the columns are not cut to the table; both must exist as given. Y names the first
        // and X the second.
        if (a < 0 || b < 0 || a >= columns || b >= columns
            || m_services.correlation(&result, w->worksheet(), int(b), int(a), m_state.firstRow,
                                      m_state.lastSelectedRow)) {
            m_error = true;
            return next;
        }
        push(result);
        return next;
    }
    // Set in advance and cleared only at the end, so that each early return below leaves it
    // standing for a failed statistic.
    m_state.testFlags[3] = true;
    if (op == RStat) {
        drop(2);
        const int k = StepOperands::operandIndex(m_code.operands[pos]);
        if (k < 0 || k > 11) {
            m_error = true;
            return next;
        }
        if (c1 > c2 || m_row < m_state.firstRow || m_row > m_state.lastRow
            || blockStatistic(k, int(c1), int(c2), m_row, m_row, result)) {
            statisticFailed();
            return next;
        }
    } else {
        // The row offsets count from the current row, which makes a moving window: in row 10,
        // offsets -2 and 0 cover rows 8 to 10. Near the ends the window is cut to the selected
        // range.
        const qint64 z = truncOffset(stackAt(2)) + m_row;
        const qint64 t = truncOffset(stackAt(3)) + m_row;
        drop(4);
        const qint64 r1 = std::max<qint64>(std::min(z, t), m_state.firstRow);
        const qint64 r2 = std::min<qint64>(std::max(z, t), m_state.lastSelectedRow);
        // The statistic's code is the opcode's distance from CMin, so the two numberings have to
        // stay in step.
        if (c1 > c2 || r1 > r2 || blockStatistic(op - CMin, int(c1), int(c2), int(r1), int(r2), result)) {
            statisticFailed();
            return next;
        }
    }
    m_state.testFlags[3] = false;
    push(result);
    return next;
}

// Interpolates along a straight line between table points. The x values are expected in sorted
// order, rising or falling. With x 1, 2, 4 and y 10, 20, 40, looking up 3 gives 20 + 1 * 20 / 2 =
// 30, and 5 extends the last pair to 50. Fewer than two usable pairs give false.
bool ProgramEvaluator::tableLookup(int xColumn, int yColumn, double x, double &y)
{
    const ProgramRunCache::Pairs *pairs = m_cache.findPairs(xColumn, yColumn);
    if (!pairs) {
        ProgramRunCache::Pairs p;
        p.xColumn = xColumn;
        p.yColumn = yColumn;
        const AbstractDataColumn *cx = columnAt(xColumn);
        const AbstractDataColumn *cy = columnAt(yColumn);
        const int rows = m_window->worksheet()->rowCount();
        for (int r = 0; r < rows; ++r) {
            // A row counts only if both of its cells are valid, so the two lists stay in step.
            if (cx->isValidValue(r) && cy->isValidValue(r)) {
                p.x.append(cx->value(r));
                p.y.append(cy->value(r));
            }
        }
        pairs = &m_cache.storePairs(std::move(p));
    }
    const QVector<double> &xs = pairs->x;
    const QVector<double> &ys = pairs->y;
    const int count = xs.size();
    if (count < 2)
        return false;
    // Only the ends are compared to find the direction, which the halving below then trusts for
    // the whole list.
    const bool ascending = xs.last() >= xs.first();
    const auto before = [ascending](double u, double v) { return ascending ? u < v : u > v; };
    // lo is the last point not past x, clamped so that [lo, lo + 1] is a
    // pair of the table: the ends extrapolate from their two points.
    int lo = 0;
    int hi = count - 1;
    while (hi - lo > 1) {
        const int mid = lo + (hi - lo) / 2;
        if (before(x, xs.at(mid)))
            hi = mid;
        else
            lo = mid;
    }
    // A hit on a point returns its y unchanged, without rounding from the interpolation.
    if (nearlyEqual(x, xs.at(lo))) {
        y = ys.at(lo);
        return true;
    }
    if (nearlyEqual(x, xs.at(hi))) {
        y = ys.at(hi);
        return true;
    }
    const double dx = xs.at(hi) - xs.at(lo);
    // Two points with the same x have no slope; the first one's y stands in for a division by
    // zero.
    y = dx == 0.0 ? ys.at(lo) : ys.at(lo) + (x - xs.at(lo)) * (ys.at(hi) - ys.at(lo)) / dx;
    return true;
}

// Carries out the steps that touch the sheet, the dialogs or the fits, and needs an open window on
// entry. The fits have no case of their own: they leave the switch and are handled at the end.
int ProgramEvaluator::executeData(int op, int pos)
{
    DataWindow *w = m_window.data();
    const int next = pos + 1;
    const int n = m_code.indexes[pos];
    int c = 0;
    switch (op) {
    case StoV:
    case ClrV:
        return storeColumn(op, pos);
    case RclV:
        return recallColumn(pos);
    case NCol:
        if (!firstRowOrSection())
            return next;
        if (!columnOffset(n, c)) {
            fail(IllegalPosition);
            return next;
        }
        if (ensureColumn(c))
            w->pushSetColumnName(c, m_calc.alpha);
        return next;
    case StoI:
    case ClrI:
    case SetCell: {
        qint64 row = 0;
        qint64 column = 0;
        if (op == SetCell) {
            row = truncOffset(stackAt(2)) + m_state.firstRow;
            column = truncOffset(stackAt(1)) + m_state.firstColumn;
            // X holds the value, Y the column and Z the row. X is read before the drops and put
            // back after them, so the value stays on the stack.
            dropBelowX(2, m_calc.x());
        } else if (!decodeAddress(m_calc.registers[n], row, column)) {
            fail(NegativeStoreAddress);
            return next;
        }
        // A store is limited by the largest sheet allowed, not by the present table, which grows
        // to fit. The recall steps further down need a cell that exists.
        if (row < 0 || column < 0 || row >= Worksheet::MaxRows || column >= Worksheet::MaxColumns) {
            fail(IllegalPosition);
            return next;
        }
        // Column before type: isText below may only ask about a column that exists.
        if (!ensureColumn(int(column)) || !ensureRow(int(row)))
            return next;
        if (op == ClrI)
            w->pushPgmClearCell(int(row), int(column));
        else if (isText(int(column)))
            w->pushPgmSetStringValue(int(row), int(column), m_calc.alpha);
        else
            w->pushPgmSetDataValue(int(row), int(column), m_calc.x());
        columnWritten(int(column));
        return next;
    }
    case RclI:
    case GetCell: {
        qint64 row = 0;
        qint64 column = 0;
        if (op == GetCell) {
            column = truncOffset(stackAt(0)) + m_state.firstColumn;
            row = truncOffset(stackAt(1)) + m_state.firstRow;
            drop(2);
        } else if (!decodeAddress(m_calc.registers[n], row, column)) {
            fail(NegativeRecallAddress);
            return next;
        }
        if (row < 0 || column < 0 || row >= w->worksheet()->rowCount() || column >= w->worksheet()->columnCount()) {
            fail(UnallocatedPosition);
            return next;
        }
        const AbstractDataColumn *col = columnAt(int(column));
        const int r = int(row);
        const bool has = col->hasValue(r);
        const bool masked = col->isMasked(r);
        // Flags 1 and 2 describe this cell alone and are set anew each time, while flag 0 is only
        // raised and keeps an earlier error.
        m_state.testFlags[1] = !has;
        m_state.testFlags[2] = masked;
        if (!has)
            m_state.testFlags[0] = true;
        const bool text = isText(int(column));
        // GetCell refuses masked cells as well as empty ones. In a row program that ends the pass;
        // otherwise it gives 0 and an empty alpha. RclI goes on below, where a masked cell still
        // delivers its value.
        if (op == GetCell && (!has || masked)) {
            if (m_state.usesRows) {
                endPass();
                return next;
            }
            push(0.0);
            if (text)
                m_calc.alpha.clear();
            return next;
        }
        push(has ? col->value(r) : 0.0);
        if (text)
            m_calc.alpha = has ? col->text(r) : QString();
        return next;
    }
    case Mv: case Umv: case Bmv: case Buv: {
        bool mask = op == Mv || op == Bmv;
        // Relies on the conditional forms Bmv and Buv being numbered above Mv and Umv. They use up
        // X and leave the mask as it is when X counts as zero.
        if (op >= Bmv) {
            const double x = m_calc.x();
            drop(1);
            if (!isNonzero(x))
                return next;
        }
        if (!columnOffset(n, c) || !columnExists(c)) {
            fail(UnallocatedColumn);
            return next;
        }
        w->pushPgmSetMaskBit(m_row, c, mask);
        columnWritten(c);
        return next;
    }
    case Mi:
    case Umi: {
        if (n < 0 || n >= Calculator::RegisterCount) {
            fail(InvalidRegister);
            return next;
        }
        qint64 row = 0;
        qint64 column = 0;
        if (!decodeAddress(m_calc.registers[n], row, column)) {
            fail(NegativeMaskAddress);
            return next;
        }
        // decodeAddress has already refused negative values, so only the upper bounds are tested.
        // Masking does not enlarge the table.
        if (row >= w->worksheet()->rowCount() || column >= w->worksheet()->columnCount()) {
            fail(UnallocatedPosition);
            return next;
        }
        w->pushPgmSetMaskBit(int(row), int(column), op == Mi);
        columnWritten(int(column));
        return next;
    }
    case Index:
        push(double(m_row - m_state.firstRow));
        return next;
    case Size:
        push(double(m_state.lastColumn - m_state.firstColumn + 1));
        // Pushed with the lift forced on; after an Enter the row count would otherwise overwrite
        // the column count. For 10 rows of 3 columns X is 10 and Y is 3.
        m_calc.pushValue(double(m_state.lastSelectedRow - m_state.firstRow + 1), true);
        return next;
    case RSum:
    case Diff: {
        if (!columnOffset(n, c) || !columnExists(c)) {
            fail(UnallocatedColumn);
            return next;
        }
        if (op == Diff && isText(c)) {
            fail(TextColumn);
            return next;
        }
        const AbstractDataColumn *col = columnAt(c);
        if (!col->isValidValue(m_row)) {
            endPass();
            return next;
        }
        if (op == RSum) {
            // The sum lives in the evaluator from row to row, so each row adds just its own value.
            // Rows without a valid value have left above and add nothing.
            m_runningSum += col->value(m_row);
            push(m_runningSum);
            return next;
        }
        // Looks down to the next valid value, across gaps: with 5, nothing, 9 the first row gives
        // 4. The last valid row finds no partner and ends its pass.
        for (int r = m_row + 1; r <= m_state.lastRow; ++r) {
            if (col->isValidValue(r)) {
                push(col->value(r) - col->value(m_row));
                return next;
            }
        }
        endPass();
        return next;
    }
    case Tbl: {
        // X names the column of x values, Y the column of y values, and Z is the value to look up.
        // The result replaces all three.
        const qint64 xc = truncOffset(stackAt(0)) + m_state.firstColumn;
        const qint64 yc = truncOffset(stackAt(1)) + m_state.firstColumn;
        const double z = stackAt(2);
        if (xc < 0 || yc < 0 || xc >= w->worksheet()->columnCount() || yc >= w->worksheet()->columnCount()) {
            fail(UnallocatedColumn);
            return next;
        }
        if (isText(int(xc)) || isText(int(yc))) {
            fail(TextColumn);
            return next;
        }
        double y = 0.0;
        if (!tableLookup(int(xc), int(yc), z, y)) {
            m_error = true;
            return next;
        }
        dropBelowX(2, y);
        return next;
    }
    case Prmt: {
        // Asks only once; the later rows find the answer in the register.
        if (!firstRowOrSection())
            return next;
        double value = m_calc.registers[n];
        // A refused prompt ends the run without a message and leaves the register as it was.
        if (!m_services.prompt(w, m_calc.alpha, m_calc.stringRegisters[n], value)) {
            m_error = true;
            return next;
        }
        m_calc.registers[n] = value;
        // Events handled while the dialog was open may have changed the table, so cached answers
        // are dropped.
        tableChanged();
        return next;
    }
    case Inpt:
    case View: {
        if (!firstRowOrSection())
            return next;
        // Held between 0 and the number of registers, so the loop can't leave the array. There may
        // be fewer string registers, and the labels past them are empty.
        const int count = std::min(std::max(n, 0), int(Calculator::RegisterCount));
        QStringList labels;
        QVector<double> values;
        for (int i = 0; i < count; ++i) {
            labels.append(i < Calculator::StringRegisterCount ? m_calc.stringRegisters[i] : QString());
            values.append(m_calc.registers[i]);
        }
        if (op == View) {
            m_services.view(w, m_calc.alpha, labels, values);
        } else if (!m_services.input(w, m_calc.alpha, labels, values)) {
            m_error = true;
        } else {
            // The dialog may hand back a list of another length, so both ends are tested before a
            // register is written.
            for (int i = 0; i < count && i < values.size(); ++i)
                m_calc.registers[i] = values.at(i);
        }
        tableChanged();
        return next;
    }
    case SLoad:
    case SRun: {
        // Both services answer true for failure. The document's name comes from alpha.
        const bool failed = op == SLoad ? m_services.openDocument(m_calc.alpha) : m_services.runPlotScript();
        tableChanged();
        if (failed)
            m_error = true;
        return next;
    }
    default:
        break;
    }
    // Fits: X becomes the column's fit at X.
    if (!columnOffset(n, c) || !columnExists(c)) {
        fail(UnallocatedColumn);
        return next;
    }
    double y = 0.0;
    const QString name = op == GenF ? m_calc.alpha : QString();
    const int answer = w->evaluateColumnFit(c, fitKind(op), m_calc.x(), &y, name);
    // The answer has three outcomes: below 0 the run fails, 0 ends this row's pass without an
    // error, and above 0 y replaces X.
    if (answer < 0)
        m_error = true;
    else if (answer == 0)
        endPass();
    else
        setX(y);
    return next;
}
