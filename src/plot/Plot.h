#pragma once

#include "fit/GeneralFitTable.h"
#include "objects/ObjectAttributes.h"
#include "plot/PlotCoordinateMapper.h"
#include "plot/PlotDataSelection.h"
#include "plot/PlotItemList.h"
#include "plot/PlotSettings.h"
#include "plot/PlotTransforms.h"

#include <QPointF>
#include <QPointer>
#include <QPolygonF>
#include <QRectF>
#include <QVector>
#include <QWidget>

class DataWindow;

// A drawn item of a plot that shows one curve-fit result.
struct PlotFitItem
{
    qint32 fitKind = 0;
    qint32 itemId = -1;
};

// The plot widget of a plot window (and of the layout window) as far as the
// application's window operations need it: its settings, fit library and
// drawing defaults, the current-plot flag, its data selection, the plot
// windows its layout items show, its drawn fit items and its private copies
// of source data windows.
class Plot : public QWidget
{
    Q_OBJECT
public:
    Plot(const PlotSettings &settings, const GeneralFitTable &fits, QWidget *parent = nullptr);
    // A plot with source's records.
    Plot(const Plot &source, QWidget *parent);
    ~Plot() override;

    // Set on the plot made by the latest plot command.
    bool isCurrentPlot() const { return m_currentPlot; }
    void setCurrentPlot(bool on) { m_currentPlot = on; }

    // The plot's settings become those new plots start from, its drawing
    // attributes those of new objects.
    void rememberSettingsAsDefaults() const;
    void storeDrawingDefaults() const;

    // Whether one of the layout items shows the plot window with that id;
    // with repaint, a match repaints the plot.
    bool showsPlotWindow(int plotWindowId, bool repaint);
    // Takes the drawn item of that fit result off the plot and redraws.
    void removeFitItem(int fitKind, int itemId);
    // Clears the fit results of every column of the plot's private data
    // windows.
    void clearLinkedColumnFits(bool removeDrawnItems);
    // Closes the plot's private data windows without saving.
    void closePrivateDataWindows();

    // Coordinate spaces --------------------------------------------------

    // The page point shown at the widget's top-left.
    QPointF viewOrigin() const { return m_viewOrigin; }
    void setViewOrigin(const QPointF &origin) { m_viewOrigin = origin; }
    // Dots per inch of the widget drawing; 72 is one pixel per point.
    double resolution() const { return m_resolution; }
    // The mappings of the plot as it now stands.
    PlotCoordinateMapper mapper() const;

