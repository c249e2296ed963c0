#include "app/AppDefaults.h"

#include "objects/ObjectAttributes.h"
#include "plot/PlotFrameGeometry.h"

void initPlotFrameDefaults(QVector<PlotFrameGeometry> &defaults, const QSize &availableSize)
{
    defaults.resize(PlotFrameDefaultCount);
    for (int i = 0; i < PlotFrameDefaultCount; ++i)
        defaults[i].defaultsForType(i + 1, availableSize);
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
