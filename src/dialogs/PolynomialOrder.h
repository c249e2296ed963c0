#pragma once

#include "core/SpinBoxPrompt.h"

// "Polynomial Order": the order of a polynomial fit, 2-9. The caller's int
// opens the box brought into that range; OK writes the order back. The size
// and place of the last accepted one come back for the rest of the run.
class PolynomialOrder : public SpinBoxPrompt
{
    Q_OBJECT
public:
    static constexpr int Minimum = 2;
    static constexpr int Maximum = 9;

    PolynomialOrder(int *order, QWidget *parent = nullptr);
};
