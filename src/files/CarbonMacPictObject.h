#pragma once

#include "core/PictRenderer.h"
#include "files/CarbonRectObject.h"

#include <QByteArray>
#include <QRectF>

// Kind 9, a QuickDraw picture: bounds, attributes, 4 reserved bytes, two
// int16 0, int32 length n and the n picture bytes, held by a picture
// renderer that gives the frame the picture declares.
class Carbon_MacPictObject : public Carbon_RectObject
{
public:
    explicit Carbon_MacPictObject(const Carbon_Object &header) : Carbon_RectObject(header) {}
    explicit Carbon_MacPictObject(const PlotObject &holder);

    void readBody(QDataStream &in) override;
    void write(QDataStream &out) const override;
    PlotObject &toPlotObject(PlotObject &holder) const override;

    // Keeps the bytes; bytes too short to hold a frame give an empty
    // picture with an empty frame.
    void setPict(const QByteArray &bytes) { m_picture = PictRenderer(bytes); }
    const QByteArray &pictBytes() const { return m_picture.bytes(); }
    QRectF pictureFrame() const { return m_picture.pictureFrame(); }
    const PictRenderer &picture() const { return m_picture; }

    qint32 reserved = 0;
    qint16 word1 = 0;
    qint16 word2 = 0;

private:
    PictRenderer m_picture;
};

// The length is checked before anything is allocated (readCarbonBlock).
void readCarbonPictBody(QDataStream &in, Carbon_MacPictObject &record);
// Header first, then the body unless the slot is empty.
void writeCarbonPictBody(QDataStream &out, const Carbon_MacPictObject &record);
