/*
 * Fits curves to the variables of a plot and puts the results into records kept by the worksheet
 * columns. The four compute runs share one path: check the logarithmic axes, list the variables
 * that have a record of the kind, then for each one find the record again, skip it if its stamp is
 * current, read its points, call the numeric kernel and store or show the result. Points come
 * through visitPoints, either copied into a buffer shared by the runs of a thread or, for a plain
 * line, summed directly from the columns. On category plots the category data must be in the
 * settings before a run and stay there until it ends. The true that a run returns means failure.
 */
#include "plotfit/PlotFitRuns.h"

#include "data/ColumnValueReader.h"

#include "axes/CategoryScaling.h"
#include "axes/GeneratedLabels.h"
#include "axes/PlotRebuildHost.h"
#include "calc/GeneralFitRun.h"
#include "core/AppServices.h"
#include "core/WaitingSpinner.h"
#include "data/AbstractDataColumn.h"
#include "data/ColumnCurveFit.h"
#include "data/ColumnValueReader.h"
#include "data/Worksheet.h"
#include "datawindow/DataWindow.h"
#include "fit/CentredSums.h"
#include "fit/CubicSpline.h"
#include "fit/CurveFromPoints.h"
#include "fit/FitKinds.h"
#include "fit/FitRecordBounds.h"
#include "fit/GeneralFit.h"
#include "fit/GeneralFitTable.h"
#include "fit/RegressionFitRun.h"
#include "fit/RegressionFits.h"
#include "fit/StinemanInterpolation.h"
#include "fit/WeightedSmooth.h"
#include "fit/WeightedSmoothSettings.h"
#include "objects/GroupObject.h"
#include "plot/AxisFrame.h"
#include "plotfit/CategoryFitData.h"
#include "plot/FitEquationText.h"
#include "plot/PlotDataSelection.h"
#include "plot/PlotItemList.h"
#include "plot/PlotLabel.h"
#include "plot/PlotSettings.h"
#include "plot/PlotTypes.h"
#include "stats/NormalDistribution.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

namespace {

// The points of the variable being fitted. Kept from one fit to the next, so
// that refitting a million points does not fault in 16 MB of fresh pages
// each time; it holds at most the largest variable fitted.
QVector<QPointF> &reusedPoints()
{
    // One buffer per thread, and each call returns the same one. A reference obtained earlier
    // therefore sees its points replaced by the next gather into it, so finish with one variable's
    // points before gathering another's.
    static thread_local QVector<QPointF> points;
    return points;
}

// ErrorStrings numbers of the runs.
enum : int {
    XAxisLogFromZero = 108,
    YAxisLogFromZero = 109,
    X2AxisLogFromZero = 110,
    Y2AxisLogFromZero = 111,
    NeedsAscendingX = 138
};

// Where new equation labels go, in plot units, and their spacing.
const QRectF kEquationPlace(1200, 0, 4000, 1200);
// Measured from the bottom of the place. With the default place (bottom 1200, centre 3200) the
// first new label goes to (3200, 1520) and the second to (3200, 1840).
constexpr double kEquationStep = 320;
// Page units between the group's frame and the labels added to it.
constexpr double kEquationIndent = 36;
// The largest weight (1/s)^2 a general fit gives a point (s = 0 included).
constexpr double kMaxWeight = 1e150;

bool isCategoryType(int t) { return CategoryFitData::isCategoryType(t); }

// Whether every row of a block holds two usable, finite values. Written so
// that the compiler tests several rows at once: the test then costs little
// beside the fit.
bool allUsable(const qint16 *statusX, const qint16 *statusY, const double *x, const double *y, int count)
{
    // Nonzero unless the word has a value and no mask, as isUsableStatus.
    const auto unusableBits = [](qint16 status) {
        // After the mask two bits are left. The exclusive or turns "value set, mask clear" into 0
        // and the three other combinations into something nonzero, so results can be gathered with
        // a plain or, without a branch per row.
        constexpr quint32 Tested = AbstractDataColumn::HasValueBit | AbstractDataColumn::MaskedBit;
        return (quint32(quint16(status)) & Tested) ^ AbstractDataColumn::HasValueBit;
    };
    quint32 unusable = 0;
    for (int i = 0; i < count; ++i)
        unusable |= unusableBits(statusX[i]) | unusableBits(statusY[i]);
    if (unusable)
        return false;
    // An exponent of all ones (infinity, NaN) carries into the sign bit
    // when one is added to it.
    constexpr quint64 Exponent = 0x7ff0000000000000ull;
    // One unit in the exponent field. For 1.0 the sum is 0x3ff + 1 = 0x400 and for the largest
    // finite number 0x7fe + 1 = 0x7ff, both with bit 63 clear; 0x7ff + 1 = 0x800 sets it. The sign
    // bit was masked off before, so negative numbers do not disturb the test.
    constexpr quint64 ExponentOne = 0x0010000000000000ull;
    quint64 carried = 0;
    for (int i = 0; i < count; ++i) {
        quint64 bitsX, bitsY;
        // memcpy reads the bits of the double without breaking the aliasing rules, which a pointer
        // cast would do.
        std::memcpy(&bitsX, x + i, sizeof bitsX);
        std::memcpy(&bitsY, y + i, sizeof bitsY);
        carried |= ((bitsX & Exponent) + ExponentOne) | ((bitsY & Exponent) + ExponentOne);
    }
    // One non-finite value anywhere in the block leaves bit 63 set in the accumulated word.
    return !(carried >> 63);
}

bool isProbabilityType(int t) { return t == PlotType::Probability || t == PlotType::XYProbability; }

// A spinner over the window for the lifetime of the object.
class BusyIndicator
{
public:
    // Without a window no spinner is made, and stop() then does nothing.
    explicit BusyIndicator(QWidget *window)
    {
        if (window) {
            m_spinner = new WaitingSpinner(window);
            m_spinner->start();
        }
    }
    ~BusyIndicator() { stop(); }
    // May be called more than once: the pointer is nulled after the delete, so the destructor's
    // own call is harmless after an explicit one.
    void stop()
    {
        if (m_spinner) {
            m_spinner->stop();
            delete m_spinner;
            m_spinner = nullptr;
        }
    }

private:
    WaitingSpinner *m_spinner = nullptr;
};

} // namespace

