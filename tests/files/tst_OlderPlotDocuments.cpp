/*
 * Writes plots in the layouts of the older document versions, reads such bytes back, and checks
 * what survives, what is given up on purpose and what is refused. A typical test builds a plot
 * from a data window, turns it into bytes or a file, reads these into a second plot window, and
 * compares pixels, objects, labels and data copies. Other tests start from stored fixture
 * documents, or let a Python script read what was written, so reader and writer are also tested
 * apart from each other. Window counts taken before and after a read show whether it left windows
 * open. Each data row starts with a fixture and a temporary directory of its own, and prompts and
 * file dialogs are answered by scripted services, whose answers must be set before the call that
 * asks.
 */
#include "app/ZPApplication.h"
#include "core/DocumentHeader.h"
#include "core/PlotTypeCodes.h"
#include "core/RecentFonts.h"
#include "data/ColumnCurveFit.h"
#include "data/DataTable.h"
#include "data/Worksheet.h"
#include "datawindow/DataWindow.h"
#include "files/DocumentFiles.h"
#include "files/FileDialogFilters.h"
#include "files/LayoutDocument.h"
#include "files/OlderPlotDataWindows.h"
#include "files/OlderPlotReader.h"
#include "files/OlderPlotWriter.h"
#include "files/PlotDocument.h"
#include "objects/AbstractPObject.h"
#include "objects/GroupObject.h"
#include "objects/ImageObject.h"
#include "objects/LayoutObject.h"
#include "objects/MacPictObject.h"
#include "objects/PlotObject.h"
#include "objects/TableText.h"
#include "objects/ZPTable.h"
#include "objects/ZPTableDefaults.h"
#include "plot/Plot.h"
#include "plotwindow/LayoutWindow.h"
#include "plotwindow/PlotHBarControls.h"
#include "plotwindow/PlotWindow.h"
#include "support/Fixtures.h"
#include "support/PlotDocumentFixtures.h"
#include "support/PlotSelectionDriver.h"
#include "support/RecordingPromptService.h"
#include "support/ScriptedDocumentDialogs.h"
#include "support/WindowFixture.h"
#include "support/ZPTestMain.h"

#include <QBuffer>
#include <QDataStream>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

ZPApplication *app() { return ZPApplication::instance(); }
// Keeps the prompts that were raised, so an empty numbers() list in a test means the program asked
// the user nothing.
RecordingPromptService *prompts() { return RecordingPromptService::installed(); }
ScriptedDocumentDialogs *dialogs() { return ScriptedDocumentDialogs::installed(); }

// Gives a window with the program's current plot settings and no data, mostly as the target of a
// read.
PlotWindow *newPlotWindow()
{
    return app()->createPlotWindow(app()->plotSettings, app()->generalFits, app()->plotSettings.plotType,
                                   NewWindowFlags());
}

// The plot as an older document, from its version on.
QByteArray olderBytes(PlotWindow *window, int version, bool includeData = true, bool layoutPlot = false)
{
    // The bytes start with the int16 version, and the offsets used further down count from there.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QDataStream out(&buffer);
    // The writer's own code and the stream's status are both checked, as a stream error need not
    // show in the code. Either failure gives an empty array.
    if (writeLegacyPlotDocument(out, window, version, layoutPlot, includeData) != 0 || out.status() != QDataStream::Ok)
        return QByteArray();
    return bytes;
}

// The kinds of the objects in use, in slot order.
QVector<int> usedObjectKinds(const Plot *plot)
{
    // Free slots are passed over, so two plots compare equal when they hold the same kinds in the
    // same order, even if their gaps differ.
    QVector<int> kinds;
    for (const PlotObject &holder : plot->items.objects) {
        if (holder.hasObject())
            kinds.append(holder.kind());
    }
    return kinds;
}

// The document as the fixture script reads it, step by step.
QJsonObject readWithPython(const QString &file)
{
    // The script prints one JSON object. A script that does not start, runs beyond two minutes or
    // exits with an error gives an empty object, which the caller has to check for.
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"),
                 {sourcePath(QStringLiteral("tests/files/fixtures/older_plot_documents.py")), QStringLiteral("--read"),
                  file});
    if (!python.waitForFinished(120000) || python.exitCode() != 0) {
        qWarning() << python.readAllStandardError();
        return QJsonObject();
    }
    return QJsonDocument::fromJson(python.readAllStandardOutput()).object();
}

QJsonArray intArray(const QVector<int> &values)
{
    // JSON arrays compare by value, so a list of slot numbers can be held directly against one
    // from the case table.
    QJsonArray a;
    for (int v : values)
        a.append(v);
    return a;
}

QStringList usedLabelTexts(const Plot *plot)
{
    // A label in an unused slot may still carry text, so the slot's state decides, not the text.
    QStringList texts;
    for (int i = 0; i < plot->items.labels.size(); ++i) {
        if (plot->items.isLabelSlotUsed(i))
            texts.append(plot->items.labels.at(i).text.text());
    }
    return texts;
}

} // namespace

// The plot documents of versions 12 to 20 and their writer of versions 17
// and 19, through the codec the program installs.
class OlderPlotDocumentsTest : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test runs init() before and cleanup() after each data row, so no row sees the windows,
    // files or prompts of another.
    void init();
    void cleanup();

    void savedPlotsDrawTheSamePixels_data();
    void savedPlotsDrawTheSamePixels();
    void documentedLosses_data();
    void documentedLosses();
    void openAndSaveAsThroughTheProgram();
    void handBuiltDocuments_data();
    void handBuiltDocuments();
    void pythonReadsSavedPlots_data();
    void pythonReadsSavedPlots();
    void storedFieldsGiveTheNameBack_data();
    void storedFieldsGiveTheNameBack();
    void dataWindowNamesSurviveSaves_data();
    void dataWindowNamesSurviveSaves();
    void damagedDocumentsLeaveNothingOpen_data();
    void damagedDocumentsLeaveNothingOpen();

private:
    // A plot through the Gallery of the type, drawing a wave and a ramp.
    PlotWindow *makePlot(int plotType, int rows = 40);
    // A label, a drawing object of every kind the older documents keep
    // (lines and shapes, a table, a picture, a group, a layout item) and a
    // linear fit of the first variable.
    void decorate(PlotWindow *window);
    // The name lies in the row's temporary directory and goes away with it in cleanup().
    QString path(const QString &name) const { return m_dir->filePath(name); }

    std::unique_ptr<MainWindowFixture> m_fixture;
    std::unique_ptr<QTemporaryDir> m_dir;
};

void OlderPlotDocumentsTest::init()
{
    // Prompts kept from an earlier row would make the checks for an empty prompt list fail.
    prompts()->clear();
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_fixture = std::make_unique<MainWindowFixture>();
}

