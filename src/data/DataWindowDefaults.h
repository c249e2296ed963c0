#pragma once

#include "core/AppFonts.h"
#include "data/ColumnInfo.h"
#include "data/NumberFormat.h"

#include <QColor>
#include <QFont>

// The defaults of new data windows and their columns.
struct DataWindowDefaults
{
    // The defaults built on the application fonts of this moment.
    DataWindowDefaults();
    // The defaults built on the given application fonts.
    explicit DataWindowDefaults(const QFont appFonts[AppFontCount]);

    // Sets the number format's date code from the date choice (0 month
    // first, 1 day first, 2 year first), except for date-and-time columns
    // that are not shown as times.
    void updateDateFormat();
    // The date code of a date choice: 1 gives 3, 2 gives 8, any other 1.
    static qint16 dateCodeForChoice(int dateChoice);
    // The attributes of a new column: the defaults' number format,
    // alignment, colours and cell font under the given name.
    ColumnInfo makeDefaultColumnInfo(const QString &name) const;

    NumberFormat numberFormat;
    qint32 columnType = 3;        // double
    qint16 dateChoice = 0;
    qint16 columnWidth = 90;      // pixels
    qint16 rowHeight = 20;        // pixels
    qint16 alignment = 1;         // right
    qint16 spareValue = 0;
    QColor textColor = Qt::black;
    QColor backgroundColor = Qt::white;
    QFont dataFont;
    QFont columnTitleFont;
    QFont headerNumberFont;
    QFont fourthFont;
    bool showToolStrip = true;
    bool showColumnNumbers = false;
};

// The application's defaults of new data windows (a process-wide record of
// its own without an application); the pointer stays valid for the
// program's life.
DataWindowDefaults *dataWindowDefaults();
