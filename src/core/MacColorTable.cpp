#include "core/MacColorTable.h"

#include "core/StreamPrimitives.h"

#include <QDataStream>

bool MacColorTable::read(QDataStream &in)
{
    entries.clear();
    in >> seed >> flags >> size;
    const qint64 count = qMax(0, size + 1);
    const qint64 left = streamBytesLeft(in);
    if (in.status() != QDataStream::Ok || (left >= 0 && count > left / EntryBytes)) {
        in.setStatus(QDataStream::ReadCorruptData);
        return false;
    }
    // A device that cannot tell its size gets the entries one by one, so
    // that no more is allocated than arrives.
    for (qint64 i = 0; i < count && in.status() == QDataStream::Ok; ++i) {
        MacColorSpec entry;
        in >> entry.value >> entry.rgb;
        entries.append(entry);
    }
    if (in.status() != QDataStream::Ok) {
        entries.clear();
        return false;
    }
    return true;
}

void MacColorTable::write(QDataStream &out) const
{
    out << seed << flags << qint16(entries.size() - 1);
    for (const MacColorSpec &entry : entries)
        out << entry.value << entry.rgb;
}
