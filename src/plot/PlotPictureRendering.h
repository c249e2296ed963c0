#pragma once

#include <QPicture>
#include <QRectF>

#include <functional>

class Plot;
class QPainter;
struct ImageExportOptions;

// Pictures of a plot for the clipboard and the picture export, recorded
// without antialiasing and without selection marks.

// What a layout page draws under its items: the painter, the source
// rectangle (page points), the target rectangle and the resolution.
using LayoutBackgroundPainter =
    std::function<void(QPainter &painter, const QRectF &source, const QRectF &target, double resolution)>;

// The rectangle with x, y, width and height times resolution / 72; as it
// is at 72.
QRectF scaleRectToResolution(const QRectF &rect, double resolution);

// The resolution renderPlotToPicture draws at: the settings' scale, or
// with a size of their own the one that fits the page to the target.
double pictureResolution(const Plot &plot, const ImageExportOptions &settings);

// Whether the picture renderPlotToPicture would make at the settings stays
// within the export bounds (core/PictureExportLimits.h); raster when its
// pixels are allocated. A refusal shows its message (the prompt service)
// when report is set.
bool pictureExportRefused(const Plot &plot, const ImageExportOptions &settings, bool raster, bool report);

// The whole plot at the settings' scale (or, with a size of their own, at
// the resolution that fits the page to it); the background first when one
// is given. The picture's bounding rectangle is the clip rectangle.
QPicture &renderPlotToPicture(Plot &plot, QPicture &picture, const ImageExportOptions &settings,
                              const LayoutBackgroundPainter &background = LayoutBackgroundPainter());
// The selected items under the root at the resolution, the whole main
// group when something inside it is selected; bounded by their bounds and
// 4 points around them.
QPicture &renderSelectionToPicture(Plot &plot, QPicture &picture, double resolution);
