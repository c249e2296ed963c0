#pragma once

#include <QtGlobal>

class EBar;
class QDataStream;

// The error bars of one plotted variable in the plot documents of versions
// 7 to 11 (34 bytes): five int16 (first bar on, second bar on, first kind,
// second kind, the EBar's last word), four floats (the first bar's two
// sizes, then the second's), four int16 (first and second column word,
// first and second limit flag).
struct LegacyErrorBarV7
{
    static constexpr int Bytes = 34;

    // The two on flags (not 0) and the last word; per bar both types take
    // the kind word, which becomes -1 (no type) when it is 3 (a data
    // column) with the bar's limit flag set, and always when
    // columnOrBarType says the plot is of type 10 or 14; the two sizes go
    // to percent and fixed value, deviations is 1; both column words take
    // the bar's column word; the colour is the variable's default; bit 1
    // of the options (upper and lower linked) is set unless the bar's
    // limit flag is set or the plot is of type 10 or 14.
    EBar toEBar(int variable, bool columnOrBarType) const;

    qint16 firstOn = 0;
    qint16 secondOn = 0;
    qint16 kinds[2] = {0, 0};
    qint16 lastWord = 0;
    float sizes[4] = {0, 0, 0, 0};
    qint16 columns[2] = {0, 0};
    qint16 limitFlags[2] = {0, 0};
};

// A short stream throws ZPException(8, 16) and leaves the record as it was.
QDataStream &readLegacyErrorBarV7(QDataStream &in, LegacyErrorBarV7 &record);
