/*
 * Checks that saving and opening a plot style carries the application's whole style through a
 * file, and that a failed read or save changes nothing. The tests share one application object:
 * each sets a known style on it, writes or patches a file, reads it back and compares the state
 * with an earlier snapshot, with stream bytes or with a fixture's key and value rows. Failures are
 * seen through the recording prompt service, which must hold exactly the expected message numbers.
 * Because the style, the prompts, the dialogs and the write fault outlive a single test, init and
 * cleanup put them back around each one.
 */
#include "app/ZPApplication.h"
#include "core/ColorPalette.h"
#include "core/DocumentHeader.h"
#include "core/MacFontTable.h"
#include "files/StyleFile.h"
#include "plot/Plot.h"
#include "plotwindow/PlotWindow.h"
#include "support/AppStyleSnapshot.h"
#include "support/Fixtures.h"
#include "support/PlotDocumentFixtures.h"
#include "support/RecordingPromptService.h"
#include "support/ScriptedDocumentDialogs.h"
#include "support/WindowFixture.h"
#include "support/ZPTestMain.h"

#include <QBuffer>
#include <QDataStream>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>
#include <QtTest>

namespace {

ZPApplication *app() { return ZPApplication::instance(); }
// The installed recorder serves the whole run, so its list grows across tests until someone clears
// it. A test that counts messages relies on the clear in init, or on its own clear between two
// steps.
RecordingPromptService *prompts() { return RecordingPromptService::installed(); }
ScriptedDocumentDialogs *dialogs() { return ScriptedDocumentDialogs::installed(); }

// Message numbers as the prompt service records them. Comparing the whole list with one of these
// proves both which message came and that it came only once.
constexpr int ReadFailed = 18;
constexpr int SaveFailed = 19;
constexpr int VersionRefused = 146;
// Where the two flag bytes of a version-7 header lie: after the version,
// the magic, the MIME length and its 30 bytes, the stream version.
constexpr int DrawingDefaultsByte = 2 + 4 + 4 + 30 + 4;
// The sum above gives 44, so this is byte 45. Tests patch or read these bytes directly, and any
// change to the header's layout must be followed here.
constexpr int FrameFlagByte = DrawingDefaultsByte + 1;

// The shortest text that reads back as the same double, so 300.5 gives "300.5" and no difference
// is lost to rounding. The 16-bit members promote to int and take the overload below.
QString n(double v) { return QString::number(v, 'g', QLocale::FloatingPointShortest); }
QString n(int v) { return QString::number(v); }
QString b(bool v) { return v ? QStringLiteral("1") : QStringLiteral("0"); }

// Values are compared as whole strings and never split again, so a comma inside a prefix, a suffix
// or a function text does no harm.
QString joined(std::initializer_list<QString> parts) { return QStringList(parts).join(QLatin1Char(',')); }

QString rectText(const QRectF &r) { return joined({n(r.x()), n(r.y()), n(r.width()), n(r.height())}); }
QString pointText(const QPointF &p) { return joined({n(p.x()), n(p.y())}); }
QString attributesText(const ObjectAttributes &a)
{
    return joined({n(a.fillPattern), n(a.penPattern), n(a.foreColor), n(a.backColor), n(a.lineWidth),
                   n(a.lineStyle)});
}
// Prefix and suffix go in as they are, without quoting, and an empty one leaves nothing between
// its commas.
QString formatText(const LabelFormat &f)
{
    return joined({n(f.notation), n(f.dateFormat), n(f.timeFormat), n(f.digits), n(f.optionsA), n(f.optionsB),
                   f.prefix, f.suffix});
}
QString ticsText(const ATics &t)
{
    return joined({b(t.insideTicks), b(t.outsideTicks), n(t.grid), n(t.tickMode), n(t.count), n(t.step)});
}
QString styleText(const VariableSettings::Style &s)
{
    return joined({n(s.fillPattern), n(s.markerType), n(s.lineColor), n(s.fillColor), n(s.lineStyle),
                   n(s.lineWidth), n(s.markerMode), n(s.markerSize), n(s.markerNumber)});
}

// A style laid out as the key/value lists of the fixture scripts write
// them (style_documents.py).
QMap<QString, QString> styleFields(const StyleContents &c)
{
    // Each key must match the fixture script's spelling, and the order of values inside one entry
    // is part of the format. Moving an argument of joined() breaks every .expect file that has
    // that row.
    QMap<QString, QString> f;
    // QColor::name() gives the red, green and blue as #rrggbb. The colour's spec and its alpha do
    // not show in this text, so those are left to the round trip test, which compares the palettes
    // themselves.
    for (int i = 0; i < c.palette.size(); ++i)
        f[QStringLiteral("palette.%1").arg(i)] = c.palette.at(i).name();
    for (int i = 0; i < c.frameGeometries.size(); ++i) {
        const PlotFrameGeometry &g = c.frameGeometries.at(i);
        const QString k = QStringLiteral("frame.%1.").arg(i);
        f[k + "inner"] = rectText(g.innerRect);
        f[k + "page"] = rectText(g.pageRect);
        f[k + "canvas"] = rectText(g.canvasRect);
        f[k + "title"] = pointText(g.titlePosition);
        f[k + "xtitle"] = pointText(g.xTitlePosition);
        f[k + "x2title"] = pointText(g.x2TitlePosition);
        f[k + "ytitle"] = pointText(g.yTitlePosition);
        f[k + "y2title"] = pointText(g.y2TitlePosition);
        f[k + "legend"] = pointText(g.legendPosition);
        f[k + "legend2"] = pointText(g.secondLegendPosition);
        f[k + "widths"] = joined({n(g.legendWidth), n(g.secondLegendWidth)});
        f[k + "flags"] = joined({b(g.hideTitle), b(g.hideLegend), b(g.showValues)});
        f[k + "box"] = attributesText(g.legendBoxAttributes);
    }
    const PlotSettings &s = c.plotSettings;
    // The names stand in the order of the axis ids: 2 is Y2 and 3 is X2. Sorting them would file
    // the values of one axis under another's key.
    const char *axisNames[] = {"X", "Y", "Y2", "X2"};
    for (int id = 0; id < 4; ++id) {
        const Axis &a = *s.axes.axisById(id);
        const QString k = QStringLiteral("axis.%1.").arg(QLatin1String(axisNames[id]));
        const ALimits &l = a.limits;
        f[k + "limits"] = joined({n(l.minimum), n(l.maximum), n(l.majorStep), n(l.anchor), n(l.intervalCount),
                                  n(l.flags), b(l.anchorAutomatic)});
        f[k + "major"] = ticsText(a.majorTics);
        f[k + "minor"] = ticsText(a.minorTics);
        f[k + "format"] = formatText(a.labelFormat);
        const AxisPosition &p = a.position;
        f[k + "scale"] = joined({n(p.scaleType), b(p.reverseDirection), n(p.labelPlacement), n(p.everyNth),
                                 n(p.axisFlags)});
        f[k + "place"] = joined({n(p.positionMode), n(p.positionPercent), n(p.positionValue), n(p.offset.x()),
                                 n(p.offset.y())});
        f[k + "colors"] = joined({n(p.axisColor), n(p.majorTickColor), n(p.minorTickColor), n(p.majorGridColor),
                                  n(p.minorGridColor), b(p.linkTickColors), b(p.linkGridColors)});
    }
    f["link.x"] = joined({n(s.axes.xLink.linkMode), n(s.axes.xLink.linearA), n(s.axes.xLink.powerA),
                          n(s.axes.xLink.linearB), n(s.axes.xLink.powerB)});
    f["link.y"] = joined({n(s.axes.yLink.linkMode), n(s.axes.yLink.linearA), n(s.axes.yLink.powerA),
                          n(s.axes.yLink.linearB), n(s.axes.yLink.powerB)});
    f["axes.ticks"] = joined({n(s.axes.majorInsideTickLength), n(s.axes.majorOutsideTickLength),
                              n(s.axes.minorInsideTickLength), n(s.axes.minorOutsideTickLength)});
    f["axes.thickness"] = joined({n(s.axes.axisThickness), n(s.axes.gridThickness), n(s.axes.tickThickness)});
    f["axes.swapped"] = joined({b(s.axes.axesSwapped), b(s.axes.secondSwapFlag)});

    // The options are numbered by their place in the list, starting at 1: defaultMarkerSize, the
    // third, becomes "general.3", and bubbleScale, the last, "general.35". A value inserted in the
    // middle shifts the key of all that follow.
    const GeneralPlotOptions &o = s.generalOptions;
    const QString general[] = {
        n(o.backgroundColor), n(o.interiorColor), n(o.defaultMarkerSize), n(o.lineThickness),
        n(o.markerThickness), n(o.errorBarLength), b(o.breakLinesAtMissingData), n(o.columnOffset),
        n(o.summaryDisplay), b(o.drawColumnFrame), b(o.adjustLogBaseline), b(o.blackColumnFrame),
        n(o.optionWord), n(o.numberOfBins), n(o.binsInUse), n(o.binSize), n(o.referenceValue),
        n(o.binsAddedToMax), n(o.binsSubtractedFromMin), b(o.drawPieFrame), b(o.showPieValues),
        n(o.polarDirection), n(o.polarGridType), n(o.polarDataType), n(o.polarReferenceAngle),
        n(o.probabilityScale), n(o.stepType), n(o.dotVariableOffset), b(o.dotScatterOverlapping),
        b(o.dotScatterDuplicates), b(o.dotDuplicatesAsLine), b(o.dotShowMean), b(o.dotShowMedian),
        n(o.bubbleMaximumSize), n(o.bubbleScale)};
    for (int i = 0; i < int(std::size(general)); ++i)
        f[QStringLiteral("general.%1").arg(i + 1)] = general[i];
    f["function"] = joined({n(o.functionXMinimum), n(o.functionXMaximum), n(o.functionPoints),
                            n(o.functionSpareWord), n(o.functionAngleMode), o.functionText});

    const LabelOptions &lo = s.labelOptions;
    f["label.options.link"] = b(lo.linkTextColor);
    f["label.options.factors"] = joined({n(lo.superscriptOffset), n(lo.subscriptOffset), n(lo.scriptSize)});
    f["label.options.family"] = lo.alternateFamily;
    for (int k = 0; k < s.labelKindAttributes.size(); ++k) {
        const LAttributes &a = s.labelKindAttributes.at(k);
        f[QStringLiteral("label.kind.%1").arg(k)] =
            joined({n(a.rotation), a.fontFamily, n(a.styleFlags), n(a.pointSize), n(a.color), n(a.labelKind),
                    b(a.eraseBackground), n(a.alignment)});
    }
    f["format.value"] = formatText(s.valueLabelFormat);
    f["format.fit"] = formatText(s.fitResultFormat);
    // Arrow heads, like the palette, layouts, label kinds and variables, are numbered from 0,
    // while the general and closing keys start at 1.
    for (int i = 0; i < s.arrowHeads.size(); ++i) {
        const ArrowHeadSpec &h = s.arrowHeads.at(i);
        f[QStringLiteral("arrow.%1").arg(i)] = joined({n(h.length), n(h.width), n(h.inset), n(h.style)});
    }
    for (int i = 0; i < s.variables.size(); ++i) {
        const VariableSettings &v = s.variables.at(i);
        const QString k = QStringLiteral("var.%1.").arg(i);
        f[k + "style"] = styleText(v.style);
        f[k + "fit"] = styleText(v.fitStyle);
        // Both fill colours are also the fourth value of the style and fit rows. This row gives
        // them a key of their own.
        f[k + "fill"] = joined({n(v.style.fillColor), n(v.fitStyle.fillColor)});
        f[k + "drops"] = joined({n(v.xDropStyle), n(v.xDropWidth), n(v.xDropColor), n(v.yDropStyle),
                                 n(v.yDropWidth), n(v.yDropColor)});
    }
    // Twelve flags, keyed by position from 1, so hideLegend is "closing.5". The loop below has its
    // bound written out as 12, and a flag added here needs that number raised too.
    const bool closing[] = {s.perPlotFlag,  s.fitLineColorLinked, s.dropLineColorLinked, s.legacyClearedFlag,
                            s.hideLegend,   s.hideTitle,          s.showFitEquations,    s.showValues,
                            s.boxShowsPoints, s.recalcClearedFlag, s.templateClearedFlag, s.notYetCalculated};
    for (int i = 0; i < 12; ++i)
        f[QStringLiteral("closing.%1").arg(i + 1)] = b(closing[i]);
    f["fit"] = joined({n(s.fitPointCount), n(s.fitOptionBits), n(s.smoothingFactor), n(s.polynomialOrder)});
    // A dash means the contents carry no such value, which keeps an absent block apart from one
    // whose values are all zero.
    f["drawing"] = c.hasDrawingDefaults ? attributesText(c.drawingAttributes) : QStringLiteral("-");
    f["arrowStyle"] = c.hasDrawingDefaults ? n(c.arrowStyle) : QStringLiteral("-");
    f["markers"] = c.hasCustomMarkerCount ? n(c.customMarkerCount) : QStringLiteral("-");
    return f;
}

// The fixture's expected values: key, tab, value.
QVector<QPair<QString, QString>> expectedFields(const QString &name)
{
    // A list instead of a map keeps the rows in file order, so the first mismatch reported is the
    // first in the file, and a key given twice is checked twice.
    QVector<QPair<QString, QString>> rows;
    const QString text = QString::fromUtf8(fixtureBytes(QStringLiteral("files"), name));
    for (const QString &line : text.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        // Only the first tab divides the line, so a value may hold further tabs. A line without
        // one gives -1, and then left(-1) and mid(0) both return the whole line, which
        // olderVersions reports as an unknown key.
        const int tab = line.indexOf(QLatin1Char('\t'));
        rows.append({line.left(tab), line.mid(tab + 1)});
    }
    return rows;
}

// Turns settings into their stream form so that two of them can be compared byte for byte. The
// comparison covers what the stream operator writes and nothing else.
QByteArray settingsBytes(const PlotSettings &s)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out << s;
    return bytes;
}

