// The results tables of polynomial and general fits on real plot windows of
// the running program: made by Fit > Polynomial and a Fit > General entry,
// holding the fit's numbers, saved with the plot and reopened with their
// bounds laid out again; a general fit whose model has no value at a point
// fails with its message and leaves nothing behind; Export All Fits of a
// reopened plot names the general fit's parameters before any refit.
#include "app/ZPApplication.h"
#include "data/ColumnCurveFit.h"
#include "data/Worksheet.h"
#include "datawindow/DataWindow.h"
#include "datawindow/SmallDialogRunner.h"
#include "dialogs/PolynomialOrder.h"
#include "files/DocumentFiles.h"
#include "files/PlotDocument.h"
#include "fit/FitKinds.h"
#include "fit/GeneralFit.h"
#include "fit/GeneralFitTable.h"
#include "objects/TableObject.h"
#include "plot/FitResultItems.h"
#include "plot/Plot.h"
#include "plot/PlotTypes.h"
#include "plotfit/CurveFitDialog.h"
#include "plotfit/FitResultsExport.h"
#include "plotwindow/PlotWindow.h"
#include "support/PlotDocumentFixtures.h"
#include "support/RecordingPromptService.h"
#include "support/WindowFixture.h"
#include "support/ZPTestMain.h"

#include <QSpinBox>
#include <QTableWidget>
#include <QTemporaryDir>

#include <cmath>
#include <memory>

namespace {

ZPApplication *app() { return ZPApplication::instance(); }

const QVector<double> kX{1, 2, 3, 4, 5, 6, 7, 8};
const QVector<double> kB{2.1, 3.9, 6.2, 7.8, 10.1, 12.2, 13.8, 16.1};
const QVector<double> kC{5, 4.1, 3.2, 1.8, 1.1, -0.2, -0.9, -2.1};
// R 4: lm(b ~ poly(x, 3, raw = TRUE)) and lm(c ~ x).
const QVector<double> kCubicB{0.12142857142857925, 1.92417027417026887, 0.01601731601731698,
                              -0.00101010101010106};
const double kLmCm0 = 6.08571428571428, kLmCm1 = -1.01904761904762;

// The linked results table an item index names, null for anything else.
const TableObject *fitTable(const Plot &plot, int itemId)
{
    if (!plot.items.isObjectSlotUsed(itemId))
        return nullptr;
    const AbstractPObject *o = plot.items.objects.at(itemId).object();
    const auto *t = o && o->kind == AbstractPObject::Table ? static_cast<const TableObject *>(o) : nullptr;
    return t && t->table.isLinkedToFit() ? t : nullptr;
}

// The number beside the row label in a results table (NaN when missing).
double tableValue(const ZPTable &table, const QString &label)
{
    for (int r = 0; r < table.rows; ++r) {
        if (table.cellAt(r, 0).text == label)
            return table.cellAt(r, 1).text.toDouble();
    }
    return NAN;
}

QStringList cellTexts(const ZPTable &table)
{
    QStringList texts;
    for (const ZPTableCell &c : table.cells)
        texts << c.text;
    return texts;
}

bool near(double a, double b, double rel)
{
    return std::fabs(a - b) <= rel * std::max(1.0, std::fabs(b));
}

} // namespace

class FitResultTablesTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void polynomialAndGeneralFitsShowTheirTables();
    void generalFitWithoutAValueFails();
    void exportOfAReopenedGeneralFit();

private:
    // A Scatter plot of A (X) against B and C, with a general fit "Line"
    // (m1 + m2*M0) and, when given, another equation in its library.
    PlotWindow *scatterPlot(const QString &otherEquation = QString());
    // Fit > <kind> with the first variable (B) or the second (C) checked,
    // order 3 when a polynomial asks.
    void fitThroughTheMenu(PlotWindow *w, int kind, int row);
    int generalKind(PlotWindow *w, int entry) const
    {
        return FitKind::FirstGeneral + w->plot()->generalFits.slotOfEntry(entry);
    }
    const ColumnCurveFit *fitOf(int column, int kind) const;
    PlotWindow *saveAndReopen(PlotWindow *w, const QString &name);

    std::unique_ptr<MainWindowFixture> m_fixture;
    std::unique_ptr<QTemporaryDir> m_dir;
    DataWindow *m_data = nullptr;
};

