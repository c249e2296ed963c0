#pragma once

#include "core/Brushes.h"

#include <QVector>
#include <QtGlobal>

class QDataStream;

// The drawing style of one plotted variable: its own style, the style of
// its fit curve in the same layout, and its X and Y drop lines. All 24
// words are 0 in a new object.
class VariableSettings
{
public:
    static constexpr int MaxVariables = 99;
    static constexpr int WordCount = 24;

    // The settings index of a variable word (a label's or a pie segment's):
    // a negative word counts from 99. A word outside -99..98, or past the
    // count of settings there are, names none (-1).
    static int indexOfWord(int word, int settingsCount)
    {
        const int index = word < 0 ? word + MaxVariables : word;
        return index >= 0 && index < MaxVariables && index < settingsCount ? index : -1;
    }

    // Which markers are drawn.
    enum MarkerMode : qint16 { NoMarkers, FixedNumber, AllMarkers, Percentage, EveryNth };

    // The marker type drawn as a bar (or, in a legend, a fill swatch).
    static constexpr int BarMarker = 21;
    // The fill pattern (a plot fill kind) that draws the variable as a
    // line, without bars.
    static constexpr int LineOnlyPattern = LastNoPlotFill;

    struct Style
    {
        qint16 fillPattern = 0;
        qint16 markerType = 0;
        qint16 lineColor = 0;
        qint16 fillColor = 0;
        qint16 lineStyle = 0;      // ObjectAttributes::NoLine: no line
        qint16 lineWidth = 0;      // width code
        qint16 markerMode = NoMarkers;
        qint16 markerSize = 0;
        qint16 markerNumber = 0;   // the number of modes 1, 3 and 4

        bool operator==(const Style &o) const;
    };

    VariableSettings() = default;
    VariableSettings(const VariableSettings &) = default;
    VariableSettings &operator=(const VariableSettings &) = default;
    virtual ~VariableSettings();

    // The style attribute of a palette or slot attribute code; -1 for an
    // unknown code. Code 10 answers the marker mode and number together:
    // -1 none, the number for a fixed number, -2 all, -3 any other mode.
    int attribute(int code) const;
    // Sets the attribute of a code; an unknown code does nothing. Code 10
    // takes a value of at least 1 as a fixed number of markers, -1 as none,
    // -2 as all and -3 as every Nth.
    void setAttribute(int code, int value);

    bool operator==(const VariableSettings &o) const;
    bool operator!=(const VariableSettings &o) const { return !(*this == o); }

    QDataStream &write(QDataStream &out) const;
    // Throws ZPException on a wrong tag, version or a cut record and then
    // leaves the object as it was.
    QDataStream &read(QDataStream &in);

    Style style;
    Style fitStyle;
    qint16 xDropStyle = 0;
    qint16 xDropWidth = 0;
    qint16 xDropColor = 0;
    qint16 yDropStyle = 0;
    qint16 yDropWidth = 0;
    qint16 yDropColor = 0;
};

QDataStream &operator<<(QDataStream &out, const VariableSettings &settings);
QDataStream &operator>>(QDataStream &in, VariableSettings &settings);

// The default style of every variable: 99 entries, colours, markers and
// line styles cycling by variable number, markers of that size.
void resetVariableDefaults(QVector<VariableSettings> &variables, int markerSize);