// Must succeed before v.fit() is used in a loop, because an earlier variable may have removed a
// record from the same Y column. The new index goes into v, which is why the runs loop over copies
// of the variables.
bool PlotFitRuns::refresh(Variable &v, int kind) const
{
    v.record = v.sheet->findColumnFitResult(v.yColumn, kind, false);
    return v.record >= 0;
}

// Needs a record index from a successful lookup; nothing is checked here. The reference points
// into the column's list, so do not use it after a record of that column has been removed.
ColumnCurveFit &PlotFitRuns::Variable::fit() const
{
    return (*sheet->columnFitResults(yColumn))[record];
}

PlotFitRuns::PlotFitRuns(PlotRebuildHost &host, GeneralFitTable &library, QWidget *window)
    : m_host(host), m_library(library), m_window(window)
{
}

int PlotFitRuns::curvePointCount() const
{
    return FitRecordBounds::curvePointCount(m_host.settings().fitPointCount);
}

void PlotFitRuns::showOnce(int message)
{
    if (m_messageSet.contains(message))
        return;
    // Noted before it is shown, so a repeat that arrives while the message is up is dropped as
    // well. The set answers the question, the vector keeps the order.
    m_messageSet.insert(message);
    m_shown.append(message);
    showMessage(message);
}

// A logarithmic axis cannot start at or below zero. The axes are tested in the order X, second X,
// Y, second Y and the first bad one is reported, the second axes just on plot types that have
// them. The runs call this before touching a record, so a bad axis costs no variable its fit.
bool PlotFitRuns::axisCheckFails()
{
    const PlotSettings &s = m_host.settings();
    const int t = s.plotType;
    const auto fromZero = [](const Axis &a) { return a.isLogarithmic() && a.limits.minimum <= 0; };
    int message = 0;
    if (fromZero(s.axes.xAxis))
        message = XAxisLogFromZero;
    else if ((t == PlotType::DoubleX || t == PlotType::DoubleXY) && fromZero(s.axes.x2Axis))
        message = X2AxisLogFromZero;
    else if (fromZero(s.axes.yAxis))
        message = YAxisLogFromZero;
    else if ((t == PlotType::DoubleY || t == PlotType::DoubleXY) && fromZero(s.axes.y2Axis))
        message = Y2AxisLogFromZero;
    if (message)
        showOnce(message);
    return message != 0;
}

// Collects the variables that already have a record of this kind; none is created here. A missing
// window or worksheet sets the flag but does not end the loop. The runs then give up as a whole
// and do not use the list.
QVector<PlotFitRuns::Variable> PlotFitRuns::variablesOf(int kind, bool &missingWindow) const
{
    missingWindow = false;
    QVector<Variable> out;
    const PlotSettings &s = m_host.settings();
    const PlotDataSelection &sel = m_host.selection();
    const bool secondXType = s.plotType == PlotType::DoubleX || s.plotType == PlotType::DoubleXY;
    const QVector<PlotVariableSlot> plotted = sel.plottedVariables(s.plotType);
    for (int number = 0; number < plotted.size() && number < PlotDataSelection::MaxVariables; ++number) {
        const PlotVariableSlot &slot = plotted.at(number);
        DataWindow *w = sel.windowOf(slot.entry);
        if (!w || !w->worksheet()) {
            missingWindow = true;
            continue;
        }
        Worksheet *sheet = w->worksheet();
        const PlotDataSelectionEntry &e = sel.entries[slot.entry];
        Variable v;
        // The position among the plotted variables, counted even where a variable has no record or
        // no window. Label colours are looked up by this number, so it must not become an index
        // into the returned list.
        v.number = number;
        v.entry = slot.entry;
        v.sheet = sheet;
        // Column 0 of a selection entry holds X; the slot says which of the entry's other columns
        // is the Y being fitted.
        v.xColumn = e.columns[0];
        v.yColumn = e.columns[size_t(slot.slot)];
        v.secondX = secondXType && sel.isSecondXGroup(slot.entry);
        v.record = sheet->findColumnFitResult(v.yColumn, kind, false);
        if (v.record >= 0)
            out.append(v);
    }
    return out;
}

