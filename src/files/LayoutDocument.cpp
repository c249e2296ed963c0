/*
 * Reads and writes layout documents, turning the links between layout items and plot windows from
 * ids in memory into window places on disk and back. A read picks its reader by the stored
 * version, opens a plot window for each list entry and links the items last. The writers list the
 * shown windows while the items still hold ids, then write the page with places in their stead.
 * Opening reads into a separate layout first and moves it over through an in-memory document;
 * saving goes through a save file.
 */
#include "files/LayoutDocument.h"

#include "core/AppServices.h"
#include "core/AppShell.h"
#include "core/DocumentHeader.h"
#include "core/SaveFailure.h"
#include "core/StreamPrimitives.h"
#include "core/UpdatesHeld.h"
#include "core/ZPException.h"
#include "files/LegacyLayoutPlotEntry.h"
#include "files/PlotDocument.h"
#include "objects/LayoutObject.h"
#include "plot/LayoutPlotReference.h"
#include "plot/PlotDocumentRecord.h"
#include "plotwindow/LayoutWindow.h"

#include <QDataStream>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QSaveFile>
#include <QScopedValueRollback>
#include <QStringList>

#include <exception>

namespace {

// Tag, version, two int32 and an empty title.
constexpr qint64 EntryBytes = 4 + 2 + 4 + 4 + 4;
// The older documents: "LAYOUT" after the version, zero bytes up to 512.
const QByteArray LegacyMarker = QByteArrayLiteral("LAYOUT");
// Counted from after the two version bytes, so the body starts at byte 2 + 510 = 512. The six
// marker bytes are part of the 510, which leaves 504 zero bytes for the writer.
constexpr int LegacyHeadBytes = 510;
// The first version that may carry the marker.
constexpr int FirstMarkedVersion = 16;

using MadeWindows = QVector<QPointer<PlotWindow>>;

constexpr int GroupLayoutFilterText = 203;   // MiscStrings: "Corvalumetry Group Layout"

// One function object for the whole program, made on the first call; the setter assigns through
// the reference, and saveLayoutFile tests and runs what it finds there.
std::function<void(QDataStream &)> &writeFault()
{
    static std::function<void(QDataStream &)> fault;
    return fault;
}

bool isCurrentVersion(int version)
{
    return version >= LayoutDocument::FirstCurrentVersion && version <= LayoutDocument::CurrentVersion;
}

bool isLegacyWrittenVersion(int version)
{
    return version == LayoutDocument::OlderVersion16 || version == LayoutDocument::OlderVersion17;
}

// The plot documents the older layout documents embed.
int legacyPlotVersion(int layoutVersion)
{
    return layoutVersion == LayoutDocument::OlderVersion16 ? PlotDocument::OlderVersion17
                                                           : PlotDocument::OlderVersion19;
}

struct VersionRange
{
    int first;
    int last;
    bool contains(int v) const { return v >= first && v <= last; }
};
// The plots inside a layout must be of the layout's own generation: a current layout refuses an
// older plot document, and an older layout a current one. Both ends of a range count.
const VersionRange CurrentPlots{PlotDocument::FirstCurrentVersion, PlotDocument::CurrentVersion};
const VersionRange OlderPlots{PlotDocument::FirstVersion, PlotDocument::FirstCurrentVersion - 1};

PlotWindow *plotWindowById(int id)
{
    AppShell *shell = appShell();
    return shell ? qobject_cast<PlotWindow *>(shell->windowById(WindowKind::Plot, id)) : nullptr;
}

// One listed plot window read into a new window; the new window, or null
// when the read failed (the window is then closed).
PlotWindow *readListedPlotWindow(QDataStream &in, const QString &title, const VersionRange &versions,
                                 bool message, MadeWindows &made)
{
    PlotWindow *window = newDocumentPlotWindow(message);
    if (!window)
        return nullptr;
    // Entered before the read, because an exception from the body skips the close below and leaves
    // the window to closeMadeWindows in readLayoutBody.
    made.append(window);
    bool failed = true;
    {
        // The scope ends before the close below, so the flag is put back while the window still
        // exists.
        const QScopedValueRollback<bool> undoOff(window->undoRecordingOff, true);
        qint16 version = 0;
        in >> version;
        if (in.status() == QDataStream::Ok && versions.contains(version)) {
            {
                const UpdatesHeld held(window);
                failed = readPlotBody(in, window, version, message);
            }
            if (!failed) {
                window->setWindowName(title);
                window->resetWindowSize();
                window->setModifiedFlag(false);
                window->showTheWindow();
            }
        }
    }
    if (failed) {
        window->closeWindow(WinSaveOption::CloseWithoutSaving);
        return nullptr;
    }
    return window;
}

// The items name their windows by place; the listed ones (item number,
// new window id) are linked to the windows just read. The numbers of the
// items that name a place where no plot window is go to unfound.
void linkLayoutItems(Plot &page, const QVector<QPair<int, int>> &listed, QVector<int> *unfound = nullptr)
{
    AppShell *shell = appShell();
    QVector<int> missing;
    // Counts the visited items from 1, as layoutObjectAt does; the walk must meet them in that
    // same order, or the numbers in missing would not match the listed ones.
    int item = 0;
    page.mapLayoutPlotWindows([shell, &missing, &item](int place) {
        ++item;
        // A negative place means the item names no window and is not reported. A place of 0 or
        // more that finds no window gives a negative id and is noted as missing.
        const int id = shell && place >= 0 ? shell->plotWindowIdFromTop(place) : -1;
        if (place >= 0 && id < 0)
            missing.append(item);
        return id;
    });
    // Listed items are corrected after the walk, since their places may by now point at nothing or
    // at another window. With (2, 41) listed, item 2 gets id 41 whatever its place gave, and 2 is
    // struck from missing.
    for (const auto &entry : listed) {
        if (LayoutObject *linked = layoutObjectAt(page, entry.first)) {
            linked->setPlotWindowId(entry.second);
            missing.removeAll(entry.first);
        }
    }
    if (unfound)
        *unfound = missing;
}

bool readCurrentLayoutDocument(QDataStream &in, LayoutWindow *window, bool message, MadeWindows &made,
                               QVector<int> *unfound)
{
    DocumentHeader header(DocumentKind::Layout);
    if (!checkDocumentHeader(in, header))
        return true;
    qint8 tools = 0;
    in >> tools;
    if (in.status() != QDataStream::Ok)
        return true;
    window->setPlotToolVisible(tools != 0, false);

    PlotArrangment arrangement(2, 1, 25, 25, true);
    in >> arrangement;
    // A grid needs a row and a column.
    arrangement.rows = qMax<qint16>(1, arrangement.rows);
    arrangement.columns = qMax<qint16>(1, arrangement.columns);
    window->setArrangement(arrangement);
    ObjectAttributes background;
    in >> background;
    // A stream keeps its first error, so this one check answers for the arrangement too; the
    // background reaches the window only after it.
    if (in.status() != QDataStream::Ok)
        return true;
    window->layoutBackground = background;

    qint32 count = 0;
    in >> count;
    if (in.status() != QDataStream::Ok)
        return true;
    checkStreamCount(in, count, EntryBytes, LayoutDocument::MaxEntries);
    QVector<LayoutPlotReference> entries(count);
    for (LayoutPlotReference &entry : entries) {
        in >> entry;
        entry.plotWindow = -1;
    }

    qint16 plotVersion = 0;
    in >> plotVersion;
    // readPlotBody takes the version as an argument, so the stream must stand just behind it; the
    // range is tested before the body is read.
    if (in.status() != QDataStream::Ok || !CurrentPlots.contains(plotVersion)
        || readPlotBody(in, window, plotVersion, message))
        return true;

    QVector<QPair<int, int>> listed;
    for (const LayoutPlotReference &entry : qAsConst(entries)) {
        // Plot documents are matched to entries by order alone, the first to the first and so on.
        // A failure at the third leaves the first two windows open until readLayoutBody closes
        // them.
        PlotWindow *read = readListedPlotWindow(in, entry.title, CurrentPlots, message, made);
        if (!read)
            return true;
        listed.append({entry.layoutItem, read->plotWindowId});
    }
    Plot *page = window->plot();
    // Runs only once the listed windows are all open, because places are looked up in the window
    // list as it stands now.
    linkLayoutItems(*page, listed, unfound);
    window->savePlotsWithLayout = true;
    window->setRulersVisible(page->showRulers);
    return in.status() != QDataStream::Ok;
}

// Versions 16 to 18 from byte 512: the entries, the layout's plot and the
// listed plot windows as older plot documents. The group flag stays clear.
bool readOlderLayoutDocument(QDataStream &in, LayoutWindow *window, bool message, MadeWindows &made,
                             QVector<int> *unfound)
{
    window->setPlotToolVisible(true, false);
    qint16 count = 0;
    in >> count;
    if (in.status() != QDataStream::Ok)
        return true;
    checkStreamCount(in, count, LegacyLayoutPlotEntry::Bytes, LayoutDocument::MaxEntries);
    QVector<LegacyLayoutPlotEntry> entries(count);
    for (LegacyLayoutPlotEntry &entry : entries)
        readLegacyLayoutPlotEntry(in, entry);

    qint16 plotVersion = 0;
    in >> plotVersion;
    // Covers the entries as well: their reads are not checked one by one, and an error among them
    // is still in the status here.
    if (in.status() != QDataStream::Ok || !OlderPlots.contains(plotVersion)
        || readPlotBody(in, window, plotVersion, message))
        return true;

    QVector<QPair<int, int>> listed;
    for (LegacyLayoutPlotEntry &entry : entries) {
        PlotWindow *read = readListedPlotWindow(in, entry.title, OlderPlots, message, made);
        if (!read)
            return true;
        entry.plotWindow = read->plotWindowId;
        listed.append({entry.layoutItem, entry.plotWindow});
    }
    Plot *page = window->plot();
    linkLayoutItems(*page, listed, unfound);
    window->setRulersVisible(page->showRulers);
    return in.status() != QDataStream::Ok;
}

// The marker of the older layout documents, looked at without taking it.
bool startsWithLegacyMarker(QDataStream &in)
{
    // Peeking leaves the position alone, which matters because an unmarked file goes on to
    // readPlotBody from the same byte. A file that ends early gives fewer bytes and compares
    // unequal.
    const QByteArray next = in.device() ? in.device()->peek(LegacyMarker.size()) : QByteArray();
    return next == LegacyMarker;
}

// The plot windows the layout items show, each with its entry: the item's
// number, the window's place and its name. A window that no longer exists
// has none.
struct ListedWindows
{
    // Both vectors are filled together, so an index names the same window in each; the writers put
    // out the entries first and then the windows in the same order.
    QVector<LayoutPlotReference> entries;
    QVector<PlotWindow *> windows;
};

ListedWindows listedWindows(const Plot &page, bool includePlotWindows)
{
    ListedWindows listed;
    if (!includePlotWindows)
        return listed;
    const int n = countLayoutObjects(page);
    for (int i = 1; i <= n; ++i) {
        const LayoutObject *item = layoutObjectAt(page, i);
        PlotWindow *shown = item ? plotWindowById(item->plotWindowId) : nullptr;
        // Skipping keeps the item numbers as they are: with items 1 to 3 and no window for item 2,
        // the entries name items 1 and 3. A window shown by two items is listed twice and so
        // written twice.
        if (!shown)
            continue;
        LayoutPlotReference entry;
        entry.layoutItem = i;
        entry.plotWindow = plotWindowPlace(shown->plotWindowId);
        entry.title = shown->name;
        listed.entries.append(entry);
        listed.windows.append(shown);
    }
    return listed;
}

// While the layout's plot is written its items name their windows by
// place; the page keeps its ids.
class ItemsNamedByPlace
{
public:
    explicit ItemsNamedByPlace(Plot *page) : m_page(page), m_ids(page->layoutPlotWindowIds())
    {
        m_page->mapLayoutPlotWindows([](int id) { return id >= 0 ? plotWindowPlace(id) : -1; });
    }
    // Gives the ids back in the order they were taken, also when the writing throws. The page must
    // not gain, lose or reorder items while this object lives, or ids would land on the wrong
    // ones.
    ~ItemsNamedByPlace()
    {
        int i = 0;
        m_page->mapLayoutPlotWindows([this, &i](int) { return m_ids.value(i++, -1); });
    }
    ItemsNamedByPlace(const ItemsNamedByPlace &) = delete;
    ItemsNamedByPlace &operator=(const ItemsNamedByPlace &) = delete;

private:
    Plot *m_page;
    QVector<int> m_ids;
};

QString framesWithoutPlotsText(const QVector<int> &frames)
{
    QStringList numbers;
    for (const int frame : frames)
        numbers.append(QString::number(frame));
    // The texts go in with one call, so a percent sign in an inserted text is not taken for a
    // place marker. Frames {2} give "frame 2" and "it stays empty", {1, 3} give "frames 1, 3" and
    // "they stay empty".
    return QStringLiteral("The layout was saved without its plots, and %1 %2 found no open plot window at the "
                          "place %3 in the window list: %4 empty. Open the layout's plots before the layout, "
                          "or save the layout as \"%5\", which keeps its plots with it.")
        .arg(frames.size() == 1 ? QStringLiteral("frame") : QStringLiteral("frames"),
             numbers.join(QStringLiteral(", ")),
             frames.size() == 1 ? QStringLiteral("it names") : QStringLiteral("they name"),
             frames.size() == 1 ? QStringLiteral("it stays") : QStringLiteral("they stay"),
             appText(GroupLayoutFilterText));
}

void closeMadeWindows(const MadeWindows &made)
{
    for (const QPointer<PlotWindow> &w : made) {
        // The pointer is null once the window is deleted, which may have happened already when its
        // own read failed and closed it.
        if (w)
            w->closeWindow(WinSaveOption::CloseWithoutSaving);
    }
}

// A layout read into a window of its own goes over to the layout window as
// its page is written in a document and read again (its plot windows are
// open already): the items name their windows by place on the way, so
// that every id comes back whole, and a page that holds data keeps it.
int takeLayout(LayoutWindow &from, LayoutWindow *to)
{
    QByteArray bytes;
    {
        QDataStream out(&bytes, QIODevice::WriteOnly);
        // Ends with the block, on the early return too, so that the source layout holds ids again
        // before anything is read back.
        const ItemsNamedByPlace places(from.plot());
        const int written = writePlotDocument(out, &from, PlotDocument::CurrentVersion, from.plot()->hasOwnData);
        if (written != DocumentResult::Ok)
            return written;
    }
    QDataStream in(bytes);
    int version = 0;
    const int read = readPlotFromStream(in, to, false, version);
    if (read != DocumentResult::Ok)
        return read;
    // The page just read holds places, which become ids through the window list alone, so that
    // list must not change between the write and this line.
    linkLayoutItems(*to->plot(), {});
    // These are copied by hand, as writeLayoutDocument also keeps the arrangement and the
    // background outside the plot document.
    to->setArrangement(from.arrangement());
    to->layoutBackground = from.layoutBackground;
    to->savePlotsWithLayout = from.savePlotsWithLayout;
    return DocumentResult::Ok;
}

} // namespace

