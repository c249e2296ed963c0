#pragma once

#include "plot/PlotFrameGeometry.h"

#include <QDialog>

#include <functional>

class Plot;

// "Save Layout": asks whether the plot's layout becomes the default of its
// plot type. OK records the plot's current layout into the geometry (the
// reset flag 0); Reset Defaults fills it with the type's built-in defaults
// (the flag 1). Either accepts.
class SaveLayoutDialog : public QDialog
{
    Q_OBJECT
public:
    // What records the plot's current layout into a geometry.
    using Capture = std::function<void(PlotFrameGeometry &geometry)>;

    // typeIndex is the plot type less 1 (0..28).
    SaveLayoutDialog(Plot *plot, int typeIndex, PlotFrameGeometry *geometry, int *reset, Capture capture);
    ~SaveLayoutDialog() override;

public slots:
    void accept() override;
    void resetDefaults();

private:
    int m_typeIndex;
    PlotFrameGeometry *m_geometry;
    int *m_reset;
    Capture m_capture;
};
