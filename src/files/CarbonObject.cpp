/*
 * Implements the slot header and the length-prefixed byte blocks that the records share, and the
 * base record that stands for a slot without a body. The header functions also skip or write an
 * empty slot's filler, so callers must not handle it a second time. A length that cannot be right
 * ends up in the stream's status instead of leaving here as a ZPException.
 */
#include "files/CarbonObject.h"

#include "core/StreamPrimitives.h"
#include "core/ZPException.h"
#include "files/LegacyTextFields.h"
#include "objects/PlotObject.h"

#include <QDataStream>

Carbon_Object::~Carbon_Object() = default;

void Carbon_Object::readBody(QDataStream &) {}

void Carbon_Object::write(QDataStream &out) const
{
    writeCarbonHeader(out, *this);
}

PlotObject &Carbon_Object::toPlotObject(PlotObject &holder) const
{
    holder.clear();
    return holder;
}

void Carbon_Object::setHeader(const PlotObject &holder)
{
    flags = quint8(holder.flags);
    kindByte = quint8(holder.kind());
    reserved1 = 0;
    reserved2 = 0;
}

void Carbon_Object::giveObject(PlotObject &holder, AbstractPObject *object) const
{
    holder.setObject(object);
    holder.flags = flags;
}

void readCarbonHeader(QDataStream &in, Carbon_Object &record)
{
    in >> record.flags >> record.kindByte >> record.reserved1 >> record.reserved2;
    if (record.isEmpty())
        in.skipRawData(Carbon_Object::SlotFillerBytes);
}

void writeCarbonHeader(QDataStream &out, const Carbon_Object &record)
{
    out << record.flags << record.kindByte << record.reserved1 << record.reserved2;
    if (record.isEmpty())
        writeZeroBytes(out, Carbon_Object::SlotFillerBytes);
}

QByteArray readCarbonBytes(QDataStream &in, qint64 n)
{
    // After an earlier failure the length itself may be meaningless, so it is not used.
    if (in.status() != QDataStream::Ok)
        return {};
    try {
        return readLegacyBytes(in, n);
    } catch (const ZPException &) {
        // The slot readers report through the status, which the document reader checks after the
        // slots.
        in.setStatus(QDataStream::ReadCorruptData);
        return {};
    }
}

QByteArray readCarbonBlock(QDataStream &in)
{
    qint32 n = 0;
    in >> n;
    return readCarbonBytes(in, n);
}

void writeCarbonBlock(QDataStream &out, const QByteArray &bytes)
{
    out << qint32(bytes.size());
    out.writeRawData(bytes.constData(), bytes.size());
}
