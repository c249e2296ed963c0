#pragma once

// Plot, layout and data documents as the program writes them, each with
// one field forged into what a damaged or hostile file holds: the cases
// that once crashed or overflowed when such a file was opened, shown,
// activated and painted. The regression test opens each through the open
// dispatcher; the plot-document fuzz target starts from them. They are
// made from a running program (a main window and its register), since
// the fields live in what its windows write.

#include "app/ZPApplication.h"
#include "core/WindowBase.h"
#include "data/Worksheet.h"
#include "datawindow/DataDocument.h"
#include "datawindow/DataWindow.h"
#include "files/LayoutDocument.h"
#include "files/PlotDocument.h"
#include "objects/AbstractPObject.h"
#include "objects/GroupObject.h"
#include "objects/PlotObject.h"
#include "objects/TableObject.h"
#include "plot/Plot.h"
#include "plot/PlotDataSelection.h"
#include "plot/PlotMarkPoint.h"
#include "plotwindow/LayoutWindow.h"
#include "plotwindow/PlotWindow.h"
#include "support/Fixtures.h"

#include <QBuffer>
#include <QColor>
#include <QDataStream>
#include <QFile>
#include <QSet>
#include <QtEndian>

#include <climits>

namespace HostileDocuments {

// What opening the file must give: refused as damage (nothing opens and
// the open windows stay as they were), or opened with the value bounded.
enum class Outcome { Refused, Opened };

struct Case
{
    QByteArray name;
    QString suffix;   // the document kind's file suffix
    QByteArray bytes;
    Outcome outcome;
};

// A colour no other field holds, to find the palette entry by.
inline QColor markerColor()
{
    return QColor::fromRgba64(0x1357, 0x2468, 0x9ace, 0xbdf0);
}

// A window size no other field holds, to find the stored data window's.
constexpr int MarkerWidth = 617;
constexpr int MarkerHeight = 433;

inline QByteArray bigEndian16(quint16 v)
{
    QByteArray b(2, 0);
    qToBigEndian(v, b.data());
    return b;
}

inline QByteArray bigEndian32(quint32 v)
{
    QByteArray b(4, 0);
    qToBigEndian(v, b.data());
    return b;
}

// The bytes with the marker found and what follows its start at offset
// replaced; empty when the marker is not there (the writer changed).
inline QByteArray forged(QByteArray bytes, const QByteArray &marker, int offset, const QByteArray &with)
{
    const int at = bytes.indexOf(marker);
    if (at < 0 || at + offset < 0 || at + offset + with.size() > bytes.size())
        return QByteArray();
    bytes.replace(at + offset, with.size(), with);
    return bytes;
}

// Qt's stream form of the marker colour after its colour model byte: alpha, red,
// green, blue.
inline QByteArray markerColorBytes()
{
    const QRgba64 c = markerColor().rgba64();
    return bigEndian16(c.alpha()) + bigEndian16(c.red()) + bigEndian16(c.green()) + bigEndian16(c.blue());
}

inline QByteArray plotBytes(PlotWindow *window, bool includeData)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QDataStream out(&buffer);
    return writePlotDocument(out, window, PlotDocument::CurrentVersion, includeData) == 0 ? bytes : QByteArray();
}

// The plot as a document of an earlier release (17 or 19), with its data.
inline QByteArray olderPlotBytes(PlotWindow *window, int version)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QDataStream out(&buffer);
    return writeLegacyPlotDocument(out, window, version, false, true) == 0 ? bytes : QByteArray();
}

inline PlotWindow *emptyPlotWindow(ZPApplication *app)
{
    return app->createPlotWindow(app->plotSettings, app->generalFits, app->plotSettings.plotType, NewWindowFlags());
}

// A plot window showing a box, its palette holding the marker colour.
inline PlotWindow *boxPlot(ZPApplication *app)
{
    PlotWindow *w = emptyPlotWindow(app);
    if (!w)
        return nullptr;
    Plot *plot = w->plot();
    AbstractPObject *box = PlotObject::makeObject(AbstractPObject::Box);
    box->setGeometry(plot->items, QRectF(plot->settings.dimensions.pageRect.topLeft() + QPointF(30, 30),
                                         QSizeF(80, 50)));
    plot->items.addObjectItem(PlotObject(box), PlotItemList::kRoot, -1, -1, false);
    plot->colorPalette[7] = markerColor();
    return w;
}

// The plot draws the first two columns of d, rows 0 to 2.
inline void plotFirstThreeRows(PlotWindow *w, const DataWindow *d)
{
    PlotDataSelectionEntry entry(d->windowId());
    entry.appendColumn(0);
    entry.appendColumn(1);
    entry.lastRow = 2;
    w->plot()->dataSelection.entries.append(entry);
}

// The live frames of the window register.
inline QSet<QWidget *> registeredFrames(const ZPApplication *app)
{
    QSet<QWidget *> frames;
    for (const QPointer<QWidget> &frame : app->windowList) {
        if (frame)
            frames.insert(frame.data());
    }
    return frames;
}

