/*
 * Maps the scroll positions of four panes to and from the stored record, whose layout depends on
 * the split kind. The writer repeats positions for panes that the split does not have, and the
 * reader picks the entries that differ, so both switches must be changed together.
 * dataWindowSplitKind supplies the kind from a window.
 */
#include "datawindow/LegacyPaneRecord.h"

#include "data/DataTable.h"
#include "datawindow/DataWindow.h"

#include <QDataStream>

void readLegacyPaneRecord(QDataStream &in, QVector<QPoint> &panes, int splitKind)
{
    qint32 v[LegacyPaneRecord::Values] = {};
    for (qint32 &x : v)
        in >> x;
    // Entry k (1-based) of the four pane entries: (vertical, horizontal, 0).
    auto entry = [&](int k) { return QPoint(v[(k - 1) * 3 + 1], v[(k - 1) * 3]); };
    // The fourth entry serves as the default for each pane. For kind 1 the writer stores p0, p2,
    // p0, p2, so pane 0 has to come from entry 3 while the others get p2.
    QVector<QPoint> out(4, entry(4));
    switch (splitKind) {
    case 1:
        out[0] = entry(3);
        break;
    case 2:
        out[0] = entry(2);
        break;
    case 3:
        out[0] = entry(1);
        out[1] = entry(3);
        out[2] = entry(2);
        break;
    default:
        break;
    }
    panes = out;
}

void writeLegacyPaneRecord(QDataStream &out, const QVector<QPoint> &panes, int splitKind)
{
    if (panes.size() != 4)
        return;
    const QPoint &p0 = panes[0];
    const QPoint &p1 = panes[1];
    const QPoint &p2 = panes[2];
    const QPoint &p3 = panes[3];
    const bool horizontal = splitKind == 1 || splitKind == 3;
    const bool vertical = splitKind == 2 || splitKind == 3;
    const QPoint a = horizontal ? p2 : p0;
    const QPoint b = vertical ? p1 : p0;
    QPoint entries[4] = {p0, p0, p0, p0};
    switch (splitKind) {
    case 1:
        entries[1] = p2;
        entries[3] = p2;
        break;
    case 2:
        entries[2] = p1;
        entries[3] = p1;
        break;
    case 3:
        entries[1] = p2;
        entries[2] = p1;
        entries[3] = p3;
        break;
    default:
        break;
    }
    // Each entry stores the vertical value before the horizontal one, the reverse of QPoint's
    // order.
    for (const QPoint &e : entries)
        out << qint32(e.y()) << qint32(e.x()) << qint32(0);
    // These twelve values complete the 24. The reader consumes them but builds its panes from the
    // first twelve alone.
    out << qint32(0) << qint32(p0.x()) << qint32(0);
    out << qint32(0) << qint32(a.x()) << qint32(0);
    out << qint32(p0.y()) << qint32(0) << qint32(0);
    out << qint32(b.y()) << qint32(0) << qint32(0);
}

int dataWindowSplitKind(const DataWindow &window)
{
    bool horizontal = false, vertical = false;
    if (window.isViewStatePending() || !window.hasWidgets()) {
        horizontal = window.viewState().horizontalSplit;
        vertical = window.viewState().verticalSplit;
    } else {
        horizontal = window.dataTable()->isHSplit();
        vertical = window.dataTable()->isVSplit();
    }
    return (horizontal ? 1 : 0) + (vertical ? 2 : 0);
}
