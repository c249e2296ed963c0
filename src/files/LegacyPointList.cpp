/*
 * Reads the bubble markers of version 20 as parallel tables and joins them into a PlotPointList.
 * The maximum size and scale stay in the record, as toPointList does not pass them on.
 */
#include "files/LegacyPointList.h"

#include "core/StreamPrimitives.h"
#include "files/LegacyTextFields.h"
#include "plot/PlotMarkPoint.h"
#include "plot/PlotPointList.h"

#include <QDataStream>

PlotPointList LegacyPointList::toPointList() const
{
    PlotPointList list;
    // The shortest table sets the number of entries, so tables of unequal length cannot be indexed
    // past their ends.
    const int n = qMin(qMin(x.size(), y.size()), qMin(variables.size(), sizes.size()));
    list.entries.reserve(n);
    for (int i = 0; i < n; ++i) {
        const PlotMarkPoint mark(x[i], y[i], variables[i]);
        const PlotPointEntry entry(QPointF(mark.x, mark.y), mark.variable);
        list.entries.append(copyWithValue(entry, sizes[i]));
    }
    list.values = values;
    return list;
}

QDataStream &readLegacyPointList(QDataStream &in, LegacyPointList &list)
{
    LegacyPointList r;
    qint32 n = 0;
    in >> r.maximumSize >> r.scale >> n;
    checkLegacyStream(in);
    // The four tables and the value count must all be there.
    checkStreamCount(in, n, 8);
    // Listed in stream order; each holds n int16, which makes the 8 bytes per entry checked above.
    QVector<qint16> *tables[4] = {&r.x, &r.y, &r.variables, &r.sizes};
    for (QVector<qint16> *table : tables)
        *table = readLegacyInt16s(in, n);
    qint32 m = 0;
    in >> m;
    checkLegacyStream(in);
    r.values = readLegacyDoubles(in, m);
    list = r;
    return in;
}
