#include "core/RecordTag.h"

#include "core/ZPException.h"

#include <QDataStream>

void writeRecordHeader(QDataStream &out, const RecordTag &record)
{
    out << record.tag << record.version;
}

bool isAcceptedRecordVersion(qint16 version, qint16 current)
{
    // version - 1 taken unsigned, so 0 and negative versions are refused too.
    return quint16(version - 1) <= quint16(current - 1);
}

qint16 readRecordHeader(QDataStream &in, const RecordTag &record)
{
    qint32 tag = 0;
    in >> tag;
    if (tag != record.tag)
        throw ZPException(9, 14);
    qint16 version = 0;
    in >> version;
    if (!isAcceptedRecordVersion(version, record.version))
        throw ZPException(10, 15);
    return version;
}