// Counts rows from the entry's first row to its last valid one, gaps included, so the result is an
// upper limit for the number of points. With rows 5 to 20 selected and the last valid X in row 12
// it is 12 - 5 + 1 = 8.
int PlotFitRuns::rowCountOf(int entry, bool probability) const
{
    const PlotSettings &s = m_host.settings();
    if (isCategoryType(s.plotType))
        return std::max(0, int(s.categories.categoryCount));
    const PlotDataSelection &sel = m_host.selection();
    const Worksheet *w = sel.sheetOf(entry);
    if (!w)
        return 0;
    const PlotDataSelectionEntry &e = sel.entries[entry];
    const auto lastValid = [&](int column) {
        const DataColumnPtr c = w->column(column);
        // One before the first row means "nothing valid" and becomes a count of 0 below. The
        // backward search ends at the same value when it finds no valid cell.
        if (!c)
            return e.firstRow - 1;
        int r = e.lastRow;
        while (r >= e.firstRow && !c->isValidValue(r))
            --r;
        return r;
    };
    int last = e.firstRow - 1;
    if (probability) {
        // A Probability plot takes its points from Y alone, so the longest of the entry's used
        // columns decides instead of the X column.
        for (int i = 0; i < e.usedColumns(); ++i)
            last = std::max(last, lastValid(e.columns[size_t(i)]));
    } else if (e.usedColumns() > 0) {
        last = lastValid(e.columns[0]);
    }
    return std::max(0, last - e.firstRow + 1);
}

// Three sources feed one callback: category points, Probability points (Y with a row offset for X)
// and ordinary cell pairs. The arrays passed to take may be reused for the next block, so take has
// to copy or use the values before it returns and must not keep the pointers.
template <typename Take>
void PlotFitRuns::visitPoints(const Variable &v, bool probability, int n, Take take, BlockNotes *notes) const
{
    const PlotSettings &s = m_host.settings();
    const int first = m_host.selection().entries[v.entry].firstRow;
    const bool category = isCategoryType(s.plotType);
    const DataColumnPtr xc = v.sheet->column(v.xColumn);
    const DataColumnPtr yc = v.sheet->column(v.yColumn);
    // A missing column yields no points, and take is not called at all. A missing X column does
    // not matter on a Probability plot, where X is not read.
    if (!category && (!yc || (!probability && !xc)))
        return;
    const bool normalX = s.plotType == PlotType::XYProbability && AxisFrame::usesNormalProbabilityScale(s);
    // The points of at most one block of rows, handed over together.
    constexpr int Block = ColumnValueReader::Block;
    double pointX[Block], pointY[Block];
    int pointRow[Block];
    int made = 0;
    // Adds a point to the pending block without checking for room. That holds because at most
    // Block rows are offered between two calls of handOver.
    const auto use = [&](double x, double y, int row) {
        // A valid cell can hold a NaN or an infinity: left out like an
        // empty one, or every sum of the fit turns into one.
        if (!std::isfinite(x) || !std::isfinite(y))
            return;
        // X is a percentage here: 50 becomes the quantile of 0.5, which is 0. A normal
        // distribution has no finite quantile at 0 or 100 percent, so X is tested once more after
        // the change.
        if (normalX)
            x = normalQuantile(x / 100);
        if (!std::isfinite(x))
            return;
        pointX[made] = x;
        pointY[made] = y;
        pointRow[made] = row;
        ++made;
    };
    const auto handOver = [&] {
        if (made > 0)
            take(PointBlock{pointX, pointY, pointRow, 0, made});
        made = 0;
    };
    if (category) {
        for (int start = 0; start < n; start += Block) {
            for (int i = start; i < std::min(n, start + Block); ++i) {
                double x = 0, y = 0;
                // A true result from getCategoryPoint means that the category has no point for
                // this variable, so it is left out.
                if (!CategoryScaling::getCategoryPoint(s, v.number, i, x, y))
                    use(x, y, CategoryScaling::categoryRowOf(s, i));
            }
            handOver();
        }
        return;
    }
    // Read in blocks straight from the columns' arrays: a million rows would
    // otherwise cost two virtual calls and two status checks each.
    const int last = std::min({first + n, yc->rowCount(), probability ? yc->rowCount() : xc->rowCount()}) - 1;
    // The X column may be absent on a Probability plot, but the reference and the reader need an
    // object, so Y stands in and is not read through readX.
    const AbstractDataColumn &xs = probability ? *yc : *xc;
    const ColumnValueReader readX(xs), readY(*yc);
    const qint16 *statusX = xs.statusWords().constData();
    const qint16 *statusY = yc->statusWords().constData();
    double blockY[Block];
    double blockX[Block];
    // The block number must mean the same rows on both visits that share notes, which holds as
    // long as both get the same variable and the same n.
    for (int start = std::max(first, 0), block = 0; start <= last; start += Block, ++block) {
        const int count = std::min(Block, last - start + 1);
        const double *y = readY.read(start, count, blockY);
        if (probability) {
            for (int i = 0; i < count; ++i) {
                if (isUsableStatus(statusY[start + i]))
                    use(start + i - first, y[i], start + i);
            }
            handOver();
            continue;
        }
        const double *x = readX.read(start, count, blockX);
        bool whole = false;
        if (notes && notes->complete) {
            // The size test makes a block without a note count as not whole, which costs time but
            // gives the same points through the row loop.
            whole = size_t(block) < notes->wholeBlocks.size() && notes->wholeBlocks[size_t(block)];
        } else {
            // A block that needs quantiles cannot be passed on where it lies, because X must be
            // changed point by point, so it counts as not whole however good its cells are.
            whole = !normalX && allUsable(statusX + start, statusY + start, x, y, count);
            if (notes)
                notes->wholeBlocks.push_back(whole);
        }
        if (whole) {
            // The usual block, every row a point: handed over where it lies.
            take(PointBlock{x, y, nullptr, start, count});
            continue;
        }
        // At least one row of this block may have to be dropped, or X converted, so the remaining
        // points are packed into the local arrays together with their row numbers.
        for (int i = 0; i < count; ++i) {
            if (isUsableStatus(statusX[start + i]) && isUsableStatus(statusY[start + i]))
                use(x[i], y[i], start + i);
        }
        handOver();
    }
}

