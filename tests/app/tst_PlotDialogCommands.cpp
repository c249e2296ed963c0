// The plot dialog commands of a plot window through the real dialogs: Set
// Plot Size and Set Plot View to the plot's geometry, Text Label Options
// to its labels.
#include "app/ZPApplication.h"
#include "datawindow/SmallDialogRunner.h"
#include "core/RecentFontComboBox.h"
#include "core/RecentFonts.h"
#include "dialogs/ImageExportSettings.h"
#include "dialogs/LabelEditor.h"
#include "files/FileDialogFilters.h"
#include "dialogs/PlotSize.h"
#include "dialogs/PlotViewDialog.h"
#include "dialogs/TextOptionsDialog.h"
#include "dialogs/VariableSettingsDialog.h"
#include "datawindow/DataWindow.h"
#include "plot/Plot.h"
#include "plot/PlotTypes.h"
#include "plotwindow/PlotWindow.h"
#include "data/DataTable.h"
#include "plotwindow/SaveLayoutDialog.h"
#include "support/PlotSelectionDriver.h"
#include "support/ModalDialogDriver.h"
#include "support/RecordingPromptService.h"
#include "support/ScriptedDocumentDialogs.h"
#include "support/WindowFixture.h"
#include "support/ZPTestMain.h"

#include <QCheckBox>
#include <QClipboard>
#include <QFontInfo>
#include <QGuiApplication>
#include <QMimeData>
#include <QLineEdit>
#include <QFileInfo>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QUndoStack>
#include <QWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QSpinBox>

#include <algorithm>
#include <functional>
#include <memory>

namespace {

// Sets a field's text as typing does, so that its edit slot runs.
void edit(QDialog &dialog, const char *name, const QString &text)
{
    QLineEdit *e = dialog.findChild<QLineEdit *>(QLatin1String(name));
    // A failed check returns from this helper only. The test is marked as failed, but the steps
    // after the call still run.
    QVERIFY2(e, name);
    e->setText(text);
    // setText() sends textChanged() but not textEdited(), so the signal is sent by hand.
    emit e->textEdited(text);
}

void click(QDialog &dialog, const char *name)
{
    QAbstractButton *b = dialog.findChild<QAbstractButton *>(QLatin1String(name));
    QVERIFY2(b, name);
    // click() does nothing on a disabled button, so a test that needs the effect has to check for
    // it afterwards.
    b->click();
}

// The tolerance is absolute, in the units of the rectangles. A NaN in any side makes its
// comparison false, so a result of 0 / 0 fails instead of passing unnoticed.
bool near(const QRectF &a, const QRectF &b)
{
    const double e = 1e-6;
    return qAbs(a.x() - b.x()) < e && qAbs(a.y() - b.y()) < e && qAbs(a.width() - b.width()) < e
        && qAbs(a.height() - b.height()) < e;
}

// Twelve significant digits show differences just above the tolerance of near(), such as
// 360.000002 against 360, which the default six digits would print alike.
QByteArray describe(const QRectF &r)
{
    return QByteArray::number(r.x(), 'g', 12) + ' ' + QByteArray::number(r.y(), 'g', 12) + ' '
        + QByteArray::number(r.width(), 'g', 12) + ' ' + QByteArray::number(r.height(), 'g', 12);
}

// A macro, so that a failure returns from the test function itself and is reported at its own
// line. The arguments appear twice in the expansion and must have no side effects.
#define QCOMPARE_RECT(a, b) QVERIFY2(near(a, b), (describe(a) + " vs " + describe(b)).constData())

} // namespace

class PlotDialogCommandsTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void frameSizeAndOrigin();
    void autoFrameHeightKeepsTheProportion();
    void axesAtLeastThirtyPoints();
    void autoSideWithoutAProportionKeepsItsSize();
    void squarePlotsHaveSquareAxes_data();
    void squarePlotsHaveSquareAxes();
    void orientationAndUnitOnceEach();
    void copyOfTheWholePlotAsksForTheExportSettings();
    void cancelledDialogChangesNothing();
    void viewSetsTheResolution();
    void textOptionsRestyleTwoKinds_data();
    void textOptionsRestyleTwoKinds();
    void variableSettingsRebuildAfterEitherButton_data();
    void variableSettingsRebuildAfterEitherButton();
    void variableSettingsWithoutAPlotEditTheDefaults();
    void definedLayoutIsTheLayoutOfNewPlotsOfTheType();
    void fontBoxesNameTheLabelsFamily_data();
    void fontBoxesNameTheLabelsFamily();

private:
    ZPApplication *app() const { return ZPApplication::instance(); }
    PlotWindow *makePlot(int type);
    // A plot of the window's two columns made by the Gallery command through
    // the variable selection dialog.
    PlotWindow *galleryPlot(DataWindow *d, void (ZPApplication::*command)());
    // Plot > Define Layout... on the front plot, leaving the dialog by the
    // button of that name.
    void defineLayout(const char *button);
    // Runs Set Plot Size with the steps on the dialog; OK when they return true.
    void runPlotSize(PlotWindow *w, const std::function<bool(QDialog &)> &steps);

    std::unique_ptr<MainWindowFixture> m_fixture;
};

