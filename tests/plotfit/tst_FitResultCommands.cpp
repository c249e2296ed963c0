// The result commands of a fitted row of "Curve Fit Selections", run from
// its menu on real plots of the running program: the entries each kind
// offers, the clipboard payload, and the columns the copies make, checked
// against R's lm (tests/plotfit/fixtures/make_fit_columns.R) and undone.
#include "app/ZPApplication.h"
#include "core/AppServices.h"
#include "core/AppSettings.h"
#include "core/DialogGeometry.h"
#include "data/AbstractDataColumn.h"
#include "data/ColumnCurveFit.h"
#include "data/Worksheet.h"
#include "datawindow/DataDocument.h"
#include "datawindow/DataWindow.h"
#include "datawindow/SmallDialogRunner.h"
#include "fit/FitKinds.h"
#include "fit/GeneralFit.h"
#include "fit/GeneralFitTable.h"
#include "objects/TableClipboard.h"
#include "objects/ZPTable.h"
#include "plot/Plot.h"
#include "plot/PlotTypes.h"
#include "plotfit/ConfLimitDialog.h"
#include "plotfit/CurveFitDialog.h"
#include "plotfit/FitResultsClipboard.h"
#include "plotwindow/PlotWindow.h"
#include "stats/NormalDistribution.h"
#include "support/BeepCounter.h"
#include "support/Fixtures.h"
#include "support/RecordingPromptService.h"
#include "support/WindowFixture.h"
#include "support/ZPTestMain.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QHash>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QTableWidget>
#include <QUndoStack>

#include <cmath>
#include <memory>

