#pragma once

#include <QStringList>
#include <QVector>

class DataWindow;
class LayoutObject;
class Plot;
class QDataStream;

// The plot record of the current plot documents (versions 21 to 23) and of
// everything that embeds one: the head (tag 0xF0000043, version 1), the
// plot's flags and scroll origin, settings, item lists, palette, frame
// geometry, recorded drawing, marker lists, private-data flag and fit
// library, then a has-data flag and, when set, the data selection and
// copies of the data windows the plot draws from. Errors are thrown as
// ZPException.

// With includeData and a plot that has data, the selection and the data
// windows follow: the plot's private copies when it has any (their own
// names), else each source window of the selection once (named with the
// time stamp of now), each with its row range and its columns' fits. A
// window that no longer exists is left out.
void writePlotRecord(const Plot &plot, QDataStream &out, int documentVersion, bool includeData);
// Checks the head (another tag throws ZPException(9, 14), another version
// (10, 15)) and reads the record into the plot, replacing its contents;
// documentVersion 21 reads the fits as a bare list (the first 30 kept).
// Every count is checked against its limit and the bytes left before
// anything is made, and the item links are mended (PlotItemList::read). A
// record that breaks off before its data part leaves the plot as it was.
// The stored data windows become new private copies with new ids and the
// selection names them (an id of no stored window becomes 0); a damaged
// data part closes the windows it made, leaves the plot without data and
// throws ZPException(8, 11). The fonts the plot uses go to the recent-font
// list, announced once.
void readPlotRecord(Plot &plot, QDataStream &in, int documentVersion);

// The data windows a plot document stores: the plot's private copies when
// it has them, else each existing source window of its selection once, in
// entry order.
QVector<DataWindow *> plotDocumentDataWindows(const Plot &plot);

// A stored row and column range selected in a private copy's grid, each
// corner brought inside the window, with its start cell current; a window
// without cells selects nothing.
void selectPlotDataRange(DataWindow *window, int firstRow, int lastRow, int firstColumn, int lastColumn);

// The families the plot's texts use, each once, in this order: the label
// options', the label kinds', those of the labels in use, then those of
// the tables in use.
QStringList collectPlotFontFamilies(const Plot &plot);

// The layout objects of the plot's top item chain, a group's members where
// the group stands (depth first), and the n-th of them counted from 1 in
// that order (null outside 1 .. countLayoutObjects).
int countLayoutObjects(const Plot &plot);
LayoutObject *layoutObjectAt(const Plot &plot, int n);
