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

LayoutPlotWindow *LayoutPlotWindow::at(int number)
{
    const Lookup &lookup = installedLookup();
    return number >= 0 && lookup ? lookup(number) : nullptr;
}