    QPointF mapPageToPlotPoint(const QPointF &p) const { return mapper().pageToPlot(p); }
    QPointF mapPlotToPagePoint(const QPointF &p) const { return mapper().plotToPage(p); }
    QRectF mapPageToPlotRect(const QRectF &r) const { return mapper().pageToPlot(r); }
    QRectF mapPlotToPageRect(const QRectF &r) const { return mapper().plotToPage(r); }
    QPolygonF mapPageToPlotPolygon(const QPolygonF &p) const { return mapper().pageToPlot(p); }
    QPolygonF mapPlotToPagePolygon(const QPolygonF &p) const { return mapper().plotToPage(p); }
    QPointF mapPlotToInternalPoint(const QPointF &p) const { return mapper().plotToInternal(p); }
    QPolygonF mapPlotToInternalPolygon(const QPolygonF &p) const { return mapper().plotToInternal(p); }
    QPointF mapPlotToTargetPoint(const QPointF &p, const QRectF &target) const
    {
        return mapper().plotToTarget(p, target);
    }
    QRectF mapPlotRectToFrame(const QRectF &r, const QRectF &target) const { return mapper().plotToTarget(r, target); }
    QPolygonF mapPlotToTargetPolygon(const QPolygonF &p, const QRectF &target) const
    {
        return mapper().plotToTarget(p, target);
    }
    QRectF mapInternalRectToTarget(const QRectF &r, const QRectF &target) const
    {
        return mapper().internalToTarget(r, target);
    }
    QPointF mapPageToWidgetPoint(const QPointF &p) const { return mapper().pageToWidget(p); }
    QPointF mapWidgetToPagePoint(const QPointF &p) const { return mapper().widgetToPage(p); }
    QRectF mapPageToWidgetRect(const QRectF &r) const { return mapper().pageToWidget(r); }
    QRectF mapWidgetToPageRect(const QRectF &r) const { return mapper().widgetToPage(r); }
    QRectF pageRectInWidget() const { return mapper().pageRectInWidget(); }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return QSize(100, 100); }

    // Page geometry ------------------------------------------------------

    // Takes the page and inner rectangles of the record, resizes the widget
    // to its size hint and, with rebuild, asks for a rebuild.
    void setPageGeometry(const PlotDimensions &dimensions, bool rebuild);
    // The window's free area becomes the canvas rectangle; with record, a
    // set-plot-size step to that page (less 15 points right and below) is
    // asked of the window first.
    void setViewRect(const QRectF &rect, bool record);
    // Asks the window to record and apply the page size newPage in place of
    // oldPage (see PlotPageGeometry::resizedDimensions).
    void applyPlotSize(const QRectF &newPage, const QRectF &oldPage);
    // Where a new rectangle (a pasted or opened picture) goes on the page.
    QRectF placeRectOnPage(const QRectF &r, bool keep) const;

    // Data transforms and queries ---------------------------------------

    static double scaleToAxisUnits(double value, double axisMin, double factor, int scaleType)
    {
        return PlotTransforms::scaleToAxisUnits(value, axisMin, factor, scaleType);
    }
    static bool transformDataPoint(const PlotSettings &s, double &outX, double &outY, double x, double y,
                                   double xMin, double xFactor, double yMin, double yFactor, unsigned flags)
    {
        return PlotTransforms::transformDataPoint(s, outX, outY, x, y, xMin, xFactor, yMin, yFactor, flags);
    }
    static void placeInFrame(const PlotSettings &s, double &x, double &y) { PlotTransforms::placeInFrame(s, x, y); }
    static void placeInFrameWithFlags(const PlotSettings &s, double &x, double &y, bool swap, bool reverseX,
                                      bool reverseY)
    {
        PlotTransforms::placeInFrameWithFlags(s, x, y, swap, reverseX, reverseY);
    }
    static void frameToRelative(const PlotSettings &s, QPointF &point, double &y, bool useX2, bool useY2)
    {
        PlotTransforms::frameToRelative(s, point, y, useX2, useY2);
    }
    bool takesXVariables() const;
    bool addValuesApplies() const;
    bool errorBarsApply() const;
    bool overlayMarkersApplies() const;
    bool hasErrorBars() const;
    bool dateColumnFormatForAxis(int axis, short &code, bool &usesTimeCode) const;

public slots:
    void ChangePlotResolution(double value);

signals:
    void plotRulersChanged();
    void rebuildThePlot(int mode, bool recalcFits, bool noTitle, bool isTemplate, int scriptFlags);
    // The window records a set-plot-size step from old to new and applies
    // it through setPageGeometry.
    void plotSizeChangeRequested(const PlotDimensions &oldDimensions, const PlotDimensions &newDimensions);

public:

    PlotSettings settings;
    GeneralFitTable generalFits;
    ObjectAttributes drawingAttributes;
    PlotDataSelection dataSelection;
    // The plot-window number each layout item shows, -1 for none.
    QVector<qint32> layoutPlotNumbers;
    QVector<PlotFitItem> fitItems;
    // Private copies of the source data, saved with the plot.
    QVector<QPointer<DataWindow>> privateDataWindows;
    // The labels, drawing objects and their order; the plot becomes their
    // host once it maps plot units onto its page.
    PlotItemList items{nullptr};

private:
    bool m_currentPlot = false;
    QPointF m_viewOrigin;
    double m_resolution = PlotCoordinateMapper::PointsPerInch;
};
