#pragma once

class PlotWindow;
class QDataStream;

// The reader of the plot documents of versions 12 to 20: the body after the
// int16 version, a fixed block of sizes, counts, flag bytes and single
// values followed by the legacy records of the axes, variables, error bars,
// labels, order list, drawing objects and, when the document says so, the
// private copies of its data windows. Everything is turned into the
// current settings of the window's plot.
//
// Every count and length is checked against its limit and the bytes left
// before anything is made for it; a damaged record throws the damaged-stream
// error, which the caller (readPlotBody) turns into a failure. The data
// windows the read makes are the plot's own from the moment they are made,
// so that a failure closes them with the plot's own data.
namespace OlderPlotReader {
constexpr int FirstVersion = 12;
constexpr int LastVersion = 20;

// True on failure. The message flag is not used: no window made here
// reports the window limit.
bool readPlotWindowV12(PlotWindow *window, QDataStream &in, int version, bool message);
} // namespace OlderPlotReader
