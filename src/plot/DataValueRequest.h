#pragma once

#include <QFlags>
#include <QPointF>

// What a page point means on a plot's axes (Plot::pageToDataValues).

// The kinds of answer.
namespace DataValueKind {
constexpr int NoValue = -1;
constexpr int XAndY = 0;      // an x and a y value
constexpr int StackedY = 1;   // Stack Column and Stack Bar: y only
constexpr int PieWedge = 2;   // the wedge's value or percentage, in y
constexpr int CategoryY = 3;  // the category types: y only
} // namespace DataValueKind

enum class DataValueFlag {
    UseX2 = 0x1,       // x through the X2 axis
    UseY2 = 0x2,       // y through the Y2 axis
    Clamp = 0x4,       // a log value at or below the axis minimum gives the minimum
    ApplyXLink = 0x8,  // x through the X to X2 link formula
    ApplyYLink = 0x10  // y through the Y to Y2 link formula
};
Q_DECLARE_FLAGS(DataValueFlags, DataValueFlag)
Q_DECLARE_OPERATORS_FOR_FLAGS(DataValueFlags)

// One mapping of a point: made once per call and handed whole to the
// inversion; it owns nothing. x is written only for XAndY, y for every
// kind but NoValue.
struct DataValueRequest
{
    // Internal display-list units; made frame-relative just before the
    // inversion.
    QPointF point;
    double *x = nullptr;
    double *y = nullptr;
    bool useX2 = false;
    bool useY2 = false;
    bool clamp = false;
    bool applyXLink = false;
    bool applyYLink = false;
};