// Replaces the whole file, since WriteOnly truncates it. A failed check returns from this helper
// alone: the test is marked as failed, but its caller runs on. The file closes on return, so it
// can be opened for reading right after.
void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    QCOMPARE(f.write(bytes), qint64(bytes.size()));
}

// A style unlike the built-in one in every part.
void changeTheApplicationsStyle()
{
    // Works on a copy and hands it over in one call. The remainders keep each component within 0
    // to 255: entry 7 gets red 259 % 256 = 3, green 82 and blue 248. The palette must have at
    // least 72 entries for the two set by index below.
    QVector<QColor> palette = app()->colorPalette;
    for (int i = 0; i < palette.size(); ++i)
        palette[i] = QColor::fromRgb((i * 37) % 256, (i * 11 + 5) % 256, 255 - i);
    // Colours of the other specs travel as they are.
    palette[70] = QColor::fromHsv(200, 120, 90);
    palette[71] = QColor::fromCmyk(10, 20, 30, 40);
    app()->setColorPalette(palette);
    // Most values depend on the index, so layouts read in the wrong order or shifted by one record
    // do not compare equal.
    for (int i = 0; i < app()->plotFrameDefaults.size(); ++i) {
        PlotFrameGeometry &g = app()->plotFrameDefaults[i];
        g.innerRect = QRectF(10 + i, 20, 300.5, 200 + i);
        g.canvasRect = QRectF(1, 2, 400 + i, 320);
        g.titlePosition = QPointF(i * 1.25, -3);
        g.legendWidth = 80 + i;
        g.hideLegend = i % 2;
        g.legendBoxAttributes.foreColor = qint16(i % 72);
    }
    PlotSettings &s = app()->plotSettings;
    s.generalOptions.defaultMarkerSize = 17;
    s.generalOptions.functionText = QStringLiteral("cos(x)");
    // A character outside Latin-1, so a prefix narrowed to that encoding on the way would not come
    // back equal.
    s.axes.xAxis.labelFormat.prefix = QStringLiteral("€");
    s.variables[4].style.lineColor = 9;
    // Has to come before the copy into templateLabelAttributes below, or the two lists would
    // differ in this font.
    s.labelKindAttributes[2].fontFamily = QStringLiteral("Courier");
    s.smoothingFactor = 333;
    // As a plot's remembered look has it.
    s.templateLabelAttributes = s.labelKindAttributes;
    // The drawing attributes and the arrow style belong to the application and not to its plot
    // settings, so they are set separately here and put back separately in the reset.
    app()->objectAttributes.fillPattern = 4;
    app()->objectAttributes.foreColor = 12;
    app()->setDefaultArrowStyle(5);
}

