#include "plot/EBar.h"

#include "core/RecordTags.h"
#include "core/StreamPrimitives.h"
#include "data/ColumnStream.h"
#include "plot/DefaultVariableColor.h"

#include <QDataStream>

namespace {

void writeBar(QDataStream &out, const EBar::Bar &b)
{
    writeDouble(out, b.percent);
    writeDouble(out, b.fixedValue);
    writeDouble(out, b.deviations);
    out << b.upperType << b.lowerType << b.upperColumn << b.lowerColumn << b.options << b.color
        << b.lineWidth;
}

void readBar(QDataStream &in, EBar::Bar &b)
{
    b.percent = readDouble(in);
    b.fixedValue = readDouble(in);
    b.deviations = readDouble(in);
    in >> b.upperType >> b.lowerType >> b.upperColumn >> b.lowerColumn >> b.options >> b.color
        >> b.lineWidth;
}

} // namespace

bool EBar::Bar::operator==(const Bar &o) const
{
    return percent == o.percent && fixedValue == o.fixedValue && deviations == o.deviations
        && upperType == o.upperType && lowerType == o.lowerType && upperColumn == o.upperColumn
        && lowerColumn == o.lowerColumn && options == o.options && color == o.color
        && lineWidth == o.lineWidth;
}

EBar::~EBar() = default;

void EBar::resetToDefaults(int variable)
{
    Bar b;
    b.percent = 5.0;
    b.fixedValue = 1.0;
    b.deviations = 1.0;
    b.upperType = PercentOfValue;
    b.lowerType = PercentOfValue;
    b.upperColumn = -1;
    b.lowerColumn = -1;
    b.options = UpperLowerLinked;
    b.color = qint16(defaultVariableColor(variable));
    b.lineWidth = 0;
    firstOn = false;
    secondOn = false;
    first = b;
    second = b;
    trailingWord = -1;
}

bool EBar::operator==(const EBar &o) const
{
    return firstOn == o.firstOn && secondOn == o.secondOn && first == o.first && second == o.second
        && trailingWord == o.trailingWord;
}

QDataStream &EBar::write(QDataStream &out) const
{
    writeRecordHeader(out, RecordTags::EBar);
    out << firstOn << secondOn;
    writeBar(out, first);
    writeBar(out, second);
    out << trailingWord;
    return out;
}

QDataStream &EBar::read(QDataStream &in)
{
    const ColumnStream::StatusGuard guard(in);
    readRecordHeader(in, RecordTags::EBar);
    EBar r;
    in >> r.firstOn >> r.secondOn;
    readBar(in, r.first);
    readBar(in, r.second);
    in >> r.trailingWord;
    guard.check();
    *this = r;
    return in;
}

QDataStream &operator<<(QDataStream &out, const EBar &bars)
{
    return bars.write(out);
}

QDataStream &operator>>(QDataStream &in, EBar &bars)
{
    return bars.read(in);
}
