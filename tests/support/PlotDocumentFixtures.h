#pragma once

// What the plot and layout document tests share: the live window counts,
// a plot's document bytes and their read into a window, a file's bytes,
// and the page painted as a picture copy paints it.

#include "datawindow/DataWindow.h"
#include "files/PlotDocument.h"
#include "objects/AbstractPObject.h"
#include "plot/Plot.h"
#include "plotwindow/PlotWindow.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDataStream>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QtTest>

// Closed windows go at the next turn of the loop; counts are read after.
inline void settle()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

struct WindowCounts
{
    int data = DataWindow::liveCount;
    int plots = PlotWindow::liveCount;
    bool operator==(const WindowCounts &o) const { return data == o.data && plots == o.plots; }
};

inline char *toString(const WindowCounts &c)
{
    return QTest::toString(QStringLiteral("%1 data, %2 plot windows").arg(c.data).arg(c.plots));
}

inline QByteArray documentBytes(PlotWindow *window, bool includeData = true)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QDataStream out(&buffer);
    if (writePlotDocument(out, window, PlotDocument::CurrentVersion, includeData) != 0)
        return QByteArray();
    return bytes;
}

// A new window that read the bytes; result 0 or the reader's code. The
// buffer is read unbuffered: the reader takes its fields a few bytes at a
// time, and the copy through QIODevice's own buffer took most of the time
// of the tests that read a document cut at every offset.
inline int readInto(const QByteArray &bytes, PlotWindow *window)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    int version = 0;
    return readPlotFile(&buffer, window, false, version);
}

inline QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The page painted as a picture copy paints it, at dpi.
inline QImage paintPage(PlotWindow *window, double dpi)
{
    Plot *plot = window->plot();
    const QSizeF page = plot->settings.dimensions.pageRect.size() * (dpi / 72.0);
    QImage image(page.toSize(), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    plot->drawLayoutItems(painter, QRectF(QPointF(0, 0), page), dpi, dpi / 72.0, AbstractPObject::Copy, false);
    return image;
}
