#pragma once

#include <QColor>
#include <QVector>
#include <QtGlobal>

// What the display-list player reads of its plot: the plot's palette, the
// colours behind its graphics, and the fill of each plotted variable (the
// fill pattern and fill colour words of its variable settings).
struct DisplayListPlotStyle
{
    // The plot's 72 colours; empty keeps the list's own palette.
    QVector<QColor> palette;
    // Palette indexes, -1 for none.
    qint32 interiorColor = -1;
    qint32 backgroundColor = -1;
    // Per variable 0..98; a variable without an entry has no fill.
    QVector<qint16> fillPatterns;
    QVector<qint16> fillColors;

    // The back colour of PlotBackColor: the interior colour, else the
    // background colour, else 0.
    int plotBackColorIndex() const;
    // The back colour of PlotBackgroundColor: the background colour, or 0.
    int backgroundColorIndex() const { return backgroundColor != -1 ? backgroundColor : 0; }
};
