/*
 * Draws a plot's data points and its mark points as markers in a target rectangle and returns how
 * many were drawn. Both functions walk their list in stored order, map each point to the target,
 * skip a point that repeats the last one and pass the rest to a MarkerRun. The run needs a style
 * from useVariable before draw, and because some ways of drawing only queue the markers, the count
 * is complete only after finish. The colour and resolution helpers depend on nothing but their
 * arguments.
 */
#include "plot/PlotMarkerSource.h"

#include "core/GeometryHelpers.h"
#include "core/PaletteHelpers.h"
#include "core/PictureSplicer.h"
#include "core/StyleValues.h"
#include "plot/DevicePixelPainter.h"
#include "plot/MarkerStamper.h"
#include "plot/MarkerSymbolPainter.h"
#include "plot/PictureMarkerRecorder.h"
#include "plot/PlotSettings.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

// Mark points of no variable are drawn in the X axis's colour.
constexpr int kNoVariable = 99;

QColor colourAt(const QVector<QColor> &palette, int index)
{
    return palette.isEmpty() ? QColor(Qt::black) : paletteColor(palette, index, 7);
}

// Stamps reproduce what the symbol painter paints when nothing but the
// pixels beneath takes part: full opacity, and brushes and pens of plain
// colours (a pattern would be aligned to each stamp).
bool stampsReproduce(const QPainter &painter, const QPen &pen)
{
    const Qt::BrushStyle brush = painter.brush().style();
    return painter.opacity() == 1 && (brush == Qt::NoBrush || brush == Qt::SolidPattern)
        && pen.brush().style() == Qt::SolidPattern;
}