QVector<PlotWindow *> layoutShownPlots(LayoutWindow &window)
{
    return listedWindows(*window.plot(), true).windows;
}

bool readLayoutBody(QDataStream &in, LayoutWindow *window, int version, bool message, MadeWindows *madeOut,
                    QVector<int> *unfound)
{
    MadeWindows made;
    // Starts out true and is lowered only by a reader that returns success, so a null window, a
    // refused version and an exception all end on the same path.
    bool failed = true;
    if (window && version >= FirstMarkedVersion && version <= LayoutDocument::CurrentVersion) {
        try {
            if (isCurrentVersion(version))
                failed = readCurrentLayoutDocument(in, window, message, made, unfound);
            else
                failed = readOlderLayoutDocument(in, window, message, made, unfound);
        } catch (const ZPException &) {
            failed = true;
        } catch (const std::exception &) {
            failed = true;
        }
    }
    // Nothing would show the windows of a layout that failed.
    if (failed)
        closeMadeWindows(made);
    else if (madeOut)
        *madeOut += made;
    return failed;
}

int readLayoutFile(QIODevice *device, LayoutWindow *window, bool message, int &version, MadeWindows *made,
                   QVector<int> *unfound)
{
    if (!device || !window)
        return DocumentResult::Unreadable;
    QDataStream in(device);
    const QScopedValueRollback<bool> undoOff(window->undoRecordingOff, true);
    int result = DocumentResult::VersionOutOfRange;
    {
        const UpdatesHeld held(window);
        qint16 stored = 0;
        in >> stored;
        if (in.status() != QDataStream::Ok)
            return DocumentResult::Unreadable;
        // Cleared first, because only the current reader sets it again; a window that takes an
        // older file must not keep the flag of the layout before.
        window->savePlotsWithLayout = false;
        version = stored;
        bool read = true, failed = true;
        // The order of the cases counts: 17 with the marker takes the layout body, 17 without it
        // falls through to the plot reader as 12 does, and 6 or 21 match nothing and stay out of
        // range.
        if (isCurrentVersion(stored)) {
            failed = readLayoutBody(in, window, stored, message, made, unfound);
        } else if (stored >= FirstMarkedVersion && stored < LayoutDocument::FirstCurrentVersion
                   && startsWithLegacyMarker(in)) {
            failed = in.skipRawData(LegacyHeadBytes) != LegacyHeadBytes
                     || readLayoutBody(in, window, stored, message, made, unfound);
        } else if (stored >= LayoutDocument::FirstVersion && stored < LayoutDocument::FirstCurrentVersion) {
            // The older layouts without the marker are plot documents.
            failed = readPlotBody(in, window, stored, message);
        } else {
            read = false;
        }
        if (read) {
            result = failed ? DocumentResult::Unreadable : DocumentResult::Ok;
            window->setModifiedFlag(false);
        }
    }
    window->resetWindowSize();
    return result;
}