void PlotDialogCommandsTest::init()
{
    m_fixture = std::make_unique<MainWindowFixture>();
    // Unit and orientation belong to the application, which outlives the fixture. The tests count
    // on inches, where a typed 5 means 360 points, and on orientation 0, which the landscape
    // button turns into 1.
    app()->setEnglishOrMetric(false);
    app()->plotPageSetup().setOrientation(0);
}

void PlotDialogCommandsTest::cleanup()
{
    // Runners hold references to local variables of the test that set them, so none may stay
    // installed once that test has returned. The copy test leaves its runner to be removed here.
    SmallDialogRunner::setRunner({});
    m_fixture.reset();
    app()->setEnglishOrMetric(false);
    app()->plotPageSetup().setOrientation(0);
}

PlotWindow *PlotDialogCommandsTest::makePlot(int type)
{
    // The plot starts from the application's current settings, so a test that wants other defaults
    // must change them before this call.
    return app()->createPlotWindow(app()->plotSettings, app()->generalFits, type, NewWindowFlag::Shown);
}

PlotWindow *PlotDialogCommandsTest::galleryPlot(DataWindow *d, void (ZPApplication::*command)())
{
    app()->activateDocumentWindow(d);
    // Rows 0 to 4 of columns 0 and 1, the five rows that the layout test fills.
    d->dataTable()->setSelectionRange(DataTableCellRange(0, 0, 4, 1), DataTableCell(0, 0), false);
    // Set up before the command, because the dialog opens while the command is still running.
    PlotSelectionDriver::whenShownPlotXY(0, 1);
    (app()->*command)();
    // The plot is looked up as the current one, not returned by the command. Callers that already
    // have a plot therefore check that they got a different window.
    return app()->plotWindowById(app()->currentPlotWindowId());
}

void PlotDialogCommandsTest::defineLayout(const char *button)
{
    int shown = 0;
    SmallDialogRunner::setRunner([&shown, button](QDialog &dialog) {
        // Any other dialog is turned away without being counted, so the check for exactly one at
        // the end fails if the layout dialog did not come.
        if (!qobject_cast<SaveLayoutDialog *>(&dialog))
            return int(QDialog::Rejected);
        ++shown;
        // OK belongs to the button box and is fetched by its role; other buttons are found by
        // object name. A name that matches nothing, such as "none", clicks nothing, and the
        // dialog's result stays at its initial value, Rejected, so it counts as Cancel.
        auto *box = dialog.findChild<QDialogButtonBox *>(QStringLiteral("buttonBox"));
        QAbstractButton *b = qstrcmp(button, "ok") == 0 ? box->button(QDialogButtonBox::Ok)
                                                        : dialog.findChild<QAbstractButton *>(QLatin1String(button));
        if (b)
            b->click();
        return dialog.result();
    });
    app()->Plot_SavePlotLayout();
    // The runner refers to the local counter and must be gone before this function returns.
    SmallDialogRunner::setRunner({});
    QCOMPARE(shown, 1);
}

void PlotDialogCommandsTest::runPlotSize(PlotWindow *w, const std::function<bool(QDialog &)> &steps)
{
    SmallDialogRunner::setRunner([steps](QDialog &dialog) {
        if (!qobject_cast<PlotSize *>(&dialog))
            return int(QDialog::Rejected);
        // The switches last for the run: each case starts with them off.
        for (const char *name : {"axisOriginCheckBox", "axisSizeCheckBox", "frameSizeCheckBox"})
            if (QCheckBox *box = dialog.findChild<QCheckBox *>(QLatin1String(name)))
                box->setChecked(false);
        if (!steps(dialog)) {
            // The dialog's own reject() runs first, so whatever it does on Cancel is part of the
            // test and not just the returned code.
            dialog.reject();
            return int(QDialog::Rejected);
        }
        dialog.accept();
        // The result is read back from the dialog instead of assumed, so an accept() that the
        // dialog turned down would not be reported as OK.
        return dialog.result();
    });
    w->doPlotSizeDialog();
    SmallDialogRunner::setRunner({});
}

