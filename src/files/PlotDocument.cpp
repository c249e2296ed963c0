/*
 * Reads and writes plot documents and opens them in windows. Reading takes the int16 version from
 * the stream, then goes to the current reader or to a registered codec for older versions; saving
 * makes the same choice by the version asked for. The codec, the window factory and the place
 * lookup are hooks that must be set before they are needed, and without them the calls report
 * failure. Exceptions from the record code are caught here and become results, so callers need
 * only check what is returned.
 */
#include "files/PlotDocument.h"

#include "core/AppServices.h"
#include "core/AppShell.h"
#include "core/DocumentHeader.h"
#include "core/SaveFailure.h"
#include "core/UpdatesHeld.h"
#include "core/ZPException.h"
#include "plot/PlotDocumentRecord.h"
#include "plotwindow/PlotToolScrollArea.h"
#include "plotwindow/PlotWindow.h"
#include "plotwindow/tools/PlotToolWidget.h"

#include <QDataStream>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QScopedValueRollback>

#include <cmath>
#include <exception>

namespace {

constexpr double DefaultScale = 72.0;

struct WindowHooks
{
    PlotWindowFactory factory;
    PlotWindowPlace place;
    OlderPlotCodec older;
};

// The hooks are built at the first call, so they can be registered at any point of the start-up.
// Until then each function in them is empty and is tested before use.
WindowHooks &hooks()
{
    static WindowHooks h;
    return h;
}

std::function<void(QDataStream &)> &writeFault()
{
    static std::function<void(QDataStream &)> fault;
    return fault;
}

bool isCurrentVersion(int version)
{
    return version >= PlotDocument::FirstCurrentVersion && version <= PlotDocument::CurrentVersion;
}

bool isOlderVersion(int version)
{
    return version >= PlotDocument::FirstVersion && version < PlotDocument::FirstCurrentVersion;
}

bool isLegacyWrittenVersion(int version)
{
    return version == PlotDocument::OlderVersion17 || version == PlotDocument::OlderVersion19;
}

// The palette shows what the plot just read holds.
void reloadToolPalette(PlotWindow *window)
{
    const PlotToolScrollArea *area = window->toolArea();
    if (PlotToolWidget *palette = area ? area->toolWidget() : nullptr)
        palette->updateToolValues();
}

// A stored scale the window can show: a resolution that is not a positive
// number is the 100 % one.
double usableScale(double dpi)
{
    // NaN, infinity, 0 and negative values all give 72.
    return std::isfinite(dpi) && dpi > 0 ? dpi : DefaultScale;
}

// Versions 21 to 23 after the int16 version; true on failure.
bool readCurrentPlotDocument(QDataStream &in, PlotWindow *window, int version)
{
    DocumentHeader header(DocumentKind::Plot);
    if (!checkDocumentHeader(in, header))
        return true;
    if (header.hasExportOptions)
        window->oleSettings = header.exportOptions;
    qint8 tools = 0;
    in >> tools;
    if (in.status() != QDataStream::Ok)
        return true;
    window->setPlotToolVisible(tools != 0, false);

    Plot *plot = window->plot();
    readPlotRecord(*plot, in, version);
    if (header.hasToolAttributes) {
        // Read into locals first, so that a document which ends here leaves the plot's own
        // attributes and arrow style as they were. The read still counts as failed through the
        // stream's status.
        ObjectAttributes attributes;
        qint32 arrowStyle = 0;
        in >> attributes >> arrowStyle;
        if (in.status() == QDataStream::Ok) {
            plot->drawingAttributes = attributes;
            window->setArrowToolStyle(arrowStyle);
        }
    }
    window->setPlotScaleControlDPI(usableScale(header.scale));
    window->setRulersVisible(plot->showRulers);
    reloadToolPalette(window);
    return in.status() != QDataStream::Ok;
}

} // namespace

bool readPlotBody(QDataStream &in, PlotWindow *window, int version, bool message)
{
    if (!window)
        return true;
    // Starts as true, and a reader that throws never assigns it, so whatever was read up to then
    // counts as a failure.
    bool failed = true;
    try {
        if (isCurrentVersion(version))
            failed = readCurrentPlotDocument(in, window, version);
        else
            failed = readOlderPlotDocument(in, window, version, message);
    } catch (const ZPException &) {
        failed = true;
    } catch (const std::exception &) {
        failed = true;
    }
    // The data windows of a document that broke off after its data part
    // belong to nothing the user will see.
    Plot *plot = window->plot();
    if (failed)
        plot->releaseOwnDataWindows();
    else
        // The stored bounds of the tables are those of the writer's last
        // layout, on its screen: laid out again as this window draws them,
        // they are right before the first draw.
        plot->relayoutTablesAsDrawn();
    return failed;
}

