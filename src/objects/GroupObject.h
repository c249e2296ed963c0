#pragma once

#include "objects/RectPObject.h"

// A group of order-list items: the chain that starts at the first member.
// The root group (type 1) stands for the page and draws its background and
// ruler grid; legend groups (7, 8) keep the member selected inside them.
// Moving or resizing a group moves or resizes its members.
class GroupObject : public RectPObject
{
public:
    // Group types, stored with the group. The recalculation makes the tick
    // label groups (Y ticks also hold the pie label) and the group of the
    // builders' labels, which is kept when empty and holds their own
    // subgroups, numbered from 50. Nothing makes type 10.
    enum Type : qint16 {
        Root = 1, UserGroup = 2, MainGroup = 3, XTicks = 4, YTicks = 5, Y2Ticks = 6, Legend = 7,
        SecondLegend = 8, FitEquations = 9, BuilderLabels = 11, X2Ticks = 12
    };

    explicit GroupObject(const ObjectAttributes &attributes = ObjectAttributes());
    GroupObject(qint16 firstMember, qint16 groupType, const ObjectAttributes &attributes,
                qint16 selectedMember, qint16 hitMember);

    AbstractPObject *clone() const override { return new GroupObject(*this); }
    void draw(QPainter &painter, PObjectHost &plot, double resolution, double textScale,
              const QRectF &pageRect, int selectionMode, bool onScreen, int outputMode,
              bool beingDrawn) override;
    QRectF bounds(const PObjectHost &plot, int mode) const override;
    void moveTo(PObjectHost &plot, const QPointF &point, bool relative) override;
    void setGeometry(PObjectHost &plot, const QRectF &pageRect) override;
    QDataStream &write(QDataStream &out, int writeMode) const override;
    QDataStream &read(QDataStream &in) override;

    // The tick label groups, whose double-click edits the first label.
    bool isTextGroupType() const;
    bool isLegendGroup() const { return groupType == Legend || groupType == SecondLegend; }
    bool isEmpty() const { return firstMember < 0; }
    // The ruler grid over a device rectangle: inch or centimetre lines with
    // their subdivisions, light grey at half alpha, clipped to the rectangle.
    void drawPageGrid(QPainter &painter, const QRectF &deviceRect, const PObjectHost &plot) const;

    qint16 firstMember = 0;
    qint16 groupType = 0;
    qint16 selectedMember = -1;
    qint16 hitMember = -1;
};