// A frame of 5 x 4 in is a page of 360 x 288 points, the axes carried over
// in proportion; an origin of 1 x 0.5 in then puts the axes' top-left 72
// and 36 points into the page.
void PlotDialogCommandsTest::frameSizeAndOrigin()
{
    PlotWindow *w = makePlot(PlotType::Line);
    QVERIFY(w);
    Plot &plot = *w->plot();
    const QRectF page = plot.settings.dimensions.pageRect;
    const QRectF inner = plot.settings.dimensions.innerRect;
    // Both sides are divisors in the scale factors below.
    QVERIFY(page.width() > 0 && page.height() > 0);
    // runPlotSize() has switched the check boxes off and nothing here ticks them again, so typing
    // in the fields must be enough for the sizes to apply.
    runPlotSize(w, [](QDialog &d) {
        edit(d, "xFrameSizeEdit", QStringLiteral("5"));
        edit(d, "yFrameSizeEdit", QStringLiteral("4"));
        return true;
    });
    // Each direction has its own factor. The inner rectangle is taken relative to the page's
    // corner before scaling, because the new page starts at 0, 0.
    const double sx = 360 / page.width(), sy = 288 / page.height();
    QCOMPARE_RECT(plot.settings.dimensions.pageRect, QRectF(0, 0, 360, 288));
    QCOMPARE_RECT(plot.settings.dimensions.innerRect,
                  QRectF((inner.x() - page.x()) * sx, (inner.y() - page.y()) * sy, inner.width() * sx,
                         inner.height() * sy));

    // The second run starts from what the first one left. Axis frame and inner rectangle are read
    // separately: the origin typed is that of the frame, and the inner rectangle has to move along
    // with it.
    const QRectF frame = plot.settings.axisFrameRectOnPage();
    const QRectF innerNow = plot.settings.dimensions.innerRect;
    runPlotSize(w, [](QDialog &d) {
        edit(d, "xOriginEdit", QStringLiteral("1"));
        edit(d, "yOriginEdit", QStringLiteral("0.5"));
        return true;
    });
    // With the frame at 50, 30 the shift would be 22, 6. The sizes stay the same, and so does the
    // page.
    const QPointF shift = QPointF(72, 36) - frame.topLeft();
    QCOMPARE_RECT(plot.settings.dimensions.innerRect, innerNow.translated(shift));
    QCOMPARE_RECT(plot.settings.axisFrameRectOnPage(), QRectF(72, 36, frame.width(), frame.height()));
    QCOMPARE_RECT(plot.settings.dimensions.pageRect, QRectF(0, 0, 360, 288));
}

void PlotDialogCommandsTest::autoFrameHeightKeepsTheProportion()
{
    PlotWindow *w = makePlot(PlotType::Scatter);
    QVERIFY(w);
    Plot &plot = *w->plot();
    const QRectF page = plot.settings.dimensions.pageRect;
    runPlotSize(w, [](QDialog &d) {
        edit(d, "xFrameSizeEdit", QStringLiteral("3"));
        edit(d, "yFrameSizeEdit", QStringLiteral("auto"));
        return true;
    });
    // 3 in is 216 points. A page of 400 x 300, for example, would come out as 216 x 162.
    QCOMPARE_RECT(plot.settings.dimensions.pageRect, QRectF(0, 0, 216, 216 * page.height() / page.width()));
}

// Axes asked smaller than 30 points each way are 30 points; the page is
// scaled by the axes' change, the axes keep their place in it.
void PlotDialogCommandsTest::axesAtLeastThirtyPoints()
{
    PlotWindow *w = makePlot(PlotType::Line);
    QVERIFY(w);
    Plot &plot = *w->plot();
    const QRectF frame = plot.settings.axisFrameRectOnPage();
    const QRectF page = plot.settings.dimensions.pageRect;
    // The frame must be larger than the minimum at the start, so that the 30 points found later
    // come from the dialog's limit and not from a plot that was that small already.
    QVERIFY(frame.width() > 30 && frame.height() > 30);
    runPlotSize(w, [](QDialog &d) {
        // 0.1 in is 7.2 points and is raised to 30; 2 in is 144 points and is taken as typed.
        edit(d, "xAxisSizeEdit", QStringLiteral("0.1"));
        edit(d, "yAxisSizeEdit", QStringLiteral("2"));
        return true;
    });
    const double sx = 30 / frame.width(), sy = 144 / frame.height();
    // The page has a minimum of its own, 50 points a side. Axes 300 wide on a page 400 wide give a
    // factor of 0.1 and a page of 40, which becomes 50.
    const QRectF scaled(0, 0, std::max(page.width() * sx, 50.0), std::max(page.height() * sy, 50.0));
    QCOMPARE_RECT(plot.settings.dimensions.pageRect, scaled);
    // Where the page was held at 50 it shrank less than the axes were asked to, so their width is
    // checked only when that limit did not apply.
    if (page.width() * sx >= 50)
        QCOMPARE(plot.settings.axisFrameRectOnPage().width(), 30.0);
    QVERIFY(qAbs(plot.settings.axisFrameRectOnPage().height() - 144) < 1e-6);
}

// A page without height has no proportion to derive an auto width from:
// the width stays what it is instead of coming from a division by zero.
void PlotDialogCommandsTest::autoSideWithoutAProportionKeepsItsSize()
{
    // A copy, so the application's defaults are not touched. The calculation is called directly
    // and needs no window.
    PlotSettings s = app()->plotSettings;
    s.plotType = PlotType::Line;
    s.dimensions.pageRect = QRectF(0, 0, 300, 0);
    s.dimensions.innerRect = QRectF(30, 0, 200, 0);
    PlotSizeFields f;
    f.changeFrameSize = true;
    // A 0 stands for the auto side: here the height is 200 and the width is to be derived. The
    // page's height of 0 gives no ratio, so the width must remain 300.
    f.frameSize = QSizeF(0, 200);
    PlotDimensions d = Plot::plotSizeDimensions(s, f);
    QCOMPARE_RECT(d.pageRect, QRectF(0, 0, 300, 200));
    // A zero proportion (no width) the same way for the height.
    s.dimensions.pageRect = QRectF(0, 0, 0, 250);
    f.frameSize = QSizeF(120, 0);
    d = Plot::plotSizeDimensions(s, f);
    QCOMPARE_RECT(d.pageRect, QRectF(0, 0, 120, 250));
    // With a proportion the auto side follows it.
    s.dimensions.pageRect = QRectF(0, 0, 400, 200);
    // The fields still ask for a width of 120 with auto height, so the height is 120 * 200 / 400 =
    // 60.
    d = Plot::plotSizeDimensions(s, f);
    QCOMPARE_RECT(d.pageRect, QRectF(0, 0, 120, 60));
}

