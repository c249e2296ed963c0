// "Fit Results": the heading each kind gets, the table picture, the two
// copies, the geometry kept on OK only, and a general fit's long equation
// shortened in the window but whole on the curve fit dialog's clipboard
// copy.
#include "app/ZPApplication.h"
#include "calc/Calculator.h"
#include "calc/FormulaServices.h"
#include "core/DialogGeometry.h"
#include "data/ColumnCurveFit.h"
#include "data/Worksheet.h"
#include "datawindow/DataWindow.h"
#include "datawindow/SmallDialogRunner.h"
#include "fit/FitKinds.h"
#include "fit/GeneralFit.h"
#include "fit/GeneralFitTable.h"
#include "objects/ZPTable.h"
#include "plot/Plot.h"
#include "plot/PlotSettings.h"
#include "plot/PlotTypes.h"
#include "plotfit/CurveFitDialog.h"
#include "plotfit/DisplayFitResults.h"
#include "plotfit/FitResultsText.h"
#include "plotwindow/PlotWindow.h"
#include "support/RecordingPromptService.h"
#include "support/WindowFixture.h"
#include "support/ZPTestMain.h"

#include <QApplication>
#include <QClipboard>
#include <QDialogButtonBox>
#include <QLabel>
#include <QMenu>
#include <QImage>
#include <QPicture>
#include <QPushButton>

#include <memory>

namespace {

// Sixty characters, all of them the model.
const QString kLongEquation = QStringLiteral("m1 + m2*M0 + 0*(M0*M0 + M0*M0*M0 + M0*M0*M0*M0 + M0*M0*M0*3)");

ColumnCurveFit fitWith(int kind)
{
    ColumnCurveFit fit(kind);
    // The fill gives the vector its full length first; the indexed writes below rely on that.
    fit.coefficients.fill(0, CurveFitSettings::CoefficientCount);
    for (int k = 0; k < CurveFitSettings::CoefficientCount; ++k)
        fit.coefficients[k] = 1.25 + k;
    fit.coefficients[10] = 0.875;   // R
    // A nonzero stamp marks the results as computed.
    fit.resultsStamp = 5;
    return fit;
}

} // namespace

class DisplayFitResultsTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void headingNamesTheKind_data();
    void headingNamesTheKind();
    void wholeTableShown();
    void calculatorTwiceWritesTheSame();
    void geometryKeptOnOkOnly();
    void longEquationShortenedOnlyInTheWindow();

private:
    std::unique_ptr<MainWindowFixture> m_fixture;
};

void DisplayFitResultsTest::init()
{
    qRegisterMetaType<PlotRebuildFlags>();
    m_fixture = std::make_unique<MainWindowFixture>();
    DialogGeometry::clear();
    RecordingPromptService::installed()->clear();
}

void DisplayFitResultsTest::cleanup()
{
    // Both runners are cleared because longEquationShortenedOnlyInTheWindow() installs lambdas
    // that refer to its own locals.
    SmallDialogRunner::setRunner({});
    CurveFitDialog::setMenuRunner({});
    m_fixture.reset();
}

void DisplayFitResultsTest::headingNamesTheKind_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("heading");
    QTest::newRow("linear") << int(FitKind::Linear) << "Linear Coefficients:";
    QTest::newRow("polynomial") << int(FitKind::Polynomial) << "Polynomial Coefficients:";
    QTest::newRow("exponential") << int(FitKind::Exponential) << "Exponential Coefficients:";
    QTest::newRow("logarithmic") << int(FitKind::Logarithmic) << "Logarithmic Coefficients:";
    QTest::newRow("power") << int(FitKind::Power) << "Power Coefficients:";
    // The first and the last general kind stand for the whole range between them, which shares one
    // heading.
    QTest::newRow("first general") << int(FitKind::FirstGeneral) << "General Coefficients:";
    QTest::newRow("last general") << int(FitKind::LastGeneral) << "General Coefficients:";
    QTest::newRow("weighted") << int(FitKind::Weighted) << "Coeff Type:";
}

// The heading by kind; the table drawn at 72 dpi, its picture one point
// larger than the table on every side; OK the only button of the box.
void DisplayFitResultsTest::headingNamesTheKind()
{
    QFETCH(int, kind);
    QFETCH(QString, heading);
    const ColumnCurveFit fit = fitWith(kind);
    const GeneralFitTable library;
    const PlotSettings settings;
    // Tabs separate the cells and a newline ends each row. The four lines give the four rows
    // checked below, so the newline at the end does not start a fifth.
    const QString text = QStringLiteral("Y = M0*X\\uM1\tValue\nM0\t1.25\nM1\t2.25\nR\t0.875\n");
    const ZPTable table = makeFitResultsTable(settings, text, kind == FitKind::Linear);
    QCOMPARE(table.rows, 4);
    // The window is given pointers to the fit, the library and the table, so all three are locals
    // that outlive it.
    DisplayFitResults window(&fit, &library, text, &table);
    QCOMPARE(window.windowTitle(), QStringLiteral("Fit Results"));
    QCOMPARE(window.form().tblTypeLbl->text(), heading);
    const QPicture picture = window.form().tblDisplay->picture(Qt::ReturnByValue);
    QVERIFY(!picture.isNull());
    QVERIFY(!table.bounds.isEmpty());
    // Table bounds 100 wide and 40 high, for example, must give a picture rectangle of 102 by 42,
    // starting one point further up and left.
    QCOMPARE(picture.boundingRect(), table.bounds.adjusted(-1, -1, 1, 1).toRect());
    // The calculator and clipboard buttons are not standard buttons of the box, so OK is the only
    // one it reports.
    QCOMPARE(window.form().buttonBox->standardButtons(), QDialogButtonBox::StandardButtons(QDialogButtonBox::Ok));
    QCOMPARE(window.form().copyToCalcButton->text(), QStringLiteral("Calculator"));
    QCOMPARE(window.form().copyToClipButton->text(), QStringLiteral("Clipboard"));
}

