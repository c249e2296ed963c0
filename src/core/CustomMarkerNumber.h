#pragma once

#include "core/SpinBoxPrompt.h"

// "Number of Markers": the fixed number of markers a line shows. The box
// offers 1-32000; the number written back is kept within 1-32700. It opens
// at its default size every time.
class CustomMarkerNumber : public SpinBoxPrompt
{
    Q_OBJECT
public:
    CustomMarkerNumber(int *number, QWidget *parent = nullptr);
};
