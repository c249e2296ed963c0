#pragma once

class PlotWindow;
class QDataStream;

// The reader of the plot documents of versions 7 to 11, which have no
// 512-byte header: the body after the int16 version, a fixed header of
// sizes, counts, colours and three option bytes, then the stored pictures,
// mark points, labels, shapes and lines, the pie and second Y axis
// records, the version part (versions 8 to 11), the data part with the
// plot's private data windows, and a closing part of tables and formats.
// Everything is turned into the current settings and items of the
// window's plot.
//
// Every count and length is checked against its limit and the bytes left
// before anything is made for it; a damaged record throws the damaged-stream
// error, which the caller (readPlotBody) turns into a failure. The data
// windows the read makes are the plot's own from the moment they are made,
// so that a failure closes them.
namespace OlderPlotReaderV7 {
constexpr int FirstVersion = 7;
constexpr int LastVersion = 11;

// True on failure. The message flag is not used: no window made here
// reports the window limit.
bool readPlotWindowV7(PlotWindow *window, QDataStream &in, int version, bool message);
} // namespace OlderPlotReaderV7