int writeLayoutDocument(QDataStream &out, LayoutWindow *window, int version, bool includePlotWindows)
{
    if (!window || !isCurrentVersion(version))
        return DocumentResult::WriteFailed;
    Plot *page = window->plot();
    try {
        // The parts follow in the order readCurrentLayoutDocument takes them, so the two must
        // change together.
        DocumentHeader header(DocumentKind::Layout);
        header.fileVersion = qint16(version);
        if (writeDocumentHeader(out, header) != DocumentResult::Ok)
            return DocumentResult::WriteFailed;
        out << qint8(window->toolsShown() ? 1 : 0) << window->arrangement() << window->layoutBackground;

        // Taken before the items are renamed by place, since the windows are looked up by the ids
        // the items still hold.
        const ListedWindows listed = listedWindows(*page, includePlotWindows);
        out << qint32(listed.entries.size());
        for (const LayoutPlotReference &entry : listed.entries)
            out << entry;

        int result = DocumentResult::Ok;
        {
            // Covers the layout's own plot alone; the ids return at the closing brace, after a
            // failed result and after an exception alike.
            const ItemsNamedByPlace places(page);
            result = writePlotDocument(out, window, PlotDocument::CurrentVersion, false);
        }
        for (int i = 0; i < listed.windows.size() && result == DocumentResult::Ok; ++i)
            result = writePlotDocument(out, listed.windows.at(i), PlotDocument::CurrentVersion, true);
        if (result != DocumentResult::Ok)
            return result;
    } catch (const ZPException &) {
        return DocumentResult::WriteFailed;
    } catch (const std::exception &) {
        return DocumentResult::WriteFailed;
    }
    return out.status() == QDataStream::Ok ? DocumentResult::Ok : DocumentResult::WriteFailed;
}

