#pragma once

#include "data/AbstractDataColumn.h"
#include "data/Worksheet.h"

#include <QString>
#include <QStringList>
#include <QtTest>

// Column c of the sheet takes the cells listed, words apart, from row 0
// on: numbers, "-" empty, "m<number>" masked. "text:" first makes it a
// text column of the words, "date:" a date/time column of the numbers (as
// seconds).
inline void fillSheetCells(Worksheet &s, int c, const QString &cells)
{
    QStringList words = cells.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    const bool text = !words.isEmpty() && words.first() == QLatin1String("text:");
    const bool date = !words.isEmpty() && words.first() == QLatin1String("date:");
    if (text || date) {
        words.removeFirst();
        QVERIFY(!s.changeColumnTypeRaw(c, text ? AbstractDataColumn::TextType : AbstractDataColumn::TimeType, false));
    }
    for (int r = 0; r < words.size(); ++r) {
        QString w = words.at(r);
        if (w == QLatin1String("-"))
            continue;
        const bool masked = w.startsWith(QLatin1Char('m')) && w.size() > 1;
        if (masked)
            w.remove(0, 1);
        if (text)
            s.setCellText(r, c, w);
        else
            s.setCellValue(r, c, w.toDouble());
        if (masked)
            s.column(c)->setMasked(r);
    }
}
