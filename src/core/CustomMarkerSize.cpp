#include "core/CustomMarkerSize.h"

CustomMarkerSize::CustomMarkerSize(int *size, QWidget *parent)
    : SpinBoxPrompt(size,
                    {"CustomMarkerSize", "Set Marker Size", QSize(210, 105), "sizeLabel", "Marker Size:",
                     "sizeSpinBox", 0, 99},
                    {1, 127}, Option::SelectsText, parent)
{
}
