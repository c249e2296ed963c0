#pragma once

#include <QtGlobal>

struct CurveFitSettings;

// The settings of a locally weighted regression (fit kind 5), bounded: a
// record read from a document may hold anything, and these drive loops.
struct WeightedSmoothSettings
{
    static constexpr double DefaultSmoothingFactor = 0.666;
    static constexpr double DefaultDeltaFraction = 0.01;
    static constexpr int DefaultRobustnessIterations = 2;
    // Each robustness pass costs as much as the first fit.
    static constexpr int MaxRobustnessIterations = 100;

    // The fraction of the points in each local fit; one that is not finite
    // counts as the default.
    double smoothingFactor = DefaultSmoothingFactor;
    // Points closer than this fraction of the x range to the last fitted
    // point are interpolated; one that is negative or not finite counts as 0.
    double deltaFraction = DefaultDeltaFraction;
    // Passes with robustness weights after the first, 0 - 100.
    int robustnessIterations = DefaultRobustnessIterations;

    // The three fields of a fit record, bounded.
    static WeightedSmoothSettings fromRecord(const CurveFitSettings &record);
    WeightedSmoothSettings bounded() const;

    // The points of each local fit for n points: f n truncated, at least 2
    // and at most n.
    int pointsPerLocalFit(int n) const;
};