// Points and rows stay parallel: rows[i] is the worksheet row of points[i]. That link is needed
// because skipped rows shift the points against the sheet.
void PlotFitRuns::gather(const Variable &v, bool probability, QVector<QPointF> &points, QVector<int> *rows) const
{
    points.clear();
    if (rows)
        rows->clear();
    const int n = std::max(rowCountOf(v.entry, probability), 0);
    // Written through a pointer and cut to length at the end: appending a
    // million points one call at a time costs more than the fit. A row
    // gives at most one point.
    points.resize(n);
    if (rows)
        rows->resize(n);
    QPointF *out = points.data();
    int *outRows = rows ? rows->data() : nullptr;
    int made = 0;
    visitPoints(v, probability, n, [&](const PointBlock &b) {
        // Keeps the writes inside the n places reserved above, whatever size the block has.
        const int count = std::min(b.count, n - made);
        for (int i = 0; i < count; ++i)
            out[made + i] = QPointF(b.x[i], b.y[i]);
        if (outRows) {
            for (int i = 0; i < count; ++i)
                outRows[made + i] = b.rowOf(i);
        }
        made += count;
    });
    points.resize(made);
    if (rows)
        rows->resize(made);
}

// An XY Probability plot still qualifies when its scale is not the normal one, because X is then
// used unchanged.
bool PlotFitRuns::sumsInPlace() const
{
    const int t = m_host.settings().plotType;
    return !isCategoryType(t) && t != PlotType::Probability
           && !(t == PlotType::XYProbability && AxisFrame::usesNormalProbabilityScale(m_host.settings()));
}

CentredSums PlotFitRuns::linearSums(const Variable &v) const
{
    const int n = std::max(rowCountOf(v.entry, false), 0);
    // The second pass takes the blocks the first found whole untested.
    BlockNotes notes;
    // centredSumsOf runs this lambda once per pass and hands it the f that takes a block's count
    // and two accessors. The columns must not change between the passes, since both have to see
    // the same points.
    return centredSumsOf([&](auto &&f) {
        visitPoints(
            v, false, n,
            [&f](const PointBlock &b) {
                f(b.count, [x = b.x](int i) { return x[i]; }, [y = b.y](int i) { return y[i]; });
            },
            &notes);
        // Set after the first pass has noted its blocks. If it were set earlier, that pass would
        // find no notes and take the slow row loop throughout.
        notes.complete = true;
    });
}

// v.record and references from v.fit() no longer stand for this record afterwards. The callers go
// on to the next variable or return at once.
void PlotFitRuns::removeRecord(const Variable &v)
{
    v.sheet->removeColumnFitResult(v.yColumn, v.record, true);
}

// start and end come in as the range of the points and go out as the range to draw.
int PlotFitRuns::adjustRange(const Variable &v, double &start, double &end) const
{
    const PlotSettings &s = m_host.settings();
    const bool extrapolate = s.fitOptionExtrapolate();
    if (isCategoryType(s.plotType)) {
        if (extrapolate) {
            start = s.axes.xAxis.limits.minimum;
            // The range reaches one unit past the axis maximum on category plots: limits 0 to 5
            // give a curve from 0 to 6.
            end = s.axes.xAxis.limits.maximum + 1;
        }
        return CurveScale::Linear;
    }
    const Axis &axis = v.secondX ? s.axes.x2Axis : s.axes.xAxis;
    const int scale = isProbabilityType(s.plotType) ? int(CurveScale::Linear) : int(axis.position.scaleType);
    if (extrapolate) {
        start = axis.limits.minimum;
        end = axis.limits.maximum;
    } else if (start <= 0 && axis.isLogarithmic()) {
        // A logarithmic curve cannot start at or below zero. For points from -5 to 400 on an axis
        // from 1 to 1000 the range becomes 1 to 400. The axis minimum is above zero here because
        // axisCheckFails ended the run otherwise.
        start = axis.limits.minimum;
    }
    return scale;
}