namespace {

// make_fit_columns.R's output by key.
QHash<QString, QVector<double>> rValues()
{
    // An unreadable file gives an empty hash rather than an error; init() turns that into a
    // failure by asking for a key.
    QHash<QString, QVector<double>> out;
    QFile file(sourcePath(QStringLiteral("tests/plotfit/fixtures/data/fit_columns.csv")));
    if (!file.open(QIODevice::ReadOnly))
        return out;
    // A line is a key, one semicolon, then numbers parted by blanks. The blank piece after the
    // last line feed has no second part and is skipped, as is any line with another count of
    // semicolons.
    for (const QByteArray &line : file.readAll().split('\n')) {
        const QList<QByteArray> parts = line.trimmed().split(';');
        if (parts.size() != 2)
            continue;
        QVector<double> v;
        for (const QByteArray &n : parts.at(1).split(' '))
            v << n.toDouble();
        out.insert(QString::fromLatin1(parts.at(0)), v);
    }
    return out;
}

// Values of one formula agree with R's to rounding. The confidence limits
// go through Hill's approximation of the t quantile, a few parts in a
// million from R's qt far in the tail (99.9 % with 7 degrees of freedom).
constexpr double kValueTolerance = 1e-12, kLimitTolerance = 1e-5;

// b is the reference. Above 1 in size the tolerance is relative, below it absolute: with 1e-5, a b
// of 250 allows a difference of 0.0025 and a b of 0.2 allows 0.00001. A NaN compares false and so
// fails.
bool near(double a, double b, double tolerance = kValueTolerance)
{
    return std::fabs(a - b) <= tolerance * std::max(1.0, std::fabs(b));
}

// Columns 0 and 1 hold x and y; the window has two more, empty.
DataWindow *dataWindow(const QVector<double> &x, const QVector<double> &y)
{
    DataWindow *d = ZPApplication::instance()->createDataWindow(4, 20, NewWindowFlag::Shown);
    if (!d)
        return nullptr;
    // The loop runs over x and reads y with at(), so y must be at least as long.
    for (int r = 0; r < x.size(); ++r) {
        d->worksheet()->setCellValue(r, 0, x.at(r));
        d->worksheet()->setCellValue(r, 1, y.at(r));
    }
    return d;
}

// A plot of column 1 (against column 0 where the type takes X) with a fit
// of the kind computed on 5 curve points.
PlotWindow *fittedPlot(DataWindow *d, int plotType, int kind, GeneralFitTable library = GeneralFitTable())
{
    ZPApplication *app = ZPApplication::instance();
    // The plot takes its settings from the application's at this moment, so a test that needs
    // another probability scale must set it before calling.
    PlotWindow *w = app->createPlotWindow(app->plotSettings, library, plotType, NewWindowFlag::Shown);
    if (!w)
        return nullptr;
    Plot &plot = *w->plot();
    PlotDataSelectionEntry e(d->windowId());
    if (plot.takesXVariables())
        e.appendColumn(0, 0);
    e.appendColumn(1, 0);
    // lastRow is inclusive: the 20 rows of a new window give 19. Rows below the data are blank.
    e.lastRow = d->worksheet()->rowCount() - 1;
    plot.dataSelection.entries.append(e);
    // Set before the rebuild, which computes the curve; five points are what R's "curve" vector
    // holds.
    plot.settings.fitPointCount = 5;
    ColumnCurveFit fit(kind);
    // The settings go in before the append, because append() stores a copy and later changes to
    // this local would not reach the column.
    fit.applySettings(CurveFitSettings(kind, 2, 666));
    d->worksheet()->column(1)->curveFits.append(fit);
    // The callers read the results as soon as this function returns, so the rebuild has to run
    // within the emit and not be queued.
    emit plot.rebuildThePlot(0, PlotRebuildFlag::RecalcFits);
    return w;
}

// Null when column 1 has no record of the kind. The pointer leads into the column's own list, so
// it is good only until records are added to or removed from that list.
const ColumnCurveFit *fitOf(DataWindow *d, int kind)
{
    const int i = d->worksheet()->findColumnFitResult(1, kind, false);
    return i < 0 ? nullptr : &d->worksheet()->columnFitResults(1)->at(i);
}

// The menu of row 0 of the dialog: its entries, and the one named picked.
struct MenuPick
{
    // The runner holds this object's address, so the object must stay in place while a menu can
    // open. There is one runner for the class: a second MenuPick alive at the same time would
    // replace the first one's.
    explicit MenuPick(const QString &pick = QString())
    {
        CurveFitDialog::setMenuRunner([this, pick](QMenu *menu, const QPoint &at) {
            position = at;
            // All texts are gathered before anything is triggered, so the list is complete
            // whatever the command does. With no pick given, no entry that has a text is run.
            for (QAction *a : menu->actions())
                entries << a->text();
            for (QAction *a : menu->actions())
                if (a->text() == pick)
                    a->trigger();
        });
    }
    // Without this the dialog class would keep a runner that points to a destroyed object.
    ~MenuPick() { CurveFitDialog::setMenuRunner({}); }
    QStringList entries;
    QPoint position;
};

// Runs one command from start to end: the press opens the menu, the runner triggers the entry, and
// the command is done when this returns. An entry the menu lacks runs nothing, so callers must
// check an effect.
void pressViewCell(Plot &plot, int kind, const QString &entry)
{
    MenuPick pick(entry);
    bool changed = false;
    // A new dialog for each press, built from the plot as it is now. It is declared after pick and
    // so destroyed first, while the runner is still set.
    CurveFitDialog dialog(&plot, kind, &changed);
    dialog.doVariableCellPressed(0, 0);
}

// The window's document as it would be written out. Comparing two such arrays finds a change in
// anything the document stores, not only in the columns a test thinks of.
QByteArray documentBytes(DataWindow *d)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    writeDataDocument(out, d);
    return bytes;
}

// Blank rows are left out, so five values in a column of 20 rows give a vector of five. The values
// close up, and their row numbers are lost. A column that does not exist gives an empty vector.
QVector<double> columnValues(DataWindow *d, int c)
{
    QVector<double> v;
    const DataColumnPtr col = d->worksheet()->column(c);
    for (int r = 0; col && r < col->rowCount(); ++r)
        if (col->isValidValue(r))
            v << col->value(r);
    return v;
}