void PlotDialogCommandsTest::squarePlotsHaveSquareAxes_data()
{
    QTest::addColumn<int>("plotType");
    QTest::newRow("pie") << int(PlotType::Pie);
    QTest::newRow("polar") << int(PlotType::Polar);
}

// The axes of Pie and Polar plots take the Y size as their side: the page
// height follows it, the width is the page's own rule for the type.
void PlotDialogCommandsTest::squarePlotsHaveSquareAxes()
{
    QFETCH(int, plotType);
    PlotWindow *w = makePlot(plotType);
    QVERIFY(w);
    Plot &plot = *w->plot();
    const QRectF frame = plot.settings.axisFrameRectOnPage();
    const QRectF page = plot.settings.dimensions.pageRect;
    runPlotSize(w, [](QDialog &d) {
        edit(d, "yAxisSizeEdit", QStringLiteral("3"));
        return true;
    });
    // 3 in as points. Only the Y size is typed; the X size is left to the dialog.
    const double side = 216;
    // With a frame 200 high on a page 300 high the new height is 300 * 216 / 200 = 324. The width
    // then is 424 for Pie and 374 for Polar, whatever the page's width was before.
    const double height = page.height() * side / frame.height();
    const double width = height + (plotType == PlotType::Pie ? 100 : 50);
    QVERIFY2(qAbs(plot.settings.dimensions.pageRect.height() - height) < 1e-6,
             describe(plot.settings.dimensions.pageRect).constData());
    QVERIFY2(qAbs(plot.settings.dimensions.pageRect.width() - width) < 1e-6,
             describe(plot.settings.dimensions.pageRect).constData());
    QVERIFY(qAbs(plot.settings.axisFrameRectOnPage().height() - side) < 1e-6);
}

void PlotDialogCommandsTest::orientationAndUnitOnceEach()
{
    PlotWindow *w = makePlot(PlotType::Line);
    QVERIFY(w);
    // The spies are attached after the plot is made, so signals sent while it was created are not
    // counted.
    QSignalSpy units(app(), &ZPApplication::unitSystemChanged);
    QSignalSpy pages(app(), &ZPApplication::sendPlotUpdate);
    const PlotDimensions before = w->plot()->settings.dimensions;
    runPlotSize(w, [](QDialog &d) {
        click(d, "landscapeButton");
        // Changing the unit back and forth must lead to a single signal when OK is pressed, not to
        // one for each click.
        click(d, "cmButton");
        click(d, "inchButton");
        click(d, "cmButton");
        return true;
    });
    QCOMPARE(units.count(), 1);
    QVERIFY(app()->usesMetricUnits());
    QCOMPARE(app()->plotPageSetup().orientation(), 1);
    QCOMPARE(pages.count(), 1);
    // No size was typed, so neither the new unit nor the new orientation may alter the plot's
    // dimensions.
    QCOMPARE(w->plot()->settings.dimensions, before);
}

void PlotDialogCommandsTest::cancelledDialogChangesNothing()
{
    PlotWindow *w = makePlot(PlotType::Line);
    QVERIFY(w);
    QSignalSpy units(app(), &ZPApplication::unitSystemChanged);
    const PlotDimensions before = w->plot()->settings.dimensions;
    runPlotSize(w, [](QDialog &d) {
        click(d, "landscapeButton");
        click(d, "cmButton");
        // Turned into points, this value exceeds the range of a double. After Cancel no part of it
        // may reach the plot.
        edit(d, "xFrameSizeEdit", QStringLiteral("1e308"));
        return false;
    });
    QCOMPARE(units.count(), 0);
    QCOMPARE(app()->plotPageSetup().orientation(), 0);
    QCOMPARE(w->plot()->settings.dimensions, before);
    // The new plot starts with an empty undo stack, so a step left by the cancelled dialog would
    // show as 1.
    QCOMPARE(w->undoStack()->count(), 0);
}

void PlotDialogCommandsTest::viewSetsTheResolution()
{
    PlotWindow *w = makePlot(PlotType::Line);
    QVERIFY(w);
    // Stays -1 if a different dialog comes or the spin box is missing, which the check for 100
    // then reports.
    int shown = -1;
    SmallDialogRunner::setRunner([&](QDialog &dialog) {
        auto *spin = dialog.findChild<QSpinBox *>(QStringLiteral("plotViewSpin"));
        if (!qobject_cast<PlotViewDialog *>(&dialog) || !spin)
            return int(QDialog::Rejected);
        shown = spin->value();
        spin->setValue(150);
        dialog.accept();
        return dialog.result();
    });
    w->doPlotViewDialog();
    SmallDialogRunner::setRunner({});
    QCOMPARE(shown, 100);
    // The view is a percentage of 72 dpi: 72 * 1.5 = 108.
    QCOMPARE(w->plot()->resolution(), 108.0);
    QCOMPARE(w->plotScalePercent(), 150);
}

