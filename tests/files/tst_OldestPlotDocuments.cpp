/*
 * Checks the reading of old plot documents by feeding fixture bytes to plot and layout windows and
 * looking at what the windows then hold. The describe() function flattens a window's plot into a
 * JSON object, so that the data-driven test can compare it key by key with the expected values in
 * a JSON case table. Other tests open a document through the program's own open routines, read
 * with the data windows nearly used up, or read cut and altered bytes. They share the application
 * object, the recorder of prompts and the live window counts, so each test notes the counts before
 * a read and compares them after settle().
 */
#include "app/ZPApplication.h"
#include "core/DocumentHeader.h"
#include "data/ColumnCurveFit.h"
#include "data/Worksheet.h"
#include "datawindow/DataWindow.h"
#include "files/DocumentFiles.h"
#include "files/LayoutDocument.h"
#include "files/PlotDocument.h"
#include "fit/GeneralFitTable.h"
#include "objects/AbstractPObject.h"
#include "objects/GroupObject.h"
#include "objects/PlotObject.h"
#include "objects/TableObject.h"
#include "plot/Plot.h"
#include "plotwindow/LayoutWindow.h"
#include "plotwindow/PlotWindow.h"
#include "support/Fixtures.h"
#include "support/PlotDocumentFixtures.h"
#include "support/RecordingPromptService.h"
#include "support/ScriptedDocumentDialogs.h"
#include "support/WindowFixture.h"
#include "support/ZPTestMain.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

ZPApplication *app() { return ZPApplication::instance(); }
// The tests ask this recorder for its numbers and expect none, which shows that a read, good or
// refused, raised no message.
RecordingPromptService *prompts() { return RecordingPromptService::installed(); }

// Makes the target of a read from the application's current settings and fits. A test calls this
// before it takes its WindowCounts, so that the target itself is not counted as a window left
// behind.
PlotWindow *newPlotWindow()
{
    return app()->createPlotWindow(app()->plotSettings, app()->generalFits, app()->plotSettings.plotType,
                                   NewWindowFlags());
}

// The order of these nine values is part of the comparison with the expected arrays, so a change
// here needs the same change in the case table.
QJsonArray styleWords(const VariableSettings::Style &s)
{
    return QJsonArray{s.fillPattern, s.markerType, s.lineColor, s.fillColor, s.lineStyle,
                      s.lineWidth, s.markerMode, s.markerSize, s.markerNumber};
}

// The subtypes of the groups above the item, from the root's child down.
QJsonArray groupPath(const PlotItemList &items, int item)
{
    // Walks from the item upward and prepends, so the outermost group ends up first: an item in a
    // group of type 3, itself inside a group of type 5 under the root, gives [5,3]. An item
    // directly under the root gives an empty array, and a parent without a group object gives -1.
    QJsonArray path;
    int depth = 0;
    // The step count is bounded by the length of the list, so parent links that form a loop in a
    // badly read list end the walk instead of hanging the test. The parent itself moves on in the
    // body.
    for (int g = items.parentGroupOf(item); g > PlotItemList::kRoot && depth < items.order.size(); ++depth) {
        const GroupObject *group = items.groupObjectOf(g);
        path.prepend(group ? group->groupType : -1);
        g = items.parentGroupOf(g);
    }
    return path;
}

QJsonArray limitTriple(const ALimits &l)
{
    return QJsonArray{l.minimum, l.maximum, l.flags};
}