// Accepts the confidence dialog with the level typed, or cancels it.
void answerLevel(const QString &level, bool accept = true)
{
    // The level is captured by value because the dialog runs long after this function has
    // returned. The runner stays for later dialogs until it is replaced or cleanup() removes it.
    SmallDialogRunner::setRunner([level, accept](QDialog &dialog) {
        auto *c = qobject_cast<ConfLimitDialog *>(&dialog);
        // A dialog of another type is rejected too, so an unexpected one acts as Cancel instead of
        // waiting for input.
        if (!c || !accept)
            return int(QDialog::Rejected);
        // An empty level leaves the text the dialog opened with.
        if (!level.isEmpty())
            c->edit()->setText(level);
        // The answer is read back from the dialog after accept(), not assumed to be Accepted.
        c->accept();
        return c->result();
    });
}

// These serve both as the expected entries and as the names to pick, compared exactly, so a
// changed menu text must be changed here as well.
const QString kView = QStringLiteral("View Results");
const QString kToClip = QStringLiteral("Copy Parameters to Clipboard");
const QString kToCalc = QStringLiteral("Copy Parameters to Calculator");
const QString kCurve = QStringLiteral("Copy Curve Fit to Data Window");
const QString kResiduals = QStringLiteral("Copy Residuals to Data Window");
const QString kConfidence = QStringLiteral("Copy Confidence Values to Data Window");
const QString kPredicted = QStringLiteral("Copy Predicted Values to Data Window");

} // namespace

// Qt Test runs init() and cleanup() around every test function and every data row, so each row
// gets a new main window fixture and starts with its own data window and plot.
class FitResultCommandsTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void menuEntriesFollowTheKind_data();
    void menuEntriesFollowTheKind();
    void parametersOnTheClipboard();
    void clipboardPayloadParts();
    void confidenceColumnsMatchR();
    void probabilityXArrivesInPercentOnce_data();
    void probabilityXArrivesInPercentOnce();
    void eachCopyIsOneUndoStep_data();
    void eachCopyIsOneUndoStep();
    void failuresBeepOrStaySilent();
    void storedCountBeyondTheCurve();

private:
    std::unique_ptr<MainWindowFixture> m_fixture;
    // Kept for the whole run, unlike the fixture, as all the test functions share one object and
    // only read it.
    QHash<QString, QVector<double>> m_r;
};

void FitResultCommandsTest::init()
{
    // Registers the flags type with Qt's meta-type system, which a queued signal needs to carry
    // it.
    qRegisterMetaType<PlotRebuildFlags>();
    m_fixture = std::make_unique<MainWindowFixture>();
    DialogGeometry::clear();
    // The tests compare the whole list of messages, so none may be left from the test before.
    RecordingPromptService::installed()->clear();
    if (m_r.isEmpty())
        m_r = rValues();
    // A failure here skips the test function, so a missing fixture file is reported at this line
    // and not as an index past the end of an empty vector.
    QVERIFY(m_r.contains(QStringLiteral("upper_99.9")));
}

void FitResultCommandsTest::cleanup()
{
    // The runner goes before the fixture, so no canned answer outlives the test that set it.
    SmallDialogRunner::setRunner({});
    m_fixture.reset();
}

// View and the parameter commands for the regression kinds and general
// fits only, the confidence values for the line alone; at the view cell's
// corner moved 8 right and 5 down.
void FitResultCommandsTest::menuEntriesFollowTheKind_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QStringList>("entries");
    // The list for the regression and general kinds has no confidence entry; the linear row spells
    // out its own list because it alone has one.
    const QStringList all{kView, kToClip, kToCalc, kCurve, kResiduals, kPredicted};
    const QStringList copies{kCurve, kResiduals, kPredicted};
    QTest::newRow("linear") << int(FitKind::Linear)
                            << QStringList{kView, kToClip, kToCalc, kCurve, kResiduals, kConfidence, kPredicted};
    QTest::newRow("polynomial") << int(FitKind::Polynomial) << all;
    QTest::newRow("exponential") << int(FitKind::Exponential) << all;
    QTest::newRow("logarithmic") << int(FitKind::Logarithmic) << all;
    QTest::newRow("power") << int(FitKind::Power) << all;
    QTest::newRow("weighted") << int(FitKind::Weighted) << copies;
    QTest::newRow("cubic spline") << int(FitKind::CubicSpline) << copies;
    QTest::newRow("smooth") << int(FitKind::Smooth) << copies;
    QTest::newRow("interpolate") << int(FitKind::Interpolate) << copies;
    QTest::newRow("general") << int(FitKind::FirstGeneral) << all;
}

