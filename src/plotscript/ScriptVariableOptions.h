#pragma once

#include <QtGlobal>

// What a plot script asks of the look of one plotted variable. Each value
// applies only when its bit of the given word is set; a zeroed record asks
// for nothing. Colours are palette indexes, styles and widths 0-based
// codes, as the variable's own settings hold them.
struct ScriptVariableOptions
{
    enum Given : quint32 {
        FillPatternGiven = 1u << 0,
        MarkerTypeGiven = 1u << 1,
        MarkerSpacingGiven = 1u << 2,
        ColorGiven = 1u << 3,
        LineStyleGiven = 1u << 4,
        LineWidthGiven = 1u << 5,
        MarkerModeGiven = 1u << 6,
        MarkerSizeGiven = 1u << 7,
        FitLineStyleGiven = 1u << 8,
        FitLineWidthGiven = 1u << 9,
        FitColorGiven = 1u << 10,
        XDropStyleGiven = 1u << 11,
        XDropWidthGiven = 1u << 12,
        XDropColorGiven = 1u << 13,
        YDropStyleGiven = 1u << 14,
        YDropWidthGiven = 1u << 15,
        YDropColorGiven = 1u << 16,
        FillColorGiven = 1u << 17
    };

    bool operator==(const ScriptVariableOptions &o) const
    {
        return given == o.given && fillPattern == o.fillPattern && markerType == o.markerType
            && markerSpacing == o.markerSpacing && color == o.color && fillColor == o.fillColor
            && lineStyle == o.lineStyle && lineWidth == o.lineWidth && markerMode == o.markerMode
            && markerSize == o.markerSize && fitLineStyle == o.fitLineStyle && fitLineWidth == o.fitLineWidth
            && fitColor == o.fitColor && xDropStyle == o.xDropStyle && xDropWidth == o.xDropWidth
            && xDropColor == o.xDropColor && yDropStyle == o.yDropStyle && yDropWidth == o.yDropWidth
            && yDropColor == o.yDropColor;
    }
    bool operator!=(const ScriptVariableOptions &o) const { return !(*this == o); }

    quint32 given = 0;
    qint16 fillPattern = 0;
    qint16 markerType = 0;
    qint16 markerSpacing = 0;   // the count, percentage or step of the display mode
    qint16 color = 0;
    qint16 fillColor = 0;
    qint16 lineStyle = 0;
    qint16 lineWidth = 0;
    qint16 markerMode = 0;      // 0 none, 1 a fixed count, 2 all, 3 a percentage, 4 every nth
    qint16 markerSize = 0;
    qint16 fitLineStyle = 0;
    qint16 fitLineWidth = 0;
    qint16 fitColor = 0;
    qint16 xDropStyle = 0;
    qint16 xDropWidth = 0;
    qint16 xDropColor = 0;
    qint16 yDropStyle = 0;
    qint16 yDropWidth = 0;
    qint16 yDropColor = 0;
};
