#include "plot/TemplatePlacements.h"

#include "core/RecordTags.h"
#include "data/ColumnStream.h"

#include <QDataStream>

TemplatePlacements::~TemplatePlacements() = default;

bool TemplatePlacements::operator==(const TemplatePlacements &o) const
{
    return xTitleStored == o.xTitleStored && yTitleStored == o.yTitleStored
        && x2TitleStored == o.x2TitleStored && y2TitleStored == o.y2TitleStored
        && valueLabelsStored == o.valueLabelsStored && legendStored == o.legendStored
        && secondLegendStored == o.secondLegendStored && tickLabelFlag == o.tickLabelFlag
        && xTitleOffset == o.xTitleOffset && yTitleOffset == o.yTitleOffset
        && x2TitleOffset == o.x2TitleOffset && y2TitleOffset == o.y2TitleOffset
        && legendFrame == o.legendFrame && secondLegendFrame == o.secondLegendFrame;
}

QDataStream &TemplatePlacements::write(QDataStream &out) const
{
    writeRecordHeader(out, RecordTags::PlotSettingsFlags);
    out << xTitleStored << yTitleStored << x2TitleStored << y2TitleStored << valueLabelsStored
        << legendStored << secondLegendStored << tickLabelFlag << xTitleOffset << yTitleOffset
        << x2TitleOffset << y2TitleOffset << legendFrame << secondLegendFrame;
    return out;
}

QDataStream &TemplatePlacements::read(QDataStream &in)
{
    const ColumnStream::StatusGuard guard(in);
    readRecordHeader(in, RecordTags::PlotSettingsFlags);
    TemplatePlacements r;
    in >> r.xTitleStored >> r.yTitleStored >> r.x2TitleStored >> r.y2TitleStored >> r.valueLabelsStored
        >> r.legendStored >> r.secondLegendStored >> r.tickLabelFlag >> r.xTitleOffset >> r.yTitleOffset
        >> r.x2TitleOffset >> r.y2TitleOffset >> r.legendFrame >> r.secondLegendFrame;
    guard.check();
    *this = r;
    return in;
}

QDataStream &operator<<(QDataStream &out, const TemplatePlacements &placements)
{
    return placements.write(out);
}

QDataStream &operator>>(QDataStream &in, TemplatePlacements &placements)
{
    return placements.read(in);
}
