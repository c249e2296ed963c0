#pragma once

#include "core/RecordTags.h"
#include "data/NumericDataColumn.h"

#include <cmath>

// A column of dates and times (type 2): seconds since 1904-01-01 00:00:00,
// held as doubles.
class TimeDataColumn : public NumericDataColumn<double, TimeDataColumn>
{
public:
    // The last document version whose raw time blocks hold floats.
    static constexpr int lastFloatTimeVersion = 6;

    explicit TimeDataColumn(const ColumnInfo &info = ColumnInfo(), int rows = 0)
        : NumericDataColumn(TimeType, info, rows)
    {
    }
    TimeDataColumn(const TimeDataColumn &) = default;
    ~TimeDataColumn() override;

    static const RecordTag &recordTag() { return RecordTags::TimeDataColumn; }
    static double narrow(double x) { return std::isfinite(x) ? x : bigDouble; }
    static double narrowRaw(double x) { return x; }

private:
    friend class NumericDataColumn<double, TimeDataColumn>;
    static int rawValueWidth(int version) { return version <= lastFloatTimeVersion ? 4 : 8; }
    static void readRawValues(QDataStream &in, double *values, int count, int version);
};
