#include "dialogs/PolynomialOrder.h"

PolynomialOrder::PolynomialOrder(int *order, QWidget *parent)
    : SpinBoxPrompt(order,
                    {"PolynomialOrder", "Polynomial Order", QSize(230, 89), "orderLabel", "Polynomial Order:",
                     "polyValue", Minimum, Maximum},
                    {Minimum, Maximum}, Option::KeepsGeometry, parent)
{
}
