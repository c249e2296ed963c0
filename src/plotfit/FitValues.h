#pragma once

#include <QVector>
#include <QtGlobal>

class DataWindow;
class GeneralFitTable;
class PlotDataSelection;
class PlotSettings;
struct ColumnCurveFit;
struct FitDataRef;

// The value of a stored fit at every data row of its variable: the
// predicted value, or with residuals the observed Y less it. values and skip get one element per row 0..n-1, n the row after
// the last row the fit could take (the last category's row on category
// plots); skip is 1 where a row has no value (its cell stays empty).
// Standard fits are evaluated from their coefficients (a polynomial, as its
// curve is, from the centred form its fit solved, solved again from the
// same points while they give the stored coefficients), the curve kinds by
// reading their curve, general fits by running their model on the
// application's calculator, whose data registers are put back afterwards.
// variable is the variable's number on the plot. True when nothing usable
// was computed (no library entry or model for a general fit, a calculator
// error); a record that was never computed beeps and answers false with
// empty outputs.
bool computeFitValues(PlotSettings &settings, const PlotDataSelection &selection, const GeneralFitTable &library,
                      int variable, DataWindow *window, const ColumnCurveFit &fit, const FitDataRef &ref,
                      QVector<double> &values, QVector<quint8> &skip, bool residuals);
