#include "objects/ZPTableCellStyle.h"

#include "app/core/RecordTags.h"
#include "data/ColumnStream.h"

#include <QDataStream>

bool ZPTableCellStyle::operator==(const ZPTableCellStyle &o) const
{
    return family == o.family && size == o.size && styleBits == o.styleBits && textColor == o.textColor
        && alignment == o.alignment && hLineStyle == o.hLineStyle && hLineColor == o.hLineColor
        && vLineStyle == o.vLineStyle && vLineColor == o.vLineColor && backPattern == o.backPattern
        && backColor == o.backColor;
}

QDataStream &operator<<(QDataStream &out, const ZPTableCellStyle &s)
{
    writeRecordHeader(out, RecordTags::ZPTableCellStyle);
    out << s.family << s.size << s.styleBits << s.textColor << s.alignment << s.hLineStyle << s.hLineColor
        << s.vLineStyle << s.vLineColor << s.backPattern << s.backColor;
    return out;
}

QDataStream &operator>>(QDataStream &in, ZPTableCellStyle &s)
{
    const ColumnStream::StatusGuard guard(in);
    readRecordHeader(in, RecordTags::ZPTableCellStyle);
    ZPTableCellStyle r;
    r.family = ColumnStream::readString(in);
    in >> r.size >> r.styleBits >> r.textColor >> r.alignment >> r.hLineStyle >> r.hLineColor
        >> r.vLineStyle >> r.vLineColor >> r.backPattern >> r.backColor;
    guard.check();
    s = r;
    return in;
}
