// The plot record of plot and layout documents: everything a plot is made
// of, with private copies of its data windows when asked.

#include "plot/PlotDocumentRecord.h"

#include "plot/Plot.h"

#include "core/AppShell.h"
#include "core/ColorPalette.h"
#include "core/RecentFonts.h"
#include "core/StreamPrimitives.h"
#include "core/ZPException.h"
#include "data/ColumnCurveFit.h"
#include "data/DataTable.h"
#include "data/Worksheet.h"
#include "datawindow/DataDocument.h"
#include "datawindow/DataWindow.h"
#include "objects/LayoutObject.h"
#include "objects/TableObject.h"
#include "plot/PlotRecordHeader.h"

#include <QDataStream>
#include <QHash>

namespace {

constexpr int CurrentDataRecordVersion = 14;
constexpr int FirstGeneralFitTableVersion = 22;
// The documents of version 21 hold a bare list of fits.
constexpr int MaxVersion21Fits = 10000;
constexpr int MaxDataWindows = 200;
constexpr int MaxFitsPerColumn = 10000;
// A mark point is a tag, a version, two doubles and a word.
constexpr qint64 MarkPointBytes = 4 + 2 + 16 + 2;
constexpr qint64 MaxMarkPoints = qint64(1) << 28;
// Qt streams a colour as a colour-model byte and five words.
constexpr qint64 ColorBytes = 1 + 5 * 2;
// A window entry holds at least its title's length, id, flag, four rows
// and columns and its fitted-column count.
constexpr qint64 WindowEntryBytes = 4 + 4 + 1 + 16 + 4;
// A curve fit's record is at least its tag and version.
constexpr qint64 CurveFitBytes = 6;

void checkStream(const QDataStream &in)
{
    if (in.status() != QDataStream::Ok)
        throwDamagedStream();
}

qint32 readCount(QDataStream &in, qint64 bytesPerElement, qint64 limit)
{
    qint32 count = 0;
    in >> count;
    checkStream(in);
    checkStreamCount(in, count, bytesPerElement, limit);
    return count;
}

QPointF readPoint(QDataStream &in)
{
    const double x = readDouble(in);
    const double y = readDouble(in);
    return QPointF(x, y);
}

void writePoint(QDataStream &out, const QPointF &p)
{
    writeDouble(out, p.x());
    writeDouble(out, p.y());
}

// Qt's form of a vector of colours, read with its count checked first. A
// palette of another length than 72 is brought to 72 (from the built-in
// palette), so that every colour index of the settings has its colour.
QVector<QColor> readPalette(QDataStream &in)
{
    quint32 count = 0;
    in >> count;
    checkStream(in);
    if (count > quint32(ColorPaletteSize))
        throwDamagedStream();
    checkStreamCount(in, qint64(count), ColorBytes, ColorPaletteSize);
    QVector<QColor> palette;
    initColorPalette(palette);
    for (quint32 i = 0; i < count; ++i)
        palette[int(i)] = readColor(in);
    checkStream(in);
    return palette;
}

void writePalette(QDataStream &out, const QVector<QColor> &palette)
{
    out << quint32(palette.size());
    for (const QColor &c : palette)
        out << c;
}

DataWindow *dataWindowById(int id)
{
    AppShell *shell = appShell();
    return shell ? qobject_cast<DataWindow *>(shell->windowById(WindowKind::Data, id)) : nullptr;
}

// One stored data window: where its rows stand and its columns' fits.
struct WindowRange
{
    bool has = false;
    qint32 firstRow = 0, lastRow = 0, firstColumn = 0, lastColumn = 0;
};

void writeWindowEntry(QDataStream &out, DataWindow *window, const QString &title, const WindowRange &range)
{
    out << title << qint32(window->windowId()) << range.has << range.firstRow << range.lastRow
        << range.firstColumn << range.lastColumn;
    if (writeDataDocument(out, window, CurrentDataRecordVersion) != 0)
        out.setStatus(QDataStream::WriteFailed);
    const Worksheet &sheet = *window->worksheet();
    out << qint32(sheet.countColumnsWithFits());
    for (int c = 0; c < sheet.columnCount(); ++c) {
        if (!sheet.columnHasFitResults(c))
            continue;
        const QVector<ColumnCurveFit> &fits = *sheet.columnFitResults(c);
        out << qint32(c) << qint32(fits.size());
        for (const ColumnCurveFit &fit : fits)
            fit.write(out);
    }
}

// The stored range selected in the window's grid, brought inside it.
void selectStoredRange(DataWindow *window, const WindowRange &range)
{
    if (range.has)
        selectPlotDataRange(window, range.firstRow, range.lastRow, range.firstColumn, range.lastColumn);
}

// The first used entry that draws from the window, -1 for none.
int indexOfWindow(const PlotDataSelection &selection, qint32 windowId)
{
    for (int i = 0; i < selection.count(); ++i) {
        if (selection.entries[i].dataWindowId == windowId)
            return i;
    }
    return -1;
}

// The layout items under the group, depth first in item order.
void collectLayoutObjects(const Plot &plot, int group, QVector<LayoutObject *> &out, int depth)
{
    if (depth > plot.items.order.size())
        return;
    for (int c : plot.items.children(group)) {
        const int kind = plot.items.itemKind(c);
        if (kind == AbstractPObject::Layout) {
            const int slot = plot.items.order.at(c).itemIndex;
            out.append(static_cast<LayoutObject *>(plot.items.objects.at(slot).object()));
        } else if (kind == AbstractPObject::Group) {
            collectLayoutObjects(plot, c, out, depth + 1);
        }
    }
}

void readDataWindows(Plot &plot, QDataStream &in);

void addPlotFontsToRecentList(const Plot &plot)
{
    QStringList families = collectPlotFontFamilies(plot);
    families.removeAll(QString());
    RecentFonts::instance()->addFamilies(families);
}

} // namespace

