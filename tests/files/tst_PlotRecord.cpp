/*
 * Examines plot documents as bytes, without the full application: windows are built directly, and
 * a fake shell keeps the register in which the record reader makes its data windows. The usual
 * path is to serialize a small plot, change a few bytes at a computed or searched position, read
 * the result into another window and check the return code together with what the target holds.
 * The Python script and two fixture files check the format independently of the C++ reader and
 * writer. Windows made here are noted in m_windows and closed by cleanup, which must happen while
 * the shell still exists.
 */
#include "core/AppShell.h"
#include "core/ColorPalette.h"
#include "core/DocumentHeader.h"
#include "core/ImageExportOptions.h"
#include "core/RecentFonts.h"
#include "data/ColumnCurveFit.h"
#include "data/DataTable.h"
#include "data/Worksheet.h"
#include "datawindow/DataWindow.h"
#include "files/PlotDocument.h"
#include "fit/GeneralFitTable.h"
#include "objects/AbstractPObject.h"
#include "objects/PlotObject.h"
#include "plot/Plot.h"
#include "plot/PlotDocumentRecord.h"
#include "plotwindow/PlotWindow.h"
#include "support/CoreTestMain.h"
#include "support/FakeAppShell.h"
#include "support/PlotDocumentFixtures.h"
#include "support/RecordingPromptService.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <functional>
#include <memory>

namespace {

// Must equal the stream version the documents are written with, which pythonReadsTheDocument
// checks. With another version recordBytes could produce different bytes, and both the searches
// and the offsets built on it would miss.
constexpr int kStreamVersion = 18;
// Header and version number together take up exactly this much, so the body starts at this offset
// whatever the header contains.
constexpr int kHeaderBytes = 512;

RecordingPromptService *prompts() { return RecordingPromptService::installed(); }

// The register the record reader makes its data windows in.
class DocumentShell : public FakeAppShell
{
public:
    // The new window is entered in the register under its own id, which is what lets
    // dataWindowById find it later. The flags are ignored and the window is not shown.
    WindowBase *newDataWindow(int columns, int rows, NewWindowFlags) override
    {
        // In a frame that deletes itself on close, as the application's do.
        auto *frame = new QWidget;
        frame->setAttribute(Qt::WA_DeleteOnClose);
        auto *w = new DataWindow(columns, rows, frame);
        add(WindowKind::Data, w->windowId(), w);
        return w;
    }
};

// The cast is unchecked. It holds because init makes the shell a DocumentShell, so this may be
// called only between init and cleanup.
DocumentShell *shell() { return static_cast<DocumentShell *>(appShell()); }

DataWindow *dataWindowById(int id)
{
    return qobject_cast<DataWindow *>(shell()->windowById(WindowKind::Data, id));
}

// Bytes a nested record takes, written as the document writes it.
QByteArray recordBytes(const std::function<void(QDataStream &)> &write)
{
    // Callers use the result in two ways: its size to step over a record, and its contents to find
    // that record inside a whole document. QBuffer writes straight into the array, so nothing has
    // to be flushed before it is returned.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QDataStream out(&buffer);
    out.setVersion(kStreamVersion);
    write(out);
    return bytes;
}

// Overwrites four bytes in place with the high byte first, the order QDataStream uses by default.
// For 1201, which is 0x4B1, the bytes are 00 00 04 B1. The document keeps its length, so offsets
// behind the change stay valid.
void putInt32(QByteArray &bytes, int at, quint32 value)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = char((value >> (24 - 8 * i)) & 0xFF);
}

void putInt16(QByteArray &bytes, int at, quint16 value)
{
    bytes[at] = char(value >> 8);
    bytes[at + 1] = char(value & 0xFF);
}

QString pythonScript()
{
    return QStringLiteral(ZP_SOURCE_DIR "/tests/files/fixtures/plot_documents.py");
}

