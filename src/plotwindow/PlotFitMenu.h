#pragma once

#include <bitset>

class PlotDataSelection;

// The Curve Fit menu as a plot window in front sets it: which fits the plot
// type allows, which fit kinds the plotted columns carry, and the entry
// that each standard kind checks.
class PlotFitMenu
{
public:
    // Fit kinds 0-9 are the standard fits, 10-39 the general fits of the
    // plot's fit library (kind 10 + menu slot).
    static constexpr int KindCount = 40;
    static constexpr int FirstGeneralKind = 10;
    using Kinds = std::bitset<KindCount>;

    // Probability plots allow only the fits that their scales can show;
    // both kinds of fitting need data.
    enum class Fitting { None, Probability, Full };
    static Fitting fittingFor(int plotType, bool hasData);

    // One standard fit kind: the action it checks when in use (and that is
    // enabled by the fitting), the least fitting that enables it, and
    // whether it has results that Export All Curve Fits writes.
    struct StandardKind
    {
        int kind;
        int action;
        Fitting enabledBy;
        bool countsForExportAll;
    };
    static const StandardKind *standardKinds();
    static int standardKindCount();
    // The entry of a standard kind; null for kind 7, the general kinds and
    // anything else.
    static const StandardKind *standardKind(int kind);
    static bool isEnabled(const StandardKind &entry, Fitting fitting);
    // The general fits count for Export All; of the standard kinds those
    // their entry says.
    static bool countsForExportAll(int kind);

    // The kinds that the plotted columns carry in their data windows: the
    // plotted variables in order, at most 99 (without the X columns and a
    // Bubble plot's size columns); columns of windows that are gone are
    // skipped, and a column past its window's end is taken as the last.
    static Kinds kindsInUse(const PlotDataSelection &selection, int plotType);
};
