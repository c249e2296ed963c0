#pragma once

#include <QVector>

// The fixed choices that style pickers offer: each entry is the MenuStrings
// number of its text and the value it stands for, in display order.
struct StyleChoice
{
    qint32 textNumber = 0;
    qint32 value = 0;
};

// A tick of a probability axis: the MiscStrings number of its label and its
// percentage.
struct ProbabilityTick
{
    qint32 textNumber = 0;
    double percent = 0.0;
};

// Marker sizes 0 to 30.
QVector<StyleChoice> markerSizeChoices();
// Font sizes 8 to 32 points.
QVector<StyleChoice> fontSizeChoices();
// Every n-th point, 2 to 1000.
QVector<StyleChoice> everyNthChoices();
// "N" (-1), "All" (-2), then the fixed counts.
QVector<StyleChoice> markerNumberChoices();
// Fixed marker counts 2 to 50.
QVector<StyleChoice> fixedCountChoices();
// Percentages of the data times 100, .05 % to 50 %.
QVector<StyleChoice> percentOfDataChoices();
// The 17 ticks of a probability scale, .001 % to 99.999 %.
QVector<ProbabilityTick> probabilityTickChoices();
