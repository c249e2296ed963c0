/*
 * Compares and stores the flat text style of a label. The record is a tagged header and then the
 * fields in a fixed order that writing and reading share. Reading works on a temporary style and
 * copies it over this one only once the stream has passed its check.
 */
#include "plot/LAttributes.h"

#include "core/RecordTags.h"
#include "data/ColumnStream.h"

#include <QDataStream>

LAttributes::~LAttributes() = default;

bool LAttributes::operator==(const LAttributes &o) const
{
    return styleFlags == o.styleFlags && rotation == o.rotation && alignment == o.alignment
        && fontFamily == o.fontFamily && pointSize == o.pointSize && color == o.color
        && labelKind == o.labelKind && eraseBackground == o.eraseBackground;
}

QDataStream &LAttributes::write(QDataStream &out) const
{
    writeRecordHeader(out, RecordTags::LAttributes);
    out << styleFlags << rotation << alignment << fontFamily << pointSize << color << labelKind
        << eraseBackground;
    return out;
}

QDataStream &LAttributes::read(QDataStream &in)
{
    const ColumnStream::StatusGuard guard(in);
    readRecordHeader(in, RecordTags::LAttributes);
    LAttributes r;
    in >> r.styleFlags >> r.rotation >> r.alignment;
    r.fontFamily = ColumnStream::readString(in);
    in >> r.pointSize >> r.color >> r.labelKind >> r.eraseBackground;
    // Throws for a cut record before the assignment below, so the old style survives whole.
    guard.check();
    *this = r;
    return in;
}

QDataStream &operator<<(QDataStream &out, const LAttributes &attributes)
{
    return attributes.write(out);
}

QDataStream &operator>>(QDataStream &in, LAttributes &attributes)
{
    return attributes.read(in);
}
