#pragma once

#include "plot/PlotDimensions.h"

#include <QSizeF>

// What Set Plot Size edits: where the axes start and how large the axes and
// the frame are, in hundredths of an inch, with the three switches that say
// which of them the plot takes. A size of 0 is "auto": derived from the
// other direction.
struct PlotSizeValues
{
    // The longest length the dialog hands on, in hundredths of an inch
    // (400 inches, 28,800 points): a page beyond it cannot be shown or
    // printed, and a typed 1e308 must not reach the plot's geometry.
    static constexpr double MaxLength = PlotDimensions::MaxPageExtent / 72 * 100;

    bool originOn = false;
    bool axisSizeOn = false;
    bool frameSizeOn = false;
    QSizeF origin;      // x in the width, y in the height
    QSizeF axisSize;
    QSizeF frameSize;

    bool operator==(const PlotSizeValues &o) const
    {
        return originOn == o.originOn && axisSizeOn == o.axisSizeOn && frameSizeOn == o.frameSizeOn
            && origin == o.origin && axisSize == o.axisSize && frameSize == o.frameSize;
    }
    bool operator!=(const PlotSizeValues &o) const { return !(*this == o); }
};