int writeLegacyLayoutDocument(QDataStream &out, LayoutWindow *window, int version, bool includePlotWindows)
{
    if (!window || !isLegacyWrittenVersion(version))
        return DocumentResult::VersionOutOfRange;
    Plot *page = window->plot();
    try {
        out << qint16(version);
        if (out.status() != QDataStream::Ok)
            return DocumentResult::WriteFailed;
        out.writeRawData(LegacyMarker.constData(), LegacyMarker.size());
        writeZeroBytes(out, LegacyHeadBytes - LegacyMarker.size());

        const ListedWindows listed = listedWindows(*page, includePlotWindows);
        out << qint16(listed.entries.size());
        for (const LayoutPlotReference &entry : listed.entries) {
            LegacyLayoutPlotEntry legacy;
            legacy.layoutItem = qint16(entry.layoutItem);
            legacy.title = entry.title;
            writeLegacyLayoutPlotEntry(out, legacy);
        }

        const int plotVersion = legacyPlotVersion(version);
        int result = DocumentResult::Ok;
        {
            const ItemsNamedByPlace places(page);
            result = writeLegacyPlotDocument(out, window, plotVersion, true, false);
        }
        for (int i = 0; i < listed.windows.size() && result == DocumentResult::Ok; ++i)
            result = writeLegacyPlotDocument(out, listed.windows.at(i), plotVersion, false, true);
        if (result != DocumentResult::Ok)
            return result;
    } catch (const ZPException &) {
        return DocumentResult::WriteFailed;
    } catch (const std::exception &) {
        return DocumentResult::WriteFailed;
    }
    return out.status() == QDataStream::Ok ? DocumentResult::Ok : DocumentResult::WriteFailed;
}

