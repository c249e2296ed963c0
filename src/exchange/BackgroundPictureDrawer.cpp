#include "exchange/BackgroundPictureDrawer.h"

#include <QPainter>

BackgroundPictureDrawer::BackgroundPictureDrawer(QObject *parent)
    : QObject(parent)
{
    m_pool.setMaxThreadCount(1);
}

BackgroundPictureDrawer::~BackgroundPictureDrawer()
{
    // The drawing posts its result to this object: it must be over before
    // the object goes (the posted event goes with it).
    m_pool.clear();
    m_pool.waitForDone();
}

QImage BackgroundPictureDrawer::drawPicture(const QPicture &picture, const QSize &size, qreal ratio,
                                            const QTransform &mapping)
{
    const QSize device = (QSizeF(size) * ratio).toSize();
    QImage image(device, QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        return image;
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(QPen(Qt::black, 1, Qt::SolidLine));
    p.setTransform(mapping, true);
    p.drawPicture(0, 0, picture);
    return image;
}

void BackgroundPictureDrawer::request(const QPicture &picture, const QSize &size, qreal ratio,
                                      const QTransform &mapping)
{
    auto r = std::make_unique<Request>();
    r->pictureData = QByteArray(picture.data(), int(picture.size()));
    r->size = size;
    r->ratio = ratio;
    r->mapping = mapping;
    r->ticket = ++m_ticket;
    if (m_running)
        m_waiting = std::move(r);
    else
        startDrawing(std::move(r));
}

void BackgroundPictureDrawer::cancel()
{
    ++m_ticket;
    m_waiting.reset();
}

void BackgroundPictureDrawer::startDrawing(std::unique_ptr<Request> request)
{
    m_running = true;
    std::shared_ptr<Request> r(std::move(request));
    m_pool.start([this, r] {
        QPicture picture;
        picture.setData(r->pictureData.constData(), uint(r->pictureData.size()));
        const QImage image = drawPicture(picture, r->size, r->ratio, r->mapping);
        const quint64 ticket = r->ticket;
        QMetaObject::invokeMethod(
            this, [this, ticket, image] { receiveDrawn(ticket, image); }, Qt::QueuedConnection);
    });
}

void BackgroundPictureDrawer::receiveDrawn(quint64 ticket, const QImage &image)
{
    m_running = false;
    if (m_waiting)
        startDrawing(std::move(m_waiting));
    else if (ticket == m_ticket)
        emit drawn(image);
}
