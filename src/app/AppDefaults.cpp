#include "app/AppDefaults.h"

#include "objects/ObjectAttributes.h"
#include "plot/PlotFrameGeometry.h"

void initPlotFrameDefaults(QVector<PlotFrameGeometry> &defaults)
{
    defaults.resize(PlotFrameDefaultCount);
    for (int type = 0; type < PlotFrameDefaultCount; ++type)
        PlotFrameGeometry::defaultsForType(defaults[type], type);
}

void initLayoutObjectAttributes(ObjectAttributes &attributes)
{
    attributes.fillPattern = 0;
    attributes.penPattern = 1;
    attributes.foreColor = 1;
    attributes.backColor = 0;
    attributes.lineWidth = 0;
    attributes.lineStyle = 8;
}
