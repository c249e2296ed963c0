/*
 * Connects each kind of document to the functions that read or write it, and finds the window they
 * work on. The picture and save paths return true for failure, while several open paths hand back
 * what the document functions return. Windows arrive as WindowBase and are narrowed with
 * qobject_cast, which gives null for a window of another type. The application object is looked up
 * on each call, and its absence is allowed for.
 */
#include "app/AppDocumentKinds.h"

#include "app/ZPApplication.h"
#include "core/DocumentHeader.h"

#include "core/FileTypes.h"
#include "exchange/BiffWorkbookReader.h"
#include "exchange/LegacyBiffReader.h"
#include "exchange/XlsxImport.h"
#include "files/CompoundFileSignature.h"
#include "files/DelimitedTextImport.h"
#include "files/LayoutDocument.h"
#include "files/PlotDocument.h"
#include "plotscript/PlotScriptDocument.h"
#include "plotscript/PlotScriptWindow.h"
#include "plot/Plot.h"
#include "plotwindow/LayoutWindow.h"

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPicture>
#include <QSvgRenderer>

namespace {

// The file header of PICT files, which the picture bytes follow.
constexpr qint64 kPictFileHeaderBytes = 512;

// True when the picture could not be read or placed.
bool placePictFile(Plot &plot, const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || !file.seek(kPictFileHeaderBytes))
        return true;
    // Seeking past the end of a file can succeed, so a file no longer than the header shows up
    // here as empty bytes and counts as a failure.
    const QByteArray pict = file.readAll();
    return pict.isEmpty() || plot.addPictObject(pict, PlotItemList::kRoot, true);
}

bool placeSvgFile(Plot &plot, const QString &path)
{
    QSvgRenderer svg(path);
    if (!svg.isValid())
        return true;
    const QRectF box = svg.viewBoxF();
    QPicture picture;
    {
        // The inner block ends the painter, and with it the recording, before the picture is used
        // below.
        QPainter painter(&picture);
        painter.setClipRect(box);
        svg.render(&painter, box);
    }
    // The view box may have fractional edges, but a picture's bounds are integers. toAlignedRect()
    // rounds outwards, so nothing inside the box is cut off: a width of 10.2 from 0 becomes 11.
    picture.setBoundingRect(box.toAlignedRect());
    return plot.addPictureObject(picture, PlotItemList::kRoot, true);
}

} // namespace

bool AppDocumentKinds::importTextFile(int kind, const QString &path, OpenFlags flags, bool &report)
{
    return openTextDocument(kind, path, flags, report);
}

bool AppDocumentKinds::importWorkbook(int kind, const QString &path, bool merge, bool &report)
{
    if (kind == FileTypes::XlsxKind)
        return importXlsxWorkbook(path);
    // Kinds 10 to 14 are told apart below by the file's content, not by their number; other kinds
    // go to the base class.
    if (kind < 10 || kind > 14)
        return DocumentKindHandlers::importWorkbook(kind, path, merge, report);
    // A compound file holds a whole workbook, which is never merged.
    if (isCompoundFile(path))
        return merge || importExcelWorkbook(path);
    return openLegacyExcelFile(path, merge);
}

bool AppDocumentKinds::openPlotFile(const QString &path, bool &report, int &result, bool print)
{
    return openPlotDocument(path, report, result, print);
}

bool AppDocumentKinds::openLayoutFile(const QString &path, bool &report, int &result, bool show)
{
    ZPApplication *app = ZPApplication::instance();
    LayoutWindow *layout = app ? app->layoutWindow() : nullptr;
    if (!layout && app)
        layout = app->createNewLayoutWin(false);
    // Reached without a window when there is no application object or no layout window could be
    // had. Past this point app is not null, since layout came from it, so the callback below can
    // use it.
    if (!layout) {
        result = DocumentResult::CannotOpen;
        return true;
    }
    // The layout's own file, replaced, is a recent one.
    return openLayoutDocument(layout, path, report, result, show, [app](const QString &previous) {
        app->recentLayouts.addFile(RecentFile::fromPath(previous));
    });
}

bool AppDocumentKinds::openScriptFile(const QString &path, bool &report, bool show)
{
    ZPApplication *app = ZPApplication::instance();
    return openScriptDocument(app ? app->plotScriptWindow() : nullptr, path, report, show);
}

bool AppDocumentKinds::placePicture(int kind, const QString &path, WindowBase *target, bool &)
{
    // The layout window is a plot window of its own plot.
    auto *window = qobject_cast<PlotWindow *>(target);
    Plot *plot = window ? window->plot() : nullptr;
    if (!plot)
        return true;
    // Each branch sets this to true on failure, the same sense as the return value.
    bool failed;
    if (kind == FileTypes::PictKind || kind == FileTypes::PctKind)
        failed = placePictFile(*plot, path);
    else if (kind == FileTypes::SvgKind)
        failed = placeSvgFile(*plot, path);
    else
        failed = plot->addImageObject(QImage(path), PlotItemList::kRoot, true);
    if (!failed) {
        if (ZPApplication *app = ZPApplication::instance()) {
            // The flag is raised before the update call. A failed placement skips both, as the
            // plot has gained nothing to show.
            app->layoutUpdatePending = true;
            app->updateLayoutForPlot(-1);
        }
    }
    return failed;
}

bool AppDocumentKinds::savePlotFile(WindowBase *window, const QString &path, int version, bool includeData)
{
    auto *plot = qobject_cast<PlotWindow *>(window);
    // The leading :: is needed because this method has the same name as the free function and
    // would hide it. The comparison turns any result but Ok into true.
    return ::savePlotFile(plot, path, version, includeData, true) != DocumentResult::Ok;
}

bool AppDocumentKinds::saveLayoutFile(WindowBase *window, const QString &path, int version, bool group)
{
    auto *layout = qobject_cast<LayoutWindow *>(window);
    // As in savePlotFile, :: reaches the free function and any result but Ok becomes true.
    return ::saveLayoutFile(layout, path, version, group, true) != DocumentResult::Ok;
}

bool AppDocumentKinds::savePlotScript(WindowBase *window, const QString &path)
{
    return writeScriptFile(qobject_cast<PlotScriptWindow *>(window), path, true);
}
