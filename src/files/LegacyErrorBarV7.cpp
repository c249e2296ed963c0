/*
 * Reads a pair of error bars from the version 7 to 11 layout and expands them to an EBar, whose
 * bars have separate upper and lower settings where the record has one value for both.
 */
#include "files/LegacyErrorBarV7.h"

#include "core/StreamPrimitives.h"
#include "files/LegacyTextFields.h"
#include "plot/DefaultVariableColor.h"
#include "plot/EBar.h"

#include <QDataStream>

EBar LegacyErrorBarV7::toEBar(int variable, bool columnOrBarType) const
{
    EBar bars;
    bars.firstOn = firstOn != 0;
    bars.secondOn = secondOn != 0;
    bars.trailingWord = lastWord;
    EBar::Bar *halves[2] = {&bars.first, &bars.second};
    for (int i = 0; i < 2; ++i) {
        EBar::Bar &bar = *halves[i];
        const bool limited = limitFlags[i] != 0;
        // For other plot types, kind 3 with the limit flag set gives NoType and no link bit; with
        // the flag at 0 it stays 3 and the bit is set.
        const bool noType = columnOrBarType || (kinds[i] == EBar::DataColumn && limited);
        bar.upperType = bar.lowerType = noType ? qint16(EBar::NoType) : kinds[i];
        // The sizes lie in pairs: bar 0 takes entries 0 and 1, bar 1 takes 2 and 3.
        bar.percent = double(sizes[2 * i]);
        bar.fixedValue = double(sizes[2 * i + 1]);
        bar.deviations = 1.0;
        bar.upperColumn = bar.lowerColumn = columns[i];
        bar.color = qint16(defaultVariableColor(variable));
        if (!limited && !columnOrBarType)
            bar.options = qint16(bar.options | EBar::UpperLowerLinked);
    }
    return bars;
}

QDataStream &readLegacyErrorBarV7(QDataStream &in, LegacyErrorBarV7 &record)
{
    LegacyErrorBarV7 r;
    in >> r.firstOn >> r.secondOn >> r.kinds[0] >> r.kinds[1] >> r.lastWord;
    readFloats(in, r.sizes, 4);
    readInt16s(in, r.columns, 2);
    readInt16s(in, r.limitFlags, 2);
    checkLegacyStream(in);
    record = r;
    return in;
}
