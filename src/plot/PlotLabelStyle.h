#pragma once

#include <QColor>
#include <QString>
#include <QVector>

// What a plot label takes from its plot's settings to measure and draw
// itself: the plot type, the palette and colours, the marker and column
// frame options of legend samples and the text options of the rich text.
struct PlotLabelStyle
{
    int plotType = 0;
    QVector<QColor> palette;          // the plot's 72 colours
    QColor background = Qt::white;    // erased label backgrounds
    QColor interiorOrBackground = Qt::white;   // behind legend fill samples
    int markerThickness = 100;        // percent
    bool drawColumnFrame = true;
    bool blackColumnFrame = true;
    double superscriptOffset = 0.44;
    double subscriptOffset = 0.44;
    double scriptSize = 0.7;
    QString alternateFamily;
};
