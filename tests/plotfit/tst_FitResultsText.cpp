// The results text of a fit record as the results window and the clipboard
// take it (the equation template by kind and scale, the R squared bit, a
// line without its statistics), and the table made from it.
#include "core/PlotTypeCodes.h"
#include "fit/FitDataRef.h"
#include "fit/FitKinds.h"
#include "objects/ZPTable.h"
#include "plot/PlotLabel.h"
#include "plotfit/FitResultsText.h"

#include "support/CoreTestMain.h"
#include "support/PlotFitRig.h"

#include <QtTest>

namespace {

struct Case
{
    Case(int type, int kind, const QVector<double> &x, const QVector<double> &y) : rig(type, x.size())
    {
        rig.fill(0, x);
        rig.fill(1, y);
        rig.select({1});
        rig.addFit(1, kind);
        if (kind == FitKind::Polynomial)
            rig.fit(1, kind)->order = 2;
        ref.dataWindowId = rig.data->windowId();
        ref.yColumn = 1;
        ref.lastRow = x.size() - 1;
    }
    QStringList lines(int kind, bool forDisplay = true)
    {
        rig.runs().recalculate();
        const ColumnCurveFit *fit = rig.fit(1, kind);
        if (!fit || fit->resultsStamp == 0)
            return {QStringLiteral("not fitted")};
        QString text = fitResultsText(rig.settings, rig.selection, rig.library, 0, ref, *fit, forDisplay);
        if (!text.endsWith(QLatin1Char('\n')))
            return {QStringLiteral("no final line feed")};
        text.chop(1);
        return text.split(QLatin1Char('\n'));
    }
    PlotFitRig rig;
    FitDataRef ref;
};

const QVector<double> kPercents{10, 20, 30, 40, 50, 60, 70, 80, 90};
const QVector<double> kRising{1.5, 2.25, 3.5, 4.75, 6.5, 8.25, 11.5, 15.25, 20.5};

QString field(const QString &line, int i)
{
    return line.section(QLatin1Char('\t'), i, i);
}

} // namespace

class FitResultsTextTest : public QObject
{
    Q_OBJECT

private slots:
    void templateByKindAndScale_data();
    void templateByKindAndScale();
    void rSquaredBitNamesTheLastRow();
    void lineWithoutStatisticsGivesItsEquation();
    void tableStyles_data();
    void tableStyles();
};

// The header cell of each kind; norm(X) for the line and the exponential
// on an XY Probability plot with the normal scale. The line gives its
// statistics (nine rows), the others their coefficients and R.
void FitResultsTextTest::templateByKindAndScale_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("scale");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("header");
    QTest::addColumn<QStringList>("firstFields");
    const int scatter = PlotType::Scatter, xyProbability = PlotType::XYProbability;
    const QStringList statistics{"M0", "M1", "Goodness of Fit", "R", "Adj. R\\u2\\n", "Std. Error", "F Value",
                                 "P Value"};
    const QStringList twoTerms{"M0", "M1", "R"};
    QTest::newRow("linear") << scatter << 1 << int(FitKind::Linear) << "Y = M0 + M1*X" << statistics;
    QTest::newRow("linear, normal scale")
        << xyProbability << 1 << int(FitKind::Linear) << "Y = M0 + M1*norm(X)" << statistics;
    QTest::newRow("linear, percent scale")
        << xyProbability << 0 << int(FitKind::Linear) << "Y = M0 + M1*X" << statistics;
    // The polynomial's own order: two.
    QTest::newRow("polynomial") << scatter << 1 << int(FitKind::Polynomial) << "Y = M0 + M1*x + M2*x\\u2"
                                << QStringList{"M0", "M1", "M2", "R"};
    QTest::newRow("exponential") << scatter << 1 << int(FitKind::Exponential) << "Y = M0*e\\uM1*X" << twoTerms;
    QTest::newRow("exponential, normal scale")
        << xyProbability << 1 << int(FitKind::Exponential) << "Y = M0*e\\uM1*norm(X)" << twoTerms;
    QTest::newRow("logarithmic") << scatter << 1 << int(FitKind::Logarithmic) << "Y = M0 + M1*log(X)" << twoTerms;
    QTest::newRow("power") << scatter << 1 << int(FitKind::Power) << "Y = M0*X\\uM1" << twoTerms;
}

void FitResultsTextTest::templateByKindAndScale()
{
    QFETCH(int, type);
    QFETCH(int, scale);
    QFETCH(int, kind);
    QFETCH(QString, header);
    QFETCH(QStringList, firstFields);
    Case c(type, kind, kPercents, kRising);
    c.rig.settings.generalOptions.probabilityScale = qint16(scale);
    const QStringList lines = c.lines(kind);
    QCOMPARE(field(lines.value(0), 0), header);
    QStringList first;
    for (int i = 1; i < lines.size(); ++i)
        first << field(lines.at(i), 0);
    if (kind == FitKind::Linear)
        QCOMPARE(field(lines.value(0), 1), QStringLiteral("Value"));
    QCOMPARE(first, firstFields);
}