void FitResultCommandsTest::menuEntriesFollowTheKind()
{
    QFETCH(int, kind);
    QFETCH(QStringList, entries);
    DataWindow *d = dataWindow(m_r.value("x"), m_r.value("y"));
    QVERIFY(d);
    GeneralFitTable library;
    int fitKind = kind;
    // A general fit exists only as an entry of the plot's library, and its kind number is
    // FirstGeneral plus the slot of that entry. The line is there to give the row something that
    // can be fitted.
    if (kind == FitKind::FirstGeneral) {
        GeneralFit line(QStringLiteral("Line"));
        line.equation = QStringLiteral("m1 + m2*M0; m1 = 1; m2 = 1");
        library.appendFit(line);
        fitKind = FitKind::FirstGeneral + library.slotOfEntry(0);
    }
    PlotWindow *w = fittedPlot(d, PlotType::Scatter, fitKind, library);
    QVERIFY(w);
    // A stamp of zero means nothing was computed. Checked first, so that a failed fit is not taken
    // for a wrong menu.
    QVERIFY(fitOf(d, fitKind) && fitOf(d, fitKind)->resultsStamp != 0);

    // pressViewCell() is not used here because the menu position has to be compared with the table
    // of a dialog that is still open.
    MenuPick pick;
    bool changed = false;
    CurveFitDialog dialog(w->plot(), fitKind, &changed);
    // Shown so that the table is laid out and its cell has a real place on the screen.
    dialog.show();
    QVERIFY(dialog.hasFit(0));
    dialog.doVariableCellPressed(0, 0);
    QCOMPARE(pick.entries, entries);
    QTableWidget *table = dialog.variableTable();
    // visualItemRect() answers in the viewport's coordinates, so the viewport, not the table, must
    // do the mapping.
    const QRect cell = table->visualItemRect(table->item(0, 0));
    QCOMPARE(pick.position, table->viewport()->mapToGlobal(cell.topLeft() + QPoint(8, 5)));
}

// Copy Parameters to Clipboard: the results text with CR LF line ends and
// no final one, the text-table marker of one blank, and the table's cells,
// which the table reader gives back as the text's rows and fields.
void FitResultCommandsTest::parametersOnTheClipboard()
{
    DataWindow *d = dataWindow(m_r.value("x"), m_r.value("y"));
    QVERIFY(d);
    PlotWindow *w = fittedPlot(d, PlotType::Scatter, FitKind::Linear);
    QVERIFY(w);
    // A known text first, so that a command that copies nothing cannot pass on what an earlier
    // test left.
    QApplication::clipboard()->setText(QStringLiteral("before"));
    pressViewCell(*w->plot(), FitKind::Linear, kToClip);

    const QMimeData *data = QApplication::clipboard()->mimeData();
    QVERIFY(data);
    const QString text = data->text();
    QVERIFY(!text.endsWith(QLatin1Char('\n')) && !text.endsWith(QLatin1Char('\r')));
    // Equal counts mean that each line feed has its carriage return before it.
    QCOMPARE(text.count(QLatin1Char('\n')), text.count(QStringLiteral("\r\n")));
    const QStringList lines = text.split(QStringLiteral("\r\n"));
    QCOMPARE(lines.first().section(QLatin1Char('\t'), 0, 0), QStringLiteral("Y = M0 + M1*X"));
    // Six tabs make seven fields in the header row.
    QCOMPARE(lines.first().count(QLatin1Char('\t')), 6);
    QCOMPARE(lines.at(1).section(QLatin1Char('\t'), 0, 0), QStringLiteral("M0"));
    QCOMPARE(lines.at(2).section(QLatin1Char('\t'), 0, 0), QStringLiteral("M1"));
    // R's intercept and slope, to the label format's digits.
    const QVector<double> m = m_r.value("coefficients");
    QVERIFY(std::fabs(lines.at(1).section(QLatin1Char('\t'), 1, 1).toDouble() - m.at(0)) < 1e-3);
    QVERIFY(std::fabs(lines.at(2).section(QLatin1Char('\t'), 1, 1).toDouble() - m.at(1)) < 1e-3);

    const StreamFormatInfo &formats = appSettings().streamFormats;
    QCOMPARE(data->data(formats.textTableMime), QByteArray(" "));
    const ZPTable table = tableFromClipboardBytes(data->data(formats.tableCellsMime));
    QCOMPARE(table.rows, lines.size());
    for (int r = 0; r < table.rows; ++r) {
        const QStringList fields = lines.at(r).split(QLatin1Char('\t'));
        // value() gives an empty string past the end of a short line: a line of two fields in a
        // table of seven columns must have five empty cells.
        for (int c = 0; c < table.columns; ++c)
            QCOMPARE(table.cells.at(table.cellIndex(r, c)).text, fields.value(c).trimmed());
    }
}

