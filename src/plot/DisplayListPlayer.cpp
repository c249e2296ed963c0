/*
 * Plays a recorded list of plot commands into a QPainter, mapping every coordinate from the frame
 * the list names to the target rectangle. play() resets pen, colours, clip and frame, then takes
 * one command after another from a cursor and dispatches on its opcode. Lines go to a
 * DisplayLineDrawer that collects them, other shapes straight to the painter, so the collected
 * lines must be flushed before a command that paints or changes more than the pen. While the
 * drawer lives, pen changes have to pass through it, because the painter's own pen may lag behind.
 * Current point, colours, dash state and clip frame are kept in the list itself and so are changed
 * by playing it.
 */
#include "plot/DisplayListPlayer.h"

#include "core/Brushes.h"
#include "core/GeometryHelpers.h"
#include "core/PainterSaver.h"
#include "core/PaletteHelpers.h"
#include "core/StyleValues.h"
#include "core/ZPIcons.h"
#include "plot/DisplayCommandCursor.h"
#include "plot/DisplayLineDrawer.h"
#include "plot/DisplayListPlotStyle.h"
#include "plot/PlotDisplayList.h"

#include <QBitmap>
#include <QGuiApplication>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QScopedValueRollback>

#include <cmath>
#include <limits>

namespace {

// Mapped coordinates are limited to this magnitude before rounding: far
// beyond any device, and safe for int and for the painter's arithmetic.
constexpr double kCoordinateLimit = 1 << 30;

// The highest variable number variableFill paints for; a larger one leaves its rectangle
// untouched.
constexpr int kLastVariable = 98;

// Qt's qRound of a coordinate, limited to the range above (not-a-number
// gives 0).
int roundCoordinate(double v)
{
    // The only value unequal to itself is not-a-number, which has to be caught before the limits,
    // since it compares false with both.
    if (!(v == v))
        return 0;
    // Limited first, rounded second: 5e12 becomes 1073741824, which an int still holds.
    return qRound(qBound(-kCoordinateLimit, v, kCoordinateLimit));
}

// Rounds the corners, not the size: left 0.4 with width 10.3 ends at 10.7 and gives 0 to 11, so
// neighbours that share an edge still share it.
QRectF roundedRect(const QRectF &r)
{
    return QRectF(QPointF(roundCoordinate(r.left()), roundCoordinate(r.top())),
                  QPointF(roundCoordinate(r.right()), roundCoordinate(r.bottom())));
}

// Works with limits in either order, and hands not-a-number back unchanged.
double limitedTo(double v, double low, double high)
{
    return v < low ? low : (v > high ? high : v);
}

// Commands that neither draw anything but lines nor touch the painter but
// for its pen (which goes through the line drawer): the lines collected
// before them need not be drawn yet.
bool keepsLinesPending(int op)
{
    // An opcode belongs here only if the lines waiting would look the same when drawn after it.
    // One added wrongly would put older lines on top of newer shapes, or draw them with a later
    // background or clip. Unlisted opcodes cause a flush, which costs time but never changes the
    // order of painting.
    switch (DisplayOp(op)) {
    case DisplayOp::PenSize:
    case DisplayOp::PenPattern:
    case DisplayOp::PenNormal:
    case DisplayOp::ForeColor:
    case DisplayOp::ForeColorOnWhite:
    case DisplayOp::LineWidth:
    case DisplayOp::CapStyle:
    case DisplayOp::Version:
    case DisplayOp::Frame:
    case DisplayOp::LegacyMoveTo:
    case DisplayOp::LegacyLineTo:
    case DisplayOp::IgnoredWord:
    case DisplayOp::BeginGroup:
    case DisplayOp::EndGroup:
    case DisplayOp::MoveTo:
    case DisplayOp::LineTo:
    case DisplayOp::ClippedLineTo:
    case DisplayOp::LineStyle:
    case DisplayOp::LinePattern:
    case DisplayOp::SaveDashPhase:
    case DisplayOp::RestoreDashPhase:
    case DisplayOp::ClipFrame:
    case DisplayOp::RawBlock:
    case DisplayOp::OvalClippedLineTo:
        return true;
    default:
        return op == 0;
    }
}

// Qt's raster engine strokes lines many times faster for a painter that
// clips than for one that does not, and a clip far beyond the device
// changes no pixel: an unclipped raster painter clips so while the list
// plays. The clip goes again unless the list set clips of its own, which
// stay as they always did.
class FarClip
{
public:
    explicit FarClip(QPainter &painter) : m_painter(painter)
    {
        // A clip the painter already has must survive, and under rotation or shear a clip
        // rectangle would no longer be a rectangle on the device, so both cases are left as they
        // are.
        const QPaintEngine *engine = painter.paintEngine();
        if (painter.hasClipping() || !engine || engine->type() != QPaintEngine::Raster
            || painter.worldTransform().type() > QTransform::TxScale)
            return;
        painter.setClipRect(QRectF(-1e7, -1e7, 2e7, 2e7));
        m_set = true;
    }
    FarClip(const FarClip &) = delete;
    FarClip &operator=(const FarClip &) = delete;
    ~FarClip()
    {
        // This switches clipping off altogether, so it may run only while the clip set in the
        // constructor is still the one in force.
        if (m_set)
            m_painter.setClipping(false);
    }
    // The list clipped for itself.
    void replaced() { m_set = false; }

private:
    QPainter &m_painter;
    bool m_set = false;
};

} // namespace