// The layout window's page as its document holds it, to tell it unchanged.
inline QByteArray layoutBytes(ZPApplication *app)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QDataStream out(&buffer);
    writeLayoutDocument(out, app->layoutWindow(), LayoutDocument::CurrentVersion, false);
    return bytes;
}

// Every case; the windows made on the way are closed again.
inline QVector<Case> cases(ZPApplication *app)
{
    QVector<Case> all;
    const QString plotSuffix = QStringLiteral("ypc");
    const auto add = [&all](const char *name, const QString &suffix, const QByteArray &bytes, Outcome outcome) {
        if (!bytes.isEmpty())
            all.append(Case{name, suffix, bytes, outcome});
    };

    // Colours whose model byte Qt does not know.
    if (PlotWindow *w = boxPlot(app)) {
        const QByteArray sound = plotBytes(w, false);
        add("sound plot", plotSuffix, sound, Outcome::Opened);
        for (const char model : {char(-127), char(-1), char(66), char(127)}) {
            add("palette colour of an unknown model", plotSuffix,
                forged(sound, markerColorBytes(), -1, QByteArray(1, model)), Outcome::Refused);
        }
        // A hue past 360 degrees.
        add("palette hue past 360", plotSuffix,
            forged(sound, markerColorBytes(), -1, QByteArray(1, char(2)) + bigEndian16(0xffff) + bigEndian16(40000)),
            Outcome::Refused);
        w->closeWindow(WinSaveOption::CloseWithoutSaving);
    }

    // Page rectangles no page can have.
    for (const QRectF &page : {QRectF(0, 0, 3e9, 3e9), QRectF(0, 0, qQNaN(), 100), QRectF(-1e300, 0, 10, 10)}) {
        if (PlotWindow *w = boxPlot(app)) {
            w->plot()->settings.dimensions.pageRect = page;
            add("page rectangle beyond int", plotSuffix, plotBytes(w, false), Outcome::Refused);
            w->closeWindow(WinSaveOption::CloseWithoutSaving);
        }
    }
    if (PlotWindow *w = boxPlot(app)) {
        w->plot()->settings.dimensions.innerRect = QRectF(0, 0, 1e12, -5);
        add("inner rectangle beyond int", plotSuffix, plotBytes(w, false), Outcome::Refused);
        w->closeWindow(WinSaveOption::CloseWithoutSaving);
    }

    // A table far off the page.
    if (PlotWindow *w = boxPlot(app)) {
        ZPTable table;
        table.setSize(2, 2, true);
        auto *object = new TableObject(QPointF(3e15, -2e15), table, ObjectAttributes());
        w->plot()->items.addObjectItem(PlotObject(object), PlotItemList::kRoot, -1, -1, false);
        add("table far off the page", plotSuffix, plotBytes(w, false), Outcome::Refused);
        w->closeWindow(WinSaveOption::CloseWithoutSaving);
    }

    // Mark points far off the page: kept, and not drawn.
    if (PlotWindow *w = boxPlot(app)) {
        w->plot()->markPoints = {PlotMarkPoint(3e12, -4e12, 0), PlotMarkPoint(qInf(), 10, 0),
                                 PlotMarkPoint(3000, 3000, 0)};
        add("mark points far off the page", plotSuffix, plotBytes(w, false), Outcome::Opened);
        w->closeWindow(WinSaveOption::CloseWithoutSaving);
    }

    // A stored data window of height INT_MIN, in a data document and in the
    // data part of a plot document.
    if (DataWindow *d = app->createDataWindow(2, 3, NewWindowFlags())) {
        d->worksheet()->setCellValue(0, 0, 1.5);
        d->worksheet()->setCellValue(1, 1, -2.25);
        d->resize(MarkerWidth, MarkerHeight);
        resizeWindowFrame(d, QSize(MarkerWidth, MarkerHeight));
        const QByteArray size = bigEndian32(MarkerWidth) + bigEndian32(MarkerHeight);
        const QByteArray tallest = bigEndian32(quint32(INT_MIN));
        QByteArray data;
        {
            QBuffer buffer(&data);
            buffer.open(QIODevice::WriteOnly);
            QDataStream out(&buffer);
            if (writeDataDocument(out, d, 14) != 0)
                data.clear();
        }
        add("data window of height INT_MIN", QStringLiteral("yda"), forged(data, size, 4, tallest), Outcome::Opened);
        if (PlotWindow *w = boxPlot(app)) {
            plotFirstThreeRows(w, d);
            add("plot data window of height INT_MIN", plotSuffix, forged(plotBytes(w, true), size, 4, tallest),
                Outcome::Opened);
            w->closeWindow(WinSaveOption::CloseWithoutSaving);
        }
        d->closeWindow(WinSaveOption::CloseWithoutSaving);
    }

    // Plot documents of the earlier releases with their data part, and one
    // whose label count runs past its stream.
    if (DataWindow *d = app->createDataWindow(2, 3, NewWindowFlags())) {
        for (int r = 0; r < 3; ++r) {
            d->worksheet()->setCellValue(r, 0, r);
            d->worksheet()->setCellValue(r, 1, r * r + 0.5);
        }
        if (PlotWindow *w = boxPlot(app)) {
            plotFirstThreeRows(w, d);
            add("older plot of version 19", plotSuffix, olderPlotBytes(w, 19), Outcome::Opened);
            add("older plot of version 17", plotSuffix, olderPlotBytes(w, 17), Outcome::Opened);
            QByteArray forgedCount = olderPlotBytes(w, 19);
            // The version, three lengths, four rectangles, three words,
            // the mark count: then the label count.
            constexpr int LabelCountAt = 2 + 12 + 32 + 6 + 4;
            if (forgedCount.size() > LabelCountAt + 4) {
                forgedCount.replace(LabelCountAt, 4, bigEndian32(0x7fffffff));
                add("older plot with a label count past its stream", plotSuffix, forgedCount, Outcome::Refused);
            }
            w->closeWindow(WinSaveOption::CloseWithoutSaving);
        }
        d->closeWindow(WinSaveOption::CloseWithoutSaving);
    }

    // Plot documents of the oldest releases, built by the fixture script:
    // one with its private data windows, one with labels, shapes and lines,
    // and the first with its label count past its stream.
    for (const char *name : {"oldest_v9_data.ypc", "oldest_v7_column.ypc"}) {
        QFile file(fixturePath(QStringLiteral("files"), QString::fromLatin1(name)));
        if (file.open(QIODevice::ReadOnly))
            add(name, plotSuffix, file.readAll(), Outcome::Opened);
    }
    {
        QFile file(fixturePath(QStringLiteral("files"), QStringLiteral("oldest_v9_data.ypc")));
        QByteArray bytes = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        // The version, the picture length, three rectangles, 4 words, 30
        // words, the settings record, 10 words, one word, the mark count:
        // then the label count.
        constexpr int LabelCountAt = 2 + 4 + 24 + 8 + 40 + 54 + 20 + 2 + 2;
        if (bytes.size() > LabelCountAt + 2) {
            bytes.replace(LabelCountAt, 2, bigEndian16(0x7fff));
            add("oldest plot with a label count past its stream", plotSuffix, bytes, Outcome::Refused);
        }
    }

    // A layout whose page holds a colour of an unknown model.
    if (LayoutWindow *layout = app->layoutWindow()) {
        const QVector<QColor> palette = layout->plot()->colorPalette;
        layout->plot()->colorPalette[7] = markerColor();
        QByteArray bytes;
        {
            QBuffer buffer(&bytes);
            buffer.open(QIODevice::WriteOnly);
            QDataStream out(&buffer);
            if (writeLayoutDocument(out, layout, LayoutDocument::CurrentVersion, false) != 0)
                bytes.clear();
        }
        layout->plot()->colorPalette = palette;
        add("sound layout", QStringLiteral("ypl"), bytes, Outcome::Opened);
        add("layout colour of an unknown model", QStringLiteral("ypl"),
            forged(bytes, markerColorBytes(), -1, QByteArray(1, char(66))), Outcome::Refused);
    }
    // A layout page holding a group of two boxes, the group's kind word
    // turned into a box's. The page reads, but what it reads does not come
    // back when the layout is written and read again (which is how a read
    // layout goes over to the layout window): refused before the current
    // layout is touched.
    {
        LayoutWindow grouped;
        PlotItemList &items = grouped.plot()->items;
        const int group = items.addGroupItem(PlotItemList::kRoot, -1, GroupObject::UserGroup, -1);
        for (int i = 0; i < 2 && group >= 0; ++i) {
            AbstractPObject *box = PlotObject::makeObject(AbstractPObject::Box);
            box->setGeometry(items, QRectF(40 + 90 * i, 40, 80, 50));
            items.addObjectItem(PlotObject(box), group, -1, -1, false);
        }
        if (group >= 0)
            items.recalcGroupFrame(group);
        QByteArray groupRecord;
        for (const PlotObject &holder : items.objects) {
            const auto *g = holder.hasObject() && holder.kind() == AbstractPObject::Group
                                ? static_cast<const GroupObject *>(holder.object())
                                : nullptr;
            if (g && g->groupType == GroupObject::UserGroup) {
                QDataStream out(&groupRecord, QIODevice::WriteOnly);
                out << qint16(AbstractPObject::Group);
                writePlotObject(out, holder, 0);
            }
        }
        QByteArray bytes;
        {
            QBuffer buffer(&bytes);
            buffer.open(QIODevice::WriteOnly);
            QDataStream out(&buffer);
            if (group < 0 || writeLayoutDocument(out, &grouped, LayoutDocument::CurrentVersion, false) != 0)
                bytes.clear();
        }
        add("sound grouped layout", QStringLiteral("ypl"), bytes, Outcome::Opened);
        if (!groupRecord.isEmpty())
            add("layout group read as a box", QStringLiteral("ypl"),
                forged(bytes, groupRecord, 0, bigEndian16(AbstractPObject::Box)), Outcome::Refused);
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return all;
}

} // namespace HostileDocuments
