/*
 * Streams the 16-byte line record and turns it into a line object inside a PlotObject. The stream
 * operators do not check the status themselves, so a short read shows only in the stream.
 */
#include "files/LegacyLineRecord.h"

#include "core/LegacyCodes.h"
#include "files/LegacyWidthCode.h"
#include "objects/LineObject.h"
#include "objects/PlotObject.h"

#include <QDataStream>

QDataStream &operator>>(QDataStream &in, LegacyLineRecord &r)
{
    return in >> r.first >> r.start >> r.end >> r.arrowCode >> r.unused >> r.widthCode >> r.colour;
}

QDataStream &operator<<(QDataStream &out, const LegacyLineRecord &r)
{
    return out << r.first << r.start << r.end << r.arrowCode << r.unused << r.widthCode << r.colour;
}

PlotObject &convertLegacyLineRecord(const LegacyLineRecord &record, PlotObject &holder, bool fineLines,
                                    const QVector<ArrowHeadSpec> &arrowHeads)
{
    holder.clear();
    holder.createObjectByKind(AbstractPObject::Line);
    // The cast relies on the holder having just been given an object of kind Line.
    auto *line = static_cast<LineObject *>(holder.object());
    line->setLine(QLineF(record.start.toPointF(), record.end.toPointF()));
    ObjectAttributes &a = line->attributes;
    a.fillPattern = 1;
    a.penPattern = 1;
    a.foreColor = qint16(quickDrawColorToPaletteIndex(record.colour));
    a.backColor = 0;
    const LegacyWidthCode width = LegacyWidthCode::ofLine(record.widthCode, fineLines);
    a.lineWidth = width.lineWidth;
    a.lineStyle = 0;
    // Code 2 gives entry 3, while the default -1 or a code such as 7 gives entry 0.
    const int n = record.arrowCode >= 0 && record.arrowCode <= 2 ? record.arrowCode + 1 : 0;
    // The table may be shorter than n requires: with two entries and n = 3, the arrowhead is built
    // from the number 3 instead.
    line->setArrowHead(n < arrowHeads.size() ? arrowHeads.at(n) : ArrowHeadSpec(qint16(n)));
    return holder;
}
