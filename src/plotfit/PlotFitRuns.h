#pragma once

#include <QPointF>
#include <QRectF>
#include <QSet>
#include <QVector>

#include <vector>

struct CentredSums;
class GeneralFit;
class GeneralFitTable;
class PlotRebuildHost;
class QWidget;
class Worksheet;
struct ColumnCurveFit;

// The fits of a plot's variables. The records hang on the plotted Y
// columns; a run gathers each variable's points from the plot's data
// selection (or its category data), runs the kernel of the kind, stores
// coefficients and curve in the record and makes or refreshes the item that
// shows the result: the equation label in the fit-equation group for the
// one-line kinds, the plot's results table (through the host) for
// polynomial and general fits.
//
// A record's results stamp is the cache key: the regression, curve and
// general runs recompute a record whose stamp differs from the plot's
// curve point count, the weighted run one whose stamp is 0.
//
// A variable whose fit fails loses its record (and the record's plot
// items); the run goes on with the others and reports the failure. Each
// message is shown once per object, so once per pass.
class PlotFitRuns
{
public:
    // window shows the busy indicator of the long runs (none when null).
    PlotFitRuns(PlotRebuildHost &host, GeneralFitTable &library, QWidget *window = nullptr);

    // The pass of a recalculating rebuild, with the plot's category data
    // built: every record of the plotted columns cleared, then the kinds
    // present run in the order 0, 1, 4, 2, 3, 5, 6, 8, 9, 10-39 (kind 7
    // never; a general kind only when its library slot holds a fit). True
    // when a run failed.
    bool recalculate();

    // One kind, as the fit commands run it: the category data prepared on
    // category plots and cleared again afterwards. True on failure.
    bool fitRegressionKind(int kind);
    bool fitWeightedKind();
    bool fitCurveKind(int kind);
    bool fitGeneralKind(int kind);

    // The runs themselves (kinds 0-4; 5; 6, 8, 9; 10-39).
    bool computeRegressionFits(int kind);
    bool computeWeightedFits();
    bool computeCurveFits(int kind);
    bool computeGeneralFits(GeneralFit &entry, int kind);

    // Builds the category data of the first group for its rows up to the
    // last valid category value. True when its window is missing.
    bool prepareCategoryFitData();
    void clearCategoryFitData();

    // The plot's curve point count within 2..1,000,000.
    int curvePointCount() const;

    // The messages shown so far, in order (tests read them).
    const QVector<int> &shownMessages() const { return m_shown; }

    // A plotted variable with a record of the run's kind.
    struct Variable
    {
        int number = 0;
        int entry = 0;
        Worksheet *sheet = nullptr;
        int xColumn = 0;
        int yColumn = 0;
        int record = -1;
        bool secondX = false;
        ColumnCurveFit &fit() const;
    };

private:
    QVector<Variable> variablesOf(int kind, bool &missingWindow) const;
    // Finds the variable's record again: a removed record moves those after
    // it in the column's list. False when it is gone.
    bool refresh(Variable &v, int kind) const;
    int rowCountOf(int entry, bool probability) const;
    // The variable's points in row order into points (emptied first), rows
    // of each point into rows when given.
    void gather(const Variable &v, bool probability, QVector<QPointF> &points, QVector<int> *rows = nullptr) const;
    // A run of a variable's points: x[i], y[i] of row rows[i], or of row
    // firstRow + i where rows is null.
    struct PointBlock
    {
        const double *x;
        const double *y;
        const int *rows;
        int firstRow;
        int count;
        int rowOf(int i) const { return rows ? rows[i] : firstRow + i; }
    };
    // What a first visit found of each block of rows: whether it was whole
    // (every row a point), so that a visit after it is complete takes those
    // blocks without testing their rows again.
    struct BlockNotes
    {
        std::vector<bool> wholeBlocks;
        bool complete = false;
    };
    // The variable's points in row order, from its first n rows (its
    // rowCountOf): rows with both values usable and finite, x made a normal
    // quantile on a normal XY Probability plot. They are handed over a
    // block at a time, take(const PointBlock &), a whole block straight
    // from the columns' arrays; a caller's loop over them then keeps its
    // sums in registers.
    template <typename Take>
    void visitPoints(const Variable &v, bool probability, int n, Take take, BlockNotes *notes = nullptr) const;
    // Whether the points are the cells as they stand (no category data, no
    // Probability positions, no quantiles), so that sums can be taken from
    // the columns without gathering.
    bool sumsInPlace() const;
    // The centred sums of the points' x and y (and the range of x), read
    // from the columns in place; as sumsInPlace says.
    CentredSums linearSums(const Variable &v) const;
    bool axisCheckFails();
    void showOnce(int message);
    void removeRecord(const Variable &v);
    // x range of the curve adjusted for the axis and the extrapolate option;
    // the curve's scale type.
    int adjustRange(const Variable &v, double &start, double &end) const;
    void placeEquationLabel(const Variable &v, const QString &text, int group, const QRectF &place, int &made);
    int equationGroup(QRectF &place);
    // Points sorted by x with each run of equal x merged into one (y the
    // mean); false when x falls somewhere.
    bool ascendingPoints(const QVector<QPointF> &points, QVector<double> &x, QVector<double> &y, bool merge) const;

    PlotRebuildHost &m_host;
    GeneralFitTable &m_library;
    QWidget *m_window;
    QSet<int> m_messageSet;
    QVector<int> m_shown;
};
