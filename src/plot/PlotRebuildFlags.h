#pragma once

#include <QFlags>
#include <QMetaType>

// What a plot's rebuild does besides its mode (Plot::rebuildThePlot).
enum class PlotRebuildFlag {
    RecalcFits = 0x1,   // the curve fits are computed again
    NoTitle = 0x2,      // the plot title is not made again
    Template = 0x4      // the plot is rebuilt as a template for another
};
Q_DECLARE_FLAGS(PlotRebuildFlags, PlotRebuildFlag)
Q_DECLARE_OPERATORS_FOR_FLAGS(PlotRebuildFlags)
Q_DECLARE_METATYPE(PlotRebuildFlags)

// The script flags of a rebuild (its last argument), read only in mode 1.
namespace PlotRebuildScriptFlag {
constexpr int KeepAxisBreaks = 0x1;
constexpr int KeepColumnLinkLists = 0x2;
} // namespace PlotRebuildScriptFlag
