#pragma once

#include <QString>

class LabelFormat;
struct FitResult;

// The results table of a linear fit's extended statistics, tab-separated
// fields and one line per row: the header (the equation template) with
// the column titles, the M0 and M1 rows (M0 "NA" through zero), then the
// goodness of fit: R or R squared and the adjusted R squared (with an
// intercept only), the standard error, and F with its P (with an
// intercept) or the slope's t and P (through zero). Numbers in the
// format's digits and notation, with its prefix and suffix.
QString linearResultsText(const FitResult &result, bool showRSquared, const LabelFormat &format,
                          const QString &header);