// The payload's parts each present only when there is something to put;
// with neither the clipboard keeps what it had.
void FitResultCommandsTest::clipboardPayloadParts()
{
    const StreamFormatInfo &formats = appSettings().streamFormats;
    QClipboard *clipboard = QApplication::clipboard();
    clipboard->setText(QStringLiteral("kept"));
    QVERIFY(!copyFitResults(QString(), ZPTable()));
    // Line feeds at the end are dropped before the text is judged, so a text of nothing else
    // counts as empty.
    QVERIFY(!copyFitResults(QStringLiteral("\n\n"), ZPTable()));
    QCOMPARE(clipboard->text(), QStringLiteral("kept"));

    // Both final line feeds go and the inner one becomes CR LF. With an empty table the cells
    // format is left out, not written empty.
    QVERIFY(copyFitResults(QStringLiteral("a\tb\nc\td\n\n"), ZPTable()));
    QCOMPARE(clipboard->mimeData()->text(), QStringLiteral("a\tb\r\nc\td"));
    QCOMPARE(clipboard->mimeData()->data(formats.textTableMime), QByteArray(" "));
    QVERIFY(!clipboard->mimeData()->hasFormat(formats.tableCellsMime));

    ZPTable table;
    // One row of two columns, so index 1 is the second cell of the row. The first stays empty,
    // which shows that a single filled cell is enough.
    table.setSize(1, 2, true);
    table.cells[1].text = QStringLiteral("x");
    QVERIFY(copyFitResults(QString(), table));
    QVERIFY(!clipboard->mimeData()->hasText());
    QVERIFY(!clipboard->mimeData()->hasFormat(formats.textTableMime));
    const ZPTable back = tableFromClipboardBytes(clipboard->mimeData()->data(formats.tableCellsMime));
    QCOMPARE(back.columns, 2);
    QCOMPARE(back.cells.at(1).text, QStringLiteral("x"));
}