namespace {

PlotLabel labelOfKind(qint16 kind)
{
    PlotLabel label;
    label.reset();
    // Size 10 and colour 3 differ from the 20 and 30 chosen in the dialog, so a label that was
    // left alone can be told from one that was restyled.
    label.text = ZPLabel(QStringLiteral("text"), ZPStyleRun(QFont(QStringLiteral("DejaVu Sans"), 10), 3, 0));
    label.position = QPointF(100, 100);
    label.kind = kind;
    return label;
}

const PlotLabel &labelAt(Plot &plot, int item)
{
    // The order list leads from the item to its index in the labels. The reference points into the
    // plot's own list, so it should not be kept while labels are added or edited.
    return plot.items.labels.at(plot.items.order.at(item).itemIndex);
}

} // namespace

void PlotDialogCommandsTest::textOptionsRestyleTwoKinds_data()
{
    QTest::addColumn<int>("plotType");
    QTest::addColumn<bool>("linked");
    QTest::addColumn<bool>("legendTakesColour");
    QTest::addColumn<bool>("valueTakesColour");
    // The last two columns are the link rule: with linking on, legends keep their colour, and
    // value labels keep theirs on a line plot but not on a pie. Titles take the new colour in all
    // three rows and need no column.
    QTest::newRow("line, linked") << int(PlotType::Line) << true << false << false;
    QTest::newRow("line, not linked") << int(PlotType::Line) << false << true << true;
    QTest::newRow("pie, linked") << int(PlotType::Pie) << true << false << true;
}

// Legends, titles and value labels ticked, a size and a colour chosen: each
// label of those kinds takes the size in its style run; the colour follows
// the link rule; a standard label, not ticked, keeps its style.
void PlotDialogCommandsTest::textOptionsRestyleTwoKinds()
{
    QFETCH(int, plotType);
    QFETCH(bool, linked);
    QFETCH(bool, legendTakesColour);
    QFETCH(bool, valueTakesColour);
    PlotWindow *w = makePlot(plotType);
    QVERIFY(w);
    Plot &plot = *w->plot();
    plot.settings.labelOptions.linkTextColor = linked;
    constexpr int root = PlotItemList::kRoot;
    const int legend = plot.items.addNewLabelItem(labelOfKind(PlotLabel::LegendEntry), root, -1, -1, false);
    const int title = plot.items.addNewLabelItem(labelOfKind(PlotLabel::Title), root, -1, -1, false);
    const int value = plot.items.addNewLabelItem(labelOfKind(PlotLabel::ValueLabel), root, -1, -1, false);
    const int free = plot.items.addNewLabelItem(labelOfKind(PlotLabel::FreeText), root, -1, -1, false);
    QVERIFY(legend > 0 && title > 0 && value > 0 && free > 0);
    // A copy, not a reference, since the dialog may change the label it is later compared with.
    const PlotLabel freeBefore = labelAt(plot, free);

    // The dialog remembers the ticked kinds between runs, so an earlier row could otherwise decide
    // which boxes start ticked.
    TextOptionsDialog::forgetRememberedKinds();
    SmallDialogRunner::setRunner([](QDialog &dialog) {
        auto *d = qobject_cast<TextOptionsDialog *>(&dialog);
        if (!d)
            return int(QDialog::Rejected);
        for (const char *name : {"legendCheckBox", "titlesCheckBox", "valueCheckBox"})
            dialog.findChild<QCheckBox *>(QLatin1String(name))->setChecked(true);
        dialog.findChild<QCheckBox *>(QStringLiteral("standardCheckBox"))->setChecked(false);
        // Size and colour go straight to the dialog's slots, without a selection in the combo
        // boxes.
        d->doSizeComboChanged(20);
        d->doColorComboChanged(30);
        dialog.accept();
        return dialog.result();
    });
    w->doTextOptions();
    SmallDialogRunner::setRunner({});

    for (const int item : {legend, title, value}) {
        const ZPStyleRun &run = labelAt(plot, item).text.styleRunAt(0);
        QCOMPARE(run.font.pointSize(), 20);
        const bool takes = item == legend ? legendTakesColour : item == value ? valueTakesColour : true;
        QCOMPARE(int(run.color), takes ? 30 : 3);
    }
    QCOMPARE(labelAt(plot, free).text.styleRunAt(0), freeBefore.text.styleRunAt(0));
    // Besides the existing labels, the size is stored as the attribute of the kind, in this plot
    // and in the application's settings for new plots.
    QCOMPARE(plot.settings.labelKindAttributes.at(PlotLabel::Title).pointSize, qint16(20));
    QCOMPARE(app()->plotSettings.labelKindAttributes.at(PlotLabel::Title).pointSize, qint16(20));
}

