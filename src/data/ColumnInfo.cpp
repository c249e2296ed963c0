#include "data/ColumnInfo.h"

#include "core/RecordTags.h"
#include "core/StreamPrimitives.h"
#include "data/ColumnStream.h"

#include <QColor>
#include <QDataStream>

ColumnInfo::ColumnInfo(const QString &name) : name(name) {}

ColumnInfo::ColumnInfo(const NumberFormat &format, const QString &name) : NumberFormat(format), name(name) {}

ColumnInfo::~ColumnInfo() = default;

bool ColumnInfo::operator==(const ColumnInfo &o) const
{
    return sameFormat(o) && name == o.name && textBrush == o.textBrush && backgroundBrush == o.backgroundBrush
        && font == o.font && alignment == o.alignment;
}

void ColumnInfo::write(QDataStream &out) const
{
    writeRecordHeader(out, RecordTags::ColumnInfo);
    out << name << textBrush.color() << backgroundBrush.color();
    writeFont(out, font);
    out << alignment;
    NumberFormat::write(out);
}

void ColumnInfo::read(QDataStream &in)
{
    const ColumnStream::StatusGuard guard(in);
    readRecordHeader(in, RecordTags::ColumnInfo);

    // Everything is read into a copy and taken over only once the whole
    // record, its format part included, has been read: a failed read must
    // not leave a column half renamed or recoloured.
    ColumnInfo next(*this);
    next.name = ColumnStream::readString(in);
    const QColor text = readColor(in);
    const QColor background = readColor(in);
    next.textBrush.setColor(text);
    next.backgroundBrush.setColor(background);
    readFont(in, next.font);
    in >> next.alignment;

    NumberFormat format;
    format.read(in);
    guard.check();

    next.setFormat(format);
    *this = next;
}

QDataStream &operator<<(QDataStream &out, const ColumnInfo &info)
{
    info.write(out);
    return out;
}

QDataStream &operator>>(QDataStream &in, ColumnInfo &info)
{
    info.read(in);
    return in;
}
