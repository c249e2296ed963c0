#pragma once

#include <QByteArray>
#include <QDialog>

class ALink;

namespace Ui {
class AxisFormula;
}

// "Define Axis Formula": the coefficients A and B of a custom link that
// derives X2 from X (or Y2 from Y): X2 = A + B * X in the linear form, used
// while the second axis is linear, X2 = A * X^B in the power form. OK
// writes the two coefficients of the form shown into the link; a B of 0
// (and in the power form an A of 0) would collapse the axis to one value
// and is stored as 1. Cancel changes nothing.
class AxisFormula : public QDialog
{
    Q_OBJECT
public:
    AxisFormula(ALink *link, bool x2Formula, bool linearForm, QWidget *parent = nullptr);
    ~AxisFormula() override;

    void accept() override;

private:
    Ui::AxisFormula *ui;
    ALink *m_link;
    bool m_x2;
    bool m_linear;
    // Kept for the rest of the run, saved by OK.
    static QByteArray s_geometry;
};