// Edit > Copy of a whole plot goes through the copy settings' seam of the
// running program: it takes the settings as they stand and puts the
// picture on the clipboard, with nothing said.
void PlotDialogCommandsTest::copyOfTheWholePlotAsksForTheExportSettings()
{
    PlotWindow *w = makePlot(PlotType::Line);
    QVERIFY(w);
    RecordingPromptService::installed()->clear();
    QClipboard *clipboard = QGuiApplication::clipboard();
    QStringList shown;
    // Captured by reference, so the one runner cancels the first copy and accepts the second.
    int answer = QDialog::Rejected;
    SmallDialogRunner::setRunner([&](QDialog &d) {
        // Every dialog is recorded by class name, whichever it is, so an unexpected extra one
        // shows up in the comparisons below.
        shown.append(QString::fromLatin1(d.metaObject()->className()));
        if (answer == QDialog::Accepted)
            d.accept();
        else
            d.reject();
        return d.result();
    });
    // Cancel leaves the clipboard as it was.
    clipboard->setText(QStringLiteral("kept"));
    w->doCopy(false);
    QCOMPARE(shown, QStringList{QStringLiteral("ImageExportSettings")});
    QCOMPARE(clipboard->text(), QStringLiteral("kept"));
    // OK puts the plot's picture there, with no message.
    answer = QDialog::Accepted;
    w->doCopy(false);
    // One further dialog for the second copy, which makes two in all.
    QCOMPARE(shown.size(), 2);
    QCOMPARE(RecordingPromptService::installed()->count(), 0);
    const QMimeData *data = clipboard->mimeData();
    QVERIFY(data && data->hasImage());
    QVERIFY(!qvariant_cast<QImage>(data->imageData()).isNull());
}

// The plot's Variable Settings command through the real dialog: a preview
// shows on the plot, Cancel then puts the settings back and the plot is
// drawn again; a plot without data is never rebuilt.
void PlotDialogCommandsTest::variableSettingsRebuildAfterEitherButton_data()
{
    QTest::addColumn<bool>("withData");
    QTest::addColumn<bool>("preview");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<int>("rebuilds");   // by the command
    // The last column leaves out the signal sent by the preview click itself. That one is checked
    // separately and is expected in both preview rows, with data or without.
    QTest::newRow("Preview, Cancel") << true << true << false << 1;
    QTest::newRow("OK") << true << false << true << 1;
    QTest::newRow("Cancel") << true << false << false << 0;
    QTest::newRow("no data: Preview, Cancel") << false << true << false << 0;
    QTest::newRow("no data: OK") << false << false << true << 0;
}

void PlotDialogCommandsTest::variableSettingsRebuildAfterEitherButton()
{
    QFETCH(bool, withData);
    QFETCH(bool, preview);
    QFETCH(bool, ok);
    QFETCH(int, rebuilds);
    // Set before the plot is made from these settings, so that pattern 7 is a real change and the
    // value to return to on Cancel is known.
    app()->plotSettings.variables[0].style.fillPattern = 0;
    PlotWindow *w = makePlot(PlotType::Line);
    QVERIFY(w);
    Plot &plot = *w->plot();
    if (withData) {
        DataWindow *data = app()->createDataWindow(3, 5, NewWindowFlag::Hidden);
        QVERIFY(data);
        plot.dataSelection.appendEntry(data->dataWindowId);
        plot.dataSelection.entries[0].appendColumn(0);
        plot.dataSelection.entries[0].appendColumn(1);
    }
    // Creating the plot and giving it data may have marked it as modified. After this the flag
    // tells only what the command did.
    w->setModifiedFlag(false);
    const PlotSettings before = plot.settings;
    QSignalSpy rebuild(&plot, &Plot::rebuildThePlot);
    int previews = 0;
    qint16 chosen = -1;
    SmallDialogRunner::setRunner([&](QDialog &dialog) {
        auto *d = qobject_cast<VariableSettingsDialog *>(&dialog);
        if (!d)
            return int(QDialog::Rejected);
        d->doFillPatternChanged(7);
        // Read from the dialog's working copy, which holds the choice before the plot does.
        chosen = d->workingSettings().variables.at(0).style.fillPattern;
        if (preview) {
            click(dialog, "previewButton");
            previews = rebuild.count();
            // QCOMPARE cannot be used here, as it returns without a value from a lambda that must
            // return an int. The -1 makes the check on previews after the dialog fail instead.
            if (plot.settings.variables.at(0).style.fillPattern != 7)
                previews = -1;
        }
        if (ok)
            dialog.accept();
        else
            dialog.reject();
        return dialog.result();
    });
    w->doVariableSettings();
    SmallDialogRunner::setRunner({});

    QCOMPARE(chosen, qint16(7));
    QCOMPARE(previews, preview ? 1 : 0);
    // Signals up to the preview are subtracted. Preview then Cancel gives 2 - 1 = 1, the redraw
    // with the old settings; Cancel alone gives 0.
    QCOMPARE(rebuild.count() - previews, rebuilds);
    for (int i = previews; i < rebuild.count(); ++i)
        QCOMPARE(rebuild.at(i).at(0).toInt(), 2);
    QCOMPARE(plot.settings.variables.at(0).style.fillPattern, ok ? qint16(7) : before.variables.at(0).style.fillPattern);
    if (!ok)
        QVERIFY(plot.settings == before);
    QCOMPARE(w->modified, ok);
    // OK stores the choice in the application's defaults as well, while Cancel must leave them at
    // 0.
    QCOMPARE(app()->plotSettings.variables.at(0).style.fillPattern == 7, ok);
}

