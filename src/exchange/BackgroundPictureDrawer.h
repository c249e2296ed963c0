#pragma once

#include <QImage>
#include <QObject>
#include <QPicture>
#include <QSize>
#include <QThreadPool>
#include <QTransform>

#include <memory>

// Draws pictures into images away from the GUI thread, one at a time, for a
// display that would otherwise stop the program while a picture of a large
// plot plays (a million markers take longer to play than to copy). Only the
// latest request counts: one made while another is drawn waits for it and
// replaces any that waited before, and an image arrives only for the
// request that is still the latest.
class BackgroundPictureDrawer : public QObject
{
    Q_OBJECT
public:
    explicit BackgroundPictureDrawer(QObject *parent = nullptr);
    // Waits for a drawing under way.
    ~BackgroundPictureDrawer() override;

    // The picture through the mapping (logical units) on a transparent
    // image of that logical size and device pixel ratio; what the display
    // draws also in the GUI thread, so both give the same pixels.
    static QImage drawPicture(const QPicture &picture, const QSize &size, qreal ratio, const QTransform &mapping);

    // Asks for drawPicture's image, delivered by drawn.
    void request(const QPicture &picture, const QSize &size, qreal ratio, const QTransform &mapping);
    // Forgets the requests: nothing is delivered for them.
    void cancel();
    bool isBusy() const { return m_running || m_waiting != nullptr; }

signals:
    void drawn(const QImage &image);

private:
    struct Request
    {
        QByteArray pictureData;   // a copy of its own for the other thread
        QSize size;
        qreal ratio = 1;
        QTransform mapping;
        quint64 ticket = 0;
    };
    void startDrawing(std::unique_ptr<Request> request);
    void receiveDrawn(quint64 ticket, const QImage &image);

    QThreadPool m_pool;
    quint64 m_ticket = 0;
    bool m_running = false;
    std::unique_ptr<Request> m_waiting;
};
