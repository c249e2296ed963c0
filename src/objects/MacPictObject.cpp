#include "objects/MacPictObject.h"

#include "core/RecordTags.h"
#include "core/StreamPrimitives.h"
#include "data/ColumnStream.h"
#include "objects/LegacyPictureRenderer.h"
#include "objects/ObjectStreamFields.h"

#include <QDataStream>

#include <cmath>

MacPictObject::MacPictObject(const ObjectAttributes &attributes)
    : PictureFrameObject(MacPict, QRectF(), attributes)
{
}

MacPictObject::MacPictObject(const QRectF &plotRect, const QByteArray &bytes, const QRectF &frame,
                             const ObjectAttributes &attributes)
    : PictureFrameObject(MacPict, plotRect, attributes)
    , pictureFrame(frame)
    , pictBytes(bytes)
{
}

void MacPictObject::setPict(const QByteArray &bytes, const QRectF &frame)
{
    pictBytes = bytes;
    pictureFrame = frame;
}

double MacPictObject::contentAspect() const
{
    return roundedAspect(pictureFrame);
}

void MacPictObject::drawContent(QPainter &painter, const QRectF &d, double resolution, int outputMode) const
{
    const LegacyPictureRenderer render = legacyPictureRenderer();
    if (!render || pictBytes.isEmpty() || !hasArea(pictureFrame))
        return;
    const double scale = outputMode == Print ? 72 / resolution : 1;
    if (!std::isfinite(scale))
        return;
    // The renderer stops at damaged bytes; whatever escapes it ends the
    // picture, not the drawing of the page.
    try {
        render(painter, pictBytes, d, scale);
    } catch (...) {
    }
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
