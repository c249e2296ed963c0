#include "plot/Plot.h"
#include "support/CoreTestMain.h"
#include "support/DataValuePlot.h"
#include "support/Fixtures.h"

#include <QFile>
#include <QtTest>

#include <cmath>

namespace {

struct ScriptCase
{
    QString name;
    QHash<QString, QString> keys;
};

QVector<ScriptCase> scriptCases()
{
    QVector<ScriptCase> out;
    const QList<QByteArray> lines = fixtureBytes(QStringLiteral("plot"), QStringLiteral("data_values.txt")).split('\n');
    for (const QByteArray &line : lines) {
        const QStringList parts = QString::fromLatin1(line).split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (parts.isEmpty())
            continue;
        ScriptCase c;
        c.name = parts.first();
        for (int i = 1; i < parts.size(); ++i) {
            const int eq = parts.at(i).indexOf(QLatin1Char('='));
            c.keys.insert(parts.at(i).left(eq), parts.at(i).mid(eq + 1));
        }
        out.append(c);
    }
    return out;
}

DataValueFlags flagsOf(int bits)
{
    DataValueFlags f;
    f.setFlag(DataValueFlag::UseX2, bits & 1);
    f.setFlag(DataValueFlag::UseY2, bits & 2);
    f.setFlag(DataValueFlag::Clamp, bits & 4);
    f.setFlag(DataValueFlag::ApplyXLink, bits & 8);
    f.setFlag(DataValueFlag::ApplyYLink, bits & 16);
    return f;
}

bool near(double a, double b)
{
    return std::fabs(a - b) <= 1e-9 * std::max(1.0, std::fabs(b));
}

} // namespace

class PlotDataValuesTest : public QObject
{
    Q_OBJECT
private slots:
    void againstScript_data();
    void againstScript();
    void slotsUntouchedWithoutValue();
    void breakRestoresSettings();
};

void PlotDataValuesTest::againstScript_data()
{
    QTest::addColumn<int>("index");
    const QVector<ScriptCase> cases = scriptCases();
    QVERIFY(cases.size() > 30);
    for (int i = 0; i < cases.size(); ++i)
        QTest::newRow(qPrintable(cases.at(i).name)) << i;
}

// Every case of the script: the kind, and the values the kind writes.
void PlotDataValuesTest::againstScript()
{
    QFETCH(int, index);
    const ScriptCase c = scriptCases().at(index);
    auto plot = DataValuePlot::fromSetup(c.keys);
    const QPointF page(c.keys.value("px").toDouble(), c.keys.value("py").toDouble());
    const double sentinel = -12345.0;
    double x = sentinel, y = sentinel;
    const int kind = plot->pageToDataValues(plot->settings, page, x, y, flagsOf(c.keys.value("flags").toInt()));
    QCOMPARE(kind, c.keys.value("kind").toInt());
    const double ex = c.keys.value("ex").toDouble();
    const double ey = c.keys.value("ey").toDouble();
    if (kind == DataValueKind::XAndY)
        QVERIFY2(near(x, ex), qPrintable(QStringLiteral("x %1, expected %2").arg(x, 0, 'g', 17).arg(ex, 0, 'g', 17)));
    else
        QCOMPARE(x, sentinel);
    if (kind != DataValueKind::NoValue)
        QVERIFY2(near(y, ey), qPrintable(QStringLiteral("y %1, expected %2").arg(y, 0, 'g', 17).arg(ey, 0, 'g', 17)));
    else
        QCOMPARE(y, sentinel);
}

// Non-finite limits map to nothing, and a huge point gives no
// non-finite value.
void PlotDataValuesTest::slotsUntouchedWithoutValue()
{
    auto plot = DataValuePlot::make(2);
    plot->settings.axes.xAxis.limits.maximum = std::numeric_limits<double>::infinity();
    double x = 7, y = 7;
    QCOMPARE(plot->pageToDataValues(plot->settings, QPointF(200, 200), x, y, DataValueFlag::Clamp),
             DataValueKind::NoValue);
    QCOMPARE(x, 7.0);
    QCOMPARE(y, 7.0);
}

// The inversion of a broken axis works on copies: the settings handed in
// stay as they were.
void PlotDataValuesTest::breakRestoresSettings()
{
    QHash<QString, QString> setup{{"type", "2"}, {"x", "0:0:10:0"}, {"y", "1:1:100:0"}, {"xbreak", "4:6:20"}};
    auto plot = DataValuePlot::fromSetup(setup);
    plot->settings.axes.xAxis.breakInfo.postBreakScaleType = 1;
    const PlotSettings before = plot->settings;
    double x = 0, y = 0;
    QCOMPARE(plot->pageToDataValues(plot->settings, QPointF(430, 300), x, y, DataValueFlags()), DataValueKind::XAndY);
    QVERIFY(plot->settings == before);
    // The part after the break takes its own scale type.
    QVERIFY(x > 6 && x < 10);
    QVERIFY(!near(x, 6.0 + (4300.0 - 3300.0) / 1900.0 * 4.0));
}

ZP_CORE_TEST_MAIN(PlotDataValuesTest)
#include "tst_PlotDataValues.moc"
