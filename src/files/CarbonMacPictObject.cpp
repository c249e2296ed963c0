#include "files/CarbonMacPictObject.h"

#include "core/MacRect.h"
#include "objects/MacPictObject.h"

#include <QDataStream>
#include <QtEndian>

namespace {

// The size word, then the frame (top, left, bottom, right).
constexpr int kPictHeaderBytes = 10;

QRectF frameOfHeader(const QByteArray &pict)
{
    if (pict.size() < kPictHeaderBytes)
        return QRectF();
    const auto *p = reinterpret_cast<const uchar *>(pict.constData());
    return MacRect(qFromBigEndian<qint16>(p + 2), qFromBigEndian<qint16>(p + 4), qFromBigEndian<qint16>(p + 6),
                   qFromBigEndian<qint16>(p + 8))
        .toRectF();
}

} // namespace

Carbon_MacPictObject::Carbon_MacPictObject(const PlotObject &holder)
    : Carbon_RectObject(holder, heldAs<MacPictObject>(holder))
{
    if (const MacPictObject *picture = heldAs<MacPictObject>(holder))
        setPict(picture->pictBytes);
}

void Carbon_MacPictObject::setPict(const QByteArray &bytes)
{
    m_pict = bytes;
    m_frame = frameOfHeader(bytes);
}

void Carbon_MacPictObject::readBody(QDataStream &in)
{
    readCarbonPictBody(in, *this);
}

void Carbon_MacPictObject::write(QDataStream &out) const
{
    writeCarbonPictBody(out, *this);
}

PlotObject &Carbon_MacPictObject::toPlotObject(PlotObject &holder) const
{
    auto *picture = makeRectObject<MacPictObject>(holder);
    picture->setPict(m_pict, m_frame);
    return holder;
}

void readCarbonPictBody(QDataStream &in, Carbon_MacPictObject &record)
{
    record.readBoundsAndAttributes(in);
    in >> record.reserved >> record.word1 >> record.word2;
    record.setPict(readCarbonBlock(in));
}

void writeCarbonPictBody(QDataStream &out, const Carbon_MacPictObject &record)
{
    writeCarbonHeader(out, record);
    if (record.isEmpty())
        return;
    record.writeBoundsAndAttributes(out);
    out << record.reserved << record.word1 << record.word2;
    writeCarbonBlock(out, record.pictBytes());
}
