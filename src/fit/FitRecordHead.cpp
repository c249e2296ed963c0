#include "fit/FitRecordHead.h"

#include "core/RecordTag.h"
#include "core/StreamPrimitives.h"
#include "core/ZPException.h"

#include <QDataStream>

qint16 readFitRecordHead(QDataStream &in, const RecordTag &record)
{
    checkFitStream(in);
    try {
        return readRecordHeader(in, record);
    } catch (const ZPException &) {
        // A tag or version read past the end reads as 0.
        checkFitStream(in);
        throw;
    }
}

void checkFitStream(const QDataStream &in)
{
    if (in.status() != QDataStream::Ok)
        throwDamagedStream();
}
