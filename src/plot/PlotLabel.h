#pragma once

#include "core/ZPLabel.h"
#include "plot/LAttributes.h"

#include <QPointF>
#include <QRectF>
#include <QString>
#include <QtGlobal>

class PlotLabelHost;
class QDataStream;
class QPainter;
struct LegendSampleStyle;
struct PlotLabelStyle;

// A piece of text on a plot: free text, the title, an axis title, a tick
// label, a legend entry, a fit equation or a value label. The rich text is
// anchored at a point in plot units; legend entries and fit equations draw
// a sample of their variable's line, marker or fill to the left of the text.
class PlotLabel
{
public:
    // Bits of flags.
    enum Flag : qint16 {
        FreeSlot = 0x1,     // not handed out by the plot
        RebuildMark = 0x2   // set and cleared by the recalculation
    };
    // Label kinds, stored with the label; they index the settings' label
    // attribute tables (the text options list no kind 6). Axis titles are
    // free text told apart by their variable word.
    enum Kind : qint16 {
        FreeText = 0,
        LegendEntry = 1,
        YTickLabel = 2,   // and the pie label
        XTickLabel = 3,
        FitEquation = 4,
        Y2TickLabel = 5,
        Y2LegendEntry = 7,
        Title = 8,
        ValueLabel = 9,
        X2TickLabel = 10
    };
    // Modes of bounds().
    enum BoundsMode {
        HalfPixelMargin = 0,   // the text with half a device point around it
        PointMargin = 1,
        WideMargin = 2,        // a point and 20 device units
        SixPointMargin = 3,    // a point and 6 points of the page
        SampleArea = 6,        // legend entries: the sample alone
        NoMargin = 4
    };

    PlotLabel() = default;
    PlotLabel(const PlotLabel &) = default;
    PlotLabel &operator=(const PlotLabel &) = default;
    virtual ~PlotLabel();

    // Moves the anchor to a page point, or with isOffset by a page offset.
    virtual void move(const PlotLabelHost &plot, const QPointF &point, bool isOffset);
    // Maps the anchor from one page rectangle into another and scales every
    // run's point size by the mean of the two side ratios (at least 1 point).
    virtual void rescale(const PlotLabelHost &plot, const QRectF &oldRect, const QRectF &newRect);
    // Draws into the target rectangle (the page in device coordinates):
    // the erased background, the legend sample, the text and, when selected
    // and asked for, the selection frame.
    virtual void draw(QPainter &painter, const PlotLabelHost &plot, double resolution,
                      double scale, const QRectF &target, bool selected, bool showFrame) const;
    // Dashed outline and corner squares, inverting what lies below.
    virtual void drawSelectionFrame(QPainter &painter, const QRectF &bounds) const;
    // The label's rectangle in target coordinates in one of the modes.
    virtual QRectF bounds(const PlotLabelHost &plot, double resolution, double scale,
                          const QRectF &target, int mode) const;
    // The tagged record: tag, version 1, the six words, the anchor, the
    // erase flag and the text's record.
    virtual QDataStream &write(QDataStream &out) const;
    // A wrong tag or version throws before the text is read, and the
    // text's record throws as it does; the label is then left as it was,
    // and so it is when the stream runs out.
    virtual QDataStream &read(QDataStream &in);

    // Hit tests at a page point, on the bounds as the plot's widget shows
    // them. The corner handle 0 top-left, 1 top-right, 2 bottom-right,
    // 3 bottom-left, or -1.
    int handleAt(const PlotLabelHost &plot, const QPointF &pagePoint) const;
    bool contains(const PlotLabelHost &plot, const QPointF &pagePoint) const;
    // Legend entries: whether the point lies on the legend sample.
    bool sampleContains(const PlotLabelHost &plot, const QPointF &pagePoint) const;

    // Free again, with an empty text and no runs.
    void clear();
    // In use: the six words and the anchor 0, the text empty.
    void reset();
    // The kinds that draw a sample.
    bool isLegendKind() const { return kind == LegendEntry || kind == FitEquation || kind == Y2LegendEntry; }
    // Replaces the text keeping only the first run.
    void setText(const QString &text);

    // The label's style as flat attributes, from its first run.
    LAttributes attributes() const;
    // One run in the attributes' font, the erase flag, and by mode: 0 the
    // colour; 1 rotation and alignment; 2 colour, rotation and alignment;
    // 3 colour and rotation; 4 rotation only.
    void applyAttributes(const LAttributes &attributes, int mode);
    // One attribute for the whole label: 1 rotation, 2 alignment, 3 family,
    // 4 point size, 5 style flags, 6 colour, 7 erase flag.
    void setAttribute(int code, const LAttributes &attributes);
    void setTextColor(int color);
    void setFontFamily(const QString &family);
    void setPointSize(int size);
    // LAttributes style flags.
    void setStyleFlags(int flags);

    ZPLabel text;
    qint16 flags = FreeSlot;
    qint16 rotation = 0;    // 0 none, 1 -90 degrees, 2 -180, 3 -270
    qint16 alignment = 0;   // 0 left, 1 right, 2 centred on the anchor
    qint16 kind = 0;
    // The legend or fit-equation variable; a negative value stands for
    // variable + 99 and a fill sample.
    qint16 variable = 0;
    qint16 secondIndex = 0;   // Bubble legend entries: the size level shown
    QPointF position;         // the anchor, plot units
    bool eraseBackground = false;

private:
    ZPLabel preparedText(const PlotLabelStyle &style, double scale) const;
    // The variable settings index the sample reads, or -1 when the
    // variable word is outside -99..98.
    int sampleVariable() const;
    void drawLegendSample(QPainter &painter, const PlotLabelHost &plot,
                          const PlotLabelStyle &style, const ZPLabel &prepared,
                          const QPointF &anchor, double resolution) const;
    QRectF pageBounds(const PlotLabelHost &plot, int mode) const;
};
