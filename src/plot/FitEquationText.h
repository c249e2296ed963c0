#pragma once

#include <QFlags>
#include <QString>

class GeneralFitTable;
class LabelFormat;
struct ColumnCurveFit;

enum class FitTextFlag {
    ShowRSquared = 0x1,      // the last number is R squared, not R
    ShortEquation = 0x2,     // a general fit's equation is cut to 36 characters
    ThroughZero = 0x4,       // the linear fit was forced through zero (no R)
    NormalQuantileX = 0x8    // x is a normal quantile: norm(x) in place of x
};
Q_DECLARE_FLAGS(FitTextFlags, FitTextFlag)
Q_DECLARE_OPERATORS_FOR_FLAGS(FitTextFlags)

// The equation and coefficients of a fit, as the results table and the
// results commands show them, one tab-separated line each: for a standard
// fit the header (its equation template), then "M0" .. "M<order>" (M0, M1
// for the kinds other than the polynomial) with their values; for a
// general fit whose library slot holds an entry "y = " and the equation up
// to its first statement, its fitted parameters by their labels (with
// their errors when the record has them) and "Chisq"; for one whose slot
// is empty nothing. Then R (or R squared) for every fit. Numbers in the
// format's digits and notation, with its prefix and suffix. Reads
// ShowRSquared and ShortEquation.
QString fitEquationText(const ColumnCurveFit &fit, const GeneralFitTable &library, const LabelFormat &format,
                        const QString &header, FitTextFlags flags);

// The one-line equation label of a linear, exponential, logarithmic or
// power fit, "y = 1.5 + 2x   R= 0.99" (empty for the other kinds); M0 and
// M1 with the format's prefix and suffix, |R| without. Reads ShowRSquared,
// ThroughZero and NormalQuantileX.
QString regressionEquationLabel(const ColumnCurveFit &fit, const LabelFormat &format, FitTextFlags flags);
