#pragma once

#include "plot/LAttributes.h"
#include "plot/LabelLayoutMemory.h"
#include "plot/PlotDisplayList.h"
#include "plot/PlotFrameGeometry.h"
#include "plot/PlotMarkPoint.h"
#include "plot/PlotPointList.h"

#include <QByteArray>
#include <QVector>

// What a plot holds for its recalculation beyond its settings, selection
// and items: the recorded graphics and the marker lists the builders fill,
// the pictures of old documents that stand in for them, the layout of its
// type and the flags of a rebuild. Not stored as one record: the plot
// document stores the parts it keeps.
struct PlotRebuildState
{
    static constexpr int LabelStyleCount = 11;

    PlotDisplayList displayList;
    QVector<PlotMarkPoint> markPoints;
    // The bubble markers with their sizes.
    PlotPointList points;
    QVector<double> bubbleLegendValues;
    // Pictures read from old documents, drawn until the next full rebuild.
    QByteArray legacyPicture;
    QByteArray legacyInnerPicture;
    PlotFrameGeometry frameGeometry;
    // The label styles generated labels take during this rebuild, by kind.
    QVector<LAttributes> workingLabelStyles = QVector<LAttributes>(LabelStyleCount);
    // Where the user had put the generated labels; cleared by the host's
    // clearLabelLayoutMemory at the start of every rebuild.
    LabelLayoutMemory labelLayout;
    // Set while recalculation runs: a nested request does nothing.
    bool rebuildInProgress = false;
    // Set on a plot constructed anew, clear in copies and after a rebuild.
    bool fresh = true;
};
