// The Curve Fit menu on real plot windows of the running program: Fit >
// Linear and Polynomial through "Curve Fit Selections", Curve Fit Options,
// and Export All Fits, the numbers checked against R's lm.
#include "app/ZPApplication.h"
#include "data/AbstractDataColumn.h"
#include "data/ColumnCurveFit.h"
#include "data/Worksheet.h"
#include "datawindow/DataWindow.h"
#include "datawindow/SmallDialogRunner.h"
#include "dialogs/PolynomialOrder.h"
#include "fit/FitKinds.h"
#include "fit/GeneralFit.h"
#include "fit/GeneralFitTable.h"
#include "plot/Plot.h"
#include "plot/PlotLabel.h"
#include "plot/PlotTypes.h"
#include "plotfit/CurveFitDialog.h"
#include "plotfit/CurveFitOptions.h"
#include "plotfit/CurveFitOptionsForm.h"
#include "plotfit/FitResultsExport.h"
#include "plotwindow/PlotWindow.h"
#include "support/BeepCounter.h"
#include "support/RecordingPromptService.h"
#include "support/WindowFixture.h"
#include "support/ZPTestMain.h"

#include <QCheckBox>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTableWidget>

#include <cmath>
#include <memory>

namespace {

const QVector<double> kX{1, 2, 3, 4, 5, 6, 7, 8};
const QVector<double> kB{2.1, 3.9, 6.2, 7.8, 10.1, 12.2, 13.8, 16.1};
const QVector<double> kC{5, 4.1, 3.2, 1.8, 1.1, -0.2, -0.9, -2.1};
const QVector<double> kD{1, 3, 2, 5, 4, 7, 6, 8};

// Figures of R 4: summary(lm(y ~ x)), cor(x, y), confint().
struct LmFigures
{
    double m0, m1, r, r2, adjR2, sigma, f, fP;
    double m0Se, m0T, m0P, m0Lo, m0Hi;
    double m1Se, m1T, m1P, m1Lo, m1Hi;
};
const LmFigures kLmB{0.0357142857142865, 1.9976190476190476, 0.999419474795813, 0.998839286601139,
                     0.998645834367995,  0.180167470594216,  5163.23471882638,  4.88893361255515e-10,
                     0.1403853620810282, 0.254401777969364,  0.807679667063341, -0.307796320489059,
                     0.379224891917632,  0.0278004442668842, 71.855651961598568, 4.88893361255514e-10,
                     1.929593811075313,  2.065644284162782};
const double kLmCm0 = 6.08571428571428, kLmCm1 = -1.01904761904762, kLmCr = -0.998344586100836;
// lm(b ~ 0 + x)
const double kZeroM1 = 2.00392156862745, kZeroSe = 0.0117413400084788, kZeroT = 170.672305476237,
             kZeroP = 6.25617893975633e-14, kZeroLo = 1.97615771129721, kZeroHi = 2.0316854259577,
             kZeroSigma = 0.167699878651476;
// lm(b ~ poly(x, 3, raw = TRUE)) and lm(b ~ x + I(x^2))
const QVector<double> kCubicB{0.12142857142857925, 1.92417027417026887, 0.01601731601731698,
                              -0.00101010101010106};
const QVector<double> kQuadraticB{0.07142857142857810, 1.97619047619047317, 0.00238095238095271};

bool near(double a, double b, double rel = 1e-9)
{
    return std::fabs(a - b) <= rel * std::max(1.0, std::fabs(b));
}

QVector<double> numbersIn(const QString &text)
{
    QVector<double> out;
    static const QRegularExpression number(QStringLiteral("\\d+(\\.\\d+)?([eE][-+]?\\d+)?"));
    auto it = number.globalMatch(text);
    while (it.hasNext())
        out << it.next().captured(0).toDouble();
    return out;
}

} // namespace

class CurveFitCommandsTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void linearFitOfTwoVariables();
    void polynomialOrderByPromptAndOptions();
    void cancelWritesNothing();
    void emptySelectionBeeps();
    void headingCases_data();
    void headingCases();
    void oneLinearFit();
    void linearThroughZero();
    void linearOfTwoPoints();
    void linearQuadraticAndGeneral();
    void manyFitsGrowTheWindow();
    void smoothAndSplineExportNothing();
    void windowLimitStopsTheExport();