// Finds the plot's group for equation labels or makes one, and returns -1 when there is no plot
// data object to hang it on. place stays at the default for a new group or one without labels;
// otherwise it is the group's present frame, so that new labels go below the old ones.
int PlotFitRuns::equationGroup(QRectF &place)
{
    PlotItemList &items = m_host.items();
    place = kEquationPlace;
    int group = GeneratedLabels::findGroup(items, PlotItemList::kRoot, GroupObject::FitEquations);
    if (group < 0) {
        const int main = items.ensurePlotDataObject();
        if (main < 0)
            return -1;
        group = items.addGroupItem(main, -1, GroupObject::FitEquations, -1);
        return group;
    }
    if (GeneratedLabels::firstLabelItem(items, group) >= 0) {
        items.recalcGroupFrame(group);
        QRectF frame = items.itemPageBounds(group, PlotLabel::NoMargin);
        if (frame.isValid()) {
            // The indent is in page units, so it has to be applied before the corners are mapped
            // to plot units.
            frame.setLeft(frame.left() + kEquationIndent);
            // Normalized because the mapping may exchange the corners, and the caller relies on
            // bottom() being the larger y.
            place = QRectF(items.mapPageToPlotPoint(frame.topLeft()), items.mapPageToPlotPoint(frame.bottomRight()))
                        .normalized();
        }
    }
    return group;
}

// A record whose label still exists keeps that label where it is and gets new text. Otherwise a
// label is added below the place; made counts these additions across the variables of a run, so
// that they do not land on each other.
void PlotFitRuns::placeEquationLabel(const Variable &v, const QString &text, int group, const QRectF &place, int &made)
{
    PlotItemList &items = m_host.items();
    const PlotSettings &s = m_host.settings();
    ColumnCurveFit &fit = v.fit();
    int slot = fit.itemId;
    if (slot >= 0 && items.isLabelSlotUsed(slot)) {
        items.labels[slot].setText(text);
        // Cleared because the label has just been brought up to date.
        items.labels[slot].flags &= ~PlotLabel::RebuildMark;
    } else {
        slot = -1;
        if (group >= 0) {
            ++made;
            const QPointF at(place.center().x(), place.bottom() + kEquationStep * made);
            slot = GeneratedLabels::addPlotLabel(m_host, text, at, -1, PlotLabel::FitEquation, PlotLabel::FitEquation);
            if (slot >= 0 && items.insertOrderListItem(group, -1, slot, PListObject::LabelItem, -1) < 0) {
                // A label that could not be entered in the group is emptied again, so its slot is
                // not left in use without an owner.
                items.labels[slot].clear();
                slot = -1;
            }
        }
        // Stored even when it is -1, so that the next computation of this record tries again to
        // make a label.
        fit.itemId = slot;
    }
    if (slot < 0)
        return;
    PlotLabel &label = items.labels[slot];
    label.variable = qint16(v.number);
    if (s.labelOptions.linkTextColor && v.number < s.variables.size())
        label.setTextColor(s.variables.at(v.number).style.lineColor);
}