void resetTheApplicationsStyle()
{
    // Puts back each part that changeTheApplicationsStyle alters. The folders come last: they hold
    // the style file's name and the modified flag, so the replacement also clears whatever the
    // calls before it left there. The appSettings are not touched, and olderVersions therefore
    // sets the marker count it needs itself.
    const StyleContents fresh = StyleContents::defaults();
    app()->setColorPalette(fresh.palette);
    app()->plotFrameDefaults = fresh.frameGeometries;
    app()->plotSettings = fresh.plotSettings;
    app()->objectAttributes = ObjectAttributes();
    app()->setDefaultArrowStyle(0);
    app()->appFolders = AppFolders();
}

// A version-7 document written field by field: header, counted colours
// and layouts, settings, drawing defaults.
QByteArray versionSeven(const QVector<QColor> &colors, const PlotFrameDefaults &layouts, const PlotSettings &s,
                        qint32 colorCount, qint32 layoutCount)
{
    // The counts are parameters of their own, and the loops write every record of the vectors
    // whatever the counts say. Matching numbers give a sound document, others a forged one. The
    // last value, 2, is the arrow style, which a reader reaches correctly only if it consumed
    // everything before it.
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    DocumentHeader header(DocumentKind::Style);
    writeDocumentHeader(out, header);
    out << colorCount;
    for (const QColor &c : colors)
        out << c;
    out << layoutCount;
    for (const PlotFrameGeometry &g : layouts)
        out << g;
    out << s << ObjectAttributes() << qint32(2);
    return bytes;
}

} // namespace

