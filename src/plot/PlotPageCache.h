#pragma once

#include <QColor>
#include <QImage>
#include <QPointF>
#include <QRect>
#include <QSize>
#include <QVector>

#include <functional>

class QPainter;

// The painted page of a plot widget, kept as an image in device pixels, so
// that a paint with nothing changed (an expose, a scroll, a dialog closing
// over the window) copies pixels and draws nothing. The image holds for
// one key: what decides the pixels besides the plot's own content. The
// owner says when the content changes; the next paint draws the page
// again into the image first. (A change of a small area draws the whole
// page too: the recorded drawing is replayed whole whatever the clip, and
// what it draws outside a clip it replaces would be drawn twice.)
//
// The image is used only where it reproduces a direct paint: a raster
// painter whose mapping is the widget's device pixel ratio and a
// translation (DevicePixelPainter), and for pages of no more than 16 M
// device pixels. Otherwise paint() draws nothing and says so.
class PlotPageCache
{
public:
    struct Key
    {
        QSize size;              // the widget, logical pixels
        double devicePixelRatio = 1;
        int dpiX = 96;           // the widget's logical dots per inch
        int dpiY = 96;
        double resolution = 72;  // of the plot's drawing
        QPointF viewOrigin;
        QVector<QColor> palette;
        bool showPageBoundaries = false;
        QRect printerPage;

        bool operator==(const Key &o) const;
        bool operator!=(const Key &o) const { return !(*this == o); }
    };

    // Draws the whole page onto a painter.
    using PageRenderer = std::function<void(QPainter &painter)>;

    // The page is drawn again at the next paint.
    void invalidate() { m_valid = false; }
    // The image is let go (a hidden widget need not keep it).
    void release();

    // Paints the area of the widget (logical coordinates) from the image,
    // drawing what is out of date into it first; false, having drawn
    // nothing, where the image cannot stand for a direct paint.
    bool paint(QPainter &painter, const QRect &area, const Key &key, const PageRenderer &render);
    // Gives the image the key's ratio and dots per inch, so that what is
    // drawn or measured on it comes out as on the widget.
    static void matchDevice(QImage &image, const Key &key);

    // Paints that drew the page into the image.
    int renders() const { return m_renders; }

private:
    QImage m_image;
    Key m_key;
    bool m_valid = false;
    int m_renders = 0;
};
