#pragma once

#include <QRectF>

// Where a picture of a plot is drawn (Plot::exportRects): the clip and the
// target at the picture's scale, the source in page points.
struct PlotExportRects
{
    QRectF clip;
    QRectF source;
    QRectF target;
};