// What the read made, under the names the fixture script uses.
QJsonObject describe(const PlotWindow *window)
{
    const Plot *plot = window->plot();
    const PlotSettings &s = plot->settings;
    const PlotItemList &items = plot->items;
    QJsonObject got;
    got[QStringLiteral("plotType")] = s.plotType;

    QJsonArray v7Styles, styles;
    for (int j = 0; j < 20 && j < s.variables.size(); ++j) {
        const VariableSettings &v = s.variables.at(j);
        // The first ten variables also give a shorter row of twelve values: eight of the style,
        // without its lineStyle, and four of the fit style. The full row below has eighteen, nine
        // from each style.
        if (j < 10)
            v7Styles.append(QJsonArray{v.style.fillPattern, v.style.markerType, v.style.lineColor, v.style.fillColor,
                                       v.style.lineWidth, v.style.markerMode, v.style.markerSize, v.style.markerNumber,
                                       v.fitStyle.lineColor, v.fitStyle.fillColor, v.fitStyle.lineWidth,
                                       v.fitStyle.markerNumber});
        QJsonArray words = styleWords(v.style);
        for (const QJsonValue &w : styleWords(v.fitStyle))
            words.append(w);
        styles.append(words);
    }
    got[QStringLiteral("v7Styles")] = v7Styles;
    got[QStringLiteral("styles")] = styles;

    // Labels in the order of their slots, with the groups they sit in.
    QMap<int, QJsonArray> labelsBySlot;
    // The walk follows the item list, but the map sorts by itemIndex: labels met in slots 2, 0, 1
    // come out as 0, 1, 2. Two items naming the same slot would leave one entry, the later one,
    // because insert() replaces.
    for (int i = PlotItemList::kRoot + 1; i < items.order.size(); ++i) {
        const PListObject &e = items.order.at(i);
        if (e.isFree() || e.itemType != PListObject::LabelItem)
            continue;
        const PlotLabel &label = items.labels.at(e.itemIndex);
        labelsBySlot.insert(e.itemIndex,
                            QJsonArray{label.text.text(), label.kind, label.variable, groupPath(items, i)});
    }
    QJsonArray labels;
    for (const QJsonArray &l : qAsConst(labelsBySlot))
        labels.append(l);
    got[QStringLiteral("labels")] = labels;
    QJsonArray hidden;
    // Unlike the labels above, the hidden ones stay in the order of the item list.
    for (int i = PlotItemList::kRoot + 1; i < items.order.size(); ++i) {
        const PListObject &e = items.order.at(i);
        if (!e.isFree() && e.itemType == PListObject::LabelItem && !e.isVisible())
            hidden.append(items.labels.at(e.itemIndex).text.text());
    }
    got[QStringLiteral("hiddenLabels")] = hidden;

    QJsonArray rootOrder, lineWidths;
    // Only direct children of the root are listed, as a string for each: a group of type 5, a
    // label and an object of kind 2 give "g5", "l", "o2". The group test comes first because the
    // later branches use itemIndex as a slot among the labels or objects. Lines inside a group add
    // no width.
    for (int c : items.children(PlotItemList::kRoot)) {
        if (const GroupObject *g = items.groupObjectOf(c)) {
            rootOrder.append(QStringLiteral("g%1").arg(g->groupType));
            continue;
        }
        const PListObject &e = items.order.at(c);
        if (e.itemType == PListObject::LabelItem) {
            rootOrder.append(QStringLiteral("l"));
            continue;
        }
        const PlotObject &holder = items.objects.at(e.itemIndex);
        rootOrder.append(QStringLiteral("o%1").arg(holder.kind()));
        if (holder.kind() == AbstractPObject::Line)
            lineWidths.append(holder.object()->attributes.lineWidth);
    }
    got[QStringLiteral("rootOrder")] = rootOrder;
    got[QStringLiteral("lineWidths")] = lineWidths;

    QJsonArray axes, formats, working;
    // The order is x, y, y2, x2, and the limits before zooming further down use it too. The number
    // formats below leave y2 out, so their third entry belongs to x2.
    for (const Axis *axis : {&s.axes.xAxis, &s.axes.yAxis, &s.axes.y2Axis, &s.axes.x2Axis}) {
        const AxisPosition &p = axis->position;
        axes.append(QJsonArray{p.labelPlacement, p.everyNth, axis->isNoAxis(), p.axisColor, p.majorGridColor});
        working.append(QJsonArray{axis->limits.workingMinimum, axis->limits.workingMaximum});
    }
    for (const Axis *axis : {&s.axes.xAxis, &s.axes.yAxis, &s.axes.x2Axis}) {
        const LabelFormat &f = axis->labelFormat;
        formats.append(QJsonArray{f.notation, f.digits, f.showTrailingZeros(), f.showThousands(), f.showPrefix(),
                                  f.showSuffix()});
    }
    got[QStringLiteral("axes")] = axes;
    got[QStringLiteral("numberFormats")] = formats;
    got[QStringLiteral("workingLimits")] = working;
    got[QStringLiteral("links")] = QJsonArray{s.axes.xLink.linkMode, s.axes.yLink.linkMode};
    got[QStringLiteral("tickSizes")] =
        QJsonArray{s.axes.majorInsideTickLength, s.axes.majorOutsideTickLength, s.axes.minorInsideTickLength,
                   s.axes.minorOutsideTickLength, s.axes.axisThickness, s.generalOptions.lineThickness,
                   s.generalOptions.errorBarLength, s.axes.tickThickness};
    got[QStringLiteral("scripts")] = QJsonArray{s.labelOptions.superscriptOffset, s.labelOptions.scriptSize};
    got[QStringLiteral("colours")] = QJsonArray{s.generalOptions.backgroundColor, s.generalOptions.interiorColor};

    QJsonArray alignments, kindColours;
    for (int k = 0; k < s.labelKindAttributes.size(); ++k) {
        // Entry 9 is left out of the alignments but kept in the colours, so from there on the two
        // arrays are shifted by one: alignment 9 belongs to kind 10, colour 9 to kind 9.
        if (k != 9)
            alignments.append(s.labelKindAttributes.at(k).alignment);
        kindColours.append(s.labelKindAttributes.at(k).color);
    }
    got[QStringLiteral("alignments")] = alignments;
    got[QStringLiteral("kindColours")] = kindColours;

    bool farMark = false;
    // True as soon as one mark point has both coordinates at -30000; a point with just one of them
    // there does not count.
    for (const PlotMarkPoint &p : plot->markPoints)
        farMark = farMark || (p.x == -30000 && p.y == -30000);
    got[QStringLiteral("farMarkKept")] = farMark;
    got[QStringLiteral("pictures")] = QJsonArray{plot->pictureUnderMarkers.size(), plot->pictureOverMarkers.size()};
    got[QStringLiteral("picturesInFrame")] = plot->picturesInFrame;

    const QVector<int> own = plot->ownDataWindowIds();
    QJsonArray names, fitColumns;
    for (int k = 0; k < own.size(); ++k) {
        DataWindow *copy = app()->dataWindowById(own.at(k));
        // A missing window is skipped but k still advances, so the pairs in fitColumns hold
        // positions in the id list, which then differ from positions in windowNames.
        if (!copy)
            continue;
        names.append(copy->name);
        for (int c = 0; c < copy->worksheet()->columnCount(); ++c) {
            if (copy->worksheet()->columnHasFitResults(c) && !copy->worksheet()->columnFitResults(c)->isEmpty())
                fitColumns.append(QJsonArray{k, c});
        }
    }
    got[QStringLiteral("windowNames")] = names;
    got[QStringLiteral("fitColumns")] = fitColumns;
    QJsonArray selected;
    // An entry with id 0 gives -1, and so does an id that is not among the plot's own windows,
    // because indexOf() returns -1 when it finds nothing. The two cases look the same in the
    // result.
    for (const PlotDataSelectionEntry &e : plot->dataSelection.entries)
        selected.append(e.dataWindowId == 0 ? -1 : own.indexOf(e.dataWindowId));
    got[QStringLiteral("selectionWindows")] = selected;
    // The table objects in the root's order: their cells, and whether a fit
    // of the private windows names the object's slot.
    QJsonArray tables;
    for (int c : items.children(PlotItemList::kRoot)) {
        const PListObject &e = items.order.at(c);
        // The item type is checked before itemIndex is used on the objects, and the kind check is
        // what makes the static_cast below valid.
        if (e.itemType != PListObject::ObjectItem || items.objects.at(e.itemIndex).kind() != AbstractPObject::Table)
            continue;
        const auto *table = static_cast<const TableObject *>(items.objects.at(e.itemIndex).object());
        bool linked = false;
        for (int id : own) {
            const DataWindow *copy = app()->dataWindowById(id);
            // The window pointer is tested in the loop condition, so an id without a window adds
            // no columns. Columns without fit results are passed over before the result list is
            // dereferenced.
            for (int col = 0; copy && col < copy->worksheet()->columnCount(); ++col) {
                if (!copy->worksheet()->columnHasFitResults(col))
                    continue;
                for (const ColumnCurveFit &fit : *copy->worksheet()->columnFitResults(col))
                    linked = linked || fit.itemId == e.itemIndex;
            }
        }
        tables.append(QJsonArray{table->table.cells.size(), linked});
    }
    got[QStringLiteral("tables")] = tables;
    got[QStringLiteral("fit1Slot")] = plot->generalFits.slotOfName(QStringLiteral("fit 1"));
    got[QStringLiteral("secondLimits")] =
        QJsonArray{s.zoomed, limitTriple(s.preZoomLimits.x), limitTriple(s.preZoomLimits.y),
                   limitTriple(s.preZoomLimits.y2), limitTriple(s.preZoomLimits.x2)};
    got[QStringLiteral("fitPointCount")] = s.fitPointCount;
    const ALimits &x = s.axes.xAxis.limits;
    got[QStringLiteral("xLimits")] = QJsonArray{x.minimum, x.maximum, x.workingMinimum, x.workingMaximum, x.anchor};
    got[QStringLiteral("xDateCode")] =
        QJsonArray{s.axes.xAxis.labelFormat.dateFormat, s.axes.xAxis.labelFormat.usesTimeCode()};
    const LabelFormat &extra = s.valueLabelFormat;
    got[QStringLiteral("extraFormat")] =
        QJsonArray{extra.notation, extra.digits, extra.showTrailingZeros(), extra.showPrefix(), extra.showSuffix()};
    return got;
}

