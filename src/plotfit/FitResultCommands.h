#pragma once

#include "data/ColumnCurveFit.h"
#include "fit/FitDataRef.h"

#include <QString>

class DataWindow;
class GeneralFitTable;
class PlotDataSelection;
class PlotSettings;
class QWidget;

// The result commands of one fitted variable of a plot, as the curve fit
// dialog offers them: the results window, the parameters onto the clipboard
// or into the calculator, and the fit curve, its confidence limits, the
// predicted values or the residuals as new columns of the variable's data
// window (each copy one undo step there).
//
// Every command first finds the variable's data window and the first record
// of the fit kind on its Y column and ends silently when either is gone; it
// reads the record as it is then and changes nothing in it. The copies of
// the curve, the predicted values and the residuals beep when no curve was
// computed; view and clipboard beep for an empty table.
class FitResultCommands
{
public:
    // variable is the variable's number on the plot; parent that of the
    // windows the commands open.
    FitResultCommands(PlotSettings &settings, const PlotDataSelection &selection, const GeneralFitTable &library,
                      int kind, int variable, const FitDataRef &ref, QWidget *parent);

    // Which commands a fit kind offers.
    static bool offersResults(int kind);
    static bool offersConfidence(int kind);
    // "Lower CL 95%" or "Upper CL 95%" for alpha 0.05: the level in percent
    // to three decimals, trailing zeros dropped.
    static QString confidenceTitle(bool upper, double alpha);

    void viewResults();
    void copyParametersToClipboard();
    void copyParametersToCalculator();
    void copyCurve();
    // ErrorStrings 139 when the statistics fail or the level is not given.
    void copyConfidenceLimits();
    void copyPredictedValues();
    void copyResiduals();

private:
    // The data window and a copy of the record; false when either is gone.
    bool findFit();
    // The X of a curve point as the plot shows it: on a Probability plot
    // with a normal scale the quantile becomes its percentage.
    double shownX(double x) const;
    void copyFitValues(bool residuals);

    PlotSettings &m_settings;
    const PlotDataSelection &m_selection;
    const GeneralFitTable &m_library;
    int m_kind;
    int m_variable;
    FitDataRef m_ref;
    QWidget *m_parent;
    DataWindow *m_window = nullptr;
    ColumnCurveFit m_fit;
};