// The style document: version 7 written and read back, the older versions
// 4 to 6 read from files a script wrote from their layout, the refused
// version 1, damaged and forged files, and the save.
class StyleDocumentTest : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls init before and cleanup after each test function, and for each row of its
    // data.
    void init();
    void cleanup();

    void versionSevenRoundTrip();
    void frameFlagZeroGrowsTheCanvas();
    void withoutDrawingDefaultsKeepsTheCurrentOnes();
    void extraColoursAndLayoutsAreReadInStep();
    void forgedCountsFail_data();
    void forgedCountsFail();
    void olderVersions_data();
    void olderVersions();
    void versionOneIsRefused();
    void cutFilesApplyNothing_data();
    void cutFilesApplyNothing();
    void damagedValuesFail_data();
    void damagedValuesFail();
    void failedSaveKeepsTheOldFile();

private:
    QString path(const QString &name) const { return m_dir.filePath(name); }

    // One folder for the whole test object, removed with it. Rows that use the same file name
    // overwrite each other's file.
    QTemporaryDir m_dir;
};

void StyleDocumentTest::init()
{
    QVERIFY(m_dir.isValid());
    // The reset is done here as well as in cleanup, because the first test would otherwise start
    // from whatever style the application came up with.
    resetTheApplicationsStyle();
    prompts()->clear();
    dialogs()->clear();
}

void StyleDocumentTest::cleanup()
{
    // Runs even when a test stopped at a failed check, so a fault set by failedSaveKeepsTheOldFile
    // cannot reach the saves of later tests.
    setStyleFileWriteFault({});
    resetTheApplicationsStyle();
}

void StyleDocumentTest::versionSevenRoundTrip()
{
    changeTheApplicationsStyle();
    app()->setStyleModified(true);
    // The snapshot takes the application's state where it is constructed, so it must stand after
    // the changes and before the reset below.
    const AppStyleSnapshot written;
    const QString file = path(QStringLiteral("Round.yst"));
    QCOMPARE(writeStyleFile(file), 0);
    const QByteArray bytes = fileBytes(file);
    // QDataStream writes big-endian by default: the bytes 0 and 7 make (0 << 8) | 7 = 7. The casts
    // to uchar keep a byte above 127 from turning negative.
    QCOMPARE(qint16((uchar(bytes.at(0)) << 8) | uchar(bytes.at(1))), qint16(7));
    QCOMPARE(bytes.at(DrawingDefaultsByte), char(1));
    QCOMPARE(bytes.at(FrameFlagByte), char(1));

    resetTheApplicationsStyle();
    app()->setStyleModified(true);
    // Makes sure that the reset really changed something. Without this, a read that does nothing
    // could still pass the comparisons below.
    QVERIFY(!(AppStyleSnapshot() == written));
    QCOMPARE(readStyleFile(file), StyleDocument::Read::Ok);
    const AppStyleSnapshot read;
    QCOMPARE(read.palette, written.palette);
    QCOMPARE(read.layouts, written.layouts);
    // Compared in stream form, so the check is on what the file can carry.
    QCOMPARE(settingsBytes(read.settings), settingsBytes(written.settings));
    QCOMPARE(read.attributes, written.attributes);
    QCOMPARE(read.arrowStyle, 5);
    // The file is the style's now.
    QCOMPARE(app()->appFolders.styleFileName, QStringLiteral("Round"));
    QCOMPARE(app()->appFolders.styleFolder, m_dir.path());
    QVERIFY(app()->appFolders.styleFlag);
    QVERIFY(!app()->appFolders.styleModified);
    QCOMPARE(prompts()->count(), 0);

    // A second write gives the same bytes.
    const QString again = path(QStringLiteral("Again.yst"));
    // Writing what was just read catches a value that the reader alters and the snapshot does not
    // show.
    QCOMPARE(writeStyleFile(again), 0);
    QCOMPARE(fileBytes(again), bytes);
}

