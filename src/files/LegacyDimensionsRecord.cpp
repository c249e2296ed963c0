/*
 * Decodes the plot layout of an old style document and converts it to a PlotFrameGeometry. The
 * reader fills a local record in stream order and hands it over only after the stream check, so a
 * throw leaves the caller's record unchanged. The conversion then picks rectangles, points and
 * flag bits by fixed index; the form noted while reading decides whether the X2 title takes part.
 */
#include "files/LegacyDimensionsRecord.h"

#include "core/StreamPrimitives.h"
#include "files/LegacyTextFields.h"
#include "plot/PlotFrameGeometry.h"

#include <QDataStream>

namespace {

constexpr int kX2Title = 2;
constexpr qint32 kHideLegend = 0x1;
constexpr qint32 kHideTitle = 0x2;
constexpr qint32 kShowValues = 0x4;

} // namespace

PlotFrameGeometry LegacyDimensionsRecord::toDimensions() const
{
    PlotFrameGeometry g;
    g.innerRect = rects[0].toRectF();
    g.pageRect = rects[1].toRectF();
    g.canvasRect = rects[2].toRectF().adjusted(0, 0, CanvasGrowth, CanvasGrowth);
    g.titlePosition = points[0].toPointF();
    g.xTitlePosition = points[1].toPointF();
    if (form == Form2)
        g.x2TitlePosition = points[kX2Title].toPointF();
    g.yTitlePosition = points[3].toPointF();
    g.y2TitlePosition = points[4].toPointF();
    g.legendPosition = points[5].toPointF();
    g.secondLegendPosition = points[6].toPointF();
    g.legendWidth = legendWidths[0];
    g.secondLegendWidth = legendWidths[1];
    g.hideTitle = flags & kHideTitle;
    g.hideLegend = flags & kHideLegend;
    g.showValues = flags & kShowValues;
    return g;
}

QDataStream &readLegacyDimensionsRecord(QDataStream &in, LegacyDimensionsRecord &record, int form)
{
    LegacyDimensionsRecord r;
    const bool older = form == LegacyDimensionsRecord::OlderForm;
    r.form = form == LegacyDimensionsRecord::Form2 ? int(LegacyDimensionsRecord::Form2)
                                                   : int(LegacyDimensionsRecord::Form1);
    readMacRects(in, r.rects, 3);
    // Six points instead of seven make the older form 4 bytes shorter (72, not 76). Form1 does
    // carry the X2 point, which must be read to keep the later fields in step even though the
    // conversion drops it.
    for (int i = 0; i < LegacyDimensionsRecord::PointCount; ++i)
        if (i != kX2Title || !older)
            in >> r.points[i];
    readInt16s(in, r.legendWidths, 2);
    for (qint8 &b : r.attributes)
        in >> b;
    in >> r.flags;
    readInt16s(in, r.ignored, 5);
    checkLegacyStream(in);
    record = r;
    return in;
}
