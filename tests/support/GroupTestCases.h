#pragma once

#include "support/Fixtures.h"

#include <QFile>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVector>

#include <limits>

// The R results that tests/stats/fixtures/make_group_tests.R wrote into
// tests/stats/fixtures/data/group_tests.txt.

// One test on one data set: its layout (paired, single, unpaired, labels),
// its family (t, wilcox), the values and R's results by key.
struct GroupTestCase
{
    QString name;
    QString layout;
    QString family;
    QHash<QString, QVector<double>> items;

    bool has(const char *key) const { return items.contains(QLatin1String(key)); }
    QVector<double> values(const char *key) const { return items.value(QLatin1String(key)); }
    // The first number of the item; not a number when it is missing.
    double value(const char *key) const
    {
        return items.value(QLatin1String(key)).value(0, std::numeric_limits<double>::quiet_NaN());
    }
};

// R's pbeta(x, a, b).
struct BetaReference
{
    double a = 0;
    double b = 0;
    double x = 0;
    double value = 0;
};

inline QStringList groupTestLines()
{
    QFile file(sourcePath(QStringLiteral("tests/stats/fixtures/data/group_tests.txt")));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    return QString::fromLatin1(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

inline QVector<GroupTestCase> groupTestCases()
{
    QVector<GroupTestCase> cases;
    GroupTestCase *open = nullptr;
    for (const QString &line : groupTestLines()) {
        QStringList words = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (words.isEmpty() || words.first().startsWith(QLatin1Char('#')))
            continue;
        const QString key = words.takeFirst();
        if (key == QLatin1String("case") && words.size() == 3) {
            cases.append(GroupTestCase{words.at(0), words.at(1), words.at(2), {}});
            open = &cases.last();
        } else if (key == QLatin1String("end")) {
            open = nullptr;
        } else if (open) {
            QVector<double> numbers;
            for (const QString &w : words)
                numbers.append(w.toDouble());
            open->items.insert(key, numbers);
        }
    }
    return cases;
}

inline QVector<BetaReference> betaReferences()
{
    QVector<BetaReference> rows;
    for (const QString &line : groupTestLines()) {
        const QStringList w = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (w.size() == 5 && w.at(0) == QLatin1String("pbeta"))
            rows.append({w.at(1).toDouble(), w.at(2).toDouble(), w.at(3).toDouble(), w.at(4).toDouble()});
    }
    return rows;
}
