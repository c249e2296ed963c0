#include "core/CustomMarkerNumber.h"

CustomMarkerNumber::CustomMarkerNumber(int *number, QWidget *parent)
    : SpinBoxPrompt(number,
                    {"CustomMarkerNumber", "Number of Markers", QSize(242, 90), "fixedNumberLabel", "Set Fixed #",
                     "fixedNumberSpinBox", 1, 32000},
                    {1, 32700}, Option::SelectsText, parent)
{
}
