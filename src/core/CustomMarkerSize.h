#pragma once

#include "core/SpinBoxPrompt.h"

// "Set Marker Size": the custom size of the marker-size menus. The box
// offers 0-99 (a larger size shows as 99); the size written back is kept
// within 1-127, so a 0 typed gives 1. It opens at its default size every
// time.
class CustomMarkerSize : public SpinBoxPrompt
{
    Q_OBJECT
public:
    CustomMarkerSize(int *size, QWidget *parent = nullptr);
};