void OlderPlotDocumentsTest::cleanup()
{
    // The windows go before the directory that holds the files they were saved to or opened from,
    // the reverse of the order in init().
    m_fixture.reset();
    m_dir.reset();
}

// Fills three columns, selects them and answers the plot selection dialog with the first as X and
// the other two as Y. Both curves therefore draw from a single data window, which is why later
// checks expect exactly one private copy. Callers check the result for null.
PlotWindow *OlderPlotDocumentsTest::makePlot(int plotType, int rows)
{
    DataWindow *d = app()->createDataWindow(3, rows, NewWindowFlag::Shown);
    // With 40 rows X runs from 1 to 40, the wave stays between 1 and 3 and the ramp goes from 1 to
    // 4.9. All values are above zero, so the Y axis can also be given a logarithmic scale.
    for (int r = 0; r < rows; ++r) {
        d->worksheet()->setCellValue(r, 0, r + 1);
        d->worksheet()->setCellValue(r, 1, 2 + std::sin(r / 5.0));
        d->worksheet()->setCellValue(r, 2, 0.1 * r + 1);
    }
    d->dataTable()->setSelectionRange(DataTableCellRange(0, 0, rows - 1, 2), DataTableCell(0, 0), false);
    // The answer is set up before the Gallery call, because that call is what brings up the
    // dialog.
    PlotSelectionDriver::whenShown([](const PlotSelectionDriver &dialog) {
        dialog.tick(0, PlotSelectionColumnRole::X);
        dialog.tick(1, PlotSelectionColumnRole::Y);
        dialog.tick(2, PlotSelectionColumnRole::Y);
        dialog.press("plotButton");
    });
    app()->Gallery_PlotSelected(plotType);
    return app()->plotWindowById(app()->currentPlotWindowId());
}

// Adds its items to the plot itself but puts the fit into the source data window, so the fit
// reaches a document only when the data is saved with it.
void OlderPlotDocumentsTest::decorate(PlotWindow *window)
{
    Plot *plot = window->plot();
    const QRectF page = plot->settings.dimensions.pageRect;
    // The counter k spreads the objects along the foot of the page and varies their colour. For k
    // = 7 the left edge is 370 units from the page's edge and the colour is 2 + 7 % 5 = 4. At k =
    // 10 the position wraps round, so the layout item lies over the first line.
    const auto place = [&](AbstractPObject *object, int k, int group = PlotItemList::kRoot) {
        object->attributes.penPattern = 1;
        object->attributes.lineWidth = 2;
        object->attributes.foreColor = qint16(2 + k % 5);
        object->setGeometry(plot->items, QRectF(page.left() + 20 + 50 * (k % 10), page.bottom() - 60, 40, 30));
        return plot->items.addObjectItem(PlotObject(object), group, -1, -1, false);
    };
    int k = 0;
    for (int shape : {AbstractPObject::Line, AbstractPObject::Box, AbstractPObject::RBox, AbstractPObject::Oval,
                      AbstractPObject::Polygon, AbstractPObject::Arc, AbstractPObject::Bezier})
        place(PlotObject::makeObject(shape), k++);
    const QByteArray pict = fixtureBytes(QStringLiteral("files"), QStringLiteral("r_pict.bin")).mid(4 + 26);
    place(new MacPictObject(QRectF(0, 0, 40, 30), pict, QRectF(), ObjectAttributes()), k++);
    // The group comes first, since its index is the parent for the next two objects. Its frame is
    // worked out once both are in, as it depends on what the group holds.
    const int group = plot->items.addGroupItem(PlotItemList::kRoot, -1, GroupObject::UserGroup, -1);
    place(PlotObject::makeObject(AbstractPObject::Box), k++, group);
    place(PlotObject::makeObject(AbstractPObject::Oval), k++, group);
    plot->items.recalcGroupFrame(group);
    place(new LayoutObject, k++);
    plot->addTableObject(makeTableFromText(QStringLiteral("a\tb\n1.5\t-2"), ZPTableDefaults(), false),
                         PlotItemList::kRoot, false);
    PlotLabel label;
    label.reset();
    label.setText(QStringLiteral("Saved for older releases"));
    // Labels are placed in plot coordinates, while the page rectangle used for the objects is in
    // page units, so the centre has to be converted.
    label.position = plot->mapPageToPlotPoint(page.center());
    plot->items.addNewLabelItem(label, PlotItemList::kRoot, -1, -1, false);

    // Column 1 of the source is the first Y column. The results 2.5, 2.25 and 2.125 are exact in
    // binary, so a later comparison with == is not upset by rounding.
    DataWindow *source = app()->dataWindowById(plot->dataSelection.entries[0].dataWindowId);
    ColumnCurveFit fit(0);
    fit.itemId = 3;
    fit.resultX = {1, 2, 3};
    fit.resultY = {2.5, 2.25, 2.125};
    source->worksheet()->columnFitResults(1)->append(fit);
}

void OlderPlotDocumentsTest::savedPlotsDrawTheSamePixels_data()
{
    QTest::addColumn<int>("plotType");
    QTest::addColumn<int>("version");
    for (int version : {19, 17}) {
        for (int type : {PlotType::Scatter, PlotType::Line, PlotType::Column}) {
            QTest::addRow("type %d as %d", type, version) << type << version;
        }
    }
}

