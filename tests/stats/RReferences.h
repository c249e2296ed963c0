#pragma once

#include "support/Fixtures.h"

#include <QFile>
#include <QString>
#include <QStringList>
#include <QVector>

#include <cmath>
#include <limits>

// The reference values that fixtures/make_distributions.R wrote with R into
// fixtures/data/distributions.csv: one call of an R distribution function
// per row.
struct RReference
{
    QString function;   // the R function
    int lower = 1;      // its lower.tail
    double a = 0;       // its first argument
    double b = 0;       // its parameters in R's order (NaN when unused)
    double c = 0;
    double value = 0;   // R's result
    int line = 0;       // in the file, for messages
};

inline QVector<RReference> rReferences(const QString &function)
{
    QVector<RReference> rows;
    QFile file(sourcePath(QStringLiteral("tests/stats/fixtures/data/distributions.csv")));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return rows;
    auto number = [](const QString &text) {
        return text.isEmpty() ? std::numeric_limits<double>::quiet_NaN() : text.toDouble();
    };
    int line = 0;
    while (!file.atEnd()) {
        const QString text = QString::fromLatin1(file.readLine()).trimmed();
        ++line;
        if (text.isEmpty() || text.startsWith(QLatin1Char('#')))
            continue;
        const QStringList f = text.split(QLatin1Char(';'));
        if (f.size() != 6 || f[0] != function)
            continue;
        RReference r;
        r.function = f[0];
        r.lower = f[1].isEmpty() ? 1 : f[1].toInt();
        r.a = number(f[2]);
        r.b = number(f[3]);
        r.c = number(f[4]);
        r.value = number(f[5]);
        r.line = line;
        rows.append(r);
    }
    return rows;
}

// Whether got agrees with expected within an absolute and a relative part.
inline bool closeTo(double got, double expected, double relative, double absolute)
{
    return std::fabs(got - expected) <= absolute + relative * std::fabs(expected);
}