// Shows the tools without reading a flag for them. The rulers and the palette are brought up to
// date even after a failed read, so the window matches whatever the plot now holds.
bool readOlderPlotDocument(QDataStream &in, PlotWindow *window, int version, bool message)
{
    if (!window)
        return true;
    window->setPlotToolVisible(true, false);
    const auto &read = hooks().older.read;
    // The tests run from left to right, so the codec is called only for an older version and only
    // when a reader is set. readPlotBody sends every version that is not current here, and one
    // outside the range fails without touching the stream.
    const bool failed = !isOlderVersion(version) || !read || read(in, window, version, message);
    window->setRulersVisible(window->plot()->showRulers);
    reloadToolPalette(window);
    return failed || in.status() != QDataStream::Ok;
}

int readPlotFromStream(QDataStream &in, PlotWindow *window, bool message, int &version)
{
    if (!window)
        return DocumentResult::Unreadable;
    // Reading must not leave undo steps. The earlier value comes back on every way out of the
    // function.
    const QScopedValueRollback<bool> undoOff(window->undoRecordingOff, true);
    qint16 stored = 0;
    in >> stored;
    if (in.status() != QDataStream::Ok)
        return DocumentResult::Unreadable;
    // Set as soon as two bytes have been read, so the caller also learns a version that is then
    // refused. If the stream ends sooner, the variable keeps its old value.
    version = stored;
    if (stored < PlotDocument::FirstVersion || stored > PlotDocument::CurrentVersion)
        return DocumentResult::VersionOutOfRange;
    bool failed = false;
    {
        // The block ends the hold before the window size is reset below.
        const UpdatesHeld held(window);
        failed = readPlotBody(in, window, stored, message);
    }
    window->resetWindowSize();
    // Setting up the plot is not a change by the user, so the flag is cleared, after a failed read
    // as well.
    window->setModifiedFlag(false);
    return failed ? DocumentResult::Unreadable : DocumentResult::Ok;
}

int readPlotFile(QIODevice *device, PlotWindow *window, bool message, int &version)
{
    if (!device)
        return DocumentResult::Unreadable;
    QDataStream in(device);
    return readPlotFromStream(in, window, message, version);
}

// Puts out the header, the tools byte, the plot record and then the drawing attributes with the
// arrow style. readCurrentPlotDocument takes them in this order, so the two must change together.
int writePlotDocument(QDataStream &out, PlotWindow *window, int version, bool includeData)
{
    if (!window || !isCurrentVersion(version))
        return DocumentResult::WriteFailed;
    try {
        const Plot *plot = window->plot();
        DocumentHeader header(DocumentKind::Plot);
        header.fileVersion = qint16(version);
        header.scale = plot->resolution();
        header.exportOptions = window->oleSettings;
        if (writeDocumentHeader(out, header) != DocumentResult::Ok)
            return DocumentResult::WriteFailed;
        out << qint8(window->toolsShown() ? 1 : 0);
        writePlotRecord(*plot, out, version, includeData);
        out << plot->drawingAttributes << qint32(plot->arrowStyle);
    } catch (const ZPException &) {
        return DocumentResult::WriteFailed;
    } catch (const std::exception &) {
        return DocumentResult::WriteFailed;
    }
    return out.status() == QDataStream::Ok ? DocumentResult::Ok : DocumentResult::WriteFailed;
}

// A missing codec gives the same result as a version it cannot write. Otherwise the codec's result
// is passed on as it is, and only exceptions become WriteFailed.
int writeLegacyPlotDocument(QDataStream &out, PlotWindow *window, int version, bool layoutPlot, bool includeData)
{
    const auto &write = hooks().older.write;
    if (!window || !isLegacyWrittenVersion(version) || !write)
        return DocumentResult::VersionOutOfRange;
    try {
        return write(out, window, version, layoutPlot, includeData);
    } catch (const ZPException &) {
        return DocumentResult::WriteFailed;
    } catch (const std::exception &) {
        return DocumentResult::WriteFailed;
    }
}

