#pragma once

#include "core/PlotTypeCodes.h"

// The three ways the axes are numbered, and the plot-type sets the axis
// dialogs decide by.
//
// Axis ids (the plot's commands, the frame, the rebuild): X 0, Y 1, Y2 2,
// X2 3. Axis dialog tabs: X 0, Y 1, X2 2, Y2 3, All 4. The axes record
// holds them in the order X, Y, X2, Y2, which is the tab order.
namespace AxisNumbering {

enum AxisId : int { XAxisId = 0, YAxisId = 1, Y2AxisId = 2, X2AxisId = 3 };
enum Tab : int { XTab = 0, YTab = 1, X2Tab = 2, Y2Tab = 3, AllTab = 4, TabCount = 5 };

// The tab that shows an axis id; any other id gives the X tab.
constexpr int tabOfAxisId(int id)
{
    switch (id) {
    case YAxisId: return YTab;
    case Y2AxisId: return Y2Tab;
    case X2AxisId: return X2Tab;
    default: return XTab;
    }
}

// The axis id a tab shows; -1 for the All tab and beyond.
constexpr int axisIdOfTab(int tab)
{
    switch (tab) {
    case XTab: return XAxisId;
    case YTab: return YAxisId;
    case X2Tab: return X2AxisId;
    case Y2Tab: return Y2AxisId;
    default: return -1;
    }
}

// Double Y, Double XY, Double Y Column, Double Y Bar and Bubble: their Y2
// axis is scaled by data of its own rather than linked to Y.
constexpr bool ownsY2Axis(int t)
{
    return t == PlotType::DoubleY || t == PlotType::DoubleXY || t == PlotType::DoubleYColumn
        || t == PlotType::DoubleYBar || t == PlotType::Bubble;
}

// Double X and Double XY: an X2 axis of their own.
constexpr bool ownsX2Axis(int t) { return t == PlotType::DoubleX || t == PlotType::DoubleXY; }

// The types whose X axis holds categories rather than values.
constexpr bool isCategoryType(int t)
{
    return t == PlotType::StackColumn || t == PlotType::Column || t == PlotType::HorizontalBar
        || t == PlotType::StackBar || t == PlotType::DoubleYColumn || t == PlotType::DoubleYBar
        || t == PlotType::FloatingColumn || t == PlotType::FloatingBar;
}

// The types that draw their bars across, X upright.
constexpr bool isHorizontalBarType(int t)
{
    return t == PlotType::HorizontalBar || t == PlotType::StackBar || t == PlotType::DoubleYBar
        || t == PlotType::FloatingBar;
}

constexpr bool isProbabilityType(int t) { return t == PlotType::Probability || t == PlotType::XYProbability; }

// Whether an axis (by id) of the type carries values the user can put on
// another scale: every axis of the XY-like types, only Y and Y2 of the
// types with categories or distributions along X.
constexpr bool isValueAxis(int t, int axisId)
{
    switch (t) {
    case PlotType::None: case PlotType::Line: case PlotType::Scatter: case PlotType::DoubleY:
    case PlotType::HighLow: case PlotType::DoubleX: case PlotType::DoubleXY: case PlotType::Step:
    case PlotType::Function: case PlotType::Fill: case PlotType::Bubble:
        return true;
    case PlotType::Box: case PlotType::Probability: case PlotType::Polar: case PlotType::Column:
    case PlotType::Percentile: case PlotType::XYProbability: case PlotType::HorizontalBar:
    case PlotType::DoubleYColumn: case PlotType::DoubleYBar: case PlotType::Dot:
    case PlotType::SummaryColumn: case PlotType::FloatingColumn: case PlotType::FloatingBar:
        return axisId == YAxisId || axisId == Y2AxisId;
    default:
        return false;
    }
}

} // namespace AxisNumbering