// A QJsonDocument holds an array or an object at its top, so the value is wrapped in an array
// first. The text therefore has one extra pair of brackets: 5 prints as [5], and [0,1] as [[0,1]].
QString compact(const QJsonValue &v)
{
    return QString::fromUtf8(QJsonDocument(QJsonArray{v}).toJson(QJsonDocument::Compact));
}

} // namespace

// The plot documents of versions 7 to 11, which have no 512-byte header,
// through the codec the program installs.
class OldestPlotDocumentsTest : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void handBuiltDocuments_data();
    void handBuiltDocuments();
    void openedThroughTheProgram();
    void windowLimitClosesTheCopies();
    void openedAsALayout();
    void damagedDocumentsLeaveNothingOpen_data();
    void damagedDocumentsLeaveNothingOpen();

private:
    std::unique_ptr<MainWindowFixture> m_fixture;
    std::unique_ptr<QTemporaryDir> m_dir;
};

void OldestPlotDocumentsTest::init()
{
    // The recorder is shared between tests, so it is emptied first; otherwise a message from an
    // earlier test would fail the checks for no messages here.
    prompts()->clear();
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_fixture = std::make_unique<MainWindowFixture>();
}

void OldestPlotDocumentsTest::cleanup()
{
    // The main window fixture goes before the directory, so the directory is removed after the
    // program side that opened files from it.
    m_fixture.reset();
    m_dir.reset();
}

