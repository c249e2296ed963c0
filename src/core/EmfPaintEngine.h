#pragma once

#include <QByteArray>
#include <QColor>
#include <QPaintEngine>
#include <QPen>
#include <QRect>
#include <QSize>
#include <QTransform>
#include <QVector>

// Records QPainter drawing as enhanced-metafile records for an
// EmfPaintDevice. Coordinates are written in device pixels: finer logical
// units through a map mode would keep fractions, but readers do not all
// scale pen widths and fonts with the mapping. Pens, brushes and fonts are created when they change, selected
// and the ones they replace deleted; curves are flattened into polygons and
// polylines; text is written as UTF-16 text records with the advances of
// its font; images as 24-bit device-independent bitmaps, laid on white
// where they are translucent. A clip is kept as its bounding rectangle in
// a saved state that the next clip restores. The bytes are final after
// end().
class EmfPaintEngine : public QPaintEngine
{
public:
    static constexpr int UnitsPerPixel = 1;
    // Pens, brushes and fonts each take turns between two object slots, so
    // that a new one is selected before the old one is deleted.
    static constexpr int HandleCount = 7;

    EmfPaintEngine(const QSize &pixelSize, qint64 bufferHint);

    bool begin(QPaintDevice *device) override;
    bool end() override;
    void updateState(const QPaintEngineState &state) override;
    void drawPath(const QPainterPath &path) override;
    void drawPolygon(const QPointF *points, int pointCount, PolygonDrawMode mode) override;
    void drawLines(const QLineF *lines, int lineCount) override;
    void drawRects(const QRectF *rects, int rectCount) override;
    void drawEllipse(const QRectF &rect) override;
    // The integer forms draw what the floating ones do (the base class
    // would turn lines and rectangles into polygons).
    void drawPolygon(const QPoint *points, int pointCount, PolygonDrawMode mode) override;
    void drawLines(const QLine *lines, int lineCount) override;
    void drawRects(const QRect *rects, int rectCount) override;
    void drawEllipse(const QRect &rect) override;
    void drawPixmap(const QRectF &rect, const QPixmap &pixmap, const QRectF &source) override;
    void drawImage(const QRectF &rect, const QImage &image, const QRectF &source,
                   Qt::ImageConversionFlags flags = Qt::AutoColor) override;
    void drawTextItem(const QPointF &p, const QTextItem &textItem) override;
    Type type() const override { return Type(User + 17); }

    // The finished metafile; empty until end() has run.
    QByteArray bytes() const { return m_finished ? m_bytes : QByteArray(); }

private:
    struct PenKey
    {
        quint32 style = 0;
        qint32 width = 0;
        quint32 color = 0;
        QVector<quint32> dashes;
        bool operator==(const PenKey &o) const
        {
            return style == o.style && width == o.width && color == o.color && dashes == o.dashes;
        }
    };
    struct BrushKey
    {
        quint32 style = 0;
        quint32 color = 0;
        quint32 hatch = 0;
        bool operator==(const BrushKey &o) const { return style == o.style && color == o.color && hatch == o.hatch; }
    };

    void beginRecord(quint32 type);
    void endRecord();
    void put32(quint32 v);
    void put16(quint16 v);
    void putRect(const QRect &r);
    void putPoints(const QVector<QPoint> &points);
    void simpleRecord(quint32 type, std::initializer_list<qint32> values);

    QPoint toUnits(const QPointF &devicePoint) const;
    QVector<QPoint> mapPoints(const QPointF *points, int count) const;
    QVector<QPoint> mapPolygon(const QPolygonF &devicePolygon) const;
    QRect unitBounds(const QVector<QPoint> &points) const;

    bool penVisible() const;
    bool brushVisible() const;
    void usePen(bool on);
    void useBrush(bool on);
    void useFillMode(Qt::FillRule rule);
    void useTextColor(quint32 color);
    void reselectAfterRestore();
    void setClip();

    void writePolygonRecord(quint32 type, const QVector<QPoint> &points);
    void writePolyRecord(quint32 type, const QVector<QVector<QPoint>> &parts);
    void fillAndStroke(const QList<QPolygonF> &subpaths, Qt::FillRule rule);

    QSize m_size;
    QByteArray m_bytes;
    int m_recordStart = 0;
    quint32 m_records = 0;
    bool m_finished = false;

    QTransform m_transform;
    QPen m_pen;
    QBrush m_brush;
    QFont m_font;

    // What the metafile has selected now.
    PenKey m_penKey;
    BrushKey m_brushKey;
    int m_penSlot = 0;     // 0: none created yet
    int m_brushSlot = 0;
    int m_fontSlot = 0;
    bool m_nullPen = false;
    bool m_nullBrush = false;
    QByteArray m_fontKey;
    int m_fillMode = 0;
    qint64 m_textColor = -1;
    bool m_clipSaved = false;
};
