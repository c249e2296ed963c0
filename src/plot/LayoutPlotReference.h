#pragma once

#include <QString>
#include <QtGlobal>

class QDataStream;

// One entry of a layout document's list of the plot windows its layout
// items show: the item's 1-based place among the layout's items, the plot
// window's number and its title.
struct LayoutPlotReference
{
    qint32 layoutItem = -1;
    qint32 plotWindow = -1;
    QString title;

    bool operator==(const LayoutPlotReference &o) const
    {
        return layoutItem == o.layoutItem && plotWindow == o.plotWindow && title == o.title;
    }
    bool operator!=(const LayoutPlotReference &o) const { return !(*this == o); }
};

// Tag, version 1, the two int32, the title.
QDataStream &operator<<(QDataStream &out, const LayoutPlotReference &reference);
// Another tag throws ZPException(9, 14), another version (10, 15), a cut
// record (8, 16); the reference is then left as it was.
QDataStream &operator>>(QDataStream &in, LayoutPlotReference &reference);
