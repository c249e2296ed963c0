#pragma once

#include "objects/ZPTable.h"
#include "objects/ZPTableDefaults.h"

#include <QPointF>
#include <QRectF>
#include <QString>
#include <QVector>

class LAttributes;
class PlotSettings;

// The table that shows a curve fit's results on its plot: its cell styles
// and the place of a new one (its cells come from the results text through
// makeTableFromText).
class FitResultsTable
{
public:
    // Gap between the tops of successive new tables, page points.
    static constexpr double kTableStep = 24;

    // New tables: the fit-equation text attributes, in the variable's
    // colour when text colours follow the variables; right-aligned cells
    // with the corner centred, rules and frame in the same colour.
    static ZPTableDefaults buildDefaults(const PlotSettings &settings, int variable);
    // The styles of a results table in the text's font and the colour (a
    // palette index): cells right-aligned, a 2-point rule below the top row
    // and hairlines below the rest, 2-point rules right of the left column
    // and 1-point ones in the body, a double frame. The corner is centred,
    // or with linearCorner right-aligned with a 2-point rule right of it,
    // as the statistics of a line put it.
    static ZPTableDefaults styledDefaults(const LAttributes &text, qint32 colour, bool linearCorner);
    // A refreshed table keeps the styles its cells and frame have now.
    static ZPTableDefaults defaultsOf(const ZPTable &table);
    // Space kept between a new table and what it is placed beside.
    static constexpr double kTableGap = 6;

    // The top-left of a new table of that size, d tables of fits already
    // shown: centred on the axes frame, its top 24 x d below the frame's,
    // unless it would cover one of the taken rectangles (the other results
    // tables and the legends, page points). Then it goes, inside the frame,
    // below the taken ones in the centre, or else beside them, the highest
    // free place first; when the frame has no free place, centred below
    // the lowest taken rectangle.
    static QPointF newTablePlace(const QRectF &axisFrame, const QSizeF &size, int tablesShown,
                                 const QVector<QRectF> &taken = {});
};
