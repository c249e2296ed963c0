#pragma once

#include <QBrush>
#include <QColor>
#include <QPainter>
#include <QPen>
#include <QPointF>

#include <vector>

class PictureSplicer;

// Markers drawn into a picture being recorded, for the clipboard and the
// picture exports: a million markers through the picture's own engine
// take far longer than painting them.
//
// Markers are queued by add() and drawn in their order by flush(), as
// MarkerSymbolPainter draws them. Where nothing blends (no antialiasing,
// opaque colours, full opacity, plain source-over painting), a marker
// that a later marker of the same style at the same whole position
// covers, whatever lies between them, is left out: it paints exactly the
// same pixels at any scale, so the picture shows what drawing every
// marker shows. The markers go into the picture as one segment of
// records (PictureSplicer); should the segment fail, they are drawn on
// the painter.
class PictureMarkerRecorder
{
public:
    // basePen and baseBrush are those MarkerSymbolPainter takes.
    PictureMarkerRecorder(QPainter &painter, PictureSplicer &splicer, const QPen &basePen,
                          const QBrush &baseBrush);
    ~PictureMarkerRecorder();

    PictureMarkerRecorder(const PictureMarkerRecorder &) = delete;
    PictureMarkerRecorder &operator=(const PictureMarkerRecorder &) = delete;

    // As MarkerSymbolPainter::setStyle; false for a style that paints
    // nothing.
    bool setStyle(int type, int size, int resolution, const QColor &line, const QColor &fill,
                  const QColor &background, bool antialias);
    // A marker of the current style at the centre (the painter's
    // coordinates, rounded as the symbol painter rounds them).
    void add(const QPointF &centre);
    void reserve(int markers);
    // Draws the markers added since the last flush; the number drawn.
    int flush();

    // A queued marker: its whole position and its style's index.
    struct Queued
    {
        qint32 x;
        qint32 y;
        quint32 style;
    };

private:
    struct Style
    {
        int type;
        int size;
        int resolution;
        QColor line;
        QColor fill;
        QColor background;
        bool antialias;
        bool paints;
    };

    bool blends() const;
    void dropHiddenCopies();
    int drawQueue(QPainter &painter);

    QPainter &m_painter;
    PictureSplicer &m_splicer;
    QPen m_basePen;
    QBrush m_baseBrush;
    std::vector<Style> m_styles;
    std::vector<Queued> m_queue;
    int m_current = -1;
};