private:
    ZPApplication *app() const { return ZPApplication::instance(); }
    // A Scatter plot of A (X) and the given Y columns of a window of
    // columns A..D (kX, kB, kC, kD), cut to rows.
    PlotWindow *scatterPlot(const QVector<int> &yColumns, int rows = 8);
    // A fit record of the kind on column c of the window, computed.
    void addFit(PlotWindow *w, int column, int kind, int order = 2);
    DataWindow *exportOf(PlotWindow *w);
    double cell(DataWindow *d, int row, const QString &heading) const;
    bool hasCell(DataWindow *d, int row, const QString &heading) const;
    int columnOf(DataWindow *d, const QString &heading) const;

    std::unique_ptr<MainWindowFixture> m_fixture;
    DataWindow *m_data = nullptr;
};

void CurveFitCommandsTest::init()
{
    qRegisterMetaType<PlotRebuildFlags>();
    m_fixture = std::make_unique<MainWindowFixture>();
    RecordingPromptService::installed()->clear();
}

void CurveFitCommandsTest::cleanup()
{
    SmallDialogRunner::setRunner({});
    m_fixture.reset();
}

PlotWindow *CurveFitCommandsTest::scatterPlot(const QVector<int> &yColumns, int rows)
{
    m_data = app()->createDataWindow(4, rows, NewWindowFlag::Shown);
    if (!m_data)
        return nullptr;
    const QVector<QVector<double>> values{kX, kB, kC, kD};
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < rows; ++r)
            m_data->worksheet()->setCellValue(r, c, values.at(c).at(r));
    PlotWindow *w =
        app()->createPlotWindow(app()->plotSettings, app()->generalFits, PlotType::Scatter, NewWindowFlag::Shown);
    if (!w)
        return nullptr;
    // An activated plot's settings become the defaults of new plots: each
    // test starts from plain fit options.
    w->plot()->settings.fitOptionBits = 0;
    PlotDataSelectionEntry e(m_data->windowId());
    e.appendColumn(0);
    for (int c : yColumns)
        e.appendColumn(c);
    e.lastRow = rows - 1;
    w->plot()->dataSelection.entries.append(e);
    emit w->plot()->rebuildThePlot(0);
    return w;
}

void CurveFitCommandsTest::addFit(PlotWindow *w, int column, int kind, int order)
{
    ColumnCurveFit fit(kind);
    fit.order = order;
    m_data->worksheet()->column(column)->curveFits.append(fit);
    emit w->plot()->rebuildThePlot(0, PlotRebuildFlag::RecalcFits);
}

DataWindow *CurveFitCommandsTest::exportOf(PlotWindow *w)
{
    const int before = DataWindow::liveCount;
    DataWindow *d = FitResultsExport(*w->plot()).run();
    return DataWindow::liveCount == before + (d ? 1 : 0) ? d : nullptr;
}

int CurveFitCommandsTest::columnOf(DataWindow *d, const QString &heading) const
{
    for (int c = 0; c < d->worksheet()->columnCount(); ++c)
        if (d->worksheet()->columnName(c) == heading)
            return c;
    return -1;
}

double CurveFitCommandsTest::cell(DataWindow *d, int row, const QString &heading) const
{
    const int c = columnOf(d, heading);
    return c < 0 ? NAN : d->worksheet()->column(c)->value(row);
}

bool CurveFitCommandsTest::hasCell(DataWindow *d, int row, const QString &heading) const
{
    const int c = columnOf(d, heading);
    return c >= 0 && d->worksheet()->column(c)->hasValue(row);
}