// The picture plays scaled to the screen's resolution: the label leaves
// room for all of it, the frame's right and bottom edges included.
void DisplayFitResultsTest::wholeTableShown()
{
    const ColumnCurveFit fit = fitWith(FitKind::Power);
    const GeneralFitTable library;
    const QString text = QStringLiteral("Y = M0*X\\uM1\tValue\tError\nM0\t1.2345678\t0.0123456\n"
                                        "M1\t2.2345678\t0.0223456\nR\t0.875\n");
    const ZPTable table = makeFitResultsTable(PlotSettings(), text, false);
    DisplayFitResults window(&fit, &library, text, &table);
    // The label has to be laid out at its real size before it is grabbed.
    window.show();
    QLabel *label = window.form().tblDisplay;
    const QImage shot = label->grab().toImage();
    // The top left pixel serves as the background colour, which works because the drawing does not
    // reach that corner.
    const QRgb background = shot.pixel(0, 0);
    // The scan keeps the furthest column and row with a pixel that differs from the background.
    // Both stay at -1 if nothing was drawn, which the check after the loops turns into a failure.
    int right = -1, bottom = -1;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x)
            if (shot.pixel(x, y) != background) {
                right = std::max(right, x);
                bottom = std::max(bottom, y);
            }
    QVERIFY(right > 0 && bottom > 0);
    // The drawing ends inside the label's margin, not at its edge.
    QVERIFY2(right < shot.width() - 2, qPrintable(QStringLiteral("%1 of %2").arg(right).arg(shot.width())));
    // In a shot 200 pixels high the last drawn row may be 197 at most. A drawing cut off by the
    // label would reach 199.
    QVERIFY2(bottom < shot.height() - 2, qPrintable(QStringLiteral("%1 of %2").arg(bottom).arg(shot.height())));
}

// Each press puts M0..M9 into registers 0-9 and R into X; a second press
// writes the same again.
void DisplayFitResultsTest::calculatorTwiceWritesTheSame()
{
    Calculator *calculator = formulaCalculator();
    QVERIFY(calculator);
    const ColumnCurveFit fit = fitWith(FitKind::Polynomial);
    const GeneralFitTable library;
    const ZPTable table = makeFitResultsTable(PlotSettings(), QStringLiteral("a\tb\n"), false);
    DisplayFitResults window(&fit, &library, QStringLiteral("a\tb\n"), &table);
    calculator->clearRegisters();
    // Register 10 gets a marker because coefficient 10 holds R. A copy that ran one too far would
    // replace the -4 with 0.875.
    calculator->registers[10] = -4;
    window.form().copyToCalcButton->click();
    // The registers are a plain array, so they are copied into a vector for the comparison after
    // the second press.
    QVector<double> first(calculator->registers, calculator->registers + Calculator::RegisterCount);
    for (int k = 0; k <= 9; ++k)
        QCOMPARE(first.at(k), 1.25 + k);
    QCOMPARE(first.at(10), -4.0);
    QCOMPARE(calculator->x(), 0.875);

    calculator->clearRegisters();
    calculator->registers[10] = -4;
    // X is wiped along with the registers; otherwise the 0.875 of the first press would still be
    // there and the last check would prove nothing.
    calculator->top->value = 0;
    window.form().copyToCalcButton->click();
    QCOMPARE(QVector<double>(calculator->registers, calculator->registers + Calculator::RegisterCount), first);
    QCOMPARE(calculator->x(), 0.875);
}

