#pragma once

#include <QColor>
#include <QPicture>
#include <QVector>

class ZPTable;
struct TableLabelOptions;

// The table drawn at 72 dots per inch (one device unit a point) with its
// top-left at (0, 0), laid out afresh, antialiasing off; the picture's
// bounding rectangle is the table's bounds grown by 1 on every side. An
// empty table gives an empty picture.
QPicture renderTableToPicture(const ZPTable &table, const QVector<QColor> &palette,
                              const TableLabelOptions &labelOptions);
