#pragma once

#include <QtGlobal>

class QDataStream;

// How the layout window arranges plots on its page: a grid of rows and
// columns with margins in hundredths of an inch; with keep proportions each
// plot keeps its width-to-height ratio inside its cell.
class PlotArrangment
{
public:
    PlotArrangment() = default;
    PlotArrangment(qint16 rows, qint16 columns, qint16 horizontalMargin, qint16 verticalMargin,
                   bool keepProportions);
    PlotArrangment(const PlotArrangment &) = default;
    PlotArrangment &operator=(const PlotArrangment &) = default;
    virtual ~PlotArrangment();

    // Tag, version 1, the four int16 in field order, then the bool.
    virtual QDataStream &write(QDataStream &out) const;
    // Another tag throws ZPException(9, 14), another version (10, 15), a cut
    // record (8, 16); the arrangement is then left as it was.
    virtual QDataStream &read(QDataStream &in);

    bool operator==(const PlotArrangment &o) const;
    bool operator!=(const PlotArrangment &o) const { return !(*this == o); }

    // The layout window starts with two rows of one plot.
    qint16 rows = 2;
    qint16 columns = 1;
    qint16 horizontalMargin = 25;
    qint16 verticalMargin = 25;
    bool keepProportions = true;
};

QDataStream &operator<<(QDataStream &out, const PlotArrangment &arrangement);
QDataStream &operator>>(QDataStream &in, PlotArrangment &arrangement);
