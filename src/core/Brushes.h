#pragma once

#include <QBrush>
#include <QColor>
#include <QRectF>

// Fill kinds of drawing objects and of plots turned into brushes at a device
// resolution in dots per inch. The two numberings name the same patterns in
// different orders:
//   objects 0-15 patterns (0 none, 1 solid, 8 solid in the background
//           colour), 16-23 gradients;
//   plots   0-13 patterns (3 solid in the background colour, 9 solid),
//           14-21 gradients, 22-23 none.
// Pattern cells keep their size in points on devices finer than 72 dpi.

// The plot kinds that fill nothing.
constexpr int FirstNoPlotFill = 22;
constexpr int LastNoPlotFill = 23;

// A brush of one of Qt's patterns in the colour, its cells kept at their
// size in points.
QBrush makePatternBrush(Qt::BrushStyle style, const QColor &color, double dpi);

// The pattern brush of an object kind 0-15 in the colour; any other kind
// gives an empty brush.
QBrush objectPatternBrush(int kind, const QColor &color, double dpi);
// The pattern brush of a plot kind 0-13, 22 or 23; other kinds give an
// empty brush.
QBrush plotPatternBrush(int kind, const QColor &color, double dpi);

// The brush that fills rect for an object kind 0-23: a pattern in the
// pattern colour, or a linear gradient from the background colour to the
// pattern colour across the rectangle. Other kinds give an empty brush.
QBrush makeObjectFillBrush(int kind, const QColor &patternColor, const QColor &backColor, double dpi,
                           const QRectF &rect);
// The same for a plot kind 0-23.
QBrush makePlotFillBrush(int kind, const QColor &patternColor, const QColor &backColor, double dpi,
                         const QRectF &rect);
