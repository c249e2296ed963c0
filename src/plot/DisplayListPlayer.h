#pragma once

#include "plot/RasterShortcuts.h"

#include <QBrush>
#include <QColor>
#include <QPen>
#include <QPointF>
#include <QRectF>
#include <QVector>

#include <limits>

class DisplayLineDrawer;
class PlotDisplayList;
class QPainter;
struct DisplayListPlotStyle;

// Plays a plot's display list into a target rectangle at a resolution
// (device units per inch): the list's frame is mapped onto the target, every
// mapped coordinate is rounded to whole device units, and the QuickDraw-style
// pen and colour commands are interpreted on the painter. Playback reads no
// further than the list's commands; a damaged command ends it.
//
// Playback changes the list's playback fields (current point, clip frame,
// pen pattern, colours, dash state, palette), leaves the painter's
// background mode as it found it, and restores nothing else of the painter
// (its pen, background and clip are those of the last commands).
class DisplayListPlayer
{
public:
    // The shortcuts are DisplayLineDrawer's.
    DisplayListPlayer(QPainter &painter, PlotDisplayList &list, const DisplayListPlotStyle &plot,
                      const QRectF &target, double resolution,
                      RasterShortcuts shortcuts = RasterShortcuts::Off);

    // Plays every command in order. Returns 0, or 1 when playback stopped
    // early: at a byte above 49, or at a command whose operands run past
    // the end of the list.
    int play();

private:
    struct PenState
    {
        QPen pen;
        QBrush background;
        int penPattern = -2;
        QColor foreColor = Qt::black;
        QColor backColor = Qt::white;
    };

    void start();
    void setFrame(const QRectF &frame);
    QPointF mapPoint(const QPointF &p) const;
    void forgetMappedPoint() const;
    QRectF mapRect(const QRectF &r) const;
    // The mapped rectangle with each edge limited to the clip frame.
    QRectF mapRectIntoClipFrame(const QRectF &r) const;
    // Maps n points into m_points (whole device units); their bounding
    // rectangle.
    QRectF mapPolygon(const char *points, int n);

    // The painter's pen, through the line drawer while one plays.
    const QPen &pen() const;
    void setPen(const QPen &pen);
    void applyPenNormal();
    void applyForeColor(int index);
    void applyBackColor(int index);
    void applyPenWidth(double width);
    void applyCapStyle(int cap);
    void applyPenPattern(int pattern);

    QBrush patternBrush(int pattern, const QRectF &rect);
    QBrush eraseBrush(const QRectF &rect) const;
    QBrush stencilBrush(bool vertical);
    void fillPolygon(const QBrush &brush);
    void fillPie(const QRectF &rect, int startAngle, int arcAngle, const QBrush &brush);
    void variableFill(const QRectF &rect, int variable);

    QPainter &m_painter;
    PlotDisplayList &m_list;
    const DisplayListPlotStyle &m_plot;
    QRectF m_target;
    double m_resolution;
    RasterShortcuts m_shortcuts;

    // Mapping of the last Frame.
    QRectF m_frame;
    double m_frameLeft = 0, m_frameTop = 0, m_frameWidth = 0, m_frameHeight = 0;
    bool m_mapsX = false, m_mapsY = false;
    // The last coordinates mapped (x, y) and what they mapped to.
    mutable double m_lastMapped[4] = {std::numeric_limits<double>::quiet_NaN(),
                                      std::numeric_limits<double>::quiet_NaN(), 0, 0};

    QRectF m_currentClip;
    QRectF m_savedClip;
    PenState m_savedPen;
    double m_savedDashPhase = 0;
    const QPointF *m_points = nullptr;
    int m_pointCount = 0;
    DisplayLineDrawer *m_lines = nullptr;
    QPen m_capPens[3];   // square, round, flat
    bool m_capPensMade = false;
    int m_capIndex = 0;   // of the cap pen set last
    // The pen the last pen pattern gave, with that pattern and the colours
    // of the moment.
    QPen m_patternPen;
    bool m_patternPenKnown = false;
    int m_patternPenPattern = 0;
    QColor m_patternColors[2];
    const QBrush m_whiteBrush{Qt::white};
};

// Plays the list of a plot into the target; see DisplayListPlayer::play.
int playDisplayList(QPainter &painter, PlotDisplayList &list, const DisplayListPlotStyle &plot,
                    const QRectF &target, double resolution, RasterShortcuts shortcuts = RasterShortcuts::Off);
