/*
 * Reads a raw block of time values into doubles, widening the floats of documents up to version 6,
 * in step with the 4 or 8 bytes of rawValueWidth.
 */
#include "data/TimeDataColumn.h"

#include <QVector>

TimeDataColumn::~TimeDataColumn() = default;

void TimeDataColumn::readRawValues(QDataStream &in, double *values, int count, int version)
{
    if (version > lastFloatTimeVersion) {
        ColumnStream::readArray(in, values, count);
        return;
    }
    QVector<float> floats(count);
    ColumnStream::readArray(in, floats.data(), count);
    for (int i = 0; i < count; ++i)
        values[i] = double(floats.at(i));
}
