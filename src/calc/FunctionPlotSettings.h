#pragma once

#include <QString>
#include <QVector>

// The definition of a function plot: Y as a formula of X over a range of
// X values. The plot keeps it with its settings; the Function Plot dialog
// edits it.
struct FunctionPlotSettings
{
    // Points are kept within these.
    static constexpr int MinimumPoints = 2;
    static constexpr int MaximumPoints = 999999;

    double xMin = 0;
    double xMax = 0;
    qint32 points = MinimumPoints;
    qint16 kept = 0;      // passed through unchanged
    qint16 degrees = 0;   // angle mode of the formula: non-zero degrees
    QString formula;      // the Y formula

    bool operator==(const FunctionPlotSettings &other) const;
    bool operator!=(const FunctionPlotSettings &other) const { return !(*this == other); }
};

// The point count typed as a decimal integer, brought into 2..999,999: any
// count below 3 becomes 2, any above the maximum the maximum, however many
// digits it has. A text that is not an integer counts as 0.
qint32 functionPointCount(const QString &text);

// The statements of a function formula: the formula's macros expanded over
// the library, in which X names column 0 of the generated data, then its
// first line cut at the statement separator into trimmed, non-empty
// statements. failed is set when the expansion failed (the expander has
// shown its message).
QVector<QString> functionFormulaStatements(const QString &formula, bool *failed = nullptr);