// Writing ---------------------------------------------------------------------

QVector<DataWindow *> plotDocumentDataWindows(const Plot &plot)
{
    QVector<DataWindow *> windows;
    if (plot.hasOwnDataWindows()) {
        for (const QPointer<DataWindow> &w : plot.privateDataWindows) {
            if (w && !windows.contains(w.data()))
                windows.append(w.data());
        }
        return windows;
    }
    QVector<int> ids;
    for (const PlotDataSelectionEntry &e : plot.dataSelection.entries) {
        if (!ids.contains(e.dataWindowId))
            ids.append(e.dataWindowId);
    }
    for (int id : qAsConst(ids)) {
        if (DataWindow *w = dataWindowById(id))
            windows.append(w);
    }
    return windows;
}

void writePlotRecord(const Plot &plot, QDataStream &out, int documentVersion, bool includeData)
{
    Q_UNUSED(documentVersion);
    const PlotDataSelection &dataSelection = plot.dataSelection;
    PlotRecordHeader::write(out);
    out << plot.fresh << plot.showRulers << plot.showGrid;
    writePoint(out, plot.viewOrigin());
    plot.settings.write(out);
    plot.items.write(out, 0);
    writePalette(out, plot.colorPalette);
    plot.frameGeometry.write(out);
    plot.displayList.write(out);
    plot.pointList.write(out);
    out << qint32(plot.markPoints.size());
    PlotMarkPoint::writeAll(out, plot.markPoints);
    out << plot.selfContained;
    writeGeneralFitTable(out, plot.generalFits);

    const bool ownMode = plot.hasOwnDataWindows();
    if (dataSelection.isEmpty() && !ownMode) {
        out << false;
        return;
    }
    out << includeData;
    if (!includeData)
        return;
    dataSelection.write(out);

    const QVector<DataWindow *> windows = plotDocumentDataWindows(plot);
    out << qint32(windows.size());
    for (DataWindow *w : qAsConst(windows)) {
        WindowRange range;
        QString title;
        if (ownMode) {
            title = w->name;
            const Worksheet &sheet = *w->worksheet();
            if (sheet.hasMultiCellSelection()) {
                const DataTableCellRange r = sheet.selectionRange();
                range.has = true;
                range.firstRow = r.startRow;
                range.lastRow = r.endRow;
                range.firstColumn = r.startColumn;
                range.lastColumn = r.endColumn;
            }
        } else {
            title = DataWindow::copyName(*w);
            const int i = indexOfWindow(dataSelection, w->windowId());
            if (i >= 0) {
                const PlotDataSelectionEntry &e = dataSelection.entries[i];
                range.has = e.rangeFromSelection != 0;
                range.firstRow = e.firstRow;
                range.lastRow = e.lastRow;
                range.firstColumn = e.firstColumn;
                range.lastColumn = e.lastColumn;
            }
        }
        writeWindowEntry(out, w, title, range);
    }
}

