#pragma once

#include "core/RecordTags.h"
#include "data/NumericDataColumn.h"

#include <cmath>

// A column of single-precision numbers (type 0).
class FloatDataColumn : public NumericDataColumn<float, FloatDataColumn>
{
public:
    explicit FloatDataColumn(const ColumnInfo &info = ColumnInfo(), int rows = 0)
        : NumericDataColumn(FloatType, info, rows)
    {
    }
    FloatDataColumn(const FloatDataColumn &) = default;
    ~FloatDataColumn() override;

    static const RecordTag &recordTag() { return RecordTags::FloatDataColumn; }
    // Rounded to the nearest float; anything that rounds to no finite float
    // (not a number, an infinity, a double beyond the float range) is
    // stored as bigFloat.
    static float narrow(double x)
    {
        const float f = narrowRaw(x);
        return std::isfinite(f) ? f : bigFloat;
    }
    static float narrowRaw(double x) { return float(x); }
};
