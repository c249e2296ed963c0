#pragma once

#include "support/Fixtures.h"

#include <QFile>
#include <QStringList>

#include <vector>

// The rows of a committed fixture of ';'-separated fields (a path of the
// source tree), blank lines skipped; empty when the file cannot be read.
inline QList<QStringList> fieldRows(const QString &relative)
{
    QList<QStringList> rows;
    QFile file(sourcePath(relative));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return rows;
    while (!file.atEnd()) {
        const QString line = QString::fromLatin1(file.readLine()).trimmed();
        if (!line.isEmpty())
            rows.append(line.split(QLatin1Char(';')));
    }
    return rows;
}

// A field of space-separated numbers.
inline std::vector<double> fieldNumbers(const QString &field)
{
    std::vector<double> v;
    const QStringList parts = field.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (const QString &p : parts)
        v.push_back(p.toDouble());
    return v;
}