// Writes through a QSaveFile, which replaces the target only at commit, so a failed save leaves an
// existing file as it was. Of the current versions only the newest is taken here, although
// writePlotDocument accepts the others. A refused version returns before the file is opened and
// shows no message.
int savePlotFile(PlotWindow *window, const QString &path, int version, bool includeData, bool showMessage)
{
    if (!window)
        return DocumentResult::WriteFailed;
    const bool legacy = isLegacyWrittenVersion(version);
    if (version != PlotDocument::CurrentVersion && !(legacy && hasOlderPlotWriter()))
        return DocumentResult::VersionOutOfRange;
    int result = DocumentResult::Ok;
    QSaveFile file(path);
    QString reason;
    if (!file.open(QIODevice::WriteOnly)) {
        result = DocumentResult::CannotOpen;
        reason = saveFailureReason(file);
    } else {
        QDataStream out(&file);
        result = legacy ? writeLegacyPlotDocument(out, window, version, false, includeData)
                        : writePlotDocument(out, window, version, includeData);
        // Runs after a good write and before the status check and the commit, so an error it sets
        // on the stream makes the save fail in the ordinary way.
        if (result == DocumentResult::Ok && writeFault())
            writeFault()(out);
        if (result == DocumentResult::Ok && out.status() != QDataStream::Ok)
            result = DocumentResult::WriteFailed;
        if (result == DocumentResult::Ok) {
            if (!file.commit()) {
                result = DocumentResult::WriteFailed;
                reason = saveFailureReason(file);
            }
        } else {
            // Before the cancel, which puts its own error in place.
            reason = saveFailureReason(file);
            file.cancelWriting();
        }
    }
    if (result == DocumentResult::Ok) {
        // The older layouts leave out part of the plot, so such a save does not count as saving
        // the document: the modified flag, the undo steps and the deferred warnings stay.
        if (!legacy) {
            window->setModifiedFlag(false);
            window->clearUndoStack();
            window->plot()->clearDeferredWarnings();
        }
    } else if (showMessage) {
        showSaveFailedMessage(path, reason);
    }
    return result;
}

// Returns the window, or null with the reason in result. report is only ever set to false here,
// when the user has been told already, so the caller must set it to true beforehand.
PlotWindow *readPlotDocumentWindow(const QString &path, bool &report, int &result)
{
    result = DocumentResult::CannotOpen;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return nullptr;
    // The version first: without the older reader no window is made for
    // the older documents.
    const QByteArray head = file.peek(2);
    // peek leaves the file at its start, and the reader takes the version again. The high byte
    // comes first, as QDataStream stores it by default: 0x00 0x13 is 19. A file shorter than two
    // bytes gives 0.
    const int version = head.size() == 2 ? qint16(quint16(quint8(head[0]) << 8 | quint8(head[1]))) : 0;
    if (isOlderVersion(version) && !hasOlderPlotReader()) {
        showNotImplementedMessage();
        report = false;
        result = DocumentResult::AlreadyReported;
        return nullptr;
    }
    PlotWindow *window = newDocumentPlotWindow(true);
    if (!window) {
        // The limit has been reported, or there is nothing to open into.
        report = false;
        result = DocumentResult::AlreadyReported;
        return nullptr;
    }
    int read = 0;
    result = readPlotFile(&file, window, true, read);
    if (result != DocumentResult::Ok) {
        // The half-read window is closed without asking to save it.
        window->closeWindow(WinSaveOption::CloseWithoutSaving);
        return nullptr;
    }
    window->setFileName(QFileInfo(path).absoluteFilePath());
    window->canSaveInPlace = true;
    window->setModifiedFlag(false);
    return window;
}

// Does for bytes in memory what readPlotDocumentWindow does for a file, but sets no file name and
// leaves canSaveInPlace alone, since there is no file to save back to.
PlotWindow *readPlotBytesWindow(const QByteArray &bytes, int &result)
{
    PlotWindow *window = newDocumentPlotWindow(true);
    if (!window) {
        result = DocumentResult::AlreadyReported;
        return nullptr;
    }
    QDataStream in(bytes);
    int read = 0;
    result = readPlotFromStream(in, window, true, read);
    if (result != DocumentResult::Ok) {
        window->closeWindow(WinSaveOption::CloseWithoutSaving);
        return nullptr;
    }
    window->setModifiedFlag(false);
    return window;
}

// Returns true on failure. The window is shown only after a complete read, and printing follows
// the showing.
bool openPlotDocument(const QString &path, bool &report, int &result, bool printAfterOpen)
{
    PlotWindow *window = readPlotDocumentWindow(path, report, result);
    if (!window)
        return true;
    window->showTheWindow();
    if (printAfterOpen)
        window->doPrint();
    return false;
}

// An empty function switches the hook off again, because savePlotFile tests it before the call.
void setPlotFileWriteFault(std::function<void(QDataStream &)> fault)
{
    writeFault() = std::move(fault);
}

// Replaces reader and writer together, so a codec with only one of them removes the other.
void setOlderPlotCodec(OlderPlotCodec codec)
{
    hooks().older = std::move(codec);
}

bool hasOlderPlotReader()
{
    return bool(hooks().older.read);
}

bool hasOlderPlotWriter()
{
    return bool(hooks().older.write);
}

void setPlotWindowFactory(PlotWindowFactory factory, PlotWindowPlace place)
{
    hooks().factory = std::move(factory);
    hooks().place = std::move(place);
}

// Null means that no factory is set or that the factory made no window. Callers take both as
// already reported.
PlotWindow *newDocumentPlotWindow(bool reportLimit)
{
    return hooks().factory ? hooks().factory(reportLimit) : nullptr;
}

// Gives -1 when no lookup is set.
int plotWindowPlace(int plotWindowId)
{
    return hooks().place ? hooks().place(plotWindowId) : -1;
}
