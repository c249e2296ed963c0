/*
 * Reads and writes a record of scale values, in a full form with Count doubles or a short form
 * with six. The writer has the full form alone.
 */
#include "files/LegacyScaleRecord.h"

#include "core/StreamPrimitives.h"
#include "files/LegacyTextFields.h"

#include <QDataStream>

QDataStream &readLegacyScaleRecord(QDataStream &in, LegacyScaleRecord &record, LegacyTableForm form)
{
    // The short form has no values for positions 1 and 5, which keep what a new record holds; its
    // third double, for example, goes to position 3.
    static constexpr int kShortPositions[6] = {0, 2, 3, 4, 6, 7};
    LegacyScaleRecord r;
    if (form == LegacyTableForm::Short) {
        for (int at : kShortPositions)
            r.values[at] = readDouble(in);
    } else {
        readDoubles(in, r.values, LegacyScaleRecord::Count);
    }
    checkLegacyStream(in);
    record = r;
    return in;
}

QDataStream &writeLegacyScaleRecord(QDataStream &out, const LegacyScaleRecord &record)
{
    writeDoubles(out, record.values, LegacyScaleRecord::Count);
    return out;
}
