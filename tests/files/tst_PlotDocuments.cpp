/*
 * Builds plots through the application's Gallery commands and checks that they survive being
 * written and read: the same painted pages, the same bytes on a second save, the same tools in the
 * palette. makePlot supplies the plots, which then travel either through memory with documentBytes
 * and readInto, or through a file in a temporary directory and the open, save, close and quit
 * commands. The Python script serves as a second reader that shares no code with the program.
 * Prompts, the write fault, the exit choices and the older codec are application-wide state, so
 * init, cleanup and a scope guard put them back between tests. Dialog and prompt answers have to
 * be queued before the command that asks for them.
 */
#include "app/ZPApplication.h"
#include "data/ColumnCurveFit.h"
#include "data/DataTable.h"
#include "data/Worksheet.h"
#include "datawindow/DataWindow.h"
#include "files/DocumentFiles.h"
#include "files/LayoutDocument.h"
#include "files/OlderPlotDocuments.h"
#include "files/PlotDocument.h"
#include "files/FileDialogFilters.h"
#include "objects/AbstractPObject.h"
#include "objects/GroupObject.h"
#include "objects/ImageObject.h"
#include "objects/PictureObject.h"
#include "objects/PlotObject.h"
#include "objects/TableText.h"
#include "objects/ZPTable.h"
#include "objects/ZPTableDefaults.h"
#include "plot/Plot.h"
#include "plot/PlotDocumentRecord.h"
#include "plotwindow/PlotToolScrollArea.h"
#include "plotwindow/PlotWindow.h"
#include "plotwindow/pickers/PlotColorTool.h"
#include "plotwindow/tools/PlotToolWidget.h"
#include "support/PlotSelectionDriver.h"
#include "support/PlotDocumentFixtures.h"
#include "support/RecordingPromptService.h"
#include "support/ScriptedDocumentDialogs.h"
#include "support/ScriptedExitPrompt.h"
#include "support/WindowFixture.h"
#include "support/ZPTestMain.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPicture>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QUndoStack>
#include <QtTest>

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

ZPApplication *app() { return ZPApplication::instance(); }
RecordingPromptService *prompts() { return RecordingPromptService::installed(); }
ScriptedDocumentDialogs *dialogs() { return ScriptedDocumentDialogs::installed(); }

// A document must be longer than this to hold anything after its header. secondSaveIsByteIdentical
// uses it to rule out comparing two files that are equal merely because nothing was written behind
// the header.
constexpr int kHeaderBytes = 512;

// Makes the target that readInto fills. It starts from the application's current settings, fits
// and plot type and holds no test data, so the data and drawing a test later finds in it came from
// the document.
PlotWindow *newPlotWindow()
{
    return app()->createPlotWindow(app()->plotSettings, app()->generalFits, app()->plotSettings.plotType,
                                   NewWindowFlags());
}

// The document as the fixture script reads it.
QJsonObject readWithPython(const QString &file)
{
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"),
                 {QStringLiteral(ZP_SOURCE_DIR "/tests/files/fixtures/plot_documents.py"), QStringLiteral("--read"),
                  file});
    // A script that does not start, runs longer than 60 seconds or exits with an error gives an
    // empty object. Its values then read as defaults, so callers need at least one check that a
    // default cannot satisfy.
    if (!python.waitForFinished(60000) || python.exitCode() != 0) {
        qWarning() << python.readAllStandardError();
        return QJsonObject();
    }
    return QJsonDocument::fromJson(python.readAllStandardOutput()).object();
}

} // namespace

// Plot documents through the program's windows: what a reopened window
// shows, what a second save writes, the file commands, the close and quit
// questions, and the older versions' codec.
class PlotDocumentsTest : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void reopenedPlotPaintsTheSame_data();
    void reopenedPlotPaintsTheSame();
    void secondSaveIsByteIdentical();
    void pythonReadsAGalleryPlot_data();
    void pythonReadsAGalleryPlot();
    void openAndSaveThroughTheFileCommands();
    void paletteShowsTheDocumentsTools();
    void closeAndQuitSaveThePlot();
    void olderPlotVersionsGoToTheOlderCodec();

