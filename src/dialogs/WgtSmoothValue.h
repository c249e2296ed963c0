#pragma once

#include "core/SpinBoxPrompt.h"

// "Smoothing Factor": the smoothing of a weighted fit in percent, 0-100.
// The caller's int opens the box brought into that range; OK writes the
// percentage back. The size and place of the last accepted one come back
// for the rest of the run.
class WgtSmoothValue : public SpinBoxPrompt
{
    Q_OBJECT
public:
    static constexpr int Minimum = 0;
    static constexpr int Maximum = 100;

    WgtSmoothValue(int *percent, QWidget *parent = nullptr);
};
