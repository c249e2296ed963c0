#include "plot/PlotFitServices.h"

namespace {
PlotFitServices *s_services = nullptr;
PlotFitServices::LibraryAdopter &adopter()
{
    static PlotFitServices::LibraryAdopter a;
    return a;
}
} // namespace

PlotFitServices::~PlotFitServices() = default;

void PlotFitServices::install(PlotFitServices *services)
{
    s_services = services;
}

PlotFitServices *PlotFitServices::installed()
{
    return s_services;
}

void PlotFitServices::setLibraryAdopter(LibraryAdopter a)
{
    adopter() = std::move(a);
}

void PlotFitServices::adoptLibrary(const GeneralFitTable &library)
{
    if (adopter())
        adopter()(library);
}
