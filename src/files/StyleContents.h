#pragma once

#include "objects/ObjectAttributes.h"
#include "plot/PlotFrameGeometry.h"
#include "plot/PlotSettings.h"

#include <QColor>
#include <QVector>

// What one style document holds: the plot palette, the layouts of new
// plots by type, the settings new plots start from and the drawing
// defaults of new objects. A reader fills a fresh record and the
// application takes it only once the whole document has been read.
struct StyleContents
{
    QVector<QColor> palette;             // ColorPaletteSize colours
    PlotFrameDefaults frameGeometries;   // PlotFrameDefaultCount layouts
    PlotSettings plotSettings;
    // The drawing defaults are taken only when the document has them.
    bool hasDrawingDefaults = false;
    ObjectAttributes drawingAttributes;
    qint32 arrowStyle = 0;
    // Only the older documents remember the custom marker count.
    bool hasCustomMarkerCount = false;
    qint32 customMarkerCount = 0;

    // Where a reader starts: the built-in palette and layouts, the
    // settings of a fresh plot template, no drawing defaults.
    static StyleContents defaults();
    // The application's style, as a save writes it.
    static StyleContents current();
    // The application's style becomes this one: palette, layouts and
    // settings, the drawing defaults and the custom marker count where the
    // record has them. Without the application only the lent records
    // change.
    void apply() const;
};