// Fit > Linear, two of three variables checked: two computed records, two
// one-line labels whose numbers are R's, the curves stored.
void CurveFitCommandsTest::linearFitOfTwoVariables()
{
    PlotWindow *w = scatterPlot({1, 2, 3});
    QVERIFY(w);
    int dialogs = 0;
    SmallDialogRunner::setRunner([&dialogs](QDialog &dialog) {
        auto *d = qobject_cast<CurveFitDialog *>(&dialog);
        if (!d || d->rowCount() != 3)
            return int(QDialog::Rejected);
        ++dialogs;
        d->variableTable()->item(0, 1)->setCheckState(Qt::Checked);
        d->variableTable()->item(1, 1)->setCheckState(Qt::Checked);
        d->accept();
        return d->result();
    });
    QSignalSpy rebuilds(w->plot(), &Plot::rebuildThePlot);
    w->doCurveFit(FitKind::Linear);
    QCOMPARE(dialogs, 1);
    QCOMPARE(rebuilds.count(), 1);
    Worksheet &sheet = *m_data->worksheet();
    QVERIFY(!sheet.columnHasFitResults(3));
    const struct
    {
        int column;
        double m0, m1, r;
    } expected[] = {{1, kLmB.m0, kLmB.m1, kLmB.r}, {2, kLmCm0, kLmCm1, kLmCr}};
    for (const auto &e : expected) {
        QCOMPARE(sheet.column(e.column)->curveFits.size(), 1);
        const ColumnCurveFit &fit = sheet.column(e.column)->curveFitAt(0);
        QCOMPARE(fit.resultsStamp, 100);
        QCOMPARE(fit.resultX.size(), 100);
        QVERIFY(near(fit.coefficients.at(0), e.m0, 1e-9));
        QVERIFY(near(fit.coefficients.at(1), e.m1, 1e-9));
        const PlotLabel &label = w->plot()->items.labels.at(fit.itemId);
        QCOMPARE(label.kind, qint16(PlotLabel::FitEquation));
        const QString text = label.text.text();
        QVERIFY2(text.startsWith(QLatin1String("y =")) && text.contains(QLatin1String("R=")), qPrintable(text));
        const QVector<double> n = numbersIn(text);
        QVERIFY2(n.size() >= 3, qPrintable(text));
        QVERIFY2(near(n.at(0), std::fabs(e.m0), 1e-4), qPrintable(text));
        QVERIFY2(near(n.at(1), std::fabs(e.m1), 1e-4), qPrintable(text));
        QVERIFY2(near(n.last(), std::fabs(e.r), 1e-4), qPrintable(text));
    }
}

// Fit > Polynomial asks the order; Curve Fit Options with R squared
// relabels the linear fit with R^2.
void CurveFitCommandsTest::polynomialOrderByPromptAndOptions()
{
    PlotWindow *w = scatterPlot({1});
    QVERIFY(w);
    addFit(w, 1, FitKind::Linear);
    SmallDialogRunner::setRunner([](QDialog &dialog) {
        if (auto *p = qobject_cast<PolynomialOrder *>(&dialog)) {
            p->findChild<QSpinBox *>()->setValue(3);
            p->accept();
            return p->result();
        }
        if (auto *d = qobject_cast<CurveFitDialog *>(&dialog)) {
            d->variableTable()->item(0, 1)->setCheckState(Qt::Checked);
            d->accept();
            return d->result();
        }
        if (auto *o = qobject_cast<CurveFitOptions *>(&dialog)) {
            o->form().r2CheckBox->setChecked(true);
            o->accept();
            return o->result();
        }
        return int(QDialog::Rejected);
    });
    w->doCurveFit(FitKind::Polynomial);
    Worksheet &sheet = *m_data->worksheet();
    const int pos = sheet.findColumnFitResult(1, FitKind::Polynomial, false);
    QVERIFY(pos >= 0);
    const ColumnCurveFit &cubic = sheet.column(1)->curveFitAt(pos);
    QCOMPARE(cubic.order, 3);
    QVERIFY(cubic.resultsStamp != 0);
    for (int k = 0; k < 4; ++k)
        QVERIFY2(near(cubic.coefficients.at(k), kCubicB.at(k), 1e-7), qPrintable(QString::number(k)));
    QCOMPARE(w->plot()->settings.polynomialOrder, 3);

    w->doFitOptions();
    QVERIFY(w->plot()->settings.fitOptionShowsRSquared());
    const ColumnCurveFit &line = sheet.column(1)->curveFitAt(sheet.findColumnFitResult(1, FitKind::Linear, false));
    const QString text = w->plot()->items.labels.at(line.itemId).text.text();
    QVERIFY2(!text.contains(QLatin1String("R=")), qPrintable(text));
    QVERIFY2(near(numbersIn(text).last(), kLmB.r2, 1e-4), qPrintable(text));
}