// Saves and reads twice: original to first, then first to second. The first pass may round or drop
// things the older layout has no room for, while the second must change nothing, so first and
// second are compared exactly and the original only within a tolerance.
void OlderPlotDocumentsTest::savedPlotsDrawTheSamePixels()
{
    QFETCH(int, plotType);
    QFETCH(int, version);
    PlotWindow *original = makePlot(plotType);
    QVERIFY(original);
    decorate(original);
    // What the older layout holds of the plot: read back once, it is the
    // plot that every later save and read must keep as it is.
    PlotWindow *first = newPlotWindow();
    QCOMPARE(readInto(olderBytes(original, version), first), 0);
    PlotWindow *second = newPlotWindow();
    QCOMPARE(readInto(olderBytes(first, version), second), 0);
    // All three are rebuilt from their data before painting, so the pictures show the same stage
    // of drawing and not a state kept from the read.
    for (PlotWindow *w : {original, first, second})
        emit w->plot()->rebuildThePlot(0, PlotRebuildFlag::RecalcFits);
    const QImage kept = paintPage(first, 72);
    QCOMPARE(paintPage(second, 72), kept);
    QCOMPARE(paintPage(second, 144), paintPage(first, 144));
    // And the plot read back is the plot that was saved: its objects and
    // labels now stand on whole plot units and its palette on 8-bit
    // colours, so the edges of a few may fall on neighbouring pixels.
    const QImage saved = paintPage(original, 72);
    // The sizes must agree before the loop, as it reads both images at the same coordinates and a
    // smaller one would be read outside its bounds.
    QCOMPARE(kept.size(), saved.size());
    int differing = 0;
    for (int y = 0; y < kept.height(); ++y) {
        for (int x = 0; x < kept.width(); ++x)
            differing += kept.pixel(x, y) != saved.pixel(x, y) ? 1 : 0;
    }
    // Up to about two per cent of the pixels may differ: on a 612 by 792 image the count has to
    // stay below 484704 / 50 = 9694.
    QVERIFY2(differing < kept.width() * kept.height() / 50, qPrintable(QString::number(differing)));

    // The objects, the labels and the private copies with their fits.
    const Plot *a = original->plot();
    const Plot *b = second->plot();
    // The comparison is between the second reading and the original, so the kinds and texts have
    // come through two saves.
    QCOMPARE(usedObjectKinds(b), usedObjectKinds(a));
    QCOMPARE(usedLabelTexts(b), usedLabelTexts(a));
    const QVector<int> own = b->ownDataWindowIds();
    QCOMPARE(own.size(), 1);
    // The selection has to point to the plot's own copy and not to the source window, which is
    // still open and would draw the same curves.
    QCOMPARE(b->dataSelection.entries[0].dataWindowId, own.first());
    DataWindow *copy = app()->dataWindowById(own.first());
    QVERIFY(copy && copy->isPlotDataCopy());
    const QVector<ColumnCurveFit> &fits = *copy->worksheet()->columnFitResults(1);
    QCOMPARE(fits.size(), 1);
    DataWindow *source = app()->dataWindowById(a->dataSelection.entries[0].dataWindowId);
    // The fit is looked up in the source again and not written out here, because the rebuild above
    // was asked to recalculate fits.
    const ColumnCurveFit &sourceFit = source->worksheet()->columnFitResults(1)->first();
    QCOMPARE(fits.first().kind, sourceFit.kind);
    QVERIFY(fits.first().resultY == sourceFit.resultY);
}

namespace {

// Each value picks one case of documentedLosses(). They travel through the test table as plain
// int, which spares registering the enum as a metatype.
enum Loss {
    BubbleType,
    FloatingBarType,
    ImageSlot,
    TwentyFiveWindows,
    NoSelection,
    LayoutPlotBackground,
    FirstOrderEntry,
    FillColourBytes,
    StillModified
};

// Where the body's flag bytes stand in a written document (from its int16
// version on): the has-data flag, F3, and F6.
constexpr int HasDataAt = 2 + 80;
// The 2 steps over the version, so the second number is an offset within the body. Counted from
// the start of the bytes, the has-data flag stands at 82, F3 at 93 and F6 at 165.
constexpr int F3At = 2 + 91;
constexpr int F6At = 2 + 163;

} // namespace

void OlderPlotDocumentsTest::documentedLosses_data()
{
    QTest::addColumn<int>("loss");
    QTest::addColumn<int>("version");
    for (int version : {19, 17}) {
        QTest::addRow("bubble as %d", version) << int(BubbleType) << version;
        QTest::addRow("floating bar as %d", version) << int(FloatingBarType) << version;
        QTest::addRow("image object as %d", version) << int(ImageSlot) << version;
        QTest::addRow("25 data windows as %d", version) << int(TwentyFiveWindows) << version;
        QTest::addRow("no selection as %d", version) << int(NoSelection) << version;
        QTest::addRow("layout plot as %d", version) << int(LayoutPlotBackground) << version;
        QTest::addRow("first order entry as %d", version) << int(FirstOrderEntry) << version;
        QTest::addRow("fill colour arrays as %d", version) << int(FillColourBytes) << version;
        QTest::addRow("window still modified as %d", version) << int(StillModified) << version;
    }
}

