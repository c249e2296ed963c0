#pragma once

#include <QFile>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

// The formulas of a corpus file (tests/calc/fixtures/formula_cases.py
// writes it): the text before each line's tab.
inline QStringList formulaCorpus(const QString &path)
{
    QStringList formulas;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return formulas;
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        const int tab = line.indexOf(QLatin1Char('\t'));
        if (tab > 0)
            formulas.append(line.left(tab));
    }
    return formulas;
}

// A formula of the corpus with two of every three numbers read from the
// columns named first and second instead, which one depending on the
// formula's place in the corpus.
inline QString columnFormula(const QString &formula, int index, const QString &first, const QString &second)
{
    static const QRegularExpression number(QStringLiteral("\\d+(\\.\\d+)?"));
    QString out;
    int last = 0;
    int j = 0;
    for (auto it = number.globalMatch(formula); it.hasNext(); ++j) {
        const QRegularExpressionMatch m = it.next();
        out += formula.mid(last, m.capturedStart() - last);
        const int pick = (index + j) % 3;
        out += pick == 0 ? first : pick == 1 ? second : m.captured();
        last = m.capturedEnd();
    }
    return out + formula.mid(last);
}
