#pragma once

#include "core/RecordTags.h"
#include "data/NumericDataColumn.h"

#include <cmath>

// A column of signed 32-bit integers (type 4).
class LongDataColumn : public NumericDataColumn<qint32, LongDataColumn>
{
public:
    static constexpr qint32 invalidValue = -2147483647 - 1;

    explicit LongDataColumn(const ColumnInfo &info = ColumnInfo(), int rows = 0)
        : NumericDataColumn(LongType, info, rows)
    {
    }
    LongDataColumn(const LongDataColumn &) = default;
    ~LongDataColumn() override;

    static const RecordTag &recordTag() { return RecordTags::LongDataColumn; }
    // Truncated toward zero; not a number, infinities and values outside
    // the 32-bit range become invalidValue.
    static qint32 narrow(double x)
    {
        const double t = std::trunc(x);
        if (!(t >= -2147483648.0 && t <= 2147483647.0))
            return invalidValue;
        return qint32(t);
    }
    static qint32 narrowRaw(double x) { return narrow(x); }
};
