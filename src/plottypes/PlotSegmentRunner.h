#pragma once

#include <QRectF>

#include <functional>

struct PlotBuildContext;

// Runs a builder's worker over the axes frame, once per segment into which
// broken axes cut it. Each run gets the axes it may draw against, as bits
// (X 0x01, X2 0x02, Y 0x10, Y2 0x20), its frame, and the variable counter
// starting at 0; inside a run the frame values, the axis limits and the
// data extents describe that segment. Afterwards the axes and extents are as
// they were and the frame values describe the whole frame again.
class PlotSegmentRunner
{
public:
    enum AxisBits { X = 0x01, X2 = 0x02, Y = 0x10, Y2 = 0x20, AllAxes = 0x33 };

    // Non-zero stops the build: no further segment is drawn.
    using Worker = std::function<int(const QRectF &frame, int axisBits, int &counter)>;

    // Returns the first non-zero worker result, else 0. The counter of the
    // build (work.variableCounter) takes what the first segment reached.
    static int run(PlotBuildContext &ctx, const Worker &worker);

    // Which part of each axis a segment shows: 0 the whole axis, 1 the
    // part before its break, 2 the part after it.
    struct Parts
    {
        int x = 0;
        int y = 0;
    };
    using PartWorker = std::function<int(const QRectF &frame, int axisBits, Parts parts, int &counter)>;

    // One pass of run() over the segments of one axis pair (AxisFrame ids)
    // when some axis is broken, telling the worker the parts it draws. With
    // firstPass the build's counter takes what the first segment reached.
    static int runAxisPair(PlotBuildContext &ctx, const PartWorker &worker, int xAxis, int yAxis, int axisBits,
                           bool firstPass);
};