// The limits at the curve's x against R's predict(interval =
// "confidence"); the level typed names the columns; Cancel is message 139
// and no column.
void FitResultCommandsTest::confidenceColumnsMatchR()
{
    DataWindow *d = dataWindow(m_r.value("x"), m_r.value("y"));
    QVERIFY(d);
    PlotWindow *w = fittedPlot(d, PlotType::Scatter, FitKind::Linear);
    QVERIFY(w);
    // The limits are compared point by point below, which means something only if the fit used the
    // same x as R.
    QCOMPARE(fitOf(d, FitKind::Linear)->resultX, m_r.value("curve"));
    Worksheet &sheet = *d->worksheet();

    answerLevel(QStringLiteral("95"));
    // The copy starts at column 2, the first empty one. Columns 2 and 3 were there already; the
    // third title needs column 4, which the copy adds.
    pressViewCell(*w->plot(), FitKind::Linear, kConfidence);
    QCOMPARE(sheet.columnName(2), QStringLiteral("X Values"));
    QCOMPARE(sheet.columnName(3), QStringLiteral("Lower CL 95%"));
    QCOMPARE(sheet.columnName(4), QStringLiteral("Upper CL 95%"));
    QCOMPARE(columnValues(d, 2), m_r.value("curve"));
    for (int i = 0; i < 5; ++i) {
        QVERIFY(near(columnValues(d, 3).value(i), m_r.value("lower_95").at(i), kLimitTolerance));
        QVERIFY(near(columnValues(d, 4).value(i), m_r.value("upper_95").at(i), kLimitTolerance));
    }

    answerLevel(QStringLiteral("99.9"));
    // The second copy goes behind the first: x in column 5, the limits in 6 and 7.
    pressViewCell(*w->plot(), FitKind::Linear, kConfidence);
    QCOMPARE(sheet.columnName(6), QStringLiteral("Lower CL 99.9%"));
    QCOMPARE(sheet.columnName(7), QStringLiteral("Upper CL 99.9%"));
    for (int i = 0; i < 5; ++i) {
        QVERIFY(near(columnValues(d, 6).value(i), m_r.value("lower_99.9").at(i), kLimitTolerance));
        QVERIFY(near(columnValues(d, 7).value(i), m_r.value("upper_99.9").at(i), kLimitTolerance));
    }
    // No message so far, so the 139 below comes from the cancelled dialog alone.
    QCOMPARE(RecordingPromptService::installed()->count(), 0);

    const int columns = sheet.columnCount();
    // Taken after both copies, so the comparison covers the cancelled command only.
    const QByteArray before = documentBytes(d);
    answerLevel(QString(), false);
    pressViewCell(*w->plot(), FitKind::Linear, kConfidence);
    QCOMPARE(RecordingPromptService::installed()->numbers(), QVector<int>{139});
    QCOMPARE(sheet.columnCount(), columns);
    QCOMPARE(documentBytes(d), before);
}

// On a Probability plot with the normal scale the curve's x (normal
// quantiles) arrive as percentages, converted once; on the percent scale
// as stored.
void FitResultCommandsTest::probabilityXArrivesInPercentOnce_data()
{
    QTest::addColumn<int>("scale");
    QTest::newRow("normal") << 1;
    QTest::newRow("percent") << 0;
}

void FitResultCommandsTest::probabilityXArrivesInPercentOnce()
{
    QFETCH(int, scale);
    DataWindow *d = dataWindow(m_r.value("x"), m_r.value("y"));
    QVERIFY(d);
    ZPApplication *app = ZPApplication::instance();
    const qint16 kept = app->plotSettings.generalOptions.probabilityScale;
    app->plotSettings.generalOptions.probabilityScale = qint16(scale);
    PlotWindow *w = fittedPlot(d, PlotType::Probability, FitKind::Linear);
    // Put back before the first check, because a failing QVERIFY returns at once and would leave
    // the changed scale to later tests.
    app->plotSettings.generalOptions.probabilityScale = kept;
    QVERIFY(w);
    QCOMPARE(int(w->plot()->settings.generalOptions.probabilityScale), scale);
    const ColumnCurveFit *fit = fitOf(d, FitKind::Linear);
    // resultsStamp holds the number of curve points, here the 5 that fittedPlot() asked for.
    QVERIFY(fit && fit->resultsStamp == 5);
    QVector<double> expected;
    // A quantile of 0 becomes 50 and one of -1.2816 about 10. Converted a second time, 50 would
    // come out as 100, so a double conversion cannot pass.
    for (double x : fit->resultX)
        expected << (scale == 1 ? 100 * normalCdf(x) : x);
    if (scale == 1)
        QVERIFY(fit->resultX.first() < 0);   // quantiles, not percentages

    pressViewCell(*w->plot(), FitKind::Linear, kCurve);
    QCOMPARE(columnValues(d, 2), expected);
    QCOMPARE(columnValues(d, 3), fit->resultY);
    answerLevel(QStringLiteral("95"));
    pressViewCell(*w->plot(), FitKind::Linear, kConfidence);
    // The curve copy took columns 2 and 3, so the confidence copy begins at 4.
    QCOMPARE(d->worksheet()->columnName(4), QStringLiteral("X Values"));
    QCOMPARE(columnValues(d, 4), expected);
}

