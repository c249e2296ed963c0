#include "plotwindow/PlotFitMenu.h"

#include "core/PlotTypeCodes.h"
#include "data/ColumnCurveFit.h"
#include "data/Worksheet.h"
#include "fit/FitKinds.h"
#include "plot/PlotDataSelection.h"
#include "plotwindow/PlotMenuActions.h"

#include <algorithm>
#include <iterator>

namespace {

using Fitting = PlotFitMenu::Fitting;

// The standard fit kinds in kind order. Linear and exponential fits are the
// ones a probability scale can show.
const PlotFitMenu::StandardKind kStandardKinds[] = {
    {FitKind::Linear, PlotMenuAction::FitLinear, Fitting::Probability, true},
    {FitKind::Polynomial, PlotMenuAction::FitPolynomial, Fitting::Full, true},
    {FitKind::Exponential, PlotMenuAction::FitExponential, Fitting::Probability, true},
    {FitKind::Logarithmic, PlotMenuAction::FitLogarithmic, Fitting::Full, true},
    {FitKind::Power, PlotMenuAction::FitPower, Fitting::Full, true},
    {FitKind::Weighted, PlotMenuAction::FitWeighted, Fitting::Full, false},
    {FitKind::CubicSpline, PlotMenuAction::FitSpline, Fitting::Full, false},
    {FitKind::Smooth, PlotMenuAction::FitSmooth, Fitting::Full, false},
    {FitKind::Interpolate, PlotMenuAction::FitInterpolate, Fitting::Full, false},
};

// The types whose data every fit can follow.
const int kFullFitTypes[] = {
    PlotType::Line,     PlotType::Scatter, PlotType::DoubleY,  PlotType::Column,        PlotType::HorizontalBar,
    PlotType::HighLow,  PlotType::DoubleX, PlotType::DoubleXY, PlotType::Step,          PlotType::Function,
    PlotType::DoubleYColumn, PlotType::DoubleYBar,
};

} // namespace

PlotFitMenu::Fitting PlotFitMenu::fittingFor(int plotType, bool hasData)
{
    if (!hasData)
        return Fitting::None;
    if (std::find(std::begin(kFullFitTypes), std::end(kFullFitTypes), plotType) != std::end(kFullFitTypes))
        return Fitting::Full;
    if (plotType == PlotType::Probability || plotType == PlotType::XYProbability)
        return Fitting::Probability;
    return Fitting::None;
}

const PlotFitMenu::StandardKind *PlotFitMenu::standardKinds()
{
    return kStandardKinds;
}

int PlotFitMenu::standardKindCount()
{
    return int(std::size(kStandardKinds));
}

const PlotFitMenu::StandardKind *PlotFitMenu::standardKind(int kind)
{
    for (const StandardKind &e : kStandardKinds) {
        if (e.kind == kind)
            return &e;
    }
    return nullptr;
}

bool PlotFitMenu::isEnabled(const StandardKind &entry, Fitting fitting)
{
    return fitting == Fitting::Full || (fitting == Fitting::Probability && entry.enabledBy == Fitting::Probability);
}

bool PlotFitMenu::countsForExportAll(int kind)
{
    if (kind >= FirstGeneralKind && kind < KindCount)
        return true;
    const StandardKind *e = standardKind(kind);
    return e && e->countsForExportAll;
}

PlotFitMenu::Kinds PlotFitMenu::kindsInUse(const PlotDataSelection &selection, int plotType)
{
    Kinds used;
    for (const PlotVariableSlot &v : selection.plottedVariables(plotType)) {
        const Worksheet *sheet = selection.sheetOf(v.entry);
        if (!sheet)
            continue;
        const int column = PlotDataSelection::clampColumn(selection.entries[v.entry].columns[size_t(v.slot)],
                                                          sheet->columnCount());
        const QVector<ColumnCurveFit> *fits = sheet->columnFitResults(column);
        if (!fits)
            continue;
        for (const ColumnCurveFit &fit : *fits) {
            if (fit.kind >= 0 && fit.kind < KindCount)
                used.set(size_t(fit.kind));
        }
    }
    return used;
}