// From the Plot menu without a plot window in front the dialog edits the
// settings for new plots; OK marks the style modified.
void PlotDialogCommandsTest::variableSettingsWithoutAPlotEditTheDefaults()
{
    for (const bool ok : {false, true}) {
        app()->plotSettings.dropLineColorLinked = false;
        app()->appFolders.styleModified = false;
        // Starts as true, so the check below also fails if the dialog never appeared.
        bool previewEnabled = true;
        SmallDialogRunner::setRunner([&](QDialog &dialog) {
            if (!qobject_cast<VariableSettingsDialog *>(&dialog))
                return int(QDialog::Rejected);
            previewEnabled = dialog.findChild<QPushButton *>(QStringLiteral("previewButton"))->isEnabled();
            // Toggles the box from the false set above. On Cancel this change has to be lost
            // again, and the style must not be marked as modified.
            click(dialog, "linkDropToVarColorCheck");
            if (ok)
                dialog.accept();
            else
                dialog.reject();
            return dialog.result();
        });
        app()->action(82)->trigger();
        SmallDialogRunner::setRunner({});
        QVERIFY(!previewEnabled);
        QCOMPARE(app()->plotSettings.dropLineColorLinked, ok);
        QCOMPARE(app()->appFolders.styleModified, ok);
    }
    // The application's settings last longer than the fixture, so the value set by the OK pass is
    // taken back for the tests that follow.
    app()->plotSettings.dropLineColorLinked = false;
}

// Define Layout makes the plot's layout that of every new plot of its
// type, and only of its type; Reset Defaults brings the built-in layout
// back, to the table and to the plot.
void PlotDialogCommandsTest::definedLayoutIsTheLayoutOfNewPlotsOfTheType()
{
    DataWindow *d = app()->createDataWindow(2, 5, NewWindowFlag::Shown);
    for (int r = 0; r < 5; ++r) {
        d->worksheet()->setCellValue(r, 0, r + 1);
        d->worksheet()->setCellValue(r, 1, 2 * r + 1);
    }
    // Copies of the table's entries as they were before any change. The table starts with type 1,
    // hence the index of type - 1.
    const PlotFrameGeometry builtIn = app()->plotFrameDefaults.at(PlotType::Scatter - 1);
    const PlotFrameGeometry lineBuiltIn = app()->plotFrameDefaults.at(PlotType::Line - 1);
    app()->appFolders.styleModified = false;

    PlotWindow *first = galleryPlot(d, &ZPApplication::Gallery_Scatter);
    QVERIFY(first);
    QCOMPARE_RECT(first->plot()->settings.dimensions.pageRect, builtIn.pageRect);
    // The plot gets a size of its own first, so that the saved layout can be told from the
    // built-in one.
    runPlotSize(first, [](QDialog &dialog) {
        edit(dialog, "xFrameSizeEdit", QStringLiteral("5"));
        edit(dialog, "yFrameSizeEdit", QStringLiteral("4"));
        return true;
    });
    const PlotDimensions sized = first->plot()->settings.dimensions;
    QCOMPARE_RECT(sized.pageRect, QRectF(0, 0, 360, 288));

    // The command works on the front plot, so the intended one is activated each time before the
    // dialog is opened.
    app()->activateDocumentWindow(first);
    defineLayout("ok");
    // A reference into the table, unlike the copies above: it shows the entry's present value and
    // would follow the reset further down.
    const PlotFrameGeometry &saved = app()->plotFrameDefaults.at(PlotType::Scatter - 1);
    QCOMPARE_RECT(saved.pageRect, sized.pageRect);
    QCOMPARE_RECT(saved.innerRect, sized.innerRect);
    QVERIFY(app()->appFolders.styleModified);
    QCOMPARE(app()->plotFrameDefaults.at(PlotType::Line - 1), lineBuiltIn);

    PlotWindow *second = galleryPlot(d, &ZPApplication::Gallery_Scatter);
    QVERIFY(second && second != first);
    QCOMPARE_RECT(second->plot()->settings.dimensions.pageRect, sized.pageRect);
    QCOMPARE_RECT(second->plot()->settings.dimensions.innerRect, sized.innerRect);
    // A line plot made after the scatter layout was saved shows that the change did not spread to
    // another type.
    PlotWindow *line = galleryPlot(d, &ZPApplication::Gallery_Line);
    QVERIFY(line && line != second);
    QCOMPARE_RECT(line->plot()->settings.dimensions.pageRect, lineBuiltIn.pageRect);

    // Reset Defaults, from the plot whose layout was saved.
    app()->activateDocumentWindow(first);
    // The button acts twice: the table entry returns to the built-in layout, and so does the plot
    // in front, which had been resized to 360 x 288.
    defineLayout("resetDefaults");
    QCOMPARE(app()->plotFrameDefaults.at(PlotType::Scatter - 1), builtIn);
    QCOMPARE_RECT(first->plot()->settings.dimensions.pageRect, builtIn.pageRect);
    PlotWindow *third = galleryPlot(d, &ZPApplication::Gallery_Scatter);
    QVERIFY(third && third != first);
    QCOMPARE_RECT(third->plot()->settings.dimensions.pageRect, builtIn.pageRect);
    QCOMPARE_RECT(third->plot()->settings.dimensions.innerRect, builtIn.innerRect);

    // Cancel keeps the table as it is.
    runPlotSize(third, [](QDialog &dialog) {
        edit(dialog, "xFrameSizeEdit", QStringLiteral("4"));
        edit(dialog, "yFrameSizeEdit", QStringLiteral("3"));
        return true;
    });
    app()->activateDocumentWindow(third);
    // No button has this name, so defineLayout() leaves the dialog unclicked and it ends as
    // rejected.
    defineLayout("none");
    QCOMPARE(app()->plotFrameDefaults.at(PlotType::Scatter - 1), builtIn);
}