// The document as the fixture script reads it.
QJsonObject readWithPython(const QString &file)
{
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"), {pythonScript(), QStringLiteral("--read"), file});
    // On a timeout, a failed start or an error exit the result is an empty object. Numbers then
    // read as 0 and texts as empty, which the callers' comparison of the version with 23 catches
    // first.
    if (!python.waitForFinished(60000) || python.exitCode() != 0) {
        qWarning() << python.readAllStandardError();
        return QJsonObject();
    }
    return QJsonDocument::fromJson(python.readAllStandardOutput()).object();
}

} // namespace

// The plot record and the plot document as bytes: its edge cases, its
// header as a Python script reads it, damaged and forged documents, and a
// write that fails.
class PlotRecordTest : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void recordEdgeCases();
    void pythonReadsTheDocument();
    void handBuiltVersion22Opens();
    void versionOneExportOptionsKeepTheBodyInPlace();
    void cutDocumentsFailCleanly();
    void forgedCountsFailCleanly();
    void failedWriteKeepsTheOldFile();

private:
    PlotWindow *newPlotWindow();
    // A plot window whose selection names one two-column window, not
    // rebuilt: the smallest document with a data window.
    PlotWindow *smallPlot();
    QString path(const QString &name) const { return m_dir->filePath(name); }

    std::unique_ptr<DocumentShell> m_shell;
    std::unique_ptr<QTemporaryDir> m_dir;
    // Guards, not owners: an entry turns null when its window is destroyed during a test, and
    // cleanup then passes over it.
    QVector<QPointer<WindowBase>> m_windows;
};

