#include "objects/MacPictObject.h"

#include "core/RecordTags.h"
#include "core/StreamPrimitives.h"
#include "data/ColumnStream.h"
#include "objects/ObjectStreamFields.h"

#include <QDataStream>

MacPictObject::MacPictObject(const ObjectAttributes &attributes)
    : RectPObject(MacPict, QRectF(), attributes)
{
}

MacPictObject::MacPictObject(const QRectF &plotRect, const QByteArray &bytes, const QRectF &frame,
                             const ObjectAttributes &attributes)
    : RectPObject(MacPict, plotRect, attributes)
    , pictureFrame(frame)
    , pictBytes(bytes)
{
}

QDataStream &MacPictObject::write(QDataStream &out, int) const
{
    writeRecordHeader(out, RecordTags::MacPictObject);
    ObjectStreamFields::writeRect(out, rect);
    ObjectStreamFields::writeRect(out, pictureFrame);
    out << pictBytes;
    writeKindAndAttributes(out);
    return out;
}

QDataStream &MacPictObject::read(QDataStream &in)
{
    const ColumnStream::StatusGuard guard(in);
    readRecordHeader(in, RecordTags::MacPictObject);
    const QRectF r = ObjectStreamFields::readRect(in);
    const QRectF frame = ObjectStreamFields::readRect(in);
    // The length word is checked against what the stream still holds
    // before the bytes are allocated.
    quint32 length = 0;
    in >> length;
    QByteArray bytes;
    if (length != 0xFFFFFFFFu) {
        checkStreamCount(in, qint64(length), 1, qint64(1) << 28);
        bytes.resize(int(length));
        if (length > 0 && in.readRawData(bytes.data(), int(length)) != int(length))
            in.setStatus(QDataStream::ReadPastEnd);
    }
    qint16 k = 0;
    ObjectAttributes a;
    readKindAndAttributes(in, k, a);
    guard.check();
    rect = r;
    pictureFrame = frame;
    pictBytes = bytes;
    kind = k;
    attributes = a;
    return in;
}
