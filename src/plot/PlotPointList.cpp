#include "plot/PlotPointList.h"

#include "core/RecordTags.h"
#include "core/StreamPrimitives.h"

#include <QDataStream>

namespace {

// Tag and version of the entry and of its mark point, two doubles, the
// variable and the size.
constexpr qint64 EntryRecordBytes = 2 * (4 + 2) + 16 + 2 + 8;

} // namespace

void PlotPointList::clear()
{
    entries.clear();
    values.clear();
}

QDataStream &PlotPointList::write(QDataStream &out) const
{
    writeRecordHeader(out, RecordTags::PlotPointList);
    out << qint32(entries.size());
    for (const PlotPointEntry &entry : entries)
        entry.write(out);
    out << qint32(values.size());
    writeDoubles(out, values.constData(), values.size());
    return out;
}

QDataStream &PlotPointList::read(QDataStream &in)
{
    readRecordHeader(in, RecordTags::PlotPointList);

    qint32 count = 0;
    in >> count;
    QVector<PlotPointEntry> readEntries;
    if (count > 0) {
        checkStreamCount(in, count, EntryRecordBytes);
        readEntries.resize(count);
        for (PlotPointEntry &entry : readEntries)
            entry.read(in);
    }

    in >> count;
    QVector<double> readValues;
    if (count > 0) {
        checkStreamCount(in, count, 8);
        readValues.resize(count);
        readDoubles(in, readValues.data(), count);
    }

    if (in.status() == QDataStream::Ok) {
        entries = readEntries;
        values = readValues;
    }
    return in;
}
