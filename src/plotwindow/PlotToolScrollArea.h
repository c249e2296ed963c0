#pragma once

#include <QScrollArea>

class Plot;
class PlotToolGroup;

// The scroll area left of the plot that holds the plot's tool palette.
//
// The palette itself is not built yet: the area holds a panel of the
// palette's width in its place, with the tool group at its top connected
// to the plot as the palette will connect it, so that showing and hiding
// the tools and the window sizes that depend on them already behave as
// they will. This is the one place that stands in for the palette.
class PlotToolScrollArea : public QScrollArea
{
    Q_OBJECT
public:
    // The width the palette takes beside the plot.
    static constexpr int PaletteWidth = 62;

    explicit PlotToolScrollArea(Plot *plot, QWidget *parent = nullptr);

    QSize sizeHint() const override;

    PlotToolGroup *toolGroup() const { return m_toolGroup; }

private:
    PlotToolGroup *m_toolGroup = nullptr;
};
