/*
 * Fills in the NumericDataColumn template for doubles with a type code, a record tag and the
 * conversions to the stored form.
 */
#pragma once

#include "core/RecordTags.h"
#include "data/NumericDataColumn.h"

#include <cmath>

// A column of double-precision numbers (type 3).
class DoubleDataColumn : public NumericDataColumn<double, DoubleDataColumn>
{
public:
    explicit DoubleDataColumn(const ColumnInfo &info = ColumnInfo(), int rows = 0)
        : NumericDataColumn(DoubleType, info, rows)
    {
    }
    DoubleDataColumn(const DoubleDataColumn &) = default;
    ~DoubleDataColumn() override;

    static const RecordTag &recordTag() { return RecordTags::DoubleDataColumn; }
    // Infinities and not-a-number are replaced by bigDouble, while narrowRaw passes them through.
    static double narrow(double x) { return std::isfinite(x) ? x : bigDouble; }
    static double narrowRaw(double x) { return x; }
};