void PlotRecordTest::init()
{
    prompts()->clear();
    m_shell = std::make_unique<DocumentShell>();
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

// The windows are closed and given time to go before the shell is released, because their frames
// delete themselves only after the close. Clearing the modified flag and closing without saving
// keep a changed plot from raising a question.
void PlotRecordTest::cleanup()
{
    setPlotFileWriteFault(nullptr);
    for (const QPointer<WindowBase> &w : qAsConst(m_windows)) {
        if (w) {
            w->setModifiedFlag(false);
            w->closeWindow(WinSaveOption::CloseWithoutSaving);
        }
    }
    m_windows.clear();
    settle();
    m_shell.reset();
    m_dir.reset();
}

// Notes the window for cleanup. Data windows made by the record reader do not pass through here,
// so a test that wants one closed has to add it to m_windows itself, as handBuiltVersion22Opens
// does.
PlotWindow *PlotRecordTest::newPlotWindow()
{
    auto *w = new PlotWindow(PlotSettings(1), GeneralFitTable(), 1);
    m_windows.append(w);
    return w;
}

PlotWindow *PlotRecordTest::smallPlot()
{
    auto *d = qobject_cast<DataWindow *>(shell()->newDataWindow(2, 3, NewWindowFlags()));
    m_windows.append(d);
    // Both values are exact in binary, so they can be compared after passing through the document
    // and the script's JSON without rounding. They stand in different rows and columns, which
    // would expose a transposed table.
    d->worksheet()->setCellValue(0, 0, 1.5);
    d->worksheet()->setCellValue(1, 1, -2.25);
    PlotWindow *w = newPlotWindow();
    PlotDataSelectionEntry entry(d->windowId());
    entry.appendColumn(0);
    entry.appendColumn(1);
    // The last row counts from 0, so 2 covers all three rows of the window.
    entry.lastRow = 2;
    w->plot()->dataSelection.entries.append(entry);
    return w;
}

// Each block is a case of its own with fresh windows. Several take a valid document and change it
// by hand, since the writer would not produce such a document itself.
void PlotRecordTest::recordEdgeCases()
{
    // Has-data false: a plot without a selection or copies stores none.
    {
        PlotWindow *empty = newPlotWindow();
        const WindowCounts before;
        PlotWindow *read = newPlotWindow();
        QCOMPARE(readInto(documentBytes(empty), read), 0);
        QCOMPARE(read->plot()->dataSelection.count(), 0);
        QVERIFY(!read->plot()->hasOwnDataWindows());
        QCOMPARE(DataWindow::liveCount, before.data);
    }
    // One window named by two entries is stored once; a missing one is
    // left out and its entries read back as window 0.
    {
        PlotWindow *w = smallPlot();
        PlotDataSelection &s = w->plot()->dataSelection;
        // The selection now has three entries: the real window twice, then id 987654, which
        // belongs to no window. The document should therefore hold one data window, and the
        // entries should read back as copy, copy, 0.
        s.entries.append(s.entries[0]);
        PlotDataSelectionEntry gone(987654);
        gone.appendColumn(0);
        s.entries.append(gone);
        const WindowCounts before;
        PlotWindow *read = newPlotWindow();
        QCOMPARE(readInto(documentBytes(w), read), 0);
        QCOMPARE(DataWindow::liveCount, before.data + 1);
        const PlotDataSelection &r = read->plot()->dataSelection;
        QCOMPARE(r.count(), 3);
        const int copy = read->plot()->ownDataWindowIds().value(0);
        QVERIFY(copy > 0);
        QCOMPARE(r.entries[0].dataWindowId, copy);
        QCOMPARE(r.entries[1].dataWindowId, copy);
        QCOMPARE(r.entries[1].secondWindowId, copy);
        QCOMPARE(r.entries[2].dataWindowId, 0);
        QCOMPARE(r.entries[2].secondWindowId, 0);
        // An empty object holder stays empty.
        const auto empties = [](const Plot *p) {
            return std::count_if(p->items.objects.cbegin(), p->items.objects.cend(),
                                 [](const PlotObject &h) { return !h.hasObject(); });
        };
        QCOMPARE(read->plot()->items.objects.size(), w->plot()->items.objects.size());
        // At least one empty holder must exist, or the comparison that follows would hold
        // trivially as 0 against 0.
        QVERIFY(empties(w->plot()) > 0);
        QCOMPARE(empties(read->plot()), empties(w->plot()));
        // Stored with data but asked without it, the document has none.
        PlotWindow *bare = newPlotWindow();
        const WindowCounts beforeBare;
        QCOMPARE(readInto(documentBytes(w, false), bare), 0);
        QCOMPARE(DataWindow::liveCount, beforeBare.data);
        QCOMPARE(bare->plot()->dataSelection.count(), 0);
    }
    // Version 21 keeps the first 30 of its bare fit list.
    {
        PlotWindow *w = newPlotWindow();
        QByteArray bytes = documentBytes(w);
        // The current document's fit table is located by its exact bytes and replaced with a bare
        // list, and the version in front is then set to 21. Searching from the end and requiring a
        // position behind the header makes sure that the table was found in the body.
        const QByteArray table =
            recordBytes([&](QDataStream &out) { writeGeneralFitTable(out, w->plot()->generalFits); });
        const int at = bytes.lastIndexOf(table);
        QVERIFY(at > kHeaderBytes);
        QByteArray list = recordBytes([](QDataStream &out) {
            // A count of 35 followed by fits named 0 to 34. Keeping the first 30 makes "fit 29"
            // the last one. The remaining five still have to be read past, because more of the
            // record follows the list.
            out << qint32(35);
            for (int i = 0; i < 35; ++i) {
                GeneralFit fit(QStringLiteral("fit %1").arg(i));
                fit.equation = QStringLiteral("m1*x");
                writeGeneralFit(out, fit);
            }
        });
        bytes.replace(at, table.size(), list);
        putInt16(bytes, 0, 21);
        PlotWindow *read = newPlotWindow();
        QCOMPARE(readInto(bytes, read), 0);
        QCOMPARE(read->plot()->generalFits.count(), 30);
        QCOMPARE(read->plot()->generalFits.entries().last().name, QStringLiteral("fit 29"));
    }
    // A fitted column outside its window fails the read with nothing left.
    {
        PlotWindow *w = smallPlot();
        DataWindow *source = dataWindowById(w->plot()->dataSelection.entries[0].dataWindowId);
        ColumnCurveFit fit(1);
        fit.resultX = {1, 2};
        fit.resultY = {7, 8};
        source->worksheet()->columnFitResults(1)->append(fit);
        QByteArray bytes = documentBytes(w);
        const QByteArray record = recordBytes([&](QDataStream &out) { fit.write(out); });
        // The column number stands eight bytes before the fit record. Writing 2 there names a
        // third column in a window that has only columns 0 and 1.
        const int at = bytes.lastIndexOf(record);
        QVERIFY(at > 8);
        putInt32(bytes, at - 8, 2);
        settle();
        const WindowCounts before;
        PlotWindow *read = newPlotWindow();
        const WindowCounts withTarget;
        QCOMPARE(readInto(bytes, read), 12);
        settle();
        // Hidden windows of this fixture outlive their close, so only the
        // plot windows are counted here.
        QCOMPARE(PlotWindow::liveCount, withTarget.plots);
        // The failure comes while the data is being read, after the plot's items, so the target
        // must end up without private windows and without selection entries that would name them.
        QVERIFY(!read->plot()->hasOwnDataWindows());
        QCOMPARE(read->plot()->dataSelection.count(), 0);
        Q_UNUSED(before);
    }
    // A stored stream version of 20 is above what the reader adopts: the
    // stream keeps its own.
    {
        PlotWindow *w = smallPlot();
        QByteArray bytes = documentBytes(w);
        // The stream version follows two bytes of document version, four of magic number, four of
        // text length and the text itself. A text of 29 characters would put it at offset 39.
        const int streamVersionAt = 2 + 4 + 4 + DocumentHeader::mimeText(DocumentKind::Plot).size();
        putInt32(bytes, streamVersionAt, 20);
        PlotWindow *read = newPlotWindow();
        QCOMPARE(readInto(bytes, read), 0);
        QCOMPARE(read->plot()->dataSelection.count(), 1);
    }
    // Without tool attributes the plot keeps the ones it has.
    {
        PlotWindow *w = newPlotWindow();
        w->plot()->drawingAttributes.foreColor = 3;
        QByteArray bytes = documentBytes(w);
        // Continues the count above past the four-byte stream version and nine more bytes. The
        // comparison with 1 on the next line confirms that the offset hits the flag before it is
        // overwritten.
        const int flagAt = 2 + 4 + 4 + DocumentHeader::mimeText(DocumentKind::Plot).size() + 4 + 1 + 8;
        QCOMPARE(bytes.at(flagAt), char(1));
        bytes[flagAt] = 0;
        // With the flag cleared, the 22 bytes at the end that it announces are removed as well, so
        // that the document stays consistent. The document was written with colour 3 and the
        // target is set to 5, so 5 afterwards means that nothing was taken from the file.
        bytes.chop(4 + 2 + 12 + 4);
        PlotWindow *read = newPlotWindow();
        read->plot()->drawingAttributes.foreColor = 5;
        QCOMPARE(readInto(bytes, read), 0);
        QCOMPARE(read->plot()->drawingAttributes.foreColor, qint16(5));
    }
}

void PlotRecordTest::pythonReadsTheDocument()
{
    PlotWindow *w = smallPlot();
    Plot *plot = w->plot();
    const int source = plot->dataSelection.entries[0].dataWindowId;
    // Two entries name the source, a third a window that is gone.
    plot->dataSelection.entries.append(plot->dataSelection.entries[0]);
    PlotDataSelectionEntry gone(987654);
    gone.appendColumn(0);
    plot->dataSelection.entries.append(gone);
    // The view origin, arrow style and export scale get values that can be told apart, so that
    // fields swapped or shifted in the layout show up in the comparisons below.
    plot->setViewOrigin(QPointF(3, 4));
    plot->arrowStyle = 3;
    w->oleSettings.scalePercent = 250;
    const QString file = path(QStringLiteral("small.ypc"));
    QCOMPARE(savePlotFile(w, file, PlotDocument::CurrentVersion, true, false), 0);
    const QJsonObject o = readWithPython(file);
    QCOMPARE(o.value("version").toInt(), 23);
    // Compared as a double because the number is above the largest signed 32-bit integer; toInt()
    // would return its default instead. The record tag below is handled the same way for the same
    // reason.
    QCOMPARE(o.value("magic").toDouble(), double(0xAB00EF00u));
    QCOMPARE(o.value("kind").toString(), QStringLiteral("corvalumetry/plot-file-binary"));
    QCOMPARE(o.value("streamVersion").toInt(), 18);
    QCOMPARE(o.value("scale").toDouble(), 72.0);
    QCOMPARE(o.value("hasToolAttributes").toInt(), 1);
    QCOMPARE(o.value("exportVersion").toInt(), 2);
    QCOMPARE(o.value("exportScalePercent").toInt(), 250);
    QVERIFY(o.value("paddingIsZero").toBool());
    QCOMPARE(o.value("toolPalette").toInt(), 1);
    QCOMPARE(o.value("recordTag").toDouble(), double(0xF0000043u));
    QCOMPARE(o.value("recordVersion").toInt(), 1);
    QCOMPARE(o.value("scrollX").toDouble(), 3.0);
    QCOMPARE(o.value("scrollY").toDouble(), 4.0);
    QCOMPARE(o.value("plotType").toInt(), plot->settings.plotType);
    QCOMPARE(o.value("orderCount").toInt(), plot->items.order.size());
    QCOMPARE(o.value("objectKinds").toArray().size(), plot->items.objects.size());
    QCOMPARE(o.value("labels").toArray().size(), plot->items.labels.size());
    QCOMPARE(o.value("paletteCount").toInt(), 72);
    QCOMPARE(o.value("markCount").toInt(), plot->markPoints.size());
    QCOMPARE(o.value("fits").toArray().size(), plot->generalFits.count());
    QVERIFY(o.value("hasData").toBool());
    // The selection is stored with the ids as they are, even that of the window that is gone.
    // Turning an unknown id into 0 happens on reading, as recordEdgeCases shows.
    QCOMPARE(o.value("selection").toArray(), QJsonArray({source, source, 987654}));
    // The source once, under its name with the time of the save; the
    // missing window is left out.
    const QJsonArray windows = o.value("windows").toArray();
    QCOMPARE(windows.size(), 1);
    const QJsonObject entry = windows.at(0).toObject();
    // Only the beginning is compared, because the time that follows the name changes with every
    // save.
    QVERIFY(entry.value("title").toString().startsWith(dataWindowById(source)->name));
    QCOMPARE(entry.value("id").toInt(), source);
    QCOMPARE(entry.value("range").toArray(), QJsonArray({0, 2, 0, 0}));
    const QJsonArray columns = entry.value("window").toObject().value("columns").toArray();
    QCOMPARE(columns.size(), 2);
    QCOMPARE(columns.at(0).toObject().value("values").toArray().at(0).toDouble(), 1.5);
    QCOMPARE(columns.at(1).toObject().value("values").toArray().at(1).toDouble(), -2.25);
    QVERIFY(entry.value("fitted").toArray().isEmpty());
    QCOMPARE(o.value("arrowStyle").toInt(), 3);
    QCOMPARE(o.value("trailing").toInt(), 0);

    // Without data the record ends at the flag.
    QCOMPARE(savePlotFile(w, file, PlotDocument::CurrentVersion, false, false), 0);
    const QJsonObject bare = readWithPython(file);
    QVERIFY(!bare.value("hasData").toBool());
    QVERIFY(!bare.contains("windows"));
    QCOMPARE(bare.value("trailing").toInt(), 0);
}

void PlotRecordTest::handBuiltVersion22Opens()
{
    // The fixture script composed this document from the records' own
    // fixtures: a box, a label, three colours, two mark points, one fit
    // and one data window (old id 41) whose second column carries a fit.
    QFile file(QStringLiteral(ZP_FIXTURE_DIR "/files/hand_built_v22.ypc"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    PlotWindow *w = newPlotWindow();
    // Connected before the read, since a signal sent earlier would not be counted.
    QSignalSpy fonts(RecentFonts::instance(), &RecentFonts::modified);
    const WindowCounts before;
    int version = 0;
    QCOMPARE(readPlotFile(&file, w, false, version), 0);
    QCOMPARE(version, 22);
    const Plot *plot = w->plot();
    QVERIFY(!w->toolsShown());
    QCOMPARE(plot->resolution(), 144.0);
    QCOMPARE(w->oleSettings.scalePercent, 175);
    QVERIFY(plot->showRulers && plot->showGrid && !plot->fresh);
    QCOMPARE(plot->viewOrigin(), QPointF(5, 7));
    QCOMPARE(plot->settings.plotType, 1);
    QCOMPARE(plot->settings.dimensions.pageRect, QRectF(0, 0, 540, 540));
    // The top group, the box and an empty holder.
    QCOMPARE(plot->items.objects.size(), 3);
    QCOMPARE(plot->items.objects[0].kind(), int(AbstractPObject::Group));
    QCOMPARE(plot->items.objects[1].kind(), int(AbstractPObject::Box));
    QVERIFY(!plot->items.objects[2].hasObject());
    QCOMPARE(plot->items.objects[1].object()->attributes.foreColor, qint16(2));
    QCOMPARE(plot->items.labels.size(), 1);
    QCOMPARE(plot->items.labels[0].text.text(), QStringLiteral("Hand built"));
    int top = 0;
    for (int item : plot->items.children(PlotItemList::kRoot)) {
        Q_UNUSED(item);
        ++top;
    }
    QCOMPARE(top, 2);
    // Three colours stored: the rest of the 72 are the built-in ones.
    QCOMPARE(plot->colorPalette.size(), 72);
    QCOMPARE(plot->colorPalette[1], QColor(0, 128, 0));
    QVector<QColor> builtIn;
    initColorPalette(builtIn);
    // The stored colours have indexes 0 to 2, so index 3 is the first that must come from the
    // built-in palette.
    QCOMPARE(plot->colorPalette[3], builtIn[3]);
    QCOMPARE(plot->markPoints.size(), 2);
    QCOMPARE(plot->markPoints[1].y, 5.0);
    QCOMPARE(plot->generalFits.count(), 1);
    QCOMPARE(plot->generalFits.entries().first().name, QStringLiteral("hand fit"));
    QCOMPARE(plot->drawingAttributes.foreColor, qint16(5));
    QCOMPARE(plot->drawingAttributes.lineWidth, qint16(3));
    QCOMPARE(plot->arrowStyle, 2);

    // The data window is a new private copy that the selection names.
    QCOMPARE(DataWindow::liveCount, before.data + 1);
    const QVector<int> own = plot->ownDataWindowIds();
    QCOMPARE(own.size(), 1);
    DataWindow *copy = dataWindowById(own.first());
    QVERIFY(copy && copy->isPlotDataCopy());
    // The reader made this window, so it is not yet in the list that cleanup closes.
    m_windows.append(copy);
    QCOMPARE(copy->name, QStringLiteral("Hand data"));
    QCOMPARE(plot->dataSelection.count(), 1);
    QCOMPARE(plot->dataSelection.entries[0].dataWindowId, own.first());
    // Both ids of the entry have to move from the old 41 to the new window; one left behind would
    // point to nothing or to an unrelated window.
    QCOMPARE(plot->dataSelection.entries[0].secondWindowId, own.first());
    const Worksheet &sheet = *copy->worksheet();
    QCOMPARE(sheet.columnName(1), QStringLiteral("y"));
    QCOMPARE(sheet.column(1)->value(2), 6.5);
    QCOMPARE(sheet.selectionRange(), DataTableCellRange(0, 0, 2, 1));
    QCOMPARE(sheet.columnFitResults(1)->size(), 1);
    QVERIFY(sheet.columnFitResults(1)->first().resultY == (QVector<double>{4.0, 6.5}));
    // The fit belongs to column 1 alone, so a result in column 0 would mean that the column number
    // was ignored or misread.
    QVERIFY(!sheet.columnHasFitResults(0));
    // The label's family joins the recent fonts with one notice.
    QVERIFY(RecentFonts::instance()->families().contains(QStringLiteral("DejaVu Sans")));
    QCOMPARE(fonts.count(), 1);

    // Saved again as version 23, the script reads back what it wrote.
    const QString again = path(QStringLiteral("again.ypc"));
    QCOMPARE(savePlotFile(w, again, PlotDocument::CurrentVersion, true, false), 0);
    const QJsonObject o = readWithPython(again);
    QCOMPARE(o.value("version").toInt(), 23);
    QCOMPARE(o.value("scale").toDouble(), 144.0);
    QCOMPARE(o.value("labels").toArray(), QJsonArray({QStringLiteral("Hand built")}));
    QCOMPARE(o.value("fits").toArray(), QJsonArray({QStringLiteral("hand fit")}));
    QCOMPARE(o.value("markCount").toInt(), 2);
    const QJsonObject entry = o.value("windows").toArray().at(0).toObject();
    // The whole title is compared here, unlike in pythonReadsTheDocument: a private copy is stored
    // under its plain name with no time added.
    QCOMPARE(entry.value("title").toString(), QStringLiteral("Hand data"));
    QCOMPARE(entry.value("id").toInt(), own.first());
    // The same cells as the selection range checked above, in another order: first and last row,
    // then first and last column, so rows 0 to 2 and columns 0 to 1.
    QCOMPARE(entry.value("range").toArray(), QJsonArray({0, 2, 0, 1}));
    const QJsonArray fitted = entry.value("fitted").toArray();
    QCOMPARE(fitted.size(), 1);
    QCOMPARE(fitted.at(0).toObject().value("column").toInt(), 1);
    QCOMPARE(o.value("trailing").toInt(), 0);
}

void PlotRecordTest::versionOneExportOptionsKeepTheBodyInPlace()
{
    // The fixture script writes a plot header whose export options are a
    // version-1 record (43 bytes), then the marker bytes at byte 512.
    QFile file(QStringLiteral(ZP_FIXTURE_DIR "/files/export_v1_header.bin"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QDataStream in(&file);
    // The version is taken off first because checkDocumentHeader expects the stream to stand just
    // behind it.
    qint16 version = 0;
    in >> version;
    QCOMPARE(version, qint16(22));
    DocumentHeader header(DocumentKind::Plot);
    QVERIFY(checkDocumentHeader(in, header));
    // The end of the header must not depend on how long the options record is. Position 512, and
    // "BODY" as the next four bytes, show that the reader moved on to the first byte of the body
    // whatever the length of the record.
    QCOMPARE(file.pos(), qint64(kHeaderBytes));
    QCOMPARE(header.exportOptions.scalePercent, 150);
    QCOMPARE(header.exportOptions.axisSize, QSizeF(320, 0));
    QCOMPARE(file.read(4), QByteArray("BODY"));
}

// Feeds the reader each shorter beginning of a valid document, from no bytes at all to all but the
// last one, so a cut falls inside each field in turn. The same target window takes all of them,
// which also shows that one failed read does not spoil the next.
void PlotRecordTest::cutDocumentsFailCleanly()
{
    PlotWindow *w = smallPlot();
    const QByteArray bytes = documentBytes(w);
    QVERIFY(bytes.size() > kHeaderBytes);
    PlotWindow *target = newPlotWindow();
    settle();
    const WindowCounts before;
    for (int n = 0; n < bytes.size(); ++n) {
        const int result = readInto(bytes.left(n), target);
        if (result != 12)
            QFAIL(qPrintable(QStringLiteral("cut at %1 of %2 gave %3").arg(n).arg(bytes.size()).arg(result)));
        // Undo recording and drawing come back on every path.
        if (target->undoRecordingOff || !target->updatesEnabled())
            QFAIL(qPrintable(QStringLiteral("cut at %1 left the window switched off").arg(n)));
        // Closing leaves work for the event loop; doing it every 256 cuts keeps discarded windows
        // from piling up without slowing each round.
        if (n % 256 == 0)
            settle();
    }
    settle();
    QCOMPARE(PlotWindow::liveCount, before.plots);
    // The complete document must still be readable after all the failures, which shows both that
    // the target remains usable and that the earlier results came from the cuts alone.
    QCOMPARE(readInto(bytes, target), 0);
}

void PlotRecordTest::forgedCountsFailCleanly()
{
    PlotWindow *w = smallPlot();
    Plot *plot = w->plot();
    const QByteArray bytes = documentBytes(w);
    // Where the counts stand: the header, the tool byte, the record's head,
    // its three flags and scroll origin, then the settings.
    const int settingsAt = kHeaderBytes + 1 + 6 + 3 + 16;
    const int orderAt = settingsAt + recordBytes([&](QDataStream &out) { plot->settings.write(out); }).size();
    const int itemsBytes = recordBytes([&](QDataStream &out) { plot->items.write(out, 0); }).size();
    int labelBytes = 0;
    for (const PlotLabel &l : plot->items.labels)
        labelBytes += recordBytes([&](QDataStream &out) { l.write(out); }).size();
    // The order list is a four-byte count followed by 16 bytes per entry, so with three entries
    // the object count would stand 52 bytes behind orderAt.
    const int objectsAt = orderAt + 4 + 16 * plot->items.order.size();
    // Worked out from the end: the labels are the last part of the items record, and their count
    // is the four bytes in front of the first label.
    const int labelsAt = orderAt + itemsBytes - labelBytes - 4;
    const int paletteAt = orderAt + itemsBytes;
    const QByteArray selection = recordBytes([&](QDataStream &out) { plot->dataSelection.write(out); });
    // The window count directly follows the selection, which is found by its bytes because the
    // parts between it and the palette vary in length.
    const int windowsAt = bytes.lastIndexOf(selection) + selection.size();
    QVERIFY(windowsAt > paletteAt);

    struct Forged
    {
        const char *name;
        int at;
        quint32 value;
    };
    // The values press on different limits. 0x7FFFFFFF is the largest signed count, and 0xFFFFFFFF
    // is -1 when taken as signed and more than four thousand million when taken as unsigned. A
    // reader that reserved space for such counts before checking them would run out of memory.
    const Forged cases[] = {{"1201 order entries", orderAt, 1201},
                            {"2^31-1 objects", objectsAt, 0x7FFFFFFF},
                            {"-1 labels", labelsAt, 0xFFFFFFFF},
                            {"palette count 0xFFFFFFFF", paletteAt, 0xFFFFFFFF},
                            {"a million windows", windowsAt, 1000000}};
    PlotWindow *target = newPlotWindow();
    settle();
    const WindowCounts before;
    for (const Forged &f : cases) {
        // Each case starts from an unchanged copy, so a failure is caused by the one count named
        // in the message.
        QByteArray forged = bytes;
        putInt32(forged, f.at, f.value);
        QVERIFY2(readInto(forged, target) == 12, f.name);
        settle();
        QVERIFY2(WindowCounts() == before, f.name);
    }
    // The offsets are right: the unforged document reads.
    QCOMPARE(readInto(bytes, target), 0);
}

void PlotRecordTest::failedWriteKeepsTheOldFile()
{
    PlotWindow *w = smallPlot();
    const QString file = path(QStringLiteral("kept.ypc"));
    {
        // The inner block destroys the QFile, which closes it and puts the text on disk before the
        // save touches the same path.
        QFile old(file);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("old contents");
    }
    w->setModifiedFlag(true);
    // The stream fails during the write, so the save has to return 13 with the earlier contents
    // still in place. The window must also stay marked as modified, or its changes could later be
    // closed away without a question.
    setPlotFileWriteFault([](QDataStream &out) { out.setStatus(QDataStream::WriteFailed); });
    QCOMPARE(savePlotFile(w, file, PlotDocument::CurrentVersion, true, true), 13);
    QFile check(file);
    QVERIFY(check.open(QIODevice::ReadOnly));
    QCOMPARE(check.readAll(), QByteArray("old contents"));
    QVERIFY(w->modified);
    // The exact list is compared, so a second message for the same failure would be noticed as
    // well as none at all.
    QCOMPARE(prompts()->numbers(), QVector<int>{19});
    QVERIFY(prompts()->last().text.contains(QStringLiteral("kept.ypc")));
}

ZP_CORE_TEST_MAIN(PlotRecordTest)
#include "tst_PlotRecord.moc"