// The loops' shared frame: the mapping, the pen, one symbol painter (or,
// on a raster device with the shortcuts allowed, one stamper, and on a
// picture being recorded for a copy or an export, one recorder) whose
// style changes only when the variable (or size) does.
class MarkerRun
{
public:
    MarkerRun(QPainter &painter, const PlotMarkerSource &plot, const QRectF &target, double dpi,
              RasterShortcuts shortcuts)
        : m_painter(painter), m_plot(plot), m_target(target),
          m_internal(plot.settings.dimensions.internalRect()),
          m_resolution(markerResolutionPercent(plot.settings.dimensions.pageRect, target))
    {
        // Paired with the restore in the destructor, so the pen set here does not outlast the run.
        m_painter.save();
        QPen pen(QBrush(Qt::black), scaledWidthAtResolution(plot.settings.generalOptions.markerThickness, dpi),
                 Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
        m_painter.setPen(pen);
        m_device.reset(new DevicePixelPainter(m_painter));
        // Exactly one of the three is created, and the methods below rely on that: when there is
        // neither a stamper nor a recorder they use the symbol painter without testing it. Stamps
        // come first, where they are allowed and give the same result, then the recorder.
        if (shortcuts == RasterShortcuts::Allowed && m_device->applies() && stampsReproduce(m_painter, pen))
            m_stamper.reset(new MarkerStamper(m_painter, *m_device, pen, m_painter.brush()));
        else if (PictureSplicer *splicer = PictureSplicer::of(m_painter))
            m_recorder.reset(new PictureMarkerRecorder(m_painter, *splicer, pen, m_painter.brush()));
        else
            m_symbol.reset(new MarkerSymbolPainter(m_painter, pen, m_painter.brush()));
    }
    ~MarkerRun()
    {
        // Queued markers have to be drawn before the painter's former state returns. Doing it here
        // also covers a run that is left without a call to finish.
        finish();
        m_painter.restore();
    }

    QPointF map(const QPointF &internal) const { return mapPointBetweenRects(internal, m_internal, m_target); }

    // Makes the style of a variable current; false for one that is not drawn.
    bool useVariable(int variable, int size, bool markList)
    {
        // Settings and palette stay the same during a run, so an equal variable and size mean an
        // equal style and the colours need not be looked up again.
        if (variable == m_variable && size == m_size)
            return true;
        const QVector<VariableSettings> &vars = m_plot.settings.variables;
        int type, line, fill;
        // The settings list may hold fewer variables than the maximum, so both limits are tested
        // before it is read.
        if (variable >= 0 && variable < VariableSettings::MaxVariables && variable < vars.size()) {
            const VariableSettings::Style &style = vars.at(variable).style;
            type = style.markerType;
            line = style.lineColor;
            fill = style.fillColor;
        } else if (markList && variable == kNoVariable) {
            // Open to the mark list only: an ordinary data point with this variable number is
            // refused below. Line and fill share one colour.
            type = 16;
            line = fill = m_plot.settings.axes.xAxis.position.axisColor;
        } else {
            // A refusal leaves the current style and the remembered variable as they were, so the
            // next point of the earlier variable can go on with them.
            return false;
        }
        const QColor lineColour = colourAt(m_plot.palette, line);
        const QColor fillColour = colourAt(m_plot.palette, fill);
        if (m_stamper)
            m_stamper->setStyle(type, size, m_resolution, lineColour, fillColour, Qt::white, false);
        else if (m_recorder)
            m_recorder->setStyle(type, size, m_resolution, lineColour, fillColour, Qt::white, false);
        else
            m_symbol->setStyle(type, size, m_resolution, lineColour, fillColour, Qt::white, false);
        // A style that paints nothing counts no markers, as the stamper's.
        m_paints = m_stamper || m_recorder || m_symbol->reach() > 0;
        m_variable = variable;
        m_size = size;
        return true;
    }

    void reserve(int markers)
    {
        if (m_stamper)
            m_stamper->reserve(markers);
        else if (m_recorder)
            m_recorder->reserve(markers);
    }

    void draw(const QPointF &centre)
    {
        // A stored point far off the page (or at no number) is no marker.
        if (!MarkerSymbolPainter::drawableCentre(centre))
            return;
        if (m_stamper) {
            m_stamper->add(centre);
        } else if (m_recorder) {
            m_recorder->add(centre);
        } else {
            m_symbol->draw(centre);
            // Adds 1 or 0, depending on whether the style paints anything.
            m_drawn += m_paints;
        }
    }

    // Draws what is queued; the markers drawn in all.
    int finish()
    {
        // Stamper and recorder report their markers when flushed, whereas the symbol painter's
        // have been counted by draw already.
        if (m_stamper)
            m_drawn += m_stamper->flush();
        else if (m_recorder)
            m_drawn += m_recorder->flush();
        return m_drawn;
    }

private:
    QPainter &m_painter;
    const PlotMarkerSource &m_plot;
    QRectF m_target;
    QRectF m_internal;
    int m_resolution;
    // Declared ahead of the stamper, which is constructed with a reference to it: members are
    // destroyed in reverse order, so the device outlives the stamper.
    std::unique_ptr<DevicePixelPainter> m_device;
    std::unique_ptr<MarkerStamper> m_stamper;
    std::unique_ptr<PictureMarkerRecorder> m_recorder;
    std::unique_ptr<MarkerSymbolPainter> m_symbol;
    int m_variable = -1;
    int m_size = -1;
    int m_drawn = 0;
    bool m_paints = false;
};

} // namespace

PlotMarkerSource::PlotMarkerSource(const PlotSettings &settings_, const QVector<QColor> &palette_,
                                   const QVector<PlotMarkPoint> &markPoints_,
                                   const QVector<PlotPointEntry> &points_)
    : settings(settings_), palette(palette_), markPoints(markPoints_), points(points_)
{
}

int markerResolutionPercent(const QRectF &pageRect, const QRectF &target)
{
    // The tolerance is relative to the larger value, so rounding noise in a page of equal size
    // still gives exactly 100.
    const auto close = [](double a, double b) { return std::abs(a - b) <= 1e-12 * std::max(std::abs(a), std::abs(b)); };
    if (close(pageRect.width(), target.width()) && close(pageRect.height(), target.height()))
        return 100;
    double w = 100, h = 100;
    // A square of 100 by 100 is scaled from the page to the target and its sides are averaged: if
    // it becomes 200 by 150, the result is 175 percent.
    scaleSizeBetweenRects(w, h, pageRect, target, true);
    return qRound((w + h) / 2);
}