void OldestPlotDocumentsTest::handBuiltDocuments_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("expected");
    const QByteArray json = fixtureBytes(QStringLiteral("files"), QStringLiteral("oldest_plot_cases.json"));
    const QJsonObject table = QJsonDocument::fromJson(json).object();
    const QJsonArray cases = table.value(QStringLiteral("cases")).toArray();
    // A case table that is absent or does not parse yields an empty array through the chained
    // conversions, and this check turns that into a failure instead of a run without cases.
    QVERIFY(!cases.isEmpty());
    for (const QJsonValue &c : cases) {
        const QString file = c.toObject().value(QStringLiteral("file")).toString();
        // The whole case object travels as compact JSON in one column, so a new key in the table
        // needs no new column here. The file name doubles as the row's name.
        QTest::addRow("%s", qPrintable(file)) << file << QJsonDocument(c.toObject()).toJson(QJsonDocument::Compact);
    }
}

// Documents built by the fixture script from the documented body, and what
// the reader must make of each, field by field.
void OldestPlotDocumentsTest::handBuiltDocuments()
{
    QFETCH(QString, file);
    QFETCH(QByteArray, expected);
    const QJsonObject want = QJsonDocument::fromJson(expected).object();
    PlotWindow *window = newPlotWindow();
    // A default-constructed WindowCounts records the counts at that moment, so it has to stand
    // after the target is made and before the read.
    const WindowCounts before;
    const int result = readInto(fixtureBytes(QStringLiteral("files"), file), window);
    // A case without a "failed" key yields false from toBool(), so success is what is expected
    // unless the table says otherwise.
    QCOMPARE(result != 0, want.value(QStringLiteral("failed")).toBool());
    if (result != 0) {
        settle();
        QCOMPARE(WindowCounts(), before);
    }
    QVERIFY(prompts()->numbers().isEmpty());

    // The window is described after a failed read as well, so a case marked as failed can still
    // state what the plot must hold then.
    const QJsonObject got = describe(window);
    for (auto it = want.constBegin(); it != want.constEnd(); ++it) {
        if (it.key() == QLatin1String("failed") || it.key() == QLatin1String("file"))
            continue;
        QVERIFY2(got.contains(it.key()), qPrintable(it.key()));
        // The three-argument arg() fills its places in one pass, so a percent sign inside a
        // label's text is not taken for another place. Values are compared exactly, with no
        // tolerance for fractions.
        QVERIFY2(got.value(it.key()) == it.value(),
                 qPrintable(QStringLiteral("%1: %2, expected %3")
                                .arg(it.key(), compact(got.value(it.key())), compact(it.value()))));
    }
    // What was read draws, before and after a rebuild from its data.
    QVERIFY(!paintPage(window, 72).isNull());
    // Only a plot that was read whole is rebuilt; after a failure the first painting is the sole
    // drawing check.
    if (result == 0) {
        emit window->plot()->rebuildThePlot(0, PlotRebuildFlag::RecalcFits);
        QVERIFY(!paintPage(window, 72).isNull());
    }
}