// Reading ---------------------------------------------------------------------

void readPlotRecord(Plot &plot, QDataStream &in, int documentVersion)
{
    PlotRecordHeader::read(in);
    // Fields 3 to 21 are read whole before the plot takes them, so that a
    // record that breaks off leaves the plot as it was.
    bool notCalculated = false, rulers = false, grid = false;
    in >> notCalculated >> rulers >> grid;
    checkStream(in);
    const QPointF origin = readPoint(in);
    PlotSettings readSettings = plot.settings;
    readSettings.read(in);
    checkStream(in);

    PlotItemList readItems(&plot);
    readItems.read(in);
    const QVector<QColor> palette = readPalette(in);
    PlotFrameGeometry geometry;
    geometry.read(in);
    PlotDisplayList list;
    list.read(in);
    PlotPointList points;
    points.read(in);
    checkStream(in);
    const qint32 markCount = readCount(in, MarkPointBytes, MaxMarkPoints);
    QVector<PlotMarkPoint> marks(markCount);
    PlotMarkPoint::readAll(in, marks);
    bool privateData = false;
    in >> privateData;
    checkStream(in);

    GeneralFitTable fits;
    if (documentVersion < FirstGeneralFitTableVersion) {
        const qint32 n = readCount(in, CurveFitBytes, MaxVersion21Fits);
        for (qint32 i = 0; i < n; ++i) {
            GeneralFit fit;
            readGeneralFit(in, fit);
            fits.appendFit(fit);
        }
    } else {
        readGeneralFitTable(in, fits);
    }
    checkStream(in);

    plot.fresh = notCalculated;
    plot.showRulers = rulers;
    plot.showGrid = grid;
    plot.setViewOrigin(origin);
    plot.settings = readSettings;
    plot.items.order.swap(readItems.order);
    plot.items.objects.swap(readItems.objects);
    plot.items.labels.swap(readItems.labels);
    plot.items.objectsFull = false;
    plot.items.labelsFull = false;
    plot.colorPalette = palette;
    plot.frameGeometry = geometry;
    plot.displayList = list;
    plot.pointList = points;
    plot.markPoints = marks;
    plot.selfContained = privateData;
    plot.generalFits = fits;
    plot.setPageGeometry(plot.settings.dimensions, false);

    bool hasData = false;
    in >> hasData;
    checkStream(in);
    // Copies of an earlier document are no one's data any more.
    plot.releaseOwnDataWindows();
    plot.dataSelection.reset();
    if (hasData)
        readDataWindows(plot, in);
    addPlotFontsToRecentList(plot);
}

