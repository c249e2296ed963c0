#include "plot/LAttributes.h"

#include "app/RecordTags.h"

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
    readRecordHeader(in, RecordTags::LAttributes);
    LAttributes r;
    in >> r.styleFlags >> r.rotation >> r.alignment >> r.fontFamily >> r.pointSize >> r.color
        >> r.labelKind >> r.eraseBackground;
    if (in.status() == QDataStream::Ok)
        *this = r;
    return in;
}

QDataStream &operator<<(QDataStream &out, const LAttributes &a)
{
    return a.write(out);
}

QDataStream &operator>>(QDataStream &in, LAttributes &a)
{
    return a.read(in);
}
