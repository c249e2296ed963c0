#pragma once

#include <QtGlobal>

// A plot's settings. The application holds one as the settings that new
// plots start from; the plot model gives it its records.
class PlotSettings
{
public:
    explicit PlotSettings(int plotType = 0);

    // Back to the settings of a new plot, keeping the plot type.
    void resetToDefaults();

    qint32 plotType = 0;
};