// Escape closes without saving the geometry; OK saves it and the next
// window comes up there.
void DisplayFitResultsTest::geometryKeptOnOkOnly()
{
    const ColumnCurveFit fit = fitWith(FitKind::Linear);
    const GeneralFitTable library;
    const ZPTable table = makeFitResultsTable(PlotSettings(), QStringLiteral("a\tb\n"), true);
    {
        DisplayFitResults window(&fit, &library, QStringLiteral("a\tb\n"), &table);
        window.show();
        // This size differs from the 530 by 310 accepted below, so the final check can tell which
        // of the two windows was remembered.
        window.resize(520, 300);
        QTest::keyClick(&window, Qt::Key_Escape);
        QCOMPARE(window.result(), int(QDialog::Rejected));
        QVERIFY(DialogGeometry::saved("DisplayFitResults").isEmpty());
    }
    {
        DisplayFitResults window(&fit, &library, QStringLiteral("a\tb\n"), &table);
        window.show();
        window.resize(530, 310);
        window.form().buttonBox->button(QDialogButtonBox::Ok)->click();
        QCOMPARE(window.result(), int(QDialog::Accepted));
        QVERIFY(!DialogGeometry::saved("DisplayFitResults").isEmpty());
    }
    DisplayFitResults window(&fit, &library, QStringLiteral("a\tb\n"), &table);
    // The window has not been shown yet, so the saved size is applied during construction.
    QCOMPARE(window.size(), QSize(530, 310));
}

// View Results builds its text for display: the window shows and copies
// the equation cut to 36 characters; Copy Parameters to Clipboard of the
// dialog copies it whole.
void DisplayFitResultsTest::longEquationShortenedOnlyInTheWindow()
{
    QCOMPARE(kLongEquation.size(), 60);
    ZPApplication *app = ZPApplication::instance();
    DataWindow *d = app->createDataWindow(3, 10, NewWindowFlag::Shown);
    QVERIFY(d);
    // Only 8 of the 10 rows are filled, which is why the selection below ends at row 7. Y is 3 + 2
    // X with 0.25 added on every other row: row 1 has X 2 and Y 7.25.
    for (int r = 0; r < 8; ++r) {
        d->worksheet()->setCellValue(r, 0, r + 1);
        d->worksheet()->setCellValue(r, 1, 3 + 2 * (r + 1) + (r % 2) * 0.25);
    }
    GeneralFitTable library;
    GeneralFit entry(QStringLiteral("Long"));
    // The start values after the first semicolon belong to the definition only. The texts expected
    // below contain just the model in front of it.
    entry.equation = kLongEquation + QStringLiteral("; m1 = 1; m2 = 1");
    library.appendFit(entry);
    const int kind = FitKind::FirstGeneral + library.slotOfEntry(0);
    PlotWindow *w = app->createPlotWindow(app->plotSettings, library, PlotType::Scatter, NewWindowFlag::Shown);
    QVERIFY(w);
    Plot &plot = *w->plot();
    PlotDataSelectionEntry e(d->windowId());
    e.appendColumn(0, 0);
    e.appendColumn(1, 0);
    e.lastRow = 7;
    plot.dataSelection.entries.append(e);
    d->worksheet()->column(1)->curveFits.append(ColumnCurveFit(kind));
    // The fit was appended without results, and View Results needs some. The rebuild computes
    // them, and the stamp is checked before the dialog is opened.
    emit plot.rebuildThePlot(0, PlotRebuildFlag::RecalcFits);
    const int at = d->worksheet()->findColumnFitResult(1, kind, false);
    QVERIFY(at >= 0 && d->worksheet()->columnFitResults(1)->at(at).resultsStamp != 0);

    QString heading, pick;
    // Stands in for the user while the results window is up: it notes the heading, presses
    // Clipboard and closes. It rejects, so no geometry is saved.
    SmallDialogRunner::setRunner([&heading](QDialog &dialog) {
        auto *results = qobject_cast<DisplayFitResults *>(&dialog);
        if (!results)
            return int(QDialog::Rejected);
        heading = results->form().tblTypeLbl->text();
        results->form().copyToClipButton->click();
        results->reject();
        return results->result();
    });
    // The action is chosen by its exact text. Since pick is captured by reference, it has to be
    // set before each press on the icon cell.
    CurveFitDialog::setMenuRunner([&pick](QMenu *menu, const QPoint &) {
        for (QAction *a : menu->actions())
            if (a->text() == pick)
                a->trigger();
    });
    bool changed = false;
    CurveFitDialog dialog(&plot, kind, &changed);
    QVERIFY(dialog.hasFit(0));
    const QString whole = QStringLiteral("y = ") + kLongEquation;
    // The cut counts the equation without the "y = " in front: 4 + 36 + 3 = 43 characters, against
    // 64 for the whole text.
    const QString shortened = QStringLiteral("y = ") + kLongEquation.left(36) + QStringLiteral("...");

    pick = QStringLiteral("View Results");
    dialog.doVariableCellPressed(0, 0);
    QCOMPARE(heading, QStringLiteral("General Coefficients:"));
    // Only the first line of the copied text, up to the first CR LF, holds the equation.
    QCOMPARE(QApplication::clipboard()->text().section(QStringLiteral("\r\n"), 0, 0), shortened);

    pick = QStringLiteral("Copy Parameters to Clipboard");
    dialog.doVariableCellPressed(0, 0);
    // The clipboard held the shortened text until now, so this can pass only if the second command
    // really copied.
    QCOMPARE(QApplication::clipboard()->text().section(QStringLiteral("\r\n"), 0, 0), whole);
    QCOMPARE(RecordingPromptService::installed()->count(), 0);
}

ZP_TEST_MAIN(DisplayFitResultsTest)
#include "tst_DisplayFitResults.moc"
