#include "objects/PictureObject.h"

#include "core/PictureBytesCheck.h"
#include "core/RecordTags.h"
#include "core/StreamPrimitives.h"
#include "data/ColumnStream.h"
#include "objects/DrawableGeometry.h"
#include "objects/ObjectStreamFields.h"

#include <QDataStream>
#include <QGuiApplication>
#include <QPaintDevice>
#include <QPainter>
#include <QScreen>

#include <cmath>

namespace {

// The most bytes a picture read from a record may hold.
constexpr qint64 kPictureByteLimit = qint64(1) << 28;
// QPicture's own dots per inch without a screen.
constexpr double kNoScreenDpi = 100;

std::function<QPointF()> &screenDpiSource()
{
    static std::function<QPointF()> source;
    return source;
}

bool isUsableFactor(double f)
{
    return DrawableGeometry::isDrawable(f) && f != 0;
}

} // namespace

PictureObject::PictureObject(const ObjectAttributes &attributes)
    : PictureFrameObject(Picture, QRectF(), attributes)
{
}

PictureObject::PictureObject(const QRectF &plotRect, const QPicture &pic, const QRectF &source,
                             const ObjectAttributes &attributes)
    : PictureFrameObject(Picture, plotRect, attributes)
{
    setPicture(pic, source);
}

void PictureObject::setPicture(const QPicture &picture, const QRectF &sourceRect)
{
    m_picture = picture;
    m_sourceRect = sourceRect;
    m_playable = PictureBytesCheck::isPlayable(m_picture);
}

double PictureObject::contentAspect() const
{
    return roundedAspect(m_sourceRect);
}

void PictureObject::setScreenDpiSource(std::function<QPointF()> source)
{
    screenDpiSource() = std::move(source);
}

QPointF PictureObject::screenDpi()
{
    if (const auto &source = screenDpiSource())
        return source();
    // As QPicture takes them: 96 when the application asks for it.
    if (QCoreApplication::testAttribute(Qt::AA_Use96Dpi))
        return QPointF(96, 96);
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        return QPointF(qRound(screen->logicalDotsPerInchX()), qRound(screen->logicalDotsPerInchY()));
    return QPointF(kNoScreenDpi, kNoScreenDpi);
}

QTransform PictureObject::pictureTransform(const QRectF &d, const QRectF &s, int outputMode, const QPointF &deviceDpi,
                                           const QPointF &screen)
{
    QTransform t;
    t.translate(d.left(), d.top());
    if (outputMode == Print) {
        const double dx = deviceDpi.x() / 72;
        const double dy = deviceDpi.y() / 72;
        t.scale(d.width() / s.width() / dx, d.height() / s.height() / dy);
        t.translate(-s.left() * dx, -s.top() * dy);
        t.scale(screen.x() / 72, screen.y() / 72);
    } else {
        t.scale(d.width() / s.width(), d.height() / s.height());
        t.translate(-s.left(), -s.top());
    }
    return t;
}

void PictureObject::drawContent(QPainter &painter, const QRectF &d, double, int outputMode) const
{
    if (!m_playable || !hasArea(m_sourceRect))
        return;
    const QPaintDevice *device = painter.device();
    const QPointF deviceDpi = device ? QPointF(device->logicalDpiX(), device->logicalDpiY()) : QPointF(72, 72);
    if (!(deviceDpi.x() > 0 && deviceDpi.y() > 0))
        return;
    const QTransform t = pictureTransform(d, m_sourceRect, outputMode, deviceDpi, screenDpi());
    // A tiny source stretched over a page would hand the painter enormous
    // coordinates.
    if (!isUsableFactor(t.m11()) || !isUsableFactor(t.m22()) || !DrawableGeometry::isDrawable(t.dx())
        || !DrawableGeometry::isDrawable(t.dy()))
        return;
    // Only the source rectangle shows: what lies outside it stays outside
    // the object.
    painter.setClipRect(d, Qt::IntersectClip);
    painter.setWorldTransform(t, true);
    painter.drawPicture(QPointF(0, 0), m_picture);
}

QDataStream &PictureObject::write(QDataStream &out, int) const
{
    writeRecordHeader(out, RecordTags::PictureObject);
    ObjectStreamFields::writeRect(out, rect);
    ObjectStreamFields::writeRect(out, m_sourceRect);
    out << m_picture;
    writeKindAndAttributes(out);
    return out;
}

QDataStream &PictureObject::read(QDataStream &in)
{
    const ColumnStream::StatusGuard guard(in);
    readRecordHeader(in, RecordTags::PictureObject);
    const QRectF r = ObjectStreamFields::readRect(in);
    const QRectF source = ObjectStreamFields::readRect(in);
    quint32 length = 0;
    in >> length;
    checkStreamCount(in, qint64(length), 1, kPictureByteLimit);
    QByteArray bytes(int(length), Qt::Uninitialized);
    if (length > 0 && in.readRawData(bytes.data(), int(length)) != int(length))
        in.setStatus(QDataStream::ReadPastEnd);
    qint16 k = 0;
    ObjectAttributes a;
    readKindAndAttributes(in, k, a);
    guard.check();
    QPicture pic;
    if (length > 0)
        pic.setData(bytes.constData(), length);
    rect = r;
    setPicture(pic, source);
    kind = k;
    attributes = a;
    return in;
}