int saveLayoutFile(LayoutWindow *window, const QString &path, int version, bool includePlotWindows,
                   bool showMessage)
{
    if (!window)
        return DocumentResult::WriteFailed;
    const bool legacy = isLegacyWrittenVersion(version);
    // Version 19 can be read but is refused here, as are 16 and 17 without the older writer. The
    // return comes before the save file is made, so the target stays untouched, and no message is
    // shown even with showMessage.
    if (version != LayoutDocument::CurrentVersion && !(legacy && hasOlderPlotWriter()))
        return DocumentResult::VersionOutOfRange;
    int result = DocumentResult::Ok;
    QSaveFile file(path);
    QString reason;
    if (!file.open(QIODevice::WriteOnly)) {
        result = DocumentResult::CannotOpen;
        reason = saveFailureReason(file);
    } else {
        QDataStream out(&file);
        result = legacy ? writeLegacyLayoutDocument(out, window, version, includePlotWindows)
                        : writeLayoutDocument(out, window, version, includePlotWindows);
        // Runs before the status check below, which is what turns an error it puts on the stream
        // into a failed save.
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
        if (!legacy) {
            window->setModifiedFlag(false);
            window->clearUndoStack();
        }
    } else if (showMessage) {
        showSaveFailedMessage(path, reason);
    }
    return result;
}

