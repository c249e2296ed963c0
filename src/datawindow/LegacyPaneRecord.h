#pragma once

#include <QPoint>
#include <QVector>

class DataWindow;
class QDataStream;

// The scroll positions of a data table's four panes in a version-13 data
// document: 24 int32 laid out by the split kind (0 none, 1 horizontal, 2
// vertical, 3 both). In memory the four points of the table's pane order
// (x the horizontal, y the vertical scroll value).
namespace LegacyPaneRecord {
constexpr int Values = 24;
}

// Reads all 24 values and replaces panes by the four points the kind keeps.
void readLegacyPaneRecord(QDataStream &in, QVector<QPoint> &panes, int splitKind);
// Writes nothing unless panes holds exactly 4 points.
void writeLegacyPaneRecord(QDataStream &out, const QVector<QPoint> &panes, int splitKind);

// 1 for a horizontal split, plus 2 for a vertical one: from the window's
// stored view while the grid has not taken it yet, else from the grid.
int dataWindowSplitKind(const DataWindow &window);
