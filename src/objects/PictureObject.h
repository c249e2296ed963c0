#pragma once

#include "objects/PictureFrameObject.h"

#include <QPicture>
#include <QPointF>
#include <QTransform>

#include <functional>

// A recorded vector picture (an opened SVG file, a pasted picture); the
// source rectangle is the part of the picture's own coordinates stretched
// into the object's rectangle, and only that part shows. A picture whose
// bytes QPicture could not play safely (PictureBytesCheck) is kept but not
// drawn.
class PictureObject : public PictureFrameObject
{
public:
    explicit PictureObject(const ObjectAttributes &attributes = ObjectAttributes());
    PictureObject(const QRectF &plotRect, const QPicture &picture, const QRectF &sourceRect,
                  const ObjectAttributes &attributes);

    AbstractPObject *clone() const override { return new PictureObject(*this); }
    double contentAspect() const override;
    QDataStream &write(QDataStream &out, int writeMode) const override;
    // The picture's length is checked against what the stream holds and a
    // limit before anything is allocated.
    QDataStream &read(QDataStream &in) override;

    const QPicture &picture() const { return m_picture; }
    const QRectF &sourceRect() const { return m_sourceRect; }
    void setPicture(const QPicture &picture, const QRectF &sourceRect);
    // The bytes passed the check and may be played.
    bool isPlayable() const { return m_playable; }

    // What maps the picture's own coordinates into the device rectangle d.
    // Printing (outputMode 2) undoes the scaling QPicture applies to a
    // device of other dots per inch than the screen's (deviceDpi, screenDpi
    // in x and y): the result on paper is the same mapping.
    static QTransform pictureTransform(const QRectF &d, const QRectF &source, int outputMode,
                                       const QPointF &deviceDpi, const QPointF &screenDpi);
    // The primary screen's logical dots per inch as QPicture rounds them; a
    // test puts a function of its own in its place (an empty one brings the
    // screen back).
    static void setScreenDpiSource(std::function<QPointF()> source);
    static QPointF screenDpi();

protected:
    void drawContent(QPainter &painter, const QRectF &deviceRect, double resolution, int outputMode) const override;

private:
    QRectF m_sourceRect;
    QPicture m_picture;
    bool m_playable = false;
};