// Every case changes one thing in a small scatter plot, writes it in the older version and states
// what must come back in its place. A case that needs the bytes themselves calls olderBytes()
// directly instead of reopen().
void OlderPlotDocumentsTest::documentedLosses()
{
    QFETCH(int, loss);
    QFETCH(int, version);
    PlotWindow *original = makePlot(PlotType::Scatter, 10);
    QVERIFY(original);
    Plot *plot = original->plot();
    PlotWindow *reopened = newPlotWindow();
    // Captures by reference and writes at the moment of the call, so changes made to the plot
    // before reopen() are in the document.
    const auto reopen = [&]() { return readInto(olderBytes(original, version), reopened); };
    switch (loss) {
    case BubbleType:
    case FloatingBarType: {
        const bool bubble = loss == BubbleType;
        plot->settings.setPlotType(bubble ? PlotType::Bubble : PlotType::FloatingBar);
        QCOMPARE(reopen(), 0);
        // A bubble plot comes back as a scatter plot from both versions. A floating bar survives
        // in version 19 but turns into a horizontal bar in version 17.
        const int expected = bubble ? PlotType::Scatter : version == 17 ? PlotType::HorizontalBar : PlotType::FloatingBar;
        QCOMPARE(reopened->plot()->settings.plotType, expected);
        break;
    }
    // The older documents have no image object. Its slot stays in the list but empty, so the slot
    // numbers of other objects do not shift, and the order entry that named it is freed.
    case ImageSlot: {
        QImage image(4, 4, QImage::Format_RGB32);
        image.fill(Qt::red);
        auto *raster = new ::ImageObject;
        raster->image = image;
        raster->setGeometry(plot->items, QRectF(10, 10, 20, 20));
        const int item = plot->items.addObjectItem(PlotObject(raster), PlotItemList::kRoot, -1, -1, false);
        QVERIFY(item > 0);
        // The slot and the order index are taken from the original and looked up unchanged in the
        // plot read back, which works because the document keeps both numberings.
        const int slot = plot->items.order.at(item).itemIndex;
        const QByteArray bytes = olderBytes(original, version);
        QCOMPARE(readInto(bytes, reopened), 0);
        const PlotItemList &items = reopened->plot()->items;
        QVERIFY(!items.objects.at(slot).hasObject());
        QVERIFY(!usedObjectKinds(reopened->plot()).contains(AbstractPObject::Image));
        QVERIFY(!items.isOrderSlotUsed(item));
        // No entry after the first may still name an empty object slot, since drawing goes by
        // these entries. Free entries and those of other item types are exempt.
        for (int i = 1; i < items.order.size(); ++i) {
            const PListObject &e = items.order.at(i);
            QVERIFY(e.isFree() || e.itemType != PListObject::ObjectItem || items.objects.at(e.itemIndex).hasObject());
        }
        break;
    }
    // Only the first 20 data windows are stored with a plot, although the selection itself keeps
    // all of its 25 entries.
    case TwentyFiveWindows: {
        plot->dataSelection.reset();
        QVector<int> ids;
        for (int w = 0; w < 25; ++w) {
            DataWindow *d = app()->createDataWindow(2, 5, NewWindowFlag::Hidden);
            for (int r = 0; r < 5; ++r) {
                d->worksheet()->setCellValue(r, 0, r);
                // The window's number goes into the values, so a copy can be told from its
                // neighbours: the last row of window 7 holds 7 + 4 = 11.
                d->worksheet()->setCellValue(r, 1, w + r);
            }
            ids.append(d->windowId());
            QVERIFY(plot->dataSelection.appendEntry(d->windowId()));
            plot->dataSelection.entries[w].appendColumn(0);
            plot->dataSelection.entries[w].appendColumn(1);
        }
        // Counted once the 25 source windows exist, so the increase of 20 is made up of private
        // copies alone.
        const WindowCounts before;
        QCOMPARE(reopen(), 0);
        QCOMPARE(DataWindow::liveCount, before.data + 20);
        const Plot *read = reopened->plot();
        QCOMPARE(read->ownDataWindowIds().size(), 20);
        QCOMPARE(read->dataSelection.count(), 25);
        // Entry e takes the e-th copy, which keeps the order of the selection. Entry 19 must find
        // 23 in its last row, while entries 20 to 24 carry the id 0, which stands for no window.
        for (int e = 0; e < 25; ++e) {
            const qint32 id = read->dataSelection.entries[e].dataWindowId;
            if (e < 20) {
                QCOMPARE(id, read->ownDataWindowIds().at(e));
                QCOMPARE(app()->dataWindowById(id)->worksheet()->column(1)->value(4), double(e + 4));
            } else {
                QCOMPARE(id, 0);
            }
        }
        break;
    }
    // Data is asked for, but with an empty selection there is none to store: the flag is written
    // as 0 and the read opens no data window.
    case NoSelection: {
        plot->dataSelection.reset();
        const QByteArray bytes = olderBytes(original, version, true);
        QCOMPARE(bytes.at(HasDataAt), char(0));
        const WindowCounts before;
        QCOMPARE(readInto(bytes, reopened), 0);
        QCOMPARE(WindowCounts(), before);
        QVERIFY(reopened->plot()->dataSelection.isEmpty());
        // With a selection the flag is set.
        QCOMPARE(olderBytes(makePlot(PlotType::Scatter, 10), version, true).at(HasDataAt), char(1));
        break;
    }
    // A layout's plot stores its background and its aspect ratio setting, and F3 tells it from an
    // ordinary plot: 0xFD against 0xDD, a difference of the one bit 0x20.
    case LayoutPlotBackground: {
        LayoutWindow *layout = app()->createNewLayoutWin(false);
        QVERIFY(layout);
        ObjectAttributes background;
        background.fillPattern = 2;
        background.foreColor = 3;
        background.backColor = 5;
        layout->layoutBackground = background;
        layout->setMaintainAspectRatio(false);
        const QByteArray asLayout = olderBytes(layout, version, false, true);
        QCOMPARE(quint8(asLayout.at(F3At)), quint8(0xFD));
        const QByteArray plain = olderBytes(original, version, false, false);
        QCOMPARE(quint8(plain.at(F3At)), quint8(0xDD));
        // In an ordinary plot the seven bytes after F3 are fixed. The length is passed along
        // because the literal starts with a zero byte, at which a plain C string would end.
        QCOMPARE(plain.mid(F3At + 1, 7), QByteArray("\0\0\0\0\0\0\1", 7));
        // Both settings are put back to something else first, so the values found after the read
        // can only come from the bytes.
        layout->layoutBackground = ObjectAttributes();
        layout->setMaintainAspectRatio(true);
        QBuffer buffer;
        buffer.setData(asLayout);
        buffer.open(QIODevice::ReadOnly);
        QDataStream in(&buffer);
        // The body reader is given the version as an argument and expects the stream to stand just
        // behind it.
        in.skipRawData(2);
        QVERIFY(!readPlotBody(in, layout, version, false));
        QCOMPARE(layout->layoutBackground, background);
        QVERIFY(!layout->maintainAspectRatio());
        break;
    }
    // Whatever the plot holds in entry 0 is written as five zeros. The values set here are all
    // nonzero, so a field passed through would show.
    case FirstOrderEntry: {
        plot->items.order[0] = PListObject(4, 2, 7, 3, 2);
        QCOMPARE(reopen(), 0);
        QCOMPARE(reopened->plot()->items.order.at(0), PListObject(0, 0, 0, 0, 0));
        break;
    }
    case FillColourBytes: {
        const QByteArray bytes = olderBytes(original, version);
        // F6 says whether the document carries fill colour arrays, and only version 19 does.
        QCOMPARE(bytes.at(F6At), char(version == 19 ? 1 : 0));
        // Version 17 has no fill colours of their own: they follow the
        // line colours when read.
        plot->settings.variables[0].style.fillColor = 9;
        plot->settings.variables[0].style.lineColor = 4;
        QCOMPARE(reopen(), 0);
        // With fill colour 9 and line colour 4, version 19 gives back 9 and version 17 gives back
        // 4.
        QCOMPARE(reopened->plot()->settings.variables[0].style.fillColor, qint16(version == 19 ? 9 : 4));
        break;
    }
    // Saving in an older layout can lose parts of the plot, so the window must go on counting as
    // modified after a successful save.
    case StillModified: {
        original->setModifiedFlag(true);
        const QString file = path(QStringLiteral("older.ypc"));
        QCOMPARE(savePlotFile(original, file, version, true, true), 0);
        QVERIFY(original->modified);
        // The version is a big-endian int16, so for these small numbers the first byte is zero and
        // the second is the version itself.
        QCOMPARE(fileBytes(file).left(2), QByteArray("\0", 1) + char(version));
        break;
    }
    }
}

