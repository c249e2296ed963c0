#pragma once

#include "objects/AbstractPObject.h"
#include "objects/TableTextAttributes.h"
#include "objects/ZPTable.h"

// A table placed on a plot or a layout page at its top-left point in plot
// units. Its size follows from its cells and options: it is laid out again
// at the resolution of every draw, and has no handles that resize it.
class TableObject : public AbstractPObject
{
public:
    // Which text attribute applyTextAttribute changes.
    enum TextAttribute { TextAlignment = 2, TextFontFamily = 3, TextFontSize = 4, TextStyleBits = 5, TextColour = 6 };

    // Position (0, 0), an empty table.
    explicit TableObject(const ObjectAttributes &attributes = ObjectAttributes());
    TableObject(const QPointF &plotTopLeft, const ZPTable &table, const ObjectAttributes &attributes);

    AbstractPObject *clone() const override { return new TableObject(*this); }
    // Lays the table out at the resolution and text scale with the host's
    // label options and palette; handles over bounds mode 0 when selected on
    // screen. An empty table draws nothing.
    void draw(QPainter &painter, PObjectHost &plot, double resolution, double textScale,
              const QRectF &pageRect, int selectionMode, bool onScreen, int outputMode,
              bool beingDrawn) override;
    // The laid-out table in page points, grown by mode from the frame's
    // width; empty for a table without cells.
    QRectF bounds(const PObjectHost &plot, int mode) const override;
    bool contains(const PObjectHost &plot, const QPointF &pagePoint) const override;
    void moveTo(PObjectHost &plot, const QPointF &point, bool relative) override;
    // Nothing: the size comes from the cells.
    void setGeometry(PObjectHost &plot, const QRectF &pageRect) override;
    QDataStream &write(QDataStream &out, int writeMode) const override;
    QDataStream &read(QDataStream &in) override;

    // The layout before any draw, so bounds are right at once: with the
    // painter's metrics when given, else the screen's; answers the table
    // rectangle in device units of the resolution.
    QRectF computeTableLayout(const TableLabelOptions &labelOptions, double resolution, double textScale,
                              QPainter *painter = nullptr);
    // One attribute of the text tools, given to every cell; another number
    // does nothing.
    void applyTextAttribute(int attribute, const TableTextAttributes &text);

    QPointF position;
    ZPTable table;
    // The resolution of the table's last layout, which its bounds are in.
    double layoutResolution = 72.0;
};