DisplayListPlayer::DisplayListPlayer(QPainter &painter, PlotDisplayList &list,
                                     const DisplayListPlotStyle &plot, const QRectF &target,
                                     double resolution, RasterShortcuts shortcuts)
    : m_painter(painter), m_list(list), m_plot(plot), m_target(target), m_resolution(resolution),
      m_shortcuts(shortcuts)
{
}

// --- Mapping ---------------------------------------------------------------

void DisplayListPlayer::setFrame(const QRectF &frame)
{
    m_frame = frame;
    m_frameLeft = frame.left();
    m_frameTop = frame.top();
    m_frameWidth = frame.width();
    m_frameHeight = frame.height();
    // An axis without extent is not divided by; mapPoint gives 0 for all of its coordinates.
    m_mapsX = std::fabs(m_frameWidth) > kDegenerateExtent;
    m_mapsY = std::fabs(m_frameHeight) > kDegenerateExtent;
    // The remembered coordinates were mapped with the old frame, and an equal coordinate would
    // otherwise return the old result.
    forgetMappedPoint();
}

// Must follow every change of the mapping, since mapPoint tests only the recorded coordinate and
// not the frame it was mapped with.
void DisplayListPlayer::forgetMappedPoint() const
{
    // Not-a-number matches no coordinate.
    m_lastMapped[0] = m_lastMapped[1] = std::numeric_limits<double>::quiet_NaN();
}

// Entries 0 and 1 of m_lastMapped hold the recorded x and y, entries 2 and 3 their mapped and
// rounded values. The axes are remembered separately, so a vertical line computes its x once.
QPointF DisplayListPlayer::mapPoint(const QPointF &p) const
{
    // Each axis's last coordinate is kept: lines from one point, and the
    // caps across their ends, share them (a million times for error bars).
    if (!(p.x() == m_lastMapped[0])) {
        // With a frame from 0 to 200 and a target that starts at 100 and is 400 wide, 50 maps to
        // 100 + 400 * 50 / 200 = 200.
        const double x = m_mapsX ? m_target.left() + m_target.width() * (p.x() - m_frameLeft) / m_frameWidth : 0;
        m_lastMapped[0] = p.x();
        m_lastMapped[2] = roundCoordinate(x);
    }
    if (!(p.y() == m_lastMapped[1])) {
        const double y = m_mapsY ? m_target.top() + m_target.height() * (p.y() - m_frameTop) / m_frameHeight : 0;
        m_lastMapped[1] = p.y();
        m_lastMapped[3] = roundCoordinate(y);
    }
    return QPointF(m_lastMapped[2], m_lastMapped[3]);
}

// Corners recorded in reverse, or a frame of negative extent, would give a negative size;
// normalized() swaps the sides back.
QRectF DisplayListPlayer::mapRect(const QRectF &r) const
{
    return QRectF(mapPoint(r.topLeft()), mapPoint(r.bottomRight())).normalized();
}

