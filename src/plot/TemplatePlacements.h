#pragma once

#include <QPointF>
#include <QRectF>

class QDataStream;

// What a plot made into a template remembers of its labels' places: which
// placements are stored, the axis titles' positions relative to their axis
// offsets and the frames of the two legends.
class TemplatePlacements
{
public:
    TemplatePlacements() = default;
    TemplatePlacements(const TemplatePlacements &) = default;
    TemplatePlacements &operator=(const TemplatePlacements &) = default;
    virtual ~TemplatePlacements();

    bool operator==(const TemplatePlacements &o) const;
    bool operator!=(const TemplatePlacements &o) const { return !(*this == o); }

    QDataStream &write(QDataStream &out) const;
    // Throws ZPException on a wrong tag, version or a cut record and then
    // leaves the object as it was.
    QDataStream &read(QDataStream &in);

    bool xTitleStored = false;
    bool yTitleStored = false;
    bool x2TitleStored = false;
    bool y2TitleStored = false;
    bool valueLabelsStored = false;
    bool legendStored = false;
    bool secondLegendStored = false;
    bool tickLabelFlag = false;
    QPointF xTitleOffset;
    QPointF yTitleOffset;
    QPointF x2TitleOffset;
    QPointF y2TitleOffset;
    QRectF legendFrame;
    QRectF secondLegendFrame;
};

QDataStream &operator<<(QDataStream &out, const TemplatePlacements &placements);
QDataStream &operator>>(QDataStream &in, TemplatePlacements &placements);