ZP_TEST_MAIN(PlotDialogCommandsTest)
#include "tst_PlotDialogCommands.moc"

void PlotDialogCommandsTest::fontBoxesNameTheLabelsFamily_data()
{
    QTest::addColumn<bool>("labelEditor");
    QTest::addColumn<QString>("family");
    QTest::addColumn<bool>("substituted");
    for (const bool editor : {false, true}) {
        const QByteArray where = editor ? "label editor, " : "text options, ";
        QTest::newRow(where + "family not installed") << editor << QStringLiteral("Corvalumetry Missing Sans") << true;
        // This row needs DejaVu Sans on the machine running the test; where it is missing, the
        // comparison with the drawn family fails.
        QTest::newRow(where + "installed family") << editor << QStringLiteral("DejaVu Sans") << false;
    }
}

// A label in a family the recent-font list lacks (installed or not): Text
// Label Options and the label editor open with the font box on it, named
// with the family the system draws it in where that differs.
void PlotDialogCommandsTest::fontBoxesNameTheLabelsFamily()
{
    QFETCH(bool, labelEditor);
    QFETCH(QString, family);
    QFETCH(bool, substituted);
    // Taken out of the list first, so that the font box cannot find the family there when the
    // dialog opens.
    app()->recentFonts.removeAll(family);
    QVERIFY(!RecentFonts::instance()->families().contains(family));

    PlotWindow *w = makePlot(PlotType::Line);
    QVERIFY(w);
    Plot &plot = *w->plot();
    int item = -1;
    if (labelEditor) {
        PlotLabel label = labelOfKind(PlotLabel::FreeText);
        label.text = ZPLabel(QStringLiteral("text"), ZPStyleRun(QFont(family, 10), 3, 0));
        item = plot.items.addNewLabelItem(label, PlotItemList::kRoot, -1, -1, false);
        QVERIFY(item > 0);
    } else {
        // Every kind gets the family, so the main font box must show it whichever kind the dialog
        // opens on. The second box takes its family from alternateFamily.
        for (LAttributes &a : plot.settings.labelKindAttributes)
            a.fontFamily = family;
        plot.settings.labelOptions.alternateFamily = family;
        TextOptionsDialog::forgetRememberedKinds();
    }
    QStringList shown;
    QStringList named;
    SmallDialogRunner::setRunner([&](QDialog &dialog) {
        const char *boxes[] = {"fontComboBox", "altFontCombo"};
        for (const char *name : boxes) {
            // The label editor has the first of the two boxes and Text Label Options has both. A
            // box that is not found is skipped, and the number of entries is checked after the
            // dialog.
            if (auto *box = dialog.findChild<RecentFontComboBox *>(QLatin1String(name))) {
                // The bare family and the text on display are recorded separately, because they
                // differ when the system substitutes another font.
                shown.append(box->currentFontFamily());
                named.append(box->currentText());
            }
        }
        dialog.reject();
        return dialog.result();
    });
    if (labelEditor)
        plot.editLabel(item, true, false);
    else
        w->doTextOptions();
    SmallDialogRunner::setRunner({});

    QCOMPARE(shown.size(), labelEditor ? 1 : 2);
    // QFontInfo reports the font actually matched, while QFont keeps the name it was asked for.
    // The next line confirms that the row's assumption about substitution holds on this machine.
    const QString drawn = QFontInfo(QFont(family)).family();
    QCOMPARE(drawn.compare(family, Qt::CaseInsensitive) != 0, substituted);
    const QString expected = substituted ? QStringLiteral("%1 (%2)").arg(family, drawn) : family;
    for (int k = 0; k < shown.size(); ++k) {
        QCOMPARE(shown.at(k), family);
        QCOMPARE(named.at(k), expected);
    }
    // The dialog was rejected, so merely opening it must have put the family on the recent list.
    QVERIFY(RecentFonts::instance()->families().contains(family));
}
