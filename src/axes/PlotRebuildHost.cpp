#include "axes/PlotRebuildHost.h"

#include "core/AppServices.h"
#include "core/ColorPalette.h"
#include "plot/PlotItemList.h"
#include "plot/PlotSettings.h"

namespace {

constexpr int ObjectsFullMessage = 133;
constexpr int LabelsFullMessage = 134;

} // namespace

PlotRebuildHost::~PlotRebuildHost() = default;

void PlotRebuildHost::removeAllErrorBars()
{
    for (EBar &e : settings().errorBars) {
        e.firstOn = false;
        e.secondOn = false;
    }
}

void PlotRebuildHost::clearDeferredWarnings()
{
    items().objectsFull = false;
    items().labelsFull = false;
}

void PlotRebuildHost::showDeferredWarnings()
{
    if (holdsDeferredWarnings())
        return;
    PlotItemList &list = items();
    if (list.objectsFull)
        showMessage(ObjectsFullMessage);
    if (list.labelsFull)
        showMessage(LabelsFullMessage);
    list.objectsFull = false;
    list.labelsFull = false;
}

QVector<QColor> PlotRebuildHost::palette() const
{
    QVector<QColor> colors;
    initColorPalette(colors);
    return colors;
}