// Each side is limited by itself, so a rectangle wholly outside collapses onto the nearest edge:
// 120 to 150 against a clip frame of 0 to 100 becomes 100 to 100, with no width.
QRectF DisplayListPlayer::mapRectIntoClipFrame(const QRectF &r) const
{
    const QRectF m = mapRect(r);
    const QRectF &f = m_list.clipFrame;
    const double left = limitedTo(m.left(), f.left(), f.right());
    const double right = limitedTo(m.right(), f.left(), f.right());
    const double top = limitedTo(m.top(), f.top(), f.bottom());
    const double bottom = limitedTo(m.bottom(), f.top(), f.bottom());
    return QRectF(QPointF(left, top), QPointF(right, bottom));
}

// Leaves the mapped points in m_points and m_pointCount and returns their bounds, which the fill
// brushes take. The points hold only until the next call on the same thread, which writes over
// them. With no points the bounds are empty and the count is 0, which callers test before drawing.
QRectF DisplayListPlayer::mapPolygon(const char *points, int n)
{
    // The buffer outlives the playback: a million-point line is mapped into
    // memory already there rather than into 16 MB allocated and cleared on
    // every paint.
    static thread_local QVector<QPointF> buffer;
    if (buffer.size() < n)
        buffer.resize(n);
    // Taken after the resize, which may move the memory. The buffer never shrinks, so the count
    // has to be kept apart from its size.
    m_points = buffer.data();
    m_pointCount = n;
    QPointF *out = buffer.data();
    double left = 0, top = 0, right = 0, bottom = 0;
    for (int i = 0; i < n; ++i, points += DisplayPointBytes) {
        const QPointF p = mapPoint(DisplayBytes::pointAt(points));
        out[i] = p;
        // The first point sets the bounds; starting from the zeros above would stretch them to the
        // origin.
        if (i == 0) {
            left = right = p.x();
            top = bottom = p.y();
        } else {
            left = std::min(left, p.x());
            right = std::max(right, p.x());
            top = std::min(top, p.y());
            bottom = std::max(bottom, p.y());
        }
    }
    return QRectF(QPointF(left, top), QPointF(right, bottom));
}

// --- Pen and colours -------------------------------------------------------

const QPen &DisplayListPlayer::pen() const
{
    // While lines wait, the drawer may hold a newer pen than the painter, and a pen derived from
    // the painter's would lose that change.
    return m_lines ? m_lines->pen() : m_painter.pen();
}

void DisplayListPlayer::setPen(const QPen &pen)
{
    if (m_lines)
        m_lines->setPen(pen);
    else
        m_painter.setPen(pen);
}

// Goes back to the list's base pen in everything but colour. Pattern -2 has no case of its own in
// patternBrush and so stands for the plain fore colour.
void DisplayListPlayer::applyPenNormal()
{
    QPen pen = m_list.basePen;
    pen.setColor(this->pen().color());
    setPen(pen);
    m_list.penPattern = -2;
}

void DisplayListPlayer::applyForeColor(int index)
{
    const QColor color = paletteColor(m_list.palette, index, 7);
    // The pen's colour already: the pen would come out the same.
    if (pen().color() == color) {
        // The two can differ although the pen matches: after pattern -1 the pen carries the back
        // colour while foreColor is still the old one.
        m_list.foreColor = color;
        return;
    }
    // The pen keeps its brush (a pattern pen stays a pattern pen).
    QPen pen = this->pen();
    QBrush brush = pen.brush();
    brush.setColor(color);
    pen.setBrush(brush);
    setPen(pen);
    m_list.foreColor = color;
}

// Reaches the painter at once, past the line drawer. Its commands are therefore not in
// keepsLinesPending: lines waiting with a patterned pen would show the new colour in their gaps.
void DisplayListPlayer::applyBackColor(int index)
{
    const QColor color = paletteColor(m_list.palette, index, 0);
    m_list.backColor = color;
    m_painter.setBackground(QBrush(color));
}

void DisplayListPlayer::applyPenWidth(double width)
{
    // Widths are whole numbers here: 1.5 becomes 2, and 0.4 becomes 0, which Qt draws as a
    // cosmetic line one pixel wide at any scale.
    const int whole = roundCoordinate(width);
    if (pen().widthF() == whole)
        return;
    QPen pen = this->pen();
    pen.setWidth(whole);
    setPen(pen);
}

