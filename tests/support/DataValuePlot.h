/*
 * Builds Plot objects whose settings are filled in directly, so that tools can be tested against
 * known geometry and axis values. make() constructs a plot and prepare() gives it the fixed page
 * and frame; fromSetup() starts from make() and then applies whichever keys the setup holds.
 * setAxis() and setLink() parse the colon-separated texts it passes them. The frame is set once in
 * prepare() and again after the keys are applied.
 */
#pragma once

#include "plot/Plot.h"

#include <QHash>
#include <QStringList>

#include <cmath>
#include <memory>

// A plot for the identify and zoom tools as plain records, drawn by no
// rebuild: a 600-point page, internal scale 10, plot units 10 to the point
// and the axes frame (1200, 1200, 4000, 4000) internal, (120, 120, 400,
// 400) on the page (5 % narrower for Double Y and Double XY). Marked
// calculated.
namespace DataValuePlot {

inline void prepare(Plot &plot, int type)
{
    PlotSettings &s = plot.settings;
    s.plotType = type;
    s.dimensions.pageRect = s.dimensions.innerRect = QRectF(0, 0, 600, 600);
    s.dimensions.plotUnitRect = QRectF(0, 0, 6000, 6000);
    // The frame is taken from axisFrameRect() after the type and the rectangles are set, since its
    // width depends on the type.
    s.setFrameValues(s.axisFrameRect());
    s.notYetCalculated = false;
}

inline std::unique_ptr<Plot> make(int type)
{
    auto plot = std::make_unique<Plot>(PlotSettings(type), GeneralFitTable(), type, nullptr);
    prepare(*plot, type);
    return plot;
}

// "scale:min:max:reversed"
inline void setAxis(Axis &axis, const QString &axisText)
{
    // Fields missing from the end read as empty and so become 0: "1:5" gives scale 1, minimum 5,
    // maximum 0 and no reversal.
    const QStringList p = axisText.split(QLatin1Char(':'));
    axis.position.scaleType = qint16(p.value(0).toInt());
    axis.limits.minimum = p.value(1).toDouble();
    axis.limits.maximum = p.value(2).toDouble();
    axis.position.reverseDirection = p.value(3).toInt() != 0;
}

// "mode:linearA:linearB:powerA:powerB"
inline void setLink(ALink &link, const QString &linkText)
{
    const QStringList p = linkText.split(QLatin1Char(':'));
    link.linkMode = qint16(p.value(0).toInt());
    link.linearA = p.value(1).toDouble();
    link.linearB = p.value(2).toDouble();
    link.powerA = p.value(3).toDouble();
    link.powerB = p.value(4).toDouble();
}

// The setup keys of the data-value script (tests/plot/fixtures).
inline std::unique_ptr<Plot> fromSetup(const QHash<QString, QString> &setup)
{
    auto plot = make(setup.value(QStringLiteral("type")).toInt());
    PlotSettings &s = plot->settings;
    AxisOptions &a = s.axes;
    if (setup.value(QStringLiteral("swap")) == QLatin1String("1"))
        a.axesSwapped = true;
    // Each key is paired with a pointer into this plot's own settings, so setAxis() writes in
    // place and an axis without a key keeps what make() left there.
    const struct { const char *key; Axis *axis; } axes[] = {
        {"x", &a.xAxis}, {"y", &a.yAxis}, {"x2", &a.x2Axis}, {"y2", &a.y2Axis}};
    for (const auto &e : axes)
        if (setup.contains(QLatin1String(e.key)))
            setAxis(*e.axis, setup.value(QLatin1String(e.key)));
    if (setup.contains(QStringLiteral("xlink")))
        setLink(a.xLink, setup.value(QStringLiteral("xlink")));
    if (setup.contains(QStringLiteral("ylink")))
        setLink(a.yLink, setup.value(QStringLiteral("ylink")));
    if (setup.contains(QStringLiteral("prob")))
        s.generalOptions.probabilityScale = qint16(setup.value(QStringLiteral("prob")).toInt());
    if (setup.contains(QStringLiteral("polar"))) {
        const QStringList p = setup.value(QStringLiteral("polar")).split(QLatin1Char(':'));
        s.generalOptions.polarDirection = qint16(p.value(0).toInt());
        s.generalOptions.polarReferenceAngle = qint16(p.value(1).toInt());
        s.generalOptions.polarDataType = qint16(p.value(2).toInt());
    }
    if (setup.contains(QStringLiteral("pie"))) {
        // "values:fractions:starts:sweeps", comma-separated; the pie over
        // (100, 100, 400, 400) on the page.
        const QStringList p = setup.value(QStringLiteral("pie")).split(QLatin1Char(':'));
        PieInfo &pie = s.pie;
        pie.pieRect = QRectF(1000, 1000, 4000, 4000);
        const QStringList values = p.value(0).split(QLatin1Char(','));
        // One slice per entry in the first list; where another list is shorter, the rest read as
        // 0. "30,70:0.3,0.7:0,108:108,252" makes two slices, the second with value 70, fraction
        // 0.7, start 108 and span 252.
        pie.sliceCount = qint16(values.size());
        for (int i = 0; i < values.size(); ++i) {
            pie.sliceValues[i] = values.at(i).toDouble();
            pie.sliceFractions[i] = p.value(1).split(QLatin1Char(',')).value(i).toDouble();
            pie.startAngles[i] = p.value(2).split(QLatin1Char(',')).value(i).toDouble();
            pie.spanAngles[i] = p.value(3).split(QLatin1Char(',')).value(i).toDouble();
            pie.sliceRects[i] = pie.pieRect;
        }
        s.generalOptions.showPieValues = setup.value(QStringLiteral("pieshow")) == QLatin1String("1");
    }
    if (setup.contains(QStringLiteral("xbreak"))) {
        // "from:to:gap points"
        const QStringList p = setup.value(QStringLiteral("xbreak")).split(QLatin1Char(':'));
        ABreakInfo &b = a.xAxis.breakInfo;
        b.breakOn = true;
        b.omitFrom = p.value(0).toDouble();
        b.omitTo = p.value(1).toDouble();
        b.gapWidth = p.value(2).toDouble();
        b.postBreakScaleType = 0;
    }
    // Only "0" takes back the calculated mark that prepare() left; a missing key keeps it.
    if (setup.value(QStringLiteral("calc")) == QLatin1String("0"))
        s.notYetCalculated = true;
    // The swap and the axis records may have changed since prepare(), so the frame values are set
    // afresh from the finished settings.
    s.setFrameValues(s.axisFrameRect());
    return plot;
}

} // namespace DataValuePlot