private:
    // The data rows carry these as int and the tests cast back with Kind(kind), so the enum needs
    // no metatype of its own.
    enum Kind { Scatter, Line, DoubleY };
    // A plot through the Gallery: a Scatter of a wave with an object of
    // every drawing kind, a Line of a ramp with a label of its own beside
    // its legend, or a Double Y of both.
    PlotWindow *makePlot(Kind kind, int rows = 60);
    QString path(const QString &name) const { return m_dir->filePath(name); }

    // Both live for one test row: init makes them, cleanup drops them, and they are null in
    // between, so path() may be called only while a test runs.
    std::unique_ptr<MainWindowFixture> m_fixture;
    std::unique_ptr<QTemporaryDir> m_dir;
};

// Qt Test runs this before each test function and each of its data rows. The prompts are cleared
// first because some tests compare the whole list of prompt numbers.
void PlotDocumentsTest::init()
{
    prompts()->clear();
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_fixture = std::make_unique<MainWindowFixture>();
}

// Runs after a failed test too, so whatever a test leaves switched on has to be undone here and
// not at the end of the test. The window fixture goes before the directory that holds the
// documents.
void PlotDocumentsTest::cleanup()
{
    setPlotFileWriteFault(nullptr);
    // closeAndQuitSaveThePlot leaves 2 and 0 in this array, which belongs to the application and
    // outlives the fixture; without the reset a later test would run under those choices.
    for (qint16 &choice : app()->appFolders.exitSaveChoices)
        choice = 1;
    m_fixture.reset();
    m_dir.reset();
}