// A frame flag of 0 makes the reader add 15 to the width and height of each canvas. Layout 2 is
// stored as 402 by 320 and must come back as 417 by 335, with its corner still at (1, 2).
void StyleDocumentTest::frameFlagZeroGrowsTheCanvas()
{
    changeTheApplicationsStyle();
    const PlotFrameDefaults stored = app()->plotFrameDefaults;
    const QString file = path(QStringLiteral("Frame.yst"));
    QCOMPARE(writeStyleFile(file), 0);
    QByteArray bytes = fileBytes(file);
    // Only this byte changes, so any difference in the result comes from the flag.
    bytes[FrameFlagByte] = 0;
    writeBytes(file, bytes);
    resetTheApplicationsStyle();
    QCOMPARE(readStyleFile(file), StyleDocument::Read::Ok);
    QCOMPARE(app()->plotFrameDefaults.size(), stored.size());
    for (int i = 0; i < stored.size(); ++i) {
        PlotFrameGeometry expected = stored.at(i);
        expected.canvasRect.adjust(0, 0, 15, 15);
        QCOMPARE(app()->plotFrameDefaults.at(i).canvasRect, expected.canvasRect);
        // Compares the whole layout after the canvas alone, to show that no other member was moved
        // along with it.
        QVERIFY(app()->plotFrameDefaults.at(i) == expected);
    }
}

// When the file says it has no drawing defaults, the application must keep those it has at the
// time of reading, neither taking the writer's nor falling back to built-in ones.
void StyleDocumentTest::withoutDrawingDefaultsKeepsTheCurrentOnes()
{
    changeTheApplicationsStyle();
    StyleContents contents = StyleContents::current();
    contents.hasDrawingDefaults = false;
    QByteArray bytes;
    {
        QDataStream out(&bytes, QIODevice::WriteOnly);
        QVERIFY(!StyleDocument::writeStyleDocument(out, contents));
    }
    QCOMPARE(bytes.at(DrawingDefaultsByte), char(0));
    const QString file = path(QStringLiteral("NoDrawing.yst"));
    writeBytes(file, bytes);

    resetTheApplicationsStyle();
    // Values that neither the written style nor the reset state has: the arrow style was 5 when
    // written and is 0 after the reset, so 7 can only survive if the read leaves it alone. The
    // fill pattern was 4 when written and must stay 0.
    app()->objectAttributes.lineWidth = 3;
    app()->setDefaultArrowStyle(7);
    QCOMPARE(readStyleFile(file), StyleDocument::Read::Ok);
    QCOMPARE(app()->colorPalette, contents.palette);
    QCOMPARE(app()->objectAttributes.lineWidth, qint16(3));
    QCOMPARE(app()->objectAttributes.fillPattern, qint16(0));
    QCOMPARE(app()->defaultArrowStyle(), 7);
}

// A file may hold more or fewer colours and layouts than the application keeps. Surplus records
// must be read and dropped, because skipping the read would make the settings start in the middle
// of a colour or a layout.
void StyleDocumentTest::extraColoursAndLayoutsAreReadInStep()
{
    QVector<QColor> colors;
    for (int i = 0; i < 80; ++i)
        colors.append(QColor(i, 255 - i, (i * 3) % 256));
    PlotFrameDefaults layouts(35);
    for (int i = 0; i < layouts.size(); ++i)
        layouts[i].innerRect = QRectF(i, i, 100, 50);
    PlotSettings settings;
    settings.resetToDefaults();
    settings.generalOptions.defaultMarkerSize = 23;
    settings.polynomialOrder = 4;
    const QString file = path(QStringLiteral("Extra.yst"));
    writeBytes(file, versionSeven(colors, layouts, settings, 80, 35));

    QCOMPARE(readStyleFile(file), StyleDocument::Read::Ok);
    QCOMPARE(app()->colorPalette, colors.mid(0, ColorPaletteSize));
    QCOMPARE(app()->plotFrameDefaults, layouts.mid(0, PlotFrameDefaultCount));
    // What follows the dropped records is read where it stands.
    QCOMPARE(app()->plotSettings.generalOptions.defaultMarkerSize, qint16(23));
    QCOMPARE(app()->plotSettings.polynomialOrder, 4);
    // The arrow style is the last value of the document, so a correct 2 shows that the reader was
    // in step to the very end.
    QCOMPARE(app()->defaultArrowStyle(), 2);

    // Fewer than the application keeps: the rest are the built-in ones.
    writeBytes(file, versionSeven(colors.mid(0, 3), layouts.mid(0, 2), settings, 3, 2));
    QCOMPARE(readStyleFile(file), StyleDocument::Read::Ok);
    const StyleContents fresh = StyleContents::defaults();
    QCOMPARE(app()->colorPalette.mid(0, 3), colors.mid(0, 3));
    QCOMPARE(app()->colorPalette.mid(3), fresh.palette.mid(3));
    QCOMPARE(app()->plotFrameDefaults.mid(0, 2), layouts.mid(0, 2));
    QCOMPARE(app()->plotFrameDefaults.mid(2), fresh.frameGeometries.mid(2));
}