namespace {

void readDataWindows(Plot &plot, QDataStream &in)
{
    PlotDataSelection readSelection;
    QVector<QPointer<DataWindow>> made;
    QHash<qint32, qint32> newIdOf;
    bool failed = false;
    try {
        readSelection.read(in);
        const qint32 count = readCount(in, WindowEntryBytes, MaxDataWindows);
        AppShell *shell = appShell();
        for (qint32 i = 0; i < count && !failed; ++i) {
            QString title;
            qint32 oldId = 0;
            WindowRange range;
            in >> title >> oldId >> range.has >> range.firstRow >> range.lastRow >> range.firstColumn
                >> range.lastColumn;
            checkStream(in);
            auto *window = qobject_cast<DataWindow *>(shell ? shell->newDataWindow(2, 100, NewWindowFlag::Hidden)
                                                            : nullptr);
            if (!window) {
                failed = true;
                break;
            }
            made.append(window);
            if (readEmbeddedDataWindow(in, window)) {
                failed = true;
                break;
            }
            window->setPlotDataCopy(true);
            newIdOf.insert(oldId, window->windowId());
            window->setWindowName(title);
            selectStoredRange(window, range);

            Worksheet &sheet = *window->worksheet();
            const qint32 fitted = readCount(in, 8, qMax(0, sheet.columnCount()));
            for (qint32 k = 0; k < fitted; ++k) {
                qint32 column = 0;
                in >> column;
                const qint32 n = readCount(in, CurveFitBytes, MaxFitsPerColumn);
                QVector<ColumnCurveFit> fits(n);
                for (ColumnCurveFit &fit : fits)
                    fit.read(in);
                checkStream(in);
                if (column < 0 || column >= sheet.columnCount()) {
                    failed = true;
                    break;
                }
                *sheet.columnFitResults(column) = fits;
            }
        }
    } catch (const ZPException &) {
        failed = true;
    }
    if (failed) {
        for (const QPointer<DataWindow> &w : qAsConst(made)) {
            if (w)
                w->closeWindow(WinSaveOption::CloseWithoutSaving);
        }
        plot.clearOwnDataList();
        throw ZPException(8, 11);
    }
    for (const QPointer<DataWindow> &w : qAsConst(made))
        plot.addOwnDataWindow(w);
    for (PlotDataSelectionEntry &e : readSelection.entries)
        e.setWindow(newIdOf.value(e.dataWindowId, 0));
    plot.dataSelection = readSelection;
}

} // namespace

void selectPlotDataRange(DataWindow *window, int firstRow, int lastRow, int firstColumn, int lastColumn)
{
    const Worksheet &sheet = *window->worksheet();
    const int rows = sheet.rowCount();
    const int columns = sheet.columnCount();
    DataTable *table = window->dataTable();
    if (!table || rows < 1 || columns < 1)
        return;
    const auto clampTo = [](int v, int n) { return qBound(0, v, n - 1); };
    const int r0 = clampTo(firstRow, rows), r1 = clampTo(lastRow, rows);
    const int c0 = clampTo(firstColumn, columns), c1 = clampTo(lastColumn, columns);
    table->setSelectionRange(DataTableCellRange(qMin(r0, r1), qMin(c0, c1), qMax(r0, r1), qMax(c0, c1)),
                             DataTableCell(r0, c0), false);
}

// Fonts -----------------------------------------------------------------------

QStringList collectPlotFontFamilies(const Plot &plot)
{
    const PlotSettings &settings = plot.settings;
    const PlotItemList &items = plot.items;
    QStringList families;
    const auto add = [&families](const QString &family) {
        if (!families.contains(family))
            families.append(family);
    };
    add(settings.labelOptions.alternateFamily);
    for (const LAttributes &a : settings.labelKindAttributes)
        add(a.fontFamily);
    for (const PlotLabel &label : items.labels) {
        if (label.flags & PlotLabel::FreeSlot)
            continue;
        for (const QString &family : label.text.fontFamilies())
            add(family);
    }
    for (const PlotObject &holder : items.objects) {
        if ((holder.flags & PlotObject::Empty) || !holder.hasObject() || holder.kind() != AbstractPObject::Table)
            continue;
        for (const QString &family : static_cast<const TableObject *>(holder.object())->table.usedFontFamilies())
            add(family);
    }
    return families;
}

int countLayoutObjects(const Plot &plot)
{
    QVector<LayoutObject *> layouts;
    collectLayoutObjects(plot, PlotItemList::kRoot, layouts, 0);
    return layouts.size();
}

LayoutObject *layoutObjectAt(const Plot &plot, int n)
{
    QVector<LayoutObject *> layouts;
    collectLayoutObjects(plot, PlotItemList::kRoot, layouts, 0);
    return n >= 1 && n <= layouts.size() ? layouts.at(n - 1) : nullptr;
}