// The display-R-squared bit of the plot's fit options: R squared in the
// last row of a regression fit and in the statistics of a line.
void FitResultsTextTest::rSquaredBitNamesTheLastRow()
{
    for (int kind : {int(FitKind::Power), int(FitKind::Linear)}) {
        Case c(PlotType::Scatter, kind, kPercents, kRising);
        const QStringList plain = c.lines(kind);
        c.rig.settings.setFitOptionShowsRSquared(true);
        const QStringList squared = c.lines(kind);
        QCOMPARE(plain.size(), squared.size());
        const int row = kind == FitKind::Linear ? 4 : plain.size() - 1;
        QCOMPARE(field(plain.at(row), 0), QStringLiteral("R"));
        QCOMPARE(field(squared.at(row), 0), QStringLiteral("R\\u2\\n"));
        const double r = field(plain.at(row), 1).toDouble();
        QVERIFY(std::fabs(field(squared.at(row), 1).toDouble() - r * r) < 1e-3);
    }
}

// Two points fit a line but give no statistics: its equation and R under
// the plain template, on an XY Probability plot with the normal scale too.
void FitResultsTextTest::lineWithoutStatisticsGivesItsEquation()
{
    Case c(PlotType::XYProbability, FitKind::Linear, {20, 70}, {3, 5});
    c.rig.settings.generalOptions.probabilityScale = 1;
    const QStringList lines = c.lines(FitKind::Linear);
    QCOMPARE(lines.size(), 4);
    QCOMPARE(lines.at(0), QStringLiteral("Y = M0 + M1*X"));
    QCOMPARE(field(lines.at(1), 0), QStringLiteral("M0"));
    QCOMPARE(field(lines.at(3), 0), QStringLiteral("R"));
}

// Every cell right-aligned in the equation labels' font and black; the
// corner by the fit; the rules of the top row, left column and body; a
// double frame; laid out.
void FitResultsTextTest::tableStyles_data()
{
    QTest::addColumn<bool>("linear");
    QTest::newRow("linear") << true;
    QTest::newRow("other kinds") << false;
}

void FitResultsTextTest::tableStyles()
{
    QFETCH(bool, linear);
    PlotSettings s;
    LAttributes &equation = s.labelKindAttributes[PlotLabel::FitEquation];
    equation.fontFamily = QStringLiteral("DejaVu Serif");
    equation.pointSize = 15;
    equation.color = 2;
    s.labelOptions.linkTextColor = true;
    const ZPTable t = makeFitResultsTable(s, QStringLiteral("Y\tValue\tError\nM0\t1.5\t0.25\nM1\t2\t\nR\t0.9\n"), linear);
    QCOMPARE(t.rows, 4);
    QCOMPARE(t.columns, 3);
    QCOMPARE(t.cellAt(1, 1).text, QStringLiteral("1.5"));
    QCOMPARE(t.cellAt(2, 2).text, QString());
    QVERIFY(t.bounds.width() > 0 && t.bounds.height() > 0);
    QCOMPARE(t.frame.style, 6);
    QCOMPARE(t.frame.color, 7);

    struct Expected
    {
        int row, column, alignment, bottom, right;
    };
    const Expected cells[] = {
        {0, 0, linear ? 2 : 3, 4, linear ? 4 : 1},
        {0, 2, 2, 4, 1},
        {3, 0, 2, 2, 4},
        {2, 1, 2, 2, 3},
        {3, 2, 2, 2, 3},
    };
    for (const Expected &e : cells) {
        const ZPTableCellStyle style = t.cellStyle(e.row, e.column);
        const QString at = QStringLiteral("cell %1,%2").arg(e.row).arg(e.column);
        QVERIFY2(style.alignment == e.alignment, qPrintable(at));
        QVERIFY2(style.horizontalLineStyle == e.bottom, qPrintable(at));
        QVERIFY2(style.verticalLineStyle == e.right, qPrintable(at));
        QVERIFY2(style.fontFamily == equation.fontFamily && style.fontSize == 15, qPrintable(at));
        QVERIFY2(style.textColor == 7 && style.horizontalLineColor == 7 && style.verticalLineColor == 7,
                 qPrintable(at));
        QVERIFY2(style.backgroundPattern == 2 && style.styleBits == 0, qPrintable(at));
    }
    QVERIFY(makeFitResultsTable(s, QString(), linear).isEmpty());
}

ZP_CORE_TEST_MAIN(FitResultsTextTest)
#include "tst_FitResultsText.moc"
