#include "objects/LayoutPlotWindow.h"

namespace {

LayoutPlotWindow::Lookup &installedLookup()
{
    static LayoutPlotWindow::Lookup lookup;
    return lookup;
}

} // namespace

LayoutPlotWindow::~LayoutPlotWindow() = default;

void LayoutPlotWindow::setLookup(Lookup lookup)
{
    installedLookup() = std::move(lookup);
}

LayoutPlotWindow *LayoutPlotWindow::at(int id)
{
    const Lookup &lookup = installedLookup();
    return id >= 0 && lookup ? lookup(id) : nullptr;
}
