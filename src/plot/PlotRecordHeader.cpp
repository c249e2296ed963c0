#include "plot/PlotRecordHeader.h"

#include "core/RecordTags.h"
#include "core/ZPException.h"
#include "data/ColumnStream.h"

#include <QDataStream>

void PlotRecordHeader::write(QDataStream &out)
{
    writeRecordHeader(out, RecordTags::PlotDocument);
}

qint16 PlotRecordHeader::read(QDataStream &in)
{
    // A head cut short is reported as such, not as a stray tag or version.
    const ColumnStream::StatusGuard guard(in);
    qint32 tag = 0;
    in >> tag;
    guard.check();
    if (tag != RecordTags::PlotDocument.tag)
        throw ZPException(9, 14);
    qint16 version = 0;
    in >> version;
    guard.check();
    if (!isAcceptedRecordVersion(version, RecordTags::PlotDocument.version))
        throw ZPException(10, 15);
    return version;
}