void OlderPlotDocumentsTest::openAndSaveAsThroughTheProgram()
{
    // The program's own codec, not one a test puts in.
    QVERIFY(hasOlderPlotReader() && hasOlderPlotWriter());
    PlotWindow *original = makePlot(PlotType::Line);
    QVERIFY(original);
    // A name of its own lets the layout part below recognise the plot window after it was stored
    // and opened again.
    original->setWindowName(QStringLiteral("Older"));
    original->setModifiedFlag(true);
    // Save As with the filters of the earlier releases: 10 writes 17, 11
    // writes 19, and the window keeps its changes to save.
    const QString v17 = path(QStringLiteral("for17.ypc")), v19 = path(QStringLiteral("for19.ypc"));
    dialogs()->answer(v17, plotSaveFilters().at(10));
    // A result of zero or false means success here, as it does for the other file calls in these
    // tests.
    QVERIFY(!original->doSaveAs());
    dialogs()->answer(v19, plotSaveFilters().at(11));
    QVERIFY(!original->doSaveAs());
    // 0x11 is 17 and 0x13 is 19, so the chosen filter alone decided the version.
    QCOMPARE(fileBytes(v17).left(2), QByteArray("\0\x11", 2));
    QCOMPARE(fileBytes(v19).left(2), QByteArray("\0\x13", 2));
    QVERIFY(original->modified);
    // A later plain Save must not go to the older file without asking, so that file does not
    // become the window's own.
    QVERIFY(!original->canSaveInPlace);
    QVERIFY(prompts()->numbers().isEmpty());

    // File Open of the version-19 document: a new window with the tool
    // palette, unmodified, named after the file, drawing what was saved.
    const WindowCounts before;
    QVERIFY(!openDocumentFile(v19, OpenFlags()));
    settle();
    QCOMPARE(PlotWindow::liveCount, before.plots + 1);
    PlotWindow *opened = app()->plotWindowFromTop(0);
    QVERIFY(opened && opened != original);
    QCOMPARE(opened->name, QStringLiteral("for19"));
    QVERIFY(opened->toolsShown() && !opened->modified);
    // The same bytes are also read straight through the codec. Equal pictures show that File Open
    // adds nothing to, and takes nothing from, what the reader gives.
    PlotWindow *direct = newPlotWindow();
    QCOMPARE(readInto(fileBytes(v19), direct), 0);
    QCOMPARE(paintPage(opened, 72), paintPage(direct, 72));
    QVERIFY(prompts()->numbers().isEmpty());

    // The layout's Save As: 10 writes 16, 11 writes 17, with the plot
    // windows its items show; both open again with the windows linked.
    LayoutWindow *layout = app()->createNewLayoutWin(false);
    QVERIFY(layout);
    // The layout item refers to the plot window by its id, and this reference has to be made anew
    // when the layout is opened.
    layout->plot()->makeLayoutObject(original->plotWindowId, PlotItemList::kRoot, false);
    QCOMPARE(layout->plot()->layoutPlotWindowIds(), QVector<int>({original->plotWindowId}));
    // On the second pass the layout is the one the first pass read back, so what is written as 17
    // has already been through a save as 16.
    for (int filter : {10, 11}) {
        const QString file = path(QStringLiteral("layout%1.ypl").arg(filter));
        dialogs()->answer(file, layoutSaveFilters().at(filter));
        QVERIFY(!layout->doSaveAs());
        // A layout file has the word LAYOUT straight after the two version bytes, where a plot
        // document goes on with its body.
        QCOMPARE(fileBytes(file).mid(2, 6), QByteArray("LAYOUT"));
        QCOMPARE(fileBytes(file).at(1), char(filter == 10 ? 16 : 17));
        // Opening a layout replaces what the layout window shows, so the answer for its unsaved
        // changes has to be ready beforehand.
        prompts()->answerWith(QMessageBox::Discard);
        const WindowCounts open;
        QVERIFY(!openDocumentFile(file, OpenFlags()));
        settle();
        QCOMPARE(PlotWindow::liveCount, open.plots + 1);
        const QVector<int> shown = layout->plot()->layoutPlotWindowIds();
        QCOMPARE(shown.size(), 1);
        PlotWindow *listed = app()->plotWindowById(shown.first());
        // The layout has to show the window that came out of the file. The original is still open
        // under the same name, so a link made by name alone could pick the wrong one.
        QVERIFY(listed && listed != original);
        QCOMPARE(listed->name, original->name);
    }
}

void OlderPlotDocumentsTest::handBuiltDocuments_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("expected");
    const QJsonObject table =
        QJsonDocument::fromJson(fixtureBytes(QStringLiteral("files"), QStringLiteral("older_plot_cases.json"))).object();
    const QJsonArray cases = table.value(QStringLiteral("cases")).toArray();
    // A table that cannot be read or parsed ends up as an empty array. Without this check the test
    // would then have no cases to run.
    QVERIFY(!cases.isEmpty());
    for (const QJsonValue &c : cases) {
        const QString file = c.toObject().value(QStringLiteral("file")).toString();
        // The whole case travels as compact JSON text, and the test parses it again on its side.
        QTest::addRow("%s", qPrintable(file)) << file << QJsonDocument(c.toObject()).toJson(QJsonDocument::Compact);
    }
}

