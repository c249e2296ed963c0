/*
 * Shows the plot-wide fit options from a PlotSettings object and puts them back on OK. The
 * constructor copies the settings into the form, and accept() is the one place that writes them.
 */
#include "plotfit/CurveFitOptions.h"

#include "core/DialogGeometry.h"
#include "plot/PlotSettings.h"

#include <QCheckBox>
#include <QSpinBox>

CurveFitOptions::CurveFitOptions(PlotSettings *settings, QWidget *parent)
    : QDialog(parent), m_settings(settings)
{
    m_ui.setupUi(this);
    if (m_settings) {
        // A stored count outside the range is shown clamped, so 0 appears as 2.
        m_ui.numPoints->setValue(qBound(MinimumPoints, int(m_settings->fitPointCount), MaximumPoints));
        m_ui.r2CheckBox->setChecked(m_settings->fitOptionShowsRSquared());
        m_ui.extrapolateCheckBox->setChecked(m_settings->fitOptionExtrapolate());
        m_ui.forceZeroCheckBox->setChecked(m_settings->fitOptionForceZero());
    }
    m_ui.numPoints->setFocus();
    DialogGeometry::restore(this);
}

CurveFitOptions::~CurveFitOptions() = default;

void CurveFitOptions::accept()
{
    if (m_settings) {
        m_settings->setFitOptionShowsRSquared(m_ui.r2CheckBox->isChecked());
        m_settings->setFitOptionForceZero(m_ui.forceZeroCheckBox->isChecked());
        m_settings->setFitOptionExtrapolate(m_ui.extrapolateCheckBox->isChecked());
        m_settings->fitPointCount = qBound(MinimumPoints, m_ui.numPoints->value(), MaximumPoints);
    }
    // Geometry is saved here only, so Cancel leaves the saved one as it was.
    DialogGeometry::save(this);
    QDialog::accept();
}
