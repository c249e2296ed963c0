#pragma once

#include "plot/PlotMarkPoint.h"
#include "plot/PlotPointEntry.h"
#include "plot/RasterShortcuts.h"

#include <QColor>
#include <QRectF>
#include <QVector>

class PlotSettings;
class QPainter;

// What the paint-time marker loops read of a plot: its page and internal
// rectangles, its variables' marker styles, its palette copy and its two
// point lists. The lists are only borrowed.
struct PlotMarkerSource
{
    PlotMarkerSource(const PlotSettings &settings, const QVector<QColor> &palette,
                     const QVector<PlotMarkPoint> &markPoints, const QVector<PlotPointEntry> &points);

    const PlotSettings &settings;
    const QVector<QColor> &palette;
    const QVector<PlotMarkPoint> &markPoints;
    const QVector<PlotPointEntry> &points;
};

// The resolution percentage of a drawing of the page into target: 100 when
// the sizes agree, else the mean scale, at least 1 %.
int markerResolutionPercent(const QRectF &pageRect, const QRectF &target);

// The bubble-sized point list, then the mark-point list, drawn into the
// target rectangle (device coordinates, standing for the whole page) at
// the device resolution in dots per inch. Consecutive entries that land on
// the same spot with the same style are drawn once. With the shortcuts
// allowed a raster painter gets stamped markers (MarkerStamper), which
// also leave out the markers a later identical one covers. The number of
// markers drawn.
int drawPlotPoints(QPainter &painter, const PlotMarkerSource &plot, const QRectF &target, double dpi,
                   RasterShortcuts shortcuts = RasterShortcuts::Off);
int drawPlotMarkPoints(QPainter &painter, const PlotMarkerSource &plot, const QRectF &target, double dpi,
                       RasterShortcuts shortcuts = RasterShortcuts::Off);

// The colour a legend swatch is set against: the interior colour, else the
// background colour, else palette entry 0.
QColor plotInteriorOrBackgroundColor(const PlotSettings &settings, const QVector<QColor> &palette);