void DisplayListPlayer::applyCapStyle(int cap)
{
    // 1 is round, 2 is flat, and any other number is square.
    const int index = cap == 1 ? 1 : cap == 2 ? 2 : 0;
    // The pens of the three ends, made once for the pen in use: lines that
    // change their ends at every segment (error bars) take them as they are.
    const QPen &current = pen();
    // Most often the pen is the one the last cap style set.
    if (m_capPensMade && sharedPen(current, m_capPens[m_capIndex])) {
        // Shared data proves the pen unchanged, since a QPen detaches when modified; the other two
        // made with it therefore still have the right colour and width.
        m_capIndex = index;
        setPen(m_capPens[index]);
        return;
    }
    // A pen equal to none of the three has a new colour, width or brush since they were made.
    // Taking one of them then would bring the old pen back, so all three are made again.
    if (!m_capPensMade || !(current == m_capPens[0] || current == m_capPens[1] || current == m_capPens[2])) {
        m_capPensMade = true;
        for (int i = 0; i < 3; ++i) {
            QPen pen = current;
            pen.setCapStyle(i == 1 ? Qt::RoundCap : i == 2 ? Qt::FlatCap : Qt::SquareCap);
            pen.setJoinStyle(Qt::MiterJoin);
            m_capPens[i] = pen;
        }
    }
    m_capIndex = index;
    setPen(m_capPens[index]);
}

void DisplayListPlayer::applyPenPattern(int pattern)
{
    // Every pattern but the stencils is the same brush for the same
    // colours: the pen the same pattern gave last time stays as it is (as
    // the pattern set before every error bar).
    const bool known = pattern != -6 && pattern != -7;
    // The same pattern number is not enough: the brush also depends on both colours, and another
    // command may have replaced the pen in between.
    if (known && m_patternPenKnown && pattern == m_patternPenPattern && sharedPen(pen(), m_patternPen)
        && m_list.foreColor == m_patternColors[0] && m_list.backColor == m_patternColors[1]) {
        m_list.penPattern = pattern;
        return;
    }
    // A pen has no area to fit the pattern to, hence the empty rectangle.
    const QBrush brush = patternBrush(pattern, QRectF());
    // An equal brush leaves the pen shared, so the tests by sharedPen still succeed and lines can
    // go on waiting.
    if (pen().brush() != brush) {
        QPen pen = this->pen();
        pen.setBrush(brush);
        setPen(pen);
    }
    m_list.penPattern = pattern;
    m_patternPenKnown = known;
    if (known) {
        // Read back through pen() after the change, because the drawer may have kept an equal pen
        // of its own and the next test compares shared data.
        m_patternPen = pen();
        m_patternPenPattern = pattern;
        m_patternColors[0] = m_list.foreColor;
        m_patternColors[1] = m_list.backColor;
    }
}

// --- Brushes ---------------------------------------------------------------