// Each copy one undo step named by its text: undone, the window's document
// is what it was; redone, the columns are back.
void FitResultCommandsTest::eachCopyIsOneUndoStep_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("undoText");
    QTest::addColumn<QStringList>("titles");
    // The key of the R vector that the first new column must match. For the curve and confidence
    // rows that column is x, so their other columns are checked here by title only.
    QTest::addColumn<QString>("valuesKey");
    QTest::newRow("curve") << kCurve << "Copy Fit Values" << QStringList{"X Values", "Fit Values"} << "curve";
    QTest::newRow("residuals") << kResiduals << "Copy Fit Residuals" << QStringList{"Residuals"} << "residuals";
    QTest::newRow("confidence") << kConfidence << "Copy Fit Confidence Values"
                                << QStringList{"X Values", "Lower CL 95%", "Upper CL 95%"} << "curve";
    QTest::newRow("predicted") << kPredicted << "Copy Fit Predicted Values" << QStringList{"Fit Values"}
                               << "fitted";
}

void FitResultCommandsTest::eachCopyIsOneUndoStep()
{
    QFETCH(QString, entry);
    QFETCH(QString, undoText);
    QFETCH(QStringList, titles);
    QFETCH(QString, valuesKey);
    DataWindow *d = dataWindow(m_r.value("x"), m_r.value("y"));
    QVERIFY(d);
    PlotWindow *w = fittedPlot(d, PlotType::Scatter, FitKind::Linear);
    QVERIFY(w);
    answerLevel(QStringLiteral("95"));
    QUndoStack *stack = d->undoStack();
    // Emptied so that a count of 1 below means the copy alone.
    stack->clear();
    const QByteArray before = documentBytes(d);

    pressViewCell(*w->plot(), FitKind::Linear, entry);
    QCOMPARE(stack->count(), 1);
    QCOMPARE(stack->text(0), undoText);
    for (int i = 0; i < titles.size(); ++i)
        QCOMPARE(d->worksheet()->columnName(2 + i), titles.at(i));
    const QVector<double> values = columnValues(d, 2);
    const QVector<double> expected = m_r.value(valuesKey);
    // The sizes are compared first because the loop reads expected with at().
    QCOMPARE(values.size(), expected.size());
    for (int i = 0; i < values.size(); ++i)
        QVERIFY2(near(values.at(i), expected.at(i)), qPrintable(QString::number(i)));
    const QByteArray after = documentBytes(d);
    // Without this a copy that changed nothing would pass the undo check below.
    QVERIFY(after != before);

    stack->undo();
    QCOMPARE(documentBytes(d), before);
    stack->redo();
    QCOMPARE(documentBytes(d), after);
}

