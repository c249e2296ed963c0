#pragma once

#include <QtGlobal>

// The range of one axis: the limits the user or the automatic scaling set,
// the limits actually drawn, and the major step with its anchor.
struct ALimits
{
    ALimits() = default;
    ALimits(const ALimits &) = default;
    ALimits &operator=(const ALimits &) = default;
    virtual ~ALimits() = default;

    double minimum = 0;
    double maximum = 1.0;
    double workingMinimum = 0;
    double workingMaximum = 1.0;
    double majorStep = 1.0;
    double anchor = 0;           // value through which the major ticks are laid
    qint16 intervalCount = 10;   // major intervals between the working limits
    qint16 stepUnit = 0;         // date and time axes: 0 seconds ... 6 years
    qint16 flags = 0;            // bits 0/1 minimum/maximum fixed, 5/6 working minimum/maximum overridden
    bool anchorAutomatic = true; // the scaling chooses the anchor
};