// File > Open of a version-9 plot makes a shown plot window with its
// private data windows, without a message.
void OldestPlotDocumentsTest::openedThroughTheProgram()
{
    const QString path = m_dir->filePath(QStringLiteral("oldest.ypc"));
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(fixtureBytes(QStringLiteral("files"), QStringLiteral("oldest_v9_data.ypc")));
    }
    const WindowCounts before;
    // A false return is the good outcome here, as with openLayoutDocument() below.
    QVERIFY(!openDocumentFile(path, OpenFlags()));
    settle();
    QVERIFY(prompts()->numbers().isEmpty());
    QCOMPARE(PlotWindow::liveCount, before.plots + 1);
    QCOMPARE(DataWindow::liveCount, before.data + 2);
    PlotWindow *window = app()->plotWindowFromTop(0);
    QVERIFY(window);
    QCOMPARE(window->name, QStringLiteral("oldest"));
    QVERIFY(!window->modified);
    QCOMPARE(window->plot()->ownDataWindowIds().size(), 2);
    QVERIFY(!paintPage(window, 72).isNull());
}

// With the window register nearly full the read fails at the first private
// window it cannot make, and the copies it made are closed again.
void OldestPlotDocumentsTest::windowLimitClosesTheCopies()
{
    QVector<QPointer<DataWindow>> filler;
    // The document needs two private data windows. Starting from 199, its first copy would be
    // number 200 and its second number 201, so the failure comes after one copy exists and its
    // closing gets tested.
    while (DataWindow::liveCount < 199) {
        DataWindow *d = app()->createDataWindow(1, 1, NewWindowFlags());
        // Leaves the test when a window cannot be made; without this check the count might stop
        // growing and the loop would not end.
        QVERIFY(d);
        filler.append(d);
    }
    PlotWindow *window = newPlotWindow();
    const WindowCounts before;
    QCOMPARE(readInto(fixtureBytes(QStringLiteral("files"), QStringLiteral("oldest_v9_data.ypc")), window),
             int(DocumentResult::Unreadable));
    settle();
    QCOMPARE(WindowCounts(), before);
    QVERIFY(window->plot()->ownDataWindowIds().isEmpty());
    QVERIFY(prompts()->numbers().isEmpty());
    // QPointer turns null when its window is destroyed, so a filler that has already gone is
    // skipped rather than called through a dangling pointer.
    for (const QPointer<DataWindow> &d : qAsConst(filler)) {
        if (d)
            d->closeWindow(WinSaveOption::CloseWithoutSaving);
    }
    settle();
    // With room again, the same target takes the same document, which shows that the failed read
    // did not spoil the window.
    QCOMPARE(readInto(fixtureBytes(QStringLiteral("files"), QStringLiteral("oldest_v9_data.ypc")), window), 0);
    QCOMPARE(window->plot()->ownDataWindowIds().size(), 2);
}

// A layout of these versions has no marker: its body is a plot's, read
// into the layout window, which then shows the plot's labels.
void OldestPlotDocumentsTest::openedAsALayout()
{
    const QString path = m_dir->filePath(QStringLiteral("oldest.ypl"));
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(fixtureBytes(QStringLiteral("files"), QStringLiteral("oldest_v9_data.ypc")));
    }
    LayoutWindow *layout = app()->createNewLayoutWin(false);
    QVERIFY(layout);
    bool report = true;
    // Starts at -1 so that the 0 expected below must have been set by the call.
    int result = -1;
    QVERIFY(!openLayoutDocument(layout, path, report, result, true, {}));
    QCOMPARE(result, 0);
    QVERIFY(prompts()->numbers().isEmpty());
    const QJsonObject got = describe(layout);
    const QJsonArray labels = got.value(QStringLiteral("labels")).toArray();
    QCOMPARE(labels.size(), 8);
    // Labels are listed by slot and each begins with its text, so this is the text of the fifth
    // label in slot order.
    QCOMPARE(labels.at(4).toArray().at(0).toString(), QStringLiteral("builder"));
    QCOMPARE(got.value(QStringLiteral("windowNames")).toArray().size(), 2);
    QVERIFY(!layout->modified);
    QVERIFY(!paintPage(layout, 72).isNull());
}