// Each row forges one count and leaves the other at its true value, 72 colours or 29 layouts, so
// the failure can be put down to that one.
void StyleDocumentTest::forgedCountsFail_data()
{
    QTest::addColumn<qint32>("colorCount");
    QTest::addColumn<qint32>("layoutCount");
    QTest::newRow("negative colour count") << -1 << 29;
    QTest::newRow("colour count beyond the file") << 1000000 << 29;
    // At 11 bytes a colour this count asks for about 23.6 thousand million bytes, more than 32
    // bits hold, so a size check that multiplies in int would wrap round.
    QTest::newRow("huge colour count") << 0x7FFFFFFF << 29;
    QTest::newRow("negative layout count") << 72 << -5;
    QTest::newRow("layout count beyond the file") << 72 << 100000;
}

void StyleDocumentTest::forgedCountsFail()
{
    QFETCH(qint32, colorCount);
    QFETCH(qint32, layoutCount);
    QVector<QColor> colors;
    initColorPalette(colors);
    PlotFrameDefaults layouts(29);
    PlotSettings settings;
    const QString file = path(QStringLiteral("Forged.yst"));
    writeBytes(file, versionSeven(colors, layouts, settings, colorCount, layoutCount));
    // Done after the file is written, so that a reader which falls back to the built-in style on
    // failure would also be noticed.
    changeTheApplicationsStyle();
    const AppStyleSnapshot before;
    // openPlotStyle returns true when the style was not opened, and the tests of damaged and
    // refused files all rely on that.
    QVERIFY(openPlotStyle(file, false, true));
    QVERIFY(AppStyleSnapshot() == before);
    QCOMPARE(prompts()->numbers(), QVector<int>{ReadFailed});
    QCOMPARE(prompts()->last().text.contains(file), true);
}

void StyleDocumentTest::olderVersions_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("version 4") << "style_v4";
    QTest::newRow("version 5") << "style_v5";
    // The seven layouts after the 21 (flags H 1 and I 2) are whole records:
    // read four bytes short each, every field after them went astray.
    QTest::newRow("version 5, further layouts") << "style_v5_further_layouts";
    QTest::newRow("version 6") << "style_v6";
}

void StyleDocumentTest::olderVersions()
{
    QFETCH(QString, name);
    // A marker for "not touched by the file": a different count after the read means the file
    // brought its own. A fixture that itself held 25 would look like one without a count.
    app()->appSettings.customMarkerCount = 25;
    const QString file = fixturePath(QStringLiteral("files"), name + ".yst");
    QCOMPARE(readStyleFile(file), StyleDocument::Read::Ok);
    QCOMPARE(prompts()->count(), 0);
    QCOMPARE(app()->appFolders.styleFileName, name);
    QVERIFY(!app()->appFolders.styleModified);

    const StyleContents read = StyleContents::current();
    StyleContents withMarkers = read;
    // The count lives in the application's settings, so whether the file had one is worked out
    // here. If it is unchanged, styleFields writes a dash, which the fixture must then expect.
    withMarkers.hasCustomMarkerCount = app()->appSettings.customMarkerCount != 25;
    withMarkers.customMarkerCount = app()->appSettings.customMarkerCount;
    const QMap<QString, QString> fields = styleFields(withMarkers);
    const QMap<QString, QString> defaults = styleFields(StyleContents::defaults());
    const QString appFont = MacFontTable().defaultFamily();
    const auto expected = expectedFields(name + ".expect");
    // A truncated or nearly empty .expect file would otherwise pass, since the loop checks only
    // the rows it finds.
    QVERIFY(expected.size() > 400);
    for (const auto &row : expected) {
        // Looked up first because value() gives an empty string for an unknown key, and a misspelt
        // key with an empty value would then seem to match.
        QVERIFY2(fields.contains(row.first), qPrintable(row.first));
        // The word "default" stands for the built-in style's value under the same key. The font
        // placeholder is replaced after that, so a fixture need not name a family that the
        // application chooses.
        QString value = row.second;
        if (value == QLatin1String("default"))
            value = defaults.value(row.first);
        value.replace(QLatin1String("@appfont"), appFont);
        QVERIFY2(fields.value(row.first) == value,
                 qPrintable(QStringLiteral("%1: %2, not %3").arg(row.first, fields.value(row.first), value)));
    }

    // A plot made afterwards takes the palette and its type's layout.
    MainWindowFixture fixture;
    PlotWindow *w = app()->createPlotWindow(app()->plotSettings, app()->generalFits, 1, NewWindowFlags());
    QVERIFY(w);
    QCOMPARE(w->plot()->colorPalette, read.palette);
    // The window was created with plot type 1, whose layout is entry 0 of the list.
    QVERIFY(w->plot()->frameGeometry == read.frameGeometries.at(0));
    QCOMPARE(w->plot()->drawingAttributes, read.drawingAttributes);
    QCOMPARE(w->plot()->arrowStyle, read.arrowStyle);
    w->closeWindow(WinSaveOption::CloseWithoutSaving);
    settle();
}