// Cancel in any of the three dialogs writes nothing.
void CurveFitCommandsTest::cancelWritesNothing()
{
    PlotWindow *w = scatterPlot({1, 2});
    QVERIFY(w);
    const PlotSettings before = w->plot()->settings;
    SmallDialogRunner::setRunner([](QDialog &dialog) {
        if (auto *d = qobject_cast<CurveFitDialog *>(&dialog)) {
            d->variableTable()->item(0, 1)->setCheckState(Qt::Checked);
            d->doSelectAll();
        }
        if (auto *o = qobject_cast<CurveFitOptions *>(&dialog))
            o->form().r2CheckBox->setChecked(true);
        dialog.reject();
        return dialog.result();
    });
    QSignalSpy rebuilds(w->plot(), &Plot::rebuildThePlot);
    w->doCurveFit(FitKind::Polynomial);
    w->doCurveFit(FitKind::Linear);
    w->doFitOptions();
    QCOMPARE(rebuilds.count(), 0);
    QVERIFY(!m_data->worksheet()->columnHasFitResults(1));
    QVERIFY(!m_data->worksheet()->columnHasFitResults(2));
    QVERIFY(w->plot()->settings == before);
}

void CurveFitCommandsTest::emptySelectionBeeps()
{
    PlotWindow *w =
        app()->createPlotWindow(app()->plotSettings, app()->generalFits, PlotType::Scatter, NewWindowFlag::Shown);
    QVERIFY(w);
    int dialogs = 0;
    SmallDialogRunner::setRunner([&dialogs](QDialog &) { return ++dialogs, int(QDialog::Rejected); });
    BeepCounter beeps;
    w->doCurveFit(FitKind::Linear);
    QCOMPARE(beeps.count, 1);
    QCOMPARE(dialogs, 0);
}

void CurveFitCommandsTest::headingCases_data()
{
    QTest::addColumn<bool>("linear");
    QTest::addColumn<bool>("regression");
    QTest::addColumn<bool>("general");
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("last");

    QTest::newRow("nothing") << false << false << false << 0 << QString();
    QTest::newRow("linear") << true << false << false << 21 << "M1 Upper 95%";
    QTest::newRow("linear and polynomial") << true << true << false << 29 << "M9";
    QTest::newRow("linear and general") << true << false << true << 38 << "M9 Error";
    QTest::newRow("linear, power and general") << true << true << true << 38 << "M9 Error";
    QTest::newRow("exponential") << false << true << false << 15 << "M9";
    QTest::newRow("general") << false << false << true << 24 << "M9 Error";
    QTest::newRow("power and general") << false << true << true << 25 << "M9 Error";
}

void CurveFitCommandsTest::headingCases()
{
    QFETCH(bool, linear);
    QFETCH(bool, regression);
    QFETCH(bool, general);
    QFETCH(int, count);
    QFETCH(QString, last);
    const QVector<int> h = FitResultsExport::headingTexts(linear, regression, general);
    QCOMPARE(h.size(), count);
    if (count == 0)
        return;
    QStringList texts;
    for (int t : h)
        texts << appText(t);
    QCOMPARE(texts.mid(0, 5), (QStringList{"Fit", "Y Data", "Data Window", "R", "R Sq"}));
    QCOMPARE(texts.last(), last);
    QCOMPARE(texts.contains(QStringLiteral("Chi Sq.")), general);
    QCOMPARE(texts.contains(QStringLiteral("M0")), linear || regression);
    QCOMPARE(texts.removeDuplicates(), 0);
}

// One linear fit: 21 columns, one row, every figure as R's summary(lm).
void CurveFitCommandsTest::oneLinearFit()
{
    PlotWindow *w = scatterPlot({1});
    QVERIFY(w);
    addFit(w, 1, FitKind::Linear);
    m_data->name = QStringLiteral("Source");
    const int before = DataWindow::liveCount;
    w->doExportAllFits();
    QCOMPARE(DataWindow::liveCount, before + 1);
    DataWindow *d = exportOf(w);
    QVERIFY(d);
    Worksheet &s = *d->worksheet();
    QCOMPARE(s.columnCount(), 21);
    QCOMPARE(s.column(0)->text(0), QStringLiteral("Linear"));
    QCOMPARE(s.column(1)->text(0), m_data->worksheet()->columnName(1));
    QCOMPARE(s.column(2)->text(0), QStringLiteral("Source"));
    QCOMPARE(s.column(0)->type(), int(AbstractDataColumn::TextType));
    QCOMPARE(s.column(5)->type(), int(AbstractDataColumn::DoubleType));
    QCOMPARE(s.column(5)->info.digits, w->plot()->settings.fitResultFormat.digits);
    QVERIFY(!s.column(0)->hasValue(1));
    QVERIFY(!d->worksheet()->undoStack() || d->worksheet()->undoStack()->count() == 0);
    const struct
    {
        const char *heading;
        double value;
    } figures[] = {{"R", kLmB.r},           {"R Sq", kLmB.r2},          {"Adj. R Sq", kLmB.adjR2},
                   {"Std. Error", kLmB.sigma}, {"F Value", kLmB.f},     {"P Value", kLmB.fP},
                   {"M0", kLmB.m0},         {"M0 Error", kLmB.m0Se},    {"M0 t Value", kLmB.m0T},
                   {"M0 P Value", kLmB.m0P}, {"M0 Lower 95%", kLmB.m0Lo}, {"M0 Upper 95%", kLmB.m0Hi},
                   {"M1", kLmB.m1},         {"M1 Error", kLmB.m1Se},    {"M1 t Value", kLmB.m1T},
                   {"M1 P Value", kLmB.m1P}, {"M1 Lower 95%", kLmB.m1Lo}, {"M1 Upper 95%", kLmB.m1Hi}};
    for (const auto &f : figures) {
        const double got = cell(d, 0, QLatin1String(f.heading));
        QVERIFY2(near(got, f.value, 1e-6), qPrintable(QStringLiteral("%1: %2").arg(f.heading).arg(got, 0, 'g', 15)));
    }
}