void OldestPlotDocumentsTest::damagedDocumentsLeaveNothingOpen_data()
{
    QTest::addColumn<QString>("file");
    // The step is the distance between two cuts. With 1 each length from 2 up to one byte short of
    // the whole is tried; with 7 the cuts fall at 2, 9, 16 and so on, about a seventh as many
    // reads.
    QTest::addColumn<int>("step");
    QTest::newRow("version 7") << QStringLiteral("oldest_v7_column.ypc") << 1;
    QTest::newRow("version 8") << QStringLiteral("oldest_v8_styles.ypc") << 1;
    QTest::newRow("version 9 with data windows") << QStringLiteral("oldest_v9_data.ypc") << 7;
    QTest::newRow("version 11") << QStringLiteral("oldest_v11_fine_lines.ypc") << 1;
}

// Cut short anywhere, or with counts no document holds, a document is
// refused with its code and leaves no window behind.
void OldestPlotDocumentsTest::damagedDocumentsLeaveNothingOpen()
{
    QFETCH(QString, file);
    QFETCH(int, step);
    const QByteArray sound = fixtureBytes(QStringLiteral("files"), file);
    // The undamaged bytes must read without error first, or the refusals below would prove nothing
    // about the damage. This window and its private windows stay open and are part of the counts
    // in opened.
    QCOMPARE(readInto(sound, newPlotWindow()), 0);
    // One window reads them all: each read starts from a plot reset.
    PlotWindow *target = newPlotWindow();
    const WindowCounts opened;
    // Returns an empty string when the read was refused and the counts are unchanged, otherwise a
    // description of the fault. The QtTest check macros return without a value and would leave
    // just the lambda, so the caller does the checking.
    const auto refused = [&](const QByteArray &bytes, const QString &what) {
        const int result = readInto(bytes, target);
        if (result != DocumentResult::Unreadable)
            return QStringLiteral("%1: result %2").arg(what).arg(result);
        settle();
        if (!(WindowCounts() == opened))
            return QStringLiteral("%1: windows left").arg(what);
        return QString();
    };
    for (int at = 2; at < sound.size(); at += step) {
        const QString fault = refused(sound.left(at), QStringLiteral("cut at %1").arg(at));
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
    }
    // Overwrites as many bytes as it is given, in a copy, so the length and the later offsets stay
    // as they were and the sound bytes can be used again.
    const auto forged = [&sound](int at, const QByteArray &with) {
        QByteArray bytes = sound;
        bytes.replace(at, with.size(), with);
        return bytes;
    };
    // The picture length, and the mark point and label counts: past the
    // stream, and the label count past the list.
    const QString pictureFault = refused(forged(2, QByteArray("\x7f\xff\xff\xf0", 4)), QStringLiteral("picture"));
    QVERIFY2(pictureFault.isEmpty(), qPrintable(pictureFault));
    // The sum is 154, so the second count tried below is at 156. The offset is fixed for the
    // listed documents; one added to the rows must have its mark count at the same place, or the
    // forged bytes would hit another field.
    constexpr int MarkCountAt = 2 + 4 + 24 + 8 + 40 + 54 + 20 + 2;
    for (int at : {MarkCountAt, MarkCountAt + 2}) {
        // Taken high byte first, these are 32767 and 501.
        for (const QByteArray &value : {QByteArray("\x7f\xff", 2), QByteArray("\x01\xf5", 2)}) {
            const QString fault = refused(forged(at, value), QStringLiteral("count at %1").arg(at));
            QVERIFY2(fault.isEmpty(), qPrintable(fault));
        }
    }
    settle();
    QCOMPARE(WindowCounts(), opened);
    QVERIFY(prompts()->numbers().isEmpty());
    // After the whole series of refusals the same window must still accept the sound document and
    // draw it.
    QCOMPARE(readInto(sound, target), 0);
    QVERIFY(!paintPage(target, 72).isNull());
}

// A class with Q_OBJECT defined in a .cpp file needs its moc output included after the class, as
// the next line does; without it the test would not link.
ZP_TEST_MAIN(OldestPlotDocumentsTest)
#include "tst_OldestPlotDocuments.moc"
