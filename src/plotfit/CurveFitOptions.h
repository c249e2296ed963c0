#pragma once

#include "plotfit/CurveFitOptionsForm.h"

#include <QDialog>

class PlotSettings;

// "Curve Fit Options": the plot-wide curve fit options of a plot's
// settings, the point count of every computed fit curve and the switches
// R squared, extrapolate and through zero. OK writes the count (kept within
// 2..1,000,000) and those three bits, leaving every other bit and the last
// smoothing factor and polynomial order alone; Cancel changes nothing.
class CurveFitOptions : public QDialog
{
    Q_OBJECT
public:
    static constexpr int MinimumPoints = 2;
    static constexpr int MaximumPoints = 1000000;

    CurveFitOptions(PlotSettings *settings, QWidget *parent = nullptr);
    ~CurveFitOptions() override;

    const CurveFitOptionsForm &form() const { return m_ui; }

public slots:
    void accept() override;

private:
    CurveFitOptionsForm m_ui;
    PlotSettings *m_settings;
};