// Opening a version 1 file must be refused with its own message, leaving the style, the current
// file name and the modified flag as they were.
void StyleDocumentTest::versionOneIsRefused()
{
    // A style file read before stays the current one.
    changeTheApplicationsStyle();
    const QString good = path(QStringLiteral("Current.yst"));
    QCOMPARE(writeStyleFile(good), 0);
    QCOMPARE(readStyleFile(good), StyleDocument::Read::Ok);
    // Reading cleared the flag, so it is set again to show that the refusal does not clear it.
    app()->setStyleModified(true);
    const AppStyleSnapshot before;

    const QString file = fixturePath(QStringLiteral("files"), QStringLiteral("style_v1.yst"));
    QVERIFY(openPlotStyle(file, true, true));
    // The one message is the refusal: no second one of the read.
    QCOMPARE(prompts()->numbers(), QVector<int>{VersionRefused});
    QVERIFY(AppStyleSnapshot() == before);
    QCOMPARE(app()->appFolders.styleFileName, QStringLiteral("Current"));
    QVERIFY(app()->appFolders.styleModified);
}

void StyleDocumentTest::cutFilesApplyNothing_data()
{
    QTest::addColumn<QString>("name");
    // An empty name means that the test writes the file itself from the changed style. The other
    // rows load a fixture.
    QTest::newRow("version 7") << QString();
    QTest::newRow("version 4") << "style_v4";
    QTest::newRow("version 5") << "style_v5";
    QTest::newRow("version 6") << "style_v6";
}

void StyleDocumentTest::cutFilesApplyNothing()
{
    QFETCH(QString, name);
    QByteArray bytes;
    if (name.isEmpty()) {
        changeTheApplicationsStyle();
        const QString whole = path(QStringLiteral("Whole.yst"));
        QCOMPARE(writeStyleFile(whole), 0);
        bytes = fileBytes(whole);
        resetTheApplicationsStyle();
    } else {
        bytes = fixtureBytes(QStringLiteral("files"), name + ".yst");
    }
    // Ensures that the cuts fall both inside and beyond a 512-byte header.
    QVERIFY(bytes.size() > 512);
    // Version 7 is cut at every offset up to the settings record, through
    // its last kilobyte and at every 13th offset in between: the settings
    // record's own tests cut it everywhere, and reading it 30000 times
    // would take minutes under the sanitizers.
    int settingsStart = bytes.size();
    int settingsEnd = bytes.size();
    if (name.isEmpty()) {
        // Header, colour count, colours and layout count. A colour takes 11 bytes in the stream,
        // one for its spec and five 16-bit values, so 72 of them give 512 + 4 + 792 + 4 = 1312.
        settingsStart = 512 + 4 + ColorPaletteSize * 11 + 4;
        QByteArray layout;
        QDataStream out(&layout, QIODevice::WriteOnly);
        // The size of a layout record is measured by writing one, so this follows the format if a
        // member is added. It relies on all layouts having the same length.
        out << PlotFrameGeometry();
        settingsStart += PlotFrameDefaultCount * layout.size();
        settingsEnd = bytes.size() - 1024;
    }
    // Differs from the attributes after a reset, so a partial read that puts default ones in place
    // would show.
    app()->objectAttributes.lineStyle = 2;
    const AppStyleSnapshot before;
    const QString file = path(QStringLiteral("Cut.yst"));
    // Starts with the empty file and stops one byte short of the whole one, which would be read
    // successfully.
    for (int cut = 0; cut < bytes.size(); ++cut) {
        // Within the settings only the offsets settingsStart + 13, + 26 and so on are tried. The
        // start itself and everything from settingsEnd on are always included.
        if (cut > settingsStart && cut < settingsEnd && (cut - settingsStart) % 13 != 0)
            continue;
        // A new file each time: the file system flushes one cut short in
        // place, which would take most of the test's time.
        QFile::remove(file);
        writeBytes(file, bytes.left(cut));
        // Cleared for each cut, so the list checked below holds the messages of this one file.
        prompts()->clear();
        if (!openPlotStyle(file, false, true))
            QFAIL(qPrintable(QStringLiteral("a file cut at %1 was read").arg(cut)));
        if (!(AppStyleSnapshot() == before))
            QFAIL(qPrintable(QStringLiteral("a file cut at %1 changed the style").arg(cut)));
        if (prompts()->numbers() != QVector<int>{ReadFailed})
            QFAIL(qPrintable(QStringLiteral("a file cut at %1 did not say so once").arg(cut)));
    }
}