// Serves the kinds with a closed equation. Results go into the record first, then into a label or,
// for a polynomial, a table. An early true (bad axis, missing window, no label group) leaves the
// records as they were; a true at the end means at least one variable lost its record.
bool PlotFitRuns::computeRegressionFits(int kind)
{
    if (axisCheckFails())
        return true;
    PlotSettings &s = m_host.settings();
    bool missing = false;
    const QVector<Variable> variables = variablesOf(kind, missing);
    if (missing)
        return true;
    QRectF place;
    const int group = equationGroup(place);
    if (group < 0)
        return true;
    // Both the number of points on the curve and the stamp that marks a record as current, so
    // changing the plot's setting makes these fits run again.
    const int count = curvePointCount();
    const int type = s.plotType;
    const bool probabilityPlot = type == PlotType::Probability;
    const bool probability = isProbabilityType(type);
    const bool normal = AxisFrame::usesNormalProbabilityScale(s);
    const bool throughZero = kind == FitKind::Linear && s.fitOptionForceZero() && !probability;
    // The line needs only the centred sums of its points: taken where the
    // points lie, two passes over the columns and no copy of a million
    // points, where the points are the cells themselves.
    const bool linearInPlace = kind == FitKind::Linear && !throughZero && sumsInPlace();
    RegressionFitRequest request;
    request.curvePointCount = count;
    request.flags.setFlag(RegressionFitFlag::ForceThroughZero, throughZero);
    request.flags.setFlag(RegressionFitFlag::ShowRSquared, s.fitOptionShowsRSquared());
    request.flags.setFlag(RegressionFitFlag::ShiftGrid, probability);
    request.flags.setFlag(RegressionFitFlag::NormalQuantileX, type == PlotType::XYProbability && normal);
    // The request is shared by the variables of the run, so range and scale must be set anew
    // before each kernel call. start and end are copies, which adjustRange may change freely.
    const auto setRange = [&](const Variable &v, double start, double end) {
        request.scaleType = adjustRange(v, start, end);
        request.curveStart = start;
        request.curveEnd = end;
    };
    bool failed = false;
    int made = 0;
    for (Variable v : variables) {
        if (!refresh(v, kind))
            continue;
        if (v.fit().resultsStamp == count)
            continue;
        int message = 0;
        RegressionFitStatus status = RegressionFitStatus::TooFewPoints;
        if (linearInPlace) {
            const CentredSums sums = linearSums(v);
            // Too few points is not a failure: the record stays, without new results, and can be
            // fitted once the data are there.
            if (sums.n < 2)
                continue;
            setRange(v, sums.minA, sums.maxA);
            status = runLinearFit(v.fit(), sums, request);
        } else {
            QVector<QPointF> &points = reusedPoints();
            gather(v, probabilityPlot, points);
            // Fewer than two points are passed over quietly unless checkRegressionValues returns
            // nonzero for them. In that case the kernel is called all the same and its status
            // decides, so points may be empty from here on.
            if (points.size() < 2 && !checkRegressionValues(points, kind))
                continue;
            if (probabilityPlot) {
                std::stable_sort(points.begin(), points.end(),
                                 [](const QPointF &a, const QPointF &b) { return a.y() < b.y(); });
                const int m = points.size();
                for (int j = 0; j < m; ++j) {
                    // Ranks become plotting positions: four points sorted by Y get 0.125, 0.375,
                    // 0.625 and 0.875, or 12.5 to 87.5 on a percent scale. The half step keeps p
                    // strictly between 0 and 1, where the normal quantile is finite.
                    const double p = (j + 0.5) / m;
                    points[j].setX(normal ? normalQuantile(p)
                                          : AxisFrame::usesPercentProbabilityScale(s) ? p * 100 : p);
                }
            }
            // The points need not be in X order, so the range is searched for. An empty set gives
            // 0 to 0.
            double start = points.isEmpty() ? 0 : points.first().x(), end = start;
            for (const QPointF &p : points) {
                start = std::min(start, p.x());
                end = std::max(end, p.x());
            }
            setRange(v, start, end);
            status = runRegressionFit(v.fit(), points, request, &message);
        }
        if (status == RegressionFitStatus::TooFewPoints)
            continue;
        if (status != RegressionFitStatus::Computed) {
            if (message)
                showOnce(message);
            // Any other status is a real failure. Nothing below may use the record, hence the
            // continue; the remaining variables are still fitted.
            removeRecord(v);
            failed = true;
            continue;
        }
        if (kind == FitKind::Polynomial) {
            // Shown in a results table, not a label.
            ColumnCurveFit &fit = v.fit();
            fit.itemId = m_host.makeFitResultsTable(fit, v.number);
            continue;
        }
        FitTextFlags flags;
        flags.setFlag(FitTextFlag::ShowRSquared, s.fitOptionShowsRSquared());
        flags.setFlag(FitTextFlag::ThroughZero, throughZero);
        flags.setFlag(FitTextFlag::NormalQuantileX, probability && normal);
        placeEquationLabel(v, regressionEquationLabel(v.fit(), s.fitResultFormat, flags), group, place, made);
    }
    return failed;
}

// Nothing is reordered: the first X smaller than the one before ends the call with false, and x
// and y are then only partly filled. Equal neighbours are accepted, and kept as separate points
// unless merge is set.
bool PlotFitRuns::ascendingPoints(const QVector<QPointF> &points, QVector<double> &x, QVector<double> &y,
                                  bool merge) const
{
    x.clear();
    y.clear();
    x.reserve(points.size());
    y.reserve(points.size());
    int merged = 1;
    for (const QPointF &p : points) {
        if (!x.isEmpty() && p.x() < x.last())
            return false;
        if (merge && !x.isEmpty() && p.x() == x.last()) {
            ++merged;
            // A running mean, so no sum has to be kept. Y values 2, 4 and 9 at one X give 2, then
            // 2 + 2/2 = 3, then 3 + 6/3 = 5.
            y.last() += (p.y() - y.last()) / merged;
            continue;
        }
        merged = 1;
        x.append(p.x());
        y.append(p.y());
    }
    return true;
}

// Smooths the data at their own X values, so the stored curve is as long as the number of distinct
// X and does not depend on the plot's curve point count.
bool PlotFitRuns::computeWeightedFits()
{
    if (axisCheckFails())
        return true;
    bool missing = false;
    const QVector<Variable> variables = variablesOf(FitKind::Weighted, missing);
    if (missing)
        return true;
    BusyIndicator busy(m_window);
    const bool probability = m_host.settings().plotType == PlotType::Probability;
    bool failed = false;
    for (Variable v : variables) {
        if (!refresh(v, FitKind::Weighted))
            continue;
        ColumnCurveFit &fit = v.fit();
        // A stamp of 0 means no results yet. A finished fit stores its own length, at least 2, so
        // it is not repeated until the stamp is reset.
        if (fit.resultsStamp != 0)
            continue;
        QVector<double> x, y;
        gather(v, probability, reusedPoints());
        // Points with equal X are not merged here: the smoother gets each of them, and the repeats
        // are dropped from its output afterwards.
        if (!ascendingPoints(reusedPoints(), x, y, false)) {
            showOnce(NeedsAscendingX);
            removeRecord(v);
            failed = true;
            continue;
        }
        const int n = x.size();
        if (n < 2)
            continue;
        QVector<double> fitted(n), residuals(n);
        // A nonzero return ends the whole run, not just this variable: the record goes, and
        // variables further on are left unfitted.
        if (weightedSmooth(x.constData(), y.constData(), n, fitted.data(), residuals.data(),
                           WeightedSmoothSettings::fromRecord(fit))) {
            removeRecord(v);
            appBeep();
            return true;
        }
        QVector<double> keptX, keptY;
        for (int i = 0; i < n; ++i) {
            // Keeps the first point of each run of equal X, which relies on the ascending order
            // checked above. X values 1, 2, 2, 3 are stored as 1, 2, 3.
            if (i > 0 && x.at(i) == x.at(i - 1))
                continue;
            keptX.append(x.at(i));
            keptY.append(finiteOrErrorValue(fitted.at(i)));
        }
        // With a single distinct X there is no curve to draw. The stamp stays 0, so the record is
        // tried again next time.
        if (keptX.size() < 2)
            continue;
        fit.resultsStamp = keptX.size();
        fit.coefficients = QVector<double>(CurveFitSettings::CoefficientCount, 0.0);
        fit.resultX = keptX;
        fit.resultY = keptY;
    }
    return failed;
}