QBrush DisplayListPlayer::stencilBrush(bool vertical)
{
    // A reference into the list: once loaded, the picture stays there and later calls skip the
    // resources.
    QImage &stencil = vertical ? m_list.verticalStencil : m_list.horizontalStencil;
    if (stencil.isNull()) {
        ZPIcons::registerResources();
        const QImage picture(ZPIcons().resourcePath(vertical ? 195 : 194));
        if (!picture.isNull())
            stencil = picture.convertToFormat(QImage::Format_Mono, Qt::ThresholdDither);
    }
    // Without the picture, Qt's own hatching in the same direction stands in.
    if (stencil.isNull())
        return QBrush(m_list.foreColor, vertical ? Qt::VerPattern : Qt::HorPattern);
    if (qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return QBrush(m_list.foreColor, QBitmap::fromImage(stencil, Qt::ThresholdDither));
    // Without a GUI application there are no bitmaps: paint the clear bits
    // in the back colour, as the opaque background mode would.
    QImage texture(stencil.size(), QImage::Format_ARGB32_Premultiplied);
    // Dark pixels, with a grey value below 128, take the fore colour and light ones the back
    // colour. Both are fixed in the texture, so it does not follow a later change of the
    // background.
    for (int y = 0; y < stencil.height(); ++y)
        for (int x = 0; x < stencil.width(); ++x)
            texture.setPixel(x, y, qGray(stencil.pixel(x, y)) < 128 ? m_list.foreColor.rgba()
                                                                     : m_list.backColor.rgba());
    QBrush brush;
    brush.setTextureImage(texture);
    return brush;
}

QBrush DisplayListPlayer::patternBrush(int pattern, const QRectF &rect)
{
    // Numbers from 0 up are plot fills fitted to the rectangle; the negative ones are simple
    // brushes in the current colours, with -2 and unknown numbers falling to the plain fore
    // colour.
    if (pattern >= 0)
        return makePlotFillBrush(pattern, m_list.foreColor, m_list.backColor, m_resolution, rect);
    QBrush brush;
    switch (pattern) {
    case -7: brush = stencilBrush(true); break;
    case -6: brush = stencilBrush(false); break;
    case -5: brush = QBrush(m_list.foreColor, Qt::Dense3Pattern); break;
    case -4: brush = QBrush(m_list.foreColor, Qt::Dense6Pattern); break;
    case -3: brush = QBrush(m_list.foreColor, Qt::Dense4Pattern); break;
    case -1: brush = QBrush(m_list.backColor); break;
    default: brush = QBrush(m_list.foreColor); break;
    }
    // Patterns are drawn for 72 dots per inch and would shrink on finer devices: at 144 each
    // pattern pixel covers 2 by 2. At lower resolutions they are not reduced.
    const double scale = m_resolution / 72.0;
    if (scale > 1)
        brush.setTransform(QTransform::fromScale(scale, scale));
    return brush;
}

// Erasing is painting as well, with fill pattern 3 in the colours of the moment.
QBrush DisplayListPlayer::eraseBrush(const QRectF &rect) const
{
    return makePlotFillBrush(3, m_list.foreColor, m_list.backColor, m_resolution, rect);
}

// Fills the points of the last mapPolygon, so no other polygon may be mapped in between.
void DisplayListPlayer::fillPolygon(const QBrush &brush)
{
    if (m_pointCount == 0)
        return;
    PainterSaver saver(&m_painter, true);
    // The outline is drawn with the same brush, so the shape reaches half a pen width beyond its
    // points.
    QPen pen;
    pen.setBrush(brush);
    m_painter.setPen(pen);
    m_painter.setBrush(brush);
    // By the odd-even rule, areas a self-crossing polygon covers twice stay unpainted.
    m_painter.drawPolygon(m_points, m_pointCount, Qt::OddEvenFill);
}

void DisplayListPlayer::fillPie(const QRectF &rect, int startAngle, int arcAngle, const QBrush &brush)
{
    PainterSaver saver(&m_painter, true);
    QPen pen;
    pen.setBrush(brush);
    m_painter.setPen(pen);
    m_painter.setBrush(brush);
    // The list counts degrees clockwise from the top, Qt sixteenths of a degree counterclockwise
    // from the right. Start 0 with arc 90 becomes 1440 and -1440: from the top to the right.
    m_painter.drawPie(rect, (90 - startAngle) * 16, -arcAngle * 16);
}

void DisplayListPlayer::variableFill(const QRectF &rect, int variable)
{
    // The plot's two tables may be shorter than the variable numbers in the list, so both lengths
    // are checked before either is read.
    if (variable > kLastVariable || variable >= m_plot.fillPatterns.size()
        || variable >= m_plot.fillColors.size())
        return;
    const int pattern = m_plot.fillPatterns.at(variable);
    if (pattern >= FirstNoPlotFill)
        return;
    // The fill borrows the list's colours, because patternBrush reads them from there, and gives
    // them back afterwards. The pen is saved too, as applyForeColor recolours it. The flush before
    // this command has brought the painter's pen up to date, so it can be read directly.
    const QColor fore = m_list.foreColor;
    const QColor back = m_list.backColor;
    const QPen pen = m_painter.pen();
    const QBrush background = m_painter.background();
    applyForeColor(m_plot.fillColors.at(variable));
    applyBackColor(m_plot.plotBackColorIndex());
    m_painter.fillRect(rect, patternBrush(pattern, rect));
    m_list.foreColor = fore;
    m_list.backColor = back;
    m_painter.setPen(pen);
    m_painter.setBackground(background);
}

// --- Playback --------------------------------------------------------------

void DisplayListPlayer::start()
{
    m_list.penPattern = -2;
    m_list.dashState.restart(0, m_resolution);
    // Has to come before applyForeColor(7) below, which looks its colour up in this palette.
    if (!m_plot.palette.isEmpty())
        m_list.palette = m_plot.palette;
    m_list.foreColor = Qt::black;
    m_list.backColor = Qt::white;
    applyPenNormal();
    applyForeColor(7);
    m_list.backColor = Qt::white;
    m_painter.setBackground(m_whiteBrush);
    // Until the list names a frame, both axes have no extent and every point maps to 0, 0.
    setFrame(QRectF());
    m_currentClip = QRectF();
    // An empty saved clip makes a RestoreClip without an earlier SaveClip do nothing.
    m_savedClip = QRectF();
    m_savedPen = PenState();
    m_savedDashPhase = 0;
}

// Returns 0 when the list was played to its end, and 1 when it held an opcode beyond the last one
// or the cursor found it damaged. What was drawn before that stays.
int DisplayListPlayer::play()
{
    const Qt::BGMode savedMode = m_painter.backgroundMode();
    start();
    // In opaque mode the clear bits of stencils and patterns take the
    // painter's background (the back colour).
    m_painter.setBackgroundMode(Qt::OpaqueMode);

    int result = 0;
    // Set before the drawer is made, whose constructor reads the painter's visible area. Being
    // destroyed in reverse order, the drawer makes its last flush while this clip still holds.
    FarClip farClip(m_painter);
    DisplayLineDrawer lines(m_painter, m_list, m_shortcuts);
    // From here to the end of play(), pen() and setPen() go through the drawer; the old pointer
    // returns on leaving, so none is left to a destroyed drawer.
    const QScopedValueRollback<DisplayLineDrawer *> linePens(m_lines, &lines);
    DisplayCommandCursor cmd(m_list.bytes().constData(), m_list.commandBytes());
    while (cmd.next()) {
        const int op = cmd.opcode();
        const char *p = cmd.operands();
        if (!keepsLinesPending(op))
            lines.flush();
        switch (DisplayOp(op)) {
        case DisplayOp::Version:
        case DisplayOp::IgnoredWord:
        case DisplayOp::BeginGroup:
        case DisplayOp::EndGroup:
        case DisplayOp::RawBlock:
            break;
        case DisplayOp::Frame:
            setFrame(DisplayBytes::rectAt(p));
            // Only remembered, not set on the painter: a SaveClip that follows stores the whole
            // target, and its RestoreClip then clips to it.
            m_currentClip = roundedRect(m_target);
            break;
        case DisplayOp::LegacyMoveTo:
        case DisplayOp::MoveTo:
            // Stored already mapped, so a later Frame command does not move it.
            m_list.currentPoint = mapPoint(DisplayBytes::pointAt(p));
            break;
        case DisplayOp::LegacyLineTo:
            lines.solidLineTo(mapPoint(DisplayBytes::pointAt(p)));
            break;
        case DisplayOp::PenSize: {
            double w = DisplayBytes::int16At(p);
            double h = DisplayBytes::int16At(p + 2);
            scaleSizeBetweenRects(w, h, m_frame, m_target, true);
            // A QPen has one width, so the scaled width and height are averaged: 2 and 5 give 3.5,
            // which applyPenWidth rounds to 4.
            applyPenWidth((w + h) / 2);
            break;
        }
        case DisplayOp::PenPattern:
            applyPenPattern(DisplayBytes::int16At(p));
            break;
        case DisplayOp::PenNormal:
            applyPenNormal();
            break;
        case DisplayOp::ForeColor:
            applyForeColor(DisplayBytes::int16At(p));
            break;
        case DisplayOp::BackColor:
            applyBackColor(DisplayBytes::int16At(p));
            break;
        case DisplayOp::FrameRect:
            m_painter.drawRect(mapRect(DisplayBytes::rectAt(p)));
            break;
        case DisplayOp::PaintRect: {
            const QRectF r = mapRect(DisplayBytes::rectAt(p));
            m_painter.fillRect(r, patternBrush(m_list.penPattern, r));
            break;
        }
        case DisplayOp::EraseRect: {
            const QRectF r = mapRect(DisplayBytes::rectAt(p));
            m_painter.fillRect(r, eraseBrush(r));
            break;
        }
        case DisplayOp::FillRect: {
            const QRectF r = mapRect(DisplayBytes::rectAt(p));
            m_painter.fillRect(r, patternBrush(DisplayBytes::int16At(p + DisplayRectBytes), r));
            break;
        }
        case DisplayOp::FramePoly:
            mapPolygon(cmd.points(), cmd.pointCount());
            if (m_pointCount > 0)
                m_painter.drawPolyline(m_points, m_pointCount);
            break;
        case DisplayOp::PaintPoly: {
            const QRectF bounds = mapPolygon(cmd.points(), cmd.pointCount());
            fillPolygon(patternBrush(m_list.penPattern, bounds));
            break;
        }
        case DisplayOp::ErasePoly: {
            const QRectF bounds = mapPolygon(cmd.points(), cmd.pointCount());
            fillPolygon(eraseBrush(bounds));
            break;
        }
        case DisplayOp::FillPoly: {
            const QRectF bounds = mapPolygon(cmd.points(), cmd.pointCount());
            // The pattern number follows the points, whose count varies, so the cursor locates it.
            fillPolygon(patternBrush(DisplayBytes::int16At(cmd.trailing()), bounds));
            break;
        }
        case DisplayOp::LineTo:
            lines.lineToInStyle(mapPoint(DisplayBytes::pointAt(p)));
            break;
        case DisplayOp::ClippedLineTo:
            lines.clippedLineTo(mapPoint(DisplayBytes::pointAt(p)));
            break;
        case DisplayOp::OvalClippedLineTo:
            lines.ovalClippedLineTo(mapPoint(DisplayBytes::pointAt(p)));
            break;
        case DisplayOp::LineStyle:
        case DisplayOp::LinePattern:
            // Needs no flush: dashed lines were cut into their dashes when collected, and a new
            // style affects only those to come.
            m_list.dashState.restart(DisplayBytes::int16At(p), m_resolution);
            break;
        case DisplayOp::SavePenState:
            // The flush before this command has handed any waiting pen to the painter, so its pen
            // is the current one.
            m_savedPen.pen = m_painter.pen();
            m_savedPen.background = m_painter.background();
            m_savedPen.penPattern = m_list.penPattern;
            m_savedPen.foreColor = m_list.foreColor;
            m_savedPen.backColor = m_list.backColor;
            break;
        case DisplayOp::RestorePenState:
            m_painter.setPen(m_savedPen.pen);
            m_painter.setBackground(m_savedPen.background);
            m_list.penPattern = m_savedPen.penPattern;
            m_list.foreColor = m_savedPen.foreColor;
            m_list.backColor = m_savedPen.backColor;
            break;
        case DisplayOp::LineWidth: {
            int percentage = DisplayBytes::int16At(p);
            const int code = DisplayBytes::int16At(p + 2);
            // A percentage of zero or less counts as full width.
            if (percentage < 1)
                percentage = 100;
            // Code 0 gives 1, codes 1 to 8 twice their number, 9 gives 20 and higher ones 4. Code
            // 3 at 50 percent thus passes 6 * 50 = 300 on.
            const int quarters = code == 0 ? 1 : code <= 8 ? 2 * code : code == 9 ? 20 : 4;
            applyPenWidth(scaledWidthAtResolution(quarters * percentage, m_resolution));
            break;
        }
        case DisplayOp::VariableFill:
            // Read as unsigned, a negative variable turns into a large one, -1 into 65535, and
            // variableFill turns it away by its upper limit alone.
            variableFill(mapRectIntoClipFrame(DisplayBytes::rectAt(p)),
                         quint16(DisplayBytes::int16At(p + DisplayRectBytes)));
            break;
        case DisplayOp::ForeColorOnWhite:
            // The back colour shows through a patterned pen's lines.
            if (!pen().isSolid())
                lines.flush();
            applyForeColor(DisplayBytes::int16At(p));
            // White itself, whatever the palette holds for the back colour.
            m_list.backColor = Qt::white;
            if (m_painter.background() != m_whiteBrush)
                m_painter.setBackground(m_whiteBrush);
            break;
        case DisplayOp::PlotBackColor:
            // Looked up in the plot's style during playback, so the same list follows a change of
            // the plot's colours.
            applyBackColor(m_plot.plotBackColorIndex());
            break;
        case DisplayOp::PlotBackgroundColor:
            applyBackColor(m_plot.backgroundColorIndex());
            break;
        case DisplayOp::SaveDashPhase:
            m_savedDashPhase = m_list.dashState.phase;
            break;
        case DisplayOp::RestoreDashPhase:
            // Only the phase returns; line style and dash pen stay as they are.
            m_list.dashState.phase = m_savedDashPhase;
            break;
        case DisplayOp::FrameOval:
            m_painter.drawEllipse(mapRect(DisplayBytes::rectAt(p)));
            break;
        case DisplayOp::PaintOval:
        case DisplayOp::EraseOval:
        case DisplayOp::FillOval: {
            const QRectF r = mapRect(DisplayBytes::rectAt(p));
            QPainterPath path;
            path.addEllipse(r);
            const QBrush brush =
                op == int(DisplayOp::PaintOval) ? patternBrush(m_list.penPattern, r)
                : op == int(DisplayOp::EraseOval)
                    ? eraseBrush(r)
                    : patternBrush(DisplayBytes::int16At(p + DisplayRectBytes), r);
            // Paints the inside alone, without the outline that fillPolygon and fillPie add.
            m_painter.fillPath(path, brush);
            break;
        }
        case DisplayOp::ClipFrame:
            // One unit more at the right and bottom brings the last pixel inside: 10 to 20 becomes
            // 10 to 21. This frame limits clipped lines and some fills, not the painter.
            m_list.clipFrame = mapRect(DisplayBytes::rectAt(p)).adjusted(0, 0, 1, 1);
            break;
        case DisplayOp::FillRectColor: {
            const QRectF r = mapRectIntoClipFrame(DisplayBytes::rectAt(p));
            const int color = DisplayBytes::int16At(p + DisplayRectBytes);
            // Colour -1 asks for the erase fill; other numbers are looked up in the palette.
            m_painter.fillRect(r, color == -1 ? eraseBrush(r) : QBrush(paletteColor(m_list.palette, color, 7)));
            break;
        }
        case DisplayOp::FrameArc: {
            const QRectF r = mapRect(DisplayBytes::rectAt(p));
            const int start = DisplayBytes::int16At(p + DisplayRectBytes);
            const int arc = DisplayBytes::int16At(p + DisplayRectBytes + 2);
            // The same turn of angles as in fillPie.
            m_painter.drawArc(r, (90 - start) * 16, -arc * 16);
            break;
        }
        case DisplayOp::PaintArc:
        case DisplayOp::EraseArc: {
            const QRectF r = mapRect(DisplayBytes::rectAt(p));
            const int start = DisplayBytes::int16At(p + DisplayRectBytes);
            const int arc = DisplayBytes::int16At(p + DisplayRectBytes + 2);
            fillPie(r, start, arc,
                    op == int(DisplayOp::PaintArc) ? patternBrush(m_list.penPattern, r) : eraseBrush(r));
            break;
        }
        case DisplayOp::SaveClip:
            // There is one place to save to, so a second SaveClip replaces the first.
            m_savedClip = m_currentClip;
            break;
        case DisplayOp::RestoreClip:
            if (!m_savedClip.isEmpty()) {
                m_painter.setClipRect(m_savedClip, Qt::ReplaceClip);
                m_currentClip = m_savedClip;
                // Otherwise the far clip's destructor would switch the list's own clip off.
                farClip.replaced();
            }
            break;
        case DisplayOp::ClipRect:
            m_currentClip = mapRect(DisplayBytes::rectAt(p));
            m_painter.setClipRect(m_currentClip, Qt::ReplaceClip);
            farClip.replaced();
            break;
        case DisplayOp::CapStyle:
            applyCapStyle(DisplayBytes::int16At(p));
            break;
        default:
            // 0 is no command; a byte above 49 ends playback.
            if (op > LastDisplayOp)
                result = 1;
            break;
        }
        // The break inside the switch leaves only the switch; this one ends the loop.
        if (result != 0)
            break;
    }
    if (cmd.damaged())
        result = 1;
    // Comes before the background mode is restored, as waiting lines with a patterned pen need the
    // opaque mode. The drawer's destructor would flush too late for that.
    lines.flush();
    m_painter.setBackgroundMode(savedMode);
    return result;
}

// Makes a player for a single run. The painter gets its background mode back but keeps the pen,
// background and clip the list's commands left.
int playDisplayList(QPainter &painter, PlotDisplayList &list, const DisplayListPlotStyle &plot,
                    const QRectF &target, double resolution, RasterShortcuts shortcuts)
{
    return DisplayListPlayer(painter, list, plot, target, resolution, shortcuts).play();
}