// Through zero: the constant term is fixed, so R and the figures that
// need it stay empty; the slope and its statistics are R's lm(y ~ 0 + x).
void CurveFitCommandsTest::linearThroughZero()
{
    PlotWindow *w = scatterPlot({1});
    QVERIFY(w);
    w->plot()->settings.setFitOptionForceZero(true);
    addFit(w, 1, FitKind::Linear);
    DataWindow *d = exportOf(w);
    QVERIFY(d);
    for (const char *empty : {"R", "R Sq", "Adj. R Sq", "F Value", "P Value", "M0 Error", "M0 t Value",
                              "M0 P Value", "M0 Lower 95%", "M0 Upper 95%"})
        QVERIFY2(!hasCell(d, 0, QLatin1String(empty)), empty);
    QCOMPARE(cell(d, 0, "M0"), 0.0);
    const struct
    {
        const char *heading;
        double value;
    } figures[] = {{"M1", kZeroM1},          {"Std. Error", kZeroSigma}, {"M1 Error", kZeroSe},
                   {"M1 t Value", kZeroT},   {"M1 P Value", kZeroP},     {"M1 Lower 95%", kZeroLo},
                   {"M1 Upper 95%", kZeroHi}};
    for (const auto &f : figures) {
        const double got = cell(d, 0, QLatin1String(f.heading));
        QVERIFY2(near(got, f.value, 1e-6), qPrintable(QStringLiteral("%1: %2").arg(f.heading).arg(got, 0, 'g', 15)));
    }
}

// Two points: R, R Sq, M0 and M1 only.
void CurveFitCommandsTest::linearOfTwoPoints()
{
    PlotWindow *w = scatterPlot({1}, 2);
    QVERIFY(w);
    addFit(w, 1, FitKind::Linear);
    DataWindow *d = exportOf(w);
    QVERIFY(d);
    Worksheet &s = *d->worksheet();
    QStringList filled;
    for (int c = 3; c < s.columnCount(); ++c)
        if (s.column(c)->hasValue(0))
            filled << s.columnName(c);
    QCOMPARE(filled.join(QLatin1Char(' ')), QStringLiteral("R R Sq M0 M1"));
    QVERIFY(near(cell(d, 0, "M0"), 0.3));
    QVERIFY(near(cell(d, 0, "M1"), 1.8));
    QVERIFY(near(cell(d, 0, "R"), 1.0));
}