bool PlotFitRuns::computeCurveFits(int kind)
{
    if (axisCheckFails())
        return true;
    const PlotSettings &s = m_host.settings();
    bool missing = false;
    const QVector<Variable> variables = variablesOf(kind, missing);
    if (missing)
        return true;
    const int count = curvePointCount();
    const int window = smoothWindowFor(count);
    const bool probability = s.plotType == PlotType::Probability;
    bool failed = false;
    for (Variable v : variables) {
        if (!refresh(v, kind))
            continue;
        ColumnCurveFit &fit = v.fit();
        if (fit.resultsStamp == count)
            continue;
        QVector<double> x, y;
        gather(v, probability, reusedPoints());
        // Equal X values are merged into their mean here, because an interpolating curve divides
        // by the distance between neighbouring points, which would be zero.
        if (!ascendingPoints(reusedPoints(), x, y, true)) {
            showOnce(NeedsAscendingX);
            removeRecord(v);
            failed = true;
            continue;
        }
        const int n = x.size();
        if (n < 3)
            continue;
        QVector<double> derivatives(n);
        // Just the cubic spline needs second derivatives; the other kinds of this run get Stineman
        // slopes. Both go to computeCurveFromPoints in the same array, beside a record that
        // carries the kind.
        if (kind == FitKind::CubicSpline)
            splineSecondDerivatives(x.constData(), y.constData(), n, kFitErrorValue, kFitErrorValue, derivatives.data());
        else
            stinemanSlopes(x.constData(), y.constData(), n, derivatives.data());
        // Set before the curve is computed: count is not an argument of computeCurveFromPoints, so
        // the record is what carries it into the call.
        fit.resultsStamp = count;
        fit.coefficients = QVector<double>(CurveFitSettings::CoefficientCount, 0.0);
        const Axis &axis = v.secondX ? s.axes.x2Axis : s.axes.xAxis;
        const int scale = isCategoryType(s.plotType) || isProbabilityType(s.plotType) ? int(CurveScale::Linear)
                                                                                       : int(axis.position.scaleType);
        computeCurveFromPoints(fit, scale, x.constData(), y.constData(), derivatives.constData(), n, window);
    }
    return failed;
}

// Fits an entry of the library to each variable, weighted by a column of standard deviations if
// the entry asks for it. Unlike the label kinds, the outcome is shown in a results table.
bool PlotFitRuns::computeGeneralFits(GeneralFit &entry, int kind)
{
    if (axisCheckFails())
        return true;
    const PlotSettings &s = m_host.settings();
    bool missing = false;
    const QVector<Variable> variables = variablesOf(kind, missing);
    if (missing)
        return true;
    const int count = curvePointCount();
    const bool probability = s.plotType == PlotType::Probability;
    bool failed = false;
    for (Variable v : variables) {
        if (!refresh(v, kind))
            continue;
        if (v.fit().resultsStamp == count)
            continue;
        QVector<int> rows;
        // Refers to the same buffer that the next line fills, so it must not be gathered into
        // again while the weights and points are being built from it.
        const QVector<QPointF> &data = reusedPoints();
        gather(v, probability, reusedPoints(), &rows);
        if (data.size() < 3)
            continue;
        DataColumnPtr weights;
        if (entry.weightData) {
            const int c = PlotDataSelection::clampColumn(v.fit().weightColumn, v.sheet->columnCount());
            weights = v.sheet->column(c);
        }
        QVector<FitPoint> points;
        points.reserve(data.size());
        double start = data.first().x(), end = start;
        for (int i = 0; i < data.size(); ++i) {
            const QPointF &p = data.at(i);
            double w = 1.0;
            // Looked up by worksheet row, not by point number, since rows without a usable point
            // were skipped. A row without a valid deviation keeps the weight 1.
            if (weights && weights->isValidValue(rows.at(i))) {
                const double sd = weights->value(rows.at(i));
                // The weight is the inverse square of the deviation: 0.5 gives 2, then 4. A
                // deviation of 1e-100 would give 1e200 and is held at 1e150.
                const double inverse = sd == 0 ? kFitErrorValue : finiteOrErrorValue(1.0 / sd);
                // (1/s)^2 stays finite, so chi-square and S do.
                w = std::min(inverse * inverse, kMaxWeight);
                // std::min returns its first argument when that is NaN, so a NaN passes the cap
                // and has to be caught here.
                if (!std::isfinite(w))
                    w = kMaxWeight;
            }
            points.append(FitPoint(p.x(), p.y(), w));
            start = std::min(start, p.x());
            end = std::max(end, p.x());
        }
        GeneralFitRequest request;
        request.curvePointCount = count;
        request.scaleType = adjustRange(v, start, end);
        request.curveStart = start;
        request.curveEnd = end;
        request.flags = GeneralFitFlag::ShowMessages;
        request.flags.setFlag(GeneralFitFlag::ShowRSquared, s.fitOptionShowsRSquared());
        DataWindow *window = m_host.selection().windowOf(v.entry);
        bool solved = false;
        {
            // The inner block ends the spinner's life as soon as the solver returns, before a
            // record is removed or a results table is made.
            BusyIndicator busy(m_window);
            // runGeneralFit returns true on failure, hence the negation.
            solved = !runGeneralFit(window, v.fit(), entry, points, request);
        }
        if (!solved) {
            removeRecord(v);
            failed = true;
            continue;
        }
        ColumnCurveFit &fit = v.fit();
        fit.itemId = m_host.makeFitResultsTable(fit, v.number);
    }
    return failed;
}

