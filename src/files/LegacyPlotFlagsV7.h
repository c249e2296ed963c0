#pragma once

#include <QtGlobal>

class AxisOptions;
class QDataStream;

// The X and Y settings of the plot documents of versions 7 to 11 (54
// bytes; their reader also knows it as LegacySettingsV7): 18 int16, four
// floats (X minimum, X maximum, Y minimum, Y maximum), int16. Words,
// counted from 1:
//   1         display code: the grid words of X and Y, 0/0, 1/1, 1/0 or
//             0/1 for codes 0 to 3
//   2 to 13   outside-ticks flag, tick mode and count of the X major, X
//             minor, Y major and Y minor ticks
//   14, 15    X and Y scale types
//   17        limit code: 0 both automatic, 1 both fixed, 2 X fixed and Y
//             automatic, 3 X automatic and Y fixed
//   18 and the last word: two plot-settings words (settingsWords).
struct LegacyPlotFlagsV7
{
    static constexpr int Bytes = 54;
    static constexpr int WordCount = 18;

    // Limits (working values equal, fixed or automatic by the limit code),
    // grid words, tick settings and scale types of X and Y; a display or
    // limit code outside 0..3 changes nothing of its own.
    void applyTo(AxisOptions &axes) const;
    qint16 displayCode() const { return words[0]; }
    qint16 limitCode() const { return words[16]; }

    qint16 words[WordCount] = {};
    float limits[4] = {0, 0, 0, 0};
    qint16 lastWord = 0;
};

// A short stream throws ZPException(8, 16) and leaves the record as it was.
QDataStream &readLegacyPlotFlagsV7(QDataStream &in, LegacyPlotFlagsV7 &record);