void FitResultTablesTest::init()
{
    qRegisterMetaType<PlotRebuildFlags>();
    m_fixture = std::make_unique<MainWindowFixture>();
    m_dir = std::make_unique<QTemporaryDir>();
    RecordingPromptService::installed()->clear();
}

void FitResultTablesTest::cleanup()
{
    SmallDialogRunner::setRunner({});
    m_fixture.reset();
    settle();
}

PlotWindow *FitResultTablesTest::scatterPlot(const QString &otherEquation)
{
    m_data = app()->createDataWindow(3, 8, NewWindowFlag::Shown);
    if (!m_data)
        return nullptr;
    const QVector<QVector<double>> values{kX, kB, kC};
    for (int c = 0; c < 3; ++c)
        for (int r = 0; r < 8; ++r)
            m_data->worksheet()->setCellValue(r, c, values.at(c).at(r));
    PlotWindow *w =
        app()->createPlotWindow(app()->plotSettings, app()->generalFits, PlotType::Scatter, NewWindowFlag::Shown);
    if (!w)
        return nullptr;
    Plot &plot = *w->plot();
    plot.settings.fitOptionBits = 0;
    plot.generalFits = GeneralFitTable();
    GeneralFit line(QStringLiteral("Line"));
    line.equation = QStringLiteral("m1 + m2*M0; m1 = 1; m2 = 1");
    plot.generalFits.appendFit(line);
    if (!otherEquation.isEmpty()) {
        GeneralFit other(QStringLiteral("Other"));
        other.equation = otherEquation;
        plot.generalFits.appendFit(other);
    }
    PlotDataSelectionEntry e(m_data->windowId());
    e.appendColumn(0);
    e.appendColumn(1);
    e.appendColumn(2);
    e.lastRow = 7;
    plot.dataSelection.entries.append(e);
    emit plot.rebuildThePlot(0);
    return w;
}

void FitResultTablesTest::fitThroughTheMenu(PlotWindow *w, int kind, int row)
{
    SmallDialogRunner::setRunner([row](QDialog &dialog) {
        if (auto *p = qobject_cast<PolynomialOrder *>(&dialog)) {
            p->findChild<QSpinBox *>()->setValue(3);
            p->accept();
            return p->result();
        }
        if (auto *d = qobject_cast<CurveFitDialog *>(&dialog)) {
            d->variableTable()->item(row, 1)->setCheckState(Qt::Checked);
            d->accept();
            return d->result();
        }
        return int(QDialog::Rejected);
    });
    w->doCurveFit(kind);
}

const ColumnCurveFit *FitResultTablesTest::fitOf(int column, int kind) const
{
    const Worksheet &sheet = *m_data->worksheet();
    const int at = sheet.findColumnFitResult(column, kind, false);
    return at < 0 ? nullptr : &sheet.column(column)->curveFitAt(at);
}

PlotWindow *FitResultTablesTest::saveAndReopen(PlotWindow *w, const QString &name)
{
    const QString file = m_dir->filePath(name);
    if (savePlotFile(w, file, PlotDocument::CurrentVersion, true, true) != 0)
        return nullptr;
    const int before = PlotWindow::liveCount;
    if (openDocumentFile(file, OpenFlags()))
        return nullptr;
    settle();
    PlotWindow *opened = app()->plotWindowFromTop(0);
    return PlotWindow::liveCount == before + 1 && opened != w ? opened : nullptr;
}