// Documents as the older releases wrote them, built by the fixture script
// from the documented layout, and what the reader must make of each.
void OlderPlotDocumentsTest::handBuiltDocuments()
{
    // Everything observable is gathered into one object first, and only the keys a case names are
    // compared at the end. A case can thus state just what it is about.
    QFETCH(QString, file);
    QFETCH(QByteArray, expected);
    const QJsonObject want = QJsonDocument::fromJson(expected).object();
    PlotWindow *window = newPlotWindow();
    const WindowCounts before;
    const int result = readInto(fixtureBytes(QStringLiteral("files"), file), window);
    // A case without a "failed" entry is expected to be read successfully, since an absent value
    // converts to false.
    QCOMPARE(result != 0, want.value(QStringLiteral("failed")).toBool());
    if (result != 0)
        QCOMPARE(WindowCounts(), before);
    QVERIFY(prompts()->numbers().isEmpty());

    const Plot *plot = window->plot();
    const PlotSettings &s = plot->settings;
    const QVector<int> own = plot->ownDataWindowIds();
    QJsonObject got;
    got[QStringLiteral("labels")] = QJsonArray::fromStringList(usedLabelTexts(plot));
    got[QStringLiteral("fitPointCount")] = s.fitPointCount;
    got[QStringLiteral("categoryModes")] = QJsonArray{s.categories.duplicateMode, s.categories.rememberedChoice};
    got[QStringLiteral("optionWord")] = s.generalOptions.optionWord;
    got[QStringLiteral("binsInUse")] = s.generalOptions.binsInUse;
    got[QStringLiteral("binSize")] = s.generalOptions.binSize;
    got[QStringLiteral("limitFlags")] = QJsonArray{s.axes.xAxis.limits.flags, s.axes.yAxis.limits.flags,
                                                   s.axes.y2Axis.limits.flags, s.axes.x2Axis.limits.flags};
    QJsonArray names, fitColumns;
    for (int k = 0; k < own.size(); ++k) {
        DataWindow *copy = app()->dataWindowById(own.at(k));
        // A copy made by a read exists in no file of its own, so it has to count as modified and
        // must not be saved in place.
        QVERIFY(copy && copy->isPlotDataCopy() && copy->modified && !copy->canSaveInPlace);
        names.append(copy->name);
        for (int c = 0; c < copy->worksheet()->columnCount(); ++c) {
            if (copy->worksheet()->columnHasFitResults(c) && !copy->worksheet()->columnFitResults(c)->isEmpty())
                fitColumns.append(QJsonArray{k, c});
        }
    }
    got[QStringLiteral("windowNames")] = names;
    got[QStringLiteral("fitColumns")] = fitColumns;
    QJsonArray selected;
    // Window ids differ from run to run, so the position among the own windows is compared
    // instead. The result is -1 both for an entry without a window and for an id that is not one
    // of the plot's copies.
    for (const PlotDataSelectionEntry &e : plot->dataSelection.entries)
        selected.append(e.dataWindowId == 0 ? -1 : own.indexOf(e.dataWindowId));
    got[QStringLiteral("selectionWindows")] = selected;
    QJsonArray present;
    for (const PlotObject &holder : plot->items.objects)
        present.append(holder.hasObject());
    got[QStringLiteral("objectsPresent")] = present;
    QVector<int> named;
    for (int i = PlotItemList::kRoot + 1; i < plot->items.order.size(); ++i) {
        const PListObject &e = plot->items.order.at(i);
        if (!e.isFree() && e.itemType == PListObject::ObjectItem)
            named.append(e.itemIndex);
    }
    // The order list follows the stacking of the items, not the slot numbers. Sorting makes the
    // expected list independent of it.
    std::sort(named.begin(), named.end());
    got[QStringLiteral("orderNamesObject")] = intArray(named);
    // The scale bar holds a percentage, so the expected resolution is converted for the
    // comparison. A match reports that resolution and a mismatch reports -1, which then differs
    // from the wanted value.
    const int dpi = want.value(QStringLiteral("scaleDpi")).toInt();
    got[QStringLiteral("scaleDpi")] =
        window->scaleBar()->scaleValue() == PlotWindow::scalePercentForResolution(dpi) ? dpi : -1;
    got[QStringLiteral("arrowStyle")] = plot->arrowStyle;
    got[QStringLiteral("pointListWords")] = QJsonArray{s.generalOptions.bubbleMaximumSize, s.generalOptions.bubbleScale};
    QJsonArray values;
    for (double v : plot->pointList.values)
        values.append(v);
    got[QStringLiteral("pointListValues")] = values;
    // The font table's families join the recent fonts on success alone.
    QJsonObject recent;
    const QStringList families = RecentFonts::instance()->families();
    // Only the families a case asks about are looked up, as the list of recent fonts is shared by
    // the whole program and can hold others.
    for (const QString &family : want.value(QStringLiteral("recentFonts")).toObject().keys())
        recent[family] = families.contains(family);
    got[QStringLiteral("recentFonts")] = recent;

    for (auto it = want.constBegin(); it != want.constEnd(); ++it) {
        if (it.key() == QLatin1String("failed") || it.key() == QLatin1String("file"))
            continue;
        // A key in the table that nothing above has filled in counts as a failure, so a misspelt
        // key cannot pass unnoticed.
        QVERIFY2(got.contains(it.key()), qPrintable(it.key()));
        const QJsonValue value = got.value(it.key());
        // For the message each value is wrapped in an array, because a JSON document takes only an
        // array or an object at its top.
        QVERIFY2(value == it.value(),
                 qPrintable(QStringLiteral("%1: %2, expected %3")
                                .arg(it.key(),
                                     QString::fromUtf8(QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact)),
                                     QString::fromUtf8(
                                         QJsonDocument(QJsonArray{it.value()}).toJson(QJsonDocument::Compact)))));
    }
    // What was read draws, before and after a rebuild from its data.
    QVERIFY(!paintPage(window, 72).isNull());
    // After a refused read there is no document data to rebuild from, but the window must still
    // have been able to paint above.
    if (result == 0) {
        emit window->plot()->rebuildThePlot(0, PlotRebuildFlag::RecalcFits);
        QVERIFY(!paintPage(window, 72).isNull());
    }
}

void OlderPlotDocumentsTest::pythonReadsSavedPlots_data()
{
    QTest::addColumn<int>("version");
    QTest::newRow("19") << 19;
    QTest::newRow("17") << 17;
}