// Fills a data window, selects the filled cells, scripts the column dialog and runs the Gallery
// command, then adds extra items for a Scatter or a Line. Returns null if no plot window is
// current after the command, so callers must check the result before using it.
PlotWindow *PlotDocumentsTest::makePlot(Kind kind, int rows)
{
    const int columns = kind == DoubleY ? 3 : 2;
    DataWindow *d = app()->createDataWindow(columns, rows, NewWindowFlag::Shown);
    for (int r = 0; r < rows; ++r) {
        d->worksheet()->setCellValue(r, 0, r);
        // Row 7 holds 3.5 for a Line and sin 1, about 0.84, for the others; dividing by 7.0 keeps
        // the steps of the sine fractional. For a Double Y the third column runs from 100 to 277
        // over 60 rows, far outside the sine's range, so the two curves need different scales.
        d->worksheet()->setCellValue(r, 1, kind == Line ? 0.5 * r : std::sin(r / 7.0));
        if (kind == DoubleY)
            d->worksheet()->setCellValue(r, 2, 100.0 + 3 * r);
    }
    d->dataTable()->setSelectionRange(DataTableCellRange(0, 0, rows - 1, columns - 1), DataTableCell(0, 0), false);
    // Has to be set up before the Gallery command below, which brings up the dialog. The column
    // count is captured by value, so the script does not depend on a local variable of this
    // function.
    PlotSelectionDriver::whenShown([columns](const PlotSelectionDriver &dialog) {
        dialog.tick(0, PlotSelectionColumnRole::X);
        dialog.tick(1, PlotSelectionColumnRole::Y);
        if (columns == 3)
            dialog.tick(2, PlotSelectionColumnRole::Second);
        dialog.press("plotButton");
    });
    switch (kind) {
    case Scatter: app()->Gallery_Scatter(); break;
    case Line: app()->Gallery_Line(); break;
    case DoubleY: app()->Gallery_DoubleY(); break;
    }
    PlotWindow *w = app()->plotWindowById(app()->currentPlotWindowId());
    if (!w)
        return nullptr;
    Plot *plot = w->plot();
    const QRectF page = plot->settings.dimensions.pageRect;
    // Puts object number k on a grid of 60 by 60 cells, eight to a row. With k = 7 it stands 440
    // right of the page's left edge and 20 below its top; k = 8 starts the second row at 20 and
    // 80. Objects are 50 by 40, so neighbours never touch. Colours cycle through 2 to 6, which
    // makes a mix-up between objects visible in the painted page.
    const auto place = [&](AbstractPObject *object, int k, int group = PlotItemList::kRoot) {
        object->attributes.penPattern = 1;
        object->attributes.lineWidth = 2;
        object->attributes.foreColor = qint16(2 + k % 5);
        object->setGeometry(plot->items, QRectF(page.left() + 20 + 60 * (k % 8), page.top() + 20 + 60 * (k / 8),
                                                50, 40));
        return plot->items.addObjectItem(PlotObject(object), group, -1, -1, false);
    };
    if (kind == Scatter) {
        int k = 0;
        // The counter k runs on past this loop: the seven shapes take 0 to 6, the image 7, the
        // picture 8 and the two grouped objects 9 and 10.
        for (int shape : {AbstractPObject::Line, AbstractPObject::Box, AbstractPObject::RBox, AbstractPObject::Oval,
                          AbstractPObject::Polygon, AbstractPObject::Arc, AbstractPObject::Bezier})
            place(PlotObject::makeObject(shape), k++);
        // The single yellow pixel sits off centre, so an image that came back mirrored or upside
        // down would paint differently.
        QImage image(8, 4, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        image.setPixelColor(1, 1, Qt::yellow);
        auto *raster = new ImageObject;
        raster->image = image;
        place(raster, k++);
        QPicture picture;
        {
            // The inner block ends the painter before the picture is handed on; a QPicture is
            // complete only when the painter recording into it has finished.
            QPainter p(&picture);
            p.setPen(QPen(Qt::darkRed, 3));
            p.drawEllipse(QRectF(0, 0, 100, 60));
        }
        auto *vector = new PictureObject;
        vector->setPicture(picture, QRectF(0, 0, 100, 60));
        place(vector, k++);
        // Two boxes in a user group, and a table.
        const int group = plot->items.addGroupItem(PlotItemList::kRoot, -1, GroupObject::UserGroup, -1);
        place(PlotObject::makeObject(AbstractPObject::Box), k++, group);
        place(PlotObject::makeObject(AbstractPObject::Oval), k++, group);
        // The group was added while it was empty, so its frame can be worked out only now that
        // both children are in it.
        plot->items.recalcGroupFrame(group);
        plot->addTableObject(makeTableFromText(QStringLiteral("a\tb\n1.5\t-2"), ZPTableDefaults(), false),
                             PlotItemList::kRoot, false);
    } else if (kind == Line) {
        PlotLabel label;
        label.reset();
        label.setText(QStringLiteral("Ramp of 0.5"));
        label.setFontFamily(QStringLiteral("DejaVu Serif"));
        // A label's position is a plot point, not a page point, so the page centre is converted
        // first.
        label.position = plot->mapPageToPlotPoint(page.center());
        plot->items.addNewLabelItem(label, PlotItemList::kRoot, -1, -1, false);
    }
    return w;
}

void PlotDocumentsTest::reopenedPlotPaintsTheSame_data()
{
    QTest::addColumn<int>("kind");
    QTest::newRow("scatter with every drawing kind") << int(Scatter);
    QTest::newRow("line with labels and legend") << int(Line);
    QTest::newRow("double y") << int(DoubleY);
}

// Compares painted pages pixel by pixel at two resolutions, first straight after the read and
// again after both plots are rebuilt. The first pass shows that the stored items are complete, the
// second that the stored data can produce them again.
void PlotDocumentsTest::reopenedPlotPaintsTheSame()
{
    QFETCH(int, kind);
    PlotWindow *original = makePlot(Kind(kind));
    QVERIFY(original);
    // Counts the slots in use and not the size of the list, because a label slot can be free.
    const auto usedLabels = [](const Plot *plot) {
        int n = 0;
        for (int i = 0; i < plot->items.labels.size(); ++i)
            n += plot->items.isLabelSlotUsed(i) ? 1 : 0;
        return n;
    };
    // Without at least one label the comparison of label counts further down would pass as 0
    // against 0.
    QVERIFY(usedLabels(original->plot()) > 0);
    const QImage at72 = paintPage(original, 72);
    const QImage at144 = paintPage(original, 144);
    QVERIFY(!at72.isNull() && !at144.isNull());

    const QByteArray bytes = documentBytes(original);
    QVERIFY(!bytes.isEmpty());
    PlotWindow *reopened = newPlotWindow();
    QCOMPARE(readInto(bytes, reopened), 0);
    QVERIFY(!reopened->modified);
    QCOMPARE(paintPage(reopened, 72), at72);
    QCOMPARE(paintPage(reopened, 144), at144);
    QCOMPARE(usedLabels(reopened->plot()), usedLabels(original->plot()));
    QCOMPARE(reopened->plot()->items.objects.size(), original->plot()->items.objects.size());

    // Drawn from its private copy of the data, the rebuilt plot is the same
    // as the original rebuilt from its data window. Both are rebuilt after
    // the same paints: a rebuild after a 144 dpi paint may place a
    // right-aligned tick label a pixel away from where the first build put it.
    const QVector<int> own = reopened->plot()->ownDataWindowIds();
    // All of the plot's columns come from one data window, even for the Double Y, so there is one
    // private copy and one selection entry. That entry must name the copy: if it still named the
    // source, the reopened plot would depend on a window that is not part of its document.
    QCOMPARE(own.size(), 1);
    QCOMPARE(reopened->plot()->dataSelection.count(), 1);
    QCOMPARE(reopened->plot()->dataSelection.entries[0].dataWindowId, own.first());
    QVERIFY(app()->dataWindowById(own.first())->isPlotDataCopy());
    emit original->plot()->rebuildThePlot();
    emit reopened->plot()->rebuildThePlot();
    QCOMPARE(paintPage(reopened, 72), paintPage(original, 72));
    QCOMPARE(paintPage(reopened, 144), paintPage(original, 144));
}

void PlotDocumentsTest::secondSaveIsByteIdentical()
{
    PlotWindow *original = makePlot(Scatter);
    QVERIFY(original);
    // The source's columns carry a fit; the copies must carry it too.
    DataWindow *source = app()->dataWindowById(original->plot()->dataSelection.entries[0].dataWindowId);
    ColumnCurveFit fit(2);
    fit.itemId = 5;
    fit.resultX = {0, 1, 2};
    fit.resultY = {3, 4, 5};
    // Column 1 is the plotted Y column. The fit is added after the plot was made and before
    // documentBytes runs, so it can reach the copies only through the data stored in the document.
    source->worksheet()->columnFitResults(1)->append(fit);

    // The saves are made from a reopened plot because its data is a private copy. A plot on an
    // ordinary data window stores that window's title with the time of the save, so two saves of
    // it could differ.
    PlotWindow *first = newPlotWindow();
    QCOMPARE(readInto(documentBytes(original), first), 0);
    const QString a = path(QStringLiteral("once.ypc")), b = path(QStringLiteral("twice.ypc"));
    QCOMPARE(savePlotFile(first, a, PlotDocument::CurrentVersion, true, true), 0);
    QCOMPARE(savePlotFile(first, b, PlotDocument::CurrentVersion, true, true), 0);
    QFile fa(a), fb(b);
    QVERIFY(fa.open(QIODevice::ReadOnly) && fb.open(QIODevice::ReadOnly));
    const QByteArray once = fa.readAll(), twice = fb.readAll();
    QVERIFY(once.size() > kHeaderBytes);
    // Sizes are compared first because a failure there reports both numbers, while the byte
    // comparison can say only that the contents differ.
    QCOMPARE(twice.size(), once.size());
    QVERIFY(twice == once);

    // Read again, the document holds the same plot: its next save differs
    // only where the new windows' ids stand.
    PlotWindow *second = newPlotWindow();
    QCOMPARE(readInto(once, second), 0);
    QCOMPARE(documentBytes(second).size(), once.size());

    // value(0) yields 0 when the plot has no private windows, so a failed read ends at the check
    // below and not in an index out of range.
    DataWindow *copy = app()->dataWindowById(second->plot()->ownDataWindowIds().value(0));
    QVERIFY(copy);
    QCOMPARE(copy->worksheet()->columnFitResults(1)->size(), 1);
    QVERIFY(copy->worksheet()->columnFitResults(1)->first().resultY == fit.resultY);
    // A data document keeps the filled cells, not the table's size: the
    // copy opens at least as large as a new window and holds the same rows.
    const Worksheet &copied = *copy->worksheet(), &saved = *source->worksheet();
    QVERIFY(copied.rowCount() >= saved.rowCount());
    QCOMPARE(copied.lastFilledRow(0, copied.rowCount() - 1, 0, copied.columnCount() - 1, false),
             saved.lastFilledRow(0, saved.rowCount() - 1, 0, saved.columnCount() - 1, false));
    for (int r = 0; r < saved.rowCount(); ++r)
        QCOMPARE(copied.column(1)->value(r), saved.column(1)->value(r));
}

void PlotDocumentsTest::pythonReadsAGalleryPlot_data()
{
    QTest::addColumn<int>("kind");
    QTest::newRow("line") << int(Line);
    QTest::newRow("double y") << int(DoubleY);
}

// A plot as the Gallery builds it, with its data object, legend boxes and
// axis labels, is read whole by the script: its counts, its window's
// values, and nothing left over.
void PlotDocumentsTest::pythonReadsAGalleryPlot()
{
    QFETCH(int, kind);
    PlotWindow *w = makePlot(Kind(kind), 12);
    QVERIFY(w);
    Plot *plot = w->plot();
    const QString file = path(QStringLiteral("gallery.ypc"));
    QCOMPARE(savePlotFile(w, file, PlotDocument::CurrentVersion, true, false), 0);
    const QJsonObject o = readWithPython(file);
    // The default of -1 matters: a failed script gives an empty object, and a plain toInt() would
    // turn the absent value into the expected 0.
    QCOMPARE(o.value("trailing").toInt(-1), 0);
    QCOMPARE(o.value("plotType").toInt(), plot->settings.plotType);
    const QJsonArray kinds = o.value("objectKinds").toArray();
    QCOMPARE(kinds.size(), plot->items.objects.size());
    QVERIFY(kinds.contains(QJsonValue(int(AbstractPObject::PlotData))));
    QVERIFY(kinds.contains(QJsonValue(int(AbstractPObject::LegendBox))));
    QCOMPARE(o.value("labels").toArray().size(), plot->items.labels.size());
    if (kind == Line)
        QVERIFY(o.value("labels").toArray().contains(QJsonValue(QStringLiteral("Ramp of 0.5"))));
    QCOMPARE(o.value("markCount").toInt(), plot->markPoints.size());
    QVERIFY(o.value("hasData").toBool());
    const QJsonArray windows = o.value("windows").toArray();
    QCOMPARE(windows.size(), 1);
    const QJsonArray columns = windows[0].toObject().value("window").toObject().value("columns").toArray();
    const int source = plot->dataSelection.entries[0].dataWindowId;
    // The document stores the id the source window had when it was saved. New ids for the private
    // copies are given out on reading.
    QCOMPARE(windows[0].toObject().value("id").toInt(), source);
    const Worksheet &sheet = *app()->dataWindowById(source)->worksheet();
    for (int c = 0; c < (kind == DoubleY ? 3 : 2); ++c) {
        const QJsonArray values = columns[c].toObject().value("values").toArray();
        QCOMPARE(values.size(), 12);
        for (int r = 0; r < 12; ++r)
            QCOMPARE(values[r].toDouble(), sheet.column(c)->value(r));
    }
}

void PlotDocumentsTest::openAndSaveThroughTheFileCommands()
{
    PlotWindow *original = makePlot(Line);
    QVERIFY(original);
    // Differs in case from the file's base name, so the "ramp" expected below shows that an opened
    // window is named after the file and not after the window that was saved.
    original->setWindowName(QStringLiteral("Ramp"));
    const QString file = path(QStringLiteral("ramp.ypc"));
    QCOMPARE(savePlotFile(original, file, PlotDocument::CurrentVersion, true, true), 0);
    QVERIFY(!original->modified);
    // Only 23 and the older 17 and 19 are written.
    QCOMPARE(savePlotFile(original, file, 18, true, false), 16);

    const WindowCounts before;
    QVERIFY(!openDocumentFile(file, OpenFlags()));
    settle();
    QCOMPARE(PlotWindow::liveCount, before.plots + 1);
    PlotWindow *opened = app()->plotWindowFromTop(0);
    QVERIFY(opened && opened != original);
    QCOMPARE(opened->name, QStringLiteral("ramp"));
    QVERIFY(opened->hasFile && opened->canSaveInPlace && !opened->modified);
    QCOMPARE(app()->recentFiles.entries().value(0).filePath(), QFileInfo(file).absoluteFilePath());
    QCOMPARE(paintPage(opened, 72), paintPage(original, 72));

    // Save in place writes the version-23 document again, and leaves no
    // history or deferred warning behind.
    opened->setModifiedFlag(true);
    // The stack owns the pushed command. A bare QUndoCommand changes nothing; it is there to make
    // the history non-empty, so that a count of 0 after the save means it was cleared.
    opened->undoStack()->push(new QUndoCommand(QStringLiteral("edit")));
    opened->plot()->items.objectsFull = true;
    QVERIFY(!savePlotWindow(opened));
    QVERIFY(!opened->modified);
    QCOMPARE(opened->undoStack()->count(), 0);
    QVERIFY(!opened->plot()->items.objectsFull);
    QFile check(file);
    QVERIFY(check.open(QIODevice::ReadOnly));
    // The version is stored high byte first, and 0x0017 is 23. The length is passed explicitly
    // because the text begins with a zero byte, which would otherwise end it.
    QCOMPARE(check.read(2), QByteArray("\x00\x17", 2));
    QVERIFY(prompts()->numbers().isEmpty());
}

void PlotDocumentsTest::paletteShowsTheDocumentsTools()
{
    PlotWindow *original = makePlot(Line);
    QVERIFY(original);
    original->plot()->drawingAttributes.foreColor = 3;
    original->plot()->drawingAttributes.lineWidth = 4;
    const QByteArray bytes = documentBytes(original, false);
    PlotWindow *reopened = newPlotWindow();
    reopened->plot()->drawingAttributes.foreColor = 6;
    // The target's palette is first made to show 6. No such refresh is called after the read, so
    // the 3 expected at the end proves that reading a document updates the palette as well as the
    // attributes.
    reopened->toolArea()->toolWidget()->updateToolValues();
    QCOMPARE(reopened->toolArea()->toolWidget()->drawingColorTool()->color1(), 6);
    QCOMPARE(readInto(bytes, reopened), 0);
    // Nothing is selected: the palette holds the tool attributes read.
    QCOMPARE(reopened->plot()->drawingAttributes.foreColor, qint16(3));
    QCOMPARE(reopened->toolArea()->toolWidget()->drawingColorTool()->color1(), 3);
}

void PlotDocumentsTest::closeAndQuitSaveThePlot()
{
    PlotWindow *plot = makePlot(Line);
    QVERIFY(plot);
    plot->setWindowName(QStringLiteral("Growth"));
    plot->setModifiedFlag(true);
    const QImage drawn = paintPage(plot, 72);
    // Save in the close question; the dialog's name takes the filter's suffix.
    prompts()->answerWith(QMessageBox::Save);
    dialogs()->answer(path("growth"), plotSaveFilters().at(0));
    // The window is destroyed by the close, and a QPointer turns null at that moment where a plain
    // pointer would be left dangling.
    QPointer<PlotWindow> guard(plot);
    QVERIFY(plot->doClose(false));
    settle();
    QVERIFY(!guard);
    const QString file = path("growth.ypc");
    QCOMPARE(app()->recentFiles.entries().value(0).filePath(), file);

    // From the recent list, as a user would.
    app()->File_OpenRecentFile(0);
    settle();
    PlotWindow *again = app()->plotWindowFromTop(0);
    QVERIFY(again);
    QCOMPARE(again->name, QStringLiteral("growth"));
    QVERIFY(!again->modified && again->canSaveInPlace);
    QCOMPARE(paintPage(again, 72), drawn);

    // Quitting saves a changed plot in place without asking when told so;
    // a write that fails says so and stops the quit.
    ScriptedExitPrompt::install();
    for (qint16 &choice : app()->appFolders.exitSaveChoices)
        choice = 2;
    app()->appFolders.exitSaveChoices[1] = 0;
    again->plot()->drawingAttributes.foreColor = 4;
    again->setModifiedFlag(true);
    // Puts the stream into the failed state during the write, which exercises the error path
    // without needing a full or read-only disk.
    setPlotFileWriteFault([](QDataStream &out) { out.setStatus(QDataStream::WriteFailed); });
    prompts()->clear();
    // The file's bytes and the number of exit requests are taken before the attempt, because the
    // checks below are about what a failed save must leave alone: the file, the window with its
    // changes, and the running application.
    const QByteArray saved = fileBytes(file);
    const int exits = app()->exitRequests();
    app()->quitApplication(true);
    settle();
    QCOMPARE(prompts()->numbers(), QVector<int>{19});
    QCOMPARE(app()->exitRequests(), exits);
    QVERIFY(!app()->quitting);
    QCOMPARE(app()->plotWindowFromTop(0), again);
    QVERIFY(again->modified);
    QCOMPARE(fileBytes(file), saved);

    // After a failed save in place the next one asks where to write.
    QVERIFY(!again->canSaveInPlace);
    setPlotFileWriteFault(nullptr);
    dialogs()->answer(file, plotSaveFilters().at(0));
    QPointer<PlotWindow> quitting(again);
    app()->quitApplication(true);
    settle();
    QVERIFY(!quitting);
    // Reading the file back shows that the second quit wrote the plot: colour 4 was set before the
    // first, failed attempt and exists nowhere on disk until this save succeeds.
    PlotWindow *reopened = newPlotWindow();
    QCOMPARE(readInto(fileBytes(file), reopened), 0);
    QCOMPARE(reopened->plot()->drawingAttributes.foreColor, qint16(4));
}

void PlotDocumentsTest::olderPlotVersionsGoToTheOlderCodec()
{
    // A stand-in for the older codec: the version, then the current record.
    int reads = 0;
    // The two halves are not symmetrical. The writer puts the version in front of the record,
    // while the reader starts directly at the record, because the version has already been taken
    // from the stream to choose the codec. The reader returns true on failure; the writer returns
    // 0 on success and 13 on failure.
    OlderPlotCodec codec;
    codec.read = [&reads](QDataStream &in, PlotWindow *window, int, bool) {
        ++reads;
        readPlotRecord(*window->plot(), in, PlotDocument::CurrentVersion);
        return in.status() != QDataStream::Ok;
    };
    codec.write = [](QDataStream &out, PlotWindow *window, int version, bool, bool includeData) {
        out << qint16(version);
        writePlotRecord(*window->plot(), out, PlotDocument::CurrentVersion, includeData);
        return out.status() == QDataStream::Ok ? 0 : 13;
    };
    setOlderPlotCodec(codec);
    // The codec is global and the check macros return from the function on failure, so a guard
    // restores it on every way out.
    const auto restore = qScopeGuard([] { setOlderPlotCodec(olderPlotDocumentCodec()); });

    PlotWindow *plot = makePlot(Scatter);
    QVERIFY(plot);
    plot->setModifiedFlag(true);
    // Hiding the tools here gives the later toolsShown() check its meaning: the opened window
    // shows them although the saved one did not.
    plot->setPlotToolVisible(false, false);
    const QString file = path(QStringLiteral("older.ypc"));
    QCOMPARE(savePlotFile(plot, file, PlotDocument::OlderVersion19, true, true), 0);
    // Saved in an older version, the plot still has changes to save.
    QVERIFY(plot->modified);
    // 0x13 is 19, the version asked for, written as two bytes with the high byte first.
    QCOMPARE(fileBytes(file).left(2), QByteArray("\x00\x13", 2));

    const WindowCounts before;
    QVERIFY(!openDocumentFile(file, OpenFlags()));
    settle();
    QCOMPARE(reads, 1);
    QCOMPARE(PlotWindow::liveCount, before.plots + 1);
    PlotWindow *opened = app()->plotWindowFromTop(0);
    QVERIFY(opened && opened != plot);
    // The older documents always show the tool palette.
    QVERIFY(opened->toolsShown());
    QCOMPARE(paintPage(opened, 72), paintPage(plot, 72));

    // A cut older document fails like a current one, closing its window.
    QByteArray cut = fileBytes(file);
    // Two thirds of the file remain. The version bytes at the front are intact, so the document
    // still reaches the older codec, where the stream runs out.
    cut.chop(cut.size() / 3);
    PlotWindow *target = newPlotWindow();
    settle();
    const WindowCounts open;
    QCOMPARE(readInto(cut, target), 12);
    settle();
    QCOMPARE(WindowCounts(), open);
}

ZP_TEST_MAIN(PlotDocumentsTest)
#include "tst_PlotDocuments.moc"