// Fit > Polynomial on B and the general fit on C: each record names a
// linked table of its numbers, the two placed clear of each other; saved
// and reopened, the tables come back with their cells, and their bounds
// are right at once, as a draw lays them out.
void FitResultTablesTest::polynomialAndGeneralFitsShowTheirTables()
{
    PlotWindow *w = scatterPlot();
    QVERIFY(w);
    Plot &plot = *w->plot();
    fitThroughTheMenu(w, FitKind::Polynomial, 0);
    fitThroughTheMenu(w, generalKind(w, 0), 1);
    QVERIFY(RecordingPromptService::installed()->numbers().isEmpty());

    const ColumnCurveFit *cubic = fitOf(1, FitKind::Polynomial);
    const ColumnCurveFit *line = fitOf(2, generalKind(w, 0));
    QVERIFY(cubic && line);
    QVERIFY(cubic->resultsStamp != 0 && line->resultsStamp != 0);
    const TableObject *cubicTable = fitTable(plot, cubic->itemId);
    const TableObject *lineTable = fitTable(plot, line->itemId);
    QVERIFY(cubicTable && lineTable);
    QVERIFY(cubicTable != lineTable);
    QCOMPARE(FitResultItems(plot.items).countLinkedTables(), 2);

    // The numbers are the fit's, in the plot's result format.
    const double rel = std::pow(10.0, 1 - plot.settings.fitResultFormat.digits);
    for (int k = 0; k < 4; ++k) {
        const double shown = tableValue(cubicTable->table, QStringLiteral("M%1").arg(k));
        QVERIFY2(near(shown, cubic->coefficients.at(k), rel), qPrintable(cellTexts(cubicTable->table).join('|')));
        QVERIFY2(near(shown, kCubicB.at(k), rel), qPrintable(QString::number(shown, 'g', 17)));
    }
    const QStringList lineCells = cellTexts(lineTable->table);
    QVERIFY2(lineCells.contains(QStringLiteral("m1")) && lineCells.contains(QStringLiteral("m2")),
             qPrintable(lineCells.join('|')));
    QVERIFY(near(tableValue(lineTable->table, QStringLiteral("m1")), kLmCm0, rel));
    QVERIFY(near(tableValue(lineTable->table, QStringLiteral("m2")), kLmCm1, rel));
    // The heading is the cubic's own equation, not the order-9 template.
    QCOMPARE(cubicTable->table.cellAt(0, 0).text, QStringLiteral("Y = M0 + M1*x + M2*x\\u2\\n + M3*x\\u3"));
    // Neither table covers the other or a legend: their frames lie clear.
    const QRectF first = cubicTable->bounds(plot.items, AbstractPObject::Covered);
    const QRectF second = lineTable->bounds(plot.items, AbstractPObject::Covered);
    QVERIFY2(!first.intersects(second), qPrintable(QStringLiteral("(%1, %2 %3 x %4) and (%5, %6 %7 x %8)")
                                                        .arg(first.x()).arg(first.y()).arg(first.width())
                                                        .arg(first.height()).arg(second.x()).arg(second.y())
                                                        .arg(second.width()).arg(second.height())));
    for (int i = 0; i < plot.items.objects.size(); ++i) {
        const AbstractPObject *o = plot.items.isObjectSlotUsed(i) ? plot.items.objects.at(i).object() : nullptr;
        if (o && o->kind == AbstractPObject::LegendBox) {
            const QRectF legend = o->bounds(plot.items, AbstractPObject::Covered);
            QVERIFY(!legend.intersects(first) && !legend.intersects(second));
        }
    }

    // Drawn at twice the screen's resolution before the save: the stored
    // bounds are those of that layout.
    w->setPlotScaleControlDPI(2 * plot.resolution());
    w->plot()->grab();
    const QStringList cubicCells = cellTexts(cubicTable->table);
    PlotWindow *opened = saveAndReopen(w, QStringLiteral("tables.ypc"));
    QVERIFY(opened);
    Plot &reopened = *opened->plot();
    QCOMPARE(FitResultItems(reopened.items).countLinkedTables(), 2);
    const Worksheet *sheet = reopened.dataSelection.sheetOf(0);
    QVERIFY(sheet);
    const int at = sheet->findColumnFitResult(1, FitKind::Polynomial, false);
    QVERIFY(at >= 0);
    const TableObject *read = fitTable(reopened, sheet->column(1)->curveFitAt(at).itemId);
    QVERIFY(read);
    QCOMPARE(cellTexts(read->table), cubicCells);
    const QRectF afterRead = read->bounds(reopened.items, 0);
    QVERIFY(!afterRead.isEmpty());
    opened->plot()->grab();
    const QRectF afterDraw = read->bounds(reopened.items, 0);
    QVERIFY2(std::fabs(afterRead.width() - afterDraw.width()) < 1e-9
                 && std::fabs(afterRead.height() - afterDraw.height()) < 1e-9 && afterRead.topLeft() == afterDraw.topLeft(),
             qPrintable(QStringLiteral("%1 x %2 after the read, %3 x %4 after a draw")
                            .arg(afterRead.width())
                            .arg(afterRead.height())
                            .arg(afterDraw.width())
                            .arg(afterDraw.height())));
}