// What the writer puts down, step by step, as the fixture script reads it
// from the documented layout.
void OlderPlotDocumentsTest::pythonReadsSavedPlots()
{
    // The script knows nothing of the program's reader, so a mistake made alike in writer and
    // reader, which a round trip would hide, shows up here.
    QFETCH(int, version);
    PlotWindow *original = makePlot(PlotType::Scatter);
    QVERIFY(original);
    decorate(original);
    Plot *plot = original->plot();
    plot->settings.axes.yAxis.position.scaleType = AxisPosition::NaturalLogScale;
    const QString file = path(QStringLiteral("saved.ypc"));
    DataWindow *source = app()->dataWindowById(plot->dataSelection.entries[0].dataWindowId);
    // The copy's title holds the time of the save.
    const QString titleBefore = DataWindow::copyName(*source);
    QCOMPARE(savePlotFile(original, file, version, true, false), 0);
    const QString titleAfter = DataWindow::copyName(*source);
    const QJsonObject o = readWithPython(file);
    QVERIFY(!o.isEmpty());
    // A key the script did not report gives -99999, a number that none of the expected constants
    // has.
    const auto number = [&o](const char *key) { return o.value(QLatin1String(key)).toInt(-99999); };

    QCOMPARE(number("version"), version);
    QCOMPARE(number("optionBlockBytes"), 429);
    QCOMPARE(number("reservedZeros"), 346);
    // Where a mask is used, only the bits in it are fixed. For F4 the result 0xAE under the mask
    // 0xAF means bit 0x01 must be clear, while 0x10 and 0x40 may be either.
    QCOMPARE(number("F1") & 0x84, 0x84);
    QCOMPARE(number("F2"), 0x7F);
    QCOMPARE(number("F3"), 0xDD);
    QCOMPARE(number("F4") & 0xAF, 0xAE);
    QCOMPARE(number("F5") & ~1, version == 19 ? 0xFE : 30);
    QCOMPARE(number("F6"), version == 19 ? 1 : 0);
    QVERIFY(o.value(QStringLiteral("exportIsZero")).toBool());
    QCOMPARE(number("plotType"), int(PlotType::Scatter));
    QCOMPARE(number("scale"), int(plot->resolution()));
    // The size of the picture is stored in two places, and the two must agree.
    QCOMPARE(number("pictureSizeAgain"), number("pictureBytes"));
    QCOMPARE(number("errorBars"), version == 19 ? 99 : 20);
    // Version 17 knows no ln scale: log10 in its place.
    const QJsonArray scales = o.value(QStringLiteral("axisScaleTypes")).toArray();
    // Index 1 is the Y axis, the one set to a natural logarithm above.
    QCOMPARE(scales.at(1).toInt(), version == 19 ? 2 : 1);

    QStringList texts;
    // An unused label slot is reported as null and skipped, to match what usedLabelTexts()
    // collects.
    for (const QJsonValue &t : o.value(QStringLiteral("labels")).toArray()) {
        if (!t.isNull())
            texts.append(t.toString());
    }
    QCOMPARE(texts, usedLabelTexts(plot));
    QJsonArray kinds;
    // An object whose kind is not in this list is expected as null in its own slot and not left
    // out, so the positions of the objects after it are compared too.
    const QVector<int> kept = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 15};
    for (const PlotObject &holder : plot->items.objects) {
        if (holder.hasObject() && kept.contains(holder.kind()))
            kinds.append(holder.kind());
        else
            kinds.append(QJsonValue::Null);
    }
    QCOMPARE(o.value(QStringLiteral("objects")).toArray(), kinds);
    const QJsonArray order = o.value(QStringLiteral("order")).toArray();
    QCOMPARE(order.size(), plot->items.order.size());
    QCOMPARE(order.at(0).toArray(), QJsonArray({0, 0, 0, 0, 0}));
    QVERIFY(o.value(QStringLiteral("fonts")).toArray().contains(plot->settings.labelOptions.alternateFamily));
    const QJsonArray palette = o.value(QStringLiteral("palette")).toArray();
    QVERIFY(o.value(QStringLiteral("paletteLowBytesZero")).toBool());
    for (int k = 0; k < 72; ++k) {
        // The script's colours are compared with the 8-bit components of the palette, as the older
        // documents keep no finer shades.
        const QColor c = plot->colorPalette.at(k);
        QCOMPARE(palette.at(k).toArray(), QJsonArray({c.red(), c.green(), c.blue()}));
    }
    QCOMPARE(number("check"), 1);

    // The data part: the selection's window by its name and its copy name,
    // with its fit.
    QCOMPARE(number("hasData"), 1);
    // The selection refers to the window by the id it had when saved. The stored window carries
    // the same id further down, which ties the two together.
    QCOMPARE(o.value(QStringLiteral("selectionIds")).toArray().at(0).toInt(), source->windowId());
    const QJsonArray windows = o.value(QStringLiteral("windows")).toArray();
    QCOMPARE(windows.size(), 1);
    const QJsonObject w = windows.at(0).toObject();
    // The stored text and the title without its stamp: the reader's
    // insertion makes them the copy's name.
    QCOMPARE(w.value(QStringLiteral("name")).toString(), source->name);
    const QString title = w.value(QStringLiteral("title")).toString();
    // The at sign goes back in by the reader's own rule, so the two stored fields together must
    // give one of the two possible names.
    QVERIFY2(QStringList({titleBefore, titleAfter})
                 .contains(OlderPlotDataWindows::copyName(title, source->name, QLatin1Char('@'))),
             qPrintable(title));
    QCOMPARE(w.value(QStringLiteral("id")).toInt(), source->windowId());
    const QJsonObject document = w.value(QStringLiteral("document")).toObject();
    // Each of the three columns is stored with the 40 rows that makePlot() filled.
    QCOMPARE(document.value(QStringLiteral("rows")).toArray(), QJsonArray({40, 40, 40}));
    const QJsonArray fits = w.value(QStringLiteral("fits")).toArray();
    QCOMPARE(fits.size(), 1);
    QCOMPARE(fits.at(0).toObject().value(QStringLiteral("column")).toInt(), 1);
    // Nothing may follow the last data window.
    QCOMPARE(number("trailing"), 0);
}

void OlderPlotDocumentsTest::storedFieldsGiveTheNameBack_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("text");
    // The title is the name without its at sign, and the text is as long as the sign's position
    // less one. "Data 1" has 6 characters, so the reader puts the sign back at index 7, just
    // before the time.
    QTest::newRow("a copy's name") << "Data 1 @5:06:21 AM 12/18/2026"
                                   << "Data 1 5:06:21 AM 12/18/2026" << "Data 1";
    QTest::newRow("a copy of a copy, the last stamp")
        << "Data 1 @1:00:00 AM 01/02/2026 @5:06:21 AM 12/18/2026"
        << "Data 1 @1:00:00 AM 01/02/2026 5:06:21 AM 12/18/2026" << "Data 1 @1:00:00 AM 01/02/2026";
    QTest::newRow("no stamp") << "Data 1" << "Data 1" << "";
    // An at sign at index 0 or 1 leaves no text before it, and an empty text tells the reader to
    // take the title as it is. The name is therefore stored whole.
    QTest::newRow("the stamp first") << "@home" << "@home" << "";
    QTest::newRow("the stamp second") << "x@home" << "x@home" << "";
    // From index 2 on it works: the text "x" has length 1, and the sign goes back in at index 2 of
    // "xyhome".
    QTest::newRow("the stamp third") << "xy@home" << "xyhome" << "x";
    QTest::newRow("the stamp last") << "Data 1 @" << "Data 1 " << "Data 1";
    const QString longText = QString(70, QLatin1Char('w'));
    // The text before the last stamp is too long for its field; an earlier
    // stamp serves.
    QTest::newRow("a text beyond the field") << "ab @" + longText + " @12"
                                             << "ab " + longText + " @12" << "ab";
    // The only at sign has 70 characters of text before it, too many for the field, so the name is
    // again stored whole with an empty text.
    QTest::newRow("no text that fits") << longText + " @12" << longText + " @12" << "";
}

// The reader's rule applied to what the writer stores is the name itself.
void OlderPlotDocumentsTest::storedFieldsGiveTheNameBack()
{
    QFETCH(QString, name);
    QFETCH(QString, title);
    QFETCH(QString, text);
    QString gotTitle, gotText;
    // The sign is passed as an argument to both calls, and they must be given the same one for the
    // name to come back.
    OlderPlotDataWindows::storedFields(name, QLatin1Char('@'), gotTitle, gotText);
    QCOMPARE(gotTitle, title);
    QCOMPARE(gotText, text);
    QCOMPARE(OlderPlotDataWindows::copyName(gotTitle, gotText, QLatin1Char('@')), name);
}

void OlderPlotDocumentsTest::dataWindowNamesSurviveSaves_data()
{
    QTest::addColumn<int>("version");
    QTest::newRow("17") << 17;
    QTest::newRow("19") << 19;
}