int drawPlotPoints(QPainter &painter, const PlotMarkerSource &plot, const QRectF &target, double dpi,
                   RasterShortcuts shortcuts)
{
    if (plot.points.isEmpty())
        return 0;
    MarkerRun run(painter, plot, target, dpi, shortcuts);
    // The list's length is an upper limit, since repeats and points without a style are skipped.
    run.reserve(plot.points.size());
    QPointF last;
    int lastVariable = -1, lastSize = 0;
    bool first = true;
    for (const PlotPointEntry &e : plot.points) {
        const QPointF at = run.map(e.position);
        // A stored size beyond any marker is no marker (and no int).
        if (!(std::fabs(e.size) < MarkerSymbolPainter::CentreLimit))
            continue;
        // The test above is written as a negation so that a size that is no number fails it too
        // and never reaches the rounding. Sizes are compared after rounding, so 4.2 and 4.4 count
        // as the same size 4.
        const int size = qRound(e.size);
        // Only neighbours in the list are compared. For points A, A, B, A the second is skipped
        // and the last is drawn again, which keeps it on top of B.
        if (!first && e.variable == lastVariable && size == lastSize && at == last)
            continue;
        if (!run.useVariable(e.variable, size, false))
            continue;
        run.draw(at);
        // The last point is remembered only after its style was accepted, so a skipped point
        // between two equal ones does not cause the second to be drawn.
        first = false;
        last = at;
        lastVariable = e.variable;
        lastSize = size;
    }
    return run.finish();
}

int drawPlotMarkPoints(QPainter &painter, const PlotMarkerSource &plot, const QRectF &target, double dpi,
                       RasterShortcuts shortcuts)
{
    if (plot.markPoints.isEmpty())
        return 0;
    const QVector<VariableSettings> &vars = plot.settings.variables;
    // A variable beyond the settings list has size 0. There is no test for negative numbers, so
    // the loop has to filter them out before calling this.
    const auto sizeOf = [&](int variable) { return variable < vars.size() ? int(vars.at(variable).style.markerSize) : 0; };
    MarkerRun run(painter, plot, target, dpi, shortcuts);
    run.reserve(plot.markPoints.size());
    QPointF last;
    int lastVariable = -1;
    bool first = true;
    for (const PlotMarkPoint &e : plot.markPoints) {
        const QPointF at = run.map(QPointF(e.x, e.y));
        // The size is not compared, unlike for data points, because here it follows from the
        // variable alone.
        if (!first && e.variable == lastVariable && at == last)
            continue;
        int size;
        // Mark points store no size of their own. A variable's points use its marker size, points
        // of no variable use that of variable 0, and other numbers are skipped.
        if (e.variable >= 0 && e.variable < VariableSettings::MaxVariables)
            size = sizeOf(e.variable);
        else if (e.variable == kNoVariable)
            size = sizeOf(0);
        else
            continue;
        if (!run.useVariable(e.variable, size, true))
            continue;
        run.draw(at);
        first = false;
        last = at;
        lastVariable = e.variable;
    }
    return run.finish();
}

// An interior of -1 hands over to the background colour, and a background of -1 to palette entry
// 0. With interior -1 and background 12 entry 12 is used; an empty palette gives white.
QColor plotInteriorOrBackgroundColor(const PlotSettings &settings, const QVector<QColor> &palette)
{
    int index = settings.generalOptions.interiorColor;
    if (index == -1)
        index = settings.generalOptions.backgroundColor;
    if (index == -1)
        index = 0;
    return palette.isEmpty() ? QColor(Qt::white) : paletteColor(palette, index, 0);
}