// A row without a fit beeps; confidence values without limits are message
// 139; a record gone since the dialog opened ends silently; a record
// without a curve beeps for the copies of the curve, predicted values and
// residuals.
void FitResultCommandsTest::failuresBeepOrStaySilent()
{
    DataWindow *d = dataWindow(m_r.value("x"), m_r.value("y"));
    QVERIFY(d);
    PlotWindow *w = fittedPlot(d, PlotType::Scatter, FitKind::Linear);
    QVERIFY(w);
    Worksheet &sheet = *d->worksheet();
    QApplication::clipboard()->setText(QStringLiteral("kept"));
    // One counter for all the blocks, so the counts add up: 2 after the first, still 2 after the
    // second, 5 after the third.
    BeepCounter beeps;
    {
        bool changed = false;
        // The plot's column has only a linear record, so the row of a polynomial dialog has no
        // fit.
        CurveFitDialog dialog(w->plot(), FitKind::Polynomial, &changed);
        QVERIFY(!dialog.hasFit(0));
        dialog.doCopyFitToDataWindow(0);
        dialog.doViewResults(0);
        QCOMPARE(beeps.count, 2);
    }
    {
        // The data cut to one point since the fit: no limits, message 139.
        answerLevel(QStringLiteral("95"));
        const DataColumnPtr y = sheet.column(1);
        const QVector<double> kept = columnValues(d, 1);
        // Only row 0 keeps its y. The fit record stays in the column, so the row still counts as
        // fitted and the command gets as far as the limits.
        y->clearRows(1, y->rowCount() - 1);
        bool changed = false;
        CurveFitDialog dialog(w->plot(), FitKind::Linear, &changed);
        dialog.doCopyConfToDataWindow(0);
        QCOMPARE(RecordingPromptService::installed()->numbers(), QVector<int>{139});
        RecordingPromptService::installed()->clear();
        // columnValues() closes up gaps, so writing back from row 0 is right only because the y
        // values were entered without any.
        for (int r = 0; r < kept.size(); ++r)
            sheet.setCellValue(r, 1, kept.at(r));
        QCOMPARE(beeps.count, 2);
    }
    {
        bool changed = false;
        CurveFitDialog dialog(w->plot(), FitKind::Linear, &changed);
        (*sheet.columnFitResults(1))[0].clearResults();
        // The dialog opened while the curve was there and the record was emptied after. Each of
        // the three copies beeps once: 2 + 3 = 5.
        for (void (CurveFitDialog::*copy)(int) : {&CurveFitDialog::doCopyFitToDataWindow,
                                                  &CurveFitDialog::doCopyPredictedToDataWindow,
                                                  &CurveFitDialog::doCopyResidualsToDataWindow})
            (dialog.*copy)(0);
        QCOMPARE(beeps.count, 5);
        // Now the record itself is gone while the dialog still shows its row. None of the seven
        // commands may beep, so the count stays at 5.
        sheet.columnFitResults(1)->clear();
        for (void (CurveFitDialog::*command)(int) :
             {&CurveFitDialog::doViewResults, &CurveFitDialog::doCopyParamToClip, &CurveFitDialog::doCopyParamToCalc,
              &CurveFitDialog::doCopyFitToDataWindow, &CurveFitDialog::doCopyResidualsToDataWindow,
              &CurveFitDialog::doCopyConfToDataWindow, &CurveFitDialog::doCopyPredictedToDataWindow})
            (dialog.*command)(0);
        QCOMPARE(beeps.count, 5);
    }
    QCOMPARE(RecordingPromptService::installed()->count(), 0);
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("kept"));
    // Still the four columns the window was created with, and column 2 empty: no failed copy left
    // anything behind.
    QCOMPARE(sheet.columnCount(), 4);
    QVERIFY(sheet.isColumnEmpty(2));
}

// A record whose count says more (or fewer) points than its curve holds,
// as a document may bring: the copy takes what both vectors hold within
// the count.
void FitResultCommandsTest::storedCountBeyondTheCurve()
{
    DataWindow *d = dataWindow(m_r.value("x"), m_r.value("y"));
    QVERIFY(d);
    PlotWindow *w = fittedPlot(d, PlotType::Scatter, FitKind::Linear);
    QVERIFY(w);
    Worksheet &sheet = *d->worksheet();
    bool changed = false;
    CurveFitDialog dialog(w->plot(), FitKind::Linear, &changed);
    // A reference into the column's list, so the changes reach the record the open dialog copies
    // from. It holds as long as nothing is added to or removed from that list.
    ColumnCurveFit &fit = (*sheet.columnFitResults(1))[0];
    fit.resultsStamp = 500;
    // The count says 500, x holds 5 and y now 4, so the smallest, 4, decides.
    fit.resultY.resize(4);
    dialog.doCopyFitToDataWindow(0);
    QCOMPARE(columnValues(d, 2), m_r.value("curve").mid(0, 4));
    QCOMPARE(columnValues(d, 3), fit.resultY);
    // Now the count is the smallest of 2, 5 and 4, and two points are copied, into the next
    // columns, 4 and 5.
    fit.resultsStamp = 2;
    dialog.doCopyFitToDataWindow(0);
    QCOMPARE(columnValues(d, 4), m_r.value("curve").mid(0, 2));
    QCOMPARE(columnValues(d, 5), fit.resultY.mid(0, 2));
}

// The class with Q_OBJECT is declared in this source file and not in a header, so the moc output
// has to be included after it.
ZP_TEST_MAIN(FitResultCommandsTest)
#include "tst_FitResultCommands.moc"