// A plot drawing from a data window, saved with its data and opened: its
// private copy takes the copy name, and keeps it through two more saves
// and opens of the copy (it used to gain an at sign at each).
void OlderPlotDocumentsTest::dataWindowNamesSurviveSaves()
{
    QFETCH(int, version);
    PlotWindow *window = makePlot(PlotType::Scatter);
    QVERIFY(window);
    DataWindow *source = app()->dataWindowById(window->plot()->dataSelection.entries[0].dataWindowId);
    QVERIFY(source);
    const QString before = DataWindow::copyName(*source);
    QString name;
    // Round 0 saves the plot that draws from the source window. Rounds 1 and 2 save the plot
    // opened in the round before, whose data window is already a private copy.
    for (int round = 0; round < 3; ++round) {
        const QString file = path(QStringLiteral("round%1.ypc").arg(round));
        QCOMPARE(savePlotFile(window, file, version, true, false), 0);
        const QString after = DataWindow::copyName(*source);
        QVERIFY(!openDocumentFile(file, OpenFlags()));
        settle();
        window = app()->plotWindowFromTop(0);
        QVERIFY(window);
        const QVector<int> own = window->plot()->ownDataWindowIds();
        QCOMPARE(own.size(), 1);
        const DataWindow *copy = app()->dataWindowById(own.first());
        QVERIFY(copy);
        if (round == 0) {
            // The name carries the time of the save, so either neighbouring second is accepted
            // once. From then on it has to stay exactly the same.
            QVERIFY2(copy->name == before || copy->name == after, qPrintable(copy->name));
            name = copy->name;
        } else {
            QCOMPARE(copy->name, name);
        }
        // Comparing names alone would accept a name that was already wrong in round 0, so the
        // number of at signs is checked as well.
        QCOMPARE(copy->name.count(QLatin1Char('@')), 1);
    }
    QVERIFY(prompts()->numbers().isEmpty());
}

void OlderPlotDocumentsTest::damagedDocumentsLeaveNothingOpen_data()
{
    QTest::addColumn<QString>("file");
    QTest::newRow("version 19") << QStringLiteral("older_unknown_object.ypc");
    QTest::newRow("version 12 labels") << QStringLiteral("older_v12_labels.ypc");
    QTest::newRow("version 20 labels") << QStringLiteral("older_v20_labels.ypc");
    QTest::newRow("version 19 with data windows") << QStringLiteral("older_private_windows.ypc");
    QTest::newRow("version 13 with data windows") << QStringLiteral("older_private_windows_v13.ypc");
}

// Cut short anywhere, or with counts no document holds, a document is
// refused with its code and leaves no window behind; the reader never
// reaches past the stream nor allocates for a count the stream cannot
// hold.
void OlderPlotDocumentsTest::damagedDocumentsLeaveNothingOpen()
{
    QFETCH(QString, file);
    const QByteArray sound = fixtureBytes(QStringLiteral("files"), file);
    // The forged counts below lie within the first 66 bytes, so this size makes sure that they all
    // fall inside the document.
    QVERIFY(sound.size() > 1000);
    // The undamaged document has to be readable first, or a refusal further down would prove
    // nothing about the damage.
    QCOMPARE(readInto(sound, newPlotWindow()), 0);
    // One window reads them all: each read starts from a plot reset.
    PlotWindow *target = newPlotWindow();
    // Counted after both windows above were made, so any difference later comes from a refused
    // read.
    const WindowCounts opened;
    // Gives an empty string when all is well and otherwise a description. The QVERIFY macros
    // return from the function they stand in, so inside the lambda they could not end the test.
    const auto refused = [&](const QByteArray &bytes, const QString &what) {
        const int result = readInto(bytes, target);
        if (result != DocumentResult::Unreadable)
            return QStringLiteral("%1: result %2").arg(what).arg(result);
        settle();
        if (!(WindowCounts() == opened))
            return QStringLiteral("%1: windows left").arg(what);
        return QString();
    };
    // Every cut; within the stored data windows, each of which a read
    // makes and closes again, a cut every few bytes.
    const int windowsAt = sound.indexOf(QByteArray("\x0b" "Data 1 copy"));
    // Cuts start at 2, so the version is complete in each of them. The step is 1 up to the stored
    // windows and 41 beyond, and it stays 1 throughout when there are none.
    for (int at = 2; at < sound.size(); at += windowsAt > 0 && at > windowsAt ? 41 : 1) {
        const QString fault = refused(sound.left(at), QStringLiteral("cut at %1").arg(at));
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
    }
    // Counts of the fixed part: mark points, labels, order bytes (int32)
    // and objects (int16), each too large, and negative.
    const auto forged = [&sound](int at, const QByteArray &with) {
        QByteArray bytes = sound;
        bytes.replace(at, with.size(), with);
        return bytes;
    };
    for (int at : {2 + 12 + 32 + 6, 2 + 12 + 32 + 10, 2 + 12 + 32 + 14}) {
        // The values are the largest int32, the smallest, -1 and 1048576. The last is a believable
        // count, which only a comparison with the bytes left in the stream can turn down.
        for (const QByteArray &value : {QByteArray("\x7f\xff\xff\xff", 4), QByteArray("\x80\0\0\0", 4),
                                        QByteArray("\xff\xff\xff\xff", 4), QByteArray("\0\x10\0\0", 4)}) {
            const QString fault = refused(forged(at, value), QStringLiteral("count at %1").arg(at));
            QVERIFY2(fault.isEmpty(), qPrintable(fault));
        }
    }
    for (const QByteArray &value : {QByteArray("\x7f\xff", 2), QByteArray("\x80\0", 2)}) {
        // The object count is an int16 at offset 64, and it is tried with 32767 and -32768.
        const QString fault = refused(forged(2 + 12 + 32 + 18, value), QStringLiteral("object count"));
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
    }
    // Byte lengths of the two blocks and the picture.
    for (int at : {2, 6, 10}) {
        // This length is 15 below the int32 maximum, so adding even a small offset to it in 32
        // bits would overflow.
        const QString fault = refused(forged(at, QByteArray("\x7f\xff\xff\xf0", 4)), QStringLiteral("length at %1").arg(at));
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
    }
    settle();
    QCOMPARE(WindowCounts(), opened);
    QVERIFY(prompts()->numbers().isEmpty());
    // And the window reads the sound document after all that.
    QCOMPARE(readInto(sound, target), 0);
    QVERIFY(!paintPage(target, 72).isNull());
}

// The test class is declared in a source file and not in a header, so the code moc generates for
// its slots has to be included after it.
ZP_TEST_MAIN(OlderPlotDocumentsTest)
#include "tst_OlderPlotDocuments.moc"
