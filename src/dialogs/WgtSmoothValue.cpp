#include "dialogs/WgtSmoothValue.h"

WgtSmoothValue::WgtSmoothValue(int *percent, QWidget *parent)
    : SpinBoxPrompt(percent,
                    {"WgtSmoothValue", "Smoothing Factor", QSize(230, 89), "smoothingLabel", "Smoothing Factor:",
                     "smoothingValue", Minimum, Maximum, "%"},
                    {Minimum, Maximum}, Option::KeepsGeometry, parent)
{
}