// m1/(M0-m2) from m2 = 1 on data that hold M0 = 1: the fit says why it
// failed, the record goes, and no curve or table is left.
void FitResultTablesTest::generalFitWithoutAValueFails()
{
    PlotWindow *w = scatterPlot(QStringLiteral("m1/(M0-m2); m1 = 1; m2 = 1"));
    QVERIFY(w);
    const int items = w->plot()->items.order.size();
    const int objects = FitResultItems(w->plot()->items).countLinkedTables();
    fitThroughTheMenu(w, generalKind(w, 1), 0);
    RecordingPromptService *prompts = RecordingPromptService::installed();
    QCOMPARE(prompts->numbers(), QVector<int>{-1});
    QVERIFY2(prompts->last().text.contains(QStringLiteral("X = 1")), qPrintable(prompts->last().text));
    QVERIFY(!fitOf(1, generalKind(w, 1)));
    QCOMPARE(FitResultItems(w->plot()->items).countLinkedTables(), objects);
    QCOMPARE(w->plot()->items.order.size(), items);
}

// A plot saved with a computed general fit and opened again knows its
// library's parameters only once compiled: the export names them all the
// same, with their values and errors.
void FitResultTablesTest::exportOfAReopenedGeneralFit()
{
    PlotWindow *w = scatterPlot();
    QVERIFY(w);
    fitThroughTheMenu(w, generalKind(w, 0), 1);
    QVERIFY(fitOf(2, generalKind(w, 0)));
    PlotWindow *opened = saveAndReopen(w, QStringLiteral("general.ypc"));
    QVERIFY(opened);
    Plot &plot = *opened->plot();
    // Not refitted: the library read from the document is not compiled.
    QCOMPARE(plot.generalFits.entryOfSlot(plot.generalFits.slotOfEntry(0)).parameterMask, 0u);
    DataWindow *d = FitResultsExport(plot).run();
    QVERIFY(d);
    const Worksheet &s = *d->worksheet();
    const auto cell = [&s](const char *heading) {
        for (int c = 0; c < s.columnCount(); ++c)
            if (s.columnName(c) == QLatin1String(heading))
                return s.column(c)->hasValue(0) ? s.column(c)->value(0) : NAN;
        return double(NAN);
    };
    QCOMPARE(s.column(0)->text(0), QStringLiteral("Line"));
    QVERIFY(near(cell("M1"), kLmCm0, 1e-4));
    QVERIFY(near(cell("M2"), kLmCm1, 1e-4));
    QVERIFY(cell("M1 Error") > 0 && cell("M2 Error") > 0);
    QVERIFY(std::isnan(cell("M3")));
}

ZP_TEST_MAIN(FitResultTablesTest)
#include "tst_FitResultTables.moc"