// Clears the old results of the plotted columns first and notes which kinds occur, then starts one
// run per kind. Since a run covers the plotted variables together, a kind is run once however many
// columns use it.
bool PlotFitRuns::recalculate()
{
    const PlotSettings &s = m_host.settings();
    const PlotDataSelection &sel = m_host.selection();
    bool kinds[FitKind::LastGeneral + 1] = {};
    for (const PlotVariableSlot &slot : sel.plottedVariables(s.plotType)) {
        DataWindow *w = sel.windowOf(slot.entry);
        Worksheet *sheet = w ? w->worksheet() : nullptr;
        if (!sheet)
            continue;
        QVector<ColumnCurveFit> *fits = sheet->columnFitResults(sel.entries[slot.entry].columns[size_t(slot.slot)]);
        if (!fits)
            continue;
        for (ColumnCurveFit &fit : *fits) {
            fit.clearResults();
            // The kind indexes a fixed array, so a value outside it is passed over.
            if (fit.kind >= 0 && fit.kind <= FitKind::LastGeneral)
                kinds[fit.kind] = true;
        }
    }
    bool failed = false;
    for (int kind : {FitKind::Linear, FitKind::Polynomial, FitKind::Power, FitKind::Exponential, FitKind::Logarithmic})
        if (kinds[kind])
            failed = computeRegressionFits(kind) || failed;
    if (kinds[FitKind::Weighted])
        failed = computeWeightedFits() || failed;
    for (int kind : {FitKind::CubicSpline, FitKind::Smooth, FitKind::Interpolate})
        if (kinds[kind])
            failed = computeCurveFits(kind) || failed;
    for (int kind = FitKind::FirstGeneral; kind <= FitKind::LastGeneral; ++kind) {
        // Library slots count from 0 at the first general kind, so the third general kind uses
        // slot 2. A record whose slot is empty is skipped without counting as a failure.
        const int slot = kind - FitKind::FirstGeneral;
        if (kinds[kind] && m_library.isSlotUsed(slot))
            failed = computeGeneralFits(m_library.entryOfSlot(slot), kind) || failed;
    }
    return failed;
}

bool PlotFitRuns::prepareCategoryFitData()
{
    return CategoryFitData::prepare(m_host.settings(), m_host.selection());
}

void PlotFitRuns::clearCategoryFitData()
{
    CategoryFitData::clear(m_host.settings());
}

bool PlotFitRuns::fitRegressionKind(int kind)
{
    const bool category = isCategoryType(m_host.settings().plotType);
    // If the category data cannot be prepared, the command ends here as failed and the fit is not
    // tried.
    if (category && prepareCategoryFitData())
        return true;
    const bool failed = computeRegressionFits(kind);
    if (category)
        clearCategoryFitData();
    return failed;
}

// Same frame as fitRegressionKind: prepare, run, clear. On plots that are not category plots the
// run reads the columns directly and the settings' category data are left alone.
bool PlotFitRuns::fitWeightedKind()
{
    const bool category = isCategoryType(m_host.settings().plotType);
    if (category && prepareCategoryFitData())
        return true;
    const bool failed = computeWeightedFits();
    if (category)
        clearCategoryFitData();
    return failed;
}

bool PlotFitRuns::fitCurveKind(int kind)
{
    const bool category = isCategoryType(m_host.settings().plotType);
    if (category && prepareCategoryFitData())
        return true;
    const bool failed = computeCurveFits(kind);
    if (category)
        clearCategoryFitData();
    return failed;
}

bool PlotFitRuns::fitGeneralKind(int kind)
{
    const int slot = kind - FitKind::FirstGeneral;
    // An empty library slot returns false, so having nothing to fit is not reported as an error.
    // The test comes before the category data are built, so there is nothing to clear.
    if (!m_library.isSlotUsed(slot))
        return false;
    const bool category = isCategoryType(m_host.settings().plotType);
    if (category && prepareCategoryFitData())
        return true;
    const bool failed = computeGeneralFits(m_library.entryOfSlot(slot), kind);
    if (category)
        clearCategoryFitData();
    return failed;
}
