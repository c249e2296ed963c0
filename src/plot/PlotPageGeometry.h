#pragma once

#include "plot/PlotDimensions.h"

#include <QRectF>

// The page-geometry decisions of a plot that need no widget: where a new
// rectangle goes on the page and what dimensions a new page size gives.
class PlotPageGeometry
{
public:
    static constexpr double MinimumPageSide = 50;

    // Where a new rectangle (a pasted or opened picture) goes on the page:
    // one larger than the page is fitted into it with its proportions kept
    // and centred; otherwise, without keep, one that overlaps the page stays
    // when its top-left lies on the page and moves to (50, 25) when not;
    // with keep, or off the page, it is centred on the page.
    static QRectF placeRectOnPage(const QRectF &r, const QRectF &page, bool keep);

    // The dimensions a plot of that type takes for the new page rectangle
    // newPage in place of oldPage: the page at least 50 x 50 and at most
    // the largest page (Polar and Pie pages widened by the legend room) and
    // the inner rectangle carried over in proportion.
    static PlotDimensions resizedDimensions(const PlotDimensions &current, int plotType, QRectF newPage,
                                            QRectF oldPage);
};
