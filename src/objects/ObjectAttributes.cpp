#include "objects/ObjectAttributes.h"

#include "core/RecordTags.h"

#include <QDataStream>

int ObjectAttributes::byIndex(int n) const
{
    switch (n) {
    case 1: return fillPattern;
    case 2: return penPattern;
    case 3: return foreColor;
    case 4: return backColor;
    case 5: return lineWidth;
    case 6: return lineStyle;
    default: return 0xFFFF;
    }
}

void ObjectAttributes::setByIndex(int n, int value)
{
    const qint16 v = qint16(value);
    switch (n) {
    case 1: fillPattern = v; break;
    case 2: penPattern = v; break;
    case 3: foreColor = v; break;
    case 4: backColor = v; break;
    case 5: lineWidth = v; break;
    case 6: lineStyle = v; break;
    default: break;
    }
}

QDataStream &operator<<(QDataStream &out, const ObjectAttributes &a)
{
    writeRecordHeader(out, RecordTags::ObjectAttributes);
    out << a.fillPattern << a.penPattern << a.foreColor << a.backColor << a.lineWidth << a.lineStyle;
    return out;
}

QDataStream &operator>>(QDataStream &in, ObjectAttributes &a)
{
    readRecordHeader(in, RecordTags::ObjectAttributes);
    ObjectAttributes r;
    in >> r.fillPattern >> r.penPattern >> r.foreColor >> r.backColor >> r.lineWidth >> r.lineStyle;
    a = r;
    return in;
}

void initLayoutObjectAttributes(ObjectAttributes &attributes)
{
    attributes.fillPattern = 0;
    attributes.penPattern = 1;
    attributes.foreColor = 1;
    attributes.backColor = 0;
    attributes.lineWidth = 0;
    attributes.lineStyle = 8;
}
