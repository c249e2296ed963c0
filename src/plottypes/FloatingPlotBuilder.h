#pragma once

#include <QRectF>
#include <QVector>

struct PlotBuildContext;

// The builder of Floating Column and Floating Bar: for each category the
// values of all variables (a missing one counts as 0), sorted, cut one
// column into pieces from each value to the next. A piece is filled in
// the style of the variable at its lower end; nothing is drawn below the
// lowest value, and a category whose values are all (nearly) equal draws
// nothing. Floating Bar draws the same picture turned a quarter.
class FloatingPlotBuilder
{
public:
    explicit FloatingPlotBuilder(PlotBuildContext &ctx) : m_ctx(ctx) {}

    // Draws every axis-break segment of the frame (X and Y only); nonzero
    // when a value label could not be made, which ends the segments.
    int buildFloatingPlot();

    // One segment: the columns of the categories from X min up to, not
    // including, X max. Sets the counter to the number of variables;
    // nonzero when a value label could not be made (the pieces are all
    // drawn, the labels stop).
    int drawFloatingVariables(const QRectF &frame, int &counter);

    struct Entry
    {
        int variable = 0;
        double value = 0;
    };
    // Ascending by value; values within a relative 1e-12 of their
    // neighbours keep the order of their variable numbers. Nearness is not
    // transitive, so the values are sorted exactly first and each run of
    // near neighbours is then put in variable order.
    static void sortEntries(QVector<Entry> &entries);

private:
    int drawFloatingSegments();

    PlotBuildContext &m_ctx;
};
