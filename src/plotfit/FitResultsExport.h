#pragma once

#include <QVector>

class DataWindow;
class Plot;

// Export All Fits: one row per computed linear, polynomial, exponential,
// logarithmic, power or general fit of a plot's variables, with its
// statistics and parameters, in a new data window whose columns depend on
// which of those kinds are present.
class FitResultsExport
{
public:
    // The MiscStrings numbers of the column headings, in column order, for
    // the kinds present: linear, another regression kind, a general fit.
    // Empty when none is present.
    static QVector<int> headingTexts(bool linear, bool regression, bool general);

    explicit FitResultsExport(Plot &plot);

    // The new window with one row per exported fit; null when the plot has
    // nothing to export or no window could be made.
    DataWindow *run();

private:
    Plot &m_plot;
};
