#pragma once

#include <QBrush>
#include <QByteArray>
#include <QPaintDevice>
#include <QPainter>
#include <QPen>
#include <QRect>
#include <QRectF>
#include <QTransform>

#include <memory>

class QPaintEngine;

// A paint device whose drawing becomes picture records, for PictureSplicer
// to put into a picture being recorded, at the place where the segment
// was begun.
//
// QPainter hands this device's engine the very calls it hands a picture's
// own engine, and the engine writes each record as that one does (the
// same command codes, lengths and stream format), straight into a buffer
// the caller owns and may keep from one recording to the next. A picture's
// own engine spends most of a million markers' time in its stream
// machinery; here a marker costs a few stores.
//
// Only what marker symbols draw is taken: pens, brushes, their origin,
// render hints, ellipses, polygons, polylines and paths. A change of
// transform, clip, font, background, opacity or composition mode, or a
// pixmap, image or text, marks the segment failed; its records must then
// be dropped and the drawing done on the picture itself.
class PictureSegment : public QPaintDevice
{
public:
    // What the picture's painter holds where the segment goes in: the
    // segment's bounds are counted into the picture's as its engine counts
    // them, through this transform and within this clip; pens, brushes and
    // hints are written only where they differ from those in force.
    struct Place
    {
        int formatVersion = 0;     // the picture's format (and stream) version
        QTransform transform;
        bool clipping = false;
        QRectF clipBounds;
        QPen pen;
        QBrush brush;
        QPointF brushOrigin;
        QPainter::RenderHints hints;
        // The picture's metrics, which this device reports as its own.
        const QPaintDevice *picture = nullptr;
    };

    // Records are written into buffer from byte start on, over what it
    // holds there (memory kept from earlier segments is used again); once
    // the painter on the segment has ended, they are the buffer's bytes
    // from start to its end.
    PictureSegment(QByteArray &buffer, int start, const Place &place);
    ~PictureSegment() override;

    PictureSegment(const PictureSegment &) = delete;
    PictureSegment &operator=(const PictureSegment &) = delete;

    QPaintEngine *paintEngine() const override;

    int recordCount() const;
    // The union of the records' bounding rectangles on the picture, as the
    // picture's engine would have made it; empty when nothing counted.
    QRect bounds() const;
    bool failed() const;

protected:
    int metric(PaintDeviceMetric metric) const override;

private:
    class Engine;
    Place m_place;
    std::unique_ptr<Engine> m_engine;
};