void StyleDocumentTest::damagedValuesFail_data()
{
    QTest::addColumn<QString>("name");
    // Where to write the bytes over the file, or -1 when the fixture is already damaged and is
    // used as it is.
    QTest::addColumn<int>("offset");
    QTest::addColumn<QByteArray>("bytes");
    // The first colour follows the 512-byte header and its count.
    const int firstColor = 512 + 4;
    QTest::newRow("unknown colour model") << QString() << firstColor << QByteArray("\x09", 1);
    // After the spec and the 16-bit alpha comes the hue, 0x9C40 or 40000. Qt keeps hues in
    // hundredths of a degree, so this is 400 degrees.
    QTest::newRow("hue beyond a turn") << QString() << firstColor << QByteArray("\x02\xFF\xFF\x9C\x40", 5);
    // The magic follows the two bytes of the version, and the MIME length in the next row follows
    // the four bytes of the magic, at 6.
    QTest::newRow("wrong magic") << QString() << 2 << QByteArray("\x12\x34", 2);
    QTest::newRow("mime length beyond the file") << QString() << 6 << QByteArray("\x7F\xFF\xFF\xFF", 4);
    // A layout whose first coordinate is not a number: the first layout
    // record follows the 72 colours and its count, then its tag and
    // version.
    QTest::newRow("layout not a number") << QString() << firstColor + 72 * 11 + 4 + 6
                                         << QByteArray("\x7F\xF8\0\0\0\0\0\0", 8);
    // The same place as above, 516 + 792 + 4 + 6 = 1318, but a finite number of about 3.4e38,
    // which a test for "not a number" alone would let through. The byte lengths are given because
    // a zero byte would otherwise end the literal.
    QTest::newRow("layout far off the page") << QString() << firstColor + 72 * 11 + 4 + 6
                                             << QByteArray("\x47\xEF\xFF\xFF\0\0\0\0", 8);
    // Version 5 starts its body with the font table's count.
    QTest::newRow("v5 font count beyond the file") << "style_v5" << 512 << QByteArray("\x7F\x00", 2);
    // The counted blocks of flags E 128, forged by the script.
    QTest::newRow("v5 block of negative length") << "style_v5_neglength" << -1 << QByteArray();
    QTest::newRow("v5 block beyond the file") << "style_v5_beyond" << -1 << QByteArray();
    QTest::newRow("v5 negative block count") << "style_v5_negcount" << -1 << QByteArray();
    // Flags D claim 284 bytes of skips the short file does not hold.
    QTest::newRow("v4 skips beyond the file") << "style_v4_short" << -1 << QByteArray();
}

void StyleDocumentTest::damagedValuesFail()
{
    QFETCH(QString, name);
    QFETCH(int, offset);
    QFETCH(QByteArray, bytes);
    QByteArray file;
    if (name.isEmpty()) {
        changeTheApplicationsStyle();
        const QString whole = path(QStringLiteral("Whole.yst"));
        QCOMPARE(writeStyleFile(whole), 0);
        file = fileBytes(whole);
        resetTheApplicationsStyle();
    } else {
        file = fixtureBytes(QStringLiteral("files"), name + ".yst");
    }
    // Overwrites as many bytes as it puts in, so the file keeps its length and everything after
    // the damaged value stays in place.
    if (offset >= 0)
        file.replace(offset, bytes.size(), bytes);
    const QString damaged = path(QStringLiteral("Damaged.yst"));
    writeBytes(damaged, file);
    const AppStyleSnapshot before;
    QVERIFY(openPlotStyle(damaged, false, true));
    QVERIFY(AppStyleSnapshot() == before);
    QCOMPARE(prompts()->numbers(), QVector<int>{ReadFailed});
}

// A save that fails while writing must leave the previous file byte for byte and the style still
// marked as modified, so that it can be saved again.
void StyleDocumentTest::failedSaveKeepsTheOldFile()
{
    // The style has a known file: Save writes it without asking.
    const QString file = path(QStringLiteral("Kept.yst"));
    QCOMPARE(writeStyleFile(file), 0);
    QCOMPARE(readStyleFile(file), StyleDocument::Read::Ok);
    const QByteArray old = fileBytes(file);
    // The style now differs from the file, so the file's bytes tell whether a save reached it:
    // they must be unchanged after the failed one and different after the good one.
    changeTheApplicationsStyle();
    app()->appFolders.styleFileName = QStringLiteral("Kept");
    app()->appFolders.styleFolder = m_dir.path();
    app()->setStyleModified(true);

    // The hook gets the stream being written and sets its error status, which imitates a failed
    // write without needing a full disk.
    setStyleFileWriteFault([](QDataStream &out) { out.setStatus(QDataStream::WriteFailed); });
    // Like openPlotStyle, this returns true on failure.
    QVERIFY(savePlotStyle(false));
    QCOMPARE(dialogs()->shown.size(), 0);
    QCOMPARE(prompts()->numbers(), QVector<int>{SaveFailed});
    QVERIFY(prompts()->last().text.contains(QStringLiteral("Kept.yst")));
    QCOMPARE(fileBytes(file), old);
    QVERIFY(app()->appFolders.styleModified);

    // Without the fault the same save goes through.
    setStyleFileWriteFault({});
    // The failure message is still in the list and would spoil the count below.
    prompts()->clear();
    QVERIFY(!savePlotStyle(false));
    QCOMPARE(prompts()->count(), 0);
    QVERIFY(fileBytes(file) != old);
    QVERIFY(!app()->appFolders.styleModified);
}

// The test class is declared in a .cpp file, so the moc output included below has to be compiled
// with it for its slots to be found.
ZP_TEST_MAIN(StyleDocumentTest)
#include "tst_StyleDocument.moc"