// Linear, quadratic and general fits: 38 columns; the polynomial's three
// coefficients under M0-M2, the general fit's parameters under M1, M2 with
// their errors, nothing under the parameters it does not use.
void CurveFitCommandsTest::linearQuadraticAndGeneral()
{
    PlotWindow *w = scatterPlot({1, 2});
    QVERIFY(w);
    Plot &plot = *w->plot();
    GeneralFit entry(QStringLiteral("Line"));
    entry.equation = QStringLiteral("m1 + m2*M0; m1 = 1; m2 = 1");
    plot.generalFits = GeneralFitTable();
    plot.generalFits.appendFit(entry);
    const int general = FitKind::FirstGeneral + plot.generalFits.slotOfEntry(0);
    m_data->worksheet()->column(2)->curveFits.append(ColumnCurveFit(general));
    addFit(w, 1, FitKind::Linear);
    addFit(w, 1, FitKind::Polynomial, 2);
    DataWindow *d = exportOf(w);
    QVERIFY(d);
    Worksheet &s = *d->worksheet();
    QCOMPARE(s.columnCount(), 38);
    QCOMPARE(s.column(0)->text(0), QStringLiteral("Linear"));
    QCOMPARE(s.column(0)->text(1), QStringLiteral("Polynomial"));
    QCOMPARE(s.column(0)->text(2), QStringLiteral("Line"));
    QVERIFY(!s.column(0)->hasValue(3));
    for (int k = 0; k < 3; ++k)
        QVERIFY(near(cell(d, 1, QStringLiteral("M%1").arg(k)), kQuadraticB.at(k), 1e-7));
    QVERIFY(!hasCell(d, 1, "M3"));
    QVERIFY(!hasCell(d, 1, "M1 Error"));
    QVERIFY(!hasCell(d, 2, "M0"));
    QVERIFY(near(cell(d, 2, "M1"), kLmCm0, 1e-4));
    QVERIFY(near(cell(d, 2, "M2"), kLmCm1, 1e-4));
    QVERIFY(hasCell(d, 2, "M1 Error") && cell(d, 2, "M1 Error") > 0);
    QVERIFY(hasCell(d, 2, "M2 Error") && cell(d, 2, "M2 Error") > 0);
    QVERIFY(!hasCell(d, 2, "M3") && !hasCell(d, 2, "M3 Error"));
    QVERIFY(hasCell(d, 2, "Chi Sq.") && !hasCell(d, 0, "Chi Sq."));
}

// 150 fits: the window grows past its first 100 rows.
void CurveFitCommandsTest::manyFitsGrowTheWindow()
{
    DataWindow *data = app()->createDataWindow(51, 8, NewWindowFlag::Shown);
    QVERIFY(data);
    m_data = data;
    for (int c = 0; c < 51; ++c)
        for (int r = 0; r < 8; ++r)
            data->worksheet()->setCellValue(r, c, c == 0 ? kX.at(r) : kB.at(r) + c);
    PlotWindow *w =
        app()->createPlotWindow(app()->plotSettings, app()->generalFits, PlotType::Scatter, NewWindowFlag::Shown);
    QVERIFY(w);
    PlotDataSelectionEntry e(data->windowId());
    for (int c = 0; c < 51; ++c) {
        e.appendColumn(c);
        if (c > 0)
            for (int kind : {FitKind::Linear, FitKind::Exponential, FitKind::Power})
                data->worksheet()->column(c)->curveFits.append(ColumnCurveFit(kind));
    }
    e.lastRow = 7;
    w->plot()->dataSelection.entries.append(e);
    emit w->plot()->rebuildThePlot(0, PlotRebuildFlag::RecalcFits);
    DataWindow *d = exportOf(w);
    QVERIFY(d);
    QVERIFY(d->worksheet()->rowCount() >= 150);
    QCOMPARE(d->worksheet()->column(0)->text(149), QStringLiteral("Power"));
    QCOMPARE(d->worksheet()->column(1)->text(149), data->worksheet()->columnName(50));
    QVERIFY(d->worksheet()->rowCount() == 150 || !d->worksheet()->column(0)->hasValue(150));
}

void CurveFitCommandsTest::smoothAndSplineExportNothing()
{
    PlotWindow *w = scatterPlot({1, 2});
    QVERIFY(w);
    addFit(w, 1, FitKind::Smooth);
    addFit(w, 2, FitKind::CubicSpline);
    QVERIFY(m_data->worksheet()->column(1)->curveFitAt(0).resultsStamp != 0);
    const int before = DataWindow::liveCount;
    w->doExportAllFits();
    QCOMPARE(DataWindow::liveCount, before);
    QCOMPARE(RecordingPromptService::installed()->count(), 0);
}

// At the window limit the creation says so and nothing else happens.
void CurveFitCommandsTest::windowLimitStopsTheExport()
{
    PlotWindow *w = scatterPlot({1});
    QVERIFY(w);
    addFit(w, 1, FitKind::Linear);
    const int live = DataWindow::liveCount;
    DataWindow::liveCount = 200;
    w->doExportAllFits();
    const int after = DataWindow::liveCount;
    DataWindow::liveCount = live;
    QCOMPARE(after, 200);
    QCOMPARE(RecordingPromptService::installed()->numbers(), (QVector<int>{2}));
}

ZP_TEST_MAIN(CurveFitCommandsTest)
#include "tst_CurveFitCommands.moc"