bool openLayoutDocument(LayoutWindow *window, const QString &path, bool &report, int &result, bool show,
                        const std::function<void(const QString &)> &replaced)
{
    result = DocumentResult::CannotOpen;
    if (!window)
        return true;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return true;
    const QByteArray head = file.peek(2);
    // Joins the two bytes high byte first, as the stream reads them: 0x00 0x11 gives 0 * 256 + 17
    // = 17. A shorter file gives 0, passes the check below and fails in readLayoutFile. The peek
    // leaves both bytes in place for that read.
    const int version = head.size() == 2 ? qint16(quint16(quint8(head[0]) << 8 | quint8(head[1]))) : 0;
    if (version >= LayoutDocument::FirstVersion && version < LayoutDocument::FirstCurrentVersion
        && !hasOlderPlotReader()) {
        showNotImplementedMessage();
        report = false;
        result = DocumentResult::AlreadyReported;
        return true;
    }
    // A layout of its own takes the read: the window keeps what it has
    // until the file proved sound.
    LayoutWindow scratch;
    MadeWindows made;
    QVector<int> unfound;
    int read = 0;
    result = readLayoutFile(&file, &scratch, report, read, &made, &unfound);
    // On this way out readLayoutFile has closed its windows by itself; after it, each failing
    // return must call closeMadeWindows first.
    if (result != DocumentResult::Ok)
        return true;
    // The copy-over below writes the page and reads it again; a page that
    // read but does not come back whole is refused here, before anything
    // of the current layout is asked or changed.
    {
        LayoutWindow probe;
        result = takeLayout(scratch, &probe);
    }
    if (result != DocumentResult::Ok) {
        closeMadeWindows(made);
        result = DocumentResult::Unreadable;
        return true;
    }
    if (!window->confirmDiscardChanges()) {
        closeMadeWindows(made);
        report = false;
        result = DocumentResult::AlreadyReported;
        return true;
    }
    const QString absolute = QFileInfo(path).absoluteFilePath();
    // Called only after the user agreed and while the window still has its old path; opening the
    // same file again is not reported.
    if (replaced && window->hasFile && !window->filePath.isEmpty() && window->filePath != absolute)
        replaced(window->filePath);
    // The current page is kept aside, to come back should the copy-over
    // fail after all.
    LayoutWindow before;
    // The page, names and flags are taken before resetLayout clears the window. kept tells whether
    // the page could be copied, as only a whole copy is put back.
    const bool kept = takeLayout(*window, &before) == DocumentResult::Ok;
    const bool wasModified = window->modified;
    const QString oldName = window->name, oldPath = window->hasFile ? window->filePath : QString();
    const bool oldInPlace = window->canSaveInPlace;
    window->resetLayout();
    // The layout read goes over as its own document does (its items naming
    // the plot windows by place while it is written, so that every id
    // comes back whole).
    result = takeLayout(scratch, window);
    if (result != DocumentResult::Ok) {
        closeMadeWindows(made);
        window->resetLayout();
        if (kept)
            (void)takeLayout(before, window);
        if (!oldPath.isEmpty()) {
            window->setFileName(oldPath);
            window->canSaveInPlace = oldInPlace;
        }
        // The name and the modified flag go on after the page and the path, so the remembered
        // values stand whatever those steps set.
        window->setWindowName(oldName);
        window->setModifiedFlag(wasModified);
        return true;
    }
    // The window now takes the new file as its own, with the modified flag cleared after the other
    // steps so that none of them leaves it set. The plot windows in made stay open, since the
    // items show them.
    window->clearUndoStack();
    window->setFileName(absolute);
    window->canSaveInPlace = true;
    window->setModifiedFlag(false);
    if (show)
        window->showTheWindow();
    // Frames that show nothing say why, rather than "Position 0" alone.
    if (report && !unfound.isEmpty())
        showText(framesWithoutPlotsText(unfound));
    return false;
}

void setLayoutFileWriteFault(std::function<void(QDataStream &)> fault)
{
    writeFault() = std::move(fault);
}
